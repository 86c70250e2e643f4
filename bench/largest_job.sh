# Sourced by the whole-process benchmarks: a workspace in a temporary folder, removed on exit,
# holding the job BIG of 100 000 points on a 20 m grid with heights, solved into the drawing
# tables. Sets $root; needs $cli.
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
"$cli" --root "$root" init >/dev/null
/usr/bin/python3 - "$root/ZENKO/QKTXT/BIG.CSV" <<'PY'
import math, sys
with open(sys.argv[1], "w") as f:
    f.write("P,E,N,Z\n")
    for i in range(100000):
        f.write("P%d,%.3f,%.3f,%.3f\n" % (i + 1, 476000 + (i % 316) * 20 + math.sin(i) * 4,
                                           4206000 + (i // 316) * 20 + math.cos(i) * 4,
                                           100 + math.sin(i * 0.01) * 20))
PY
"$cli" --root "$root" import-raw BIG BIG.CSV >/dev/null
"$cli" --root "$root" solve BIG >/dev/null
