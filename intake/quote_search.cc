#include "intake/quote_search.h"

#include "textio/byte_scan.h"

namespace intake {

namespace {

// The places of one block where a walk must stop in each state: the bytes that can end the
// state (quotes in code, the closing quote in a literal, and the backslash too in an escape
// string) and, in code, the `needles` the walk looks for. Each quote is looked for once.
class BlockStops {
 public:
  BlockStops(const TextBlock& block, unsigned needles)
      : block_(block), doubles_(block.Match('"')), singles_(block.Match('\'')), needles_(needles) {}
  [[nodiscard]] unsigned In(Lex state) const {
    switch (state) {
      case Lex::kCode:
        return doubles_ | singles_ | needles_;
      case Lex::kString:
        return doubles_;
      case Lex::kCharacter:
        return singles_;
      default:  // an escape string, which few lines have
        return doubles_ | block_.Match('\\');
    }
  }

 private:
  const TextBlock& block_;
  unsigned doubles_;
  unsigned singles_;
  unsigned needles_;
};

// The bits of the places behind the first `passed` of a block.
unsigned Behind(unsigned passed) {
  return ~((1u << passed) - 1);
}

// Lexes on from the cursor up to text[upTo] (0-based) and leaves the cursor there; with a
// needle, stops in front of the first one that stands in code. Returns where the cursor stands.
std::size_t Walk(QuoteCursor& cursor, std::size_t upTo, const char* needle) {
  const std::string_view text = cursor.text.substr(0, upTo);
  std::size_t i = cursor.counted;
  Lex state = cursor.state;
  for (; i < upTo; i += TextBlock::kSize) {
    if (state == Lex::kEscaped) {
      state = Lex::kEscapeString;  // the byte behind the backslash, whatever it is
      ++i;
      if (i == upTo) {
        break;
      }
    }
    const TextBlock block(text, i);
    const BlockStops stops(block, needle != nullptr ? block.Match(*needle) : 0);
    for (unsigned left = stops.In(state); left != 0;) {
      const unsigned bit = textio::LowestSetBit(left);
      const std::size_t at = i + bit;
      if (state == Lex::kCode && needle != nullptr && text[at] == *needle) {
        cursor.counted = at;
        cursor.state = state;
        return at;
      }
      state = StepLex(state, at == 0 ? '\0' : text[at - 1], text[at]);
      unsigned passed = bit + 1;  // the places of the block that are done
      if (state == Lex::kEscaped) {
        if (passed == TextBlock::kSize || at + 1 == upTo) {
          break;  // the escaped byte lies in the next block, or behind upTo
        }
        state = Lex::kEscapeString;
        ++passed;
      }
      left = stops.In(state) & Behind(passed);
    }
  }
  cursor.counted = upTo;
  cursor.state = state;
  return upTo;
}

}  // namespace

// Note: lexing. A double quote opens a string that ends at the next double quote; one right
// behind a "~" opens an escape string, in which a backslash takes the next character
// literally and which ends at the next double quote not so taken; an apostrophe opens a
// character constant that ends at the next apostrophe. One that is not closed runs to the end
// of the line. A character stands in code when it is outside all three. Only the bytes that
// can end the current state are looked for, sixteen at a time, and in code the searched
// character with them; the rest are passed over.
void LexUpTo(QuoteCursor& cursor, std::size_t upTo) {
  if (upTo < cursor.counted) {
    cursor.counted = 0;
    cursor.state = Lex::kCode;
  }
  if (upTo != cursor.counted) {
    (void)Walk(cursor, upTo, nullptr);  // no needle: the walk runs to upTo
  }
}

std::size_t FindOutsideQuotes(QuoteCursor& cursor, char needle, std::size_t start) {
  const std::size_t from = start < 1 ? 0 : start - 1;
  const std::size_t size = cursor.text.size();
  if (from >= size) {
    return 0;
  }
  LexUpTo(cursor, from);
  const std::size_t hit = Walk(cursor, size, &needle);
  if (hit == size) {
    return 0;
  }
  cursor.counted = hit + 1;  // the needle is no quote: behind it, the lexer stands in code
  return hit + 1;
}

// Note: quotes of one kind. In a block with quotes of one kind only, each quote opens or
// closes, so the places inside literals are those behind an odd number of quotes: the running
// parity (a prefix sum in exclusive or) gives them at once, and the parity of all the quotes
// gives the state behind the block. This holds for double quotes when no "~" makes one open an
// escape string, and for apostrophes when the block begins in code or in a character constant.
unsigned PrefixParity(unsigned bits) {
  bits ^= bits << 1;
  bits ^= bits << 2;
  bits ^= bits << 4;
  bits ^= bits << 8;
  return bits;
}

// The places of a block that stand in code when its quotes are all of one kind, `quotes` (see
// Note: quotes of one kind); `open` is the state inside their literals, and `state` one of that
// and kCode.
unsigned PlacesBetweenQuotes(unsigned quotes, Lex open, Lex& state) {
  const unsigned parity = PrefixParity(quotes);
  const bool startsInside = state == open;
  if ((parity & 0x8000u) != 0) {  // an odd number of quotes in all
    state = startsInside ? Lex::kCode : open;
  }
  return (startsInside ? parity : ~parity) & 0xFFFFu;
}

unsigned LexBlock(const TextBlock& block, std::string_view text, std::size_t i, Lex& state) {
  const unsigned doubles = block.Match('"');
  const unsigned singles = block.Match('\'');
  if (singles == 0 && (state == Lex::kCode || state == Lex::kString) && block.Match('~') == 0 &&
      (i == 0 || text[i - 1] != '~')) {
    return PlacesBetweenQuotes(doubles, Lex::kString, state);
  }
  if (doubles == 0 && (state == Lex::kCode || state == Lex::kCharacter)) {
    return PlacesBetweenQuotes(singles, Lex::kCharacter, state);
  }
  const BlockStops stops(block, 0);
  unsigned passed = 0;  // the places of the block that are done
  if (state == Lex::kEscaped) {
    state = Lex::kEscapeString;  // the byte behind the backslash, whatever it is
    passed = 1;
  }
  unsigned inCode = 0;
  unsigned codeFrom = 0;  // where the stretch in code began, while the state is kCode
  for (unsigned left = stops.In(state) & Behind(passed); left != 0;) {
    const unsigned bit = textio::LowestSetBit(left);
    const std::size_t at = i + bit;
    const Lex next = StepLex(state, at == 0 ? '\0' : text[at - 1], text[at]);
    if (state == Lex::kCode) {
      inCode |= Behind(codeFrom) & ~Behind(bit);  // the opening quote is no needle
    } else if (next == Lex::kCode) {
      codeFrom = bit + 1;
    }
    state = next;
    passed = bit + 1;
    if (state == Lex::kEscaped) {
      if (passed == TextBlock::kSize || at + 1 == text.size()) {
        break;  // the escaped byte lies in the next block, or there is none
      }
      state = Lex::kEscapeString;
      ++passed;
    }
    left = stops.In(state) & Behind(passed);
  }
  if (state == Lex::kCode) {
    inCode |= Behind(codeFrom);
  }
  return inCode;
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
