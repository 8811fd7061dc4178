// The candidate call names of a statement: the word in front of each "(" outside quotes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "intake/quote_search.h"

namespace analysis {

// A statement being scanned for call names from left to right. It carries the quote counts
// of the part already searched, so that scanning a whole statement is one pass over it.
struct CallScan {
  intake::QuoteCursor quotes;
  std::size_t pos = 1;  // 1-based; where the next search for "(" begins
};

[[nodiscard]] inline CallScan StartCallScan(std::string_view statement) {
  return CallScan{intake::QuoteCursor{statement}, 1};
}

// The next call name of the scanned statement, upper-cased; empty when the statement is done.
// Moves `scan.pos` one past the last "(" examined.
[[nodiscard]] std::string NextCallName(CallScan& scan);
// The same name as it is written (a view into the statement, not upper-cased).
[[nodiscard]] std::string_view NextCallNameAsWritten(CallScan& scan);

// The same with the position alone (0 counts as 1): the caller starts at 1 and calls again
// with the same variable until the result is empty. Counts the quotes afresh on every call.
[[nodiscard]] std::string NextCallName(std::string_view statement, int& pos);

}  // namespace analysis
