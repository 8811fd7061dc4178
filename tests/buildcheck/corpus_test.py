#!/usr/bin/env python3
"""Does the tool's output build, for every main file of the corpus?

    corpus_test.py [--keep] CORPUS_DIR TOOL [EMULATOR...]

For each main file that CORPUS_DIR/MANIFEST.tsv lists (field 5, split as a shell would), runs
`[EMULATOR...] TOOL main.pb OUT.pb` with one empty line on standard input (OUT.pb in a
temporary folder, never in the corpus), builds the naive merge of the same main file, and runs
the build checker on OUT.pb with the naive merge as reference.

Reports that the checker also gives for the naive merge are not held against the tool: they
come from files the corpus snapshot lacks (generated includes, a git submodule, and every
IncludeBinary file, since the corpus keeps .pb/.pbi files only). Line numbers are left out
of that comparison; IncludeBinary reports name the absolute path looked for, so a path the
tool broke still counts.

The main files that fail are compared with EXPECTED_FAILURES: a main file that fails and is
not listed, or is listed and now builds, makes the test fail (exit 1).
"""

import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import build_check  # noqa: E402
import naive_merge  # noqa: E402

# Main files (corpus folder / main file) whose output does not build today, and why.
EXPECTED_FAILURES = {}

SHOWN_REPORTS = 5
TOOL_TIMEOUT = 300


def manifest_mains(corpus):
    """(label, path) for each main file, in manifest order."""
    mains = []
    with open(os.path.join(corpus, "MANIFEST.tsv"), encoding="utf-8") as handle:
        for number, row in enumerate(handle):
            fields = row.rstrip("\r\n").split("\t")
            if number == 0 or len(fields) < 5:
                continue
            for main in shlex.split(fields[4]):
                mains.append((fields[0] + "/" + main, os.path.join(corpus, fields[0], main)))
    return mains


_LINE_NUMBER_RE = re.compile(r"\bline \d+")

# Report kinds, for the per-file summary: (pattern, kind).
_KINDS = [
    (re.compile(r"is defined twice"), "defined twice"),
    (re.compile(r"has no value"), "constant without a value"),
    (re.compile(r"^Declare "), "Declare without its procedure"),
    (re.compile(r"is called but no procedure"), "call of a procedure no longer there"),
    (re.compile(r"not found \("), "module not found"),
    (re.compile(r"is not a public"), "not public in its module"),
    (re.compile(r"only in the main code"), "main-code item used in a module"),
    (re.compile(r"before its definition"), "used before its definition"),
    (re.compile(r"cut apart|'::'|parentheses|string not closed"), "statement cut apart"),
    (re.compile(r"IncludeBinary file not found"), "IncludeBinary file not found"),
    (re.compile(r"included file not found"), "included file not found"),
    (re.compile(r"Enumeration|EndMacro|has no End|inside|without|not closed"),
     "block opened or closed wrongly"),
]


def kind_of(message):
    for pattern, kind in _KINDS:
        if pattern.search(message):
            return kind
    return "other"


def kinds_summary(problems):
    counts = {}
    for problem in problems:
        kind = kind_of(problem.split(": ", 1)[-1])
        counts[kind] = counts.get(kind, 0) + 1
    return ", ".join("%d %s" % (count, kind) for kind, count in
                     sorted(counts.items(), key=lambda item: (-item[1], item[0])))


def comparable(message):
    return _LINE_NUMBER_RE.sub("line N", message)


def run_tool(command, main, output):
    """None when the tool ran and wrote its output, else what went wrong."""
    try:
        result = subprocess.run(command + [main, output], input=b"\n", stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, timeout=TOOL_TIMEOUT)
    except (OSError, subprocess.TimeoutExpired) as error:
        return "the tool did not run: %s" % error
    if result.returncode != 0:
        return "the tool exited with %d: %s" % (
            result.returncode, result.stderr.decode("utf-8", "replace").strip()[:300])
    if not os.path.isfile(output):
        return "the tool wrote no output"
    return None


