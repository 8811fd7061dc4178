#!/usr/bin/env bash
# The whole test suite: format and layout checks, the native debug build, the sanitizer
# build, and (where their scripts exist) the Windows build under Wine and the bounded fuzz
# runs. Installs what it needs first. Ends with one line "N passed, N failed".
# Usage: scripts/test.sh [--native]   (--native: skip the Windows and fuzz stages)
set -uo pipefail
cd "$(dirname "$0")/.."
stages=all
[ "${1:-}" = "--native" ] && stages=native

scripts/setup.sh "$([ $stages = all ] && echo all || echo native)" || { echo "setup failed"; exit 1; }

passed=0
failed=0
failures=()
count_ctest() {  # stage-name log-file exit-code
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$2" | tail -1)
  if [ -n "$line" ]; then
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<< "$line")
    bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<< "$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    [ "$bad" -eq 0 ] && [ "$3" -eq 0 ] && return
    # A stage that failed outside its tests (a build step, say) counts as one failure.
    [ "$bad" -eq 0 ] && failed=$((failed + 1))
  elif [ "$3" -eq 0 ]; then
    passed=$((passed + 1))
    return
  else
    failed=$((failed + 1))
  fi
  failures+=("$1")
}
step() {  # name command...
  local name=$1 log
  shift
  log=$(mktemp)
  echo "=== $name"
  "$@" 2>&1 | tee "$log"
  count_ctest "$name" "$log" "${PIPESTATUS[0]}"
  rm -f "$log"
}

check_format() {
  git ls-files '*.cc' '*.h' | xargs clang-format --dry-run -Werror
}
check_no_os_ifdefs() {
  # Operating-system tests belong behind platform/platform.h.
  ! git ls-files '*.cc' '*.h' | grep -v '^platform/' |
      xargs grep -nE '#\s*(if|ifdef|ifndef|elif).*(_WIN32|_WIN64|__linux__|__unix__|__APPLE__|__MINGW)'
}
check_layering() {
  # Every room includes only the rooms below it (scripts/check_layering.sh has the table).
  scripts/check_layering.sh
}
native() {  # preset
  cmake --preset "$1" > /dev/null && cmake --build --preset "$1" && ctest --preset "$1" -j2
}

if command -v clang-format > /dev/null; then
  step "format" check_format
fi
step "no OS ifdefs outside platform/" check_no_os_ifdefs
step "includes follow the layering" check_layering
step "debug build and tests" native debug
step "asan build and tests" native asan
if [ $stages = all ]; then
  [ -x tests/windows/run.sh ] && step "Windows build under Wine" tests/windows/run.sh
  [ -x tests/fuzz/run.sh ] && step "bounded fuzz runs" tests/fuzz/run.sh
fi

echo
[ ${#failures[@]} -gt 0 ] && echo "failed stages: ${failures[*]}"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
