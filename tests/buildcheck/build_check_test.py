#!/usr/bin/env python3
"""Unit tests for the build checker, the naive merger and the source reader they share.

    python3 tests/buildcheck/build_check_test.py
"""

import contextlib
import io
import os
import shutil
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import build_check  # noqa: E402
import corpus_test  # noqa: E402
import naive_merge  # noqa: E402
import pbsource  # noqa: E402


def statements_of(source):
    """The statements of a source text, each as the list of its token texts."""
    lines = pbsource.physical_lines(source)
    result = []
    for logical in pbsource.logical_lines(lines):
        if logical.asm:
            result.append(["<asm %d>" % logical.first])
            continue
        result.extend([t.text for t in statement] for statement in logical.statements)
    return result


class TempDirTest(unittest.TestCase):

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="buildcheck-test.")
        self.addCleanup(shutil.rmtree, self.dir)

    def write(self, name, text, encoding="utf-8"):
        path = os.path.join(self.dir, name)
        folder = os.path.dirname(path)
        if not os.path.isdir(folder):
            os.makedirs(folder)
        with open(path, "w", encoding=encoding, newline="") as handle:
            handle.write(text)
        return path


class LexingTest(unittest.TestCase):
    CASES = [
        ("colon separates statements", "a = 1 : b = 2", [["a", "=", "1"], ["b", "=", "2"]]),
        ("double colon is one token", "a :: b", [["a", "::", "b"]]),
        ("module access", "x = Mod::Get()", [["x", "=", "Mod", "::", "Get", "(", ")"]]),
        ("comment after code", 'a = 1 ; b = 2 : c', [["a", "=", "1"]]),
        ("semicolon and colon in a string", 'a$ = "x ; y : z"', [["a$", "=", '"x ; y : z"']]),
        ("escape string with quotes and semicolon",
         'a$ = ~"say \\"hi\\" ; not a comment" : b = 1',
         [["a$", "=", '~"say \\"hi\\" ; not a comment"'], ["b", "=", "1"]]),
        ("escape string ending in a backslash", 'a$ = ~"x\\\\" : b = 1',
         [["a$", "=", '~"x\\\\"'], ["b", "=", "1"]]),
        ("plain string keeps its backslash", 'a$ = "C:\\" : b = 1',
         [["a$", "=", '"C:\\"'], ["b", "=", "1"]]),
        ("character constants", "If c = ';' Or c = ':' : d = 1 : EndIf",
         [["If", "c", "=", "';'", "Or", "c", "=", "':'"], ["d", "=", "1"], ["EndIf"]]),
        ("apostrophe inside a string", 'a$ = "it\'s" : b = 1', [["a$", "=", '"it\'s"'],
                                                                 ["b", "=", "1"]]),
        ("constant names keep their dollar", "#Name$ = #Other$", [["#Name$", "=", "#Other$"]]),
        ("label with empty statement", 'Img: : IncludeBinary "x.png"',
         [["Img"], [], ["IncludeBinary", '"x.png"']]),
        ("continuation over three lines", "a = 1 +\n  2 +\n  3\nb = 4",
         [["a", "=", "1", "+", "2", "+", "3"], ["b", "=", "4"]]),
        ("continuation after comma with a comment", "Foo(1, ; first\n 2)\nBar()",
         [["Foo", "(", "1", ",", "2", ")"], ["Bar", "(", ")"]]),
        ("Or at a line end continues", "If a Or\n b : EndIf",
         [["If", "a", "Or", "b"], ["EndIf"]]),
        ("xor in any case continues", "x = a XOR\n b", [["x", "=", "a", "XOR", "b"]]),
        ("Color at a line end does not continue", "x = Color\ny = 1",
         [["x", "=", "Color"], ["y", "=", "1"]]),
        ("minus does not continue", "x = a -\ny = 1", [["x", "=", "a", "-"], ["y", "=", "1"]]),
        ("asm line is raw and never continues", "! mov eax, 1 ; x : y ,\nb = 2",
         [["<asm 1>"], ["b", "=", "2"]]),
        ("CR line ends", "a = 1\rb = 2\r", [["a", "=", "1"], ["b", "=", "2"]]),
        ("CR LF line ends", "a = 1\r\nb = 2\r\n", [["a", "=", "1"], ["b", "=", "2"]]),
        ("numbers", "x = $FF + %101 + 1.5e3", [["x", "=", "$FF", "+", "%101", "+", "1.5e3"]]),
    ]

    def test_statements(self):
        for name, source, expected in self.CASES:
            with self.subTest(name):
                self.assertEqual(statements_of(source), expected)

    def test_unclosed_string_is_noticed(self):
        for source, unclosed in (('a$ = "open', True), ('a$ = ~"open\\"', True),
                                 ('a$ = ~"x\\\\"', False), ('a$ = "it\'s"', False)):
            with self.subTest(source):
                self.assertEqual(pbsource.tokenize_line(source, 1)[1], unclosed)

    def test_decoding(self):
        cases = [
            (b"\xef\xbb\xbfa = 1", "a = 1"),
            ("\u00e9".encode("utf-8"), "\u00e9"),
            (b"caf\xe9", "caf\u00e9"),
            (b"\x80", "\u20ac"),
        ]
        for data, text in cases:
            with self.subTest(data):
                self.assertEqual(pbsource.decode(data), text)


