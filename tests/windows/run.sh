#!/usr/bin/env bash
# The Windows part, end to end: cross-builds Kelvarin.exe (preset mingw-release) and the Linux
# tool (preset release), packs kelvarin-<version>-windows-x64.zip and
# kelvarin-<version>-linux-x64.tar.gz, checks that Kelvarin.exe under Wine writes the same
# transcript, output and log as the Linux tool on the example project, and last runs the unit
# tests, the golden suite and the dialog tests under Wine in one ctest run, printing its
# summary. Exits non-zero on any failure. Runs as is on a fresh Debian 12 machine once these
# packages are installed (`wine` holds the wine, wineboot, wineserver and winepath commands):
#
#   apt-get install --no-install-recommends cmake ninja-build g++ libgtest-dev googletest \
#     g++-mingw-w64-x86-64 wine wine64 xvfb xdotool
#
# The Wine prefix is made once, in build/wine (or $WINEPREFIX).
set -uo pipefail
cd "$(dirname "$0")/../.."

export WINEDEBUG=-all                  # no debug chatter on the tool's standard error
export WINEDLLOVERRIDES="mscoree,mshtml="  # no offer to install Mono or Gecko
export WINEPREFIX=${WINEPREFIX:-$PWD/build/wine}
export LC_ALL=C.UTF-8                  # Wine's ANSI code page follows it: 1252
# Runs without parameters must not find a display: the dialog tests make their own.
unset DISPLAY WAYLAND_DISPLAY

step() {  # name command...
  local name=$1 start=$SECONDS
  shift
  echo "-- windows: $name"
  if ! "$@"; then
    echo "FAILED: windows: $name"
    exit 1
  fi
  echo "-- windows: $name took $((SECONDS - start)) s"
}

check_tools() {
  local missing=()
  for tool in cmake ninja x86_64-w64-mingw32-g++ wine wineboot wineserver winepath Xvfb xdotool; do
    command -v "$tool" > /dev/null || missing+=("$tool")
  done
  [ -e /usr/src/googletest/googletest/src/gtest-all.cc ] || missing+=("googletest sources")
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "missing: ${missing[*]} (see the package list at the top of $0)"
  return 1
}

init_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    wineboot --init > /dev/null 2>&1
  fi
  wineserver -w
  [ -f "$WINEPREFIX/system.reg" ] || { echo "no Wine prefix in $WINEPREFIX"; return 1; }
  echo "Wine prefix $WINEPREFIX"
}

build() {
  cmake --preset mingw-release > /dev/null && cmake --build --preset mingw-release &&
    cmake --preset release > /dev/null && cmake --build --preset release --target kelvarin
}

# pack <preset> <package file name without version> <tool>
pack() {
  local version name contents
  version=$(sed -nE 's/^project\(kelvarin VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
  name=kelvarin-$version-$2
  rm -f "build/$1/$name".*
  cpack --preset "$1" > /dev/null || return 1
  contents=$(cmake -E tar tf "$(ls "build/$1/$name".*)") || return 1
  for f in "$3" README.md LICENSE; do
    grep -qx "$name/$f" <<< "$contents" || { echo "$name lacks $f"; return 1; }
  done
  ls -l "build/$1/$name".*
}

package() {
  pack mingw-release windows-x64 Kelvarin.exe && pack release linux-x64 kelvarin
}

# The example project through both builds, and a project that lies in a folder deeper than the
# classic Windows limit of 260 characters, read, written and replaced there: the Windows
# tool's transcript (redirected, so with LF line ends), standard error, exit code, output and
# log must equal the Linux tool's byte for byte.
same_as_linux() {
  local dir=build/mingw-release/same-as-linux failed=0 wine_run=$PWD/tests/windows/wine_run.sh
  local deep=long-folder-name-to-pass-the-classic-limit-of-windows-paths
  deep=$deep/$deep/$deep/$deep/$deep  # 300 characters
  rm -rf "$dir"
  for side in linux windows; do
    mkdir -p "$dir/$side/demo" "$dir/$side/long/$deep"
    cp -a examples/demo/. "$dir/$side/demo/"
    printf 'XIncludeFile "part.pbi"\r\nPart()\r\n' > "$dir/$side/long/$deep/main.pb"
    printf 'Procedure Part()\r\nEndProcedure\r\nProcedure Unused()\r\nEndProcedure\r\n' \
      > "$dir/$side/long/$deep/part.pbi"
    printf 'old\r\n' > "$dir/$side/long/$deep/Kel_main.pb"
  done
  run_side() {  # side project source tool-command...
    local side=$1 project=$2 source=$3
    shift 3
    (cd "$dir/$side/$project" && "$@" "$source" < /dev/null > console.txt 2> stderr.txt
      echo $? > exit_code)
  }
  run_side linux demo main.pb ../../../../release/kelvarin
  run_side windows demo main.pb "$wine_run" ../../../Kelvarin.exe
  run_side linux long "$deep/main.pb" ../../../../release/kelvarin
  run_side windows long "$deep/main.pb" "$wine_run" ../../../Kelvarin.exe
  for f in demo/{console.txt,stderr.txt,exit_code,Kel_main.pb,Kel_main.pb.log} \
    long/{console.txt,stderr.txt,exit_code} "long/$deep/Kel_main.pb" "long/$deep/Kel_main.pb.log"; do
    if ! cmp "$dir/linux/$f" "$dir/windows/$f"; then
      failed=1
    fi
  done
  grep -q '^Removed: 1 unused Procedures$' "$dir/windows/long/console.txt" || failed=1
  [ $failed = 0 ] && echo "transcript, errors, exit code, output and log are the same" && return 0
  echo "kept in $dir"
  return 1
}

# Wine's failures to start a program, which tests/windows/wine_run.sh starts again, are told
# after the summary: not a failure of the tool, but worth seeing when they grow frequent.
run_tests() {
  local status
  export KELVARIN_WINE_NOTES=$PWD/build/mingw-release/wine-restarts.txt
  rm -f "$KELVARIN_WINE_NOTES"
  ctest --preset mingw-release -j"$(nproc)"
  status=$?
  if [ -s "$KELVARIN_WINE_NOTES" ]; then
    echo "Wine failed to start a program $(wc -l < "$KELVARIN_WINE_NOTES") time(s); started again:"
    cat "$KELVARIN_WINE_NOTES"
  fi
  return $status
}

step "tools" check_tools
step "Wine prefix" init_prefix
step "builds" build
step "packages" package
step "same results as the Linux build" same_as_linux
# Last, so that ctest's summary ends the output (restarts of Wine told after it, if any).
step "unit, golden and dialog tests under Wine" run_tests
