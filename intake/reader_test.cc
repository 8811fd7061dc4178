/*
 * Tests for the reader. Each test writes source files into a fresh temporary folder, reads the
 * main one through Read (or through RunReadState and ReadSource where the compiler constants need
 * the run's facts), and compares the whole of what comes back in one EXPECT_EQ: the standard error
 * text and the model turned into plain texts by the helpers here. Those parts are the three
 * statement lists, procedure spans, code notes, header places, include records and file-constant
 * records. Table-driven tests take a new TempDir and model per case, so no case sees another's
 * files. The halves test checks, through Described, that a read split across two threads leaves
 * the same model as one thread does.
 */
#include "intake/reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "intake/in_place.h"
#include "intake/includes.h"
#include "intake/second_half.h"
#include "platform/platform.h"
#include "report/diagnostics.h"
#include "tests/support/temp_dir.h"
#include "textio/text_file.h"
#include "textio/text_format.h"

namespace intake {
namespace {

using Texts = std::vector<std::string>;
using Spans = std::vector<std::pair<int, int>>;  // firstLine, lastLine of each procedure

// Copies the list into a vector of strings, so gtest compares two lists whole and prints both when
// they differ.
Texts TextsOf(const model::TextList& list) {
  return Texts(list.begin(), list.end());
}

// One (firstLine, lastLine) pair per procedure record, in record order; both are indexes into
// CodeLines. In the expected tables a procedure still open at the end of its file shows 0 as its
// last line.
Spans SpansOf(const model::AnalysisModel& model) {
  Spans spans;
  for (const model::ProcedureRecord& r : model.Procedures) {
    spans.emplace_back(r.firstLine, r.lastLine);
  }
  return spans;
}

// Puts `end` behind every line, the last one included, so a written file always ends in a line
// end: {"a", "b"} with "\n" gives "a\nb\n".
std::string Join(const Texts& lines, const std::string& end) {
  std::string out;
  for (const std::string& line : lines) {
    out += line + end;
  }
  return out;
}

// A UTF-16LE file with its mark, from 8-bit text of Latin-1 characters.
std::string Utf16Le(const std::string& text) {
  // Each byte becomes the low byte of a 16-bit unit with a zero high byte, behind the FF FE mark:
  // "ab" gives FF FE 61 00 62 00. This holds only for single-byte characters, so the texts given
  // to it must be 8-bit text, one byte per character.
  std::string out = "\xFF\xFE";
  for (char c : text) {
    out += c;
    out += '\0';
  }
  return out;
}

// A value for the output with "<folder>" or "<file>" at its marks.
std::string Marked(const model::OutputSideText& value) {
  // Walks the marks in order. Each mark's `at` is an offset into value.text; the text from the
  // previous mark up to it is copied, then the placeholder is put in. The marks must come in
  // rising order of `at`. One folder mark at 0 in "logo.png" gives "<folder>logo.png".
  std::string text;
  std::size_t copied = 0;
  for (const model::PlaceMark& mark : value.marks) {
    text += value.text.substr(copied, mark.at - copied) + (mark.file ? "<file>" : "<folder>");
    copied = mark.at;
  }
  return text + value.text.substr(copied);
}

// The text with every backslash written as a slash: paths in messages are written with the
// separator the read state names, which is "/" in the tests that make their own.
std::string Slashed(std::string text) {
  // Expected messages are built from dir.path(), which may hold backslashes; turning every
  // backslash into "/" makes them match messages written with the "/" separator of the test's own
  // read state.
  for (char& c : text) {
    if (c == '\\') {
      c = '/';
    }
  }
  return text;
}

// Reads `path` as the driver does, with the include base set to its folder; returns what
// went to standard error.
std::string Read(model::AnalysisModel& model, const std::string& path,
                 const ReadLimits& limits = {}, ReadState* after = nullptr) {
  // The folder is everything up to and including the last slash or backslash: "/t/x/main.pb" gives
  // "/t/x/". A path with no separator gives npos + 1, which is 0, and so an empty folder.
  ReadState state(path.substr(0, path.find_last_of("\\/") + 1));
  // With `after` given, the fresh state is copied into it and the read runs on that copy, so the
  // caller sees what reading left behind, such as includeBase.
  if (after != nullptr) {
    *after = state;
  }
  ReadState& used = after != nullptr ? *after : state;
  // Warnings and errors go to standard error, so they are captured and returned as one string; the
  // result of ReadSource is dropped, and the tests judge by the messages and the model.
  testing::internal::CaptureStderr();
  (void)ReadSource(model, used, path, limits);
  return testing::internal::GetCapturedStderr();
}

// One file with no includes. Each case checks how its statements are split into the three lists:
// indentation and comments dropped, lines split at colons except inside a data section, continued
// lines joined. It also checks where procedures begin and end, and that a file with no mark reads
// as ANSI.
TEST(Reader, SortsTheStatementsOfOneFile) {
  struct Case {
    const char* name;
    Texts source;
    Texts code;
    Texts constants;
    Texts structures;
    Spans procedures;
  };
  const Case cases[] = {
      {"declares stay in the code, as do names that begin with Declare",
       {"Declare Foo(a)", "DeclareDLL.l Bar()", "DeclaredCount = 1", "DeclareModule M"},
       {"Declare Foo(a)", "DeclareDLL.l Bar()", "DeclaredCount = 1", "DeclareModule M"},
       {},
       {},
       {}},
      {"enumeration block",
       {"Enumeration", "  #A", "Value ; = 1", "EndEnumeration", "EnumerationCount = 2",
        "EnumerationBinary Flags", "  #F", "EndEnumeration"},
       {"EnumerationCount = 2"},
       {"Enumeration", "#A", "Value", "EndEnumeration", "EnumerationBinary Flags", "#F",
        "EndEnumeration"},
       {},
       {}},
      {"structure block keeps its unions, a constant inside goes to the constants",
       {"Structure S", "  StructureUnion", "    a.l", "  EndStructureUnion", "  #X = 1",
        "EndStructure", "y = 1"},
       {"y = 1"},
       {"#X = 1"},
       {"Structure S", "StructureUnion", "a.l", "EndStructureUnion", "EndStructure"},
       {}},
      {"data section keeps colons; its end behind a colon is not seen",
       {"DataSection", "  Data.l 1 : Data.l 2", "  Data.l 3 : EndDataSection", "a = 1 : b = 2"},
       {"DataSection", "Data.l 1 : Data.l 2", "Data.l 3 : EndDataSection", "a = 1 : b = 2"},
       {},
       {},
       {}},
      {"data section opened mid-line acts on the rest of the line",
       {"DataSection : Data.l 1 : Data.l 2", "EndDataSection", "c = 1 : d = 2"},
       {"DataSection", "Data.l 1 : Data.l 2", "EndDataSection", "c = 1", "d = 2"},
       {},
       {},
       {}},
      {"procedure ends",
       {"EndProcedure", "Procedure A()", "  x = 1", "EndProcedure", "Procedure B", "EndProcedure",
        "\tEndProcedure", "Procedure C() : EndProcedure", "Procedure Open()", "y = 1"},
       {"EndProcedure", "Procedure A()", "x = 1", "EndProcedure", "Procedure B", "EndProcedure",
        "EndProcedure", "Procedure C()", "EndProcedure", "Procedure Open()", "y = 1"},
       {},
       {},
       {{1, 3}, {7, 8}, {9, 0}}},
      {"an EndProcedure closes only an open procedure",
       {"Procedure A()", "EndProcedure", "CompilerIf #PB_Compiler_OS = #PB_OS_MacOS",
        "Procedure.q AddDate_Date.q, Type.i, Value.q)", "ProcedureReturn 0", "EndProcedure",
        "CompilerEndIf", "EndProcedure", "Procedure B()", "EndProcedure", "EndProcedure"},
       {"Procedure A()", "EndProcedure", "CompilerIf #PB_Compiler_OS = #PB_OS_MacOS",
        "Procedure.q AddDate_Date.q, Type.i, Value.q)", "ProcedureReturn 0", "EndProcedure",
        "CompilerEndIf", "EndProcedure", "Procedure B()", "EndProcedure", "EndProcedure"},
       {},
       {},
       {{0, 1}, {8, 9}}},
      {"tab indentation and continued lines",
       {"\tProcedure Foo(a,", "\t\tb)\t; note", "\t\tx = a +", "", "\t\tb", "\tEndProcedure\t",
        "\t#Flags = #A |", "\t\t#B", "Foo(1,", "!mov eax, 1", "y = 2 : If a Or ; c", "  b : z = 1",
        "Procedure.s Long(x.s = \"x\",", "*p = 0,", "q.i)", "EndProcedure"},
       {"Procedure Foo(a, b)", "x = a +  b", "EndProcedure", "Foo(1,", "!mov eax, 1", "y = 2",
        "If a Or b", "z = 1", "Procedure.s Long(x.s = \"x\", *p = 0, q.i)", "EndProcedure"},
       {"#Flags = #A | #B"},
       {},
       {{0, 2}, {8, 9}}},
      {"comments, labels and raw lines",
       {"  !int x = 1; // c : d", "  ; only a comment", "", "    ", "Label: ; note", "Start: x = 1",
        "a$ = \"it's\" : b = 2 ; kept", "Macro M() : EndMacro"},
       {"!int x = 1; // c : d", "Label:", "Start", "x = 1", "a$ = \"it's\"", "b = 2", "Macro M()",
        "EndMacro"},
       {},
       {},
       {}},
  };
  // A new temporary folder per case, so each case's main.pb is written afresh.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    model::AnalysisModel model;
    // An empty capture: none of these sources should draw a warning or an error.
    EXPECT_EQ("", Read(model, dir.Write("main.pb", Join(c.source, "\n"))));
    EXPECT_EQ(c.code, TextsOf(model.CodeLines));
    EXPECT_EQ(c.constants, TextsOf(model.ConstantLines));
    EXPECT_EQ(c.structures, TextsOf(model.StructureLines));
    EXPECT_EQ(c.procedures, SpansOf(model));
    // None of these sources starts with a mark, so the model's text format stays ANSI.
    EXPECT_EQ(textio::TextFormat::Ansi, model.textFormat);
  }
}

// CodeLines with their notes: a line kept in place ends in "  <kept>", a Declare line in
// "  <declare>"; a Declare note must carry the key of the name that its line declares.
Texts MarkedCode(const model::AnalysisModel& model) {
  // Every note must name a line of CodeLines, and the notes must come in rising line order;
  // `after` is one past the last note's line. A note out of range fails the expectation and is
  // skipped, so the indexing below stays inside `out`.
  Texts out = TextsOf(model.CodeLines);
  std::size_t after = 0;
  for (const model::CodeNote& note : model.CodeNotes) {
    EXPECT_TRUE(note.line < out.size() && note.line >= after) << "note at " << note.line;
    if (note.line >= out.size()) {
      continue;
    }
    after = note.line + 1;
    // A Declare note must carry the key that DeclaredKey finds on its own line, so a note pinned
    // to the wrong line shows up here even when the texts match.
    if (note.isDeclare) {
      EXPECT_EQ(DeclaredKey(out[note.line]), note.declareKey) << out[note.line];
    }
    out[note.line] += note.isDeclare ? "  <declare>" : "  <kept>";
  }
  return out;
}

// One letter per procedure record: "p" when its header is in place, "f" when a Declare in
// front can stand for it.
std::string HeaderPlaces(const model::AnalysisModel& model) {
  // One letter per procedure record, in record order, so "fp" means the first header can have a
  // Declare in front and the second is in place.
  std::string places;
  for (const model::ProcedureRecord& r : model.Procedures) {
    places += r.headerInPlace ? 'p' : 'f';
  }
  return places;
}

// Statements that would move to ConstantLines or StructureLines stay in CodeLines, noted <kept>,
// when a block holds them or when they name something kept. In the first case "#Top = 1" moves to
// the constants, while "#Pi" inside DeclareModule stays, and so does "#Far = Geo::#Pi", which
// names it.
TEST(Reader, KeepsWhatBelongsToABlockInPlace) {
  struct Case {
    const char* name;
    Texts source;
    Texts code;
    Texts constants;
    Texts structures;
    std::string headers;
  };
  // In the second case both "#Sep$" lines stay, since a CompilerIf holds them. "#Root$" names
  // "#SEP$", a match in another letter case, so it stays, and "#Deep$" names "#Root$". "#Note$"
  // has "#Sep$" only inside a string, and "#Sep" is another name, so both move. In the header
  // case, "fpppfp": B names #KEPT, C calls the macro Twice, D stands inside a CompilerIf, F is in
  // place too, and A and E are not.
  const Case cases[] = {
      {"a module keeps its constants, structures and declares",
       {"DeclareModule Geo", "  #Pi = 3.14", "  Structure Point", "    x.d", "  EndStructure",
        "  Declare.d Area(r.d)", "EndDeclareModule", "Module Geo", "  Procedure.d Area(r.d)",
        "    ProcedureReturn #Pi * r * r", "  EndProcedure", "EndModule", "#Top = 1",
        "Debug Geo::Area(2) : #Far = Geo::#Pi"},
       {"DeclareModule Geo", "#Pi = 3.14  <kept>", "Structure Point  <kept>", "x.d  <kept>",
        "EndStructure  <kept>", "Declare.d Area(r.d)  <declare>", "EndDeclareModule", "Module Geo",
        "Procedure.d Area(r.d)", "ProcedureReturn #Pi * r * r", "EndProcedure", "EndModule",
        "Debug Geo::Area(2)", "#Far = Geo::#Pi  <kept>"},
       {"#Top = 1"},
       {},
       "p"},
      {"what names a kept item stays, names in strings or of another spelling do not",
       {"CompilerIf #PB_Compiler_OS = #PB_OS_Windows", "  #Sep$ = \"\\\"", "CompilerElse",
        "  #Sep$ = \"/\"", "CompilerEndIf", "#Root$ = \"C:\" + #SEP$", "#Note$ = \"#Sep$\"",
        "#Sep = 1", "#Deep$ = #Root$ + \"x\"", "#Char = ':' + ':'"},
       {"CompilerIf #PB_Compiler_OS = #PB_OS_Windows", "#Sep$ = \"\\\"  <kept>", "CompilerElse",
        "#Sep$ = \"/\"  <kept>", "CompilerEndIf", "#Root$ = \"C:\" + #SEP$  <kept>",
        "#Deep$ = #Root$ + \"x\"  <kept>"},
       {"#Note$ = \"#Sep$\"", "#Sep = 1", "#Char = ':' + ':'"},
       {},
       ""},
      {"a structure block moves or stays whole, and what it defines is then in place",
       {"CompilerIf #PB_Compiler_OS = #PB_OS_Windows", "  Structure Handle", "    h.i",
        "  EndStructure", "CompilerEndIf", "Structure Window", "  title$", "  *base.Handle",
        "EndStructure", "Structure Plain", "  x.l", "EndStructure", "#Size = SizeOf(Window)",
        "#Plain = SizeOf(Plain)"},
       {"CompilerIf #PB_Compiler_OS = #PB_OS_Windows", "Structure Handle  <kept>", "h.i  <kept>",
        "EndStructure  <kept>", "CompilerEndIf", "Structure Window  <kept>", "title$  <kept>",
        "*base.Handle  <kept>", "EndStructure  <kept>", "#Size = SizeOf(Window)  <kept>"},
       {"#Plain = SizeOf(Plain)"},
       {"Structure Plain", "x.l", "EndStructure"},
       ""},
      {"an enumeration moves or stays whole, its members and its name then in place",
       {"CompilerIf #Big", "  #Base = 10", "CompilerEndIf", "Enumeration", "  #First",
        "EndEnumeration", "Enumeration Ids #Base", "  #Second", "  Declare Early()",
        "EndEnumeration", "#Third = #Second + 1", "Enumeration ids", "  #Fourth", "EndEnumeration"},
       {"CompilerIf #Big", "#Base = 10  <kept>", "CompilerEndIf", "Enumeration Ids #Base  <kept>",
        "#Second  <kept>", "Declare Early()  <declare>", "EndEnumeration  <kept>",
        "#Third = #Second + 1  <kept>", "Enumeration ids  <kept>", "#Fourth  <kept>",
        "EndEnumeration  <kept>"},
       {"Enumeration", "#First", "EndEnumeration"},
       {},
       ""},
      {"inside a block what the block holds belongs to it, keywords included",
       {"Structure Pad", "  CompilerIf #PB_Compiler_Processor = #PB_Processor_x64", "    pad.l",
        "  CompilerEndIf", "EndStructure", "#After = 1"},
       {},
       {"#After = 1"},
       {"Structure Pad", "CompilerIf #PB_Compiler_Processor = #PB_Processor_x64", "pad.l",
        "CompilerEndIf", "EndStructure"},
       ""},
      {"a closer at depth 0 changes nothing; depth counts every kind of block",
       {"EndModule", "CompilerEndIf", "#A = 1", "Module M", "CompilerSelect #X", "CompilerCase 1",
        "CompilerEndSelect", "#B = 1", "EndModule", "#C = 1"},
       {"EndModule", "CompilerEndIf", "Module M", "CompilerSelect #X", "CompilerCase 1",
        "CompilerEndSelect", "#B = 1  <kept>", "EndModule"},
       {"#A = 1", "#C = 1"},
       {},
       ""},
      {"a header is in place inside a block or when it names a kept item",
       {"CompilerIf 1", "#Kept = 1", "CompilerEndIf", "Macro Twice(x) : x * 2 : EndMacro",
        "Procedure A(a = #PB_Any)", "EndProcedure", "Procedure B(a = #KEPT)", "EndProcedure",
        "Procedure C(n = twice(2))", "EndProcedure", "CompilerIf 1", "Procedure D()",
        "EndProcedure", "CompilerEndIf", "Procedure E()", "EndProcedure",
        "Procedure F(*p.Geo::Point)", "EndProcedure"},
       {"CompilerIf 1",
        "#Kept = 1  <kept>",
        "CompilerEndIf",
        "Macro Twice(x)",
        "x * 2",
        "EndMacro",
        "Procedure A(a = #PB_Any)",
        "EndProcedure",
        "Procedure B(a = #KEPT)",
        "EndProcedure",
        "Procedure C(n = twice(2))",
        "EndProcedure",
        "CompilerIf 1",
        "Procedure D()",
        "EndProcedure",
        "CompilerEndIf",
        "Procedure E()",
        "EndProcedure",
        "Procedure F(*p.Geo::Point)",
        "EndProcedure"},
       {},
       {},
       "fpppfp"},
      {"a macro is text: nothing in it is a header, an include, a block or a declaration",
       {"Procedure Before()", "EndProcedure", "Macro Make(name)", "  #name#_Max = 10",
        "  Structure name#Box", "  Procedure name()", "  Declare name()",
        "  IncludeFile \"none.pbi\"", "  CompilerIf 1", "  EndProcedure", "EndMacro", "#After = 1",
        "#Two = Make(x)"},
       {"Procedure Before()", "EndProcedure", "Macro Make(name)", "#name#_Max = 10",
        "Structure name#Box", "Procedure name()", "Declare name()", "IncludeFile \"none.pbi\"",
        "CompilerIf 1", "EndProcedure", "EndMacro", "#Two = Make(x)  <kept>"},
       {"#After = 1"},
       {},
       "f"},
  };
  // As in the sorting test, but code is compared with its notes and the header places are compared
  // too.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    model::AnalysisModel model;
    EXPECT_EQ("", Read(model, dir.Write("main.pb", Join(c.source, "\n"))));
    EXPECT_EQ(c.code, MarkedCode(model));
    EXPECT_EQ(c.constants, TextsOf(model.ConstantLines));
    EXPECT_EQ(c.structures, TextsOf(model.StructureLines));
    EXPECT_EQ(c.headers, HeaderPlaces(model));
  }
}

