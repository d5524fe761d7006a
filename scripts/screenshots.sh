#!/usr/bin/env bash
# Takes the pictures of the main window shown in the README (docs/*.png):
# builds the screenshot tool and runs it under a virtual display, with the
# real LibreOffice for the finished run.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
cmake --build "$BUILD" -j2 --target ui_screenshots atrevo_data
export TMPDIR=${TMPDIR:-/tmp}
unset QT_QPA_PLATFORM
# The demo's accounting database, in a settings store of its own.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
if [ -x "$BUILD/bin/nvaccdb" ]; then
  NV_REGISTRY_DIR="$WORK/registry" bash scripts/demo_database.sh "$BUILD" "$WORK" > /dev/null
  xvfb-run -a -s "-screen 0 1280x860x24" "$BUILD/bin/ui_screenshots" docs "$WORK/registry"
else
  xvfb-run -a -s "-screen 0 1280x860x24" "$BUILD/bin/ui_screenshots" docs
fi
