# Shared helpers of the hostile end-to-end tests. Source it from a test script, which takes the
# tool as its first parameter. Every test works in a fresh folder that is removed at the end
# (kept, with its path printed, when the test fails).
set -uo pipefail

tool=${1:?usage: $0 <tool>}
tool=$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")
work=$(mktemp -d "${TMPDIR:-/tmp}/kelvarin-hostile.XXXXXX")
mkdir "$work/.run"  # the runs' standard output and error
failures=0
trap 'if [ $failures -eq 0 ]; then rm -rf "$work"; else echo "kept $work"; fi' EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The checksums of every file under the folder, to compare after a run.
snapshot() {  # folder
  (cd "$1" && find . -type f ! -path './.run/*' -print0 | sort -z | xargs -0 -r sha256sum)
}

# Runs the tool in the folder with standard input at its end; keeps the transcript in
# $out_file, standard error in $err_file and the exit code in $rc. A run longer than 120 s
# counts as a hang.
run_tool() {  # folder args...
  local dir=$1
  shift
  out_file=$work/.run/stdout
  err_file=$work/.run/stderr
  (cd "$dir" && timeout 120 "$tool" "$@" < /dev/null > "$out_file" 2> "$err_file")
  rc=$?
  [ $rc -eq 124 ] && fail "the run hung: $*"
}

# The transcript of a run that got a source path: the banner, an empty line, the progress
# lines, "All done."; or, for a run that failed, the progress lines up to the phase that failed,
# without its "done", and "Run failed.". Nothing else may stand on standard output.
check_transcript() {
  local nl=$'\n' pattern
  pattern='^\* Kelvarin v1\.2 by Lenno\*'$nl$nl'Path: [^'$nl']*'$nl'Reading: [^'$nl']*\.\.'
  pattern+='('$nl'Run failed\.|done'$nl'Found [0-9]+ Procedures'$nl
  pattern+='(Do PreScan\.\.done\.'$nl'Do DeepScan\.\.Level: ([0-9]+\.)+done\.'$nl')?'
  pattern+='Writing File: [^'$nl']*'$nl'(Run failed\.|Removed: [0-9]+ unused Procedures'$nl
  pattern+='(Run failed\.|Copy File Settings\.\.\.('$nl'Run failed\.|done'$nl'All done\.))))'$nl'$'
  local text
  text=$(cat "$out_file"; echo x)
  text=${text%x}
  [[ $text =~ $pattern ]] || { fail "transcript departs from the dialogue:"; cat "$out_file"; }
}

# Every line on standard error is one problem: "kelvarin: ", a quoted file name, a reason; or,
# for a place in a source, "file:line: warning: " and the statement and the reason.
check_stderr() {
  local line
  while IFS= read -r line; do
    [[ $line =~ ^kelvarin:\ .*\'.*\'.*:\ .+ ]] && continue
    [[ $line =~ ^[^:]+:[0-9]+:\ (warning|error):\ .+:\ .+ ]] && continue
    fail "diagnostic without file or reason: $line"
  done < "$err_file"
}

expect_rc() {  # code what
  [ "$rc" -eq "$1" ] || fail "$2: exit code $rc, expected $1"
}

expect_stderr() {  # extended-regex what
  grep -qE "$1" "$err_file" || { fail "$2: no diagnostic like /$1/:"; cat "$err_file"; }
}

finish() {
  if [ $failures -eq 0 ]; then
    echo "passed"
    exit 0
  fi
  echo "$failures failure(s)"
  exit 1
}
