#include "intake/procedure_header.h"

#include <gtest/gtest.h>

#include <string>

namespace intake {
namespace {

TEST(ParseProcedureHeader, Cases) {
  struct Case {
    std::string statement;
    int want;
    char returnType;
    model::ProcedureKind kind;
    std::string name;
    std::uint32_t nameKey;
    std::string parameters;
  };
  constexpr auto kPlain = model::ProcedureKind::kPlain;
  constexpr auto kDll = model::ProcedureKind::kDll;
  constexpr auto kCDll = model::ProcedureKind::kCDll;
  const Case cases[] = {
      {"Procedure Foo()", 1, 0, kPlain, "Foo", 0x1AD427AB, ""},
      {"ProcedureDLL.l Foo (a.l, b.s = \"x y\")", 1, 'l', kDll, "Foo", 0x1AD427AB,
       "a.l, b.s=\"xy\""},
      {"procedurecdll.S  MyFunc ( x.s )", 1, 's', kCDll, "MyFunc", 0x62208CB0, "x.s"},
      {"ProcedureC Bar(a.l,b.l)", 1, 0, kPlain, "Bar", 0xE058CE20, "a.l, b.l"},
      {"Procedure (x.l)", 1, 0, kPlain, "", 0, "x.l"},
      {"Procedure Foo(a.l", 1, 0, kPlain, "Foo", 0x1AD427AB, "a."},
      {"Procedure.L Foo()", 1, 'l', kPlain, "Foo", 0x1AD427AB, ""},
      {"ProcedureC.\xC9 Foo()", 1, '\xE9', kPlain, "Foo", 0x1AD427AB, ""},
      {"Procedure Foo(b.s = \"x y,z\")", 1, 0, kPlain, "Foo", 0x1AD427AB, "b.s=\"xy, z\""},
      {"Procedure Foo(a\t,b)", 1, 0, kPlain, "Foo", 0x1AD427AB, "a\t, b"},
      {"Procedure$ Foo()", 1, 's', kPlain, "Foo", 0x1AD427AB, ""},
      {"procedurec$ Foo()", 1, 's', kPlain, "Foo", 0x1AD427AB, ""},
      {"ProcedureDLL$ Foo(a$)", 1, 's', kDll, "Foo", 0x1AD427AB, "a$"},
      {"ProcedureCDLL$ Foo()", 1, 's', kCDll, "Foo", 0x1AD427AB, ""},
      {"Runtime Procedure Foo()", 1, 0, kPlain, "Foo", 0x1AD427AB, ""},
      {"runtime\t ProcedureDLL.l Foo(x)", 1, 'l', kDll, "Foo", 0x1AD427AB, "x"},
      {"Procedure Foo\t(a, b)\t", 1, 0, kPlain, "Foo", 0x1AD427AB, "a, b"},
      {"Procedure.i\tFoo() ", 0, 0, kPlain, "", 0, ""},
      {"RuntimeProcedure Foo()", 0, 0, kPlain, "", 0, ""},
      {"Runtime Foo()", 0, 0, kPlain, "", 0, ""},
      {"ProcedureReturn x", 0, 0, kPlain, "", 0, ""},
      {"procedurereturn", 0, 0, kPlain, "", 0, ""},
      {"Procedures = 5", 0, 0, kPlain, "", 0, ""},
      {"Procedure Foo", 0, 0, kPlain, "", 0, ""},
      {"Procedure", 0, 0, kPlain, "", 0, ""},
      {"Procedure\tFoo()", 0, 0, kPlain, "", 0, ""},
      {"Procedure\tFoo() : x = 1", 0, 0, kPlain, "", 0, ""},
      {"\tProcedure Foo()", 0, 0, kPlain, "", 0, ""},
      {"Procedure. Foo()", 0, 0, kPlain, "", 0, ""},
      {"Procedure.ab Foo()", 0, 0, kPlain, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    model::AnalysisModel model;
    model.CodeLines.Append("x = 1");
    model.CodeLines.Append(c.statement);
    ASSERT_EQ(c.want, ParseProcedureHeader(model, c.statement));
    if (c.want == 0) {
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
    EXPECT_EQ(0, r.lastLine);
    EXPECT_EQ(0, r.level);
    EXPECT_EQ(0, r.calls);
  }
}

TEST(ParseProcedureHeader, MarksRuntimeProcedures) {
  model::AnalysisModel model;
  for (const char* statement : {"Procedure A()", "Runtime Procedure B()", "ProcedureDLL C()"}) {
    model.CodeLines.Append(statement);
    ASSERT_EQ(1, ParseProcedureHeader(model, statement));
  }
  EXPECT_FALSE(model.Procedures[0].runtime);
  EXPECT_TRUE(model.Procedures[1].runtime);
  EXPECT_FALSE(model.Procedures[2].runtime);
}

TEST(ParseProcedureHeader, LongHeaderIsTakenWhole) {
  std::string parameters = "a0.l";
  for (int i = 1; i < 60; ++i) {
    parameters += ", a" + std::to_string(i) + ".l";
  }
  const std::string statement = "Procedure " + std::string(280, 'N') + "(" + parameters + ")";
  model::AnalysisModel model;
  model.CodeLines.Append(statement);
  ASSERT_EQ(1, ParseProcedureHeader(model, statement));
  EXPECT_EQ(std::string(280, 'N'), model.Procedures[0].name);
  EXPECT_EQ(parameters, model.Procedures[0].parameters);
}

}  // namespace
}  // namespace intake
