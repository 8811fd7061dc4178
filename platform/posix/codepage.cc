// POSIX has no ANSI code page; the tool's own texts are Windows-1252, so that table stands in.
// The five bytes that Windows-1252 leaves unassigned map to the control characters of the same
// value, as Windows maps them.
#include <cstdint>

#include "platform/platform.h"

namespace platform {

namespace {

const char16_t kHighHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

char ToAnsi(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    return static_cast<char>(c);
  }
  for (unsigned i = 0; i < 32; ++i) {
    if (kHighHalf[i] == c) {
      return static_cast<char>(0x80 + i);
    }
  }
  return '?';
}

bool IsHighSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

std::string Utf16ToAnsi(const char16_t* units, std::size_t count) {
  std::string out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    char16_t u = units[i];
    if (IsHighSurrogate(u) && i + 1 < count && IsLowSurrogate(units[i + 1])) {
      ++i;  // a character beyond the first plane: one "?"
      out.push_back('?');
      continue;
    }
    out.push_back(ToAnsi(u));
  }
  return out;
}

bool AnsiToUtf16(const std::string& text, std::u16string& out) {
  out.clear();
  out.reserve(text.size());
  for (char ch : text) {
    unsigned char b = static_cast<unsigned char>(ch);
    out.push_back(b >= 0x80 && b <= 0x9F ? kHighHalf[b - 0x80] : static_cast<char16_t>(b));
  }
  return true;
}

}  // namespace platform
