#!/usr/bin/env bash
# Runs one golden case: copies input/ into a fresh directory, runs the tool there with the
# arguments in `args` (one per line) and `stdin` as its input, and compares byte for byte the
# transcript (expected/console.txt), the exit code (expected/exit_code), standard error
# (expected/stderr.txt; empty when that file is missing) and every other file under expected/
# with the file of that path in the run directory. Input files that expected/ does not name must
# come out unchanged, and the run must leave no file that neither input/ nor expected/ names.
#
# UPDATE=1 rewrites expected/ from the run instead: the transcript, the exit code, standard
# error when there was any, and every file that the run created or changed. Review the result
# by hand before committing it.
#
#   run_case.sh <case-dir> <tool> [emulator...]
set -u
case_dir=$1
tool=$2
shift 2
emulator=("$@")

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvarin-golden.XXXXXX")
if [ -d "$case_dir/input" ]; then
  cp -a "$case_dir/input/." "$work/"
fi
args=()
if [ -f "$case_dir/args" ]; then
  mapfile -t args < "$case_dir/args"
fi
stdin_file="$case_dir/stdin"
[ -f "$stdin_file" ] || stdin_file=/dev/null

(cd "$work" && "${emulator[@]}" "$tool" "${args[@]}" < "$stdin_file" > "$work/.console" 2> "$work/.stderr")
echo $? > "$work/.exit_code"

# The files of the run directory, without the runner's own.
run_files() {
  (cd "$work" && find . -type f ! -path ./.console ! -path ./.stderr ! -path ./.exit_code | sort)
}

if [ "${UPDATE:-0}" = 1 ]; then
  rm -rf "$case_dir/expected"
  mkdir -p "$case_dir/expected"
  cp "$work/.console" "$case_dir/expected/console.txt"
  cp "$work/.exit_code" "$case_dir/expected/exit_code"
  if [ -s "$work/.stderr" ]; then
    cp "$work/.stderr" "$case_dir/expected/stderr.txt"
  fi
  while read -r f; do
    if [ -f "$case_dir/input/$f" ] && cmp -s "$case_dir/input/$f" "$work/$f"; then
      continue
    fi
    mkdir -p "$(dirname "$case_dir/expected/$f")"
    cp "$work/$f" "$case_dir/expected/$f"
  done < <(run_files)
  rm -rf "$work"
  echo "updated $case_dir"
  exit 0
fi

failed=0
compare() {  # expected actual label
  if ! cmp -s "$1" "$2"; then
    echo "MISMATCH: $3"
    diff <(od -c "$1" | head -40) <(od -c "$2" 2>/dev/null | head -40) | head -20
    failed=1
  fi
}
compare "$case_dir/expected/console.txt" "$work/.console" "console transcript"
compare "$case_dir/expected/exit_code" "$work/.exit_code" "exit code"
if [ -f "$case_dir/expected/stderr.txt" ]; then
  compare "$case_dir/expected/stderr.txt" "$work/.stderr" "standard error"
else
  compare /dev/null "$work/.stderr" "standard error"
fi
while read -r f; do
  case "$f" in ./console.txt|./exit_code|./stderr.txt) continue ;; esac
  compare "$case_dir/expected/$f" "$work/$f" "$f"
done < <(cd "$case_dir/expected" && find . -type f)
# The tool never changes an input file.
if [ -d "$case_dir/input" ]; then
  while read -r f; do
    [ -e "$case_dir/expected/$f" ] && continue
    compare "$case_dir/input/$f" "$work/$f" "input $f was changed"
  done < <(cd "$case_dir/input" && find . -type f)
fi
while read -r f; do
  if [ ! -e "$case_dir/expected/$f" ] && [ ! -e "$case_dir/input/$f" ]; then
    echo "UNEXPECTED FILE: $f"
    failed=1
  fi
done < <(run_files)

if [ $failed = 1 ]; then
  echo "stderr was:"; cat "$work/.stderr"
  echo "kept in $work"
  exit 1
fi
rm -rf "$work"
exit 0
