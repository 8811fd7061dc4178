#!/usr/bin/env python3
"""Is the tool's merged output the same program as the original?

    same_program.py MAIN.pb OUTPUT.pb        (the log is OUTPUT.pb.log)

Prints one line per failure, `kind: detail`, and exits 1 when there is any, else 0.

The original is read as the compiler reads it: the main file and, in place, every file it
includes (pbsource.py lexing, naive_merge.py include resolution: beside the file that holds the
statement, or behind the IncludePath in force). In a file read as an include,
`#PB_Compiler_IsMainFile` is 0 and `#PB_Compiler_IsIncludeFile` 1; a CompilerIf / CompilerElseIf
branch decided by these two constants alone (with Not, parentheses, = and <> against #True,
#False, 0 or 1) is not compiled when false, and an include inside it is not opened. Every other
condition is read on all its branches, on both sides alike.

Both sides are compared statement by statement, on the same normal form: tokens without
comments or white space, one statement per `:`, continued lines joined, a label with its colon;
`!` lines as their text. In each statement the file constants take the value they have where
the statement stands (`#PB_Compiler_FilePath`, `#PB_Compiler_File`, `#PB_Compiler_Filename` as
string literals; `#PB_Compiler_IsMainFile` and `#PB_Compiler_IsIncludeFile` as #True / #False;
in macro bodies they stay text), string literals joined with `+` are folded into one, an
absolute path in one is spelled with `/` and without `..` (a `Z:` drive as Wine's root), and
an IncludeBinary statement becomes the file it names. So the output may write these as
literals or as expressions of its own place.

The checks:

- nothing lost: every compiled statement of the original, outside the procedures the log lists
  as removed, appears in the output's Functions block in the same order (a longest common
  subsequence, anchored at statements that stand once on each side), or, for a constant,
  Enumeration or Structure statement, in the Constants or Structures block, in order among
  themselves. Declare statements and the Compiler lines of a decided block may be missing;
- Defined(): each `Defined(Name, #PB_Constant | #PB_Procedure | #PB_Structure | #PB_Interface |
  #PB_Prototype | #PB_Macro | #PB_Module)` of a statement found on both sides gives the same
  answer. The model: what the statements before it define (a Declare defines its procedure,
  macro bodies define nothing), in the scope of the module it stands in and the modules used;
- no include demo: no branch of an include that the compiler skips (its content, matched
  against the output's statements that the first check left over) is in the output;
- no removed procedure reached: a procedure the log lists as removed, that the output no longer
  defines, must not be named in the output by a call `Name(` or an address `@Name(`, by a whole
  word or a `#`-joined pattern (each macro parameter standing for any run of name characters)
  in a macro body, or as a bare word argument at a use of a macro with parameters.

What it cannot judge: conditions other than the two file constants (all branches are read),
names of removed procedures that the output still defines in another module, types of Defined()
other than those above (not compared), Defined() inside macro bodies (its answer depends on the
use), and a statement the tool rewrites in any other way (it shows as lost).
"""

import bisect
import difflib
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import naive_merge  # noqa: E402
import pbsource  # noqa: E402
from build_check import DECLARE_WORDS, PROCEDURE_WORDS, PROTOTYPE_WORDS  # noqa: E402
from build_check import _name_after_type as name_after_type  # noqa: E402
from pbsource import CONST, ESTR, ID, NUM, OP, SCOPE, STR, keyword  # noqa: E402

# Failure kinds, and what makes each (the reason an expected-failure entry gives by default).
LOST = "statement lost"
ORDER = "order changed"
FILE_CONSTANT = "file constant names the output"
FLAG_CONSTANT = "include-only constant not written as its value"
ESCAPE_INCLUDE = "escape-string include skipped"
ENCODING = "character beyond U+00FF replaced"
OTHER_FILE = "another file merged"
CUT = "code cut with an unreached procedure"
LABEL = "label written without its colon"
DEFINED = "Defined() answer changes"
DEMO = "include demo block live"
CALLED = "removed procedure still called"
MACRO = "procedure reached through a macro removed"
TOOL = "the tool failed"

KIND_REASONS = {
    LOST: "a compiled statement of the original is missing from the output",
    ORDER: "a statement of the original stands elsewhere in the output",
    FILE_CONSTANT: "#PB_Compiler_File, _FilePath or _Filename names the merged file",
    FLAG_CONSTANT: "#PB_Compiler_IsMainFile / _IsIncludeFile in include code left as it is",
    ESCAPE_INCLUDE: "an include argument written as an escape string is skipped",
    ENCODING: "a character beyond U+00FF is not written as the source has it",
    OTHER_FILE: "an include is looked up at the base before the holding file's folder",
    CUT: "an EndProcedure after an unrecognised header cuts code with an unreached procedure",
    LABEL: "a label with a statement behind it on its line loses its colon",
    DEFINED: "a definition or Declare moved in front of a Defined() test",
    DEMO: "an include's CompilerIf #PB_Compiler_IsMainFile block is compiled",
    CALLED: "a removed procedure is still called",
    MACRO: "a procedure reached through a macro is removed",
    TOOL: "the tool did not write its output",
}