// A name asked for with Defined() is never defined in front of where the original defined it.
TEST(Reader, KeepsWhatDefinedAsksForWhereItWasDefined) {
  // In the last case "#Before = 1" stands in front of the Defined() that names it, so it still
  // moves. "#HasBefore" itself asks Defined(), so it stays. In the procedure case, "ppf": Language
  // is asked for before its header, Later after it (in lower case and with spaces), and Free is
  // never asked for.
  struct Case {
    const char* name;
    Texts source;
    Texts code;
    Texts constants;
    Texts structures;
    std::string headers;
  };
  const Case cases[] = {
      {"a constant asked for before it is defined stays, and what names it",
       {"CompilerIf Defined(Options, #PB_Constant)", "  a = 1", "CompilerEndIf", "#Options = 1",
        "#Uses = #Options + 1", "#Other = 2"},
       {"CompilerIf Defined(Options, #PB_Constant)", "a = 1", "CompilerEndIf",
        "#Options = 1  <kept>", "#Uses = #Options + 1  <kept>"},
       {"#Other = 2"},
       {},
       ""},
      {"asked for with its #, or in an enumeration",
       {"x = Defined(#Flag, #PB_Constant)", "Enumeration", "  #Flag", "  #Next", "EndEnumeration",
        "#Flag2 = 3"},
       {"x = Defined(#Flag, #PB_Constant)", "Enumeration  <kept>", "#Flag  <kept>", "#Next  <kept>",
        "EndEnumeration  <kept>"},
       {"#Flag2 = 3"},
       {},
       ""},
      {"a structure asked for",
       {"CompilerIf Not Defined(Point, #PB_Structure)", "CompilerEndIf", "Structure Point", "  x.l",
        "EndStructure", "Structure Size", "  w.l", "EndStructure"},
       {"CompilerIf Not Defined(Point, #PB_Structure)", "CompilerEndIf", "Structure Point  <kept>",
        "x.l  <kept>", "EndStructure  <kept>"},
       {},
       {"Structure Size", "w.l", "EndStructure"},
       ""},
      {"a procedure asked for, before or after its header, gets no Declare in front",
       {"CompilerIf Defined(Language, #PB_Procedure)", "CompilerEndIf", "Declare Language()",
        "Procedure Language()", "EndProcedure", "Procedure Later()", "EndProcedure",
        "Procedure Free()", "EndProcedure", "y = defined ( later , #PB_Procedure )"},
       {"CompilerIf Defined(Language, #PB_Procedure)", "CompilerEndIf",
        "Declare Language()  <declare>", "Procedure Language()", "EndProcedure",
        "Procedure Later()", "EndProcedure", "Procedure Free()", "EndProcedure",
        "y = defined ( later , #PB_Procedure )"},
       {},
       {},
       "ppf"},
      {"a definition that asks Defined() stays; a name asked for after it moves as before",
       {"#Before = 1", "#HasBefore = Defined(Before, #PB_Constant)",
        "z = Defined(Before, #PB_Constant)", "#Undefined = 1"},
       {"#HasBefore = Defined(Before, #PB_Constant)  <kept>", "z = Defined(Before, #PB_Constant)"},
       {"#Before = 1", "#Undefined = 1"},
       {},
       ""},
  };
  // Same checks as the block test: marked code, the two moved lists and one letter per header.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    model::AnalysisModel model;
    EXPECT_EQ("", Read(model, dir.Write("main.pb", Join(c.source, "\n"))));
    EXPECT_EQ(c.code, MarkedCode(model));
    EXPECT_EQ(c.constants, TextsOf(model.ConstantLines));
    EXPECT_EQ(c.structures, TextsOf(model.StructureLines));
    EXPECT_EQ(c.headers, HeaderPlaces(model));
  }
}

