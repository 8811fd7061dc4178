// Finding a character outside string literals, escape strings and character constants. A line
// is lexed from its first character on (see intake/lexer.h); a hit counts when it stands in
// code.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "intake/lexer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace intake {

// Sixteen bytes of a text from the 0-based index `at` (short of its end) on, for a walk from
// left to right: bit i of Match stands for text[at + i], and the bits of places at or behind the
// end of the text are 0 (they hold zero bytes, which no one looks for). Reads no byte outside
// the text: a rest shorter than sixteen bytes is read as the last sixteen bytes of the text,
// or, in a text that short, put together from loads of fixed size.
class TextBlock {
 public:
  static constexpr std::size_t kSize = 16;
  TextBlock(std::string_view text, std::size_t at) {
    assert(at < text.size());
    const std::size_t rest = text.size() - at;
    if (rest >= kSize) {
      Load(text.data() + at);
      return;
    }
    if (text.size() >= kSize) {
      shift_ = static_cast<unsigned>(kSize - rest);
      Load(text.data() + text.size() - kSize);
      return;
    }
    // Little-endian words: the byte at `from` is the lowest.
    const char* from = text.data() + at;
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    if (rest > 8) {
      low = Word<std::uint64_t>(from);
      high = Word<std::uint64_t>(from + rest - 8) >> (8 * (kSize - rest));
    } else if (rest >= 4) {
      const std::uint64_t tail = Word<std::uint32_t>(from + rest - 4);
      low = Word<std::uint32_t>(from) | tail << (8 * (rest - 4));
    } else if (rest > 0) {
      low = static_cast<unsigned char>(from[0]) |
            std::uint64_t{static_cast<unsigned char>(from[rest / 2])} << (8 * (rest / 2)) |
            std::uint64_t{static_cast<unsigned char>(from[rest - 1])} << (8 * (rest - 1));
    }
    Set(low, high);
  }
  // The bits of the places that hold any of the given bytes.
  template <class... Bytes>
  [[nodiscard]] unsigned Match(Bytes... bytes) const {
    assert(((bytes != '\0') && ...));
    return Raw(bytes...) >> shift_;
  }

 private:
  template <class T>
  static T Word(const char* at) {
    T word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
#if defined(__SSE2__)
  void Load(const char* at) {
    bytes_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
  void Set(std::uint64_t low, std::uint64_t high) {
    bytes_ = _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
  }
  template <class... Bytes>
  [[nodiscard]] unsigned Raw(char first, Bytes... more) const {
    __m128i any = _mm_cmpeq_epi8(bytes_, _mm_set1_epi8(first));
    ((any = _mm_or_si128(any, _mm_cmpeq_epi8(bytes_, _mm_set1_epi8(more)))), ...);
    return static_cast<unsigned>(_mm_movemask_epi8(any));
  }
  __m128i bytes_;
#else
  void Load(const char* at) {
    std::memcpy(bytes_, at, kSize);
  }
  void Set(std::uint64_t low, std::uint64_t high) {
    for (std::size_t i = 0; i < 8; ++i) {
      bytes_[i] = static_cast<char>(low >> (8 * i));
      bytes_[i + 8] = static_cast<char>(high >> (8 * i));
    }
  }
  template <class... Bytes>
  [[nodiscard]] unsigned Raw(Bytes... bytes) const {
    unsigned mask = 0;
    for (std::size_t i = 0; i < kSize; ++i) {
      mask |= static_cast<unsigned>(((bytes_[i] == bytes) || ...)) << i;
    }
    return mask;
  }
  char bytes_[kSize];
#endif
  unsigned shift_ = 0;  // of a rest read with the bytes in front of it
};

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
// that lines of any length are searched. The cursor is left behind the hit.
[[nodiscard]] std::size_t FindOutsideQuotes(QuoteCursor& cursor, char needle, std::size_t start);

// The places of a block of `text` that stand in code: `block` is TextBlock(text, at), and
// `state` the lexer state in front of text[at]; bit i for text[at + i]. The bits of quotes and
// of places behind the text tell nothing: no needle is a quote or stands there. Sets `state` to
// the state behind the block. A block in code without a quote, as most are, takes two compares;
// LexBlock does the rest.
[[nodiscard]] unsigned LexBlock(const TextBlock& block, std::string_view text, std::size_t at,
                                Lex& state);
[[nodiscard]] inline unsigned PlacesInCode(const TextBlock& block, std::string_view text,
                                           std::size_t at, Lex& state) {
  if (state == Lex::kCode && block.Match('"', '\'') == 0) {
    return 0xFFFFu;
  }
  return LexBlock(block, text, at, state);
}

// The places of `needle` that stand in code among the sixteen characters from text[counted] on
// (the cursor must be short of the end of its text): bit i for text[counted + i]. Moves the
// cursor behind them, to counted + 16 or the end of the text. `needle` is not a quote character.
[[nodiscard]] inline unsigned MatchInCode(QuoteCursor& cursor, char needle) {
  const std::size_t at = cursor.counted;
  const TextBlock block(cursor.text, at);
  cursor.counted =
      cursor.text.size() - at < TextBlock::kSize ? cursor.text.size() : at + TextBlock::kSize;
  return block.Match(needle) & PlacesInCode(block, cursor.text, at, cursor.state);
}

// The same for a text searched once, for a needle of any length (its first character is the
// one that must stand in code); 0 for an empty text or needle.
[[nodiscard]] int FindOutsideQuotes(std::string_view text, std::string_view needle, int start);

}  // namespace intake
