#include "textio/codec.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/byte_scan.h"
#include "platform/platform.h"

namespace textio {

using base::Bytes16;
using base::kHighBits;
using base::LowestSetBit;
using base::WordAt;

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

namespace {

constexpr std::uint32_t kNoCharacter = 0xFFFFFFFFu;

bool IsSurrogate(std::uint32_t value) {
  return value >= 0xD800 && value <= 0xDFFF;
}

// One piece of UTF-8 that begins with a byte of 0x80 or above: its character, or kNoCharacter
// when it cannot be read (see Note: UTF-8 decoding) or is a surrogate or above U+10FFFF; and
// how many bytes it takes.
struct Utf8Piece {
  std::uint32_t value;
  std::size_t length;
};

Utf8Piece ReadUtf8Piece(const char* bytes, std::size_t count) {
  const auto b = static_cast<unsigned char>(bytes[0]);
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
    return {kNoCharacter, 1};
  }
  std::size_t got = 0;
  while (got < follow && 1 + got < count) {
    const auto c = static_cast<unsigned char>(bytes[1 + got]);
    if (c < 0x80 || c > 0xBF) {
      break;
    }
    value = (value << 6) | (c & 0x3Fu);
    ++got;
  }
  if (got < follow || IsSurrogate(value) || value > 0x10FFFF) {
    return {kNoCharacter, 1 + got};
  }
  return {value, 1 + got};
}

// Copies a few bytes to `out`, which may stand in front of them and overlap them.
void CopyForward(const char* bytes, std::size_t count, char* out) {
  if (out == bytes) {
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = bytes[i];
  }
}

}  // namespace

// Note: UTF-8 decoding
// Each byte value stands for the code point of the same number (ISO-8859-1), so only U+0000 to
// U+00FF can be read. A piece that cannot be read becomes a single "?" and decoding goes on, so
// one odd character never costs the whole statement: a stray continuation byte or a byte F8..FF;
// a lead byte with its valid continuation bytes when the sequence is cut short (at the line end
// or by a byte outside 80..BF, where decoding resumes); a complete sequence above U+00FF.
// Overlong forms count for their value (C1 81 is "A"), and a value of 0 ends the text.
// Every piece gives one byte of text at most, so the text is written behind the bytes still to
// be read and may take their place.
std::size_t DecodeUtf8To(const char* bytes, std::size_t count, char* out) {
  std::size_t i = 0;
  std::size_t o = 0;
  while (i < count) {
    // Plain bytes go over as they are, sixteen at a time.
    const std::size_t left = count - i;
    if (left >= Bytes16::kSize) {
      const Bytes16 chunk(bytes + i);
      const unsigned stop = chunk.High() | chunk.Match('\0');
      if (stop == 0) {
        chunk.Store(out + o);
        i += Bytes16::kSize;
        o += Bytes16::kSize;
        continue;
      }
      const std::size_t run = LowestSetBit(stop);
      CopyForward(bytes + i, run, out + o);
      i += run;
      o += run;
    } else if (count >= Bytes16::kSize) {
      // The rest is the end of the last sixteen bytes. (The text may have taken the place of
      // the bytes in front of it.)
      const Bytes16 chunk(bytes + count - Bytes16::kSize);
      if ((chunk.High() | chunk.Match('\0')) >> (Bytes16::kSize - left) == 0) {
        CopyForward(bytes + i, left, out + o);
        return o + left;
      }
    }
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      if (b == 0) {
        return o;
      }
      out[o++] = bytes[i++];
      continue;
    }
    const auto next = i + 1 < count ? static_cast<unsigned char>(bytes[i + 1]) : 0u;
    if ((b == 0xC2 || b == 0xC3) && (next & 0xC0u) == 0x80) {
      // U+0080 to U+00FF, the common case, in short.
      out[o++] = static_cast<char>(((b & 0x1Fu) << 6) | (next & 0x3Fu));
      i += 2;
      continue;
    }
    const Utf8Piece piece = ReadUtf8Piece(bytes + i, count - i);
    i += piece.length;
    if (piece.value > 0xFF) {  // kNoCharacter included
      out[o++] = '?';
      continue;
    }
    if (piece.value == 0) {
      return o;
    }
    out[o++] = static_cast<char>(piece.value);
  }
  return o;
}