// The depth runs on across files: a file included inside a CompilerIf is inside it, and a
// block that a file leaves open goes on in the file that included it.
TEST(Reader, CountsBlocksAcrossIncludeFiles) {
  // win.pbi is read inside main's CompilerIf, so its constant, structure and header are in place
  // ("p"). enum.pbi leaves an Enumeration open, which ends with that file: only "#Open" joins it,
  // not "#Used". opens.pbi leaves "CompilerIf #Late" open, so "#Late = 2" in main is inside it
  // until main's CompilerEndIf. "#Before = 1", read at depth 0, still moves.
  testsupport::TempDir dir;
  dir.Write("win.pbi", Join({"#Win = 1", "Structure W", "  x.l", "EndStructure",
                             "Procedure OnlyWindows()", "EndProcedure"},
                            "\n"));
  dir.Write("opens.pbi", Join({"#Before = 1", "CompilerIf #Late"}, "\n"));
  dir.Write("enum.pbi", Join({"Enumeration", "  #Open"}, "\n"));
  const std::string main = dir.Write(
      "main.pb", Join({"CompilerIf #PB_Compiler_OS = #PB_OS_Windows", "  XIncludeFile \"win.pbi\"",
                       "CompilerEndIf", "#Top = 1", "IncludeFile \"enum.pbi\"", "#Used = #Win",
                       "Procedure Both()", "EndProcedure", "IncludeFile \"opens.pbi\"", "#Late = 2",
                       "CompilerEndIf", "#Last = 3"},
                      "\n"));
  model::AnalysisModel model;
  EXPECT_EQ("", Read(model, main));
  EXPECT_EQ((Texts{"CompilerIf #PB_Compiler_OS = #PB_OS_Windows", "#Win = 1  <kept>",
                   "Structure W  <kept>", "x.l  <kept>", "EndStructure  <kept>",
                   "Procedure OnlyWindows()", "EndProcedure", "CompilerEndIf",
                   "#Used = #Win  <kept>", "Procedure Both()", "EndProcedure", "CompilerIf #Late",
                   "#Late = 2  <kept>", "CompilerEndIf"}),
            MarkedCode(model));
  EXPECT_EQ((Texts{"#Top = 1", "Enumeration", "#Open", "#Before = 1", "#Last = 3"}),
            TextsOf(model.ConstantLines));
  // OnlyWindows is in place, being read inside the CompilerIf; Both, at depth 0, is not.
  EXPECT_EQ("pf", HeaderPlaces(model));
}

