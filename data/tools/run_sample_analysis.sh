#!/usr/bin/env bash
# The main job on the bundled samples: batch analysis of the sample plant's
# 2021 accounting statements with a built program, into an output folder (the
# .xlsm workbook and the two CSV files), then the key ratios from the CSV.
#
#   bash data/tools/run_sample_analysis.sh <build folder> <output folder>
set -euo pipefail

BUILD=${1:?build folder}
OUT=${2:?output folder}
BIN="$BUILD/bin"

REPORT=$(ls "$BIN"/samples/plant/NO_BUHOTCH_*_20220325_*.xml | head -n 1)
NAME=$(basename "$REPORT" .xml)
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$BIN/NV_Atrevo" /c xls "$REPORT" "$OUT"
"$BIN/NV_Atrevo" /c csv "$REPORT" "$OUT"

echo
echo "Workbook:       $OUT/$NAME.xlsm"
echo "Analysis (CSV): $OUT/${NAME}_1.csv"
echo "Форма2 (CSV):   $OUT/${NAME}_2.csv"
echo
echo "Key ratios of 2021 (indicator, code, value):"
iconv -f WINDOWS-1251 -t UTF-8 "$OUT/${NAME}_1.csv" |
    grep -E '^[^,"]*,(Кал|Кбл|Ктл|Ка|Ксос|Рпр|Нчп|ZA|ZT)(\.оценка)?,' |
    cut -d, -f1-3
