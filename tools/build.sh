#!/usr/bin/env bash
# Configures and builds everything into build/ (program folders build/TolvarV3
# and build/TolvarV1, tools in build/tools, tests in build/tests).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" -j "$(nproc)"
