#!/usr/bin/env bash
# Running time stays linear: generated inputs that would expose quadratic work each take no
# more than MS_PER_KB (3 by default) milliseconds per kilobyte of input, plus 50 ms to start.
# Meant for a release build. Usage: linearity.sh <tool>
. "$(dirname "$0")/lib.sh"
limit=${MS_PER_KB:-3}

# Runs the case in its folder and checks its time against the size of its files.
measure() {  # name folder
  local name=$1 dir=$2 kb start ms
  kb=$(du -sk --apparent-size "$dir" | cut -f1)
  start=$(date +%s%N)
  run_tool "$dir" main.pb
  ms=$((($(date +%s%N) - start) / 1000000))
  expect_rc 0 "$name"
  printf '%-40s %6d KB %6d ms\n' "$name" "$kb" "$ms"
  [ "$ms" -le $((limit * kb + 50)) ] || fail "$name: $ms ms for $kb KB"
  rm -f "$dir/Kel_main.pb" "$dir/Kel_main.pb.log"
}

repeat() {  # count text: the text count times, without line ends
  yes "$2" | head -n "$1" | tr -d '\n'
}

mkdir "$work/parens" "$work/quoted" "$work/procs" "$work/open" "$work/chain" "$work/missing"
{ printf 'x = '; repeat 100000 'f("a:b" + g('"'"'c'"'"') '; printf '\r\n'; } > "$work/parens/main.pb"
{ printf 'x = "'; repeat 100000 'f(a : b) + '; printf '\r\n'; } > "$work/quoted/main.pb"
{
  printf 'P0()\r\n'
  for ((i = 0; i < 100000; i++)); do
    printf 'Procedure P%d(a.l, b.s = "x,y")\r\nP%d(1) : P%d(2)\r\nEndProcedure\r\n' \
      "$i" "$((i + 1))" "$(((i * 7) % 100000))"
  done
} > "$work/procs/main.pb"
{
  printf 'Procedure Q()\r\n'
  repeat 20000 'Q() + '
  printf '\r\n'
  for ((i = 0; i < 20000; i++)); do printf 'Procedure R%d()\r\nQ()\r\n' "$i"; done
} > "$work/open/main.pb"
printf 'IncludeFile "f1.pbi"\r\n' > "$work/chain/main.pb"
for ((i = 1; i <= 3000; i++)); do
  printf 'Procedure C%d()\r\nEndProcedure\r\nIncludeFile "f%d.pbi"\r\nC%d()\r\n' \
    "$i" "$((i + 1))" "$i" > "$work/chain/f$i.pbi"
done
for ((i = 0; i < 3000; i++)); do
  printf 'XIncludeFile "gone%d.pbi" : IncludeFile "F%d.PBI"\r\n' "$i" "$((i % 300))"
done > "$work/missing/main.pb"
for ((i = 0; i < 3000; i++)); do : > "$work/missing/f$i.pbi"; done

measure "one statement, 100k parens and quotes" "$work/parens"
measure "one open quote over 100k parens" "$work/quoted"
measure "100k procedures calling each other" "$work/procs"
measure "20k procedures without EndProcedure" "$work/open"
measure "include chain of 3000 files" "$work/chain"
measure "3000 missing, 3000 case-folded includes" "$work/missing"
finish
