"""The DXF export as the user runs it: a whole `zenko-cli export-dxf` process, beside ezdxf.

The job is the one bench/dxf_bench.cpp makes (1 000 points, 1 000 lines) under the temporary
folder ($TMPDIR honoured); it is made first when missing. Each export run is a whole process,
from the job file on disk to the DXF renamed into place; a `zenko-cli list` of the same root,
run in turn with it, is the process's own start-up and is taken off. Beside it: the same bytes
written atomically and fsynced (the floor), and ezdxf building and saving the same entities,
fsynced.

Usage: /usr/bin/python3 bench/dxf_process_bench.py [RUNS] [BUILD_DIR]
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dxf_ezdxf_bench  # noqa: E402

ARGS = ["--scale", "500", "--heights", "--grid", "20"]


def run(cmd):
    """Wall and CPU (user + system) seconds of one child process."""
    t0 = time.perf_counter()
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, ru = os.wait4(p.pid, 0)
    wall = time.perf_counter() - t0
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        sys.exit("failed: %s" % " ".join(cmd))
    return wall, ru.ru_utime + ru.ru_stime


def write_same(data, path):
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path))
    os.write(fd, data)
    os.fsync(fd)
    os.close(fd)
    os.rename(tmp, path)


def timed(fn):
    c0, t0 = time.process_time(), time.perf_counter()
    fn()
    return time.perf_counter() - t0, time.process_time() - c0


def show(name, samples):
    walls = [s[0] * 1000 for s in samples]
    cpus = [s[1] * 1000 for s in samples]
    print("%-34s wall best %7.2f median %7.2f ms   cpu best %7.2f median %7.2f ms"
          % (name, min(walls), statistics.median(walls), min(cpus), statistics.median(cpus)))
    return statistics.median(walls), statistics.median(cpus)


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 30
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "build")
    cli = os.path.join(build, "zenko-cli")
    root = os.path.join(tempfile.gettempdir(), "zenko_dxf_bench")
    dxf = os.path.join(root, "ZENKO", "QKFILE", "BENCH.DXF")
    if not os.path.exists(dxf):
        subprocess.run([os.path.join(build, "dxf_bench"), "--benchmark_filter=BM_WriteSameBytes"],
                       check=True, stdout=subprocess.DEVNULL)
    export = [cli, "--root", root, "export-dxf", "BENCH"] + ARGS
    listing = [cli, "--root", root, "list"]
    for _ in range(3):  # the page cache warm for both
        run(export)
        run(listing)
    ex, ls = [], []
    for _ in range(runs):
        ex.append(run(export))
        ls.append(run(listing))
    data = open(dxf, "rb").read()
    same = [timed(lambda: write_same(data, os.path.join(root, "SAME.DXF"))) for _ in range(runs)]
    entities = dxf_ezdxf_bench.read_entities(dxf)
    out = os.path.join(tempfile.mkdtemp(), "EZDXF.DXF")

    def ezdxf_save():
        dxf_ezdxf_bench.write_with_ezdxf(entities, out)
        fd = os.open(out, os.O_RDONLY)
        os.fsync(fd)
        os.close(fd)

    ez = [timed(ezdxf_save) for _ in range(max(3, runs // 6))]

    print("%d entities, %d bytes, %d runs" % (len(entities), len(data), runs))
    ew, ec = show("zenko-cli export-dxf", ex)
    lw, lc = show("zenko-cli list (start-up)", ls)
    sw, sc = show("same bytes written, fsynced", same)
    zw, zc = show("ezdxf build + save, fsynced", ez)
    w, c = ew - lw, ec - lc
    print("export, start-up taken off (medians): wall %.2f ms, cpu %.2f ms" % (w, c))
    print("ezdxf / export wall: %.0fx   export cpu / same bytes cpu: %.1fx"
          % (zw / w, c / sc if sc > 0 else float("inf")))


if __name__ == "__main__":
    main()
