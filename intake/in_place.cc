#include "intake/in_place.h"

#include <cstddef>

#include "base/bytes.h"
#include "intake/line_rules.h"
#include "intake/statement.h"
#include "model/text.h"

namespace intake {

using base::IsBlank;
using base::IsNameStart;
using base::IsWordByte;

namespace {

// The end (0-based, exclusive) of the name that begins at `at`: its word bytes and one "$".
std::size_t NameEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && IsWordByte(text[at])) {
    ++at;
  }
  if (at < text.size() && text[at] == '$') {
    ++at;
  }
  return at;
}

}  // namespace

// A run of word bytes in code is a name when it begins with a letter or "_" and no "$" stands
// in front of it ("$FF" is a number); a "#" in front makes it a constant, whose key keeps the
// "#". Each run is taken whole, so a name is never looked up from its middle. A statement holds
// "::" only as module access (see Note: module access in intake/line_rules.cc).
bool NamesInPlace(std::string_view statement, const NameKeys& names) {
  if (names.empty() && statement.find("::") == std::string_view::npos) {
    return false;  // nothing is kept in place that it could name
  }
  CodePlaces places(statement);
  std::size_t i = 0;
  while (i < statement.size()) {
    const char c = statement[i];
    const bool constant = c == '#' && i + 1 < statement.size() && IsNameStart(statement[i + 1]);
    if ((c != ':' && !constant && !IsWordByte(c)) || !places.InCode(i)) {
      ++i;
      continue;
    }
    if (c == ':') {
      if (IsModuleAccess(statement, i)) {
        return true;
      }
      ++i;
      continue;
    }
    const std::size_t start = i;
    const bool name = constant || (IsNameStart(c) && (i == 0 || statement[i - 1] != '$'));
    i = NameEnd(statement, constant ? i + 1 : i);
    if (name && !names.empty() &&
        names.count(model::Crc32Upper(statement.substr(start, i - start))) != 0) {
      return true;
    }
  }
  return false;
}

std::uint32_t DefinedKey(std::string_view statement) {
  statement = BehindRuntime(statement);
  if (!statement.empty() && statement[0] == '#') {
    const std::size_t end = NameEnd(statement, 1);
    return end > 1 ? model::Crc32Upper(statement.substr(0, end)) : 0;
  }
  for (std::string_view keyword : {"STRUCTURE", "ENUMERATION", "ENUMERATIONBINARY", "MACRO"}) {
    if (BeginsWithWord(statement, keyword)) {
      std::size_t at = keyword.size();
      while (at < statement.size() && IsBlank(statement[at])) {
        ++at;
      }
      if (at == statement.size() || !IsNameStart(statement[at])) {
        return 0;  // a number, a constant or nothing: the block has no name
      }
      std::size_t end = at;
      while (end < statement.size() && IsWordByte(statement[end])) {
        ++end;
      }
      return model::Crc32Upper(statement.substr(at, end - at));
    }
  }
  return 0;
}

std::uint32_t DeclaredKey(std::string_view statement) {
  std::size_t at = 0;
  while (at < statement.size() && !IsBlank(statement[at])) {
    ++at;
  }
  const std::string_view name = statement.substr(at);
  return model::Crc32Upper(model::TrimBlanks(name.substr(0, name.find('('))));
}

}  // namespace intake
