#include "analysis/call_scanner.h"

#include <array>

#include "model/text.h"

namespace analysis {

namespace {

constexpr std::size_t kMaxCutName = 260;

constexpr std::array<bool, 256> MakeIdentifierTable() {
  std::array<bool, 256> table{};
  for (unsigned c = 0; c < 256; ++c) {
    table[c] = IsIdentifierByte(static_cast<unsigned char>(c));
  }
  return table;
}
constexpr std::array<bool, 256> kIdentifier = MakeIdentifierTable();

bool IsIdentifierAt(std::string_view text, std::size_t i) {
  return kIdentifier[static_cast<unsigned char>(text[i])];
}

}  // namespace

// Note: the name in front of a parenthesis.
// The piece between the previous "(" and this one is trimmed and walked backwards. Separators
// behind the last identifier byte are passed over but stay in the name, so `a = b + (c)` gives
// "b +", which names no procedure. The walk stops at the first separator in front of that
// identifier run; the name behind it is cut to 260 characters. A piece whose identifier run
// reaches its first character is the name as a whole, however long.
std::string_view NameInPiece(std::string_view piece) {
  piece = model::Trim(piece);
  std::size_t i = piece.size();
  while (i > 0 && !IsIdentifierAt(piece, i - 1)) {
    --i;
  }
  if (i == 0) {
    return {};
  }
  while (i > 0 && IsIdentifierAt(piece, i - 1)) {
    --i;
  }
  return i == 0 ? piece : piece.substr(i, kMaxCutName);
}

std::string NextCallName(CallScan& scan) {
  return model::UpperCase(NextCallNameAsWritten(scan));
}

std::string NextCallName(std::string_view statement, int& pos) {
  CallScan scan = StartCallScan(statement);
  scan.pos = pos < 1 ? 1 : static_cast<std::size_t>(pos);
  std::string name = NextCallName(scan);
  pos = static_cast<int>(scan.pos);
  return name;
}

}  // namespace analysis