# Statement roles in the original: must be in the output, may be, is not compiled (a branch of
# an include that the compiler skips), belongs to a procedure the log lists as removed.
REQUIRED, OPTIONAL, DEAD, REMOVED = "required", "optional", "dead", "removed"
# Where the tool may put a statement: in place, or in the front block of constants or structures.
CODE, CONSTANTS, STRUCTURES = "code", "Constants", "Structures"

FILE_FLAGS = ("#pb_compiler_ismainfile", "#pb_compiler_isincludefile")
FILE_NAMES = ("#pb_compiler_filepath", "#pb_compiler_file", "#pb_compiler_filename")
MAIN = ""
SHOWN_DETAILS = 3


def file_values(path, is_main):
    """What the file constants stand for in the file at path, as replacement token texts."""
    path = os.path.abspath(path)
    return {
        "#pb_compiler_filepath": ("s", os.path.dirname(path) + "/"),
        "#pb_compiler_file": ("s", path),
        "#pb_compiler_filename": ("s", os.path.basename(path)),
        "#pb_compiler_ismainfile": ("t", "#True" if is_main else "#False"),
        "#pb_compiler_isincludefile": ("t", "#False" if is_main else "#True"),
    }


_DRIVE_RE = re.compile(r"^[A-Za-z]:[\\/]")


def unix_path(value):
    """A path as Wine's Z: drive names it, with `/` for `\\`; other texts as they are."""
    if _DRIVE_RE.match(value):
        return value[2:].replace("\\", "/")
    if value.startswith("/"):
        return value.replace("\\", "/")
    return value


def _normal_literal(value):
    """A folded string: an absolute path loses its `..` and `.` parts (keeping its end)."""
    value = unix_path(value)
    if value.startswith("/"):
        folded = os.path.normpath(value)
        if value.endswith("/") and not folded.endswith("/"):
            folded += "/"
        return folded
    return value


def normal_key(tokens, values):
    """The normal form of a statement: its token texts, the file constants replaced by their
    values, string literals joined with `+` folded into one, absolute paths in them in one
    spelling (so the output may write a file's place as an expression or a literal)."""
    texts = []
    literals = []       # the string value of each token, or None
    for token in tokens:
        replacement = values.get(token.low) if token.kind == CONST else None
        if replacement is None:
            texts.append(token.text)
            literals.append(pbsource.literal_text(token) if token.kind in (STR, ESTR) else None)
        elif replacement[0] == "s":
            texts.append(None)
            literals.append(replacement[1])
        else:
            texts.append(replacement[1])
            literals.append(None)
    out = []
    index = 0
    while index < len(texts):
        value = literals[index]
        if value is None:
            out.append(texts[index])
        else:
            while (index + 2 < len(texts) and texts[index + 1] == "+"
                   and literals[index + 2] is not None):
                value += literals[index + 2]
                index += 2
            out.append('"%s"' % _normal_literal(value))
        index += 1
    return tuple(out)


# Words that stand alone as a statement: with a colon behind them they are no label.
LONE_WORDS = frozenset((
    "break", "compilerelse", "compilerendif", "compilerendselect", "compilerdefault",
    "continue", "datasection", "default", "disableexplicit", "else", "enableexplicit", "end",
    "enddatasection", "enddeclaremodule", "endenumeration", "endif", "endimport",
    "endinterface", "endmacro", "endmodule", "endprocedure", "endselect", "endstructure",
    "endstructureunion", "endwith", "enumeration", "enumerationbinary", "forever", "next",
    "procedurereturn", "repeat", "return", "structureunion", "wend", "enabledebugger",
    "disabledebugger", "calldebugger", "enableasm", "disableasm", "fakereturn"))


def label_key(tokens, lines, macros):
    """`Name:` for a label (a lone name with its colon right behind it, not a keyword nor a
    macro defined before), else None."""
    if (len(tokens) != 1 or tokens[0].kind != ID or tokens[0].low in LONE_WORDS
            or tokens[0].low in macros):
        return None
    token = tokens[0]
    after = lines[token.line - 1][token.end:token.end + 2]
    if after.startswith(":") and after != "::":
        return (token.text + ":",)
    return None


# ---------------------------------------------------------------------------------------------
# Compiler conditions decided by the file constants.

class _Undecided(Exception):
    pass