class EvaluateTest(unittest.TestCase):
    BUILTINS = pbsource.builtin_constants("/p/src/main.pb", home="/opt/pb")
    CONSTANTS = {"#dir$": "data/", "#sep": "\\"}
    CASES = [
        ('"a.pbi"', "a.pbi"),
        ('("a" + "b")', "ab"),
        ('#Dir$ + "x.png"', "data/x.png"),
        ('#DIR$ + "x"', "data/x"),
        ('".." + #Sep + "lib.pbi"', "..\\lib.pbi"),
        ('#PB_Compiler_FilePath + "x"', "/p/src/x"),
        ('#PB_Compiler_File', "/p/src/main.pb"),
        ('#PB_Compiler_Home + "examples/a.pb"', "/opt/pb/examples/a.pb"),
        ('"a" + #PS$ + "b" + #NPS$', "a/b\\"),
        ('~"a\\tb"', "a\tb"),
        ('#Unknown + "x"', None),
        ('Str(1)', None),
        ('"a" - "b"', None),
        ('"a" +', None),
        ('', None),
    ]

    def test_evaluate(self):
        for source, expected in self.CASES:
            with self.subTest(source):
                tokens = pbsource.tokenize_line(source, 1)[0]
                self.assertEqual(pbsource.evaluate(tokens, self.CONSTANTS, self.BUILTINS),
                                 expected)

    def test_home_unknown_without_environment(self):
        builtins = pbsource.builtin_constants("/p/main.pb", home="")
        tokens = pbsource.tokenize_line('#PB_Compiler_Home + "a.pb"', 1)[0]
        self.assertIsNone(pbsource.evaluate(tokens, {}, builtins))


