#include "textio/codec.h"

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "textio/byte_scan.h"

namespace textio {

MarkMatch MatchMark(std::string_view head) {
  struct Mark {
    std::string_view bytes;
    TextFormat format;
  };
  // Order matters: FF FE 00 00 must win over FF FE.
  static const Mark kMarks[] = {
      {std::string_view("\xFF\xFE\x00\x00", 4), TextFormat::Utf32Le},
      {std::string_view("\xFF\xFE", 2), TextFormat::Utf16Le},
      {std::string_view("\xEF\xBB\xBF", 3), TextFormat::Utf8},
      {std::string_view("\xFE\xFF", 2), TextFormat::Utf16Be},
      {std::string_view("\x00\x00\xFE\xFF", 4), TextFormat::Utf32Be},
  };
  for (const Mark& mark : kMarks) {
    if (head.size() >= mark.bytes.size() && head.substr(0, mark.bytes.size()) == mark.bytes) {
      return {mark.format, mark.bytes.size()};
    }
  }
  return {TextFormat::Ansi, 0};
}

// Note: UTF-8 decoding
// Each byte value stands for the code point of the same number (ISO-8859-1), so only U+0000 to
// U+00FF can be read. A piece that cannot be read becomes a single "?" and decoding goes on, so
// one odd character never costs the whole statement: a stray continuation byte or a byte F8..FF;
// a lead byte with its valid continuation bytes when the sequence is cut short (at the line end
// or by a byte outside 80..BF, where decoding resumes); a complete sequence above U+00FF.
// Overlong forms count for their value (C1 81 is "A"), and a value of 0 ends the text.
void DecodeUtf8(std::string_view bytes, std::string& out) {
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      // A run of plain bytes goes over at once.
      std::size_t run = i;
      while (run + 8 <= n) {
        const std::uint64_t word = WordAt(bytes.data() + run);
        if (((word & kHighBits) | BytesEqual(word, 0)) != 0) {
          break;
        }
        run += 8;
      }
      while (run < n && static_cast<unsigned char>(bytes[run]) < 0x80 && bytes[run] != '\0') {
        ++run;
      }
      out.append(bytes.data() + i, run - i);
      if (run < n && bytes[run] == '\0') {
        return;
      }
      i = run;
      continue;
    }
    std::size_t follow;
    std::uint32_t value;
    if (b >= 0xC0 && b <= 0xDF) {
      follow = 1;
      value = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
      follow = 2;
      value = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF7) {
      follow = 3;
      value = b & 0x07u;
    } else {
      out.push_back('?');
      ++i;
      continue;
    }
    std::size_t got = 0;
    while (got < follow && i + 1 + got < n) {
      unsigned char c = static_cast<unsigned char>(bytes[i + 1 + got]);
      if (c < 0x80 || c > 0xBF) {
        break;
      }
      value = (value << 6) | (c & 0x3Fu);
      ++got;
    }
    i += 1 + got;
    if (got < follow || value > 0xFF) {
      out.push_back('?');
      continue;
    }
    if (value == 0) {
      return;
    }
    out.push_back(static_cast<char>(value));
  }
}

void EncodeUtf8(std::string_view text, std::string& out) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    // A run of plain bytes goes over at once.
    std::size_t run = i;
    while (run < n && static_cast<unsigned char>(text[run]) < 0x80) {
      ++run;
    }
    out.append(text.data() + i, run - i);
    if (run == n) {
      return;
    }
    const auto b = static_cast<unsigned char>(text[run]);
    out.push_back(static_cast<char>(0xC0 | (b >> 6)));
    out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    i = run + 1;
  }
}

// Note: plain lines in UTF-16. Every ANSI code page agrees with ASCII on the characters below
// 80, so a line made of those alone is converted here, a unit to a byte and back, without the
// system's conversion and its copies.
void DecodeUtf16Le(std::string_view bytes, std::string& out) {
  const std::size_t count = bytes.size() / 2;
  if (count == 0) {
    return;
  }
  bool plain = true;
  for (std::size_t i = 0; i < count && plain; ++i) {
    plain = bytes[2 * i + 1] == '\0' && static_cast<unsigned char>(bytes[2 * i]) < 0x80;
  }
  if (plain) {
    const std::size_t at = out.size();
    out.resize(at + count);
    for (std::size_t i = 0; i < count; ++i) {
      out[at + i] = bytes[2 * i];
    }
    return;
  }
  std::u16string units(count, u'\0');
  for (std::size_t i = 0; i < count; ++i) {
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  out += platform::Utf16ToAnsi(units.data(), units.size());
}

bool EncodeUtf16Le(std::string_view text, std::string& out) {
  if (text.empty()) {
    return true;
  }
  bool plain = true;
  for (std::size_t i = 0; i < text.size() && plain; ++i) {
    plain = static_cast<unsigned char>(text[i]) < 0x80;
  }
  if (plain) {  // see Note: plain lines in UTF-16
    const std::size_t at = out.size();
    out.resize(at + 2 * text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      out[at + 2 * i] = text[i];
      out[at + 2 * i + 1] = '\0';
    }
    return true;
  }
  std::u16string units;
  if (!platform::AnsiToUtf16(std::string(text), units)) {
    return false;
  }
  for (char16_t u : units) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return true;
}

}  // namespace textio
