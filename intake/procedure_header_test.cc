/*
 * Checks which statements ParseProcedureHeader takes as procedure headers and what it records for
 * each. Every test appends the statement to CodeLines before parsing it, because the parser
 * expects its statement to be the last element there.
 */
#include "intake/procedure_header.h"

#include <gtest/gtest.h>

#include <string>

namespace intake {
namespace {

TEST(ParseProcedureHeader, Cases) {
  struct Case {
    std::string statement;
    bool want;
    char returnType;
    model::ProcedureKind kind;
    std::string name;
    std::uint32_t nameKey;
    std::string parameters;
  };
  constexpr auto kPlain = model::ProcedureKind::kPlain;
  constexpr auto kDll = model::ProcedureKind::kDll;
  constexpr auto kCDll = model::ProcedureKind::kCDll;
  // The table shows that a ".x" or "$" suffix gives a lowercase return type ('s' for "$"), that
  // ProcedureC gives kPlain, and that one name always gives the same nameKey. Parameters lose
  // spaces, and each comma is followed by one space, even inside quotes. A tab right behind the
  // keyword, a leading tab, or a suffix of zero or two letters rejects the statement.
  const Case cases[] = {
      {"Procedure Foo()", true, 0, kPlain, "Foo", 0x1AD427AB, ""},
      {"ProcedureDLL.l Foo (a.l, b.s = \"x y\")", true, 'l', kDll, "Foo", 0x1AD427AB,
       "a.l, b.s=\"xy\""},
      {"procedurecdll.S  MyFunc ( x.s )", true, 's', kCDll, "MyFunc", 0x62208CB0, "x.s"},
      {"ProcedureC Bar(a.l,b.l)", true, 0, kPlain, "Bar", 0xE058CE20, "a.l, b.l"},
      {"Procedure (x.l)", true, 0, kPlain, "", 0, "x.l"},
      {"Procedure Foo(a.l", true, 0, kPlain, "Foo", 0x1AD427AB, "a."},
      {"Procedure.L Foo()", true, 'l', kPlain, "Foo", 0x1AD427AB, ""},
      {"ProcedureC.\xC9 Foo()", true, '\xE9', kPlain, "Foo", 0x1AD427AB, ""},
      {"Procedure Foo(b.s = \"x y,z\")", true, 0, kPlain, "Foo", 0x1AD427AB, "b.s=\"xy, z\""},
      {"Procedure Foo(a\t,b)", true, 0, kPlain, "Foo", 0x1AD427AB, "a\t, b"},
      {"Procedure$ Foo()", true, 's', kPlain, "Foo", 0x1AD427AB, ""},
      {"procedurec$ Foo()", true, 's', kPlain, "Foo", 0x1AD427AB, ""},
      {"ProcedureDLL$ Foo(a$)", true, 's', kDll, "Foo", 0x1AD427AB, "a$"},
      {"ProcedureCDLL$ Foo()", true, 's', kCDll, "Foo", 0x1AD427AB, ""},
      {"Runtime Procedure Foo()", true, 0, kPlain, "Foo", 0x1AD427AB, ""},
      {"runtime\t ProcedureDLL.l Foo(x)", true, 'l', kDll, "Foo", 0x1AD427AB, "x"},
      {"Procedure Foo\t(a, b)\t", true, 0, kPlain, "Foo", 0x1AD427AB, "a, b"},
      {"Procedure.i\tFoo() ", false, 0, kPlain, "", 0, ""},
      {"RuntimeProcedure Foo()", false, 0, kPlain, "", 0, ""},
      {"Runtime Foo()", false, 0, kPlain, "", 0, ""},
      {"ProcedureReturn x", false, 0, kPlain, "", 0, ""},
      {"procedurereturn", false, 0, kPlain, "", 0, ""},
      {"Procedures = 5", false, 0, kPlain, "", 0, ""},
      {"Procedure Foo", false, 0, kPlain, "", 0, ""},
      {"Procedure", false, 0, kPlain, "", 0, ""},
      {"Procedure\tFoo()", false, 0, kPlain, "", 0, ""},
      {"Procedure\tFoo() : x = 1", false, 0, kPlain, "", 0, ""},
      {"\tProcedure Foo()", false, 0, kPlain, "", 0, ""},
      {"Procedure. Foo()", false, 0, kPlain, "", 0, ""},
      {"Procedure.ab Foo()", false, 0, kPlain, "", 0, ""},
  };
  // Each case gets a fresh model with one line in front of the statement, so the record's
  // firstLine must be 1. A rejected statement must leave Procedures empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    model::AnalysisModel model;
    model.CodeLines.Append("x = 1");
    model.CodeLines.Append(c.statement);
    ASSERT_EQ(c.want, ParseProcedureHeader(model, c.statement));
    if (!c.want) {
      EXPECT_TRUE(model.Procedures.empty());
      continue;
    }
    ASSERT_EQ(1u, model.Procedures.size());
    const model::ProcedureRecord& r = model.Procedures[0];
    EXPECT_EQ(static_cast<unsigned char>(c.returnType), r.returnType);
    EXPECT_EQ(c.kind, r.kind);
    EXPECT_EQ(c.name, r.name);
    EXPECT_EQ(c.nameKey, r.nameKey);
    EXPECT_EQ(c.parameters, r.parameters);
    EXPECT_EQ(1, r.firstLine);
    // No EndProcedure has been met yet, so lastLine, like level and calls, is still 0.
    EXPECT_EQ(0, r.lastLine);
    EXPECT_EQ(0, r.level);
    EXPECT_EQ(0, r.calls);
  }
}

// Only the header with the Runtime prefix gets the runtime flag. The records keep the order of the
// headers.
TEST(ParseProcedureHeader, MarksRuntimeProcedures) {
  model::AnalysisModel model;
  for (const char* statement : {"Procedure A()", "Runtime Procedure B()", "ProcedureDLL C()"}) {
    model.CodeLines.Append(statement);
    ASSERT_TRUE(ParseProcedureHeader(model, statement));
  }
  EXPECT_FALSE(model.Procedures[0].runtime);
  EXPECT_TRUE(model.Procedures[1].runtime);
  EXPECT_FALSE(model.Procedures[2].runtime);
}

// A 280-character name and sixty parameters must come back unshortened, so the parser has no
// fixed-size limit on the header.
TEST(ParseProcedureHeader, LongHeaderIsTakenWhole) {
  std::string parameters = "a0.l";
  for (int i = 1; i < 60; ++i) {
    parameters += ", a" + std::to_string(i) + ".l";
  }
  const std::string statement = "Procedure " + std::string(280, 'N') + "(" + parameters + ")";
  model::AnalysisModel model;
  model.CodeLines.Append(statement);
  ASSERT_TRUE(ParseProcedureHeader(model, statement));
  EXPECT_EQ(std::string(280, 'N'), model.Procedures[0].name);
  EXPECT_EQ(parameters, model.Procedures[0].parameters);
}

}  // namespace
}  // namespace intake