class CheckerTest(TempDirTest):
    """Each case: a source, and the reports expected as (line, part of the message)."""

    def check(self, source, reference=None):
        output = self.write("out.pb", source)
        reference_path = self.write("naive.pb", reference) if reference is not None else None
        return build_check.check_file(output, reference_path, home="")

    def run_cases(self, cases, with_reference=False):
        for case in cases:
            name, source, expected = case[0], case[1], case[-1]
            reference = case[2] if with_reference else None
            with self.subTest(name):
                reports = self.check(source, reference)
                self.assertEqual(len(reports), len(expected), reports)
                for (line, part), (got_line, message) in zip(sorted(expected), reports):
                    self.assertEqual(got_line, line, reports)
                    self.assertIn(part, message)

    def test_duplicate_definitions(self):
        self.run_cases([
            ("constant with another value", "#A = 1\n#A = 2", [(2, "#A is defined twice")]),
            ("names compare ignoring case", "#Max = 1\n#MAX = 2", [(2, "defined twice")]),
            ("constant with the same value", "#A = 1\n#A = 1", []),
            ("same value written otherwise", "#A = 4\n#A = 1 << 2", []),
            ("values not known", "#A = SizeOf(X)\n#A = 8", []),
            ("dollar is part of the name", '#A = 1\n#A$ = "x"', []),
            ("string constants differ", '#S$ = "\\"\n#S$ = "/"', [(2, "#S$")]),
            ("different branches", "CompilerIf #X\n#A = 1\nCompilerElse\n#A = 2\n"
             "CompilerEndIf", []),
            ("else-if branch", "CompilerIf #X\n#A = 1\nCompilerElseIf #Y\n#A = 2\n"
             "CompilerEndIf", []),
            ("select cases", "CompilerSelect #OS\nCompilerCase 1\n#A = 1\nCompilerCase 2\n"
             "#A = 2\nCompilerDefault\n#A = 3\nCompilerEndSelect", []),
            ("outer and nested branch", "#A = 1\nCompilerIf Not Defined(A, #PB_Constant)\n"
             "#A = 2\nCompilerEndIf", []),
            ("hoisted out of both branches", "#A = 1\n#A = 2\nCompilerIf #X\nCompilerElse\n"
             "CompilerEndIf", [(2, "defined twice")]),
            ("separate modules", "DeclareModule M\n#A = 1\nEndDeclareModule\nModule M\n"
             "EndModule\n#A = 2", []),
            ("module and its declare part", "DeclareModule M\n#A = 1\nEndDeclareModule\n"
             "Module M\n#A = 2\nEndModule", [(5, "in module m")]),
            ("enumeration member against a constant", "Enumeration\n#A\n#B\nEndEnumeration\n"
             "#B = 5", [(5, "#B")]),
            ("enumeration member with the same value", "Enumeration\n#A\n#B\nEndEnumeration\n"
             "#B = 1", []),
            ("same enumeration in two branches", "CompilerIf #X\nEnumeration\n#A\n#B\n"
             "EndEnumeration\nCompilerElse\nEnumeration\n#B\n#A\nEndEnumeration\n"
             "CompilerEndIf", []),
            ("hoisted enumerations that differ", "Enumeration\n#A\n#B\nEndEnumeration\n"
             "Enumeration\n#B\n#A\nEndEnumeration", [(6, "#B"), (7, "#A")]),
            ("members in branches inside one enumeration", "Enumeration\n#A\nCompilerIf #X\n"
             "#B\n#C\nCompilerElse\n#D\n#C\nCompilerEndIf\n#E\nEndEnumeration", []),
            ("named enumeration continues", "Enumeration Ids\n#A\nEndEnumeration\n"
             "Enumeration Ids\n#B\nEndEnumeration\n#B = 1", []),
            ("named enumeration continues, clash", "Enumeration Ids\n#A\nEndEnumeration\n"
             "Enumeration Ids\n#B\nEndEnumeration\n#B = 0", [(7, "#B")]),
            ("enumeration from an unknown base", "Enumeration #PB_Event_FirstCustomValue\n#A\n"
             "#B\nEndEnumeration\nEnumeration #PB_Event_FirstCustomValue\n#B\nEndEnumeration",
             [(6, "#B")]),
            ("binary enumeration", "EnumerationBinary\n#F1\n#F2\n#F3\nEndEnumeration\n"
             "#F3 = 4", []),
            ("runtime enumeration", "Runtime Enumeration 1\n#W\nEndEnumeration\n#W = 2",
             [(4, "#W")]),
            ("structure twice", "Structure P\nx.i\nEndStructure\nStructure p\ny.i\n"
             "EndStructure", [(4, "structure p is defined twice")]),
            ("structure twice with the same body", "Structure P\nx.i\nEndStructure\n"
             "Structure P\nx.i\nEndStructure", []),
            ("structure per branch", "CompilerIf #X\nStructure P\nx.i\nEndStructure\n"
             "CompilerElse\nStructure P\nx.l\nEndStructure\nCompilerEndIf", []),
            ("procedure twice", "Procedure A()\nEndProcedure\nProcedureC.s a(x)\n"
             "EndProcedure", [(3, "procedure a() is defined twice")]),
            ("procedure per branch", "CompilerIf #X\nProcedure A()\nEndProcedure\nCompilerElse\n"
             "Procedure A()\nEndProcedure\nCompilerEndIf", []),
            ("procedure in a module and in the main code", "DeclareModule M\nEndDeclareModule\n"
             "Module M\nProcedure Init()\nEndProcedure\nEndModule\nProcedure Init()\n"
             "EndProcedure", []),
            ("procedure inside a macro body", "Macro Make()\nProcedure A()\nEndProcedure\n"
             "EndMacro\nProcedure A()\nEndProcedure", []),
            ("constant without a value", "#Event_Gadget\n#A = 1", [(1, "has no value")]),
        ])

    def test_declares(self):
        self.run_cases([
            ("called, no procedure", "Declare Foo()\nFoo()", [(1, "Declare Foo()")]),
            ("called by address", "Declare Foo()\nx = @Foo()", [(1, "no procedure Foo")]),
            ("never called: accepted", "Declare Foo()\nDeclareC.s Bar(x)", []),
            ("procedure present", "Declare.s Foo(a$)\nFoo(\"\")\nProcedure.s Foo(a$)\n"
             "EndProcedure", []),
            ("string declare keyword", "Declare$ Foo()\nFoo()", [(1, "Foo")]),
            ("procedure in a compiler branch", "Declare Foo()\nFoo()\nCompilerIf #X\n"
             "Procedure Foo()\nEndProcedure\nCompilerEndIf", []),
            ("module declare, module procedure", "DeclareModule M\nDeclare Foo()\n"
             "EndDeclareModule\nModule M\nProcedure Foo()\nEndProcedure\nEndModule\nM::Foo()",
             []),
            ("module declare, procedure only in the main code", "DeclareModule M\nDeclare Foo()\n"
             "EndDeclareModule\nModule M\nEndModule\nProcedure Foo()\nEndProcedure\nM::Foo()",
             [(2, "in module m")]),
            ("main declare for a module procedure", "DeclareModule M\nDeclare Foo()\n"
             "EndDeclareModule\nModule M\nProcedure Foo()\nEndProcedure\nEndModule\n"
             "Declare Foo()\nFoo()", [(8, "in the main code")]),
            ("module declare used through UseModule", "DeclareModule M\nDeclare Foo()\n"
             "EndDeclareModule\nModule M\nEndModule\nUseModule M\nFoo()", [(2, "module m")]),
        ])

    def test_module_references(self):
        module = "DeclareModule M\n#C = 1\nStructure S\nx.i\nEndStructure\nDeclare Foo()\n" \
                 "Global Dim Table(3)\nMacro Twice(x) : x * 2 : EndMacro\nEndDeclareModule\n" \
                 "Module M\nStructure Hidden\nx.i\nEndStructure\nProcedure Foo()\nEndProcedure\n" \
                 "Procedure Bar()\nEndProcedure\nEndModule\n"
        self.run_cases([
            ("unknown module", "x = Nope::Foo()", [(1, "module Nope not found")]),
            ("unknown module, constant", "x = Nope::#C", [(1, "module Nope not found")]),
            ("spaced double colon", "a :: b", []),
            ("public items", module + "M::Foo()\nx = M::#C\ny.M::S\nM::Table(1) = 2\n"
             "z = M::Twice(2)\np = M::@Foo()", []),
            ("private procedure", module + "M::Bar()", [(19, "M::Bar is not a public")]),
            ("private procedure by address", module + "p = M::@Bar()", [(19, "M::Bar")]),
            ("constant not public", module + "x = M::#D", [(19, "M::#D is not a public")]),
            ("type not public", module + "Define y.M::Hidden", [(19, "M::Hidden")]),
            ("module names ignore case", module + "m::foo()", []),
            ("guarded by Defined", "CompilerIf Defined(Ext, #PB_Module)\nExt::Go()\n"
             "CompilerEndIf", []),
            ("guarded by Defined, else-if", "CompilerIf #A\nCompilerElseIf Defined(Ext, "
             "#PB_Module)\nx = Ext::#Go\nCompilerEndIf", []),
            ("inside a macro body", "Macro Go()\nNope::Run()\nEndMacro", []),
        ])

    def test_main_items_in_modules(self):
        self.run_cases([
            ("main constant in a module", "#C = 1\nDeclareModule M\nEndDeclareModule\n"
             "Module M\nx = #C\nEndModule", [(5, "#C is defined only in the main code")]),
            ("main constant in a declare part", "#C = 1\nDeclareModule M\nDim a(#C)\n"
             "EndDeclareModule\nModule M\nEndModule", [(3, "#C")]),
            ("module has its own", "#C = 1\nDeclareModule M\n#C = 2\nEndDeclareModule\n"
             "Module M\nx = #C\nEndModule", []),
            ("UseModule makes it visible", "#C = 1\nDeclareModule N\n#C = 1\n"
             "EndDeclareModule\nModule N\nEndModule\nDeclareModule M\nEndDeclareModule\n"
             "Module M\nUseModule N\nx = #C\nEndModule", []),
            ("built-in looking constant", "#PB_Gadget_Extra = 1\nDeclareModule M\n"
             "EndDeclareModule\nModule M\nx = #PB_Gadget_Extra\nEndModule", []),
            ("main constant under a condition", "CompilerIf Not Defined(C, #PB_Constant)\n"
             "#C = 1\nCompilerEndIf\nDeclareModule M\nEndDeclareModule\nModule M\nx = #C\n"
             "EndModule", []),
            ("qualified use", "#C = 1\nDeclareModule M\n#C = 1\nEndDeclareModule\n"
             "DeclareModule N\nEndDeclareModule\nModule N\nx = M::#C\nEndModule\n"
             "Module M\nEndModule", []),
            ("main structure in a module", "Structure P\nx.i\nEndStructure\nDeclareModule M\n"
             "EndDeclareModule\nModule M\nProcedure F(*p.P)\nEndProcedure\nEndModule",
             [(7, "structure P is defined only in the main code")]),
            ("main structure extended", "Structure P\nx.i\nEndStructure\nDeclareModule M\n"
             "Structure Q Extends P\ny.i\nEndStructure\nEndDeclareModule\nModule M\n"
             "EndModule", [(5, "structure P")]),
            ("built-in field types", "Structure P\nx.i\nEndStructure\nDeclareModule M\n"
             "EndDeclareModule\nModule M\nDefine a.i, b.s, c.Point\nEndModule", []),
            ("macro body in a module", "#C = 1\nDeclareModule M\nEndDeclareModule\nModule M\n"
             "Macro X()\n#C\nEndMacro\nEndModule", []),
        ])

    REFERENCE = ("Procedure Foo()\nEndProcedure\nProcedure Bar()\nEndProcedure\n"
                 "DeclareModule M\nDeclare Get()\nEndDeclareModule\nModule M\n"
                 "Procedure Get()\nEndProcedure\nProcedure Own()\nEndProcedure\nEndModule\n"
                 "Foo() : Bar()\n")

    def test_missing_procedures(self):
        ref = self.REFERENCE
        self.run_cases([
            ("call of a removed procedure", "Foo()", ref, [(1, "Foo() is called")]),
            ("address of a removed procedure", "x = @Foo()", ref, [(1, "Foo()")]),
            ("procedure kept", "Procedure Foo()\nEndProcedure\nFoo()", ref, []),
            ("kept in another branch", "CompilerIf #X\nProcedure Foo()\nEndProcedure\n"
             "CompilerEndIf\nFoo()", ref, []),
            ("never in the original", "Other()", ref, []),
            ("built-in name", "OpenWindow(0, 0, 0, 1, 1, \"\")", ref, []),
            ("array of that name", "Dim Foo(10)\nFoo(1) = 2", ref, []),
            ("global array of that name", "Global NewList Bar()\nForEach Bar() : Next", ref,
             []),
            ("prototype variable", "Prototype P()\nGlobal Foo.P = 0\nFoo()", ref, []),
            ("macro of that name", "Macro Foo() : EndMacro\nFoo()", ref, []),
            ("call inside a macro body", "Macro Go()\nFoo()\nEndMacro", ref, []),
            ("imported function", "ImportC \"lib.a\"\nFoo(a)\nEndImport\nFoo(1)", ref, []),
            ("method call", "*obj\\Foo()", ref, []),
            ("structure field", "Structure S\nFoo.i\nEndStructure", ref, []),
            ("module procedure removed", "DeclareModule M\nDeclare Get()\nEndDeclareModule\n"
             "Module M\nEndModule\nM::Get()", ref,
             [(2, "Declare Get() has no procedure"), (6, "M::Get() is called")]),
            ("module procedure kept", "DeclareModule M\nDeclare Get()\nEndDeclareModule\n"
             "Module M\nProcedure Get()\nEndProcedure\nEndModule\nM::Get()", ref, []),
            ("main code cannot see a private one", "Own()", ref, []),
            ("module calls its own removed procedure", "DeclareModule M\nEndDeclareModule\n"
             "Module M\nOwn()\nEndModule", ref, [(4, "Own()")]),
            ("module cannot see the main procedure", "DeclareModule M\nEndDeclareModule\n"
             "Module M\nFoo()\nEndModule", ref, []),
        ], with_reference=True)

    def test_reference_shows_built_ins(self):
        """What the original program shows too is a built-in item defined again."""
        self.run_cases([
            ("main constant in a module, as in the original", "#WM_X = 5\nDeclareModule M\n"
             "EndDeclareModule\nModule M\nx = #WM_X\nEndModule",
             "#WM_X = 5\nDeclareModule M\nEndDeclareModule\nModule M\nx = #WM_X\nEndModule",
             []),
            ("built-in constant defined again later, as in the original",
             "x = #WM_X\n#WM_X = 5", "x = #WM_X\n#WM_X = 5", []),
            ("constant moved behind its use", "x = #C\n#C = 5", "#C = 5\nx = #C",
             [(1, "#C is used before its definition")]),
            ("main constant in a module, hoisted there", "#C = 5\nDeclareModule M\n"
             "EndDeclareModule\nModule M\nx = #C\nEndModule",
             "DeclareModule M\nEndDeclareModule\nModule M\n#C = 5\nx = #C\nEndModule",
             [(5, "#C is defined only in the main code")]),
        ], with_reference=True)

    def test_cut_statements(self):
        module = "DeclareModule Mod\nDeclare Get()\nEndDeclareModule\nModule Mod\n" \
                 "Procedure Get()\nEndProcedure\nEndModule\n"
        self.run_cases([
            ("module name, then colon and name", module + "x = Mod\n:Get()",
             [(8, "statement cut apart")]),
            ("module name and colon, then colon and name", module + "x = Mod:\n:Get()",
             [(8, "statement cut apart")]),
            ("cut inside parentheses", module + "x = Str(Mod\nGet())",
             [(8, "statement cut apart"), (8, "parentheses"), (9, "parentheses")]),
            ("cut before an address", module + "x = Str(Mod\n@Get())",
             [(8, "statement cut apart"), (8, "parentheses"), (9, "parentheses")]),
            ("line starting with double colon", "x = Other\n::Get()",
             [(1, "statement cut apart"), (2, "without a module name")]),
            ("line ending with double colon", "x = Mod::", [(1, "'::' without a name")]),
            ("label with an empty statement", module + "Start:\n: Get()", []),
            ("plain variable at a line end", "x = Color\n:y = 1", []),
            ("parentheses open", "x = Foo(1, 2", [(1, "parentheses do not balance")]),
            ("parentheses closed too often", "x = Foo(1))", [(1, "parentheses")]),
            ("parentheses over continued lines", "x = Foo(1,\n 2,\n 3)", []),
            ("unbalanced in a macro body", "Macro Open\n(\nEndMacro", []),
            ("string not closed", 'a$ = "abc\nb = 1', [(1, "string not closed")]),
            ("strings that close", 'a$ = ~"say \\"hi\\" ; not a comment"\nb$ = "it\'s"\n'
             "c = ';' + ':'", []),
        ])

    def test_block_structure(self):
        self.run_cases([
            ("enumeration without its end", "Enumeration\n#A\nx = 1",
             [(3, "only constants can stand in an Enumeration")]),
            ("stray end", "#A = 1\nEndEnumeration", [(2, "EndEnumeration without")]),
            ("macro without its end", "Macro A()\nx", [(1, "Macro has no EndMacro")]),
            ("structure without its end", "Structure S\nx.i\nProcedure F()\nEndProcedure",
             [(3, "Procedure inside Structure")]),
            ("module without its end", "DeclareModule M\n#A = 1",
             [(1, "DeclareModule m has no EndDeclareModule")]),
            ("condition without its end", "CompilerIf #A\nx = 1",
             [(1, "compiler condition is not closed")]),
            ("stray CompilerEndIf", "CompilerEndIf", [(1, "CompilerEndIf without")]),
            ("interface method named like a keyword", "Interface I\nEndEnumeration()\n"
             "Next(a.l)\nEndInterface", []),
            ("one body, headers per branch", "CompilerIf #A\nImportC \"a.lib\"\nCompilerElse\n"
             "ImportC \"b.lib\"\nCompilerEndIf\nFoo(x)\nEndImport", []),
            ("structure headers per branch", "CompilerIf #A\nStructure S\nCompilerElse\n"
             "Structure S Extends T\nCompilerEndIf\nx.i\nEndStructure", []),
        ])

    def test_definition_order(self):
        self.run_cases([
            ("constant used before its definition", "x = #A\n#A = 1",
             [(1, "#A is used before its definition (line 2)")]),
            ("reported once", "x = #A\ny = #A\n#A = 1", [(1, "#A is used before")]),
            ("defined first", "#A = 1\nx = #A", []),
            ("never defined: built in", "x = #PB_Any", []),
            ("earlier definition in a branch", "CompilerIf #X\n#A = 1\nCompilerEndIf\n"
             "x = #A\n#A = 2", []),
            ("later definition only in a branch", "x = #A\nCompilerIf #X\n#A = 1\n"
             "CompilerEndIf", []),
            ("use under a Defined() test", "CompilerIf Defined(A, #PB_Constant)\nx = #A\n"
             "CompilerEndIf\n#A = 1", []),
            ("module sees a used module's earlier definition", "DeclareModule N\n#A = 1\n"
             "EndDeclareModule\nModule N\nEndModule\nDeclareModule M\nEndDeclareModule\n"
             "Module M\nUseModule N\nx = #A\n#A = 2\nEndModule", []),
            ("macro heading a Structure line before its definition", "Structure S\n"
             "Pad(4)\nEndStructure\nMacro Pad(n) : _pad.b[n] : EndMacro",
             [(2, "macro Pad is used in a Structure before its definition (line 4)")]),
            ("macro defined first", "Macro Pad(n) : _pad.b[n] : EndMacro\nStructure S\n"
             "Pad(4)\nArray a.i(3)\nEndStructure", []),
        ])

    def test_include_binary(self):
        self.write("data/x.png", "")
        self.write("sub/y.png", "")
        self.run_cases([
            ("present", 'DataSection\nImg: : IncludeBinary "data/x.png"\nEndDataSection', []),
            ("missing", 'DataSection\nImg: : IncludeBinary "data/nope.png"\nEndDataSection',
             [(2, "IncludeBinary file not found: " + os.path.join(self.dir, "data/nope.png"))]),
            ("label on the line before", 'DataSection\nImg:\n  IncludeBinary "nope.png"\n'
             "EndDataSection", [(3, "IncludeBinary file not found")]),
            ("backslashes and letter case", 'IncludeBinary "DATA\\X.PNG"', []),
            ("IncludePath in force", 'IncludePath "sub"\nIncludeBinary "y.png"', []),
            ("IncludePath cleared", 'IncludePath "sub"\nIncludePath ""\nIncludeBinary "y.png"',
             [(3, "not found")]),
            ("compiler file path", 'IncludeBinary #PB_Compiler_FilePath + "data/x.png"', []),
            ("user constant", '#Data$ = "data" + #PS$\nIncludeBinary #Data$ + "x.png"', []),
            ("user constant redefined", '#D$ = "sub/"\n#D$ = "data/"\nIncludeBinary #D$ + '
             '"x.png"', [(2, "#D$ is defined twice")]),
            ("argument not evaluable", "IncludeBinary Str(1) + \".png\"", []),
            ("unknown constant", 'IncludeBinary #Somewhere + "x.png"', []),
            ("drive letter", 'IncludeBinary "C:\\img\\x.png"', []),
            ("compiler home not known", 'IncludeBinary #PB_Compiler_Home + "x.png"', []),
            ("include left over", 'XIncludeFile "lib.pbi"', [(1, "included file not found")]),
        ])