class Result(object):
    """What one main file gave: the checker's reports on the tool's output that the naive
    merge does not explain (problems), and what the naive merge itself showed."""

    def __init__(self):
        self.problems = []
        self.discounted = 0
        self.size = 0
        self.naive_size = 0
        self.naive_reports = []
        self.merge_warnings = []


def write_naive_merge(main, naive, result):
    merger = naive_merge.Merger(warn=result.merge_warnings.append)
    with open(naive, "w", encoding="utf-8-sig", newline="\n") as handle:
        handle.write("\n".join(merger.merge(main)))
        handle.write("\n")
    result.naive_size = os.path.getsize(naive)


def check_main(command, main, folder):
    """The Result for one main file."""
    result = Result()
    output = os.path.join(folder, "Kel_" + os.path.basename(main))
    naive = os.path.join(folder, "naive_" + os.path.basename(main))
    write_naive_merge(main, naive, result)
    reference = build_check.read_model(naive)
    result.naive_reports = ["%d: %s" % report for report in build_check.judge(reference)]
    failure = run_tool(command, main, output)
    if failure is not None:
        result.problems.append(failure)
        return result
    result.size = os.path.getsize(output)
    baseline = {comparable(report.split(": ", 1)[1]) for report in result.naive_reports}
    for line, message in build_check.judge(build_check.read_model(output), reference):
        if comparable(message) in baseline:
            result.discounted += 1
        else:
            result.problems.append("%d: %s" % (line, message))
    return result


def verdict(label, problems):
    """(status word, whether it is unexpected)."""
    expected = label in EXPECTED_FAILURES
    if problems:
        return ("expected failure", False) if expected else ("FAIL", True)
    return ("FAIL (listed as an expected failure, but it builds now)", True) if expected \
        else ("ok", False)


def print_result(label, status, result):
    problems = result.problems
    print("%s: %s (output %d bytes, naive merge %d bytes; %d %s also in the naive merge)"
          % (label, status, result.size, result.naive_size, result.discounted,
             "report" if result.discounted == 1 else "reports"))
    if result.naive_reports or result.merge_warnings:
        print("  naive merge: %d files missing from the corpus, %d reports (%s)"
              % (len(result.merge_warnings), len(result.naive_reports),
                 kinds_summary(result.naive_reports) or "none"))
    if label in EXPECTED_FAILURES and problems:
        print("  why: " + EXPECTED_FAILURES[label])
    if problems:
        print("  kinds: " + kinds_summary(problems))
    for problem in problems[:SHOWN_REPORTS]:
        print("  " + problem)
    if len(problems) > SHOWN_REPORTS:
        print("  ... %d reports in all" % len(problems))


def run_all(command, mains, work):
    """Checks every main file; returns (number that build, labels with unexpected results)."""
    unexpected = []
    building = 0
    for number, (label, path) in enumerate(mains, 1):
        folder = os.path.join(work, str(number))
        os.mkdir(folder)
        result = check_main(command, path, folder)
        status, bad = verdict(label, result.problems)
        building += not result.problems
        if bad:
            unexpected.append(label)
        print_result(label, status, result)
    listed = set(label for label, path in mains)
    for label in sorted(EXPECTED_FAILURES):
        if label not in listed:
            print("FAIL: %s is listed as an expected failure but is not in the manifest" % label)
            unexpected.append(label)
    return building, unexpected


def main(argv):
    keep = bool(argv) and argv[0] == "--keep"
    if keep:
        argv = argv[1:]
    if len(argv) < 2:
        sys.stderr.write("usage: corpus_test.py [--keep] CORPUS_DIR TOOL [EMULATOR...]\n")
        return 2
    corpus, tool = argv[0], os.path.abspath(argv[1])
    command = argv[2:] + [tool]
    mains = manifest_mains(corpus)
    work = tempfile.mkdtemp(prefix="kelvarin-buildcheck.")
    try:
        building, unexpected = run_all(command, mains, work)
    finally:
        if keep:
            print("outputs kept in " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)
    print("%d of %d main files build" % (building, len(mains)))
    if unexpected:
        print("unexpected: " + ", ".join(unexpected))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
