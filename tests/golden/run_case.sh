#!/usr/bin/env bash
# Runs one golden case: copies input/ into a fresh directory, runs the tool there with the
# arguments in `args` (one per line) and `stdin` as its input, and compares the transcript, the
# exit code and every file under expected/ byte for byte. Input files that expected/ does not
# name must come out unchanged. UPDATE=1 rewrites expected/ from the run instead.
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

if [ "${UPDATE:-0}" = 1 ]; then
  mkdir -p "$case_dir/expected"
  cp "$work/.console" "$case_dir/expected/console.txt"
  cp "$work/.exit_code" "$case_dir/expected/exit_code"
  (cd "$case_dir/expected" && find . -type f ! -name console.txt ! -name exit_code) |
    while read -r f; do cp "$work/$f" "$case_dir/expected/$f"; done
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
if [ -f "$case_dir/expected/exit_code" ]; then
  compare "$case_dir/expected/exit_code" "$work/.exit_code" "exit code"
fi
while read -r f; do
  case "$f" in ./console.txt|./exit_code) continue ;; esac
  compare "$case_dir/expected/$f" "$work/$f" "$f"
done < <(cd "$case_dir/expected" && find . -type f)
# The tool never changes an input file.
if [ -d "$case_dir/input" ]; then
  while read -r f; do
    [ -e "$case_dir/expected/$f" ] && continue
    compare "$case_dir/input/$f" "$work/$f" "input $f was changed"
  done < <(cd "$case_dir/input" && find . -type f)
fi

if [ $failed = 1 ]; then
  echo "stderr was:"; cat "$work/.stderr"
  echo "kept in $work"
  exit 1
fi
rm -rf "$work"
exit 0
