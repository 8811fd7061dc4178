#!/usr/bin/env bash
# Bounded fuzz runs: builds the fuzz preset and runs every libFuzzer target for a while
# (FUZZ_SECONDS, 60 by default) from its seed corpus in tests/fuzz/corpus/<target>/. A crash,
# a sanitizer report, a leak, an input slower than the timeout or a run over the memory limit
# fails the target; the input that did it is kept under build/fuzz/artifacts/. New corpus units
# go to a scratch folder, never into the repository. The seed is fixed (FUZZ_SEED, 1 by
# default), so a run repeats the inputs of an earlier one as far as time allows. Prints one line per target and fails when
# any target failed. Last, the linearity check (tests/hostile/linearity.sh) runs on a release
# build in build/fuzz-linearity: inputs that would expose quadratic work must stay within a
# few milliseconds per kilobyte.
# Usage: tests/fuzz/run.sh [target...]   (default: every tests/fuzz/*_fuzz.cc)
set -uo pipefail
cd "$(dirname "$0")/../.."
seconds=${FUZZ_SECONDS:-60}

cmake --preset fuzz > /dev/null && cmake --build --preset fuzz > /dev/null ||
  { echo "fuzz build failed"; exit 1; }

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in tests/fuzz/*_fuzz.cc; do
    targets+=("$(basename "$source" _fuzz.cc)")
  done
fi

# Longest input per target: long enough for long lines; the fuzz build reads and writes text
# files in 64-byte blocks, so any input crosses block edges.
max_len() {
  case $1 in
    textio | pipeline) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kelvarin-fuzzrun.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

failed=0
for target in "${targets[@]}"; do
  binary=build/fuzz/${target}_fuzz
  seeds=tests/fuzz/corpus/$target
  log=$scratch/$target.log
  mkdir -p "$scratch/$target" "$seeds"
  "$binary" "$scratch/$target" "$seeds" \
    -seed="${FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=3 -rss_limit_mb=2048 \
    -max_len="$(max_len "$target")" \
    -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
    > "$log" 2>&1
  rc=$?
  runs=$(grep -oE '^stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$')
  if [ $rc -eq 0 ] && ! grep -qE '^==[0-9]+==ERROR|^SUMMARY: ' "$log"; then
    echo "fuzz $target: ok, ${runs:-?} runs in ${seconds} s"
    continue
  fi
  failed=1
  reason=$(grep -oE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer): [a-z-]+|runtime error: .*|ERROR: LeakSanitizer' "$log" | head -1)
  artifact=$(grep -oE "Test unit written to [^ ]+" "$log" | tail -1 | sed 's/Test unit written to //')
  echo "fuzz $target: FAILED (${reason:-exit code $rc}) input: ${artifact:-none}"
  tail -40 "$log" | sed 's/^/    /'
done
if [ $# -eq 0 ]; then
  if cmake -S . -B build/fuzz-linearity -G Ninja -DCMAKE_BUILD_TYPE=Release \
       -DKELVARIN_BUILD_TESTS=OFF > /dev/null && cmake --build build/fuzz-linearity > /dev/null &&
     tests/hostile/linearity.sh build/fuzz-linearity/kelvarin > "$scratch/linearity.log" 2>&1; then
    echo "linearity: ok"
  else
    failed=1
    echo "linearity: FAILED"
    sed 's/^/    /' "$scratch/linearity.log"
  fi
fi
exit $failed
