#!/usr/bin/env bash
# Builds and starts TolvarV3. When port "1" of the installation's port map
# leads to no scale (no device, or nothing sent within two seconds), a
# simulated scale is started and port "1" points at it for this run.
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
# A scale is attached when its port answers its line settings and the
# indicator sends something within two seconds; a missing device, a port we
# may not open, or a silent one gets the simulator instead.
scale_attached() {
  stty -F "$device" raw -echo clocal 9600 >/dev/null 2>&1 || return 1
  [ -n "$(timeout 2 head -c 1 "$device" 2>/dev/null | od -An -c)" ]
}
if ! scale_attached; then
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
