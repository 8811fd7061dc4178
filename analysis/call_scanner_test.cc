/*
 * Tests for the call scanner. Worked traces check each name together with the position handed
 * back. Single-statement cases cover quotes, separators, upper-casing and the 260-character cut.
 * Two randomized comparisons follow: NextParen is checked against a reference lexer, and a
 * CallScan carried across calls is checked against a scan that starts afresh on every call.
 */
#include "analysis/call_scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/reference_statement.h"

namespace analysis {
namespace {

// One call of NextCallName: the position going in, the name expected, and the position expected
// afterwards.
struct Step {
  int posIn;
  std::string name;
  int posOut;
};

TEST(NextCallName, WorkedExamples) {
  struct Case {
    std::string statement;
    std::vector<Step> steps;
  };
  // For "a = Foo(Bar(1), 2)", the first "(" is at position 8 and the piece "a = Foo" gives FOO, so
  // pos becomes 9. The next "(" is at 12, where piece "Bar" gives BAR and pos becomes 13. After
  // that no "(" is left, so the name is empty and pos stays at 13.
  const Case cases[] = {
      {"a = Foo(Bar(1), 2)", {{1, "FOO", 9}, {9, "BAR", 13}, {13, "", 13}}},
      {"If Foo(x) And Bar(y)", {{1, "FOO", 8}, {8, "BAR", 19}, {19, "", 19}}},
      {"x = (a+b)", {{1, "X =", 6}, {6, "", 6}}},
      {"@Proc()", {{1, "PROC", 7}, {7, "", 7}}},
      {"PrintN(\"f(x) = \" + Str(y))", {{1, "PRINTN", 8}, {8, "STR", 24}, {24, "", 24}}},
      {"Foo((a), Bar(b))", {{1, "FOO", 5}, {5, "BAR", 14}, {14, "", 14}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    int pos = 1;
    for (const Step& step : c.steps) {
      // Each step's posIn must equal the previous step's posOut, so a table whose steps do not
      // chain stops at once.
      ASSERT_EQ(step.posIn, pos);
      EXPECT_EQ(step.name, NextCallName(c.statement, pos));
      EXPECT_EQ(step.posOut, pos);
    }
  }
}

TEST(NextCallName, FirstName) {
  struct Case {
    const char* name;
    std::string statement;
    std::string want;
  };
  // At 300 bytes, longRun exceeds the 260-character cut. The cut applies only when a separator
  // stands in front of the run; a run that reaches the first character is returned whole.
  const std::string longRun(300, 'a');
  const Case cases[] = {
      {"empty statement", "", ""},
      {"no parenthesis", "a = b", ""},
      {"only inside quotes", "s$ = \"f(x)\"", ""},
      {"an apostrophe in a string hides nothing", "s$ = \"don't\" + f(x)", "F"},
      {"behind a quoted apostrophe", "sql$ = \"WHERE key = '\" + SqlEscape(k$) + \"'\"",
       "SQLESCAPE"},
      {"inside an escape string", "s$ = ~\"f(\\\"x\\\")\" + g(1)", "G"},
      {"inside a character constant", "If c = '(' : f(x)", "F"},
      {"module access", "x = Geo::Area(2)", "AREA"},
      {"statement begins with (", "(a) + Foo(b)", "FOO"},
      {"trailing separators stay", "a = b + (c)", "B +"},
      {"space before ( is trimmed", "Foo (x)", "FOO"},
      {"tab before ( stays", "Foo\t(x)", "FOO\t"},
      {"backslash is part of a name", "*p\\Method(1)", "P\\METHOD"},
      {"dot separates", "Dim a.l(10)", "L"},
      {"upper half letter separates",
       "Gr\xFC\xDF"
       "e(1)",
       "E"},
      {"lower case and bytes E0..FF are upper-cased", "x\xE9y\xE0(1)", "Y\xC0"},
      {"grave accent and brackets are identifier bytes", "a`[b]^_(1)", "A`[B]^_"},
      {"name cut at a separator", "x = " + longRun + "(1)", std::string(260, 'A')},
      {"whole piece is not cut", longRun + "(1)", std::string(300, 'A')},
      {"cut counts the trailing separators", "x " + longRun + " +(1)", std::string(260, 'A')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int pos = 1;
    EXPECT_EQ(c.want, NextCallName(c.statement, pos));
  }
}

TEST(NextCallName, PositionZeroCountsAsOne) {
  int pos = 0;
  // No "(" is found, so pos keeps the 1 that 0 was turned into.
  EXPECT_EQ("", NextCallName("a = b", pos));
  EXPECT_EQ(1, pos);
  pos = 0;
  EXPECT_EQ("FOO", NextCallName("Foo(1)", pos));
  EXPECT_EQ(5, pos);
}

// Every "(" in code, and no other, over statements of several blocks with literals of every
// kind: the scan takes them block by block and must agree with a plain lexer.
TEST(NextParen, FindsEveryParenthesisInCode) {
  std::mt19937 random(5);
  // "(" appears twice in the alphabet so parentheses come often. Quote, apostrophe, tilde and
  // backslash make literals of every kind. Lengths run up to 69, which spans several blocks.
  const std::string alphabet = "((ab \"'~\\";
  for (int round = 0; round < 3000; ++round) {
    std::string statement(random() % 70, ' ');
    for (char& ch : statement) {
      ch = alphabet[random() % alphabet.size()];
    }
    std::vector<std::size_t> want;
    const std::vector<bool> code = testsupport::ReferenceInCode(statement);
    for (std::size_t i = 0; i < statement.size(); ++i) {
      if (statement[i] == '(' && code[i]) {
        // Positions are 1-based, as NextParen returns them.
        want.push_back(i + 1);
      }
    }
    std::vector<std::size_t> got;
    CallScan scan = StartCallScan(statement);
    for (std::size_t paren = NextParen(scan); paren != 0; paren = NextParen(scan)) {
      got.push_back(paren);
    }
    ASSERT_EQ(want, got) << statement;
  }
}

// The scan that carries its quote counts must give the very names and positions of the one
// that counts afresh, whatever the quotes and parentheses.
TEST(NextCallName, CarriedCountsMatchFreshCounts) {
  std::mt19937 random(4);
  const char alphabet[] = "ab1 (((\"'+.\\\t";
  // The upper bound excludes the array's terminating null byte.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 2);
  for (int round = 0; round < 2000; ++round) {
    std::string statement(random() % 40, ' ');
    for (char& ch : statement) {
      ch = alphabet[pick(random)];
    }
    SCOPED_TRACE(statement);
    CallScan scan = StartCallScan(statement);
    int pos = 1;
    for (;;) {
      std::string fresh = NextCallName(statement, pos);
      std::string carried = NextCallName(scan);
      ASSERT_EQ(fresh, carried);
      ASSERT_EQ(static_cast<std::size_t>(pos), scan.pos);
      // Both scans return empty at the same point, so the loop stops once their last results have
      // been compared.
      if (fresh.empty()) {
        break;
      }
    }
  }
}

}  // namespace
}  // namespace analysis
