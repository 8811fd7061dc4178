// The call names of a statement, three ways: the one-pass scan, the scan that restarts from a
// position and lexes afresh, and a plain reference. For every "(" that stands in code (outside
// strings, escape strings and character constants), the piece behind the previous such "(" is
// trimmed; the name is the run of identifier bytes nearest its end together with the separators
// behind that run, cut to 260 bytes unless the run reaches the piece's start; upper-cased. Pieces
// without an identifier byte give no name.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/call_scanner.h"
#include "model/text.h"
#include "tests/support/reference_statement.h"

namespace {

void Check(bool ok) {
  if (!ok) {
    __builtin_trap();
  }
}

bool IsIdentifierByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= '[' && c <= '`') ||
         (c >= 'a' && c <= 'z');
}

// (name, 1-based position behind its "(") of every call name.
using Names = std::vector<std::pair<std::string, std::size_t>>;

Names Reference(std::string_view text) {
  Names names;
  const std::vector<bool> code = testsupport::ReferenceInCode(text);
  std::size_t pieceStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '(' || !code[i]) {
      continue;
    }
    const std::string_view piece = model::Trim(text.substr(pieceStart, i - pieceStart));
    pieceStart = i + 1;
    std::size_t end = piece.size();
    while (end > 0 && !IsIdentifierByte(static_cast<unsigned char>(piece[end - 1]))) {
      --end;
    }
    if (end == 0) {
      continue;
    }
    std::size_t begin = end;
    while (begin > 0 && IsIdentifierByte(static_cast<unsigned char>(piece[begin - 1]))) {
      --begin;
    }
    std::string_view name = piece.substr(begin);
    if (begin > 0 && name.size() > 260) {
      name = name.substr(0, 260);
    }
    names.emplace_back(model::UpperCase(name), i + 2);
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string statement(reinterpret_cast<const char*>(data), size);

  Names linear;
  analysis::CallScan scan = analysis::StartCallScan(statement);
  for (std::string name = analysis::NextCallName(scan); !name.empty();
       name = analysis::NextCallName(scan)) {
    linear.emplace_back(name, scan.pos);
    Check(scan.pos >= 2 && scan.pos <= statement.size() + 1 && statement[scan.pos - 2] == '(');
  }

  Names restarted;
  int pos = 1;
  for (std::string name = analysis::NextCallName(statement, pos); !name.empty();
       name = analysis::NextCallName(statement, pos)) {
    restarted.emplace_back(name, static_cast<std::size_t>(pos));
  }

  Check(linear == restarted);
  Check(linear == Reference(statement));
  return 0;
}
