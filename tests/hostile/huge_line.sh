#!/usr/bin/env bash
# A source of several hundred megabytes on one line, made at test time: the run completes,
# the output holds the line, and peak memory stays within a small multiple of the source.
# Usage: huge_line.sh <tool> [megabytes (300)] [largest peak as a multiple of the size (4),
#        or 0 to not measure it (sanitizer builds keep freed memory on purpose)]
. "$(dirname "$0")/lib.sh"
megabytes=${2:-300}
factor=${3:-4}

{ printf 'x = Foo("'; head -c "${megabytes}M" /dev/zero | tr '\0' 'a'; printf '")'; } \
  > "$work/main.pb"
size=$(stat -c %s "$work/main.pb")
before=$(snapshot "$work")

if [ "$factor" -gt 0 ] && [ -x /usr/bin/time ]; then
  (cd "$work" && timeout 600 /usr/bin/time -f %M -o "$work/.run/peak" "$tool" main.pb \
    < /dev/null > "$work/.run/stdout" 2> "$work/.run/stderr")
  rc=$?
  out_file=$work/.run/stdout
  err_file=$work/.run/stderr
  peak_kb=$(tail -1 "$work/.run/peak")
  limit_kb=$((factor * size / 1024 + 65536))
  echo "source $((size / 1048576)) MB, peak $((peak_kb / 1024)) MB, limit $((limit_kb / 1024)) MB"
  [ "$peak_kb" -le "$limit_kb" ] || fail "peak memory $peak_kb KB above $limit_kb KB"
else
  [ "$factor" -gt 0 ] && echo "peak memory not measured: /usr/bin/time is missing"
  run_tool "$work" main.pb
fi
expect_rc 0 "huge line"
check_transcript
check_stderr
out_size=$(stat -c %s "$work/Kel_main.pb" 2> /dev/null || echo 0)
[ "$out_size" -gt "$size" ] || fail "the output holds $out_size bytes, the source $size"
rm -f "$work/Kel_main.pb" "$work/Kel_main.pb.log"
[ "$(snapshot "$work")" = "$before" ] || fail "the source changed"
finish
