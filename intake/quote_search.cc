#include "intake/quote_search.h"

#include <cstring>

#include "textio/byte_scan.h"

namespace intake {

namespace {

// The bytes among the sixteen at `at` that can end the given state: quotes in code, the
// closing quote in a literal, and the backslash too in an escape string. Bit i for byte i.
unsigned StateChanges(Lex state, const char* at) {
  const textio::Bytes16 bytes(at);
  switch (state) {
    case Lex::kCode:
      return bytes.Match('"') | bytes.Match('\'');
    case Lex::kString:
      return bytes.Match('"');
    case Lex::kCharacter:
      return bytes.Match('\'');
    default:  // an escape string
      return bytes.Match('"') | bytes.Match('\\');
  }
}

}  // namespace

// Note: lexing. A double quote opens a string that ends at the next double quote; one right
// behind a "~" opens an escape string, in which a backslash takes the next character
// literally and which ends at the next double quote not so taken; an apostrophe opens a
// character constant that ends at the next apostrophe. One that is not closed runs to the end
// of the line. A character stands in code when it is outside all three. Only the bytes that
// can end the current state are looked for, sixteen at a time; the rest are passed over.
void LexUpTo(QuoteCursor& cursor, std::size_t upTo) {
  if (upTo < cursor.counted) {
    cursor.counted = 0;
    cursor.state = Lex::kCode;
  }
  const char* text = cursor.text.data();
  std::size_t i = cursor.counted;
  Lex state = cursor.state;
  char padded[textio::Bytes16::kSize] = {};
  while (i < upTo) {
    if (state == Lex::kEscaped) {
      state = Lex::kEscapeString;  // the byte behind the backslash, whatever it is
      ++i;
      continue;
    }
    const char* at = text + i;
    unsigned inReach = 0xFFFFu;
    if (upTo - i < textio::Bytes16::kSize) {
      std::memcpy(padded, at, upTo - i);
      at = padded;
      inReach = (1u << (upTo - i)) - 1;
    }
    const unsigned changes = StateChanges(state, at) & inReach;
    if (changes == 0) {
      i += textio::Bytes16::kSize;
      continue;
    }
    i += textio::LowestSetBit(changes);  // the bytes in front of it change nothing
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