TEST(Reader, ReadsAnIncludeAtThePointOfItsStatement) {
  testsupport::TempDir dir;
  dir.Write(
      "a.pbi",
      Join({"#InA = 1", "Structure InA", "EndStructure", "a = 1", "Enumeration", "  #Open"}, "\n"));
  const std::string main =
      dir.Write("main.pb", Join({"#Before = 1", "IncludeFile \"a.pbi\" : x = 1", "#After = 1",
                                 "Structure After", "EndStructure"},
                                "\n"));
  model::AnalysisModel model;
  EXPECT_EQ("", Read(model, main));
  EXPECT_EQ((Texts{"a = 1", "x = 1"}), TextsOf(model.CodeLines));
  EXPECT_EQ((Texts{"#Before = 1", "#InA = 1", "Enumeration", "#Open", "#After = 1"}),
            TextsOf(model.ConstantLines));
  EXPECT_EQ((Texts{"Structure InA", "EndStructure", "Structure After", "EndStructure"}),
            TextsOf(model.StructureLines));
}

// Everything the reader leaves in the model, as text, with each record's places checked
// against its lines.
std::string Described(const model::AnalysisModel& model) {
  // Flattens everything the reader leaves: the three lists, each ended by "--", then the notes,
  // the procedure records, the include paths, and the main file's length, last zero and format.
  // This makes two reads comparable as one string.
  std::string out;
  for (const auto* list : {&model.CodeLines, &model.ConstantLines, &model.StructureLines}) {
    out += Join(TextsOf(*list), "\n") + "--\n";
  }
  for (const model::CodeNote& note : model.CodeNotes) {
    out += std::to_string(note.line) + " " + std::to_string(note.declareKey) +
           (note.isDeclare ? " declare\n" : "\n");
  }
  for (const model::ProcedureRecord& r : model.Procedures) {
    out += r.name + "(" + r.parameters + ") " + std::to_string(r.nameKey) + " " +
           std::to_string(r.returnType) + " " + std::to_string(static_cast<int>(r.kind)) + " " +
           std::to_string(r.firstLine) + "-" + std::to_string(r.lastLine) +
           (r.runtime ? " runtime" : "") + (r.headerInPlace ? " in place" : "") + "\n";
    // A record's header place must give the same text as its firstLine index; its end place, when
    // it has one, must match lastLine. A procedure never closed has no end place.
    EXPECT_EQ(model.CodeLines[static_cast<std::size_t>(r.firstLine)],
              *model.CodeLines.AtPlace(r.headerPlace));
    if (r.endPlace != nullptr) {
      EXPECT_EQ(model.CodeLines[static_cast<std::size_t>(r.lastLine)],
                *model.CodeLines.AtPlace(r.endPlace));
    }
  }
  for (const model::IncludeRecord& include : model.Includes) {
    out += include.path + "\n";
  }
  return out + std::to_string(model.mainLength) + " " + std::to_string(model.mainLastZero) + " " +
         std::to_string(static_cast<int>(model.textFormat));
}

