#!/usr/bin/env python3
"""Unit tests for the same-program check and its corpus runner.

    python3 tests/buildcheck/same_program_test.py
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

import same_program as sp  # noqa: E402
import same_program_corpus  # noqa: E402


def layout(functions, constants=(), structures=(), declares=None):
    """An output in the tool's layout; declares None leaves the Declares block out."""
    lines = [";- Created with Kelvarin v1.2 by Lenno"]
    for title, body in (("Constants", constants), ("Structures", structures)):
        if body:
            lines += [";{ " + title] + list(body) + [";}"]
    if declares is not None:
        lines += [";{ Declares"] + list(declares) + [";}"]
    lines += [";{ Functions"] + list(functions) + [";}"]
    return "\r\n".join(lines) + "\r\n"


def log(*removed):
    lines = [";{ Removed Functions"]
    lines += ["; %03d  :  %s [  ] " % (n, name) for n, name in enumerate(removed, 1)]
    lines += [";}", ";{ Statistics ( Level | Calls | Name | Parameter )", ";}"]
    return "\r\n".join(lines) + "\r\n"


class SameProgramTest(unittest.TestCase):
    """Each case: the project's files (main.pb first), the output's lines (or a layout), the
    removed procedures, and the failures expected as {kind: count}."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="sameprogram-test.")
        self.addCleanup(shutil.rmtree, self.dir)

    def write(self, name, text, encoding="utf-8"):
        path = os.path.join(self.dir, name)
        if not os.path.isdir(os.path.dirname(path)):
            os.makedirs(os.path.dirname(path))
        with open(path, "w", encoding=encoding, newline="") as handle:
            handle.write(text)
        return path

    def check(self, files, output, removed=()):
        for name, text in files.items():
            self.write("proj/" + name, text)
        if isinstance(output, list):
            output = layout(output)
        out = self.write("out/Kel_main.pb", output)
        self.write("out/Kel_main.pb.log", log(*removed))
        return sp.check(os.path.join(self.dir, "proj/main.pb"), out, home="")

    def run_cases(self, cases):
        for name, files, output, removed, expected in cases:
            with self.subTest(name):
                shutil.rmtree(self.dir)
                os.mkdir(self.dir)
                result = self.check(files, output, removed)
                got = {kind: len(details) for kind, details in result.failures.items()}
                self.assertEqual(got, expected, result.failures)

    def test_nothing_lost(self):
        main = "x = 1 : y = 2 ; note\nProcedure Foo()\n  Debug 1\nEndProcedure\nFoo()\nz = 3"
        kept = ["x = 1", "y = 2", "Procedure Foo()", "Debug 1", "EndProcedure", "Foo()", "z = 3"]
        self.run_cases([
            ("the same statements", {"main.pb": main}, kept, (), {}),
            ("white space, comments and colons differ",
             {"main.pb": "x = 1 :   y=2\nProcedure Foo() ; c\nDebug 1\nEndProcedure\n"
              "Foo() : z = 3"}, kept, (), {}),
            ("continued line joined", {"main.pb": "x = Max(1,\n  2)"}, ["x = Max(1, 2)"], (),
             {}),
            ("statement lost", {"main.pb": main}, kept[:1] + kept[2:], (), {sp.LOST: 1}),
            ("order changed", {"main.pb": main}, kept[1:2] + kept[:1] + kept[2:], (),
             {sp.ORDER: 1}),
            ("removed procedure", {"main.pb": main.replace("Foo()\nz", "z")},
             ["x = 1", "y = 2", "z = 3"], ("Foo",), {}),
            ("procedure gone, not in the log", {"main.pb": main.replace("Foo()\nz", "z")},
             ["x = 1", "y = 2", "z = 3"], (), {sp.LOST: 3}),
            ("Declare given way to the tool's own",
             {"main.pb": "Declare Foo()\nFoo()\nProcedure Foo()\nEndProcedure"},
             layout(["Foo()", "Procedure Foo()", "EndProcedure"], declares=["Declare Foo (  ) "]),
             (), {}),
            ("include merged in place",
             {"main.pb": 'a = 1\nXIncludeFile "lib/a.pbi"\nb = 2', "lib/a.pbi": "c = 3"},
             ["a = 1", "c = 3", "b = 2"], (), {}),
            ("labels", {"main.pb": "Start:\nAgain: x = 1\nDataSection\nL: : Data.l 1 : Data.l 2\n"
                                   "EndDataSection"},
             ["Start:", "Again:", "x = 1", "DataSection", "L: : Data.l 1 : Data.l 2",
              "EndDataSection"], (), {}),
            ("keywords with a colon behind", {"main.pb": "Select a\nDefault: x = 1\nEndSelect\n"
                                                 "If a : b = 1 : Else: c = 2 : EndIf"},
             ["Select a", "Default", "x = 1", "EndSelect", "If a", "b = 1", "Else", "c = 2",
              "EndIf"], (), {}),
            ("macro without parameters before a colon", {"main.pb": "Macro Lock\nx = 0\n"
                                                            "EndMacro\nLock: y = 1"},
             ["Macro Lock", "x = 0", "EndMacro", "Lock", "y = 1"], (), {}),
            ("label without its colon", {"main.pb": "Again: x = 1\nGoto Again"},
             ["Again", "x = 1", "Goto Again"], (), {sp.LABEL: 1}),
            ("inline assembler line", {"main.pb": "! mov eax, 1 ; x : y\na = 1"},
             ["! mov eax, 1 ; x : y", "a = 1"], (), {}),
            ("text beyond U+00FF written as ?", {"main.pb": '\ufeffa$ = "\u2764"'},
             ['a$ = "?"'], (), {sp.ENCODING: 1}),
        ])

    def test_allowed_moves(self):
        main = ("x = 1\n#A = 1\nStructure P\nv.i\nEndStructure\nEnumeration\n#E1\n#E2\n"
                "EndEnumeration\ny = 2\nCompilerIf #X\n#B = 2\nCompilerEndIf\n#C = 3")
        self.run_cases([
            ("constants and structures in front",
             {"main.pb": main},
             layout(["x = 1", "y = 2", "CompilerIf #X", "#B = 2", "CompilerEndIf"],
                    constants=["#A = 1", "Enumeration", "#E1", "#E2", "EndEnumeration",
                               "#C = 3"], structures=["Structure P", "v.i", "EndStructure"]),
             (), {}),
            ("all in place", {"main.pb": main},
             ["x = 1", "#A = 1", "Structure P", "v.i", "EndStructure", "Enumeration", "#E1",
              "#E2", "EndEnumeration", "y = 2", "CompilerIf #X", "#B = 2", "CompilerEndIf",
              "#C = 3"], (), {}),
            ("front constants out of order", {"main.pb": main},
             layout(["x = 1", "y = 2", "CompilerIf #X", "#B = 2", "CompilerEndIf"],
                    constants=["#C = 3", "#A = 1", "Enumeration", "#E1", "#E2",
                               "EndEnumeration"], structures=["Structure P", "v.i",
                                                              "EndStructure"]),
             (), {sp.ORDER: 1}),
            ("code moved to the front", {"main.pb": "x = 1\ny = 2"},
             layout(["y = 2"], constants=["x = 1"]), (), {sp.ORDER: 1}),
            ("enumeration with the same header kept in place after one moved",
             {"main.pb": "Enumeration 1\n#A\nEndEnumeration\nEnumeration 1\nCompilerIf #X\n#B\n"
              "CompilerEndIf\nEndEnumeration"},
             layout(["Enumeration 1", "CompilerIf #X", "#B", "CompilerEndIf",
                     "EndEnumeration"], constants=["Enumeration 1", "#A", "EndEnumeration"]),
             (), {}),
        ])

    def test_rewrites(self):
        lib = os.path.join(self.dir, "proj", "lib")
        self.run_cases([
            ("IncludeBinary named from the output's folder",
             {"main.pb": 'XIncludeFile "lib/a.pbi"', "lib/a.pbi": 'IncludeBinary "d/e.bin"',
              "lib/d/e.bin": ""},
             ['IncludeBinary "../proj/lib/d/e.bin"'], (), {}),
            ("IncludeBinary named by Wine's drive and backslashes",
             {"main.pb": 'XIncludeFile "lib/a.pbi"', "lib/a.pbi": 'IncludeBinary "d/e.bin"'},
             ['IncludeBinary "Z:%s"' % os.path.join(lib, "d", "e.bin").replace("/", "\\")],
             (), {}),
            ("IncludeBinary left as written names another file",
             {"main.pb": 'XIncludeFile "lib/a.pbi"', "lib/a.pbi": 'IncludeBinary "d/e.bin"'},
             ['IncludeBinary "d/e.bin"'], (), {sp.LOST: 1}),
            ("IncludeBinary from a file constant, through a constant",
             {"main.pb": 'XIncludeFile "lib/a.pbi"',
              "lib/a.pbi": '#D$ = #PB_Compiler_FilePath + "d/"\nIncludeBinary #D$ + "e.bin"'},
             ['#D$ = #PB_Compiler_FilePath + "../proj/lib/" + "d/"',
              'IncludeBinary #D$ + "e.bin"'], (), {}),
            ("IncludeBinary through a constant left as it is",
             {"main.pb": 'XIncludeFile "lib/a.pbi"',
              "lib/a.pbi": '#D$ = #PB_Compiler_FilePath + "d/"\nIncludeBinary #D$ + "e.bin"'},
             ['#D$ = #PB_Compiler_FilePath + "d/"', 'IncludeBinary #D$ + "e.bin"'], (),
             {sp.FILE_CONSTANT: 1, sp.LOST: 1}),
            ("file path written from the output's place",
             {"main.pb": 'XIncludeFile "lib/a.pbi"',
              "lib/a.pbi": 'LoadImage(0, #PB_Compiler_FilePath + "icons/a.png")'},
             ['LoadImage(0, #PB_Compiler_FilePath + "../proj/lib/" + "icons/a.png")'], (), {}),
            ("file path as an absolute literal",
             {"main.pb": 'XIncludeFile "lib/a.pbi"', "lib/a.pbi": "f$ = #PB_Compiler_FilePath"},
             ['f$ = "%s/"' % lib], (), {}),
            ("file path as Wine's absolute literal",
             {"main.pb": 'XIncludeFile "lib/a.pbi"', "lib/a.pbi": "f$ = #PB_Compiler_FilePath"},
             ['f$ = "Z:%s\\"' % lib.replace("/", "\\")], (), {}),
            ("file path left as it is", {"main.pb": 'f$ = #PB_Compiler_FilePath + "a.png"'},
             ['f$ = #PB_Compiler_FilePath + "a.png"'], (), {sp.FILE_CONSTANT: 1}),
            ("file and file name", {"main.pb": 'XIncludeFile "lib/a.pbi"',
                                    "lib/a.pbi": "Debug #PB_Compiler_File\n"
                                                 "Debug #PB_Compiler_Filename"},
             ['Debug #PB_Compiler_FilePath + "../proj/lib/a.pbi"', 'Debug "a.pbi"'], (), {}),
            ("file name left as it is", {"main.pb": "Debug #PB_Compiler_Filename"},
             ["Debug #PB_Compiler_Filename"], (), {sp.FILE_CONSTANT: 1}),
            ("line number left as it is", {"main.pb": "Debug #PB_Compiler_Line"},
             ["Debug #PB_Compiler_Line"], (), {}),
            ("include-only constant written as its value",
             {"main.pb": 'XIncludeFile "a.pbi"', "a.pbi": "CompilerIf #PB_Compiler_IsMainFile "
              "And #X\nx = 1\nCompilerEndIf\nf = #PB_Compiler_IsIncludeFile"},
             ["CompilerIf #False And #X", "x = 1", "CompilerEndIf", "f = #True"], (), {}),
            ("include-only constant left as it is",
             {"main.pb": 'XIncludeFile "a.pbi"', "a.pbi": "f = #PB_Compiler_IsIncludeFile"},
             ["f = #PB_Compiler_IsIncludeFile"], (), {sp.FLAG_CONSTANT: 1}),
            ("main file's own use", {"main.pb": "f = #PB_Compiler_IsMainFile"},
             ["f = #PB_Compiler_IsMainFile"], (), {}),
            ("file constant in a macro body is text",
             {"main.pb": 'XIncludeFile "a.pbi"', "a.pbi": "Macro Here\n#PB_Compiler_File\n"
              "EndMacro"}, ["Macro Here", "#PB_Compiler_File", "EndMacro"], (), {}),
        ])

    def test_reading_as_the_compiler(self):
        self.run_cases([
            ("escape-string include skipped",
             {"main.pb": 'XIncludeFile ~"lib\\\\a.pbi"\nb = 2', "lib/a.pbi": "a = 1"},
             ["b = 2"], (), {sp.ESCAPE_INCLUDE: 1}),
            ("escape-string include merged",
             {"main.pb": 'XIncludeFile ~"lib\\\\a.pbi"\nb = 2', "lib/a.pbi": "a = 1"},
             ["a = 1", "b = 2"], (), {}),
            ("the file beside the holding file",
             {"main.pb": 'XIncludeFile "lib/a.pbi"', "lib/a.pbi": 'XIncludeFile "b.pbi"',
              "lib/b.pbi": "right = 1", "b.pbi": "wrong = 1"},
             ["right = 1"], (), {}),
            ("another file merged",
             {"main.pb": 'XIncludeFile "lib/a.pbi"', "lib/a.pbi": 'XIncludeFile "b.pbi"',
              "lib/b.pbi": "right = 1", "b.pbi": "wrong = 1"},
             ["wrong = 1"], (), {sp.OTHER_FILE: 1}),
            ("code cut with an unreached procedure",
             {"main.pb": "Procedure A()\nEndProcedure\nCompilerIf #Mac\nProcedure.q B.q, x)\n"
              "EndProcedure\nCompilerEndIf\nx = 1"},
             ["CompilerEndIf", "x = 1"], ("A",), {sp.CUT: 3}),
            ("only its own lines go with an unreached procedure",
             {"main.pb": "Procedure A()\nEndProcedure\nCompilerIf #Mac\nProcedure.q B.q, x)\n"
              "EndProcedure\nCompilerEndIf\nx = 1"},
             ["CompilerIf #Mac", "Procedure.q B.q, x)", "EndProcedure", "CompilerEndIf",
              "x = 1"], ("A",), {}),
        ])

    def test_include_demos(self):
        lib = ("Procedure Lib()\nEndProcedure\nCompilerIf #PB_Compiler_IsMainFile\n"
               "OpenWindow(0, 0, 0, 9, 9, \"demo\")\nLib()\nCompilerEndIf\n")
        kept = ["Procedure Lib()", "EndProcedure"]
        demo = ["CompilerIf #PB_Compiler_IsMainFile", 'OpenWindow(0, 0, 0, 9, 9, "demo")',
                "Lib()", "CompilerEndIf"]
        self.run_cases([
            ("demo left out", {"main.pb": 'XIncludeFile "lib.pbi"\nLib()', "lib.pbi": lib},
             kept + ["Lib()"], (), {}),
            ("demo live", {"main.pb": 'XIncludeFile "lib.pbi"\nLib()', "lib.pbi": lib},
             kept + demo + ["Lib()"], (), {sp.DEMO: 1}),
            ("demo in a main file's own block",
             {"main.pb": lib + "CompilerIf #PB_Compiler_IsIncludeFile\nx = 1\nCompilerEndIf"},
             kept + demo + ["CompilerIf #PB_Compiler_IsIncludeFile", "x = 1",
                            "CompilerEndIf"], (), {}),
            ("decided in every spelling",
             {"main.pb": 'XIncludeFile "a.pbi"',
              "a.pbi": "CompilerIf Not #pb_compiler_isincludefile\nd1()\nCompilerEndIf\n"
                       "CompilerIf (#PB_Compiler_IsMainFile = #True)\nd2()\nCompilerEndIf\n"
                       "CompilerIf #PB_Compiler_IsMainFile <> 0\nd3()\nCompilerEndIf"},
             ["d1()", "d2()", "d3()"], (), {sp.DEMO: 3}),
            ("else branch of a demo kept without its Compiler lines",
             {"main.pb": 'XIncludeFile "a.pbi"',
              "a.pbi": "CompilerIf #PB_Compiler_IsMainFile\ndemo()\nCompilerElseIf #X\n"
                       "x()\nCompilerElse\nlib()\nCompilerEndIf"},
             ["CompilerIf #X", "x()", "CompilerElse", "lib()", "CompilerEndIf"], (), {}),
            ("include in a demo that does not exist",
             {"main.pb": 'XIncludeFile "a.pbi"',
              "a.pbi": 'CompilerIf #PB_Compiler_IsMainFile\nXIncludeFile "gone.pbi"\n'
                       'XIncludeFile "main.pb"\nCompilerEndIf\na = 1'},
             ["a = 1"], (), {}),
            ("nested in a demo", {"main.pb": 'XIncludeFile "a.pbi"',
                                  "a.pbi": "CompilerIf #PB_Compiler_IsMainFile\nCompilerIf #X\n"
                                           "x()\nCompilerEndIf\nCompilerEndIf"},
             ["CompilerIf #X", "x()", "CompilerEndIf"], (), {sp.DEMO: 1}),
        ])

    def test_defined_answers(self):
        twice = ("CompilerIf Defined(Opt, #PB_Constant)\nlabel$ = \"second\"\nCompilerElse\n"
                 "label$ = \"first\"\nCompilerEndIf")
        self.run_cases([
            ("constant in place", {"main.pb": "CompilerIf Defined(A, #PB_Constant)\n"
                                              "CompilerEndIf\n#A = 1"},
             ["CompilerIf Defined(A, #PB_Constant)", "CompilerEndIf", "#A = 1"], (), {}),
            ("constant moved in front of the test",
             {"main.pb": "CompilerIf Defined(A, #PB_Constant)\nCompilerEndIf\n#A = 1"},
             layout(["CompilerIf Defined(A, #PB_Constant)", "CompilerEndIf"],
                    constants=["#A = 1"]), (), {sp.DEFINED: 1}),
            ("enumeration member moved in front",
             {"main.pb": "CompilerIf Not Defined(B, #PB_Constant)\nCompilerEndIf\n"
                         "Enumeration\n#B\nEndEnumeration"},
             layout(["CompilerIf Not Defined(B, #PB_Constant)", "CompilerEndIf"],
                    constants=["Enumeration", "#B", "EndEnumeration"]), (), {sp.DEFINED: 1}),
            ("procedure declared in front",
             {"main.pb": "CompilerIf Defined(Language, #PB_Procedure)\nCompilerEndIf\n"
                         "Procedure Language()\nEndProcedure\nLanguage()"},
             layout(["CompilerIf Defined(Language, #PB_Procedure)", "CompilerEndIf",
                     "Procedure Language()", "EndProcedure", "Language()"],
                    declares=["Declare Language (  ) "]), (), {sp.DEFINED: 1}),
            ("procedure without a front Declare",
             {"main.pb": "CompilerIf Defined(Language, #PB_Procedure)\nCompilerEndIf\n"
                         "Procedure Language()\nEndProcedure\nLanguage()"},
             layout(["CompilerIf Defined(Language, #PB_Procedure)", "CompilerEndIf",
                     "Procedure Language()", "EndProcedure", "Language()"], declares=[]),
             (), {}),
            ("structure moved in front",
             {"main.pb": "CompilerIf Defined(P, #PB_Structure)\nCompilerEndIf\n"
                         "Structure P\nx.i\nEndStructure"},
             layout(["CompilerIf Defined(P, #PB_Structure)", "CompilerEndIf"],
                    structures=["Structure P", "x.i", "EndStructure"]), (), {sp.DEFINED: 1}),
            ("module constant named with its module",
             {"main.pb": "DeclareModule M\n#A = 1\nEndDeclareModule\n"
                         "CompilerIf Defined(M::A, #PB_Constant)\nCompilerEndIf"},
             ["DeclareModule M", "#A = 1", "EndDeclareModule",
              "CompilerIf Defined(M::A, #PB_Constant)", "CompilerEndIf"], (), {}),
            ("one file included twice with a constant between",
             {"main.pb": 'IncludeFile "opt.pbi"\n#Opt = 1\nIncludeFile "opt.pbi"',
              "opt.pbi": twice},
             layout(twice.split("\n") * 2, constants=["#Opt = 1"]), (), {sp.DEFINED: 1}),
            ("the same, the constant in place",
             {"main.pb": 'IncludeFile "opt.pbi"\n#Opt = 1\nIncludeFile "opt.pbi"',
              "opt.pbi": twice},
             twice.split("\n") + ["#Opt = 1"] + twice.split("\n"), (), {}),
        ])

    def test_removed_procedures_still_named(self):
        def case(name, macro_and_use, expected, removed=("Target",)):
            return (name, {"main.pb": macro_and_use}, macro_and_use.split("\n"), removed,
                    expected)
        self.run_cases([
            case("call", "Target()", {sp.CALLED: 1}),
            case("address", "x = @Target()", {sp.CALLED: 1}),
            case("module call", "x = M::Target()", {sp.CALLED: 1}),
            case("method and field", "*o\\Target()\nx = s\\Target", {}),
            case("declared, not called", "Declare Target()", {}),
            case("still defined", "Procedure Target()\nEndProcedure\nTarget()", {}),
            case("renaming macro", "Macro MessageRequester\nTarget\nEndMacro\n"
                 "MessageRequester(1)", {sp.MACRO: 1}),
            case("address in a macro body", "Macro Go()\nx = @Target()\nEndMacro", {sp.MACRO: 1}),
            case("pattern with a prefix", "Macro PB_(Function)\nDraw::mac_#Function\nEndMacro",
                 {sp.MACRO: 1}, ("mac_TextWidth", "Other")),
            case("pattern with a suffix", "Macro G(Name)\nName#_Get()\nEndMacro",
                 {sp.MACRO: 1}, ("Width_Get", "Width_Set")),
            case("pattern on both sides", "Macro G(Name)\nPre#Name#Post()\nEndMacro",
                 {sp.MACRO: 2}, ("PreAPost", "PreBPost", "PreC")),
            case("argument taken by address", "Macro AsMethode(MethodeName)\n"
                 "PokeI(*v, @MethodeName())\nEndMacro\nAsMethode(Target)", {sp.MACRO: 1}),
            case("argument called", "Macro PB(Function)\nFunction\nEndMacro\n"
                 "PB(Target)(1)", {sp.MACRO: 1}),
            case("argument through a module", "Macro AsMethode(MethodeName)\n"
                 "@MethodeName()\nEndMacro\nOOP::AsMethode(Target)", {sp.MACRO: 1}),
            case("argument is an expression", "Macro Twice(v)\nv * 2\nEndMacro\n"
                 "x = Twice(Target + 1)", {}),
            case("parameter named like the procedure", "Macro Show(Target)\nDebug Target\n"
                 "EndMacro\nShow(a)", {}),
            case("string and comment in a macro body", 'Macro Say()\nDebug "Target"'
                 " ; Target()\nEndMacro", {}),
            case("macro without parameters takes no arguments", "Macro Plain\nDebug 1\n"
                 "EndMacro\nx = Plain", {}),
        ])


FAKE_TOOL = """
import sys
source, output = sys.argv[1], sys.argv[2]
sys.stdin.readline()
text = open(source).read()
if "bad" in source:
    text = text.replace("y = 2", "")
