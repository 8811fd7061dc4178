#!/usr/bin/env python3
"""Build checker for one merged PureBasic source file.

    build_check.py [--reference NAIVE.pb] OUTPUT.pb

Prints `LINE: message` for each thing that would stop the compiler from building OUTPUT.pb and
exits 1 when there is any, else 0. It models (see pbsource.py for the lexing):

- scopes: main code, `DeclareModule X` (the public part of X), `Module X`, and
  `UseModule` / `UnuseModule` (a UseModule anywhere in a scope counts for the whole scope);
- compiler branches: each CompilerIf/CompilerSelect opens a condition, each
  CompilerElseIf/CompilerElse/CompilerCase/CompilerDefault a new branch of it. Definitions
  clash only when they sit on exactly the same branch path;
- Macro ... EndMacro bodies are text and are skipped (their names still count as callable).

It reports:

- a constant, structure or procedure defined twice on the same branch path of the same scope
  (a constant defined again with a value that may be the same, or a structure with the same
  body, is accepted); a `#Constant` statement without a value outside an Enumeration;
- a Declare with no procedure of that name in its scope (DeclareModule X needs Module X), when
  the procedure is called (the compiler accepts a Declare nothing calls: the IDE's own
  sources declare procedures that exist nowhere);
- `Mod::Name(`, `Mod::@Name()`, `Mod::#Const` and `.Mod::Type` when Mod has no DeclareModule
  (unless a CompilerIf tests it with Defined()), or its DeclareModule does not mention Name;
- a constant or structure used in a module that only the main code defines;
- a constant used before its definition (single pass: the compiler does not look ahead), a
  macro heading a Structure line before the macro is defined;
- with --reference (the naive merge of the same main file): a call of a procedure that the
  reference defines where the call can see it but the output no longer defines there;
- statements cut apart: `Mod` / `::Name`, `Mod:` / `:Name` or `Foo(Mod` / `Name)` across two
  lines, a dangling `::`, parentheses that do not balance, a string not closed on its line;
- blocks opened or closed wrongly: Macro, Enumeration, Structure, Interface, Import, module
  or compiler condition without its end, an end without its opening, a statement that cannot
  stand in an Enumeration or Structure (its end is missing);
- IncludeBinary (and any IncludeFile left over) naming a file that does not exist, resolved
  from the output's folder and the IncludePath in force.

What it cannot judge: grammar beyond the statement shapes above, types and expressions,
macro expansion (a procedure called only from a macro body is not required), which compiler
branch is taken (every branch is read), variables, labels and built-in names (a name the file
itself does not define is taken to be built in), the order of procedures (a call before the
procedure without a Declare is not seen), include arguments it cannot evaluate, absolute
Windows paths (drive letters) and #PB_Compiler_Home without PUREBASIC_HOME.
"""

import argparse
import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pbsource  # noqa: E402
from pbsource import CONST, ID, OP, SCOPE, keyword  # noqa: E402
from constant_values import EnumerationCounter, certainly_differ, value_key  # noqa: E402

MAIN = ""   # the scope key of the main code; a module's scope key is its lower-case name

PROCEDURE_WORDS = frozenset(w + s for w in ("procedure", "procedurec", "proceduredll",
                                             "procedurecdll") for s in ("", "$"))
DECLARE_WORDS = frozenset(w + s for w in ("declare", "declarec", "declaredll", "declarecdll")
                          for s in ("", "$"))
PROTOTYPE_WORDS = frozenset(("prototype", "prototypec", "prototype$", "prototypec$"))
ARRAY_WORDS = frozenset(("dim", "redim", "newlist", "newmap", "array", "list", "map"))
NOT_CALL_BEFORE = frozenset((".", "\\"))
COMPILER_WORDS = frozenset(("compilerif", "compilerselect", "compilerelseif", "compilerelse",
                            "compilercase", "compilerdefault", "compilerendif",
                            "compilerendselect"))
BLOCK_ENDS = {"structure": "endstructure", "interface": "endinterface",
              "import": "endimport", "importc": "endimport"}
SPELLED = {"structure": "Structure", "interface": "Interface", "import": "Import",
           "importc": "ImportC", "endstructure": "EndStructure", "endinterface": "EndInterface",
           "endimport": "EndImport"}
