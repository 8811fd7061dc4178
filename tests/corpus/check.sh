#!/usr/bin/env bash
# Runs the tool on every main file that the corpus manifest lists, with the output written
# into a temporary directory (never into the corpus), and checks that each run ends cleanly:
# no crash, exit code 0 or 1, the whole transcript, an output and a log. Then runs the tool on
# its own output, which must read without a problem and lose nothing more ("Removed: 0 unused
# Procedures"). Last, no corpus file may have been changed.
#
#   check.sh <corpus-dir> <tool> [emulator...]
set -u
corpus=$1
tool=$2
shift 2
emulator=("$@")

manifest="$corpus/MANIFEST.tsv"
if [ ! -f "$manifest" ]; then
  echo "no manifest at $manifest"
  exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/kelvarin-corpus.XXXXXX")
touch "$work/.start"
failed=0
runs=0

fail() {
  echo "FAIL: $*"
  failed=1
}

# run <source> <output> <label>: runs the tool; leaves the transcript in $work/.console.
run() {
  printf '\n' | "${emulator[@]}" "$tool" "$1" "$2" > "$work/.console" 2> "$work/.stderr"
  status=$?
  runs=$((runs + 1))
  if [ $status -ge 2 ]; then
    fail "$3: exit code $status"
    sed 's/^/  stderr: /' "$work/.stderr" | head -5
    return 1
  fi
  if [ "$(tail -n 1 "$work/.console")" != "All done." ]; then
    fail "$3: transcript does not end with \"All done.\" (exit code $status)"
    tail -n 3 "$work/.console" | sed 's/^/  transcript: /'
    sed 's/^/  stderr: /' "$work/.stderr" | tail -n 5
    return 1
  fi
  if [ ! -f "$2" ] || [ ! -f "$2.log" ]; then
    fail "$3: no output or no log"
    return 1
  fi
  return 0
}

case_number=0
while IFS=$'\t' read -r dir _repo _commit _license main_files _rest; do
  [ "$dir" = dir ] && continue  # the header row
  # The names are split as a shell would (some stand in double quotes), without running them.
  mapfile -t mains < <(printf '%s\n' "$main_files" | xargs printf '%s\n')
  for main in "${mains[@]}"; do
    case_number=$((case_number + 1))
    label="$dir/$main"
    out_dir="$work/$case_number"
    mkdir -p "$out_dir"
    first="$out_dir/Kel_$(basename "$main")"
    run "$corpus/$dir/$main" "$first" "$label" || continue
    removed=$(grep '^Removed: ' "$work/.console")
    second="$out_dir/again.pb"
    run "$first" "$second" "$label (again)" || continue
    if [ -s "$work/.stderr" ] || [ $status -ne 0 ]; then
      fail "$label (again): exit code $status"
      sed 's/^/  stderr: /' "$work/.stderr" | head -5
    fi
    again=$(grep '^Removed: ' "$work/.console")
    if [ "$again" != "Removed: 0 unused Procedures" ]; then
      fail "$label: the second run says \"$again\""
    fi
    echo "ok: $label: ${removed:-no log}"
  done
done < "$manifest"

changed=$(find "$corpus" -newer "$work/.start" -print | head -5)
if [ -n "$changed" ]; then
  fail "corpus files were changed:"
  echo "$changed"
fi
echo "$runs runs"
if [ $failed = 1 ]; then
  echo "kept in $work"
  exit 1
fi
rm -rf "$work"
exit 0
