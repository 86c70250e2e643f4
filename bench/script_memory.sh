#!/usr/bin/env bash
# Resident memory of `zenko-cli script` with the editor open on the largest drawing (100 000
# points and lines): the job manager, the options, the editor's whole redraw, a line stored and
# taken off again. Prints the peak resident set and the time.
# Usage: bench/script_memory.sh   (needs a built ./build/zenko-cli)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/tools/setup.sh"
ZENKO_PACKAGES=(time)
zenko_install
cli="$here/build/zenko-cli"
[ -x "$cli" ] || { echo "build the program first: ./check"; exit 1; }
source "$here/bench/largest_job.sh"
cat > "$root/editor.script" <<'SCRIPT'
show ANOIGMA
click ANOIGMA.BUTTONARXEIOY
select ANOIGMA.List1 1
click ANOIGMA.BUTTONOK
click EPILOGES.Command2
click SXEDIOOUONHS.EYUEIANAI
type SXEDIOOUONHS.Text1 1
type SXEDIOOUONHS.Text2 318
click SXEDIOOUONHS.OKBUTTON
click SXEDIOOUONHS.EYUEIAOXI
type SXEDIOOUONHS.Text1 1
type SXEDIOOUONHS.Text2 318
click SXEDIOOUONHS.OKBUTTON
SCRIPT
/usr/bin/time -f "peak resident: %M KB, wall %e s" "$cli" --root "$root" script "$root/editor.script" \
  >/dev/null
# The line really went in and out: the script did reach the editor's commands.
"$cli" --root "$root" lines BIG | grep -qx '1,1,318,,0,0,0' ||
  { echo "the editor did not store the line: the figure above is not the editor's"; exit 1; }
