// Finding a character outside string literals, escape strings and character constants. A line
// is lexed from its first character on (see intake/lexer.h); a hit counts when it stands in
// code.
#pragma once

#include <cstddef>
#include <string_view>

#include "intake/lexer.h"

namespace intake {

// A text being searched from left to right. It keeps the lexer state at `counted`, so a
// series of searches with rising starts costs one pass over the text.
struct QuoteCursor {
  std::string_view text;
  std::size_t counted = 0;  // characters lexed so far
  Lex state = Lex::kCode;   // the state in front of text[counted]
};

// Brings the cursor's lexer state to the place in front of text[upTo] (0-based). A place in
// front of the cursor starts the lexing afresh.
void LexUpTo(QuoteCursor& cursor, std::size_t upTo);

// 1-based position of the first `needle` at or after `start` (below 1 counts as 1) that stands
// in code; 0 when there is none. `needle` is not a quote character. Positions are sizes, so
// that lines of any length are searched.
[[nodiscard]] std::size_t FindOutsideQuotes(QuoteCursor& cursor, char needle, std::size_t start);

// The same for a text searched once, for a needle of any length (its first character is the
// one that must stand in code); 0 for an empty text or needle.
[[nodiscard]] int FindOutsideQuotes(std::string_view text, std::string_view needle, int start);

}  // namespace intake