def decide(tokens, is_main):
    """True / False for a condition decided by #PB_Compiler_IsMainFile and
    #PB_Compiler_IsIncludeFile alone, else None."""
    if not any(t.kind == CONST and t.low in FILE_FLAGS for t in tokens):
        return None
    values = {"#pb_compiler_ismainfile": int(is_main),
              "#pb_compiler_isincludefile": int(not is_main), "#true": 1, "#false": 0}
    position = [0]

    def peek():
        return tokens[position[0]] if position[0] < len(tokens) else None

    def operand():
        token = peek()
        if token is None:
            raise _Undecided()
        position[0] += 1
        if token.kind == ID and token.low == "not":
            return 0 if operand() else 1
        if token.kind == OP and token.text == "(":
            value = comparison()
            closing = peek()
            if closing is None or closing.text != ")":
                raise _Undecided()
            position[0] += 1
            return value
        if token.kind == CONST and token.low in values:
            return values[token.low]
        if token.kind == NUM and token.text in ("0", "1"):
            return int(token.text)
        raise _Undecided()

    def comparison():
        value = operand()
        token = peek()
        if token is not None and token.kind == OP and token.text in ("=", "<>"):
            position[0] += 1
            equal = value == operand()
            value = int(equal == (token.text == "="))
        return value

    try:
        value = comparison()
    except _Undecided:
        return None
    return bool(value) if position[0] == len(tokens) else None


class Branches(object):
    """The compiler conditions open in one file, and whether the current branch is compiled.

    A frame is [decided, taken, live, branch id]: decided when its CompilerIf was decided by
    the file constants (the tool may then write what is left of the block in its own way),
    taken when a branch before was compiled, live when the current branch is."""

    def __init__(self, is_main, counter):
        self.is_main = is_main
        self.frames = []
        self.counter = counter     # a one-element list shared by the files of one reading

    def live(self):
        return all(frame[2] for frame in self.frames)

    def dead_branch(self):
        """The id of the outermost branch not compiled, or None."""
        for frame in self.frames:
            if not frame[2]:
                return frame[3]
        return None

    def directive(self, statement, word):
        """Follows a compiler directive; True when it is a line of a decided block."""
        if word in ("compilerif", "compilerselect"):
            value = decide(statement[1:], self.is_main) if word == "compilerif" else None
            frame = [value is not None, bool(value), value is not False, None]
            self.frames.append(frame)
            self._name(frame)
            return frame[0]
        if not self.frames:
            return False
        frame = self.frames[-1]
        if word in ("compilerendif", "compilerendselect"):
            self.frames.pop()
            return frame[0]
        if word == "compilerelseif":
            value = decide(statement[1:], self.is_main)
            frame[2] = not frame[1] and value is not False
            frame[1] = frame[1] or bool(value)
        elif word == "compilerelse":
            frame[2] = not frame[1]
        else:
            frame[2] = True
        self._name(frame)
        return frame[0]

    def _name(self, frame):
        self.counter[0] += 1
        frame[3] = self.counter[0]


COMPILER_WORDS = frozenset(("compilerif", "compilerselect", "compilerelseif", "compilerelse",
                            "compilercase", "compilerdefault", "compilerendif",
                            "compilerendselect"))


# ---------------------------------------------------------------------------------------------
# The original, as the compiler reads it.

class Item(object):
    """One statement of the original."""
    __slots__ = ("key", "tokens", "path", "line", "role", "compiled", "place", "tags",
                 "procedure", "block", "macro")

    def __init__(self, key, tokens, path, line):
        self.key, self.tokens, self.path, self.line = key, tokens, path, line
        self.role = REQUIRED
        self.compiled = True
        self.place = CODE
        self.tags = set()
        self.procedure = None
        self.block = None
        self.macro = False


def procedure_name(statement):
    """The lower-case name of a procedure header `Procedure[.t] Name(`, else None."""
    word = keyword(statement)
    if word == "runtime":
        statement = statement[1:]
        word = keyword(statement)
    if word not in PROCEDURE_WORDS:
        return None
    name = name_after_type(statement, 1)
    if name is None:
        return None
    index = statement.index(name)
    if index + 1 < len(statement) and statement[index + 1].text == "(":
        return name.low
    return None


