#!/usr/bin/env bash
# The GNU parallel recipe on this machine as its only "host" (--sshlogin :):
# the merged output of the shards equals a single folder run's, file for
# file and byte for byte, and the merged log lists every report as the
# single run's log does.
#
#   parallel_shards_test.sh <NV_Atrevo> <program folder> <reports folder>
set -euo pipefail
program=$1 program_dir=$2 reports=$3
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/parallel_shards_XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work ATREVO_PROGRAM_DIR=$program_dir NV_REGISTRY_DIR=$work/registry QT_QPA_PLATFORM=offscreen
unset DISPLAY

# Five reports (two taxpayers, copies under other names), one refused.
mkdir -p "$work/in"
first=NO_PRIB_7701_7701_7701234567054101001_20210325_T1
second=NO_PRIB_7702_7702_7702345678077202002_20200320_T2
cp "$reports/$first.xml" "$work/in/"
cp "$reports/$second.xml" "$work/in/"
cp "$reports/$first.xml" "$work/in/NO_copy_a.xml"
cp "$reports/$second.xml" "$work/in/NO_copy b.xml"
cp "$reports/not a report.xml" "$work/in/NO_refused.xml"

status=0
"$program" /c csv "$work/in" "$work/single" --jobs 1 2>/dev/null || status=$?
[ "$status" -eq 3 ] || { echo "single run: exit status $status, expected 3"; exit 1; }

status=0
NV_ATREVO=$program bash "$repo/scripts/parallel_hosts.sh" csv "$work/in" "$work/sharded" --shards 3 --sshlogin : || status=$?
[ "$status" -eq 3 ] || { echo "sharded run: exit status $status, expected 3"; exit 1; }

# Same files, same bytes (the logs apart: their seconds differ).
diff <(cd "$work/single" && find . -type f ! -name batch-log.csv | sort) \
     <(cd "$work/sharded" && find . -type f ! -name batch-log.csv | sort)
(cd "$work/single" && find . -type f -name '*.csv' ! -name batch-log.csv -print0) |
    while IFS= read -r -d '' file; do cmp "$work/single/$file" "$work/sharded/$file"; done
[ "$(find "$work/single" -name '*_1.csv' | wc -l)" -eq 4 ] || { echo "expected 4 analyses"; exit 1; }
diff <(cut -d, -f1,2 "$work/single/batch-log.csv" | sort) <(cut -d, -f1,2 "$work/sharded/batch-log.csv" | sort)
echo "parallel_shards_test: the shards' merged output equals the single run's"
