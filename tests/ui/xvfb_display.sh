# Sourced: start_xvfb starts an X server on a display it chooses itself and exports DISPLAY.
# The server takes the first free display as it starts (-displayfd), so two runs at once (two
# checkouts, or a test beside a build's own tests) never share one; a display chosen before the
# server starts could be taken in between. Sets xvfb_pid.
start_xvfb() {
  local numfile
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$numfile" ] && break; sleep 0.1; done
  local n
  n=$(tr -dc 0-9 <"$numfile")
  rm -f "$numfile"
  [ -n "$n" ] || { kill "$xvfb_pid" 2>/dev/null; echo "FAIL: Xvfb did not start"; exit 1; }
  export DISPLAY=":$n"
  unset QT_QPA_PLATFORM
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return; sleep 0.1; done
  kill "$xvfb_pid" 2>/dev/null
  echo "FAIL: Xvfb did not start"
  exit 1
}
