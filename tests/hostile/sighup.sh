#!/usr/bin/env bash
# SIGHUP (the console closing) while the output is being written: the process ends by the
# signal, the bytes written so far are a prefix of the full output, the log that was finished
# before is whole, no other file appears and the source is unchanged.
. "$(dirname "$0")/lib.sh"

yes 'x = "0123456789012345678901234567890123456789012345678901234567890123456789" : y = x' |
  head -n 1000000 > "$work/main.pb"
before=$(snapshot "$work")

(cd "$work" && exec "$tool" main.pb < /dev/null > "$work/.run/stdout" 2> "$work/.run/stderr") &
pid=$!
while [ ! -s "$work/Kel_main.pb" ] && kill -0 "$pid" 2> /dev/null; do
  :
done
kill -HUP "$pid" 2> /dev/null
wait "$pid"
rc=$?
expect_rc 129 "SIGHUP while writing"
[ -s "$work/.run/stderr" ] && { fail "diagnostics on SIGHUP:"; cat "$work/.run/stderr"; }
mv "$work/Kel_main.pb" "$work/.run/cut.pb"
mv "$work/Kel_main.pb.log" "$work/.run/cut.pb.log"
[ "$(snapshot "$work")" = "$before" ] || fail "a file changed or appeared beside the source"

run_tool "$work" main.pb
expect_rc 0 "full run"
cut_size=$(stat -c %s "$work/.run/cut.pb")
full_size=$(stat -c %s "$work/Kel_main.pb")
echo "cut after $cut_size of $full_size bytes"
[ "$cut_size" -lt "$full_size" ] || fail "the signal came after the output was written"
cmp -s -n "$cut_size" "$work/.run/cut.pb" "$work/Kel_main.pb" ||
  fail "the cut output is no prefix of the full output"
cmp -s "$work/.run/cut.pb.log" "$work/Kel_main.pb.log" || fail "the log is not whole"
finish
