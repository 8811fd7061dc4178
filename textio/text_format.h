// The text formats that textio reads and writes (see base/text_format.h), and the 8-bit form in
// which the texts of a run are held.
#pragma once

#include "base/text_format.h"

namespace textio {

using TextFormat = base::TextFormat;

// Note: held text
// Between reading and writing, the texts of a run are held in the 8-bit form of the file they
// are written to, whose format is the main file's: UTF-8 when that is Utf8 or Utf16Le, so that
// every character of every source reaches it, and the ANSI bytes for every other format. Each
// source's lines are converted into that form as they are read, and written from it as they
// are:
// - into UTF-8, a UTF-8 source passes as it is (a piece that cannot be read becomes "?"), a
//   UTF-16LE one is converted directly, and the bytes 80..FF of an 8-bit source become the
//   UTF-8 of the characters they stood for in that output before: U+0080..U+00FF in UTF-8, the
//   ANSI code page's in UTF-16LE;
// - into ANSI bytes, a UTF-8 source keeps only U+0000..U+00FF (one byte each, "?" for any
//   other), a UTF-16LE one goes through the ANSI code page, and 8-bit sources pass as they are.
// The form is decided once, by the main file's mark, before any include is read.
[[nodiscard]] constexpr bool HoldsUtf8(TextFormat output) {
  return output == TextFormat::Utf8 || output == TextFormat::Utf16Le;
}

}  // namespace textio
