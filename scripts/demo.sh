#!/usr/bin/env bash
# Sets up, builds the release tool and runs it on the bundled example project, writing the
# merged file and its log into build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
# Only the tool: the tests need GoogleTest, which the demo does not install.
cmake --preset release -DKELVARIN_BUILD_TESTS=OFF > /dev/null
cmake --build --preset release --target kelvarin
mkdir -p build/demo
build/release/kelvarin examples/demo/main.pb build/demo/Kel_main.pb < /dev/null
echo
echo "----- build/demo/Kel_main.pb -----"
cat build/demo/Kel_main.pb
echo "----- build/demo/Kel_main.pb.log -----"
cat build/demo/Kel_main.pb.log