# Statements that never stand inside a Structure, Interface or Import block.
BLOCK_WORDS = PROCEDURE_WORDS | frozenset((
    "endprocedure", "macro", "endmacro", "module", "endmodule", "declaremodule",
    "enddeclaremodule", "structure", "endstructure", "interface", "endinterface", "import",
    "importc", "endimport", "enumeration", "enumerationbinary", "endenumeration",
    "datasection", "enddatasection"))


def scope_name(scope):
    return "the main code" if scope == MAIN else "module " + scope


class Definition(object):
    __slots__ = ("scope", "path", "name", "line", "key", "text")

    def __init__(self, scope, path, name, line, key=None, text=""):
        self.scope, self.path, self.name, self.line = scope, path, name, line
        self.key, self.text = key, text


class FileModel(object):
    """What one file defines and uses, read in one pass over its statements."""

    def __init__(self, path, text, home=None):
        self.path = path
        self.folder = os.path.dirname(os.path.abspath(path))
        self.lines = pbsource.physical_lines(text)
        self.reports = []
        self.finder = pbsource.FileFinder()
        self.builtins = pbsource.builtin_constants(path, home)
        self.string_constants = {}        # for include arguments: last definition read wins
        self.constant_values = {}         # known values, for telling repeats from clashes
        self.include_path = None
        # What the file defines.
        self.modules_declared = {}        # module -> line of DeclareModule
        self.public_words = {}            # module -> lower-case words its DeclareModule mentions
        self.public_constants = {}        # module -> constants its DeclareModule mentions
        self.procedures = {}              # scope -> {name: [Definition]}
        self.declared = {}                # module -> names declared in its DeclareModule
        self.uses = {}                    # scope -> modules it uses
        self.constant_defs = []
        self.structure_defs = []
        self.procedure_defs = []
        self.declares = []                # (scope, name, text, line)
        self.other_callables = set()      # arrays, lists, maps, macros, imports, variables
        self.typed_names = []             # (name, type) pairs, for prototype-typed variables
        self.prototypes = set()
        self.macro_made_procedures = set()
        self.macros_make_unknown_procedures = False
        # Uses, judged after the pass.
        self.module_refs = []             # (scope, module, name token, kind, line, glued,
                                          #  module as written, under a Defined() test)
        self.constant_uses = []           # (scope, name, line, under Defined(), as written)
        self.structure_macro_uses = []    # tokens `Name` heading a Structure line as `Name(`
        self.type_uses = []               # (scope, name, line) inside modules
        self.calls = []                   # (scope, module or None, name, display, line)
        # Reading state.
        self.scope = MAIN
        self.in_declare_module = False
        self.conditions = []              # [id, branch number, words under Defined(), line]
        self.guard_words = frozenset()    # names some open condition tests with Defined()
        self.condition_count = 0
        self.path_key = ()
        self.macro = None                 # the name of the macro whose body is being read
        self.macros = set()
        self.macro_lines = {}             # macro -> line of its first definition
        self.macro_line = self.enumeration_line = self.block_line = self.scope_line = 0
        self.branch_switched = False
        self.block = None                 # (end word, structure Definition or None)
        self.enumeration = None
        self.enumeration_states = {}

    # -- reading -------------------------------------------------------------------------------

    def read(self):
        previous = None
        for logical in pbsource.logical_lines(self.lines):
            if logical.asm:
                previous = None
                continue
            if logical.unclosed_line and self.macro is None:
                self.report(logical.unclosed_line, "string not closed on its line")
            if previous is not None and self.macro is None:
                self.check_cut_between(previous, logical)
            for statement in logical.statements:
                if statement:
                    self.statement(statement)
            previous = logical
        self.check_unclosed()
        return self

    def check_unclosed(self):
        """Blocks still open at the end of the file."""
        if self.macro is not None:
            self.report(self.macro_line, "Macro has no EndMacro")
        if self.enumeration is not None:
            self.report(self.enumeration_line, "Enumeration has no EndEnumeration")
        if self.block is not None:
            opener = self.block[2]
            self.report(self.block_line, "%s has no %s" % (SPELLED[opener],
                                                           SPELLED[BLOCK_ENDS[opener]]))
        if self.scope != MAIN:
            opener = "DeclareModule" if self.in_declare_module else "Module"
            self.report(self.scope_line, "%s %s has no End%s" % (opener, self.scope, opener))
        for condition in self.conditions:
            self.report(condition[3], "compiler condition is not closed")

    def report(self, line, message):
        self.reports.append((line, message))

    def set_path(self):
        self.path_key = tuple((c[0], c[1]) for c in self.conditions)
        self.guard_words = frozenset(w for c in self.conditions for w in c[2])

    def statement(self, statement):
        word = keyword(statement)
        if word == "runtime" and len(statement) > 1:
            statement = statement[1:]
            word = keyword(statement)
        if self.macro is not None:
            self.macro_body_statement(statement, word)
            return
        if self.block is not None:
            self.block_statement(statement, word)
            return
        if self.enumeration is not None:
            self.enumeration_statement(statement, word)
            return
        handler = STATEMENT_HANDLERS.get(word)
        if handler is not None:
            handler(self, statement)
        elif word in PROCEDURE_WORDS:
            self.procedure(statement)
        elif word in DECLARE_WORDS:
            self.declare(statement)
        elif word in PROTOTYPE_WORDS:
            name = _name_after_type(statement, 1)
            if name is not None:
                self.prototypes.add(name.low)
        elif word in BLOCK_ENDS:
            self.open_block(statement, word)
        elif statement[0].kind == CONST:
            self.constant_statement(statement)
        else:
            self.scan_uses(statement)

    # -- scopes and branches --------------------------------------------------------------------

    def enter_module(self, statement, declare):
        if len(statement) < 2 or statement[1].kind != ID:
            return
        if self.scope != MAIN:
            self.report(statement[0].line, "%s inside a module: is the end of module %s "
                        "missing?" % (statement[0].text, self.scope))
        name = statement[1].low
        self.scope_line = statement[0].line
        self.scope = name
        self.in_declare_module = declare
        if declare:
            self.modules_declared.setdefault(name, statement[0].line)
            self.public_words.setdefault(name, set())
            self.public_constants.setdefault(name, set())

    def leave_module(self, statement):
        closes_declare = statement[0].low == "enddeclaremodule"
        if self.scope == MAIN or self.in_declare_module != closes_declare:
            self.stray_end(statement)
        self.scope = MAIN
        self.in_declare_module = False

    def use_module(self, statement):
        if len(statement) >= 2 and statement[1].kind == ID:
            self.uses.setdefault(self.scope, set()).add(statement[1].low)

    def open_condition(self, statement):
        self.condition_count += 1
        self.conditions.append([self.condition_count, 0, _defined_words(statement),
                                statement[0].line])
        self.set_path()

    def next_branch(self, statement):
        if self.conditions:
            self.conditions[-1][1] += 1
            self.conditions[-1][2] = self.conditions[-1][2] | _defined_words(statement)
            self.set_path()

    def close_condition(self, statement):
        if self.conditions:
            self.conditions.pop()
            self.set_path()
        else:
            self.report(statement[0].line, "%s without an open compiler condition"
                        % statement[0].text)

    def stray_end(self, statement):
        self.report(statement[0].line, "%s without its opening statement" % statement[0].text)

    # -- macros and blocks ----------------------------------------------------------------------

    def open_macro(self, statement):
        self.macro_line = statement[0].line
        if len(statement) >= 2 and statement[1].kind == ID:
            self.macro = statement[1].low
            self.other_callables.add(self.macro)
            self.macros.add(self.macro)
            self.macro_lines.setdefault(self.macro, statement[0].line)
            self.note_public(statement)
        else:
            self.macro = ""

    def macro_body_statement(self, statement, word):
        if word == "endmacro":
            self.macro = None
            return
        if word == "macro":
            self.report(self.macro_line, "Macro has no EndMacro before the next Macro")
            self.open_macro(statement)
            return
        if word in PROCEDURE_WORDS:
            name = _name_after_type(statement, 1)
            if name is not None:
                self.macro_made_procedures.add(name.low)
            if any(t.text == "#" for t in statement):
                self.macros_make_unknown_procedures = True

    def open_block(self, statement, word):
        definition = None
        if word == "structure":
            name = statement[1] if len(statement) >= 2 and statement[1].kind == ID else None
            if name is not None:
                definition = Definition(self.scope, self.path_key, name.low, name.line,
                                        key=[], text=name.text)
                self.structure_defs.append(definition)
            self.scan_uses(statement[2:], calls=False)
        self.note_public(statement)
        self.block = (BLOCK_ENDS[word], definition, word)
        self.block_line = statement[0].line
        self.branch_switched = False

    def block_statement(self, statement, word):
        end, definition, opener = self.block
        if word == end:
            if definition is not None:
                definition.key = tuple(definition.key)
            self.block = None
            return
        if word in COMPILER_WORDS:
            self.compiler_directive_in_block(statement, word)
        elif _is_declaration(statement):
            word = ""     # an Interface method or imported function named like a keyword
        elif self.branch_switched and BLOCK_ENDS.get(word) == end:
            word = ""     # another compiler branch opens the same block differently
        if word in BLOCK_WORDS:
            self.report(statement[0].line, "%s inside %s (line %d): is %s missing?"
                        % (statement[0].text, SPELLED[opener], self.block_line, SPELLED[end]))
            self.block = None
            self.statement(statement)
            return
        if definition is not None:
            definition.key.append(tuple(t.low for t in statement))
            if (len(statement) > 1 and statement[0].kind == ID and statement[1].text == "("
                    and statement[0].low not in ARRAY_WORDS):
                self.structure_macro_uses.append(statement[0])
        if opener.startswith("import"):
            name = _name_after_type(statement, 0)
            if name is not None:
                self.other_callables.add(name.low)
        self.note_public(statement)
        self.scan_uses(statement, calls=False)

    def compiler_directive_in_block(self, statement, word):
        """Compiler branches inside a block keep the branch path; after a branch switch the
        block may be opened again with another header (one body shared by the branches)."""
        STATEMENT_HANDLERS[word](self, statement)
        if word not in ("compilerif", "compilerselect", "compilerendif", "compilerendselect"):
            self.branch_switched = True

    # -- enumerations and constants -------------------------------------------------------------

    def open_enumeration(self, statement):
        self.enumeration_line = statement[0].line
        self.branch_switched = False
        self.enumeration = EnumerationCounter(statement, self.enumeration_states,
                                              self.constant_values)
        self.note_public(statement)
        self.scan_uses(statement[1:], calls=False)

    def enumeration_statement(self, statement, word):
        if word in COMPILER_WORDS:
            self.compiler_directive_in_block(statement, word)
            self.enumeration.compiler_directive(word)
            return
        if word in ("enumeration", "enumerationbinary") and self.branch_switched:
            self.enumeration.step = None
            return
        if word == "endenumeration":
            self.enumeration.close(self.enumeration_states)
            self.enumeration = None
            return
        if statement[0].kind == CONST:
            has_value = len(statement) > 1 and statement[1].text == "="
            key = self.enumeration.member(statement[2:] if has_value else None,
                                          self.constant_values)
            self.define_constant(statement[0], key, statement[1:])
            self.scan_uses(statement[1:], calls=False)
        elif word not in self.macros:
            self.report(statement[0].line, "only constants can stand in an Enumeration (line "
                        "%d): is EndEnumeration missing?" % self.enumeration_line)
            self.enumeration = None
            self.statement(statement)

    def constant_statement(self, statement):
        definition = pbsource.constant_definition(statement)
        if definition is None:
            self.report(statement[0].line, "constant %s has no value and is not in an "
                        "Enumeration" % statement[0].text)
            self.scan_uses(statement)
            return
        name, value = definition
        text_value = pbsource.evaluate(value, self.string_constants, self.builtins)
        if text_value is None:
            self.string_constants.pop(name, None)
        else:
            self.string_constants[name] = text_value
        self.define_constant(statement[0], value_key(value, self.constant_values), value)
        self.scan_uses(value)

    def define_constant(self, token, key, value_tokens):
        if key is not None and key[0] in ("n", "s"):
            self.constant_values[token.low] = key[1]
        else:
            self.constant_values.pop(token.low, None)
        self.constant_defs.append(Definition(self.scope, self.path_key, token.low, token.line,
                                             key=key, text=token.text))
        if self.in_declare_module:
            self.public_constants[self.scope].add(token.low)

    # -- procedures and declares ----------------------------------------------------------------

    def procedure(self, statement):
        name = _name_after_type(statement, 1)
        if name is None:
            return
        definition = Definition(self.scope, self.path_key, name.low, name.line, text=name.text)
        self.procedure_defs.append(definition)
        self.procedures.setdefault(self.scope, {}).setdefault(name.low, []).append(definition)
        self.note_parameters(statement)
        self.scan_uses(statement, calls=False)

    def declare(self, statement):
        name = _name_after_type(statement, 1)
        if name is None:
            return
        self.declares.append((self.scope, name.low, name.text, name.line))
        if self.in_declare_module:
            self.declared.setdefault(self.scope, set()).add(name.low)
            self.note_public(statement)
        self.note_parameters(statement)
        self.scan_uses(statement, calls=False)

    def note_parameters(self, statement):
        for index, token in enumerate(statement[:-1]):
            if token.kind == ID and token.low in ARRAY_WORDS and statement[index + 1].kind == ID:
                self.other_callables.add(statement[index + 1].low)

    def note_public(self, statement):
        if not self.in_declare_module:
            return
        words = self.public_words[self.scope]
        constants = self.public_constants[self.scope]
        for token in statement:
            if token.kind == ID:
                words.add(token.low)
            elif token.kind == CONST:
                constants.add(token.low)

    # -- includes -------------------------------------------------------------------------------

    def include_statement(self, statement):
        word = statement[0].low
        value = pbsource.evaluate(statement[1:], self.string_constants, self.builtins)
        if value is None:
            return
        if word == "includepath":
            self.include_path = None if value == "" else self.finder.join(self.folder, value)
            return
        base = self.include_path or self.folder
        if self.finder.find(base, value) is None:
            what = "IncludeBinary" if word == "includebinary" else "included"
            full = self.finder.join(base, value)
            if full is not None:
                self.report(statement[0].line, "%s file not found: %s" % (what, full))

    # -- uses -----------------------------------------------------------------------------------

    def array_statement(self, statement):
        """Dim / ReDim / NewList / NewMap, also after Global, Protected, Define ..."""
        for index, token in enumerate(statement[:-1]):
            if token.kind == ID and token.low in ARRAY_WORDS and statement[index + 1].kind == ID:
                self.other_callables.add(statement[index + 1].low)
        self.note_public(statement)
        self.scan_uses(statement, calls=False)

    def declaration_statement(self, statement):
        if any(t.kind == ID and t.low in ARRAY_WORDS for t in statement):
            self.array_statement(statement)
            return
        self.note_public(statement)
        self.scan_uses(statement)

    def scan_uses(self, tokens, calls=True):
        """Module references, calls, and (inside modules) constant and type uses."""
        in_module = self.scope != MAIN
        depth = 0
        count = len(tokens)
        for index, token in enumerate(tokens):
            kind = token.kind
            if kind == OP:
                if token.text == "(":
                    depth += 1
                elif token.text == ")":
                    depth -= 1
                    if depth < 0:
                        self.report(token.line, "parentheses do not balance: a statement "
                                    "cut apart?")
                        return
                continue
            before = tokens[index - 1] if index else None
            after = tokens[index + 1] if index + 1 < count else None
            if kind == SCOPE:
                self.module_reference(tokens, index, before, after)
            elif kind == CONST:
                if before is None or before.kind != SCOPE:
                    self.constant_uses.append((self.scope, token.low, token.line,
                                               token.low[1:] in self.guard_words, token.text))
            elif kind == ID:
                self.word_use(token, before, after, tokens, index, in_module, calls)
        if depth > 0:
            self.report(tokens[-1].line, "parentheses do not balance: a statement cut apart?")

    def word_use(self, token, before, after, tokens, index, in_module, calls):
        if before is not None and before.kind == OP and before.text == ".":
            owner = tokens[index - 2] if index >= 2 else None
            if owner is not None and owner.kind == ID:
                self.typed_names.append((owner.low, token.low))
            if in_module and (after is None or after.kind != SCOPE) and \
                    token.low not in self.modules_declared:
                self.type_uses.append((self.scope, token.low, token.line))
            return
        if token.low == "extends" and in_module and after is not None and after.kind == ID:
            if index + 2 >= len(tokens) or tokens[index + 2].kind != SCOPE:
                self.type_uses.append((self.scope, after.low, after.line))
        if not calls or after is None or after.text != "(":
            return
        if after.kind != OP or (before is not None and before.kind == SCOPE):
            return
        if before is not None and before.kind == OP and before.text in NOT_CALL_BEFORE:
            return
        if before is not None and before.kind == ID and before.low in ARRAY_WORDS:
            return
        self.calls.append((self.scope, None, token.low, token.text, token.line))

    def module_reference(self, tokens, index, before, after):
        name_index = index + 1
        if after is not None and after.kind == OP and after.text in ("@", "?", "*"):
            name_index += 1
            after = tokens[name_index] if name_index < len(tokens) else None
            if after is not None and after.kind != ID:
                after = None
        if after is None or after.kind not in (ID, CONST) or after.line != tokens[index].line:
            self.report(tokens[index].line, "'::' without a name after it: a statement cut "
                        "apart?")
            return
        if before is None or before.kind != ID:
            if before is None:
                self.report(tokens[index].line, "'::%s' without a module name before it: a "
                            "statement cut apart?" % after.text)
            return
        glued = before.end == tokens[index].start and before.line == after.line \
            and tokens[index].end == tokens[index + 1].start
        if after.kind == CONST:
            kind = "constant"
        elif name_index + 1 < len(tokens) and tokens[name_index + 1].text == "(":
            kind = "call"
        elif index >= 2 and tokens[index - 2].kind == OP and tokens[index - 2].text == ".":
            kind = "type"
        else:
            kind = "other"
        guarded = before.low in self.guard_words or after.low in self.guard_words
        self.module_refs.append((self.scope, before.low, after, kind, before.line, glued,
                                 before.text, guarded))
        if kind == "call":
            self.calls.append((self.scope, before.low, after.low,
                               before.text + "::" + after.text, after.line))

    # -- statements cut apart across lines ------------------------------------------------------

    def check_cut_between(self, previous, current):
        """`Mod` ending one line, and the rest of `Mod::Name` starting the next: as `:Name`,
        `::Name`, or as `Name` while the first line leaves a parenthesis open."""
        before = [t for statement in previous.statements for t in statement]
        if not before or before[-1].kind != ID or not current.statements:
            return
        module = before[-1]
        first_statement = current.statements[0]
        after = [t for statement in current.statements for t in statement]
        if not after:
            return
        if first_statement and first_statement[0].kind == SCOPE:
            cut = True
        elif module.low not in self.modules_declared or not _starts_with_name(after):
            cut = False
        elif not first_statement:
            cut = True
        else:
            cut = _open_parentheses(before) > 0
        if cut:
            self.report(previous.last, "statement cut apart: '%s' ends the line and '%s' "
                        "starts the next (was it '%s::%s'?)"
                        % (module.text, after[0].text, module.text, after[0].text))