class OriginalReader(naive_merge.Merger):
    """The original's statements, in the order the compiler reads them."""

    def __init__(self, home=None, warn=None):
        super(OriginalReader, self).__init__(home=home, warn=warn)
        self.items = []
        self.main_folder = None
        self.tags = []
        self.counter = [0]
        self.open_procedure = None
        self.last_end = -1
        self.macros = set()

    def read(self, main_path):
        main_path = os.path.abspath(main_path)
        self.main_folder = os.path.dirname(main_path)
        self.included.add(os.path.realpath(main_path))
        self.read_file(main_path, 0, True)
        return self.items

    def merge_file(self, path, depth):
        self.read_file(path, depth, False)

    def read_file(self, path, depth, is_main):
        lines = pbsource.physical_lines(pbsource.read_text(path))
        context = naive_merge.FileContext(path, lines,
                                          pbsource.builtin_constants(path, self.home))
        values = file_values(path, is_main)
        branches = Branches(is_main, self.counter)
        state = {"enumeration": False, "structure": False}
        for logical in pbsource.logical_lines(lines):
            if logical.asm:
                raw = lines[logical.first - 1].strip()
                self.add(Item(("!", raw), [], path, logical.first), branches, is_main)
                continue
            for statement in logical.statements:
                if statement:
                    self.statement(context, statement, values, branches, is_main, state, depth)

    def statement(self, context, statement, values, branches, is_main, state, depth):
        context.follow_macro(statement)
        word = keyword(statement)
        in_macro = context.in_macro and word != "macro"
        if word == "macro" and len(statement) > 1:
            self.macros.add(statement[1].low)
        decided_line = False
        if not in_macro and word in COMPILER_WORDS:
            decided_line = branches.directive(statement, word)
        if not in_macro and word in naive_merge.INCLUDE_WORDS and word != "includebinary":
            if branches.live() and not decided_line:
                if word == "includepath":
                    self.set_include_path(context, statement)
                else:
                    self.include(context, statement, depth)
            return
        if word == "includebinary" and not in_macro:
            key = ("IncludeBinary", self.binary_target(context, statement))
        else:
            key = label_key(statement, context.lines, self.macros) or normal_key(
                statement, {} if in_macro else values)
        item = Item(key, statement, context.path, statement[0].line)
        item.macro = in_macro
        if decided_line:
            item.role = OPTIONAL
        if not in_macro:
            self.classify(item, statement, word, state)
            if branches.live():
                self.track_constant(context, statement)
        self.add(item, branches, is_main, decided_line)

    def classify(self, item, statement, word, state):
        """Where the tool may move the statement, and which procedure holds it."""
        if word in ("enumeration", "enumerationbinary"):
            state["enumeration"] = True
        if state["enumeration"] or statement[0].kind == CONST:
            item.place = CONSTANTS
        elif word == "structure" or state["structure"]:
            item.place = STRUCTURES
            state["structure"] = True
        if word == "endenumeration":
            state["enumeration"] = False
        elif word == "endstructure":
            state["structure"] = False
        if word in DECLARE_WORDS:
            item.role = OPTIONAL
        for constant in statement:
            if constant.kind == CONST and constant.low in FILE_NAMES:
                item.tags.add(FILE_CONSTANT)
            elif constant.kind == CONST and constant.low in FILE_FLAGS:
                item.tags.add(FLAG_CONSTANT)
        self.follow_procedure(item, statement, word)

    def follow_procedure(self, item, statement, word):
        name = procedure_name(statement)
        if name is not None:
            self.open_procedure = name
        item.procedure = self.open_procedure
        if word == "endprocedure":
            if self.open_procedure is None:
                # The end of a body whose header the tool does not recognise: the tool's range
                # of the procedure before reaches here.
                for earlier in self.items[self.last_end + 1:]:
                    earlier.tags.add(CUT)
                item.tags.add(CUT)
            self.open_procedure = None
            self.last_end = len(self.items)

    def add(self, item, branches, is_main, decided_line=False):
        item.tags.update(tag for tag in self.tags if tag is not None)
        if not branches.live() and decided_line:
            item.compiled = False       # a line of a decided block: never part of a demo
        elif not branches.live():
            item.compiled = False
            if is_main:
                item.role = OPTIONAL
            else:
                item.role = DEAD
                item.block = branches.dead_branch()
        self.items.append(item)

    def binary_target(self, context, statement):
        """The file an IncludeBinary statement names (lower case), or its text."""
        value = self.argument(context, statement)
        if value is None:
            return context.raw(statement)
        value = unix_path(value)
        base = self.include_path or context.folder
        found = self.finder.find(base, value)
        if found is not None:
            return os.path.realpath(found).lower()
        joined = self.finder.join(base, value)
        return os.path.normpath(joined).lower() if joined else value

    def include(self, context, statement, depth):
        tag = None
        if any(token.kind == ESTR for token in statement):
            tag = ESCAPE_INCLUDE
        elif self.include_path is None:
            value = self.argument(context, statement)
            if value is not None:
                here = self.finder.find(context.folder, value)
                base = self.finder.find(self.main_folder, value)
                if here and base and os.path.realpath(here) != os.path.realpath(base):
                    tag = OTHER_FILE
        self.tags.append(tag)
        try:
            naive_merge.Merger.include(self, context, statement, depth)
        finally:
            self.tags.pop()


def read_original(main_path, home=None, warn=None):
    return OriginalReader(home=home, warn=warn or (lambda message: None)).read(main_path)


# ---------------------------------------------------------------------------------------------
# The output.

BLOCK_TITLES = {";{ Constants": CONSTANTS, ";{ Structures": STRUCTURES, ";{ Declares": "Declares",
                ";{ Functions": CODE}


class Statement(object):
    """One statement of the output."""
    __slots__ = ("key", "tokens", "line", "block", "compiled", "macro")

    def __init__(self, key, tokens, line, block):
        self.key, self.tokens, self.line, self.block = key, tokens, line, block
        self.compiled = True
        self.macro = False