// Random programs, each read whole and in two halves split at its middle, wherever that
// falls: in a procedure, a block, a continued line, a line end of two bytes or a multi-byte
// character. Some programs are mostly lines that the second half takes alone (code, headers,
// EndProcedure), the rest hold every kind of statement, so that a half ends at any of them.
TEST(Reader, ReadsAFileInTwoHalvesAsInOne) {
  // Statements that the second half takes on its own: code, headers and EndProcedure, with colons,
  // comments, strings and a multi-byte character among them.
  const std::vector<std::string> alike = {"Procedure.l P1(a.l, s$)",
                                          "EndProcedure",
                                          "Procedure P2() : x = 1",
                                          "x = P1(1, \"a:b\") : y + 1 ; note",
                                          "  Debug \"caf\xC3\xA9 (1)\"",
                                          "!asm ; x",
                                          "; only a comment",
                                          "",
                                          "Runtime Procedure R()",
                                          "Procedure Mod::Q()",
                                          "EndProcedure : z = 2",
                                          "Debug #PB_Compiler_File",
                                          "y = Defined(P2, #PB_Procedure)"};
  // Every other kind of statement: blocks, a macro, a data section, a Declare, a continued line
  // and a once-only include, so that a half may begin inside any of them.
  const std::vector<std::string> others = {"#C = 1",
                                           "Enumeration",
                                           "  #E1",
                                           "EndEnumeration",
                                           "Structure S",
                                           "  f.l",
                                           "EndStructure",
                                           "Macro M(x)",
                                           "  x + 1",
                                           "EndMacro",
                                           "CompilerIf #True",
                                           "CompilerEndIf",
                                           "Module Mod",
                                           "EndModule",
                                           "DataSection",
                                           "  Data.l 1",
                                           "EndDataSection",
                                           "Declare P1(a.l, s$)",
                                           "a = 1 +",
                                           "  2",
                                           "XIncludeFile \"inc.pbi\""};
  // Three line-end styles, so the middle of a file can fall between the two bytes of a CR LF.
  const char* const ends[] = {"\r\n", "\n", "\r"};
  testsupport::TempDir dir;
  dir.Write("inc.pbi", "Procedure I()\nEndProcedure\n#InInc = 2\n");
  // A fixed seed gives the same 300 programs on every run, so a failing round number can be read
  // again.
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    // One file in four starts with the UTF-8 mark.
    std::string bytes = random() % 4 == 0 ? "\xEF\xBB\xBF" : "";
    // Rounds cycle through 50, 3 and 0 in a hundred lines drawn from `others`; the rest come from
    // `alike`.
    const std::size_t othersInHundred = round % 3 == 0 ? 50 : round % 3 == 1 ? 3 : 0;
    // Between 1 and 80 lines per program.
    const std::size_t count = 1 + random() % 80;
    for (std::size_t i = 0; i < count; ++i) {
      const std::vector<std::string>& from = random() % 100 < othersInHundred ? others : alike;
      bytes += from[random() % from.size()];
      // About one line in twenty ends in a zero byte instead, which in an 8-bit format also ends a
      // line and moves mainLastZero.
      bytes += random() % 20 == 0 ? std::string(1, '\0') : ends[random() % std::size(ends)];
    }
    // A file of its own each time: a run takes a file's size as it was when first asked.
    const std::string main = dir.Write("main" + std::to_string(round) + ".pb", bytes);
    model::AnalysisModel whole;
    model::AnalysisModel halves;
    ReadLimits inHalves;
    // With halvesFrom at 1 any non-empty file may be split, but a split still needs fewer reading
    // threads than processors, so on a single processor both reads run in one thread.
    inHalves.halvesFrom = 1;
    const std::string wholeErrors = Read(whole, main);
    const std::string halvesErrors = Read(halves, main, inHalves);
    // ASSERT stops at the first round whose model or messages differ, naming the round.
    ASSERT_EQ(Described(whole), Described(halves)) << "round " << round;
    ASSERT_EQ(wholeErrors, halvesErrors) << "round " << round;
  }
}

// A half in front of another reads from the first line at or behind its middle up to the line
// where the other starts, and no further; none starts when no line begins in between.
TEST(SecondHalf, StopsAtTheStartOfTheHalfBehindIt) {
  // Each line is 6 bytes, so lines start at 0, 6, 12, 18 and 24. Middle 7 falls inside "b = 2", so
  // the half starts at the next line, 12; end 18 is where "d = 4" starts, so it stops there,
  // having taken only "c = 3".
  testsupport::TempDir dir;
  const std::string path = dir.Write("lines.pb", "a = 1\nb = 2\nc = 3\nd = 4\ne = 5\n");
  SecondHalf half;
  int file = 0;
  ASSERT_TRUE(FindSecondHalf(path, 7, 18, file, half));  // middle in "b = 2", end at "d = 4"
  EXPECT_EQ(half.start, 12);
  ReadSecondHalf(file, textio::TextFormat::Ansi, textio::TextFormat::Ansi, half);
  EXPECT_EQ(half.stop, 18);
  ASSERT_EQ(half.part.CodeLines.size(), 1u);
  EXPECT_EQ(half.part.CodeLines[0], "c = 3");

  // Middle 13 falls inside "c = 3", and the next line starts at 18, which is the end, so no line
  // begins in between and no half starts.
  SecondHalf none;
  EXPECT_FALSE(FindSecondHalf(path, 13, 18, file, none));  // the next line starts at the end
}

// Note: the fixture project. main.pb (UTF-8 with mark, CR LF) pulls in Common.pbi (no mark,
// LF) once although it names it three ways; gui/window.pbi (UTF-16LE, CR) includes its
// neighbour gui/button.pbi (no mark, CR), which is found beside it and leaves an enumeration
// open; IncludePath switches between lib/a and lib/b, whose util.pbi files are two files;
// lib/b/util.pbi includes main.pb again (a cycle), and main.pb names a missing file.
TEST(Reader, ReadsAProjectOfSeveralFiles) {
  testsupport::TempDir dir;
  // The project's folder, ending in "/", as the expected paths and includeBase are built from it.
  const std::string proj = dir.path() + "proj/";
  dir.Write(
      "proj/Common.pbi",
      Join({"#Common = 1", "Procedure Helper()", "  y$ = \"it's\" ; kept", "EndProcedure"}, "\n"));
  dir.Write("proj/gui/window.pbi",
            Utf16Le(Join({"Procedure.l OpenWin(w, h)", "  ProcedureReturn 1", "EndProcedure",
                          "t$ = \"Caf\xE9\"", "IncludeFile \"button.pbi\" : z = 3"},
                         "\r")));
  dir.Write("proj/gui/button.pbi",
            Join({"Structure Button", "  #Inside = 2", "  w.l", "EndStructure",
                  "XIncludeFile \"../Common.pbi\"", "Enumeration 5", "  #Open"},
                 "\r"));
  dir.Write("proj/lib/a/util.pbi", "\xEF\xBB\xBFProcedure UtilA() : EndProcedure\n");
  dir.Write("proj/lib/b/util.pbi",
            Join({"DataSection", "  Data.s \"a:b\" : Data.l 2", "EndDataSection",
                  "IncludeFile \"../../main.pb\"", "!mov eax, 1 ; raw : line"},
                 "\r\n"));
  const std::string main =
      dir.Write("proj/main.pb", "\xEF\xBB\xBF" + Join({"; fixture",
                                                       "#Title = \"Caf\xC3\xA9\"",
                                                       "Enumeration",
                                                       "  #A",
                                                       "  #B",
                                                       "EndEnumeration",
                                                       "XIncludeFile \"Common.pbi\" : x = 1",
                                                       "Structure Pt",
                                                       "  x.l",
                                                       "EndStructure",
                                                       "IncludeFile \"gui/window.pbi\"",
                                                       "XIncludeFile \"Common.pbi\"",
                                                       "XIncludeFile \"common.PBI\"",
                                                       "IncludePath \"lib/a\"",
                                                       "XIncludeFile \"util.pbi\"",
                                                       "IncludePath \"lib/b\"",
                                                       "XIncludeFile \"util.pbi\"",
                                                       "IncludePath \"\"",
                                                       "IncludeFile \"missing.pbi\"",
                                                       "Procedure Main()",
                                                       "  Helper()",
                                                       "EndProcedure",
                                                       "Declare Foo()",
                                                       "Main()"},
                                                      "\r\n"));

  // A state of its own is handed in, so includeBase can be checked once reading is over.
  model::AnalysisModel model;
  ReadState state;
  const std::string errors = Read(model, main, {}, &state);

  // The main file is UTF-8, so every text is held as UTF-8, the UTF-16 file's too.
  EXPECT_EQ((Texts{"#Title = \"Caf\xC3\xA9\"", "Enumeration", "#A", "#B", "EndEnumeration",
                   "#Common = 1", "#Inside = 2", "Enumeration 5", "#Open"}),
            TextsOf(model.ConstantLines));
  EXPECT_EQ(
      (Texts{"Structure Pt", "x.l", "EndStructure", "Structure Button", "w.l", "EndStructure"}),
      TextsOf(model.StructureLines));
  EXPECT_EQ((Texts{
                "Procedure Helper()",         // 0
                "y$ = \"it's\"",              // 1
                "EndProcedure",               // 2
                "x = 1",                      // 3
                "Procedure.l OpenWin(w, h)",  // 4
                "ProcedureReturn 1",          // 5
                "EndProcedure",               // 6
                "t$ = \"Caf\xC3\xA9\"",       // 7
                "z = 3",                      // 8
                "IncludePath \"lib/a\"",      // 9
                "Procedure UtilA()",          // 10
                "EndProcedure",               // 11
                "IncludePath \"lib/b\"",      // 12
                "DataSection",                // 13
                "Data.s \"a:b\" : Data.l 2",  // 14
                "EndDataSection",             // 15
                "!mov eax, 1 ; raw : line",   // 16
                "IncludePath \"\"",           // 17
                "Procedure Main()",           // 18
                "Helper()",                   // 19
                "EndProcedure",               // 20
                "Declare Foo()",              // 21
                "Main()",                     // 22
            }),
            TextsOf(model.CodeLines));
  // The spans follow the numbered lines above: Helper 0-2, OpenWin 4-6, UtilA 10-11 and Main
  // 18-20.
  EXPECT_EQ((Spans{{0, 2}, {4, 6}, {10, 11}, {18, 20}}), SpansOf(model));
  ASSERT_EQ(4u, model.Procedures.size());
  EXPECT_EQ("OpenWin", model.Procedures[1].name);
  EXPECT_EQ('l', model.Procedures[1].returnType);
  EXPECT_EQ("w, h", model.Procedures[1].parameters);

  struct Include {
    std::string path;
    bool onceOnly;
  };
  // One record per include that was not refused as a repeat: the second and third names of
  // Common.pbi, and button.pbi's own XIncludeFile of it, add none. Records are kept even for the
  // cycle and the missing file. Paths found through an IncludePath are joined to it with a
  // backslash.
  const Include includes[] = {
      {proj + "Common.pbi", true},      {proj + "gui/window.pbi", false},
      {proj + "gui/button.pbi", false}, {proj + "lib/a\\util.pbi", true},
      {proj + "lib/b\\util.pbi", true}, {proj + "lib/b\\../../main.pb", false},
      {proj + "missing.pbi", false},
  };
  ASSERT_EQ(std::size(includes), model.Includes.size());
  for (std::size_t i = 0; i < std::size(includes); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(includes[i].path, model.Includes[i].path);
    EXPECT_EQ(includes[i].onceOnly, model.Includes[i].onceOnly);
  }
  // The last IncludePath is empty, so the include base ends back at the main file's folder.
  EXPECT_EQ(proj, state.includeBase);
  EXPECT_EQ(textio::TextFormat::Utf8, model.textFormat);
  // Each at the line of its statement, in a subfolder too, its path with this system's separator.
  EXPECT_EQ(Slashed(proj + "lib/b/util.pbi:4: warning: IncludeFile \"../../main.pb\": include " +
                    "cycle through '" + proj + "main.pb', skipped\n" + main +
                    ":19: warning: IncludeFile \"missing.pbi\": cannot read '" + proj +
                    "missing.pbi': No such file or directory\n"),
            errors);
}

