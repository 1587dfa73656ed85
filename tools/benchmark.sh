#!/usr/bin/env bash
# Measures the station on a data file of a million receipts: builds the
# benchmark, makes the data file under build/bench when it is not there yet
# (about half a minute), and prints the table of medians.
#
#   tools/benchmark.sh                  # 1,000,000 receipts, 11 runs a figure
#   RECEIPTS=100000 RUNS=5 tools/benchmark.sh --only list
#   CUSTOMERS=100000 GOODS=20000 tools/benchmark.sh --only login,names
#
# BUILD_DIR (default build), RECEIPTS, CUSTOMERS (default 1000), GOODS
# (default 100), RUNS and JOBS (parallel compile jobs) override the defaults;
# further arguments go to the benchmark. A file of other than the default
# customers and goods has a folder of its own
# (receipts-1000000-c100000-g20000).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"
receipts="${RECEIPTS:-1000000}"
runs="${RUNS:-11}"
jobs="${JOBS:-$(nproc)}"
customers="${CUSTOMERS:-1000}"
goods="${GOODS:-100}"
"$top/tools/deps.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target make-receipts benchmark -j "$jobs"
folder="$build/bench/receipts-$receipts"
if [ "$customers" != 1000 ] || [ "$goods" != 100 ]; then
  folder="$folder-c$customers-g$goods"
fi
if [ ! -f "$folder/Data/db.mdb" ]; then
  # Made aside and moved in place when whole: a stopped run leaves no
  # half-filled folder behind.
  rm -rf "$folder.part" "$folder"
  "$build/tools/make-receipts" "$folder.part" --count "$receipts" --customers "$customers" --goods "$goods"
  mv "$folder.part" "$folder"
fi
echo "Machine: $(lscpu | sed -n 's/^Model name:[[:space:]]*//p'), $(nproc) cores, $(free -g | awk '/^Mem:/ {print $2}') GB"
echo "Command: tools/benchmark.sh (RECEIPTS=$receipts CUSTOMERS=$customers GOODS=$goods RUNS=$runs) $*"
"$build/tools/benchmark" "$folder" --runs "$runs" "$@"
