#!/usr/bin/env bash
# A signal or a full disk while the output is being written: the process ends (by the signal,
# or with exit code 1 and the reason told), the output and the log that were there before stay
# as they were, byte for byte, and nothing else is left beside them.
. "$(dirname "$0")/lib.sh"

make_source() {  # lines
  yes 'x = "0123456789012345678901234567890123456789012345678901234567890123456789" : y = x' |
    head -n "$1" > "$work/main.pb"
}
old_files() {
  printf 'old output\r\n' > "$work/Kel_main.pb"
  printf 'old log\r\n' > "$work/Kel_main.pb.log"
}
# The fresh output that is being written, once it holds a byte.
fresh_output() {
  find "$work" -maxdepth 1 -name '.Kel_main.pb.kel*' -size +0 | grep -q .
}

# The signal is sent once the output has begun. On a loaded machine the run may get to the end
# of its output before the signal arrives; then the source is made three times longer and the
# run tried again.
for signal in HUP TERM; do
  lines=500000
  for attempt in 1 2 3; do
    make_source "$lines"
    old_files
    before=$(snapshot "$work")
    (cd "$work" && exec "$tool" main.pb < /dev/null > "$work/.run/stdout" 2> "$work/.run/stderr") &
    pid=$!
    while ! fresh_output && kill -0 "$pid" 2> /dev/null; do
      :
    done
    kill -"$signal" "$pid" 2> /dev/null
    wait "$pid"
    rc=$?
    # A signal that comes while the files are put in place acts once both are.
    [ $rc -ne 0 ] && grep -q '^old output' "$work/Kel_main.pb" && break
    echo "SIG$signal, attempt $attempt: the run was done before the signal came"
    [ $attempt -eq 3 ] && fail "SIG$signal came after the run"
    lines=$((lines * 3))
  done
  expect_rc $((128 + $(kill -l "$signal"))) "SIG$signal while writing"
  [ -s "$work/.run/stderr" ] && { fail "diagnostics on SIG$signal:"; cat "$work/.run/stderr"; }
  [ "$(snapshot "$work")" = "$before" ] || fail "SIG$signal: a file changed or was left behind"
done

# A file size limit: ignored, writes beyond it fail as on a full disk; else its signal ends the
# process.
make_source 50000
old_files
before=$(snapshot "$work")
(cd "$work" && ulimit -f 1000 && trap '' XFSZ &&
  exec "$tool" main.pb < /dev/null > "$work/.run/stdout" 2> "$work/.run/stderr")
rc=$?
expect_rc 1 "a full disk"
err_file=$work/.run/stderr
expect_stderr "^kelvarin: cannot write 'Kel_main\.pb': File too large$" "a full disk"
out_file=$work/.run/stdout
check_transcript
[ "$(snapshot "$work")" = "$before" ] || fail "a full disk: a file changed or was left behind"

(cd "$work" && ulimit -f 1000 &&
  exec "$tool" main.pb < /dev/null > "$work/.run/stdout" 2> "$work/.run/stderr")
rc=$?
expect_rc $((128 + $(kill -l XFSZ))) "SIGXFSZ while writing"
[ "$(snapshot "$work")" = "$before" ] || fail "SIGXFSZ: a file changed or was left behind"
finish