// Note: include-only branches. lib/pack.pbi guards a demo, which includes a file that does not
// exist and calls its own procedure, with #PB_Compiler_IsMainFile; the main file's own block of
// the same kind stays as written, and so does the main file read again as an include would not.
TEST(Reader, DecidesTheIncludeOnlyBranchesOfAnInclude) {
  // In pack.pbi the IsMainFile branch is dropped whole: its missing include is never resolved,
  // DemoOnly is never recorded, and the ElseIf becomes "CompilerIf #Win". "CompilerIf Not ..."
  // reduces to "lib = 1". The "IsIncludeFile = #False" block goes, and the constant left in code
  // reads "#True". main.pb's own block stays as written.
  testsupport::TempDir dir;
  dir.Write("lib/pack.pbi",
            Join({"Procedure Pack()",
                  "EndProcedure",
                  "CompilerIf #PB_Compiler_IsMainFile",
                  "  XIncludeFile \"demo_missing.pbi\"",
                  "  #DemoFile = \"TestPack.zip\"",
                  "  Procedure DemoOnly()",
                  "  EndProcedure",
                  "  CompilerIf #A",
                  "  CompilerEndIf",
                  "  DemoOnly() : Pack()",
                  "CompilerElseIf #Win",
                  "  win = 1",
                  "CompilerElse",
                  "  #Lib = 1",
                  "  other = 1",
                  "CompilerEndIf",
                  "CompilerIf Not #PB_Compiler_IsMainFile : lib = 1 : CompilerEndIf",
                  "CompilerIf #PB_Compiler_IsIncludeFile = #False",
                  "  Demo()",
                  "CompilerEndIf : x = #PB_Compiler_IsIncludeFile"},
                 "\n"));
  const std::string main = dir.Write(
      "main.pb", Join({"XIncludeFile \"lib/pack.pbi\"", "CompilerIf #PB_Compiler_IsMainFile",
                       "  Pack()", "CompilerEndIf", "y = #PB_Compiler_IsMainFile"},
                      "\n"));
  model::AnalysisModel model;
  EXPECT_EQ("", Read(model, main));
  EXPECT_EQ((Texts{"Procedure Pack()", "EndProcedure", "CompilerIf #Win", "win = 1", "CompilerElse",
                   "#Lib = 1  <kept>", "other = 1", "CompilerEndIf", "lib = 1", "x = #True",
                   "CompilerIf #PB_Compiler_IsMainFile", "Pack()", "CompilerEndIf",
                   "y = #PB_Compiler_IsMainFile"}),
            MarkedCode(model));
  // "#Lib = 1" stays in code, noted <kept>, since the CompilerElse holds it, so no constant is
  // moved.
  EXPECT_EQ(Texts{}, TextsOf(model.ConstantLines));
  EXPECT_EQ((Spans{{0, 1}}), SpansOf(model));
  // Only pack.pbi is recorded: the include in the dropped branch was never looked at.
  ASSERT_EQ(1u, model.Includes.size());
}

// Each noted statement of the file constants as "<list> <line>: <uses>", the uses as written.
Texts NotedFileConstants(const model::AnalysisModel& model, const std::string& file) {
  // For each record the list it names is picked, the statement is found there by its place, and
  // each use is cut out of it by offset and length. Each record's file must end in `file`.
  Texts noted;
  for (const model::FileConstantRecord& record : model.FileConstants) {
    const model::TextList& list = record.list == model::StatementList::kCode ? model.CodeLines
                                  : record.list == model::StatementList::kConstants
                                      ? model.ConstantLines
                                      : model.StructureLines;
    const std::string statement(*list.AtPlace(record.place));
    std::string text = record.list == model::StatementList::kCode        ? "code "
                       : record.list == model::StatementList::kConstants ? "constants "
                                                                         : "structures ";
    text += std::to_string(record.line) + ":";
    for (const model::FileConstantUse& use : record.uses) {
      text += " " + statement.substr(use.at, use.length);
    }
    EXPECT_EQ(file, record.file.substr(record.file.size() - file.size()));
    noted.push_back(text);
  }
  return noted;
}