def read_output(path, home=None):
    """The output's statements, each with the block of the tool's layout it stands in."""
    path = os.path.abspath(path)
    lines = pbsource.physical_lines(pbsource.read_text(path))
    blocks = []
    block = None
    for line in lines:
        stripped = line.strip()
        if stripped in BLOCK_TITLES:
            block = BLOCK_TITLES[stripped]
        elif stripped == ";}":
            block = None
        blocks.append(block)
    values = file_values(path, True)
    tracker = naive_merge.Merger(home=home, warn=lambda message: None)
    context = naive_merge.FileContext(path, lines, pbsource.builtin_constants(path, home))
    branches = Branches(True, [0])
    macros = set()
    statements = []
    for logical in pbsource.logical_lines(lines):
        where = blocks[logical.first - 1]
        if logical.asm:
            statement = Statement(("!", lines[logical.first - 1].strip()), [], logical.first,
                                  where)
            statement.compiled = branches.live()
            statements.append(statement)
            continue
        for tokens in logical.statements:
            if not tokens:
                continue
            context.follow_macro(tokens)
            word = keyword(tokens)
            in_macro = context.in_macro and word != "macro"
            if word == "macro" and len(tokens) > 1:
                macros.add(tokens[1].low)
            if not in_macro and word in COMPILER_WORDS:
                branches.directive(tokens, word)
            if word == "includebinary" and not in_macro:
                key = ("IncludeBinary", OriginalReader.binary_target(tracker, context, tokens))
            else:
                key = (label_key(tokens, lines, macros)
                       or normal_key(tokens, {} if in_macro else values))
            if not in_macro and word == "includepath":
                tracker.set_include_path(context, tokens)
            elif not in_macro:
                tracker.track_constant(context, tokens)
            statement = Statement(key, tokens, tokens[0].line, where)
            statement.compiled = branches.live()
            statement.macro = in_macro
            statements.append(statement)
    return statements


def removed_procedures(log_path):
    """The names (lower case) that the log lists as removed."""
    names = []
    inside = False
    for line in pbsource.physical_lines(pbsource.read_text(log_path)):
        if line.startswith(";{ Removed Functions"):
            inside = True
        elif line.startswith(";}"):
            inside = False
        elif inside:
            match = re.match(r";\s*\d+\s+:\s+(\S+)", line)
            if match:
                names.append(match.group(1).lower())
    return names


# ---------------------------------------------------------------------------------------------
# Alignment: which statement of the output each statement of the original is.

DIFF_LIMIT = 4000000


def align(a, b):
    """Sorted pairs (i, j) with a[i] == b[j], increasing in both: a common subsequence found by
    anchoring at values that stand once on each side, then within the stretches between."""
    pairs = []
    stack = [(0, len(a), 0, len(b))]
    while stack:
        a0, a1, b0, b1 = stack.pop()
        while a0 < a1 and b0 < b1 and a[a0] == b[b0]:
            pairs.append((a0, b0))
            a0 += 1
            b0 += 1
        while a0 < a1 and b0 < b1 and a[a1 - 1] == b[b1 - 1]:
            a1 -= 1
            b1 -= 1
            pairs.append((a1, b1))
        if a0 == a1 or b0 == b1:
            continue
        anchors = _unique_anchors(a, a0, a1, b, b0, b1)
        if not anchors:
            pairs.extend(_align_stretch(a, a0, a1, b, b0, b1))
            continue
        start_a, start_b = a0, b0
        for i, j in anchors:
            stack.append((start_a, i, start_b, j))
            pairs.append((i, j))
            start_a, start_b = i + 1, j + 1
        stack.append((start_a, a1, start_b, b1))
    pairs.sort()
    return pairs


def _unique_anchors(a, a0, a1, b, b0, b1):
    counts = {}
    for i in range(a0, a1):
        counts[a[i]] = counts.get(a[i], 0) + 1
    where = {}
    for j in range(b0, b1):
        if counts.get(b[j]) == 1:
            where[b[j]] = -1 if b[j] in where else j
    candidates = [(i, where[a[i]]) for i in range(a0, a1)
                  if counts[a[i]] == 1 and where.get(a[i], -1) >= 0]
    # The longest run increasing in j (patience sorting).
    tails, tail_index, previous = [], [], [None] * len(candidates)
    for number, (i, j) in enumerate(candidates):
        slot = bisect.bisect_left(tails, j)
        if slot == len(tails):
            tails.append(j)
            tail_index.append(number)
        else:
            tails[slot] = j
            tail_index[slot] = number
        previous[number] = tail_index[slot - 1] if slot else None
    chain = []
    number = tail_index[-1] if tail_index else None
    while number is not None:
        chain.append(candidates[number])
        number = previous[number]
    chain.reverse()
    return chain


def _align_stretch(a, a0, a1, b, b0, b1):
    """Pairs within a stretch without anchors: the longest common subsequence when the stretch
    is small, else the first fit, in order."""
    if (a1 - a0) * (b1 - b0) <= DIFF_LIMIT:
        matcher = difflib.SequenceMatcher(None, a[a0:a1], b[b0:b1], autojunk=False)
        return [(a0 + block.a + k, b0 + block.b + k)
                for block in matcher.get_matching_blocks() for k in range(block.size)]
    positions = {}
    for j in range(b0, b1):
        positions.setdefault(b[j], []).append(j)
    pairs = []
    pointer = b0
    for i in range(a0, a1):
        places = positions.get(a[i])
        if not places:
            continue
        slot = bisect.bisect_left(places, pointer)
        if slot < len(places):
            pairs.append((i, places[slot]))
            pointer = places[slot] + 1
    return pairs


