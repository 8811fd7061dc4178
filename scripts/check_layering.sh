#!/usr/bin/env bash
# Fails on any #include against the layering of the rooms: each folder may include its own
# headers and those of the folders listed beside it below, nothing else of ours. Unit tests
# (*_test.cc) may also include the shared test helpers in tests/. Prints one line per arrow
# against the design, naming the file, the include and the folder pair.
#   scripts/check_layering.sh    (from anywhere inside the repository)
set -u
cd "$(dirname "$0")/.."

# folder: the folders it may include (the pipeline runs app, intake, analysis, output over the
# model; base and platform stand at the bottom).
allowed() {
  case $1 in
    base) echo "" ;;
    platform) echo "" ;;
    model) echo "base platform" ;;
    textio) echo "base platform" ;;
    report) echo "base platform" ;;
    intake) echo "base platform model textio report" ;;
    analysis) echo "base platform model intake report" ;;
    output) echo "base platform model textio report" ;;
    app) echo "base platform model textio report intake analysis output" ;;
  esac
}

status=0
while IFS= read -r file; do
  room=${file%%/*}
  while IFS= read -r target; do
    [ "$target" = "$room" ] && continue
    [ "$target" = tests ] && [[ $file == *_test.cc ]] && continue
    if [[ " $(allowed "$room") " != *" $target "* ]]; then
      echo "layering: $file includes \"$target/...\": $room/ may not include $target/"
      status=1
    fi
  done < <(grep -oE '^\s*#\s*include\s*"[a-z_]+/' "$file" | sed -E 's/.*"([a-z_]+)\//\1/' | sort -u)
done < <(git ls-files '*.cc' '*.h' | grep -E '^(base|platform|model|textio|report|intake|analysis|output|app)/')
exit $status
