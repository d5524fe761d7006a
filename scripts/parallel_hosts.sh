#!/usr/bin/env bash
# A folder run spread over several machines with GNU parallel over ssh.
#
#   parallel_hosts.sh <csv|xls> <folder or list file> <output folder> [--shards N] [parallel options...]
#
#   e.g. parallel_hosts.sh csv /srv/reports/2024 /srv/out --shards 16 --sshlogin 2/node1,2/node2
#
# The report list is cut into N shards (default 8; several per host evens out
# the load); each shard is one folder run ("NV_Atrevo /c <kind> <shard> ...")
# on whichever host GNU parallel gives it, with that host's cores as its jobs.
# Every host must see the reports and the output folder at the same paths (a
# shared file system) and have the program installed ($NV_ATREVO, default
# NV_Atrevo from the package). At the end the shards' outputs are merged into
# the output folder with one batch-log.csv, as a single run would leave it;
# the exit status is a folder run's (0 all done, 1 some failed, 3 some refused).
# Any option after the shard count goes to GNU parallel (--sshlogin ":" is
# this machine).
set -euo pipefail
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ] || [ $# -lt 3 ]; then
    sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'
    [ $# -ge 3 ] || [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]
    exit $?
fi
here=$(cd "$(dirname "$0")" && pwd)
kind=$1 input=$2 out=$3
shift 3
shards=8
if [ "${1:-}" = "--shards" ]; then
    shards=${2:?shard count}
    shift 2
fi
program=${NV_ATREVO:-NV_Atrevo}

mkdir -p "$out/.shards/lists"
out=$(cd "$out" && pwd)
bash "$here/batch_shards.sh" list "$input" > "$out/.shards/lists/all.lst"
for ((i = 0; i < shards; i++)); do
    list="$out/.shards/lists/shard-$(printf '%03d' "$i").lst"
    bash "$here/batch_shards.sh" shard "$out/.shards/lists/all.lst" "$shards" "$i" > "$list"
    [ -s "$list" ] || rm -f "$list"
done
# One shard a time on each host, all of that host's cores for it. A shard's
# own failures are in its log; parallel's status is not the run's.
command="$(printf '%q ' "$program" /c "$kind"){} $(printf '%q' "$out/.shards/"){/.} >/dev/null 2>&1"
ls "$out/.shards/lists"/shard-*.lst | parallel --will-cite --halt never -j 1 "$@" "$command" || true
rm -rf "$out/.shards/lists"
bash "$here/batch_shards.sh" merge "$out"
