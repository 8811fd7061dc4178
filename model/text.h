// The tool's own text rules. Texts are 8-bit bytes in the ANSI code page; no locale is used.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace model {

[[nodiscard]] std::string UpperCase(std::string_view text);

// Removes the space character (and nothing else, tabs stay) at both ends.
[[nodiscard]] inline std::string_view Trim(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && text[first] == ' ') {
    ++first;
  }
  while (last > first && text[last - 1] == ' ') {
    --last;
  }
  return text.substr(first, last - first);
}

// Directory part: everything up to and including the last "\" or "/"; empty when none.
// Removes spaces and tabs at both ends: the white space around a line or a statement.
[[nodiscard]] inline std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t')) {
    ++first;
  }
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) {
    --last;
  }
  return {text.data() + first, last - first};
}

[[nodiscard]] std::string_view DirectoryPart(std::string_view path);
// File part: everything after the last "\" or "/"; the whole path when none.
[[nodiscard]] std::string_view FilePart(std::string_view path);

// Standard reflected CRC-32 (polynomial EDB88320); 0 for the empty text.
[[nodiscard]] std::uint32_t Crc32(std::string_view bytes);
// Crc32 of the upper-cased text, without making that text.
[[nodiscard]] std::uint32_t Crc32Upper(std::string_view bytes);

}  // namespace model
