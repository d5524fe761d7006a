#!/usr/bin/env bash
# Sets up, builds and runs every test (unit tests and the end-to-end tests
# against a real LibreOffice), after the source checks that need no build
# (scripts/check-latin1.sh). Ends with CTest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/check-latin1.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
