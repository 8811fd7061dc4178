#!/usr/bin/env bash
# A FIFO or a device as the source, as an include or as the output: never read or waited on.
# A main source that is no regular file is an error (exit code 1); such an include is a
# warning. A writer waiting on the FIFO is still waiting after the runs: nobody opened it.
. "$(dirname "$0")/lib.sh"

mkfifo "$work/pipe.pb" "$work/pipe.pbi"
printf 'IncludeFile "pipe.pbi"\r\nIncludeFile "/dev/zero"\r\nx = 1\r\n' > "$work/main.pb"
timeout 300 sh -c "printf 'Procedure X()' > '$work/pipe.pb'" &
writer=$!
before=$(snapshot "$work")

run_tool "$work" pipe.pb out.pb
expect_rc 1 "FIFO source"
check_transcript
check_stderr
expect_stderr "^kelvarin: cannot read 'pipe\.pb': not a regular file$" "FIFO source"

run_tool "$work" /dev/zero out.pb
expect_rc 1 "device source"
check_transcript
expect_stderr "^kelvarin: cannot read '/dev/zero': not a regular file$" "device source"

run_tool "$work" main.pb out.pb
expect_rc 0 "FIFO and device includes"
check_transcript
check_stderr
expect_stderr "^main\.pb:1: warning: IncludeFile \"pipe\.pbi\": cannot read 'pipe\.pbi': not a regular file$" \
  "FIFO include"
expect_stderr "^main\.pb:2: warning: IncludeFile \"/dev/zero\": cannot read '/dev/zero': not a regular file$" \
  "device include"
grep -q '^x = 1' "$work/out.pb" || fail "the main file's statements are missing"

mkfifo "$work/fifo-out.pb"
run_tool "$work" main.pb fifo-out.pb
expect_rc 1 "FIFO output"
check_stderr
expect_stderr "^kelvarin: cannot create 'fifo-out\.pb': " "FIFO output"

kill -0 "$writer" 2> /dev/null || fail "the source FIFO was opened"
cat "$work/pipe.pb" > /dev/null  # lets the writer go
wait "$writer"
rm -f "$work"/out.pb* "$work"/fifo-out.pb.log
[ "$(snapshot "$work")" = "$before" ] || fail "an input file changed"
finish
