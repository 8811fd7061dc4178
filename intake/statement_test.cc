/*
 * Checks how statements are sorted, first against fixed cases and then against a second classifier
 * on random input. The statement key is checked on a few statements, and ClassifyStatement on a
 * table of statements, each with its enumeration and structure flags. A random test then builds
 * statements from keywords, near-miss prefixes, blanks and word characters. It requires
 * ClassifyStatement to return what testsupport::ReferenceKind returns for the same statement under
 * each of the four flag combinations.
 */
#include "intake/statement.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/text.h"
#include "tests/support/reference_statement.h"

namespace intake {
namespace {

// Only the first 14 characters count: "DataSection   x" is 15 long, so its key is built from
// "DataSection   ", whose trailing spaces are trimmed, and the x never reaches it.
TEST(StatementKey, First14UpperCasedThenTrimmed) {
  struct Case {
    std::string statement;
    std::string want;
  };
  // The tab case expects a leading tab to stay in the key, and the byte 0xE9 case expects bytes
  // above 127 to be upper-cased as well.
  const Case cases[] = {
      {"DataSection", "DATASECTION"},
      {"DataSection   x", "DATASECTION"},
      {"EndEnumeration trailing", "ENDENUMERATION"},
      {"x", "X"},
      {"", ""},
      {"caf\xE9 = 1", "CAF\xC9 = 1"},
      {"\tTab", "\tTAB"},
  };
  // SCOPED_TRACE puts the statement into any failure message, so a failing row of the table can be
  // told apart.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(c.want, MakeStatementKey(c.statement).view());
  }
}

// Order decides several rows. "Declare Foo(a)" inside an enumeration stays kDeclare because the
// Declare test runs before the constant test. "EndEnumeration()" inside one is a constant because
// '(' at index 14 fails the block-end test.
TEST(ClassifyStatement, Cases) {
  using K = StatementKind;
  struct Case {
    const char* statement;
    bool inEnumeration;
    bool inStructure;
    K want;
  };
  // The "\tEndProcedure" row is kCode because only spaces are skipped to find the lead. The lead
  // stays the tab, every BeginsWith test fails, and ClassifyCode falls back to kCode.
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
  // Each row supplies its own block flags, because the same statement can sort differently inside
  // an enumeration or a structure than outside both.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(c.want, ClassifyStatement(c.statement, c.inEnumeration, c.inStructure));
  }
}

// The fixed seed makes every run build the same 20000 statements, so a failure can be reproduced
// from the reported statement alone.
TEST(ClassifyStatement, AgreesWithEveryTestInOrder) {
  // Next to the keywords stand short prefixes ("M", "C", "e", "in") and separators (" ", "\t",
  // "(", "_"). Joined together they yield word continuations such as "Declare_" and word ends such
  // as "Declare(", where BeginsWithWord must decide.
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
    // Each statement joins one to three pieces.
    const auto parts = 1 + random() % 3;
    for (std::size_t p = 0; p < parts; ++p) {
      std::string piece = pieces[random() % (sizeof pieces / sizeof pieces[0])];
      for (char& c : piece) {
        // Each capital letter is lowered with a chance of one in three, since the tests must
        // ignore letter case; adding 32 moves 'A'..'Z' to 'a'..'z'.
        if (random() % 3 == 0 && c >= 'A' && c <= 'Z') {
          c = static_cast<char>(c + 32);  // any letter case
        }
      }
      statement += piece;
    }
    // A quarter of the statements are cut at a random length. The cut can fall inside a keyword
    // such as "Enumerat" or leave the statement empty, which is the kDrop case.
    if (random() % 4 == 0) {
      statement.resize(random() % (statement.size() + 1));
    }
    // Bit 1 of flags is inEnumeration and bit 2 is inStructure, so the four values cover every
    // block state. ASSERT stops at the first disagreement and reports the statement and its flags.
    for (int flags = 0; flags < 4; ++flags) {
      ASSERT_EQ(testsupport::ReferenceKind(statement, flags & 1, flags & 2),
                ClassifyStatement(statement, flags & 1, flags & 2))
          << "'" << statement << "' flags " << flags;
    }
  }
}

}  // namespace
}  // namespace intake
