#!/usr/bin/env bash
# The accounting database of the demo: the sample reports filed as documents
# of their taxpayers in <output folder>/norvikw/norvik.db, the accounting
# product's components (libnorvikw.so) registered, and the product's database
# folder pointed there, all in the settings store NV_REGISTRY_DIR names. The
# window then lists the sample taxpayers.
#
#   NV_REGISTRY_DIR=... bash scripts/demo_database.sh <build folder> <output folder>
set -euo pipefail

BUILD=${1:?build folder}
OUT=${2:?output folder}
BIN="$BUILD/bin"
: "${NV_REGISTRY_DIR:?set NV_REGISTRY_DIR to the folder of the demo settings store}"

mkdir -p "$OUT"
DB=$(cd "$OUT" && pwd)/norvikw
rm -rf "$DB"
"$BIN/nvaccdb" create "$DB"
"$BIN/nvaccdb" add "$DB" "$BIN"/samples/plant/NO_*.xml
"$BIN/nvaccdb" add "$DB" "$BIN"/samples/trader/NO_*.xml
"$BIN/nvregsvr" "$BIN/libnorvikw.so"
REG=$(mktemp)
printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Maradel\\Norvik\\General]\r\n"DataBasePath"="%s"\r\n' "$DB" > "$REG"
"$BIN/nvreg" import "$REG"
rm -f "$REG"
echo "Accounting database: $DB/norvik.db (the plant and the trader);"
echo "start $BIN/NV_Atrevo with NV_REGISTRY_DIR=$NV_REGISTRY_DIR to see them listed."
