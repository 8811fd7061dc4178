/*
 * Byte-wise text helpers: upper-casing through base::UpperByte, splitting a path at its last "\"
 * or "/", and CRC-32 keys from a table built at compile time. A second table lets one variant
 * upper-case each byte as it goes.
 */
#include "model/text.h"

#include <array>

namespace model {

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    c = static_cast<char>(base::UpperByte(static_cast<unsigned char>(c)));
  }
  return out;
}

namespace {
std::size_t LastSeparator(std::string_view path) {
  return path.find_last_of("\\/");
}
}  // namespace

std::string_view DirectoryPart(std::string_view path) {
  std::size_t sep = LastSeparator(path);
  // The separator is kept: in "a\b/c.pb" the last one is at 3, giving "a\b/".
  return sep == std::string_view::npos ? std::string_view() : path.substr(0, sep + 1);
}

std::string_view FilePart(std::string_view path) {
  std::size_t sep = LastSeparator(path);
  return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

namespace {
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int bit = 0; bit < 8; ++bit) {
      c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    table[i] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

constexpr std::array<unsigned char, 256> MakeUpperTable() {
  std::array<unsigned char, 256> table{};
  for (unsigned c = 0; c < 256; ++c) {
    table[c] = base::UpperByte(static_cast<unsigned char>(c));
  }
  return table;
}
constexpr std::array<unsigned char, 256> kUpperTable = MakeUpperTable();
}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  // With no bytes the loop would give 0 as well, since the final XOR undoes the start value.
  if (bytes.empty()) {
    return 0;
  }
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char ch : bytes) {
    crc = kCrcTable[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Crc32Upper(std::string_view bytes) {
  if (bytes.empty()) {
    return 0;
  }
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char ch : bytes) {
    // kUpperTable holds base::UpperByte of every byte, so this equals Crc32 of UpperCase(bytes)
    // without making the copy.
    crc = kCrcTable[(crc ^ kUpperTable[static_cast<unsigned char>(ch)]) & 0xFF] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace model
