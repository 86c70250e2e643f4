#!/usr/bin/env bash
# The real desktop program on a real X server: "ΤΕΛΟΣ" ends it with status 0 (no window
# manager), and under a window manager the background never comes over the active screen and
# the manager's close box ends the program after a job was opened and left.
# Usage: desktop_exit_test.sh ZENKO ZENKO_CLI [SHOTS_DIR]  (SHOTS_DIR: keep screenshots there)
set -euo pipefail
zenko=$1
cli=$2
shots=${3:-}

for tool in Xvfb xdotool openbox wmctrl xprop; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

source "$(dirname "$0")/xvfb_display.sh"
start_xvfb
pids+=("$xvfb_pid")

# The root folder is the working directory less its last 11 characters.
"$cli" --root "$work/" init >/dev/null
mkdir "$work/ABCDEFGHIJK"
cd "$work/ABCDEFGHIJK"

shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }
window() { timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -1; }
# Waits up to 10 s for the program to end by itself; $status is its exit status, or "hung".
# Runs in this shell: only the shell that started the program can collect its status.
ended() {
  status=hung
  for _ in $(seq 100); do
    # Ended: gone, or a zombie waiting for its status.
    if [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" = Z ] || ! kill -0 "$1" 2>/dev/null; then
      status=0
      wait "$1" || status=$?
      return
    fi
    sleep 0.1
  done
}
# Stacking order, bottom to top, as the window manager keeps it.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
above() {  # is window $1 above window $2?
  local order i=0 a=-1 b=-1
  read -ra order <<<"$(stacking)"
  for w in "${order[@]}"; do
    [ "$((w))" = "$(($1))" ] && a=$i
    [ "$((w))" = "$(($2))" ] && b=$i
    i=$((i + 1))
  done
  [ "$a" -gt "$b" ]
}

# Starts the program and waits for its job manager: sets app and manager.
launch() {
  "$zenko" &
  app=$!
  pids+=($app)
  manager=$(window "ΠΙΝΑΚΑΣ ΔΙΑΧΕΙΡΙΣΗΣ ΑΡΧΕΙΩΝ")
  [ -n "$manager" ] || fail "no job manager window $1"
  sleep 0.5
}

# 1. No window manager: "ΤΕΛΟΣ" on the title page ends the program.
launch
shot title-no-wm
xdotool mousemove --window "$manager" 1470 50 click 1
ended "$app"
[ "$status" = 0 ] || fail "ΤΕΛΟΣ: the program did not exit with 0 ($status)"

# 2. Under openbox: a job opened and left, the background clicked, the close box.
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
launch "under openbox"
xdotool mousemove --window "$manager" 150 50 click 1    # ΝΕΑ ΕΡΓΑΣΙΑ
sleep 0.3
xdotool type --delay 50 "A1"
xdotool mousemove --window "$manager" 570 105 click 1   # ΕΠΙΛΟΓΗ / ΣΥΝΕΧΕΙΑ
options=$(window "ΠΙΝΑΚΑΣ ΕΠΙΛΟΓΩΝ ΕΡΓΑΣΙΑΣ")
background=$(window "ZENKO  -  ")
[ -n "$options" ] && [ -n "$background" ] || fail "no options screen over the background"
sleep 0.5
shot options-openbox
xdotool mousemove 30 980 click 1                          # on the background, off the screen
sleep 0.5
shot background-clicked-openbox
above "$options" "$background" || fail "the background came over the options screen"
xdotool mousemove --window "$options" 320 371 click 1    # ΕΞΟΔΟΣ, under the print and map buttons
sleep 0.5
shot manager-after-job-openbox
above "$manager" "$background" || fail "the job manager is behind the background"
wmctrl -i -c "$manager"                                   # the manager's close box
ended "$app"
[ "$status" = 0 ] || fail "close box: the program did not exit with 0 ($status)"
echo "PASS"