def _starts_with_name(tokens):
    """A name, or `@Name` / `?Name` / `*Name` (what may follow `Mod::`)."""
    if tokens[0].kind in (ID, CONST):
        return True
    return (len(tokens) > 1 and tokens[0].kind == OP and tokens[0].text in ("@", "?", "*")
            and tokens[1].kind == ID)


def _is_declaration(statement):
    """`Name(` or `Name.type(`: a method or function declaration, whatever its name."""
    return len(statement) >= 2 and statement[1].kind == OP and statement[1].text in ("(", ".")


def _open_parentheses(tokens):
    depth = 0
    for token in tokens:
        if token.kind == OP:
            if token.text == "(":
                depth += 1
            elif token.text == ")":
                depth -= 1
    return depth


def _defined_words(statement):
    """Names a compiler condition tests with Defined(...): code under it may use them freely."""
    if not any(t.kind == ID and t.low == "defined" for t in statement):
        return frozenset()
    return frozenset(t.low for t in statement if t.kind == ID)


def _name_after_type(statement, index):
    """The name token after a keyword with an optional `.type`, `.Mod::Type` or `{...}`."""
    count = len(statement)
    if index < count and statement[index].text == ".":
        index += 2
        if index < count and statement[index].kind == SCOPE:
            index += 2
    if index < count and statement[index].text == "{":
        while index < count and statement[index].text != "}":
            index += 1
        index += 1
    if index < count and statement[index].kind == ID:
        return statement[index]
    return None