# ---------------------------------------------------------------------------------------------
# Defined(): what the statements before a test define.

DEFINED_TYPES = {"#pb_constant": "constant", "#pb_procedure": "procedure",
                 "#pb_structure": "structure", "#pb_interface": "interface",
                 "#pb_prototype": "prototype", "#pb_macro": "macro", "#pb_module": "module"}


class Definitions(object):
    """Names defined so far, by kind and scope, as one pass over the statements sees them."""

    def __init__(self):
        self.defined = set()
        self.scope = MAIN
        self.uses = {}
        self.in_enumeration = False

    def answers(self, tokens):
        """(test as written, answer) for each Defined() of a known type in the statement."""
        found = []
        for index, token in enumerate(tokens):
            if token.kind != ID or token.low != "defined":
                continue
            if index + 1 >= len(tokens) or tokens[index + 1].text != "(":
                continue
            close = index + 2
            while close < len(tokens) and tokens[close].text not in (",", ")"):
                close += 1
            if close + 2 >= len(tokens) or tokens[close].text != ",":
                continue
            kind = DEFINED_TYPES.get(tokens[close + 1].low)
            if kind is None or tokens[close + 2].text != ")":
                continue
            name = tokens[index + 2:close]
            shown = "Defined(%s, %s)" % ("".join(t.text for t in name), tokens[close + 1].text)
            found.append((shown, self.is_defined(kind, name)))
        return found

    def is_defined(self, kind, name):
        if not name:
            return False
        last = name[-1].low.lstrip("#")
        if kind == "module":
            return (kind, MAIN, last) in self.defined
        if len(name) >= 3 and name[-2].kind == SCOPE:
            return (kind, name[-3].low, last) in self.defined
        scopes = {self.scope} | self.uses.get(self.scope, set())
        return any((kind, scope, last) in self.defined for scope in scopes)

    def take(self, tokens):
        """Records what one statement (outside macro bodies) defines."""
        word = keyword(tokens)
        if word == "runtime" and len(tokens) > 1:
            tokens = tokens[1:]
            word = keyword(tokens)
        second = tokens[1].low if len(tokens) > 1 and tokens[1].kind == ID else None
        if word in ("declaremodule", "module") and second:
            self.scope = second
            if word == "declaremodule":
                self.defined.add(("module", MAIN, second))
        elif word in ("enddeclaremodule", "endmodule"):
            self.scope = MAIN
        elif word == "usemodule" and second:
            self.uses.setdefault(self.scope, set()).add(second)
        elif word == "unusemodule" and second:
            self.uses.get(self.scope, set()).discard(second)
        elif word in ("enumeration", "enumerationbinary"):
            self.in_enumeration = True
        elif word == "endenumeration":
            self.in_enumeration = False
        elif tokens[0].kind == CONST and (self.in_enumeration or (
                len(tokens) > 1 and tokens[1].text == "=")):
            self.define("constant", tokens[0].low.lstrip("#"))
        elif word in ("structure", "interface", "macro") and second:
            self.define(word, second)
        elif word in PROCEDURE_WORDS or word in DECLARE_WORDS or word in PROTOTYPE_WORDS:
            name = name_after_type(tokens, 1)
            if name is not None:
                self.define("prototype" if word in PROTOTYPE_WORDS else "procedure", name.low)

    def define(self, kind, name):
        self.defined.add((kind, self.scope, name))


def defined_answers(statements):
    """{index: [(test, answer)]} for the statements that hold a Defined() test."""
    definitions = Definitions()
    answers = {}
    for index, statement in enumerate(statements):
        if not statement.compiled or statement.macro or not statement.tokens:
            continue
        found = definitions.answers(statement.tokens)
        if found:
            answers[index] = found
        definitions.take(statement.tokens)
    return answers


# ---------------------------------------------------------------------------------------------
# Removed procedures the output still names.

def _joined_words(tokens):
    """Runs of name tokens written together (`mac_#Function`, `A#B#C`), as lists of parts."""
    runs = []
    current = []
    previous = None
    for token in tokens:
        if token.kind in (ID, CONST):
            glued = (previous is not None and previous.line == token.line
                     and previous.end == token.start and token.kind == CONST)
            if current and glued:
                current.append(token)
            else:
                if current:
                    runs.append(current)
                current = [token]
        else:
            if current:
                runs.append(current)
            current = []
        previous = token
    if current:
        runs.append(current)
    return runs


