#!/usr/bin/env bash
# Binary files as the source and as an include: read as text, the run completes with exit
# code 0, and the inputs stay as they were.
. "$(dirname "$0")/lib.sh"

head -c 2000000 /dev/urandom > "$work/main.pb"
{ printf 'IncludeFile "bin.pbi"\r\nProcedure Used()\r\nEndProcedure\r\nUsed()\r\n'; } > "$work/lib.pb"
head -c 300000 /dev/urandom > "$work/bin.pbi"
{ printf '\xFF\xFE'; head -c 100001 /dev/urandom; } > "$work/wide.pb"
before=$(snapshot "$work")

for source in main.pb lib.pb wide.pb; do
  run_tool "$work" "$source"
  expect_rc 0 "binary source $source"
  check_transcript
  check_stderr
  [ -f "$work/Kel_$source" ] && [ -f "$work/Kel_$source.log" ] || fail "$source: no output"
  rm -f "$work/Kel_$source" "$work/Kel_$source.log"
done
[ "$(snapshot "$work")" = "$before" ] || fail "an input file changed"
finish
