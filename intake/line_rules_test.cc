#include "intake/line_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/byte_scan.h"
#include "platform/platform.h"
#include "tests/support/reference_statement.h"

namespace intake {
namespace {

// The 1-based position of the first `needle` in code, found block by block; 0 when none.
std::size_t FirstInCode(std::string_view text, char needle) {
  QuoteCursor cursor{text};
  while (cursor.counted < text.size()) {
    const std::size_t at = cursor.counted;
    const unsigned hits = MatchInCode(cursor, needle);
    if (hits != 0) {
      return at + base::LowestSetBit(hits) + 1;
    }
  }
  return 0;
}

TEST(MatchInCode, FindsTheFirstHitInCode) {
  struct Case {
    const char* name;
    std::string text;
    char needle;
    std::size_t want;
  };
  const Case cases[] = {
      {"plain comment", "a = 1 ; note", ';', 7},
      {"semicolon in a string", "x$ = \"a;b\" ; c", ';', 12},
      {"apostrophe in a string is text", "x$ = \"it's\" ; c", ';', 13},
      {"apostrophe in a string hides no colon", "MessageRequester(\"Info\", \"Don't panic\") : End",
       ':', 41},
      {"character constant", "c = 'a' : d = 2", ':', 9},
      {"semicolon as a character constant", "*c\\b = ';' ; x", ';', 12},
      {"colon as a character constant", "If c = ':' : y = 1 : EndIf", ':', 12},
      {"quote in a character constant", "q = '\"' ; x", ';', 9},
      {"apostrophe in a character... string", "a$ = \"'\" : b = 1", ':', 10},
      {"escape string keeps an escaped quote", "~\"say \\\"hi\\\" ; not\" ; c", ';', 21},
      {"plain string has no escapes", "\"a\\\" ; c", ';', 6},
      {"tilde apart is no escape string", "~ \"a\\\" ; c", ';', 8},
      {"escaped backslash ends nothing", "~\"a\\\\\" ; c", ';', 8},
      {"unterminated string runs to the end", "x$ = \"a ; b", ';', 0},
      {"unterminated character constant", "c = 'a ; b", ';', 0},
      {"colon in a string", "x$ = \"a:b\" : y = 1", ':', 12},
      {"label", "Label:", ':', 6},
      {"empty text", "", ';', 0},
      {"only hit quoted and last", "x\";", ';', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, FirstInCode(c.text, c.needle));
  }
}

TEST(MatchInCode, ManyQuotedHitsOnOneLongLineStayLinear) {
  // A million characters, a hundred thousand hits inside quotes: a rescan per hit would take
  // minutes; one pass takes milliseconds.
  std::string text = "\"";
  while (text.size() < 1000000) {
    text += ";;;;;;;;;;";
  }
  text += "\" ;";
  EXPECT_EQ(text.size(), FirstInCode(text, ';'));
}

// The colons in code found block by block, the lexer state carried from block to block.
std::vector<std::size_t> ColonsInCode(std::string_view text) {
  std::vector<std::size_t> got;
  QuoteCursor cursor{text};
  while (cursor.counted < text.size()) {
    const std::size_t at = cursor.counted;
    for (unsigned colons = MatchInCode(cursor, ':'); colons != 0; colons &= colons - 1) {
      got.push_back(at + base::LowestSetBit(colons));
    }
  }
  return got;
}

std::vector<std::size_t> ReferenceColons(std::string_view text) {
  std::vector<std::size_t> want;
  const std::vector<bool> code = testsupport::ReferenceInCode(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ':' && code[i]) {
      want.push_back(i);
    }
  }
  return want;
}

// Literals that cross the edge of a block, where the state carried over decides.
TEST(MatchInCode, CarriesTheStateAcrossBlocks) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::size_t> want;
  };
  const std::string a13(13, 'a');
  const std::string a15(15, 'a');
  const Case cases[] = {
      {"a string from one block into the next", "x = \"" + a13 + ":\" : y", {21}},
      {"a backslash at a block's end takes the first byte of the next",
       "~\"" + a13 + "\\\":\":",
       {19}},
      {"a tilde at a block's end makes the quote behind it open an escape string",
       a15 + "~\"\\\":\":",
       {21}},
      {"a character constant into the next block", a15 + "':' : x", {19}},
      {"an escape string left open runs on", "~\"" + a15 + ":\\\":", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.want, ReferenceColons(c.text)) << "the case itself";
    EXPECT_EQ(c.want, ColonsInCode(c.text));
  }
}

// Random texts of several kinds, long enough for several blocks: texts with quotes of one kind
// only take the short way, the others the walk from quote to quote; all agree with a plain
// lexer.
TEST(MatchInCode, AgreesWithAPlainLexer) {
  struct Kind {
    const char* name;
    std::string alphabet;
  };
  const Kind kinds[] = {
      {"double quotes", "\"::ab   "},
      {"apostrophes", "'::ab   "},
      {"escape strings", "~\"\\::a  "},
      {"everything", "\"'~\\::ab  "},
  };
  std::mt19937 random(11);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    for (int round = 0; round < 2000; ++round) {
      std::string text(random() % 70, ' ');
      for (char& c : text) {
        c = kind.alphabet[random() % kind.alphabet.size()];
      }
      ASSERT_EQ(ReferenceColons(text), ColonsInCode(text)) << text;
    }
  }
}

// Asked place by place, with places passed over now and then, CodePlaces agrees with a plain
// lexer on every byte that is no quote.
TEST(CodePlaces, AgreesWithAPlainLexer) {
  const std::string alphabet = "\"'~\\::ab  ";
  std::mt19937 random(5);
  for (int round = 0; round < 2000; ++round) {
    std::string text(1 + random() % 70, ' ');
    for (char& c : text) {
      c = alphabet[random() % alphabet.size()];
    }
    const std::vector<bool> want = testsupport::ReferenceInCode(text);
    CodePlaces places(text);
    for (std::size_t i = random() % 3; i < text.size(); i += 1 + random() % 20) {
      if (text[i] != '"' && text[i] != '\'') {
        ASSERT_EQ(want[i], places.InCode(i)) << text << " at " << i;
      }
    }
  }
}

// A hit behind 2 GiB: its position does not fit an int. The text is bulk memory that is never
// touched in front of the last pages (it would read as zero bytes); the cursor starts with
// those zero bytes already lexed, so only the end of the text is read.
TEST(MatchInCode, FindsHitsBeyondTwoGibibytes) {
  const std::size_t size = (std::size_t{5} << 30) / 2;
  char* memory = static_cast<char*>(platform::AllocatePages(size));
  if (memory == nullptr) {
    GTEST_SKIP() << "no room for the address space";
  }
  const std::size_t at = (std::size_t{1} << 31) + 10;
  memory[at - 5] = '"';  // an opening quote, so the first "(" stands inside quotes
  memory[at - 4] = '(';
  memory[at - 3] = '"';
  memory[at] = '(';
  QuoteCursor cursor{std::string_view(memory, size)};
  cursor.counted = at - 100;  // no quote in front: the lexer stands in code
  std::size_t hit = 0;
  while (hit == 0 && cursor.counted < size) {
    const std::size_t from = cursor.counted;
    const unsigned parens = MatchInCode(cursor, '(');
    hit = parens == 0 ? 0 : from + base::LowestSetBit(parens) + 1;
  }
  EXPECT_EQ(at + 1, hit);
  platform::FreePages(memory, size);
}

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

}  // namespace
}  // namespace intake
