#include "intake/quote_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/reference_statement.h"
#include "textio/byte_scan.h"

namespace intake {
namespace {

TEST(FindOutsideQuotes, Cases) {
  struct Case {
    const char* name;
    std::string text;
    std::string needle;
    int start;
    int want;
  };
  const Case cases[] = {
      {"plain comment", "a = 1 ; note", ";", 1, 7},
      {"semicolon in a string", "x$ = \"a;b\" ; c", ";", 1, 12},
      {"apostrophe in a string is text", "x$ = \"it's\" ; c", ";", 1, 13},
      {"apostrophe in a string hides no colon", "MessageRequester(\"Info\", \"Don't panic\") : End",
       ":", 1, 41},
      {"character constant", "c = 'a' : d = 2", ":", 1, 9},
      {"semicolon as a character constant", "*c\\b = ';' ; x", ";", 1, 12},
      {"colon as a character constant", "If c = ':' : y = 1 : EndIf", ":", 1, 12},
      {"quote in a character constant", "q = '\"' ; x", ";", 1, 9},
      {"apostrophe in a character... string", "a$ = \"'\" : b = 1", ":", 1, 10},
      {"escape string keeps an escaped quote", "~\"say \\\"hi\\\" ; not\" ; c", ";", 1, 21},
      {"plain string has no escapes", "\"a\\\" ; c", ";", 1, 6},
      {"tilde apart is no escape string", "~ \"a\\\" ; c", ";", 1, 8},
      {"escaped backslash ends nothing", "~\"a\\\\\" ; c", ";", 1, 8},
      {"unterminated string runs to the end", "x$ = \"a ; b", ";", 1, 0},
      {"unterminated character constant", "c = 'a ; b", ";", 1, 0},
      {"colon in a string", "x$ = \"a:b\" : y = 1", ":", 1, 12},
      {"label", "Label:", ":", 1, 6},
      {"empty text", "", ";", 1, 0},
      {"empty needle", "abc", "", 1, 0},
      {"only hit quoted and last", "x\";", ";", 1, 0},
      {"start below 1", "a;b", ";", -5, 2},
      {"start beyond the end", "a;b", ";", 9, 0},
      {"start past a quoted hit still counts from the first character", "\"a;b\";c\";", ";", 4, 6},
      {"start inside a string sees the string", "x\"a;b", ";", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, FindOutsideQuotes(c.text, c.needle, c.start));
  }
}

TEST(FindOutsideQuotes, CursorGivesTheSameHitsAsSingleSearches) {
  const std::string text = "a(\"(x\"(b) + 'c(' + d(e(\"'\"( f";
  QuoteCursor cursor{text};
  std::size_t start = 1;
  for (;;) {
    int fresh = FindOutsideQuotes(text, "(", static_cast<int>(start));
    std::size_t carried = FindOutsideQuotes(cursor, '(', start);
    ASSERT_EQ(static_cast<std::size_t>(fresh), carried) << "from " << start;
    if (carried == 0) {
      break;
    }
    start = carried + 1;
  }
}

TEST(FindOutsideQuotes, ManyQuotedHitsOnOneLongLineStayLinear) {
  // A million characters, a hundred thousand hits inside quotes: a rescan per hit would take
  // minutes; one pass takes milliseconds.
  std::string text = "\"";
  while (text.size() < 1000000) {
    text += ";;;;;;;;;;";
  }
  text += "\" ;";
  EXPECT_EQ(static_cast<int>(text.size()), FindOutsideQuotes(text, ";", 1));
}

// Texts of random quotes, apostrophes, tildes, backslashes, colons and letters, long enough
// that the lexing runs over whole blocks of sixteen: every hit agrees with a plain lexer.
TEST(FindOutsideQuotes, AgreesWithAPlainLexer) {
  std::mt19937 random(7);
  const char alphabet[] = {'"', '\'', '~', '\\', ':', 'a', 'b', ' ', ' ', 'c', 'd', 'e'};
  for (int round = 0; round < 3000; ++round) {
    std::string text(static_cast<std::size_t>(random() % 80), ' ');
    for (char& c : text) {
      c = alphabet[random() % sizeof alphabet];
    }
    std::vector<int> want;
    const std::vector<bool> code = testsupport::ReferenceInCode(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == ':' && code[i]) {
        want.push_back(static_cast<int>(i + 1));
      }
    }
    std::vector<int> got;
    QuoteCursor cursor{text};
    for (std::size_t hit = FindOutsideQuotes(cursor, ':', 1); hit != 0;
         hit = FindOutsideQuotes(cursor, ':', hit + 1)) {
      got.push_back(static_cast<int>(hit));
    }
    ASSERT_EQ(want, got) << text;
  }
}

// Every place of texts of every length up to three blocks, from every start: the matches of a
// block are those of the bytes themselves, and none lies behind the text. The text is a heap
// block of exactly its size, so that the sanitizer build catches a read beyond it.
TEST(TextBlock, MatchesEveryPlaceAndReadsNothingBehindTheText) {
  std::mt19937 random(3);
  const char alphabet[] = {'a', '"', '\'', ':', 'b', ' '};
  for (std::size_t size = 1; size <= 48; ++size) {
    const std::unique_ptr<char[]> bytes(new char[size]);
    for (std::size_t i = 0; i < size; ++i) {
      bytes[i] = alphabet[random() % sizeof alphabet];
    }
    const std::string_view text(bytes.get(), size);
    for (std::size_t at = 0; at < size; ++at) {
      unsigned quotes = 0;
      unsigned colons = 0;
      for (std::size_t i = at; i < size && i < at + TextBlock::kSize; ++i) {
        quotes |= static_cast<unsigned>(text[i] == '"' || text[i] == '\'') << (i - at);
        colons |= static_cast<unsigned>(text[i] == ':') << (i - at);
      }
      const TextBlock block(text, at);
      ASSERT_EQ(quotes, block.Match('"', '\'')) << text << " from " << at;
      ASSERT_EQ(colons, block.Match(':')) << text << " from " << at;
    }
  }
}

// The colons in code found block by block, the lexer state carried from block to block.
std::vector<std::size_t> ColonsInCode(std::string_view text) {
  std::vector<std::size_t> got;
  QuoteCursor cursor{text};
  while (cursor.counted < text.size()) {
    const std::size_t at = cursor.counted;
    for (unsigned colons = MatchInCode(cursor, ':'); colons != 0; colons &= colons - 1) {
      got.push_back(at + textio::LowestSetBit(colons));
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

// A hit behind 2 GiB: its position does not fit an int. The text is bulk memory that is never
// touched in front of the last pages (it would read as zero bytes); the cursor starts with
// those zero bytes already lexed, so only the end of the text is read.
TEST(FindOutsideQuotes, FindsHitsBeyondTwoGibibytes) {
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
  EXPECT_EQ(at + 1, FindOutsideQuotes(cursor, '(', at - 99));
  platform::FreePages(memory, size);
}

}  // namespace
}  // namespace intake