STATEMENT_HANDLERS = {
    "macro": FileModel.open_macro,
    "declaremodule": lambda self, s: self.enter_module(s, True),
    "module": lambda self, s: self.enter_module(s, False),
    "enddeclaremodule": FileModel.leave_module,
    "endmodule": FileModel.leave_module,
    "usemodule": FileModel.use_module,
    "unusemodule": lambda self, s: None,
    "compilerif": FileModel.open_condition,
    "compilerselect": FileModel.open_condition,
    "compilerelseif": FileModel.next_branch,
    "compilerelse": FileModel.next_branch,
    "compilercase": FileModel.next_branch,
    "compilerdefault": FileModel.next_branch,
    "compilerendif": FileModel.close_condition,
    "compilerendselect": FileModel.close_condition,
    "enumeration": FileModel.open_enumeration,
    "endenumeration": FileModel.stray_end,
    "endstructure": FileModel.stray_end,
    "endinterface": FileModel.stray_end,
    "endimport": FileModel.stray_end,
    "endmacro": FileModel.stray_end,
    "enumerationbinary": FileModel.open_enumeration,
    "includebinary": FileModel.include_statement,
    "includefile": FileModel.include_statement,
    "xincludefile": FileModel.include_statement,
    "includepath": FileModel.include_statement,
    "dim": FileModel.array_statement,
    "redim": FileModel.array_statement,
    "newlist": FileModel.array_statement,
    "newmap": FileModel.array_statement,
    "global": FileModel.declaration_statement,
    "protected": FileModel.declaration_statement,
    "shared": FileModel.declaration_statement,
    "static": FileModel.declaration_statement,
    "threaded": FileModel.declaration_statement,
    "define": FileModel.declaration_statement,
}


