#!/usr/bin/env bash
# Sets up, builds and runs the main job: a batch analysis of the bundled
# sample company's 2021 accounting statements into out/ (the .xlsm workbook
# and the two CSV files), then prints the key ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DBUILD_BENCH=OFF
# The demo keeps its settings store inside out/, away from the user's own.
mkdir -p out
export NV_REGISTRY_DIR="$PWD/out/.registry"
bash scripts/demo_database.sh build out
bash data/tools/run_sample_analysis.sh build out
