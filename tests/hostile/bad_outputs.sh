#!/usr/bin/env bash
# Outputs that cannot be written: a missing folder, a path under a file, a read-only folder
# (skipped as root, for whom no folder is read-only), /dev/full as the output and as the log,
# and outputs that are the source itself under another name. Each is an error (exit code 1)
# named on standard error, the run ends with "Run failed.", neither file is written, and no
# input file changes.
. "$(dirname "$0")/lib.sh"

printf 'Procedure A()\r\nEndProcedure\r\nA()\r\n; IDE Options = x\r\n' > "$work/main.pb"
printf 'IncludeFile "main.pb"\r\n' > "$work/wrap.pb"
cp "$work/main.pb" "$work/src.log"
before=$(snapshot "$work")

for output in missing/out.pb main.pb/out.pb; do
  run_tool "$work" main.pb "$output"
  expect_rc 1 "output $output"
  check_transcript
  check_stderr
  expect_stderr "^kelvarin: cannot create '$output': " "output $output"
done

if [ "$(id -u)" -ne 0 ]; then
  mkdir "$work/locked" && chmod 555 "$work/locked"
  run_tool "$work" main.pb locked/out.pb
  expect_rc 1 "read-only folder"
  expect_stderr "^kelvarin: cannot create 'locked/out\.pb': Permission denied$" "read-only folder"
  chmod 755 "$work/locked" && rmdir "$work/locked"
fi

if [ -c /dev/full ]; then
  ln -s /dev/full "$work/full.pb"
  run_tool "$work" main.pb full.pb
  expect_rc 1 "/dev/full output"
  check_stderr
  expect_stderr "^kelvarin: cannot write 'full\.pb': No space left on device$" "/dev/full output"
  [ "$(wc -l < "$err_file")" -eq 1 ] || fail "/dev/full output: told more than once"
  grep -q '^Removed: 0 unused Procedures$' "$out_file" || fail "/dev/full output: no log line"
  [ -e "$work/full.pb.log" ] && fail "/dev/full output: the log was written"
  rm -f "$work/full.pb"

  ln -s /dev/full "$work/log.pb.log"
  run_tool "$work" main.pb log.pb
  expect_rc 1 "/dev/full log"
  check_stderr
  expect_stderr "^kelvarin: cannot write 'log\.pb\.log': No space left on device$" "/dev/full log"
  [ -e "$work/log.pb" ] && fail "/dev/full log: the output was written"
  check_transcript
  rm -f "$work/log.pb.log"
else
  echo "no /dev/full here: its cases are skipped"
fi

ln "$work/main.pb" "$work/hard.pb"
ln -s main.pb "$work/soft.pb"
for output in hard.pb soft.pb ./main.pb; do
  run_tool "$work" wrap.pb "$output"
  expect_rc 1 "output $output is the included source"
  expect_stderr "^kelvarin: cannot create '$output': it is one of the input files$" "$output"
  check_transcript
done
rm -f "$work/hard.pb" "$work/soft.pb"

run_tool "$work" src.log src
expect_rc 1 "log is the source"
expect_stderr "^kelvarin: cannot create 'src\.log': it is one of the input files$" "log"

[ "$(snapshot "$work")" = "$before" ] || fail "an input file changed"
finish