# ---------------------------------------------------------------------------------------------
# Judging what was read.

def check_duplicates(model):
    for definitions, what, same in (
            (model.constant_defs, "constant", lambda a, b: not certainly_differ(a.key, b.key)),
            (model.structure_defs, "structure", lambda a, b: a.key == b.key),
            (model.procedure_defs, "procedure", lambda a, b: False)):
        first_seen = {}
        for definition in definitions:
            slot = (definition.scope, definition.path, definition.name)
            earlier = first_seen.get(slot)
            if earlier is None:
                first_seen[slot] = [definition]
                continue
            clash = next((e for e in earlier if not same(e, definition)), None)
            earlier.append(definition)
            if clash is not None:
                shown = definition.text + ("()" if what == "procedure" else "")
                model.report(definition.line, "%s %s is defined twice in %s on the same "
                             "compiler branch (first at line %d)"
                             % (what, shown, scope_name(definition.scope), clash.line))


def referenced_procedures(model):
    """(scope, name) pairs that a call or @address can reach, outside macro bodies."""
    reached = set()
    for scope, module, name, shown, line in model.calls:
        if module is not None:
            reached.add((module, name))
        else:
            reached.add((scope, name))
            for used in model.uses.get(scope, ()):
                reached.add((used, name))
    return reached


