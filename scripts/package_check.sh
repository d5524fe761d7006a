#!/usr/bin/env bash
# Builds the Debian package with CPack, installs it on this machine, runs the
# demo analysis with the installed program (not the build tree), removes the
# package again and checks that nothing of it is left: no files, and no
# registration of its component libraries in the machine-wide store.
#
#   bash scripts/package_check.sh [build folder]     (default: build; as root or with sudo)
#
# Prints the time each step took. Exits non-zero at the first failing check.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
    sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
fi
BUILD=${1:-build}
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
STORE=/etc/nvregistry/HKEY_LOCAL_MACHINE.reg
PACKAGE=nv-atrevo
step_start=$(date +%s%N)
step() {
    local now
    now=$(date +%s%N)
    printf 'package_check: %-28s %6d ms\n' "$1" $(((now - step_start) / 1000000))
    step_start=$now
}
fail() { echo "package_check: $*" >&2; exit 1; }
# The store is UTF-16 text, as the registry editor writes it.
registered() { [ -f "$STORE" ] && iconv -f UTF-16 -t UTF-8 "$STORE" | grep -q "libVX_BasicControlsEx"; }

if dpkg-query -W -f='${Status}' "$PACKAGE" 2>/dev/null | grep -q "install ok installed"; then
    fail "$PACKAGE is installed already; remove it first"
fi
registered && fail "the machine store already names the controls library ($STORE)"

[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j2 --target NV_Atrevo nvregsvr nvreg NVQutils >/dev/null
cmake --build "$BUILD" -j2 >/dev/null   # the controls library and its Designer plugin
step "build"
rm -f "$BUILD"/${PACKAGE}_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
DEB=$(ls "$BUILD"/${PACKAGE}_*.deb)
step "cpack"

dpkg-deb -f "$DEB" Depends | grep -q libreoffice-calc || fail "the package does not depend on the office"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$PWD/$DEB" >/dev/null
trap '$SUDO dpkg -r "$PACKAGE" >/dev/null 2>&1 || true' EXIT
step "install"
[ -x /usr/bin/NV_Atrevo ] || fail "/usr/bin/NV_Atrevo missing after install"
registered || fail "the controls library is not registered in $STORE after install"

# The demo, with the installed program and its installed samples.
OUT=$(mktemp -d)
REPORT=$(ls /usr/share/NV_Atrevo/samples/plant/NO_BUHOTCH_*_20220325_*.xml | head -n 1)
NAME=$(basename "$REPORT" .xml)
env -u ATREVO_PROGRAM_DIR QT_QPA_PLATFORM=offscreen NV_REGISTRY_DIR="$OUT/.registry" \
    /usr/bin/NV_Atrevo /c csv "$REPORT" "$OUT" 2>/dev/null
iconv -f WINDOWS-1251 -t UTF-8 "$OUT/${NAME}_1.csv" | grep -qE '^[^,]*,Ктл,' ||
    fail "the installed program's analysis has no current ratio (Ктл)"
[ -s "$OUT/${NAME}_2.csv" ] || fail "the installed program wrote no ${NAME}_2.csv"
/usr/bin/NV_Atrevo --help | grep -q "/c csv" || fail "NV_Atrevo --help"
rm -rf "$OUT"
step "demo from /usr/bin"

$SUDO dpkg -r "$PACKAGE" >/dev/null
trap - EXIT
step "remove"
[ ! -e /usr/bin/NV_Atrevo ] || fail "/usr/bin/NV_Atrevo left after removal"
[ ! -e /usr/share/NV_Atrevo ] || fail "/usr/share/NV_Atrevo left after removal"
! registered || fail "the controls library is still registered in $STORE after removal"
echo "package_check: $DEB built, installed, ran the demo, removed cleanly"
