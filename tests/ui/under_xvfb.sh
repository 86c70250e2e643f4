#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, on a display no other server holds), under
# openbox when ZENKO_WM=openbox, as a surveyor's desktop would run the program.
# Usage: under_xvfb.sh COMMAND [ARGS...]
set -euo pipefail
command -v Xvfb >/dev/null || { echo "FAIL: Xvfb is not installed"; exit 1; }
source "$(dirname "$0")/xvfb_display.sh"
start_xvfb
wm=""
cleanup() {
  [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
if [ "${ZENKO_WM:-}" = openbox ]; then
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
fi
"$@"