namespace {

// Copies fewer than sixteen bytes to `out` when none is 0x80 or above; false (and nothing
// written) otherwise. Two loads of four or eight bytes that may overlap look at them all.
bool CopyShortPlain(const char* text, std::size_t count, char* out) {
  if (count >= 8) {
    const std::uint64_t head = WordAt(text);
    const std::uint64_t tail = WordAt(text + count - 8);
    if (((head | tail) & kHighBits) != 0) {
      return false;
    }
    std::memcpy(out, &head, 8);
    std::memcpy(out + count - 8, &tail, 8);
    return true;
  }
  if (count >= 4) {
    std::uint32_t head;
    std::uint32_t tail;
    std::memcpy(&head, text, 4);
    std::memcpy(&tail, text + count - 4, 4);
    if (((head | tail) & 0x80808080u) != 0) {
      return false;
    }
    std::memcpy(out, &head, 4);
    std::memcpy(out + count - 4, &tail, 4);
    return true;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) {
      return false;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = text[i];
  }
  return true;
}

}  // namespace

std::size_t EncodeUtf8To(const char* text, std::size_t count, char* out) {
  if (count < Bytes16::kSize && CopyShortPlain(text, count, out)) {
    return count;
  }
  std::size_t i = 0;
  std::size_t o = 0;
  while (i < count) {
    // Plain bytes go over as they are, sixteen at a time; the store may write bytes past those
    // in front of the first high one, which later ones overwrite.
    const std::size_t left = count - i;
    if (left >= Bytes16::kSize) {
      const Bytes16 chunk(text + i);
      chunk.Store(out + o);
      const unsigned high = chunk.High();
      if (high == 0) {
        i += Bytes16::kSize;
        o += Bytes16::kSize;
        continue;
      }
      i += LowestSetBit(high);
      o += LowestSetBit(high);
    } else if (count >= Bytes16::kSize) {
      // The last sixteen bytes: when all are plain, those in front of `i` went over as they
      // are, and the store writes them again.
      const std::size_t back = Bytes16::kSize - left;
      const Bytes16 chunk(text + count - Bytes16::kSize);
      if (chunk.High() == 0) {
        chunk.Store(out + o - back);
        return o + left;
      }
    }
    const auto b = static_cast<unsigned char>(text[i++]);
    if (b < 0x80) {
      out[o++] = static_cast<char>(b);
    } else {
      out[o++] = static_cast<char>(0xC0 | (b >> 6));
      out[o++] = static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return o;
}

bool IsPlain(std::string_view text) {
  std::size_t i = 0;
  unsigned high = 0;
  for (; i + 4 * Bytes16::kSize <= text.size(); i += 4 * Bytes16::kSize) {
    high |= Bytes16(text.data() + i).High() | Bytes16(text.data() + i + 16).High() |
            Bytes16(text.data() + i + 32).High() | Bytes16(text.data() + i + 48).High();
    if (high != 0) {
      return false;
    }
  }
  for (; i < text.size(); ++i) {
    high |= static_cast<unsigned char>(text[i]) >> 7;
  }
  return high == 0;
}

void EncodeUtf8(std::string_view text, std::string& out) {
  const std::size_t at = out.size();
  out.resize(at + 2 * text.size());
  out.resize(at + EncodeUtf8To(text.data(), text.size(), out.data() + at));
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

bool WidenPlain(const char* text, std::size_t count, char* out) {
  std::size_t i = 0;
  for (; i + Bytes16::kSize <= count; i += Bytes16::kSize) {
    const Bytes16 chunk(text + i);
    if (chunk.High() != 0) {
      return false;
    }
    chunk.StoreWidened(out + 2 * i);
  }
  if (i < count && count >= Bytes16::kSize) {
    // The rest is the end of the last sixteen bytes, and the units in front of it are written
    // again as they were.
    const Bytes16 chunk(text + count - Bytes16::kSize);
    if (chunk.High() != 0) {
      return false;
    }
    chunk.StoreWidened(out + 2 * (count - Bytes16::kSize));
    return true;
  }
  for (; i < count; ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) {
      return false;
    }
    out[2 * i] = text[i];
    out[2 * i + 1] = '\0';
  }
  return true;
}

namespace {

// Puts the shortest UTF-8 form of a character at `out`; returns its length.
std::size_t PutUtf8(std::uint32_t value, char* out) {
  if (value < 0x80) {
    out[0] = static_cast<char>(value);
    return 1;
  }
  if (value < 0x800) {
    out[0] = static_cast<char>(0xC0 | (value >> 6));
    out[1] = static_cast<char>(0x80 | (value & 0x3F));
    return 2;
  }
  if (value < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (value >> 12));
    out[1] = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (value & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (value >> 18));
  out[1] = static_cast<char>(0x80 | ((value >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (value & 0x3F));
  return 4;
}

void AppendUtf8(std::uint32_t value, std::string& out) {
  char bytes[4];
  out.append(bytes, PutUtf8(value, bytes));
}

// Puts the UTF-16 units of a character at `units`: one, or a surrogate pair; returns how many.
std::size_t PutUtf16(std::uint32_t value, char16_t* units) {
  if (value < 0x10000) {
    units[0] = static_cast<char16_t>(value);
    return 1;
  }
  units[0] = static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
  units[1] = static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
  return 2;
}

void AppendUnit(std::uint32_t unit, std::string& out) {
  out.push_back(static_cast<char>(unit & 0xFF));
  out.push_back(static_cast<char>(unit >> 8));
}

bool IsHighSurrogate(std::uint32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(std::uint32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Appends the UTF-8 of UTF-16 units; a unit of a surrogate pair that stands alone is "?".
template <class UnitAt>
void AppendUnitsAsUtf8(std::size_t count, UnitAt unitAt, std::string& out) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t unit = unitAt(i);
    if (IsHighSurrogate(unit) && i + 1 < count && IsLowSurrogate(unitAt(i + 1))) {
      AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00), out);
      ++i;
    } else if (IsSurrogate(unit)) {
      out.push_back('?');
    } else {
      AppendUtf8(unit, out);
    }
  }
}

// The number of bytes from `i` on, up to `count`, that are neither 0 nor 0x80 and above,
// sixteen looked at together. The bytes in front of `i` are not looked at: they may have
// been written over.
std::size_t PlainRunFrom(const char* bytes, std::size_t i, std::size_t count) {
  const std::size_t from = i;
  for (; count - i >= Bytes16::kSize; i += Bytes16::kSize) {
    const Bytes16 chunk(bytes + i);
    const unsigned stop = chunk.High() | chunk.Match('\0');
    if (stop != 0) {
      return i - from + LowestSetBit(stop);
    }
  }
  const std::size_t left = count - i;
  if (left > 0 && count >= Bytes16::kSize) {
    // The rest is the end of the last sixteen bytes.
    const Bytes16 chunk(bytes + count - Bytes16::kSize);
    const unsigned stop = (chunk.High() | chunk.Match('\0')) >> (Bytes16::kSize - left);
    return i - from + (stop == 0 ? left : LowestSetBit(stop));
  }
  while (i < count && static_cast<unsigned char>(bytes[i]) - 1u < 0x7Fu) {
    ++i;
  }
  return i - from;
}

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0u) == 0x80;
}

// The length of the character in its shortest form that begins `count` bytes at `bytes` with
// a byte of 0x80 or above, surrogates and values above U+10FFFF left out; 0 if none does.
std::size_t WellFormedLength(const char* bytes, std::size_t count) {
  const auto b = static_cast<unsigned char>(bytes[0]);
  if (b >= 0xC2 && b <= 0xDF) {
    return count >= 2 && IsContinuation(bytes[1]) ? 2 : 0;
  }
  if (count < 3 || !IsContinuation(bytes[1]) || !IsContinuation(bytes[2])) {
    return 0;
  }
  const auto second = static_cast<unsigned char>(bytes[1]);
  if (b >= 0xE0 && b <= 0xEF) {
    const bool shortest = b != 0xE0 || second >= 0xA0;
    const bool surrogate = b == 0xED && second >= 0xA0;
    return shortest && !surrogate ? 3 : 0;
  }
  if (b >= 0xF0 && b <= 0xF4 && count >= 4 && IsContinuation(bytes[3])) {
    const bool shortest = b != 0xF0 || second >= 0x90;
    const bool inRange = b != 0xF4 || second < 0x90;
    return shortest && inRange ? 4 : 0;
  }
  return 0;
}

}  // namespace

