#!/usr/bin/env bash
# Installs what building and testing need, from Debian's packages. Installs only what is
# missing; needs root (or sudo) when something is. Usage: scripts/setup.sh [native|all]
#   native: compilers, CMake, Ninja, GoogleTest (enough to build and run the Linux tool)
#   all:    also clang's sanitizer runtime, MinGW, Wine, Xvfb and the dialog programs
set -euo pipefail
what=${1:-native}
packages=(cmake ninja-build g++ libgtest-dev libgmock-dev googletest clang-format)
if [ "$what" = all ]; then
  packages+=(clang libclang-rt-14-dev g++-mingw-w64-x86-64 wine64 xvfb xdotool zenity
             zip time hyperfine python3)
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
