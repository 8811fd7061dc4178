// Finding a character outside string literals and character constants. Whether a hit stands
// inside quotes is judged by the parity of the double quotes and, separately, of the
// apostrophes from the first character of the text up to and including the hit.
#pragma once

#include <cstddef>
#include <string_view>

namespace intake {

// A text being searched from left to right. It keeps the quote counts of the part already
// looked at, so a series of searches with rising starts costs one pass over the text.
struct QuoteCursor {
  std::string_view text;
  std::size_t counted = 0;  // characters whose quotes are in the counts
  bool oddDouble = false;
  bool oddSingle = false;
};

// 1-based position of the first `needle` at or after `start` (below 1 counts as 1) with an
// even number of both quote kinds in front of it and itself; 0 when there is none. Positions
// are sizes, so that lines of any length are searched.
[[nodiscard]] std::size_t FindOutsideQuotes(QuoteCursor& cursor, char needle, std::size_t start);

// The same for a text searched once, for a needle of any length (its first character is the
// one counted); 0 for an empty text or needle.
[[nodiscard]] int FindOutsideQuotes(std::string_view text, std::string_view needle, int start);

}  // namespace intake
