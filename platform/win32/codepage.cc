// Conversion between the ANSI code page and UTF-16 goes through the system's own tables
// (CP_ACP, no flags, no default character), so a character the code page lacks comes out as the
// system replaces it.
#include <windows.h>

#include <climits>

#include "platform/platform.h"

namespace platform {

namespace {

bool IsHighSurrogate(char16_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}

}  // namespace

std::string Utf16ToAnsi(const char16_t* units, std::size_t count) {
  std::string out;
  // The system counts in int: a longer text goes through in pieces, never splitting a
  // surrogate pair.
  constexpr std::size_t kPiece = INT_MAX / 2;
  while (count > 0) {
    std::size_t take = count < kPiece ? count : kPiece;
    if (take < count && IsHighSurrogate(units[take - 1])) {
      --take;
    }
    const auto* wide = reinterpret_cast<const wchar_t*>(units);
    const int n = static_cast<int>(take);
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, n, nullptr, 0, nullptr, nullptr);
    if (size > 0) {
      const std::size_t at = out.size();
      out.resize(at + static_cast<std::size_t>(size));
      WideCharToMultiByte(CP_ACP, 0, wide, n, &out[at], size, nullptr, nullptr);
    }
    units += take;
    count -= take;
  }
  return out;
}

bool AnsiToUtf16(const std::string& text, std::u16string& out) {
  out.clear();
  if (text.empty()) {
    return true;
  }
  // Beyond what the system can count, the conversion is refused like any other.
  if (text.size() > static_cast<std::size_t>(INT_MAX)) {
    return false;
  }
  const int n = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), n, nullptr, 0);
  if (size <= 0) {
    return false;
  }
  out.resize(static_cast<std::size_t>(size));
  auto* wide = reinterpret_cast<wchar_t*>(&out[0]);
  if (MultiByteToWideChar(CP_ACP, 0, text.data(), n, wide, size) != size) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace platform