def check_declares(model):
    """A Declare without its procedure, when something calls it (the compiler accepts an
    unused one: the IDE's own sources declare procedures that exist nowhere)."""
    if model.macros_make_unknown_procedures:
        return
    reached = referenced_procedures(model)
    for scope, name, text, line in model.declares:
        if name in model.procedures.get(scope, {}) or name in model.macro_made_procedures:
            continue
        if (scope, name) not in reached:
            continue
        model.report(line, "Declare %s() has no procedure %s in %s, and it is called"
                     % (text, text, scope_name(scope)))


def check_module_references(model):
    for scope, module, after, kind, line, glued, shown, guarded in model.module_refs:
        if guarded:
            continue
        if module not in model.modules_declared:
            if glued and kind != "other":
                model.report(line, "module %s not found (%s::%s)" % (shown, shown, after.text))
            continue
        if module == scope or kind == "other":
            continue
        if kind == "constant":
            if after.low not in model.public_constants[module]:
                model.report(line, "%s::%s is not a public constant of module %s"
                             % (shown, after.text, shown))
        elif after.low not in model.public_words[module]:
            what = "procedure" if kind == "call" else "type"
            model.report(line, "%s::%s is not a public %s of module %s"
                         % (shown, after.text, what, shown))


def main_items_in_modules(model):
    """(line, what, name as written, module) for each constant or structure that only the main
    code defines, used inside a module that cannot see it."""
    found = []
    for definitions, uses, what in ((model.constant_defs, model.constant_uses, "constant"),
                                    (model.structure_defs, model.type_uses, "structure")):
        main_only = {}
        defined_in = {}
        for definition in definitions:
            defined_in.setdefault(definition.name, set()).add(definition.scope)
            if definition.scope == MAIN and not definition.path:
                main_only.setdefault(definition.name, definition)
        for use in uses:
            scope, name, line = use[:3]
            if scope == MAIN or name not in main_only or name.startswith("#pb_"):
                continue
            if defined_in[name] & ({scope} | model.uses.get(scope, set())):
                continue
            found.append((line, what, main_only[name].text, scope))
    return found


