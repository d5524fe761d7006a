#!/usr/bin/env bash
# Fails when a QLatin1String / QLatin1Char / QLatin1StringView /
# QLatin1Literal, a QString::fromLatin1 (or a "..."_L1 literal) holds text
# outside ASCII. Such text is UTF-8 in the source and is
# read back as Latin-1, so it never equals the text it spells ("СумНалИсчисл"
# becomes twenty-four accented Latin letters); QStringLiteral or u"..." is
# the way to write it.
#
#   scripts/check-latin1.sh [folder...]   (default: the repository)
# Prints file:line: text for every offence; exit status 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
roots=("$@")
[ ${#roots[@]} -gt 0 ] || roots=(.)

find "${roots[@]}" \( -name .git -o -name 'build*' -o -name node_modules \) -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.hxx' \) -print0 |
    xargs -0 -r perl -e '
use strict;
use warnings;
my $bad = 0;
my $literal = qr/"(?:[^"\\\n]|\\.)*"|\x27(?:[^\x27\\\n]|\\.)*\x27/;
# The argument of a QLatin1 construction: literals, blanks, names and
# operators up to the closing bracket (no nested brackets in practice).
my $argument = qr/(?:$literal|[^()\{\}"\x27])*/;
for my $file (@ARGV) {
    open(my $in, "<:raw", $file) or die "$file: $!\n";
    local $/;
    my $text = <$in>;
    close $in;
    next unless $text =~ /[\x80-\xff]/;
    my @spans;
    while ($text =~ /\b(?:QLatin1(?:String|Char|StringView|Literal)|fromLatin1)\b\s*(?:[A-Za-z_]\w*\s*)?[\(\{]($argument)/g) {
        push @spans, [$-[0], $1];
    }
    while ($text =~ /($literal)_L1\b/g) {
        push @spans, [$-[0], $1];
    }
    for my $span (@spans) {
        my ($at, $arg) = @$span;
        next unless $arg =~ /[\x80-\xff]/;
        my $line = 1 + (() = substr($text, 0, $at) =~ /\n/g);
        my $shown = substr($text, $at, index($text, "\n", $at) - $at);
        print "$file:$line: non-ASCII text in a Latin-1 string: $shown\n";
        $bad = 1;
    }
}
exit $bad;
' && { echo "check-latin1: no non-ASCII text in Latin-1 strings"; exit 0; }
echo "check-latin1: write non-ASCII text with QStringLiteral or u\"...\", never QLatin1String/QLatin1Char" >&2
exit 1
