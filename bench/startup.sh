#!/usr/bin/env bash
# Whole process from start to the title page on screen, under Xvfb: prints one time a run.
# Usage: bench/startup.sh [RUNS]   (needs a built ./build/zenko; installs Xvfb and xdotool)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-10}"
# Its own tools: installed like the rest of the program's packages when missing.
source "$here/tools/setup.sh"
ZENKO_PACKAGES=(xvfb xdotool x11-utils)
zenko_install
[ -x "$here/build/zenko" ] || { echo "build the program first: ./check"; exit 1; }
root="$(mktemp -d)"
"$here/build/zenko-cli" --root "$root" init
mkdir -p "$root/ZENKO/START"
cd "$root/ZENKO/START"
# A display no other X server holds.
display=""
for n in $(seq 77 176); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free display"; exit 1; }
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb; rm -rf "$root"' EXIT
export DISPLAY=$display
unset QT_QPA_PLATFORM
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
for _ in $(seq "$runs"); do
  s=$(date +%s%N)
  "$here/build/zenko" >/dev/null 2>&1 &
  p=$!
  until xdotool search --onlyvisible --name "ΠΙΝΑΚΑΣ ΔΙΑΧΕΙΡΙΣΗΣ ΑΡΧΕΙΩΝ" >/dev/null 2>&1; do :; done
  e=$(date +%s%N)
  echo "$(((e - s) / 1000000)) ms"
  sleep 0.2
  kill $p
  wait $p 2>/dev/null || true
done
