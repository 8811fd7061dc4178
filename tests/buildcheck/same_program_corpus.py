#!/usr/bin/env python3
"""Is the tool's output the same program as the original, for every main file of the corpus?

    same_program_corpus.py [--keep] [--print-expected] [--outputs DIR] CORPUS_DIR TOOL
                           [EMULATOR...]

For each main file that CORPUS_DIR/MANIFEST.tsv lists, runs the tool as corpus_test.py does
(output in a temporary folder) and compares the output with the original (same_program.py).
Each main file fails in zero or more kinds (same_program.KIND_REASONS). Each (main file, kind)
that fails is compared with EXPECTED_FAILURES: one that fails and is not listed, or is listed
and passes now, makes the test fail (exit 1).

--print-expected prints, after the run, the failures of this run as an EXPECTED_FAILURES table
to paste over the one below (exit 0); --keep keeps the outputs. --outputs DIR takes the
outputs (and logs) that `corpus_test.py --keep` left in DIR instead of running the tool again,
where DIR holds them.
"""

import gc
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import corpus_test  # noqa: E402
import same_program  # noqa: E402

# (corpus folder / main file, failure kind): why the output is not yet the same program there.
# One entry per kind a main file fails in, grouped by kind, so that a fix of the tool removes a
# group; `--print-expected` prints the table of a run (with each kind's general reason).
EXPECTED_FAILURES = {
}


class Totals(object):

    def __init__(self):
        self.mains = 0
        self.statements = 0
        self.answers = 0
        self.size = 0
        self.failing = []          # (label, kind) in run order
        self.unexpected = []


def check_main(command, main, folder, earlier=None):
    """The same_program.Result for one main file; earlier: the folder of an earlier run's
    output of it, used when it is there."""
    result = same_program.Result()
    name = "Kel_" + os.path.basename(main)
    if earlier is not None and os.path.isfile(os.path.join(earlier, name + ".log")):
        return same_program.check(main, os.path.join(earlier, name), result=result)
    output = os.path.join(folder, name)
    failure = corpus_test.run_tool(command, main, output)
    if failure is not None:
        result.fail(same_program.TOOL, failure)
        return result
    return same_program.check(main, output, result=result)


def verdicts(label, result):
    """(kind, status, unexpected) for every kind that fails or is listed for the main file."""
    kinds = set(result.failures) | set(kind for listed, kind in EXPECTED_FAILURES
                                       if listed == label)
    found = []
    for kind in sorted(kinds):
        listed = (label, kind) in EXPECTED_FAILURES
        if kind in result.failures:
            found.append((kind, "expected" if listed else "FAIL", not listed))
        else:
            found.append((kind, "FAIL (listed as an expected failure, but it passes now)", True))
    return found


def print_result(label, result, found):
    bad = any(unexpected for kind, status, unexpected in found)
    word = "FAIL" if bad else ("expected failures" if found else "ok")
    print("%s: %s (%d statements, %d Defined() answers, output %d bytes)"
          % (label, word, result.statements, result.answers, result.size))
    for kind, status, unexpected in found:
        details = result.failures.get(kind, [])
        print("  %s: %s, %d" % (kind, status, len(details)))
        if (label, kind) in EXPECTED_FAILURES:
            print("    why: " + EXPECTED_FAILURES[(label, kind)])
        for detail in details[:same_program.SHOWN_DETAILS]:
            print("    " + detail)
        if len(details) > same_program.SHOWN_DETAILS:
            print("    ... %d in all" % len(details))


def run_all(command, mains, work, outputs=None):
    totals = Totals()
    for number, (label, path) in enumerate(mains, 1):
        folder = os.path.join(work, str(number))
        os.mkdir(folder)
        earlier = os.path.join(outputs, str(number)) if outputs else None
        result = check_main(command, path, folder, earlier)
        found = verdicts(label, result)
        totals.mains += 1
        totals.statements += result.statements
        totals.answers += result.answers
        totals.size += result.size
        totals.failing.extend((label, kind) for kind in sorted(result.failures))
        totals.unexpected.extend((label, kind) for kind, status, bad in found if bad)
        print_result(label, result, found)
    listed = set(label for label, path in mains)
    for label, kind in sorted(EXPECTED_FAILURES):
        if label not in listed:
            print("FAIL: %s is listed as an expected failure but is not in the manifest" % label)
            totals.unexpected.append((label, kind))
    return totals


def expected_table(failing):
    """The failures as the source text of EXPECTED_FAILURES, grouped by kind."""
    lines = ["EXPECTED_FAILURES = {"]
    for kind in sorted(set(kind for label, kind in failing)):
        for label, same_kind in failing:
            if same_kind == kind:
                lines.append("    (%r," % label)
                lines.append("     %r):" % kind)
                lines.append("        %r," % same_program.KIND_REASONS[kind])
    lines.append("}")
    return "\n".join(lines)


def main(argv):
    # Millions of tokens and statements, and no reference cycles among them: the collector's
    # passes over them would take a third of the run.
    gc.disable()
    try:
        return run(argv)
    finally:
        gc.enable()


def run(argv):
    keep = print_expected = False
    outputs = None
    while argv and argv[0] in ("--keep", "--print-expected", "--outputs"):
        keep = keep or argv[0] == "--keep"
        print_expected = print_expected or argv[0] == "--print-expected"
        if argv[0] == "--outputs" and len(argv) > 1:
            outputs = argv[1]
            argv = argv[1:]
        argv = argv[1:]
    if len(argv) < 2:
        sys.stderr.write("usage: same_program_corpus.py [--keep] [--print-expected] "
                         "[--outputs DIR] CORPUS_DIR TOOL [EMULATOR...]\n")
        return 2
    corpus, tool = argv[0], os.path.abspath(argv[1])
    command = argv[2:] + [tool]
    mains = corpus_test.manifest_mains(corpus)
    work = tempfile.mkdtemp(prefix="kelvarin-sameprogram.")
    try:
        totals = run_all(command, mains, work, outputs)
    finally:
        if keep:
            print("outputs kept in " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)
    print("%d main files checked, %d statements compared, %d Defined() answers compared, "
          "outputs %d bytes in all" % (totals.mains, totals.statements, totals.answers,
                                       totals.size))
    if print_expected:
        print(expected_table(totals.failing))
        return 0
    if totals.unexpected:
        print("unexpected: " + ", ".join("%s (%s)" % item for item in totals.unexpected))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
