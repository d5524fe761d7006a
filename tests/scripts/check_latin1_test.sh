#!/usr/bin/env bash
# The Latin-1 check finds every way non-ASCII text gets into a Latin-1 string
# and passes the ways that are right.
set -euo pipefail
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

expect() {   # expect found|clean <source text>
    printf '%s\n' "$2" > "$work/case.cpp"
    if bash "$checker" "$work" > "$work/out" 2>&1; then result=clean; else result=found; fi
    if [ "$result" != "$1" ]; then
        echo "expected $1, got $result: $2"
        cat "$work/out"
        failed=1
    fi
}

expect found 'bool a = attr == QLatin1String("СумНалИсчисл");'
expect found 'auto c = QLatin1Char('"'"'ё'"'"');'
expect found 'auto v = QLatin1StringView("Форма1");'
expect found 'const QLatin1String kName("Файл");'
expect found 'const QLatin1StringView kName{"Файл"};'
expect found 'auto s = QLatin1String("abc"
                             "где");'
expect found 'auto s = "Лист"_L1;'
expect found 'x(QLatin1String ( "a\"б" ));'
expect found 'auto s = QString::fromLatin1("Форма");'
expect clean 'bool a = attr == QStringLiteral("СумНалИсчисл") || attr == QLatin1String("plain");'
expect clean 'auto c = QLatin1Char('"'"'/'"'"'); auto t = u"Файл";'
expect clean 'auto s = QLatin1String("\xA0") + f("Ё"); // a Latin-1 escape and a Cyrillic text outside'
exit $failed
