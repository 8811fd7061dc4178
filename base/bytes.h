// Classes and letter cases of single bytes of 8-bit text. Compared as unsigned bytes, without
// locales: bytes from 0x80 up are letters of the ANSI code page only where a rule says so.
#pragma once

#include <cstddef>
#include <string_view>

namespace base {

// a..z become A..Z and the bytes E0..FF become C0..DF; every other byte stays.
[[nodiscard]] constexpr unsigned char UpperByte(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || c >= 0xE0) {
    return static_cast<unsigned char>(c - 0x20);
  }
  return c;
}

// A..Z become a..z and the bytes C0..DE become E0..FE; every other byte stays. Not the mirror
// of UpperByte: DF and FF have no partner here.
[[nodiscard]] constexpr unsigned char LowerByte(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE)) {
    return static_cast<unsigned char>(c + 0x20);
  }
  return c;
}

// A space or a tab: the white space around a line, a statement or a word.
[[nodiscard]] constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// A letter a..z or A..Z, or "_": what a name begins with.
[[nodiscard]] constexpr bool IsNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// A letter, a digit or "_": what a name or a keyword is made of. A name may end in one "$"
// besides, which is no word byte.
[[nodiscard]] constexpr bool IsWordByte(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9');
}

// True when `text` begins with `upper` (written in upper case) in any letter case.
[[nodiscard]] inline bool BeginsWithUpper(std::string_view text, std::string_view upper) {
  if (text.size() < upper.size()) {
    return false;
  }
  for (std::size_t i = 0; i < upper.size(); ++i) {
    if (UpperByte(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(upper[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace base
