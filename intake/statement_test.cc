#include "intake/statement.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "model/text.h"
#include "tests/support/reference_statement.h"

namespace intake {
namespace {

// The statements of one line, split with the data-section flag as given.
std::vector<std::string> Split(const std::string& line, bool inDataSection = false) {
  std::vector<std::string> out;
  LineCursor cursor;
  StartLine(line, cursor);
  while (!cursor.usedUp) {
    out.emplace_back(NextStatement(cursor, inDataSection));
  }
  return out;
}

using Statements = std::vector<std::string>;

TEST(SplitLine, Cases) {
  struct Case {
    const char* name;
    std::string line;
    Statements want;
  };
  const Case cases[] = {
      {"two statements and a comment", "x = 1 : y = 2 ; set both", {"x = 1", "y = 2"}},
      {"label stays whole", "Label:", {"Label:"}},
      {"label with a comment", "  Label: ; note", {"Label:"}},
      {"colon at the end stays", "a = 1 :", {"a = 1 :"}},
      {"label with a statement behind loses its colon", "Start: x = 1", {"Start", "x = 1"}},
      {"spaced double colon gives an empty statement", "a :: b", {"a", "", "b"}},
      {"apostrophe in a string hides no colon",
       "x$ = \"it's\" : y = 2",
       {"x$ = \"it's\"", "y = 2"}},
      {"apostrophe in a string hides no comment", "x$ = \"it's\" ; note", {"x$ = \"it's\""}},
      {"call hidden by parity no more",
       "sql$ = \"WHERE key = '\" + SqlEscape(k$) + \"'\" : n = 1 ; c",
       {"sql$ = \"WHERE key = '\" + SqlEscape(k$) + \"'\"", "n = 1"}},
      {"escape string",
       "s$ = ~\"say \\\"hi\\\" ; not a comment\" ; c",
       {"s$ = ~\"say \\\"hi\\\" ; not a comment\""}},
      {"character constants",
       "If c = ':' : d = ';' : EndIf ; c",
       {"If c = ':'", "d = ';'", "EndIf"}},
      {"module access", "x = Geo::Area(2) : y = 1", {"x = Geo::Area(2)", "y = 1"}},
      {"module constant and pointer type",
       "Protected *n.Node::Object : a = Mod::#Max",
       {"Protected *n.Node::Object", "a = Mod::#Max"}},
      {"module access behind a string name",
       "a$ = Mod::Name$() : b = M2::_x",
       {"a$ = Mod::Name$()", "b = M2::_x"}},
      {"address of a module procedure", "p = Node::@Get() : q = 1", {"p = Node::@Get()", "q = 1"}},
      {"double colon before a digit splits", "a::1", {"a", "", "1"}},
      {"double colon at the start splits", "::a : b", {"", "", "a", "b"}},
      {"many colons behind module access",
       "a = 1 : b = 2 : c = 3 : d = 4 : e = 5 : f = 6 : g = 7 : h = 8 : i = M::F() : j = 9",
       {"a = 1", "b = 2", "c = 3", "d = 4", "e = 5", "f = 6", "g = 7", "h = 8", "i = M::F()",
        "j = 9"}},
      {"colon in a string", "x$ = \"a:b\" : y = 1", {"x$ = \"a:b\"", "y = 1"}},
      {"quoted colon behind a split",
       "a = 1 : b$ = \"x:y\" : c = 2",
       {"a = 1", "b$ = \"x:y\"", "c = 2"}},
      {"empty line", "", {""}},
      {"spaces only", "     ", {""}},
      {"comment only", "  ; just a note", {""}},
      {"tabs are trimmed", "\tx = 1\t:\ty = 2\t", {"x = 1", "y = 2"}},
      {"tabs inside stay", "x =\t1", {"x =\t1"}},
      {"raw C line keeps ; and :", "  !a = b ? c : d; // x", {"!a = b ? c : d; // x"}},
      {"raw line behind a tab", "\t!mov eax, 1 ; x", {"!mov eax, 1 ; x"}},
      {"not raw behind code", "x = 1 : !y", {"x = 1", "!y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, Split(c.line));
  }
}

TEST(SplitLine, TellsWhetherTheLineContinues) {
  struct Case {
    const char* line;
    bool want;
  };
  const Case cases[] = {
      {"Procedure Foo(a,", true},
      {"x = a +", true},
      {"f = #A |", true},
      {"If a And", true},
      {"If a or", true},
      {"If a XOr  ; note", true},
      {"x = a +\t", true},
      {"c = Color", false},
      {"c = Floor", false},
      {"x = #Or", false},
      {"x = *p\\Or", false},
      {"x = \"a,\"", false},
      {"x = \"a,", false},
      {"c = ','", false},
      {"x = a, ; b", true},
      {"x = a ; b,", false},
      {"!mov eax,", false},
      {"x = a -", false},
      {",", true},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LineCursor cursor;
    StartLine(c.line, cursor);
    EXPECT_EQ(c.want, cursor.continues);
  }
}

// Lines of many statements, with quoted colons, character constants, escape strings and module
// separators that fall anywhere among the colons that split them.
TEST(SplitLine, ManyStatementsSplitInOrder) {
  const std::string pieces[] = {"a = 1",      "s$ = \"x:y\"",    "c = ':'",
                                "p = M::F()", "q$ = ~\"\\\":\"", "n = 2"};
  for (std::size_t count = 1; count <= 60; ++count) {
    Statements want;
    std::string line;
    for (std::size_t i = 0; i < count; ++i) {
      want.push_back(pieces[(i + count) % std::size(pieces)]);
      line += (i == 0 ? "" : " : ") + want.back();
    }
    SCOPED_TRACE(line);
    EXPECT_EQ(want, Split(line + " ; note: not split"));
  }
}

TEST(SplitLine, LongRestBehindAColonIsTakenWhole) {
  const std::string tail = "b = " + std::string(400, '1');
  EXPECT_EQ((Statements{"a = 1", tail}), Split("a = 1 : " + tail));
}

TEST(SplitLine, DataSectionKeepsColons) {
  EXPECT_EQ(Statements{"Data.l 1 : Data.l 2"}, Split("Data.l 1 : Data.l 2 ; values", true));
}

TEST(SplitLine, FlagSetByOneStatementActsOnTheRest) {
  LineCursor cursor;
  StartLine("DataSection : Data.l 1 : Data.l 2", cursor);
  EXPECT_EQ("DataSection", NextStatement(cursor, false));
  EXPECT_EQ("Data.l 1 : Data.l 2", NextStatement(cursor, true));
  EXPECT_TRUE(cursor.usedUp);
}

TEST(StatementKey, First14UpperCasedThenTrimmed) {
  struct Case {
    std::string statement;
    std::string want;
  };
  const Case cases[] = {
      {"DataSection", "DATASECTION"},
      {"DataSection   x", "DATASECTION"},
      {"EndEnumeration trailing", "ENDENUMERATION"},
      {"x", "X"},
      {"", ""},
      {"caf\xE9 = 1", "CAF\xC9 = 1"},
      {"\tTab", "\tTAB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(c.want, MakeStatementKey(c.statement).view());
  }
}

TEST(ClassifyStatement, Cases) {
  using K = StatementKind;
  struct Case {
    const char* statement;
    bool inEnumeration;
    bool inStructure;
    K want;
  };
  const Case cases[] = {
      {"", false, false, K::kDrop},
      {"Declare Foo(a)", false, false, K::kDeclare},
      {"DeclareDLL Bar()", false, false, K::kDeclare},
      {"declarecdll.l Baz()", false, false, K::kDeclare},
      {"DeclareC.s Qux()", false, false, K::kDeclare},
      {"Declare$ Name()", false, false, K::kDeclare},
      {"DeclareCDLL$ Name()", false, false, K::kDeclare},
      {"Declare Foo(a)", true, false, K::kDeclare},
      {"Runtime Enumeration", false, false, K::kOpenEnumeration},
      {"Runtime\tEnumeration 5", false, false, K::kOpenEnumeration},
      {"Runtime Foo, Bar()", false, false, K::kCode},
      {"RuntimeEnumeration", false, false, K::kCode},
      {"EndEnumeration()", true, false, K::kConstant},
      {"x = EndEnumeration()", false, false, K::kCode},
      {"EndEnumeration\t", true, false, K::kCloseEnumeration},
      {"EndEnumerationX", true, false, K::kConstant},
      {"EndDataSection()", false, false, K::kCode},
      {"EndDataSection x", false, false, K::kCloseDataSection},
      {"DeclaredCount = 1", false, false, K::kCode},
      {"DeclareModule Foo", false, false, K::kOpenBlock},
      {"EndDeclareModule", false, false, K::kCloseBlock},
      {"Module Foo", false, false, K::kOpenBlock},
      {"EndModule", false, false, K::kCloseBlock},
      {"UseModule Foo", false, false, K::kCode},
      {"ModuleCount = 1", false, false, K::kCode},
      {"CompilerIf #PB_Compiler_OS = #PB_OS_Linux", false, false, K::kOpenBlock},
      {"compilerselect #X", false, false, K::kOpenBlock},
      {"CompilerIf#X", false, false, K::kOpenBlock},
      {"CompilerElse", false, false, K::kCode},
      {"CompilerCase 1", false, false, K::kCode},
      {"CompilerEndIf", false, false, K::kCloseBlock},
      {"CompilerEndSelect", false, false, K::kCloseBlock},
      {"CompilerIfDone = 1", false, false, K::kCode},
      {"Macro Max(a, b)", false, false, K::kOpenMacro},
      {"EndMacro", false, false, K::kCloseMacro},
      {"MacroCount = 1", false, false, K::kCode},
      {"CompilerIf #X", true, false, K::kConstant},
      {"CompilerEndIf", false, true, K::kStructure},
      {"Macro M()", false, true, K::kStructure},
      {"Enumeration", false, false, K::kOpenEnumeration},
      {"enumeration 10", false, false, K::kOpenEnumeration},
      {"EnumerationBinary", false, false, K::kOpenEnumeration},
      {"EnumerationBinary Flags", false, false, K::kOpenEnumeration},
      {"EnumerationCount = 2", false, false, K::kCode},
      {"EnumerationBinaryX = 2", false, false, K::kCode},
      {"EndEnumeration", true, false, K::kCloseEnumeration},
      {"#Max = 10", false, false, K::kConstant},
      {"#Max = 10", false, true, K::kConstant},
      {"Value", true, false, K::kConstant},
      {"IncludeFile \"x.pbi\"", true, false, K::kConstant},
      {"Procedure Foo()", true, false, K::kConstant},
      {"Structure Point", false, false, K::kOpenStructure},
      {"Structure      Point", false, false, K::kOpenStructure},  // a key would trim the space
      {"StructureUnion", true, false, K::kConstant},
      {"StructureUnion", false, true, K::kStructure},
      {"EndStructureUnion", false, true, K::kStructure},
      {"EndStructure", false, true, K::kCloseStructure},
      {"EndStructure", false, false, K::kCloseStructure},
      {"x.l", false, true, K::kStructure},
      {"IncludeFile \"x.pbi\"", false, true, K::kStructure},
      {"XIncludeFile \"x.pbi\"", false, false, K::kInclude},
      {"includefile\"x.pbi\"", false, false, K::kInclude},
      {"IncludeFileCount = 2", false, false, K::kCode},
      {"IncludeBinary \"x.bin\"", false, false, K::kIncludeBinary},
      {"includebinary\"x.bin\"", false, false, K::kIncludeBinary},
      {"IncludeBinaryX = 1", false, false, K::kCode},
      {"IncludeBinary \"x.bin\"", false, true, K::kStructure},
      {"IncludePath \"lib\"", false, false, K::kIncludePath},
      {"IncludePathCount = 1", false, false, K::kCode},
      {"DataSection", false, false, K::kOpenDataSection},
      {"DataSection   x", false, false, K::kOpenDataSection},
      {"DataSectionX", false, false, K::kCode},
      {"EndDataSection", false, false, K::kCloseDataSection},
      {"EndProcedure", false, false, K::kEndProcedure},
      {"endprocedure:", false, false, K::kEndProcedure},
      {"EndProcedureX()", false, false, K::kCode},
      {"\tEndProcedure", false, false, K::kCode},
      {"Procedure Foo()", false, false, K::kCode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(c.want, ClassifyStatement(c.statement, c.inEnumeration, c.inStructure));
  }
}

TEST(ClassifyStatement, AgreesWithEveryTestInOrder) {
  const char* pieces[] = {"Declare",
                          "DeclareCDLL",
                          "DeclareModule",
                          "EndDeclareModule",
                          "Module",
                          "EndModule",
                          "CompilerIf",
                          "CompilerEndSelect",
                          "Macro",
                          "EndMacro",
                          "M",
                          "C",
                          "Enumeration",
                          "EnumerationBinary",
                          "EndEnumeration",
                          "#",
                          "Structure",
                          "EndStructure",
                          "XIncludeFile",
                          "IncludeFile",
                          "IncludePath",
                          "IncludeBinary",
                          "DataSection",
                          "EndDataSection",
                          "EndProcedure",
                          "Runtime",
                          "EndIf",
                          "Debug",
                          "If",
                          "e",
                          "in",
                          " ",
                          "x",
                          "(",
                          "\t",
                          "_"};
  std::mt19937 random(11);
  for (int round = 0; round < 20000; ++round) {
    std::string statement;
    const auto parts = 1 + random() % 3;
    for (std::size_t p = 0; p < parts; ++p) {
      std::string piece = pieces[random() % (sizeof pieces / sizeof pieces[0])];
      for (char& c : piece) {
        if (random() % 3 == 0 && c >= 'A' && c <= 'Z') {
          c = static_cast<char>(c + 32);  // any letter case
        }
      }
      statement += piece;
    }
    if (random() % 4 == 0) {
      statement.resize(random() % (statement.size() + 1));
    }
    for (int flags = 0; flags < 4; ++flags) {
      ASSERT_EQ(testsupport::ReferenceKind(statement, flags & 1, flags & 2),
                ClassifyStatement(statement, flags & 1, flags & 2))
          << "'" << statement << "' flags " << flags;
    }
  }
}

}  // namespace
}  // namespace intake
