#!/usr/bin/env bash
# Measures the station on a data file of a million receipts: builds the
# benchmark, makes the data file under build/bench when it is not there yet
# (about half a minute), and prints the table of medians.
#
#   tools/benchmark.sh                  # 1,000,000 receipts, 11 runs a figure
#   RECEIPTS=100000 RUNS=5 tools/benchmark.sh --only list
#
# BUILD_DIR (default build), RECEIPTS, RUNS and JOBS (parallel compile jobs)
# override the defaults; further arguments go to the benchmark.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"
receipts="${RECEIPTS:-1000000}"
runs="${RUNS:-11}"
jobs="${JOBS:-$(nproc)}"
"$top/tools/deps.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target make-receipts benchmark -j "$jobs"
folder="$build/bench/receipts-$receipts"
if [ ! -f "$folder/Data/db.mdb" ]; then
  # Made aside and moved in place when whole: a stopped run leaves no
  # half-filled folder behind.
  rm -rf "$folder.part" "$folder"
  "$build/tools/make-receipts" "$folder.part" --count "$receipts"
  mv "$folder.part" "$folder"
fi
echo "Machine: $(lscpu | sed -n 's/^Model name:[[:space:]]*//p'), $(nproc) cores, $(free -g | awk '/^Mem:/ {print $2}') GB"
echo "Command: tools/benchmark.sh (RECEIPTS=$receipts RUNS=$runs)"
"$build/tools/benchmark" "$folder" --runs "$runs" "$@"
