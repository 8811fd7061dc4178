#!/usr/bin/env bash
# An include chain 10,000 files deep and include cycles: the runs end, with one warning each
# where the chain is cut, and no input file changes.
. "$(dirname "$0")/lib.sh"

mkdir "$work/chain" "$work/cycle"
printf 'IncludeFile "f1.pbi"\r\nP1()\r\n' > "$work/chain/main.pb"
for ((i = 1; i <= 10000; i++)); do
  printf 'Procedure P%d()\r\nP%d()\r\nEndProcedure\r\nIncludeFile "f%d.pbi"\r\n' \
    "$i" "$((i + 1))" "$((i + 1))" > "$work/chain/f$i.pbi"
done
printf 'IncludeFile "a.pbi"\r\nXIncludeFile "b.pbi"\r\n' > "$work/cycle/main.pb"
printf 'A = 1\r\nIncludeFile "b.pbi"\r\n' > "$work/cycle/a.pbi"
printf 'B = 1\r\nIncludeFile "a.pbi" : IncludeFile "main.pb"\r\n' > "$work/cycle/b.pbi"
before=$(snapshot "$work")

run_tool "$work/chain" main.pb
expect_rc 0 "deep chain"
check_transcript
check_stderr
[ "$(wc -l < "$err_file")" -eq 1 ] || fail "deep chain: expected one warning"
expect_stderr "^f255\.pbi:4: warning: IncludeFile \"f256\.pbi\": 'f256\.pbi': includes nested deeper than 256, skipped$" \
  "deep chain"
grep -q '^Found 255 Procedures$' "$out_file" || fail "deep chain: 255 procedures expected"

run_tool "$work/cycle" main.pb
expect_rc 0 "cycle"
check_transcript
check_stderr
expect_stderr "^b\.pbi:[0-9]+: warning: .*: include cycle through 'a\.pbi', skipped$" "cycle"
expect_stderr "^b\.pbi:[0-9]+: warning: .*: include cycle through 'main\.pb', skipped$" "cycle"

rm -f "$work"/*/Kel_main.pb "$work"/*/Kel_main.pb.log
[ "$(snapshot "$work")" = "$before" ] || fail "an input file changed"
finish
