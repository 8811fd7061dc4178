#include "intake/quote_search.h"

#include "textio/byte_scan.h"

namespace intake {

namespace {

// True when the sixteen bytes at `at` hold a byte that can change the lexer state.
bool HoldsQuoteOrEscape(const char* at) {
  const textio::Bytes16 bytes(at);
  return (bytes.Match('"') | bytes.Match('\'') | bytes.Match('\\')) != 0;
}

}  // namespace

// Note: lexing. A double quote opens a string that ends at the next double quote; one right
// behind a "~" opens an escape string, in which a backslash takes the next character
// literally and which ends at the next double quote not so taken; an apostrophe opens a
// character constant that ends at the next apostrophe. One that is not closed runs to the end
// of the line. A character stands in code when it is outside all three. Stretches of sixteen
// bytes without a quote or a backslash change nothing and are passed over whole.
void LexUpTo(QuoteCursor& cursor, std::size_t upTo) {
  if (upTo < cursor.counted) {
    cursor.counted = 0;
    cursor.state = Lex::kCode;
  }
  const char* text = cursor.text.data();
  std::size_t i = cursor.counted;
  Lex state = cursor.state;
  while (i < upTo) {
    if (state != Lex::kEscaped && upTo - i >= textio::Bytes16::kSize &&
        !HoldsQuoteOrEscape(text + i)) {
      i += textio::Bytes16::kSize;
      continue;
    }
    state = StepLex(state, i == 0 ? '\0' : text[i - 1], text[i]);
    ++i;
  }
  cursor.counted = upTo;
  cursor.state = state;
}

std::size_t FindOutsideQuotes(QuoteCursor& cursor, char needle, std::size_t start) {
  std::size_t from = start < 1 ? 0 : start - 1;
  for (;;) {
    const std::size_t hit = cursor.text.find(needle, from);
    if (hit == std::string_view::npos) {
      return 0;
    }
    LexUpTo(cursor, hit);
    if (cursor.state == Lex::kCode) {
      return hit + 1;
    }
    from = hit + 1;
  }
}

int FindOutsideQuotes(std::string_view text, std::string_view needle, int start) {
  if (text.empty() || needle.empty()) {
    return 0;
  }
  QuoteCursor cursor{text};
  std::size_t from = start < 1 ? 1 : static_cast<std::size_t>(start);
  for (;;) {
    const std::size_t pos = FindOutsideQuotes(cursor, needle[0], from);
    if (pos == 0 || text.substr(pos - 1, needle.size()) == needle) {
      return static_cast<int>(pos);
    }
    from = pos + 1;
  }
}

}  // namespace intake