open(output, "w").write(";{ Functions\\n" + text + "\\n;}\\n")
open(output + ".log", "w").write(";{ Removed Functions\\n;}\\n")
"""


class CorpusRunTest(unittest.TestCase):
    """The runner on a two-file corpus, with a stand-in tool that loses a statement of one."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="sameprogram-test.")
        self.addCleanup(shutil.rmtree, self.dir)

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        if not os.path.isdir(os.path.dirname(path)):
            os.makedirs(os.path.dirname(path))
        with open(path, "w") as handle:
            handle.write(text)
        return path

    def run_corpus(self, expected, flags=()):
        self.write("corpus/MANIFEST.tsv", "dir\trepo\tcommit\tlicense\tmain_files\n"
                   "p\tr\tc\tl\tgood.pb bad.pb\n")
        self.write("corpus/p/good.pb", "x = 1\ny = 2")
        self.write("corpus/p/bad.pb", "x = 1\ny = 2")
        tool = self.write("tool.py", FAKE_TOOL)
        out = io.StringIO()
        with mock.patch.dict(same_program_corpus.EXPECTED_FAILURES, expected, clear=True):
            with contextlib.redirect_stdout(out):
                status = same_program_corpus.main(list(flags) + [
                    os.path.join(self.dir, "corpus"), tool, sys.executable])
        return status, out.getvalue()

    def test_verdicts(self):
        lost = ("p/bad.pb", sp.LOST)
        cases = [
            ("unexpected failure", {}, 1, ["p/good.pb: ok", "p/bad.pb: FAIL",
                                           "statement lost: FAIL, 1"]),
            ("expected failure", {lost: "why"}, 0, ["statement lost: expected, 1",
                                                    "2 main files checked, 4 statements"]),
            ("listed but passes now", {lost: "why", ("p/good.pb", sp.DEMO): "old"}, 1,
             ["include demo block live: FAIL (listed as an expected failure, but it passes"]),
            ("listed but not in the manifest", {lost: "why", ("p/gone.pb", sp.LOST): "x"}, 1,
             ["p/gone.pb is listed as an expected failure but is not in the manifest"]),
        ]
        for name, expected, status, parts in cases:
            with self.subTest(name):
                got, text = self.run_corpus(expected)
                self.assertEqual(got, status, text)
                for part in parts:
                    self.assertIn(part, text)

    def test_outputs_of_an_earlier_run(self):
        self.write("earlier/2/Kel_bad.pb", ";{ Functions\nx = 1\ny = 2\n;}\n")
        self.write("earlier/2/Kel_bad.pb.log", ";{ Removed Functions\n;}\n")
        status, text = self.run_corpus({}, ["--outputs", os.path.join(self.dir, "earlier")])
        self.assertEqual(status, 0, text)
        self.assertIn("p/bad.pb: ok", text)

    def test_table_of_current_failures(self):
        status, text = self.run_corpus({}, ["--print-expected"])
        self.assertEqual(status, 0)
        table = text[text.index("EXPECTED_FAILURES = {"):]
        namespace = {}
        exec(table, namespace)
        self.assertEqual(namespace["EXPECTED_FAILURES"],
                         {("p/bad.pb", sp.LOST): sp.KIND_REASONS[sp.LOST]})


if __name__ == "__main__":
    unittest.main()
