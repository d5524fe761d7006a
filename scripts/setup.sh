#!/usr/bin/env bash
# Installs, on a Debian 12 machine as root, every package the project needs to
# build, test and run. Safe to run again: apt-get skips what is installed.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake pkg-config git
  # Qt 6 widgets, Qt Test, Designer plugin support
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools libgl-dev libqt6opengl6-dev
  # XML, database, Access import
  libxml2-dev libxml2-utils libsqlite3-dev sqlite3 mdbtools mdbtools-dev libglib2.0-dev
  # spreadsheet engine and its SDK
  libreoffice-calc-nogui libreoffice-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev libopencv-dev
  xvfb xauth x11-utils fonts-dejavu-core poppler-utils hyperfine unzip python3
  # fuzzing (scripts/fuzz.sh): clang with libFuzzer and its sanitizer runtimes
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "setup: installed ${#missing[@]} package(s)"