def check_main_items_in_modules(model, reference=None):
    """Main-code items used in modules. What the reference (the original program) shows too
    is accepted: the module then uses a built-in item that the main code defines again."""
    accepted = set()
    if reference is not None:
        accepted = {(what, name.lower(), module)
                    for line, what, name, module in main_items_in_modules(reference)}
    for line, what, name, module in main_items_in_modules(model):
        if (what, name.lower(), module) not in accepted:
            model.report(line, "%s %s is defined only in the main code, which module %s "
                         "cannot see" % (what, name, module))


def constants_used_early(model):
    """(line, scope, name as written, line of the definition) for each constant used before
    any definition it can see, when an unconditional one follows (first use only)."""
    first = {}
    unconditional = set()
    for definition in model.constant_defs:
        slot = (definition.scope, definition.name)
        first[slot] = min(first.get(slot, definition.line), definition.line)
        if not definition.path:
            unconditional.add(slot)
    found = {}
    for scope, name, line, guarded, shown in model.constant_uses:
        slot = (scope, name)
        if guarded or slot in found or slot not in unconditional or first[slot] <= line:
            continue
        visible = {scope} | model.uses.get(scope, set())
        if not any(first.get((other, name), line) < line for other in visible):
            found[slot] = (line, scope, shown, first[slot])
    return found.values()


