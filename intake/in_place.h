// The names that tie a statement to its place: which items a statement names, which item it
// defines, and which procedure a Declare statement declares. See "Note: blocks" in
// intake/reader.cc for what stays in place.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>

namespace intake {

// Keys of names, compared ignoring letter case: the CRC-32 of the upper-cased name. A constant's
// key is taken with its "#" and any "$" ("#NAME$"), so constants and other names never meet.
using NameKeys = std::unordered_set<std::uint32_t>;

// True when the statement, outside strings and character constants, writes "::" or names an
// item whose key is in `names`.
[[nodiscard]] bool NamesInPlace(std::string_view statement, const NameKeys& names);

// The key of the item that a statement defines: the constant of a "#" statement, or the name
// behind Structure, [Runtime] Enumeration, EnumerationBinary or Macro; 0 when it defines none.
[[nodiscard]] std::uint32_t DefinedKey(std::string_view statement);

// The key of the procedure name that a Declare statement declares: what stands between the
// keyword and "(" (or the end), trimmed; 0 when that is empty.
[[nodiscard]] std::uint32_t DeclaredKey(std::string_view statement);

}  // namespace intake
