#!/usr/bin/env bash
# SIGHUP (the console closing) while the output is being written: the process ends by the
# signal, the bytes written so far are a prefix of the full output, the log that was finished
# before is whole, no other file appears and the source is unchanged.
. "$(dirname "$0")/lib.sh"

# The signal is sent once the output has begun. On a loaded machine the run may get to the end
# of its output before the signal arrives; then the source is made three times longer and the
# run tried again.
lines=1000000
for attempt in 1 2 3; do
  yes 'x = "0123456789012345678901234567890123456789012345678901234567890123456789" : y = x' |
    head -n "$lines" > "$work/main.pb"
  run_tool "$work" main.pb
  expect_rc 0 "full run"
  mv "$work/Kel_main.pb" "$work/.run/full.pb"
  mv "$work/Kel_main.pb.log" "$work/.run/full.pb.log"
  full_size=$(stat -c %s "$work/.run/full.pb")
  before=$(snapshot "$work")

  (cd "$work" && exec "$tool" main.pb < /dev/null > "$work/.run/stdout" 2> "$work/.run/stderr") &
  pid=$!
  while [ ! -s "$work/Kel_main.pb" ] && kill -0 "$pid" 2> /dev/null; do
    :
  done
  kill -HUP "$pid" 2> /dev/null
  wait "$pid"
  rc=$?
  cut_size=$(stat -c %s "$work/Kel_main.pb")
  [ $rc -ne 0 ] && [ "$cut_size" -lt "$full_size" ] && break
  echo "attempt $attempt: the output was whole before the signal came"
  [ $attempt -eq 3 ] && fail "the signal came after the output was written"
  rm -f "$work/Kel_main.pb" "$work/Kel_main.pb.log"
  lines=$((lines * 3))
done
expect_rc 129 "SIGHUP while writing"
[ -s "$work/.run/stderr" ] && { fail "diagnostics on SIGHUP:"; cat "$work/.run/stderr"; }
mv "$work/Kel_main.pb" "$work/.run/cut.pb"
mv "$work/Kel_main.pb.log" "$work/.run/cut.pb.log"
[ "$(snapshot "$work")" = "$before" ] || fail "a file changed or appeared beside the source"

echo "cut after $cut_size of $full_size bytes"
cmp -s -n "$cut_size" "$work/.run/cut.pb" "$work/.run/full.pb" ||
  fail "the cut output is no prefix of the full output"
cmp -s "$work/.run/cut.pb.log" "$work/.run/full.pb.log" || fail "the log is not whole"
finish
