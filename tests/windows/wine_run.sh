#!/usr/bin/env bash
# Runs a Windows program under Wine: the tests' emulator in the cross build.
#
#   wine_run.sh <program.exe> [arguments...]
#
# When many programs start at once, Wine now and then ends one with exit code 1 before it has
# run at all: not a byte on standard output or standard error (seen about once in a thousand
# starts on a loaded machine, with a program that prints its first line at once). Such a run is
# started again, up to three times in all, and the restart is noted in the file that
# $KELVARIN_WINE_NOTES names, if any. Every other run, a failing one too, is passed on as it
# is: its output (gathered, then passed on) and its exit code. Standard input is handed to each
# start as it stands: a program that never ran has read none of it, and reading it ahead here
# would wait for ever on a pipe that nobody closes (ctest hands its own input to its tests).
set -u

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvarin-wine.XXXXXX") || exit 125
trap 'rm -rf "$work"' EXIT

status=0
for attempt in 1 2 3; do
  wine "$@" > "$work/out" 2> "$work/err"
  status=$?
  if [ $status -ne 1 ] || [ -s "$work/out" ] || [ -s "$work/err" ]; then
    break
  fi
  if [ -n "${KELVARIN_WINE_NOTES:-}" ]; then
    echo "attempt $attempt of $* ended at once with exit code 1" >> "$KELVARIN_WINE_NOTES"
  fi
done
cat "$work/out"
cat "$work/err" >&2
exit $status
