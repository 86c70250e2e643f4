"""ezdxf writing the same entities as the DXF export: the yardstick for bench/dxf_bench.cpp.

Run dxf_bench first; it leaves its export at the default path below. This script reads the
entities of that file (not timed), then times ezdxf building a new R2000 document with the
same layers, styles and entities and saving it in Windows-1253.

Usage: /usr/bin/python3 bench/dxf_ezdxf_bench.py [FILE.DXF] [RUNS]
"""

import os
import sys
import tempfile
import time

import ezdxf

DEFAULT = "/tmp/zenko_dxf_bench/ZENKO/QKFILE/BENCH.DXF"


def read_entities(path):
    lines = open(path, "rb").read().decode("cp1253").split("\r\n")
    start = lines.index("ENTITIES") + 1
    entities = []
    for i in range(start, len(lines) - 1, 2):
        code, value = lines[i].strip(), lines[i + 1]
        if code == "0":
            if value == "ENDSEC":
                break
            entities.append((value, {}))
        else:
            entities[-1][1][code] = value
    return entities


def write_with_ezdxf(entities, out):
    doc = ezdxf.new("R2000")
    doc.header["$DWGCODEPAGE"] = "ANSI_1253"
    layers = {e[1]["8"] for e in entities}
    for name in layers:
        doc.layers.add(name)
    for name in {e[1]["7"] for e in entities if e[0] == "MTEXT"}:
        doc.styles.add(name, font="arial.ttf")
    msp = doc.modelspace()
    for kind, g in entities:
        f = lambda c: float(g[c])
        if kind == "LINE":
            msp.add_line((f("10"), f("20")), (f("11"), f("21")), dxfattribs={"layer": g["8"]})
        elif kind == "POINT":
            msp.add_point((f("10"), f("20")), dxfattribs={"layer": g["8"]})
        elif kind == "CIRCLE":
            msp.add_circle((f("10"), f("20")), f("40"), dxfattribs={"layer": g["8"]})
        elif kind == "MTEXT":
            msp.add_mtext(g["1"], dxfattribs={
                "layer": g["8"], "style": g["7"], "insert": (f("10"), f("20")),
                "char_height": f("40"), "width": f("41"), "attachment_point": int(g["71"]),
                "text_direction": (f("11"), f("21"), 0.0)})
    doc.saveas(out, encoding="cp1253")


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else DEFAULT
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    entities = read_entities(path)
    out = os.path.join(tempfile.mkdtemp(), "EZDXF.DXF")
    times = []
    for _ in range(runs):
        t0 = time.perf_counter()
        write_with_ezdxf(entities, out)
        times.append(time.perf_counter() - t0)
    print("entities %d" % len(entities))
    print("ezdxf write: best %.1f ms, mean %.1f ms over %d runs"
          % (min(times) * 1000, sum(times) / len(times) * 1000, runs))


if __name__ == "__main__":
    main()