class CommandLineTest(TempDirTest):
    """`LINE: message` lines and the exit code, for files in the encodings the tool writes."""

    def run_main(self, args):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = build_check.main(args)
        return status, out.getvalue()

    def test_encodings_and_line_ends(self):
        broken = 'a$ = "caf\u00e9"\r\n#A = 1\r\n#A = 2\r\n'
        cases = [
            ("8-bit, CR LF", broken.encode("cp1252")),
            ("UTF-8 with a mark, CR LF", b"\xef\xbb\xbf" + broken.encode("utf-8")),
            ("UTF-8, CR only", broken.replace("\r\n", "\r").encode("utf-8")),
        ]
        for name, data in cases:
            with self.subTest(name):
                path = os.path.join(self.dir, "out.pb")
                with open(path, "wb") as handle:
                    handle.write(data)
                status, text = self.run_main([path])
                self.assertEqual(status, 1)
                self.assertEqual(text.splitlines(), [
                    "3: constant #A is defined twice in the main code on the same compiler "
                    "branch (first at line 2)"])

    def test_clean_file_and_reference(self):
        output = self.write("out.pb", "Procedure Foo()\nEndProcedure\nFoo()\n")
        reference = self.write("naive.pb", "Procedure Foo()\nEndProcedure\nFoo()\n")
        self.assertEqual(self.run_main(["--reference", reference, output]), (0, ""))
        output = self.write("out.pb", "Foo()\n")
        status, text = self.run_main(["--reference", reference, output])
        self.assertEqual(status, 1)
        self.assertTrue(text.startswith("1: Foo() is called"), text)