def macro_parameters(tokens):
    """The lower-case parameter names of a `Macro Name(a, b = 1)` header."""
    params = set()
    depth = 0
    expect = False
    for token in tokens[2:]:
        if token.text == "(":
            depth += 1
            expect = depth == 1
        elif token.text == ")":
            depth -= 1
        elif token.text == "," and depth == 1:
            expect = True
        elif expect and token.kind == ID:
            params.add(token.low)
            expect = False
        else:
            expect = False
    return params


def _arguments(tokens, open_index):
    """The arguments of the parenthesis opened at open_index, each a list of tokens."""
    args = [[]]
    depth = 0
    for token in tokens[open_index:]:
        if token.text == "(":
            depth += 1
            if depth == 1:
                continue
        elif token.text == ")":
            depth -= 1
            if depth == 0:
                return args
        elif token.text == "," and depth == 1:
            args.append([])
            continue
        args[-1].append(token)
    return args


def removed_uses(statements, removed):
    """(form, name, line) for each use in the output of a removed procedure that the output no
    longer defines: `call`, `macro body word`, `macro body pattern`, `macro argument`."""
    kept = set()
    macros = {}
    for statement in statements:
        if statement.macro or not statement.tokens:
            continue
        name = procedure_name(statement.tokens)
        if name is not None:
            kept.add(name)
        if keyword(statement.tokens) == "macro" and len(statement.tokens) > 1:
            macros[statement.tokens[1].low] = macro_parameters(statement.tokens)
    gone = set(removed) - kept
    if not gone:
        return []
    hits = []
    params = set()
    for statement in statements:
        tokens = statement.tokens
        if not tokens:
            continue
        if keyword(tokens) == "macro":
            params = macro_parameters(tokens)
            continue
        if statement.macro:
            hits.extend(_body_hits(tokens, params, gone))
        else:
            hits.extend(_call_hits(tokens, gone, macros))
        hits.extend(_argument_hits(tokens, gone, macros))
    return hits


HEADER_WORDS = PROCEDURE_WORDS | DECLARE_WORDS | PROTOTYPE_WORDS


def _call_hits(tokens, gone, macros):
    hits = []
    for index, token in enumerate(tokens[:-1]):
        if token.kind != ID or token.low not in gone or tokens[index + 1].text != "(":
            continue
        if token.low in macros:
            continue
        before = tokens[index - 1].text if index else ""
        if before in (".", "\\") or keyword(tokens) in HEADER_WORDS:
            continue
        hits.append(("call", token.text, token.line))
    return hits


def _body_hits(tokens, params, gone):
    """Words of a macro body: a parameter is replaced at the use, and a word after `\\` or
    `.` is a field or a type, not a procedure."""
    hits = []
    for run in _joined_words(tokens):
        if len(run) == 1:
            index = tokens.index(run[0])
            if index and tokens[index - 1].text in ("\\", "."):
                continue
            if run[0].kind == ID and run[0].low in gone and run[0].low not in params:
                hits.append(("macro body word", run[0].text, run[0].line))
            continue
        pieces = [run[0].low] + [t.low[1:] for t in run[1:]]
        pattern = re.compile("".join("[a-z0-9_]*" if piece in params else re.escape(piece)
                                     for piece in pieces) + "$")
        written = "".join(t.text for t in run)
        for name in sorted(gone):
            if pattern.match(name):
                hits.append(("macro body pattern %s" % written, name, run[0].line))
    return hits


def _argument_hits(tokens, gone, macros):
    hits = []
    for index, token in enumerate(tokens[:-1]):
        if token.kind != ID or not macros.get(token.low) or tokens[index + 1].text != "(":
            continue
        for argument in _arguments(tokens, index + 1):
            if len(argument) == 1 and argument[0].kind == ID and argument[0].low in gone:
                hits.append(("macro argument of %s" % token.text, argument[0].text,
                             argument[0].line))
    return hits


# ---------------------------------------------------------------------------------------------
# The checks.

class Result(object):
    """Failures by kind (each a list of details) and the figures of one main file."""

    def __init__(self):
        self.failures = {}
        self.statements = 0
        self.answers = 0
        self.size = 0

    def fail(self, kind, detail):
        self.failures.setdefault(kind, []).append(detail)


def check(main_path, output_path, log_path=None, home=None, result=None):
    """The Result of comparing the original of main_path with the tool's output."""
    result = result or Result()
    items = read_original(main_path, home)
    statements = read_output(output_path, home)
    result.size = os.path.getsize(output_path)
    removed = removed_procedures(log_path or output_path + ".log")
    removed_set = set(removed)
    for item in items:
        if item.procedure in removed_set and item.role != DEAD:
            item.role = REMOVED
    matched = match_statements(items, statements)
    check_lost(items, statements, matched, result)
    check_defined(items, statements, matched, result)
    check_demos(items, statements, matched, result)
    for form, name, line in removed_uses(statements, removed):
        kind = CALLED if form == "call" else MACRO
        result.fail(kind, "%d: %s() is removed, and the output names it (%s)" % (line, name, form))
    return result


BLOCK_OPENERS = {"enumeration": "endenumeration", "enumerationbinary": "endenumeration",
                 "structure": "endstructure"}


