// The text formats of a file, as its byte-order mark names them. The model keeps the main
// file's format and textio reads and writes them, so the tag stands below both.
#pragma once

#include <cstdint>

namespace base {

// Only Utf16Le and Utf8 are converted; a file in any other format is read and written as
// its bytes. The tags keep their values, so that a fuzz input's tag byte means the same.
enum class TextFormat : std::uint8_t {
  Utf16Le = 1,
  Utf8 = 2,
  Ansi = 3,
  Utf16Be = 4,
  Utf32Le = 5,
  Utf32Be = 6,
};

}  // namespace base
