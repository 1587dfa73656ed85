#!/usr/bin/env bash
# Builds and starts TolvarV3. When port "1" of the installation's port map
# leads to no real serial device, a simulated scale is started and port "1"
# points at it for this run.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/build.sh"
folder="$top/build/TolvarV3"

device="${TOLVAR_PORT_1:-}"
if [ -z "$device" ]; then
  device=$(sed -n 's/^[[:space:]]*1[[:space:]]*=[[:space:]]*//p' "$folder/Tolvar.ini" | tail -n 1)
fi
[ -n "$device" ] || device=/dev/ttyS0

sim_pid=""
cleanup() { [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true; }
trap cleanup EXIT
# A real port answers its line settings; a missing device or a UART that is
# not there does not.
if ! stty -F "$device" >/dev/null 2>&1; then
  out=$(mktemp)
  "$top/build/tools/scale-simulator" >"$out" 2>/dev/null &
  sim_pid=$!
  for _ in $(seq 50); do [ -s "$out" ] && break; sleep 0.1; done
  pty=$(head -n 1 "$out")
  echo "No scale on $device: the scale simulator sends on $pty (port 1 for this run)."
  export TOLVAR_PORT_1="$pty"
fi
cd "$folder"
./TolvarV3
