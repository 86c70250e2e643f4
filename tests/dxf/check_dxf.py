"""Reads an exported DXF back: the structural checks ezdxf does not make, then ezdxf itself.

Usage: check_dxf.py FILE.DXF
Prints "OK" and a summary ("entities N", "type T N", "layer L N") and exits 0, or prints
each fault and exits 1.
"""

import collections
import sys

POINTER_CODES = range(330, 370)  # soft and hard owner/pointer handles


def tags_of(text_lines):
    if len(text_lines) % 2:
        raise ValueError("odd number of lines")
    for i in range(0, len(text_lines), 2):
        yield int(text_lines[i].strip()), text_lines[i + 1], i + 1


def check(path):
    faults = []
    raw = open(path, "rb").read()
    if not raw.endswith(b"\r\n"):
        faults.append("last line has no CR LF")
    if raw.count(b"\n") != raw.count(b"\r\n") or raw.count(b"\r") != raw.count(b"\r\n"):
        faults.append("a line end other than CR LF")
    try:
        text = raw.decode("cp1253")
    except UnicodeDecodeError as e:
        return ["not Windows-1253: %s" % e], None
    lines = text.split("\r\n")[:-1]
    try:
        tags = list(tags_of(lines))
    except ValueError as e:
        return faults + ["bad group code: %s" % e], None

    section = None
    sections = []
    record = None  # type of the record being read
    handles = collections.Counter()
    pointers = []
    layers_defined, styles_defined = set(), set()
    layers_used, styles_used = [], []
    table = None
    handseed = None
    header_var = None
    entity_types = collections.Counter()
    entity_layers = collections.Counter()
    for code, value, lineno in tags:
        if code == 0:
            record = value
            if value == "SECTION":
                section = "?"
            elif value == "ENDSEC":
                section = None
            elif value == "TABLE":
                table = "?"
            elif value == "ENDTAB":
                table = None
            elif section == "ENTITIES":
                entity_types[value] += 1
            continue
        if code == 2 and record == "SECTION":
            section = value
            sections.append(value)
            continue
        if code == 2 and record == "TABLE":
            table = value
            continue
        if section == "HEADER":
            if code == 9:
                header_var = value
            elif header_var == "$HANDSEED" and code == 5:
                handseed = value
            continue
        if code in (5, 105):
            handles[value] += 1
        elif code in POINTER_CODES:
            pointers.append((value, lineno))
        if section == "TABLES" and code == 2:
            if record == "LAYER":
                layers_defined.add(value)
            elif record == "STYLE":
                styles_defined.add(value)
        if section in ("ENTITIES", "BLOCKS") and code == 8:
            layers_used.append((value, lineno))
            if section == "ENTITIES":
                entity_layers[value] += 1
        if section == "ENTITIES" and record == "MTEXT" and code == 7:
            styles_used.append((value, lineno))

    if sections != ["HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"]:
        faults.append("sections %s" % sections)
    if not tags or tags[-1][:2] != (0, "EOF"):
        faults.append("no EOF at the end")
    for h, n in handles.items():
        if n > 1:
            faults.append("handle %s used %d times" % (h, n))
    for h, lineno in pointers:
        if h != "0" and h not in handles:
            faults.append("line %d points to missing handle %s" % (lineno, h))
    for name, lineno in layers_used:
        if name not in layers_defined:
            faults.append("line %d uses undefined layer %s" % (lineno, name))
    for name, lineno in styles_used:
        if name not in styles_defined:
            faults.append("line %d uses undefined text style %s" % (lineno, name))
    if handseed is None:
        faults.append("no $HANDSEED")
    elif handles and int(handseed, 16) <= max(int(h, 16) for h in handles):
        faults.append("$HANDSEED %s not above every handle" % handseed)

    import ezdxf  # after the structural checks: it repairs silently while loading

    try:
        doc = ezdxf.readfile(path)
    except Exception as e:  # any refusal by the reader is a fault of the file
        return faults + ["ezdxf refused the file: %s" % e], None
    auditor = doc.audit()
    for e in auditor.errors:
        faults.append("ezdxf audit error: %s" % e.message)
    for e in auditor.fixes:
        faults.append("ezdxf audit fix: %s" % e.message)
    read_back = len(doc.modelspace())
    if read_back != sum(entity_types.values()):
        faults.append("ezdxf reads %d entities, the file holds %d" % (read_back, sum(entity_types.values())))
    # A CAD program's "zoom to extents" shows what the header's extents say: everything
    # written must lie within them (ezdxf measures texts by their own size and width).
    from ezdxf import bbox

    box = bbox.extents(doc.modelspace())
    if box.has_data:
        lo, hi = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
        tol = 1e-9 * max(1.0, abs(lo[0]), abs(lo[1]), abs(hi[0]), abs(hi[1]))
        if (box.extmin.x < lo[0] - tol or box.extmin.y < lo[1] - tol or
                box.extmax.x > hi[0] + tol or box.extmax.y > hi[1] + tol):
            faults.append("the entities reach (%g, %g) to (%g, %g), beyond the header's extents "
                          "(%g, %g) to (%g, %g)" % (box.extmin.x, box.extmin.y, box.extmax.x,
                                                    box.extmax.y, lo[0], lo[1], hi[0], hi[1]))
    summary = ["entities %d" % sum(entity_types.values())]
    summary += ["type %s %d" % kv for kv in sorted(entity_types.items())]
    summary += ["layer %s %d" % kv for kv in sorted(entity_layers.items())]
    return faults, summary


def main():
    faults, summary = check(sys.argv[1])
    if faults:
        for f in faults:
            print(f)
        return 1
    print("OK")
    for s in summary:
        print(s)
    return 0


if __name__ == "__main__":
    sys.exit(main())