// The file constants in code are noted with the list that holds their statement; those in
// strings, comments and longer names are not, nor the arguments of include statements, which
// are worked out on their own.
TEST(Reader, NotesTheFileConstantsInCode) {
  testsupport::TempDir dir;
  dir.Write("lib/a.pbi", "");
  const std::string main = dir.Write(
      "main.pb",
      Join({"a$ = #PB_Compiler_FilePath + \"#PB_Compiler_File\" ; #PB_Compiler_Filename",
            "#Home$ = #pb_compiler_file + #PB_Compiler_FileName",
            "Structure S : f.s{#PB_Compiler_Line} : EndStructure",
            "b = #PB_Compiler_FilePaths + #PB_Compiler_File$",
            "XIncludeFile #PB_Compiler_FilePath + \"lib/a.pbi\"",
            "IncludePath #PB_Compiler_FilePath : IncludeBinary #PB_Compiler_File", "DataSection",
            "  Icon: : Data.s #PB_Compiler_Filename : IncludeBinary #PB_Compiler_FilePath + \"i\"",
            "EndDataSection"},
           "\n"));
  model::AnalysisModel model;
  EXPECT_EQ("", Read(model, main));
  EXPECT_EQ((Texts{"code 0: #PB_Compiler_FilePath",
                   "constants 0: #pb_compiler_file #PB_Compiler_FileName",
                   "code 5: #PB_Compiler_Filename"}),
            NotedFileConstants(model, "main.pb"));
}

// Note: constant paths. The main file defines #Separator in both branches of a CompilerIf (the
// last one read wins) and reaches lib/util.pbi and lib/deep/x.pbi through #PB_Compiler_FilePath,
// which means the folder of the file that holds the statement. lib/deep/x.pbi carries an
// IncludeBinary behind a label that the output, beside main.pb, must name by its subfolder; an
// IncludePath built from #PB_Compiler_FilePath is in force in the output where assets/pics.pbi
// stands: its IncludeBinary statements are noted with it, for the writer.
TEST(Reader, FollowsPathsBuiltFromConstants) {
  testsupport::TempDir dir;
  dir.Write(
      "lib/util.pbi",
      Join({"XIncludeFile #PB_Compiler_FilePath + \"deep\" + #PS$ + \"x.pbi\"", "util = 1"}, "\n"));
  dir.Write("lib/deep/x.pbi", Join({"deep = 1", "DataSection",
                                    "  Icon: : IncludeBinary \"icon.png\"", "EndDataSection"},
                                   "\n"));
  dir.Write("lib/deep/icon.png", "png");
  dir.Write("assets/pics.pbi", Join({"IncludeBinary \"logo.png\"",
                                     "IncludeBinary #PB_Compiler_FilePath + \"logo.png\""},
                                    "\n"));
  dir.Write("assets/logo.png", "png");
  const std::string main = dir.Write(
      "main.pb",
      Join({"CompilerIf #PB_Compiler_OS = #PB_OS_Windows", "  #Separator = \"\\\"", "CompilerElse",
            "  #Separator = \"/\"", "CompilerEndIf", "#Lib = \"lib\"",
            "XIncludeFile #PB_Compiler_FilePath + #Lib + #Separator + \"util.pbi\"",
            "XIncludeFile \"lib\" + #separator + \"util.pbi\"", "IncludeFile #Later + \"x.pbi\"",
            "#Later = \"never\"", "IncludePath #PB_Compiler_FilePath + \"assets\"",
            "XIncludeFile \"pics.pbi\"", "IncludePath \"\""},
           "\n"));
  model::AnalysisModel model;
  // RunReadState supplies the run's facts (current folder, separator, home) that the compiler
  // constants need; Read's bare state has only the folder.
  ReadState state = RunReadState(main);
  testing::internal::CaptureStderr();
  (void)ReadSource(model, state, main);
  EXPECT_EQ(main + ":9: warning: IncludeFile #Later + \"x.pbi\": cannot evaluate '#Later', " +
                "include skipped\n",
            testing::internal::GetCapturedStderr());
  const std::string logo = CompilerPath(state, dir.path() + "assets/logo.png");
  // deep = 1 and its data section come before "util = 1", since x.pbi is included from util.pbi's
  // first line.
  EXPECT_EQ((Texts{"CompilerIf #PB_Compiler_OS = #PB_OS_Windows", "#Separator = \"\\\"",
                   "CompilerElse", "#Separator = \"/\"", "CompilerEndIf", "deep = 1", "DataSection",
                   "Icon: : IncludeBinary \"icon.png\"", "EndDataSection", "util = 1",
                   "IncludePath #PB_Compiler_FilePath + \"assets\"", "IncludeBinary \"logo.png\"",
                   "IncludeBinary #PB_Compiler_FilePath + \"logo.png\"", "IncludePath \"\""}),
            TextsOf(model.CodeLines));
  // Each IncludeBinary names an existing file; the output's place goes in at the marks.
  struct Noted {
    std::size_t line;
    std::string argument;
    std::string file;
    std::string value;
    std::string includePath;  // "-" when none was set in front of it
  };
  const Noted noted[] = {
      {7, "\"icon.png\"", CompilerPath(state, dir.path() + "lib/deep/icon.png"), "icon.png", "-"},
      {11, "\"logo.png\"", logo, "logo.png", "<folder>assets"},
      {12, "#PB_Compiler_FilePath + \"logo.png\"", logo, "<folder>logo.png", "<folder>assets"},
  };
  ASSERT_EQ(std::size(noted), model.IncludeBinaries.size());
  for (std::size_t i = 0; i < std::size(noted); ++i) {
    SCOPED_TRACE(i);
    const model::IncludeBinaryRecord& record = model.IncludeBinaries[i];
    EXPECT_EQ(noted[i].line, record.line);
    // The record's place and its line index must name the same statement, and argumentAt and
    // argumentLength cut the argument out of it.
    EXPECT_EQ(model.CodeLines[record.line], *model.CodeLines.AtPlace(record.place));
    EXPECT_EQ(noted[i].argument,
              model.CodeLines[record.line].substr(record.argumentAt, record.argumentLength));
    EXPECT_EQ(noted[i].file, record.file);
    EXPECT_TRUE(record.exists);
    EXPECT_EQ(noted[i].value, Marked(record.value));
    EXPECT_EQ(noted[i].includePath,
              record.outputIncludePath.seen ? Marked(record.outputIncludePath.folder) : "-");
  }
  ASSERT_EQ(3u, model.Includes.size());
  // #PB_Compiler_FilePath is the folder's absolute, normal form; the rest is as evaluated.
  EXPECT_EQ(CompilerPath(state, dir.path()) + "lib/util.pbi", model.Includes[0].path);
  EXPECT_EQ(CompilerPath(state, dir.path() + "lib/deep/x.pbi"), model.Includes[1].path);
  // Found through the IncludePath, so the name is joined to its folder with a backslash, as in the
  // project test.
  EXPECT_EQ(dir.path() + "assets\\pics.pbi", model.Includes[2].path);
  EXPECT_EQ(" ", Marked(state.outputIncludePath.folder));  // the last one, "", sets none
}

