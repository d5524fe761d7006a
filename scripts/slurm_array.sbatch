#!/usr/bin/env bash
# A folder run as a Slurm job array: each array task analyses one shard of
# the report list with the cores Slurm gave it.
#
#   sbatch --array=0-15 scripts/slurm_array.sbatch <csv|xls> <folder or list file> <output folder>
#   sbatch --dependency=afterany:<job id> --wrap "bash scripts/batch_shards.sh merge <output folder>"
#
# The number of shards is the array's task count. Every node must see the
# reports, the output folder and this repository's scripts at the same paths,
# and have the program installed ($NV_ATREVO, default NV_Atrevo). The second
# command merges the shards' outputs and logs into the output folder once all
# tasks have ended, as a single folder run would leave it.
#SBATCH --job-name=nv-atrevo
#SBATCH --cpus-per-task=2
#SBATCH --output=nv-atrevo-%A_%a.log
set -euo pipefail
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ] || [ $# -lt 3 ]; then
    sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
fi
kind=$1 input=$2 out=$3
scripts=${SLURM_SUBMIT_DIR:-$(pwd)}/scripts
task=${SLURM_ARRAY_TASK_ID:?not an array task}
count=${SLURM_ARRAY_TASK_COUNT:?not an array task}
mkdir -p "$out/.shards/lists"
list="$out/.shards/lists/task-$(printf '%03d' "$task").lst"
bash "$scripts/batch_shards.sh" list "$input" > "$list.all"
bash "$scripts/batch_shards.sh" shard "$list.all" "$count" "$task" > "$list"
rm -f "$list.all"
status=0
"${NV_ATREVO:-NV_Atrevo}" /c "$kind" "$list" "$out/.shards/task-$(printf '%03d' "$task")" \
    --jobs "${SLURM_CPUS_PER_TASK:-1}" || status=$?
rm -f "$list"
exit "$status"
