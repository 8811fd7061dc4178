// Conversions between a file's text format and the tool's 8-bit text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "textio/text_format.h"

namespace textio {

// The format whose byte-order mark begins `head` (up to 4 bytes), and the mark's length;
// Ansi and 0 when none matches.
struct MarkMatch {
  TextFormat format;
  std::size_t length;
};
[[nodiscard]] MarkMatch MatchMark(std::string_view head);

// Puts the 8-bit text of one UTF-8 line into `out`, which has room for `count` bytes and may be
// `bytes` itself (the text is never longer than its bytes); returns the length of the text. See
// "Note: UTF-8 decoding" in codec.cc.
[[nodiscard]] std::size_t DecodeUtf8To(const char* bytes, std::size_t count, char* out);
// Appends the UTF-8 form of 8-bit text to `out`: each byte b is the code point U+00b.
void EncodeUtf8(std::string_view text, std::string& out);
// The same into `out`, which has room for 2 * `count` bytes; returns the count written.
[[nodiscard]] std::size_t EncodeUtf8To(const char* text, std::size_t count, char* out);
// True when no byte of the text is 0x80 or above: its UTF-8 form is the text itself.
[[nodiscard]] bool IsPlain(std::string_view text);
// Writes the UTF-16LE units of `count` bytes of 8-bit text, all below 0x80, to `out` (room for
// 2 * `count` bytes). False at the first byte of 0x80 or above; `out` then holds a part.
[[nodiscard]] bool WidenPlain(const char* text, std::size_t count, char* out);
// Appends the 8-bit text of UTF-16LE bytes (an even count) to `out`, through the ANSI code page.
void DecodeUtf16Le(std::string_view bytes, std::string& out);
// Appends the UTF-16LE bytes of 8-bit text to `out`; false (and nothing appended) when the
// system cannot convert it.
[[nodiscard]] bool EncodeUtf16Le(std::string_view text, std::string& out);

}  // namespace textio
