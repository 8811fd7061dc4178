// Looking at eight bytes at a time: the searches for line ends, quotes and zero bytes pass
// over long runs of ordinary text in a few operations a word.
#pragma once

#include <cstdint>
#include <cstring>

namespace textio {

constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The eight bytes at `at`, wherever they stand.
[[nodiscard]] inline std::uint64_t WordAt(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// A mask with the high bit set in exactly those bytes of `word` that equal `byte`.
[[nodiscard]] inline std::uint64_t BytesEqual(std::uint64_t word, unsigned char byte) {
  const std::uint64_t x = word ^ (kEveryByte * byte);
  return ~(((x & ~kHighBits) + ~kHighBits) | x | ~kHighBits);
}

// True when a byte of `word` is below `limit`, which is at most 0x80.
[[nodiscard]] inline bool HasByteBelow(std::uint64_t word, unsigned char limit) {
  return ((word - kEveryByte * limit) & ~word & kHighBits) != 0;
}

// 1 when a mask of BytesEqual has an odd number of bytes set, else 0.
[[nodiscard]] inline unsigned OddCount(std::uint64_t mask) {
  return static_cast<unsigned>((((mask >> 7) * kEveryByte) >> 56) & 1u);
}

}  // namespace textio
