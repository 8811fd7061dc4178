#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages. Installs only what is
# missing; needs root (or sudo) when something is. Usage: scripts/setup.sh [build|native|all]
#   build:  compiler, CMake and Ninja (enough to build and run the Linux tool)
#   native: also GoogleTest, clang with its sanitizer runtime, clang-format, Python 3 (the
#           native tests and the build check)
#   all:    also MinGW, Wine, Xvfb and the dialog programs (the Windows and dialog tests)
set -euo pipefail
what=${1:-native}
packages=(cmake ninja-build g++)
if [ "$what" != build ]; then
  packages+=(libgtest-dev libgmock-dev googletest clang-format clang libclang-rt-14-dev python3)
fi
if [ "$what" = all ]; then
  packages+=(g++-mingw-w64-x86-64 wine wine64 xvfb xdotool zenity
             zip time hyperfine)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" > /dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
  "${missing[@]}" > /dev/null
