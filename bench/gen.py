#!/usr/bin/env python3
"""Generates synthetic PureBasic projects of a given shape and size, deterministically.

    gen.py <shape> <megabytes> <folder>      writes <folder>/main.pb and its includes

Shapes:
  typical    many procedures with calls, strings, comments and colons; a third unreachable
  wide       200,000 procedures, each called once, in chains about 20 levels deep
  longlines  lines of a megabyte with tens of thousands of "(" and ":" in and out of quotes
  removal    90% of all lines inside unreachable procedures
  utf16      the typical shape saved as UTF-16LE
  utf8       the typical shape as UTF-8 with a mark and non-ASCII text
  manyfiles  20,000 small include files
  winpaths   the manyfiles project with each include written as on Windows, "LIB\\F00000.PBI"
  nozero     one main file without any zero byte (the settings tail search reads it all)
"""
import os
import random
import sys

MB = 1000 * 1000


def body_lines(rng, callees, filler, text):
    """A procedure body: calls of `callees`, then filler statements."""
    lines = ["  Protected i, total.l, name$ = \"item (%d)\" ; local state" % rng.randrange(1000)]
    for c in callees:
        lines.append("  total + %s(i, \"%s:x\") : i + 1" % (c, text))
    for k in range(filler):
        pick = k % 5
        if pick == 0:
            lines.append("  If total > %d : total = 0 : EndIf ; clamp" % rng.randrange(10**6))
        elif pick == 1:
            lines.append("  name$ + Str(total) + \"%s; not a comment\"" % text)
        elif pick == 2:
            lines.append("  ; a comment line with (parentheses) and: colons")
        elif pick == 3:
            lines.append("  For i = 0 To %d : total + Len(name$) : Next" % rng.randrange(99))
        else:
            lines.append("  Debug \"value(\" + Hex(total) + \")\"")
    lines.append("  ProcedureReturn total")
    return lines


def procedure(name, params, lines):
    return "Procedure.l %s(%s)\n%s\nEndProcedure\n\n" % (name, params, "\n".join(lines))


def typical(size, text="abc", files=4):
    """Procedures in a tree of calls (depth about log2 of their number); every third one is
    never called. Split over a main file and `files` include files."""
    rng = random.Random(1)
    approx = 900
    count = max(30, size // approx)
    reachable = [i for i in range(count) if i % 3 != 2]
    calls = {i: [] for i in range(count)}
    for j, r in enumerate(reachable):
        for child in (2 * j + 1, 2 * j + 2):
            if child < len(reachable):
                calls[r].append("P%d" % reachable[child])
    for i in range(count):
        if i % 3 == 2:
            calls[i].append("P%d" % reachable[i % len(reachable)])
    parts = [[] for _ in range(files + 1)]
    for i in range(count):
        lines = body_lines(rng, calls[i], 6 + rng.randrange(20), text)
        parts[i % (files + 1)].append(procedure("P%d" % i, "a.l, s$", lines))
    header = ["; generated project\n#Limit = 10\n",
              "Structure Item\n  x.l : y.l\n  name$\nEndStructure\n"]
    header += ['XIncludeFile "inc%d.pbi"\n' % f for f in range(files)]
    main = "".join(header) + "".join(parts[0]) + "P%d(1, \"start\")\nEnd\n" % reachable[0]
    result = {"main.pb": main}
    for f in range(files):
        result["inc%d.pbi" % f] = "".join(parts[f + 1])
    return result


def wide(size):
    """200,000 procedures in 10,000 chains of 20; main calls each chain's head once."""
    count, depth = 200000, 20
    per = max(0, (size // count - 40) // 28)
    filler = "".join("  x + %d : y$ + \"(%d)\" ; note\n" % (k, k) for k in range(per))
    out = []
    for i in range(count):
        nxt = i + 1 if (i + 1) % depth else None
        call = "  P%d(x)\n" % nxt if nxt is not None else ""
        out.append("Procedure P%d(x)\n%s%sEndProcedure\n" % (i, call, filler))
    out += ["P%d(1)\n" % i for i in range(0, count, depth)]
    return {"main.pb": "".join(out)}


def longlines(size):
    unit = 'a = Foo(1) : s$ = "(x:y(" : b = (c + d) : '
    line = unit * (MB // len(unit)) + "z = 0\n"
    head = "Procedure Foo(v)\n  ProcedureReturn v\nEndProcedure\n"
    return {"main.pb": head + line * max(1, size // len(line))}


def removal(size):
    """One reached procedure per nine unreached ones of the same size."""
    rng = random.Random(2)
    out, i = [], 0
    total = 0
    while total < size:
        lines = body_lines(rng, [], 20, "r")
        text = procedure("R%d" % i, "a.l, s$", lines)
        out.append(text)
        total += len(text)
        i += 1
    out.append("".join("R%d(1, \"x\")\n" % k for k in range(0, i, 10)))
    return {"main.pb": "".join(out)}


def manyfiles(size, windows=False):
    """20,000 include files lib/f00000.pbi and on; `windows` writes each include in main.pb as
    Windows users do, with a backslash and in upper case (the files on disk stay the same)."""
    files = 20000
    filler = max(1, (size // files - 120) // 42)
    rng = random.Random(3)
    result = {}
    main = []
    for f in range(files):
        name = "F%d" % f
        result["lib/f%05d.pbi" % f] = procedure(name, "a.l, s$", body_lines(rng, [], filler, "m"))
        include = ("LIB\\F%05d.PBI" if windows else "lib/f%05d.pbi") % f
        main.append('XIncludeFile "%s"\nF%d(1, "x")\n' % (include, f))
    result["main.pb"] = "".join(main)
    return result


def nozero(size):
    project = typical(size, files=0)
    return project


def encode(project, how):
    out = {}
    for name, text in project.items():
        if how == "utf16":
            out[name] = b"\xff\xfe" + text.replace("\n", "\r\n").encode("utf-16-le")
        elif how == "utf8":
            out[name] = b"\xef\xbb\xbf" + text.encode("utf-8")
        else:
            out[name] = text.encode("latin-1")
    return out


def generate(shape, megabytes):
    size = int(megabytes * MB)
    if shape == "typical":
        return encode(typical(size), "ansi")
    if shape == "utf16":
        return encode(typical(size // 2), "utf16")
    if shape == "utf8":
        return encode(typical(size, text="Grüße→€"), "utf8")
    if shape == "wide":
        return encode(wide(size), "ansi")
    if shape == "longlines":
        return encode(longlines(size), "ansi")
    if shape == "removal":
        return encode(removal(size), "ansi")
    if shape == "manyfiles":
        return encode(manyfiles(size), "ansi")
    if shape == "winpaths":
        return encode(manyfiles(size, windows=True), "ansi")
    if shape == "nozero":
        return encode(nozero(size), "ansi")
    raise SystemExit("unknown shape " + shape)


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    shape, megabytes, folder = sys.argv[1], float(sys.argv[2]), sys.argv[3]
    for name, data in generate(shape, megabytes).items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