class MergeTest(TempDirTest):

    def merge(self, main):
        warnings = []
        lines = naive_merge.Merger(home="", warn=warnings.append).merge(
            os.path.join(self.dir, main))
        return [line for line in lines if line.strip()], warnings

    def test_include_resolution(self):
        cases = [
            ("relative to the including file",
             {"main.pb": 'XIncludeFile "lib/a.pbi"\nEnd', "lib/a.pbi": 'XIncludeFile "b.pbi"',
              "lib/b.pbi": "b = 1", "b.pbi": "wrong = 1"},
             ["b = 1", "End"]),
            ("IncludePath replaces the path",
             {"main.pb": 'IncludePath "one"\nIncludePath "two"\nIncludeFile "a.pbi"',
              "one/a.pbi": "one = 1", "two/a.pbi": "two = 1"},
             ['; IncludePath "one"', '; IncludePath "two"', "two = 1"]),
            ("empty IncludePath clears it",
             {"main.pb": 'IncludePath "one"\nIncludePath ""\nIncludeFile "a.pbi"',
              "one/a.pbi": "one = 1", "a.pbi": "here = 1"},
             ['; IncludePath "one"', '; IncludePath ""', "here = 1"]),
            ("relative IncludePath from the file holding it",
             {"main.pb": 'XIncludeFile "lib/a.pbi"\nIncludeFile "c.pbi"',
              "lib/a.pbi": 'IncludePath "inc"', "lib/inc/c.pbi": "c = 1"},
             ['; IncludePath "inc"', "c = 1"]),
            ("XIncludeFile reads a file once, IncludeFile every time",
             {"main.pb": 'XIncludeFile "a.pbi"\nXIncludeFile "A.pbi"\nIncludeFile "a.pbi"',
              "a.pbi": "a = 1"},
             ["a = 1", "a = 1"]),
            ("the main file counts as read",
             {"main.pb": 'XIncludeFile "a.pbi"\nm = 1', "a.pbi": 'XIncludeFile "main.pb"\na = 1'},
             ["a = 1", "m = 1"]),
            ("constant path, last definition read wins",
             {"main.pb": 'CompilerIf #Win\n#Sep = "\\"\nCompilerElse\n#Sep = "/"\n'
              'CompilerEndIf\nXIncludeFile "lib" + #Sep + "a.pbi"', "lib/a.pbi": "a = 1"},
             ["CompilerIf #Win", '#Sep = "\\"', "CompilerElse", '#Sep = "/"', "CompilerEndIf",
              "a = 1"]),
            ("compiler file path of the including file",
             {"main.pb": 'XIncludeFile "lib/a.pbi"',
              "lib/a.pbi": 'XIncludeFile #PB_Compiler_FilePath + "b.pbi"', "lib/b.pbi": "b = 1"},
             ["b = 1"]),
            ("backslashes and letter case",
             {"main.pb": 'XIncludeFile "LIB\\A.PBI"', "lib/a.pbi": "a = 1"}, ["a = 1"]),
            ("statements around an include on one line",
             {"main.pb": 'CompilerIf #True : XIncludeFile "a.pbi" : CompilerEndIf ; note',
              "a.pbi": "a = 1"},
             ["CompilerIf #True", "a = 1", "CompilerEndIf"]),
            ("include in a macro body stays text",
             {"main.pb": 'Macro M()\nXIncludeFile "a.pbi"\nEndMacro', "a.pbi": "a = 1"},
             ["Macro M()", 'XIncludeFile "a.pbi"', "EndMacro"]),
            ("comments and lines stay",
             {"main.pb": "; head\n\nx = 1 ; tail\r\ny = 2"},
             ["; head", "x = 1 ; tail", "y = 2"]),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                self.setUp()
                for path, text in files.items():
                    self.write(path, text)
                lines, warnings = self.merge("main.pb")
                self.assertEqual(lines, expected)
                self.assertEqual(warnings, [])

    def test_missing_include_is_reported(self):
        self.write("main.pb", 'x = 1\nXIncludeFile "gone.pbi"\ny = 2')
        lines, warnings = self.merge("main.pb")
        self.assertEqual(lines, ["x = 1", '; naive_merge: missing include: XIncludeFile '
                                 '"gone.pbi"', "y = 2"])
        self.assertEqual(warnings, ["naive_merge: missing include: %s:2: gone.pbi"
                                    % os.path.join(self.dir, "main.pb")])

    def test_nesting_is_bounded(self):
        self.write("main.pb", 'IncludeFile "loop.pbi"')
        self.write("loop.pbi", 'x = 1\nIncludeFile "loop.pbi"')
        lines, warnings = self.merge("main.pb")
        self.assertEqual(len(lines), naive_merge.MAX_DEPTH - 1)
        self.assertEqual(len(warnings), 1)
        self.assertIn("nested too deeply", warnings[0])

    def test_include_binary_becomes_absolute(self):
        self.write("main.pb", 'XIncludeFile "lib/a.pbi"')
        self.write("lib/a.pbi", 'DataSection\nImg: : IncludeBinary "img/x.png" ; logo\n'
                   'EndDataSection')
        self.write("lib/img/x.png", "")
        lines, warnings = self.merge("main.pb")
        self.assertEqual(lines[1], 'Img: : IncludeBinary "%s"'
                         % os.path.join(self.dir, "lib", "img", "x.png"))
        self.assertEqual(warnings, [])

    def test_missing_binary_gets_the_path_looked_at(self):
        self.write("main.pb", 'IncludePath "inc"\nIncludeBinary "gone.png"')
        lines, warnings = self.merge("main.pb")
        self.assertEqual(lines[1], 'IncludeBinary "%s"' % os.path.join(self.dir, "inc", "gone.png"))
        self.assertEqual(len(warnings), 1)
        self.assertIn("missing binary include", warnings[0])

    def test_merge_then_check_from_elsewhere(self):
        """A naive merge written to another folder still finds its binaries."""
        self.write("proj/main.pb", 'IncludePath "inc"\nXIncludeFile "a.pbi"\n'
                   'IncludeBinary "logo.png"')
        self.write("proj/inc/a.pbi", 'IncludeBinary "pic.png"\n#A = 1')
        self.write("proj/inc/pic.png", "")
        self.write("proj/inc/logo.png", "")
        output = os.path.join(self.dir, "elsewhere", "naive.pb")
        os.makedirs(os.path.dirname(output))
        self.assertEqual(naive_merge.main([os.path.join(self.dir, "proj/main.pb"), output]), 0)
        self.assertEqual(build_check.check_file(output, home=""), [])


FAKE_TOOL = """
import sys
sys.path.insert(0, %r)
import naive_merge
source, output = sys.argv[1], sys.argv[2]
sys.stdin.readline()
with open(output, "w") as handle:
    if "bad" in source:
        handle.write("#A = 1\\n#A = 2\\n")
    else:
        handle.write("\\n".join(naive_merge.Merger().merge(source)))
"""


class CorpusRunTest(TempDirTest):
    """The runner on a two-file corpus, with a stand-in tool that breaks one of them."""

    def run_corpus(self, expected_failures):
        self.write("corpus/MANIFEST.tsv", "dir\trepo\tcommit\tlicense\tmain_files\n"
                   'p\tr\tc\tl\tgood.pb "bad one.pb"\n')
        self.write("corpus/p/good.pb", 'XIncludeFile "lib.pbi"\nFoo()')
        self.write("corpus/p/lib.pbi", "Procedure Foo()\nEndProcedure")
        self.write("corpus/p/bad one.pb", "x = 1")
        tool = self.write("tool.py", FAKE_TOOL % os.path.dirname(os.path.abspath(__file__)))
        out = io.StringIO()
        with mock.patch.dict(corpus_test.EXPECTED_FAILURES, expected_failures, clear=True):
            with contextlib.redirect_stdout(out):
                status = corpus_test.main([os.path.join(self.dir, "corpus"), tool,
                                           sys.executable])
        return status, out.getvalue()

    def test_verdicts(self):
        cases = [
            ("unexpected failure", {}, 1, ["p/good.pb: ok", "p/bad one.pb: FAIL",
                                           "2: constant #A is defined twice"]),
            ("expected failure", {"p/bad one.pb": "clash"}, 0,
             ["p/bad one.pb: expected failure", "why: clash", "1 of 2 main files build"]),
            ("listed but builds now", {"p/bad one.pb": "clash", "p/good.pb": "old"}, 1,
             ["p/good.pb: FAIL (listed as an expected failure, but it builds now)"]),
            ("listed but not in the manifest", {"p/bad one.pb": "clash", "p/gone.pb": "x"}, 1,
             ["p/gone.pb is listed as an expected failure but is not in the manifest"]),
        ]
        for name, expected_failures, status, parts in cases:
            with self.subTest(name):
                got_status, text = self.run_corpus(expected_failures)
                self.assertEqual(got_status, status, text)
                for part in parts:
                    self.assertIn(part, text)


class CorpusTestHelpersTest(TempDirTest):

    def test_manifest_main_files_split_as_a_shell_would(self):
        self.write("MANIFEST.tsv", "dir\trepo\tcommit\tlicense\tmain_files\tn\n"
                   'p\tr\tc\tl\ta.pb "b c/d.pb"\t3\n')
        self.assertEqual(corpus_test.manifest_mains(self.dir),
                         [("p/a.pb", os.path.join(self.dir, "p", "a.pb")),
                          ("p/b c/d.pb", os.path.join(self.dir, "p", "b c/d.pb"))])

    def test_line_numbers_do_not_count_in_comparisons(self):
        self.assertEqual(corpus_test.comparable("#A is defined twice (first at line 12)"),
                         corpus_test.comparable("#A is defined twice (first at line 40)"))


if __name__ == "__main__":
    unittest.main()
