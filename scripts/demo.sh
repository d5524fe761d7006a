#!/usr/bin/env bash
# Sets up, builds and runs the main job: a batch analysis of the bundled
# sample reports into out/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DBUILD_BENCH=OFF
mkdir -p out
./build/bin/NV_Atrevo --version
