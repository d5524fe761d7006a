#!/usr/bin/env bash
# Fails when a source file hands text that is not plain ASCII to a Latin-1
# view (QLatin1String, QLatin1StringView, QLatin1Char, QString::fromLatin1,
# the _L1 literal): the UTF-8 bytes of such a literal are read as Latin-1 and
# never equal the text they spell, so comparisons with it silently fail.
set -euo pipefail
cd "$(dirname "$0")/.."
found=$(git ls-files -z -- '*.cpp' '*.h' '*.hpp' '*.cc' '*.c' | xargs -0 perl -ne '
  BEGIN { $status = 0 }
  if (/(?:QLatin1(?:String|StringView|Literal|Char)|fromLatin1)\s*\(\s*(?:"(?:[^"\\]|\\.)*[\x80-\xff]|\x27(?:[^\x27\\]|\\.)*[\x80-\xff])/
      || /"(?:[^"\\]|\\.)*[\x80-\xff](?:[^"\\]|\\.)*"_L1\b/) {
    print "$ARGV:$.: $_";
  }
  close ARGV if eof;
')
if [ -n "$found" ]; then
  printf '%s\n' "$found"
  echo "check-latin1: non-ASCII text in a Latin-1 view (use QStringLiteral or u\"...\")" >&2
  exit 1
fi
echo "check-latin1: no non-ASCII text in Latin-1 views"
