#!/usr/bin/env bash
# Whole process from start to the title page on screen, under Xvfb: prints one time a run.
# Usage: bench/startup.sh [RUNS]   (needs xvfb, xdotool and a built ./build/zenko)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-10}"
root="$(mktemp -d)"
"$here/build/zenko-cli" --root "$root" init
mkdir -p "$root/ZENKO/START"
cd "$root/ZENKO/START"
Xvfb :77 -screen 0 1600x1000x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb; rm -rf "$root"' EXIT
export DISPLAY=:77
sleep 1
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
