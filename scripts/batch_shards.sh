#!/usr/bin/env bash
# Shards of a report list for runs spread over several machines, and the
# merge of their outputs into one output folder (what a single folder run
# would have written there). Used by scripts/parallel_hosts.sh and
# scripts/slurm_array.sbatch.
#
#   batch_shards.sh list <folder or list file>        the reports as absolute paths, one a line
#   batch_shards.sh shard <list> <count> <index>       the index-th (0-based) of count shards
#   batch_shards.sh merge <output folder>              moves <output>/.shards/*/ into <output>,
#                                                      joins their batch-log.csv; exit status as
#                                                      a folder run's (0, 1 or 3)
set -euo pipefail

usage() { sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; }

case "${1:-}" in
list)
    input=${2:?folder or list file}
    if [ -d "$input" ]; then
        find "$(cd "$input" && pwd)" -maxdepth 1 -type f -iname 'NO_*.xml' | LC_ALL=C sort
    else
        base=$(cd "$(dirname "$input")" && pwd)
        tr -d '\r' < "$input" | sed 's/^[[:space:]]*//; s/[[:space:]]*$//' | grep -v -e '^$' -e '^#' |
            while IFS= read -r path; do
                case "$path" in /*) echo "$path" ;; *) echo "$base/$path" ;; esac
            done
    fi
    ;;
shard)
    list=${2:?list} count=${3:?count} index=${4:?index}
    awk -v n="$count" -v k="$index" '(NR - 1) % n == k' "$list"
    ;;
merge)
    out=${2:?output folder}
    shards="$out/.shards"
    [ -d "$shards" ] || { echo "batch_shards: no $shards" >&2; exit 3; }
    log="$out/batch-log.csv"
    echo "file,status,reason,seconds" > "$log.tmp"
    for shard in "$shards"/*/; do
        [ -f "$shard/batch-log.csv" ] && tail -n +2 "$shard/batch-log.csv" >> "$log.tmp"
        rm -f "$shard/batch-log.csv"
        (cd "$shard" && find . -type f -print0) | while IFS= read -r -d '' file; do
            mkdir -p "$out/$(dirname "$file")"
            mv -f "$shard/$file" "$out/$file"
        done
    done
    rm -rf "$shards"
    mv -f "$log.tmp" "$log"
    # The same exit status a single folder run gives (a reason may hold commas: only the status column counts).
    python3 - "$log" <<'PY'
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1], encoding="utf-8")))
statuses = {row["status"] for row in rows}
sys.exit(1 if statuses - {"done", "refused"} else 3 if "refused" in statuses or not rows else 0)
PY
    ;;
-h|--help)
    usage
    ;;
*)
    usage >&2
    exit 2
    ;;
esac
