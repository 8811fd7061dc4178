#include "intake/quote_search.h"

#include <cstdint>

#include "textio/byte_scan.h"

namespace intake {

namespace {

// Brings the counts up to the first `upTo` characters of the text.
void CountUpTo(QuoteCursor& cursor, std::size_t upTo) {
  if (upTo < cursor.counted) {
    // A search that goes back starts the counts afresh.
    cursor.counted = 0;
    cursor.oddDouble = cursor.oddSingle = false;
  }
  std::size_t i = cursor.counted;
  const char* text = cursor.text.data();
  unsigned oddDouble = cursor.oddDouble ? 1u : 0u;
  unsigned oddSingle = cursor.oddSingle ? 1u : 0u;
  for (; i + 8 <= upTo; i += 8) {
    const std::uint64_t word = textio::WordAt(text + i);
    oddDouble ^= textio::OddCount(textio::BytesEqual(word, '"'));
    oddSingle ^= textio::OddCount(textio::BytesEqual(word, '\''));
  }
  cursor.oddDouble = oddDouble != 0;
  cursor.oddSingle = oddSingle != 0;
  for (; i < upTo; ++i) {
    char c = cursor.text[i];
    if (c == '"') {
      cursor.oddDouble = !cursor.oddDouble;
    } else if (c == '\'') {
      cursor.oddSingle = !cursor.oddSingle;
    }
  }
  cursor.counted = upTo;
}

}  // namespace

std::size_t FindOutsideQuotes(QuoteCursor& cursor, char needle, std::size_t start) {
  std::size_t from = start < 1 ? 0 : start - 1;
  for (;;) {
    std::size_t hit = cursor.text.find(needle, from);
    if (hit == std::string_view::npos) {
      return 0;
    }
    CountUpTo(cursor, hit + 1);
    if (!cursor.oddDouble && !cursor.oddSingle) {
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
  std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start - 1);
  for (;;) {
    std::size_t hit = text.find(needle, from);
    if (hit == std::string_view::npos) {
      return 0;
    }
    CountUpTo(cursor, hit + 1);
    if (!cursor.oddDouble && !cursor.oddSingle) {
      return static_cast<int>(hit + 1);
    }
    from = hit + 1;
  }
}

}  // namespace intake