def units(entries, indices):
    """The indices grouped as the tool moves them: an Enumeration or Structure block (outside
    macro bodies) is one unit, every other statement a unit of its own."""
    grouped = []
    closing = None
    for index in indices:
        entry = entries[index]
        word = keyword(entry.tokens) if entry.tokens and not entry.macro else ""
        if closing is not None:
            grouped[-1].append(index)
            if word == closing:
                closing = None
            continue
        grouped.append([index])
        closing = BLOCK_OPENERS.get(word)
    return grouped


def match_statements(items, statements):
    """{item index: output statement index}: whole statements and blocks in place first, then
    the constants and structures left over in their front blocks."""
    codes = {}

    def encode(entries, groups):
        return [codes.setdefault(tuple(entries[k].key for k in group), len(codes))
                for group in groups]

    def pair(groups_a, groups_b):
        for i, j in align(encode(items, groups_a), encode(statements, groups_b)):
            for k, m in zip(groups_a[i], groups_b[j]):
                matched[k] = m

    matched = {}
    candidates = units(items, [k for k, item in enumerate(items)
                               if item.role in (REQUIRED, OPTIONAL)])
    by_block = {}
    for block in (CODE, CONSTANTS, STRUCTURES):
        by_block[block] = units(statements, [k for k, statement in enumerate(statements)
                                             if statement.block == block])
    pair(candidates, by_block[CODE])
    for place in (CONSTANTS, STRUCTURES):
        pair([group for group in candidates
              if group[0] not in matched and items[group[0]].place == place], by_block[place])
    return matched


LOST_KINDS = (CUT, OTHER_FILE, ESCAPE_INCLUDE, FILE_CONSTANT, FLAG_CONSTANT)


def check_lost(items, statements, matched, result):
    present = set(statement.key for statement in statements)
    for index, item in enumerate(items):
        if item.role != REQUIRED:
            continue
        result.statements += 1
        if index in matched:
            continue
        kind = next((k for k in LOST_KINDS if k in item.tags), None)
        if kind is None and any(ord(char) > 0xFF for text in item.key for char in text):
            kind = ENCODING
        if kind is None and len(item.key) == 1 and item.key[0].endswith(":") and (
                item.key[0][:-1],) in present:
            kind = LABEL
        if kind is None:
            kind = ORDER if item.key in present else LOST
        result.fail(kind, "%s:%d: %s" % (item.path, item.line, " ".join(item.key)[:120]))


def check_defined(items, statements, matched, result):
    before = defined_answers(items)
    after = defined_answers(statements)
    for index, answers in sorted(before.items()):
        if index not in matched or matched[index] not in after:
            continue
        item = items[index]
        for (test, was), (_, now) in zip(answers, after[matched[index]]):
            result.answers += 1
            if was != now:
                result.fail(DEFINED, "%s:%d: %s was %s, is %s in the output (line %d)"
                            % (item.path, item.line, test, was, now,
                               statements[matched[index]].line))


def check_demos(items, statements, matched, result):
    """Branches of includes that the compiler skips, found among the output's statements that
    the original's compiled statements left over (half of a branch or more)."""
    dead = [index for index, item in enumerate(items) if item.role == DEAD]
    if not dead:
        return
    used = set(matched.values())
    rest = [k for k, statement in enumerate(statements)
            if statement.block == CODE and k not in used]
    codes = {}
    dead_keys = [codes.setdefault(items[k].key, len(codes)) for k in dead]
    rest_keys = [codes.setdefault(statements[k].key, len(codes)) for k in rest]
    sizes, found, first = {}, {}, {}
    for k in dead:
        sizes[items[k].block] = sizes.get(items[k].block, 0) + 1
        first.setdefault(items[k].block, items[k])
    for i, j in align(dead_keys, rest_keys):
        block = items[dead[i]].block
        found[block] = found.get(block, 0) + 1
    for block in sorted(found):
        if found[block] * 2 >= sizes[block]:
            item = first[block]
            result.fail(DEMO, "%s:%d: %d of %d statements of a branch the compiler skips "
                        "are in the output" % (item.path, item.line, found[block], sizes[block]))


def summary(result):
    """Lines that tell the failures, a few details per kind."""
    lines = []
    for kind in sorted(result.failures):
        details = result.failures[kind]
        lines.append("%s: %d" % (kind, len(details)))
        lines.extend("  " + detail for detail in details[:SHOWN_DETAILS])
        if len(details) > SHOWN_DETAILS:
            lines.append("  ...")
    return lines


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if len(argv) != 2:
        sys.stderr.write("usage: same_program.py MAIN.pb OUTPUT.pb\n")
        return 2
    try:
        result = check(argv[0], argv[1])
    except OSError as error:
        sys.stderr.write("same_program: %s\n" % error)
        return 2
    for line in summary(result):
        print(line)
    print("%d statements compared, %d Defined() answers compared"
          % (result.statements, result.answers))
    return 1 if result.failures else 0


if __name__ == "__main__":
    sys.exit(main())
