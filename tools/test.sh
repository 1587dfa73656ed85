#!/usr/bin/env bash
# Builds and runs every test, then builds the suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer (into build-asan/) and runs
# it once more; any report of theirs fails the run.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
"$top/tools/build.sh"
cd "$top/build"
ctest --output-on-failure -j "$jobs"

asan="$top/build-asan"
cmake -S "$top" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="-O1 -g -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$asan" -j "$jobs"
# Leak detection stays on; a report of either sanitizer ends the test with an
# error status, which fails it.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cd "$asan"
ctest --output-on-failure -j "$jobs"
