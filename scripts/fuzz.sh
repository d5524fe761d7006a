#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (build dir build-fuzz) and
# runs each for the given number of seconds (default 30), starting from its
# seeds (the test fixtures) and from what earlier runs found
# (build-fuzz/fuzz/corpus/<target>). Prints the executions of each target.
# A crash, a sanitizer finding or a broken invariant fails the script; the
# input is left in build-fuzz/fuzz/crashes/<target>/ — copy it to
# fuzz/regressions/<target>/ once it is fixed, and the replay tests keep it.
#
#   bash scripts/fuzz.sh [seconds] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true

bash scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DATREVO_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(report_intake_fuzzer descriptor_fuzzer sum_filter_fuzzer reg_file_fuzzer command_line_fuzzer
           reduce_bitmap_fuzzer)
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
fuzz_dir=build-fuzz/fuzz
failed=()
summary=()
for target in "${targets[@]}"; do
  corpus="$fuzz_dir/corpus/$target"
  crashes="$fuzz_dir/crashes/$target"
  log="$fuzz_dir/$target.log"
  mkdir -p "$corpus" "$crashes"
  echo "fuzz: $target for ${seconds}s"
  status=0
  # The program's working folders of the run go to a temporary folder of its own.
  run_tmp="$(mktemp -d)"
  TMPDIR="$run_tmp" "$fuzz_dir/$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "$fuzz_dir/seeds/$target" >"$log" 2>&1 || status=$?
  rm -rf "$run_tmp"
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n 1)"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*')"
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    summary+=("$(printf '%-22s FAILED (status %s), see %s' "$target" "$status" "$log")")
    grep -E 'ERROR|SUMMARY|fuzz invariant|runtime error|Test unit written' "$log" | head -n 8 || true
  else
    summary+=("$(printf '%-22s %10s executions, %6s coverage points, %5s corpus files' \
      "$target" "${runs:-?}" "${cov:-?}" "$(ls "$corpus" | wc -l)")")
  fi
done

echo "fuzz: ${seconds}s per target"
printf '  %s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: findings in ${failed[*]}" >&2
  exit 1
fi
