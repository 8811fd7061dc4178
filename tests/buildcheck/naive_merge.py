#!/usr/bin/env python3
"""Naive merge of a PureBasic project into one source file.

    naive_merge.py MAIN.pb OUT.pb

Every IncludeFile / XIncludeFile is replaced by the text of the file it names, where it stands;
nothing else is removed or moved (comments stay). Includes are resolved as current compilers
do: a relative path against the IncludePath in force (IncludePath replaces the path, an empty
one clears it, a relative one is taken from the folder of the file holding it), else against
the folder of the file holding the include statement. Arguments may be `+` joins of literals
and constants: #PB_Compiler_FilePath, #PB_Compiler_File, #PB_Compiler_Home (from the
PUREBASIC_HOME environment variable), #PS$ / #PS, #NPS$ / #NPS, and user constants whose last
definition read so far is such an expression (compiler branches are not evaluated: the last
definition read wins). XIncludeFile reads a file once; the main file counts as read.

Because the merged text no longer lives beside the files it came from, every IncludeBinary
argument becomes the absolute path it resolves to, and IncludePath lines become comments.
Includes that cannot be found are reported on standard error and left in as comments; an
IncludeBinary file that cannot be found gets the absolute path where it was looked for.

Output: UTF-8 with a byte-order mark, LF line ends.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pbsource  # noqa: E402
from pbsource import keyword  # noqa: E402

MAX_DEPTH = 128
INCLUDE_WORDS = frozenset(("includefile", "xincludefile", "includepath", "includebinary"))


class Merger(object):

    def __init__(self, home=None, warn=None):
        self.home = home
        self.warn = warn or (lambda message: sys.stderr.write(message + "\n"))
        self.finder = pbsource.FileFinder()
        self.constants = {}
        self.include_path = None
        self.included = set()
        self.out = []

    def merge(self, main_path):
        main_path = os.path.abspath(main_path)
        self.included.add(os.path.realpath(main_path))
        self.merge_file(main_path, 0)
        return self.out

    def merge_file(self, path, depth):
        lines = pbsource.physical_lines(pbsource.read_text(path))
        context = FileContext(path, lines, pbsource.builtin_constants(path, self.home))
        copied = 0
        for logical in pbsource.logical_lines(lines):
            self.out.extend(lines[copied:logical.first - 1])
            copied = logical.last
            if logical.asm or not context.needs_rewrite(logical):
                self.out.extend(lines[logical.first - 1:logical.last])
                self.track_constants(context, logical.statements)
                continue
            self.rewrite(context, logical, depth)
        self.out.extend(lines[copied:])

    def track_constants(self, context, statements):
        for statement in statements:
            context.follow_macro(statement)
            if context.in_macro:
                continue
            self.track_constant(context, statement)

    def track_constant(self, context, statement):
        definition = pbsource.constant_definition(statement)
        if definition is None:
            return
        name, tokens = definition
        value = pbsource.evaluate(tokens, self.constants, context.builtins)
        if value is None:
            self.constants.pop(name, None)
        else:
            self.constants[name] = value

    def rewrite(self, context, logical, depth):
        """A line holding include statements, written statement by statement."""
        pending = []
        for statement in logical.statements:
            context.follow_macro(statement)
            word = keyword(statement)
            if context.in_macro or word not in INCLUDE_WORDS:
                if not context.in_macro:
                    self.track_constant(context, statement)
                pending.append(context.raw(statement))
            elif word == "includebinary":
                pending.append(self.include_binary(context, statement))
            else:
                self.flush(pending)
                if word == "includepath":
                    self.set_include_path(context, statement)
                else:
                    self.include(context, statement, depth)
        self.flush(pending)

    def flush(self, pending):
        if pending and any(part.strip() for part in pending):
            self.out.append(": ".join(pending))
        del pending[:]

    def argument(self, context, statement):
        return pbsource.evaluate(statement[1:], self.constants, context.builtins)

    def set_include_path(self, context, statement):
        value = self.argument(context, statement)
        self.out.append("; " + context.raw(statement))
        if value is None:
            self.warn("naive_merge: cannot evaluate IncludePath: %s:%d: %s"
                      % (context.path, statement[0].line, context.raw(statement)))
            return
        self.include_path = None if value == "" else self.finder.join(context.folder, value)

    def resolve(self, context, statement):
        value = self.argument(context, statement)
        if value is None:
            return None, "cannot evaluate"
        found = self.finder.find(self.include_path or context.folder, value)
        return found, value

    def include(self, context, statement, depth):
        found, value = self.resolve(context, statement)
        raw = context.raw(statement)
        if found is None:
            self.warn("naive_merge: missing include: %s:%d: %s"
                      % (context.path, statement[0].line, value if value != "cannot evaluate"
                         else raw))
            self.out.append("; naive_merge: missing include: " + raw)
            return
        real = os.path.realpath(found)
        if statement[0].low == "xincludefile":
            if real in self.included:
                return
        self.included.add(real)
        if depth + 1 >= MAX_DEPTH:
            self.warn("naive_merge: includes nested too deeply: %s:%d: %s"
                      % (context.path, statement[0].line, raw))
            return
        self.merge_file(found, depth + 1)

    def include_binary(self, context, statement):
        """The statement with the absolute path of its file; a file that does not exist gets
        the path where it was looked for, so a checker reading the merge looks there too."""
        found, value = self.resolve(context, statement)
        if found is None:
            self.warn("naive_merge: missing binary include: %s:%d: %s"
                      % (context.path, statement[0].line, context.raw(statement)))
            if value == "cannot evaluate":
                return context.raw(statement)
            found = self.finder.join(self.include_path or context.folder, value)
            if found is None:
                return context.raw(statement)
        return '%s "%s"' % (statement[0].text, found)


class FileContext(object):
    """One file being merged: its folder, lines, path constants and macro state."""

    def __init__(self, path, lines, builtins):
        self.path = path
        self.folder = os.path.dirname(path)
        self.lines = lines
        self.builtins = builtins
        self.in_macro = False

    def follow_macro(self, statement):
        word = keyword(statement)
        if word == "macro":
            self.in_macro = True
        elif word == "endmacro":
            self.in_macro = False

    def needs_rewrite(self, logical):
        """Whether a line holds an include statement outside a macro body (state unchanged)."""
        in_macro = self.in_macro
        for statement in logical.statements:
            word = keyword(statement)
            if word == "macro":
                in_macro = True
            elif word == "endmacro":
                in_macro = False
            elif word in INCLUDE_WORDS and not in_macro:
                return True
        return False

    def raw(self, statement):
        """The source text of a statement, from its first token to its last."""
        if not statement:
            return ""
        first, last = statement[0], statement[-1]
        if first.line == last.line:
            return self.lines[first.line - 1][first.start:last.end]
        parts = [self.lines[first.line - 1][first.start:]]
        parts.extend(self.lines[first.line:last.line - 1])
        parts.append(self.lines[last.line - 1][:last.end])
        return "\n".join(parts)


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if len(argv) != 2:
        sys.stderr.write("usage: naive_merge.py MAIN.pb OUT.pb\n")
        return 2
    try:
        lines = Merger().merge(argv[0])
        with open(argv[1], "w", encoding="utf-8-sig", newline="\n") as handle:
            handle.write("\n".join(lines))
            handle.write("\n")
    except OSError as error:
        sys.stderr.write("naive_merge: %s\n" % error)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
