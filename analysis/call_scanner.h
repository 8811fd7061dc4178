// The candidate call names of a statement: the word in front of each "(" outside quotes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/byte_scan.h"
#include "intake/line_rules.h"

namespace analysis {

// A statement being scanned for call names from left to right. It lexes the statement sixteen
// characters at a time and keeps the "(" in code that it found there and has not yet handed
// out, so that scanning a whole statement is one pass over it.
struct CallScan {
  intake::QuoteCursor quotes;
  std::size_t pos = 1;  // 1-based; where the next search for "(" begins
  unsigned parens = 0;  // bit i: a "(" in code at quotes.text[parensAt + i] still to take
  std::size_t parensAt = 0;
};

[[nodiscard]] inline CallScan StartCallScan(std::string_view statement) {
  return CallScan{intake::QuoteCursor{statement}};
}
// The same for a statement whose first block, TextBlock(statement, 0), is at hand: its "(" in
// code are taken from it.
[[nodiscard]] inline CallScan StartCallScan(std::string_view statement,
                                            const base::TextBlock& first) {
  CallScan scan{intake::QuoteCursor{statement}};
  scan.parens = first.Match('(') & intake::PlacesInCode(first, statement, 0, scan.quotes.state);
  scan.quotes.counted =
      statement.size() < base::TextBlock::kSize ? statement.size() : base::TextBlock::kSize;
  return scan;
}

// Digits, A..Z, [ \ ] ^ _ `, a..z: the bytes of a name. Everything else separates, bytes from 7B
// up included.
[[nodiscard]] constexpr bool IsIdentifierByte(unsigned char c) {
  return (c >= 0x30 && c <= 0x39) || (c >= 0x41 && c <= 0x7A);
}

// The name in front of a "(": `piece` is the text between the "(" in code before it (or the
// start of the statement) and this one; empty when the piece names nothing. See "Note: the
// name in front of a parenthesis" in analysis/call_scanner.cc.
[[nodiscard]] std::string_view NameInPiece(std::string_view piece);

// The 1-based position of the next "(" in code at or after scan.pos; 0 when there is none.
[[nodiscard]] inline std::size_t NextParen(CallScan& scan) {
  for (;;) {
    while (scan.parens == 0) {
      if (scan.quotes.counted >= scan.quotes.text.size()) {
        return 0;
      }
      scan.parensAt = scan.quotes.counted;
      scan.parens = intake::MatchInCode(scan.quotes, '(');
    }
    const std::size_t paren = scan.parensAt + base::LowestSetBit(scan.parens) + 1;
    scan.parens &= scan.parens - 1;
    if (paren >= scan.pos) {
      return paren;
    }
  }
}

// The next call name of the scanned statement as it is written (a view into the statement);
// empty when the statement is done. Moves `scan.pos` one past the last "(" examined. Inline:
// the level scan calls it for every statement.
[[nodiscard]] inline std::string_view NextCallNameAsWritten(CallScan& scan) {
  if (scan.pos < 1) {
    scan.pos = 1;
  }
  const std::string_view text = scan.quotes.text;
  for (;;) {
    const std::size_t paren = NextParen(scan);
    if (paren == 0) {
      return {};
    }
    const std::string_view piece = text.substr(scan.pos - 1, paren - scan.pos);
    scan.pos = paren + 1;
    const std::string_view name = NameInPiece(piece);
    if (!name.empty()) {
      return name;
    }
  }
}

// The same name upper-cased.
[[nodiscard]] std::string NextCallName(CallScan& scan);

// The same with the position alone (0 counts as 1): the caller starts at 1 and calls again
// with the same variable until the result is empty. Counts the quotes afresh on every call.
[[nodiscard]] std::string NextCallName(std::string_view statement, int& pos);

}  // namespace analysis
