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

// Conversions into and out of text held as UTF-8 (see Note: held text in textio/text_format.h).
// Each reads UTF-8 as DecodeUtf8 does, piece by piece: a piece that cannot be read, a
// surrogate and a value above U+10FFFF become "?".

// Writes the UTF-8 text of one UTF-8 line to `out`, which may be `bytes` itself (the text is
// never longer than its bytes); returns its length. Every character passes, in its shortest
// form; a value of 0 ends the text. See "Note: UTF-8 kept" in codec.cc.
[[nodiscard]] std::size_t CleanUtf8To(const char* bytes, std::size_t count, char* out);
// Appends the UTF-8 of UTF-16LE bytes (an even count) to `out`; a unit of a surrogate pair
// that stands alone becomes "?".
void Utf16LeToUtf8(std::string_view bytes, std::string& out);
// Appends the UTF-16LE bytes of UTF-8 text to `out`.
void Utf8ToUtf16Le(std::string_view text, std::string& out);
// Appends the UTF-8 text of the bytes of an 8-bit source to `out`, as the file written in
// `output` shows them: each byte b as U+00b in Utf8, through the ANSI code page in Utf16Le
// (nothing when the system cannot convert them), the bytes as they are in any other format.
void AnsiToHeld(std::string_view bytes, TextFormat output, std::string& out);

// A path written in text held for `output`, as the platform takes paths (ANSI bytes): a
// character of U+0000..U+00FF is the byte of its value, the form that the bytes of both 8-bit
// and UTF-8 sources have always had, any other goes through the ANSI code page; in Utf16Le
// every character goes through the code page. Text held as ANSI is the path itself.
[[nodiscard]] std::string PathFromText(std::string_view text, TextFormat output);
// The text held for `output` that names a path of the platform: the reverse of PathFromText,
// the path's bytes taken as the bytes of an 8-bit source (AnsiToHeld).
[[nodiscard]] std::string TextFromPath(std::string_view path, TextFormat output);

}  // namespace textio
