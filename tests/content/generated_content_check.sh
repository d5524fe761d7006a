#!/usr/bin/env bash
# The committed content (descriptors, templates, samples, format samples) is
# what its generators make: runs both generators in a copy of the tree and
# compares. A generator change whose output was not regenerated and committed
# fails here.
#   generated_content_check.sh <source dir>
set -euo pipefail
src="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tests"
cp -r "$src/data" "$work/data"
cp -r "$src/tests/content" "$work/tests/content"
python3 "$work/data/tools/make_content.py" > /dev/null
python3 "$work/data/tools/make_risk_content.py" > /dev/null
find "$work" -name __pycache__ -prune -exec rm -rf {} +
diff -r "$src/data" "$work/data" -x __pycache__ > "$work/diff.txt" || {
  echo "generated content differs from what is committed (run data/tools/make_content.py and make_risk_content.py):"
  head -40 "$work/diff.txt"; exit 1; }
diff -r "$src/tests/content" "$work/tests/content" -x __pycache__ > "$work/diff.txt" || {
  echo "generated format samples differ from what is committed:"; head -40 "$work/diff.txt"; exit 1; }
echo "generated content matches the committed files"
