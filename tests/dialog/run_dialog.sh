#!/usr/bin/env bash
# Uses the open-file dialog as a person would, on a virtual display of its own (Xvfb): starts
# the tool without parameters, finds the dialog by its title, and then
#   open:   types the full path of a fixture and presses Enter. Passes when the run's transcript,
#           exit code, output and log equal those of a run given the same path as parameter.
#   cancel: presses Escape. Passes when the transcript is the usage one and nothing was written.
#
#   run_dialog.sh open|cancel <tool> [emulator...]
#
# With an emulator (wine), the tool is a Windows program and the path is typed as Windows
# names it (Z:\...). Needs Xvfb and xdotool; the Linux tool needs zenity.
set -u
mode=$1
tool=$2
shift 2
emulator=("$@")

title='PB Quellcode öffnen'
usage=$'* Kelvarin v1.2 by Lenno*\n\nUsage Kelvarin.exe sourcefile.pb [outfile.pb]\nAll done.\n'

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvarin-dialog.XXXXXX")
tool_pid=
xvfb_pid=
finish() {
  [ -n "$tool_pid" ] && kill "$tool_pid" 2> /dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null
}
trap finish EXIT
fail() {
  echo "FAIL ($mode): $*"
  for f in console stderr xvfb.log; do
    [ -s "$work/$f" ] && { echo "--- $f:"; cat "$work/$f"; }
  done
  echo "kept in $work"
  exit 1
}

# The fixture: a small project with an include, so that the run has something to read.
mkdir -p "$work/project"
printf 'XIncludeFile "lib.pbi"\r\nProcedure Used()\r\n  Greet()\r\nEndProcedure\r\nProcedure Unused()\r\nEndProcedure\r\nUsed() ; picked in the dialog\r\n' \
  > "$work/project/dialog_main.pb"
printf 'Procedure Greet()\r\n  PrintN("hello")\r\nEndProcedure\r\n' > "$work/project/lib.pbi"
fixture="$work/project/dialog_main.pb"
typed=$fixture
if [ ${#emulator[@]} -gt 0 ]; then
  typed=$(winepath -w "$fixture" 2> /dev/null) || fail "winepath cannot name $fixture"
fi

# Runs the tool in the project folder, standard input empty; "$@" are its parameters.
run_tool() {
  (cd "$work/project" && exec "${emulator[@]}" "$tool" "$@" < /dev/null > "$work/console" 2> "$work/stderr")
}

if [ "$mode" = open ]; then
  # The reference: the same path as parameter. Its results are moved aside.
  DISPLAY= run_tool "$typed"
  echo $? > "$work/exit_code"
  mkdir "$work/reference"
  mv "$work/console" "$work/exit_code" "$work/project/Kel_dialog_main.pb"* "$work/reference/" ||
    fail "the run with the path as parameter wrote no output"
fi

# A display of our own: Xvfb picks a free number and tells it on file descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY
export NO_AT_BRIDGE=1

# Wine binds its windows to the display of the session that first drew one: wait until no
# earlier run's session is left, so that this one starts on our display.
if [ ${#emulator[@]} -gt 0 ]; then
  wineserver -w
fi
run_tool &
tool_pid=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --name '^PB Quellcode .+ffnen$' 2> /dev/null |
  head -1)
[ -n "$window" ] || fail "no dialog window appeared"
[ "$(xdotool getwindowname "$window")" = "$title" ] ||
  fail "dialog title is '$(xdotool getwindowname "$window")'"
sleep 1  # let the dialog finish setting up before keys arrive

# True when the tool has ended within $1 seconds.
ended_within() {
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$tool_pid" 2> /dev/null || return 0
    sleep 0.1
  done
  return 1
}

if [ "$mode" = open ]; then
  # A fast typist can lose a key to the dialog's completion; then the name is typed again.
  for attempt in 1 2 3; do
    xdotool windowfocus --sync "$window" 2> /dev/null
    [ "$attempt" -gt 1 ] && xdotool key End shift+Home BackSpace
    xdotool type --delay $((60 * attempt)) "$typed"
    sleep 0.5
    xdotool key Return
    ended_within 15 && break
  done
else
  xdotool windowfocus --sync "$window" 2> /dev/null
  xdotool key Escape
fi
ended_within 30 || fail "the tool did not end after the dialog"
wait "$tool_pid"
echo $? > "$work/exit_code"
tool_pid=
if [ ${#emulator[@]} -gt 0 ]; then
  wineserver -w  # nor may the next run inherit this display
fi

if [ "$mode" = open ]; then
  for f in console exit_code Kel_dialog_main.pb Kel_dialog_main.pb.log; do
    actual="$work/$f"
    [ -e "$actual" ] || actual="$work/project/$f"
    cmp -s "$work/reference/$f" "$actual" || fail "$f differs from the run with the path as parameter"
  done
  grep -q '^Reading: dialog_main.pb\.\.done$' "$work/console" || fail "the source was not read"
else
  cmp -s <(printf '%s' "$usage") "$work/console" || fail "the transcript is not the usage one"
  [ "$(ls "$work/project")" = $'dialog_main.pb\nlib.pbi' ] || fail "a file was written"
fi
rm -rf "$work"
exit 0
