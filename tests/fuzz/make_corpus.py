#!/usr/bin/env python3
"""Rebuilds the seed corpora tests/fuzz/corpus/<target>/ from the golden fixtures.

textio: every input file, read as its mark says (first byte 0) and as 8-bit text (3).
statement, call_scanner: distinct lines of the ANSI and UTF-8 inputs (a line with "(" for
call_scanner), each at most 300 bytes; the statement seeds begin with the flag byte E0 (no
block open, never in a data section).
pipeline: one seed per golden case: the main file, then "\\n=== <name>" and the bytes of every
other input file.

Usage: tests/fuzz/make_corpus.py   (run from anywhere; replaces the corpus folders)
"""
import hashlib
import pathlib
import shutil

ROOT = pathlib.Path(__file__).resolve().parents[2]
GOLDEN = ROOT / "tests" / "golden"
CORPUS = ROOT / "tests" / "fuzz" / "corpus"


def put(target, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)


def main():
    shutil.rmtree(CORPUS, ignore_errors=True)
    lines = set()
    for case in sorted(p for p in GOLDEN.iterdir() if (p / "input").is_dir()):
        inputs = sorted(p for p in (case / "input").rglob("*") if p.is_file())
        args = (case / "args").read_text().splitlines() if (case / "args").exists() else []
        main_name = args[0].replace("\\", "/") if args else "main.pb"
        seed = b""
        others = b""
        for path in inputs:
            data = path.read_bytes()
            put("textio", b"\x00" + data)
            put("textio", b"\x03" + data)
            rel = path.relative_to(case / "input").as_posix()
            if rel == main_name:
                seed = data + seed
            elif path.suffix in (".pb", ".pbi"):
                others += b"\n=== " + rel.encode() + b"\n" + data
            if not data.startswith(b"\xff\xfe"):
                lines.update(l.strip(b"\r") for l in data.split(b"\n") if 0 < len(l) <= 300)
        put("pipeline", seed + others)
    for line in sorted(lines):
        put("statement", b"\xe0" + line)
        if b"(" in line:
            put("call_scanner", line)


if __name__ == "__main__":
    main()
