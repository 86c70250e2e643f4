#!/usr/bin/env bash
# export-dxf of the largest drawing against ezdxf writing the same entities, both whole
# processes' writing with the flush to disk, start-up left out (ezdxf reads the file first,
# untimed). Prints the two times and their ratio.
# Usage: bench/dxf_vs_ezdxf.sh   (needs a built ./build/zenko-cli; installs python3-ezdxf)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
source "$here/tools/setup.sh"
ZENKO_PACKAGES=(python3-ezdxf)
zenko_install
cli="$here/build/zenko-cli"
[ -x "$cli" ] || { echo "build the program first: ./check"; exit 1; }
source "$here/bench/largest_job.sh"
dxf="$root/ZENKO/QKFILE/BIG.DXF"
s=$(date +%s%N)
"$cli" --root "$root" export-dxf BIG --heights >/dev/null
ours=$(( ($(date +%s%N) - s) / 1000000 ))
# zenko-cli's own start-up, taken off as the issue asks: a command that writes nothing.
s=$(date +%s%N)
"$cli" --root "$root" list >/dev/null
start=$(( ($(date +%s%N) - s) / 1000000 ))
theirs=$(/usr/bin/python3 - "$dxf" "$root/ezdxf.dxf" <<'PY'
import os, sys, time
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
t = time.time()
doc.saveas(sys.argv[2])
fd = os.open(sys.argv[2], os.O_RDONLY)
os.fsync(fd)
os.close(fd)
print(int((time.time() - t) * 1000))
PY
)
entities=$(grep -c $'^0\r$' "$dxf" || true)
ours=$(( ours - start > 1 ? ours - start : 1 ))
echo "entities (group 0 records): $entities"
echo "export-dxf: ${ours} ms (start-up ${start} ms taken off)"
echo "ezdxf saveas + fsync: ${theirs} ms"
echo "ratio: $(( theirs / ours ))"