// Note: UTF-8 kept
// Text held as UTF-8 is a UTF-8 source's own bytes wherever they are well formed, which is
// nearly everywhere, so the line stays where it is and only a piece that cannot be read (as in
// Note: UTF-8 decoding: it becomes one "?") or a character in a longer form than its shortest
// moves what follows it forward. A value of 0 ends the text, as texts hold no zero byte.
std::size_t CleanUtf8To(const char* bytes, std::size_t count, char* out) {
  std::size_t i = 0;
  std::size_t o = 0;
  while (i < count) {
    const std::size_t run = PlainRunFrom(bytes, i, count);
    if (run > 0) {
      if (out + o != bytes + i) {
        std::memmove(out + o, bytes + i, run);
      }
      i += run;
      o += run;
      continue;
    }
    if (bytes[i] == '\0') {
      return o;
    }
    const std::size_t kept = WellFormedLength(bytes + i, count - i);
    if (kept > 0) {
      if (out + o != bytes + i) {
        std::memmove(out + o, bytes + i, kept);
      }
      i += kept;
      o += kept;
      continue;
    }
    const Utf8Piece piece = ReadUtf8Piece(bytes + i, count - i);
    if (piece.value == kNoCharacter) {
      out[o++] = '?';
    } else if (piece.value == 0) {
      return o;
    } else {
      o += PutUtf8(piece.value, out + o);  // an overlong form, now in its shortest
    }
    i += piece.length;
  }
  return o;
}