// Paths written in a UTF-8 or UTF-16 main file, held as UTF-8, reach the system in the bytes
// of the ANSI code page, as they always did, whatever builds them: the files here are named
// so (café.pbi and the euro sign's 80 in Windows-1252), as is the folder déjà.
TEST(Reader, FindsIncludesNamedBeyondAscii) {
  struct Case {
    const char* name;
    std::string main;
    Texts code;
  };
  const std::string utf8 = "\xEF\xBB\xBF";
  const Case cases[] = {
      {"UTF-8 literal",
       utf8 + Join({"XIncludeFile \"caf\xC3\xA9.pbi\"", "XIncludeFile \"\xE2\x82\xAC.pbi\""}, "\n"),
       {"cafe = 1", "euro = 1"}},
      {"UTF-8 literal, constant and compiler constant",
       utf8 + Join({"#Name$ = \"caf\xC3\xA9\"",
                    "XIncludeFile #PB_Compiler_FilePath + #Name$ + \".pbi\""},
                   "\n"),
       {"cafe = 1"}},
      {"UTF-8 IncludePath",
       utf8 + Join({"IncludePath \"d\xC3\xA9j\xC3\xA0\"", "XIncludeFile \"in.pbi\"",
                    "IncludePath \"\""},
                   "\n"),
       {"IncludePath \"d\xC3\xA9j\xC3\xA0\"", "deja = 1", "DataSection",
        "IncludeBinary \"\xC3\xAF"
        "con.bin\"",
        "EndDataSection", "IncludePath \"\""}},
      {"UTF-8 folder",
       utf8 + "XIncludeFile \"d\xC3\xA9j\xC3\xA0/in.pbi\"",
       {"deja = 1", "DataSection",
        "IncludeBinary \"\xC3\xAF"
        "con.bin\"",
        "EndDataSection"}},
      {"UTF-16 literal",
       std::string("\xFF\xFE"
                   "X\0I\0n\0c\0l\0u\0d\0e\0F\0i\0l\0e\0 \0\"\0\xAC\x20.\0p\0b\0i\0\"\0",
                   42),
       {"euro = 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    // Each case gets a fresh folder holding the same three targets; the names use single 8-bit
    // bytes.
    dir.Write("caf\xE9.pbi", "cafe = 1");
    // Named through the platform, as the reader names it: the test's own file writing need
    // not take the ANSI code page.
    const int euro = textio::CreateForWriting(dir.path() + "\x80.pbi");
    textio::WriteLine(euro, "euro = 1", textio::TextFormat::Ansi);
    ASSERT_TRUE(textio::Close(euro));
    dir.Write("d\xE9j\xE0/in.pbi", Join({"deja = 1", "DataSection",
                                         "IncludeBinary \"\xEF"
                                         "con.bin\"",
                                         "EndDataSection"},
                                        "\n"));
    const std::string main = dir.Write("main.pb", c.main);
    model::AnalysisModel model;
    ReadState state = RunReadState(main);
    testing::internal::CaptureStderr();
    // Every case must read with no message at all: each name, however it is built, must find its
    // file.
    EXPECT_TRUE(ReadSource(model, state, main));
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ(c.code, TextsOf(model.CodeLines));
  }
}

TEST(Reader, ReportsAMainSourceItCannotRead) {
  testsupport::TempDir dir;
  dir.Write("folder/x.pbi", "x = 1\n");
  struct Case {
    std::string path;
    std::string reason;
  };
  std::vector<Case> cases = {
      {dir.path() + "missing.pb", "No such file or directory"},
      {dir.path() + "folder", "Is a directory"},
  };
  // Added only where /dev/null exists as a zero-size file that is not regular. UnreadableReason
  // checks that before the empty-file case, so it is reported rather than read as empty.
  if (platform::FileSize("/dev/null") == 0 && !platform::IsRegularFile("/dev/null")) {
    cases.push_back({"/dev/null", "not a regular file"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    model::AnalysisModel model;
    // The main file's problems are errors, prefixed with the program's name, and they set exit
    // code 1.
    EXPECT_EQ("kelvarin: cannot read '" + c.path + "': " + c.reason + "\n", Read(model, c.path));
    EXPECT_EQ(1, report::ExitCode());
    EXPECT_TRUE(model.CodeLines.empty());
    // Reading stops before the format is taken, so the model keeps its own default.
    EXPECT_EQ(textio::TextFormat::Utf8, model.textFormat);
  }
}

TEST(Reader, EmptyFilesAreNoProblem) {
  testsupport::TempDir dir;
  dir.Write("empty.pbi", "");
  model::AnalysisModel model;
  // An empty main file: ReadFile returns before opening it, with no message.
  EXPECT_EQ("", Read(model, dir.Write("empty.pb", "")));
  // The same model read again: the empty include is still recorded, and "x = 1" follows it.
  EXPECT_EQ("", Read(model, dir.Write("main.pb", "IncludeFile \"empty.pbi\"\nx = 1\n")));
  EXPECT_EQ(Texts{"x = 1"}, TextsOf(model.CodeLines));
  EXPECT_EQ(1u, model.Includes.size());
}

TEST(Reader, WarnsAboutIncludesItCannotRead) {
  testsupport::TempDir dir;
  dir.Write("folder/x.pbi", "x = 1\n");
  const std::string main =
      dir.Write("main.pb", "IncludeFile \"folder\" : IncludeFile \"nothing.pbi\"\nx = 1\n");
  model::AnalysisModel model;
  EXPECT_EQ(Slashed(main + ":1: warning: IncludeFile \"folder\": cannot read '" + dir.path() +
                    "folder': Is a directory\n" + main +
                    ":1: warning: IncludeFile \"nothing.pbi\": cannot read '" + dir.path() +
                    "nothing.pbi': No such file or directory\n"),
            Read(model, main));
  EXPECT_EQ(Texts{"x = 1"}, TextsOf(model.CodeLines));
  // An include that cannot be read still leaves its record.
  EXPECT_EQ(2u, model.Includes.size());
}

TEST(Reader, RefusesIncludesNestedDeeperThan256Files) {
  testsupport::TempDir dir;
  // n0.pbi to n299.pbi, each including the next and then setting its own v, so each v comes after
  // its include returns.
  for (int i = 0; i < 300; ++i) {
    dir.Write("n" + std::to_string(i) + ".pbi", "IncludeFile \"n" + std::to_string(i + 1) +
                                                    ".pbi\" : v" + std::to_string(i) + " = 1\n");
  }
  const std::string main = dir.Write("main.pb", "IncludeFile \"n0.pbi\"\n");
  model::AnalysisModel model;
  // The main file and n0 to n254 make 256 files; n255 would be the 257th.
  EXPECT_EQ(Slashed(dir.path() + "n254.pbi:1: warning: IncludeFile \"n255.pbi\": '" + dir.path() +
                    "n255.pbi': includes nested deeper than 256, skipped\n"),
            Read(model, main));
  // When n254 asks for n255, the chain holds main and n0 to n254, 256 files, so n255 is refused.
  // The deepest v is taken first: v254 at 0 and v0 at 254.
  ASSERT_EQ(255u, model.CodeLines.size());
  EXPECT_EQ("v254 = 1", model.CodeLines[0]);
  EXPECT_EQ("v0 = 1", model.CodeLines[254]);
}

TEST(Reader, BoundsTheIncludeReadsOfRepeatedIncludes) {
  // Three includes of b in a, three of c in b: a few bytes that ask for ever more reads.
  testsupport::TempDir dir;
  const std::string three =
      "IncludeFile \"%.pbi\" : IncludeFile \"%.pbi\" : IncludeFile \"%.pbi\"\n";
  // Copies the three-include line with every "%" replaced by the file name to include.
  auto includes = [&three](char name) {
    std::string text = three;
    for (char& c : text) {
      c = c == '%' ? name : c;
    }
    return text;
  };
  dir.Write("a.pbi", includes('b'));
  dir.Write("b.pbi", includes('c'));
  dir.Write("c.pbi", "x = 1\n");
  const std::string main = dir.Write("main.pb", includes('a'));
  model::AnalysisModel model;
  ReadLimits limits;
  // Reads count up in order: a 1, b 2, c 3-5, b 6, c 7-9, b 10, c 11-13, a 14, b 15, c 16-18, b
  // 19, c 20. The 21st read is refused and warned of; every later one is refused without a word.
  limits.maxIncludeReads = 20;  // 3 + 9 + 27 reads are asked for
  std::string warnings = Read(model, main, limits);
  EXPECT_NE(std::string::npos, warnings.find("more than 20 include files read"));
  // One line on standard error: only the first refused read, at maxIncludeReads + 1, is warned of.
  EXPECT_EQ(1, std::count(warnings.begin(), warnings.end(), '\n'));
  // The reads run a b c c c b c c c b c c c, then a b c c c b c: 13 of the 20 are c.
  EXPECT_EQ(13u, model.CodeLines.size());
}

}  // namespace
}  // namespace intake