def check_definition_order(model, reference=None):
    """Constants used before their definition (what the reference shows too is a built-in
    constant that the program defines again); macros heading a Structure line before the
    macro is defined."""
    accepted = set()
    if reference is not None:
        accepted = {(scope, name.lower()) for line, scope, name, defined
                    in constants_used_early(reference)}
    for line, scope, name, defined in constants_used_early(model):
        if (scope, name.lower()) not in accepted:
            model.report(line, "constant %s is used before its definition (line %d)"
                         % (name, defined))
    for token in model.structure_macro_uses:
        defined = model.macro_lines.get(token.low)
        if defined is not None and defined > token.line:
            model.report(token.line, "macro %s is used in a Structure before its definition "
                         "(line %d)" % (token.text, defined))


def visible_procedure(model, scope, module, name, strict):
    """Whether a call from scope (qualified with module or not) finds a procedure `name`.

    strict: only what the compiler certainly resolves (used for the reference); otherwise
    generous (used for the output), so that doubt never turns into a report.
    """
    if module is not None:
        return name in model.procedures.get(module, {})
    if name in model.procedures.get(scope, {}):
        return True
    for used in model.uses.get(scope, ()):
        if name in model.procedures.get(used, {}) and (
                not strict or name in model.declared.get(used, ())):
            return True
    return False


def check_calls(model, reference):
    if model.macros_make_unknown_procedures or reference.macros_make_unknown_procedures:
        return
    callables = set(model.other_callables)
    prototypes = model.prototypes
    callables.update(name for name, kind in model.typed_names if kind in prototypes)
    callables.update(model.macro_made_procedures)
    for scope, module, name, shown, line in model.calls:
        if name in callables:
            continue
        if not visible_procedure(reference, scope, module, name, True):
            continue
        if visible_procedure(model, scope, module, name, False):
            continue
        model.report(line, "%s() is called but no procedure %s is defined where the call "
                     "can see it (the original program defines one)" % (shown, shown))


def read_model(path, home=None):
    """The FileModel of the file at path, read."""
    return FileModel(path, pbsource.read_text(path), home).read()


def judge(model, reference=None):
    """The (line, message) reports for a model read with read_model, sorted by line."""
    check_duplicates(model)
    check_declares(model)
    check_module_references(model)
    check_main_items_in_modules(model, reference)
    check_definition_order(model, reference)
    if reference is not None:
        check_calls(model, reference)
    return sorted(set(model.reports))


def check_file(path, reference_path=None, home=None):
    """The (line, message) reports for the file at path, sorted by line."""
    reference = read_model(reference_path, home) if reference_path is not None else None
    return judge(read_model(path, home), reference)


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Report what would stop PureBasic from building one merged source file.")
    parser.add_argument("--reference", metavar="NAIVE.pb",
                        help="naive merge of the same main file, to find procedures that went "
                             "missing")
    parser.add_argument("output", metavar="OUTPUT.pb")
    args = parser.parse_args(argv)
    if hasattr(signal, "SIGPIPE"):
        signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    try:
        reports = check_file(args.output, args.reference)
    except OSError as error:
        sys.stderr.write("build_check: %s\n" % error)
        return 2
    out = sys.stdout
    for line, message in reports:
        out.write("%d: %s\n" % (line, message))
    return 1 if reports else 0


if __name__ == "__main__":
    sys.exit(main())