void Utf16LeToUtf8(std::string_view bytes, std::string& out) {
  AppendUnitsAsUtf8(
      bytes.size() / 2,
      [bytes](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                          (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
      },
      out);
}

void Utf8ToUtf16Le(std::string_view text, std::string& out) {
  out.reserve(out.size() + 2 * text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      AppendUnit(b, out);
      ++i;
      continue;
    }
    const Utf8Piece piece = ReadUtf8Piece(text.data() + i, text.size() - i);
    i += piece.length;
    char16_t units[2] = {u'?'};
    const std::size_t count = piece.value == kNoCharacter ? 1 : PutUtf16(piece.value, units);
    for (std::size_t k = 0; k < count; ++k) {
      AppendUnit(units[k], out);
    }
  }
}

void AnsiToHeld(std::string_view bytes, TextFormat output, std::string& out) {
  if (output == TextFormat::Utf8) {
    EncodeUtf8(bytes, out);
    return;
  }
  if (output != TextFormat::Utf16Le) {
    out.append(bytes);
    return;
  }
  std::u16string units;
  if (platform::AnsiToUtf16(std::string(bytes), units)) {
    AppendUnitsAsUtf8(
        units.size(), [&units](std::size_t i) { return units[i]; }, out);
  }
}

// Note: paths in held text
// A path that a statement names goes to the platform in the bytes it has always had, so that
// the same files are found as before; only a character that those bytes could not hold is
// asked of the ANSI code page, where "?" stands for any it lacks. Each output's conversion is
// the reverse of how that output holds the bytes of an 8-bit source, so a path of the platform
// that goes into the output and back is the same path.
std::string PathFromText(std::string_view text, TextFormat output) {
  if (!HoldsUtf8(output) || IsPlain(text)) {
    return std::string(text);
  }
  std::string path;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      path.push_back(text[i++]);
      continue;
    }
    const Utf8Piece piece = ReadUtf8Piece(text.data() + i, text.size() - i);
    i += piece.length;
    if (piece.value == kNoCharacter) {
      path.push_back('?');
    } else if (piece.value <= 0xFF && output == TextFormat::Utf8) {
      path.push_back(static_cast<char>(piece.value));
    } else {
      char16_t units[2];
      path += platform::Utf16ToAnsi(units, PutUtf16(piece.value, units));
    }
  }
  return path;
}

std::string TextFromPath(std::string_view path, TextFormat output) {
  if (!HoldsUtf8(output) || IsPlain(path)) {
    return std::string(path);
  }
  std::string text;
  AnsiToHeld(path, output, text);
  return text;
}

}  // namespace textio
