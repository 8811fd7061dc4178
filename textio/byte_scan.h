// Looking at eight bytes at a time: the searches for line ends, quotes and zero bytes pass
// over long runs of ordinary text in a few operations a word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The 0-based index of the lowest set bit; `bits` must not be 0.
[[nodiscard]] inline unsigned LowestSetBit(unsigned bits) {
  return static_cast<unsigned>(__builtin_ctz(bits));
}

// Asks the processor to fetch the memory at `address` ahead of a use that follows soon.
inline void Prefetch(const void* address) {
  __builtin_prefetch(address);
}
// The same for the memory `ahead` bytes behind `address`, which may lie past the end of the
// object at `address`: the place is worked out as a number, not by pointer arithmetic.
inline void Prefetch(const void* address, std::uintptr_t ahead) {
  __builtin_prefetch(
      reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(address) + ahead));
}

// Sixteen bytes looked at together. Match gives a bit per byte, bit i for the byte at i, set
// where it equals the given byte, and High one set where the byte is 0x80 or above: a compare
// and a mask with SSE2 (every x86-64 build), a loop elsewhere. The stores copy the bytes out,
// as they are, as the low bytes of sixteen 2-byte units, or keeping every second byte.
class Bytes16 {
 public:
  static constexpr std::size_t kSize = 16;
  explicit Bytes16(const char* at) {
#if defined(__SSE2__)
    bytes_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
#else
    std::memcpy(bytes_, at, kSize);
#endif
  }
  [[nodiscard]] unsigned Match(char byte) const {
#if defined(__SSE2__)
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes_, _mm_set1_epi8(byte))));
#else
    unsigned mask = 0;
    for (std::size_t i = 0; i < kSize; ++i) {
      mask |= static_cast<unsigned>(bytes_[i] == byte) << i;
    }
    return mask;
#endif
  }
  [[nodiscard]] unsigned High() const {
#if defined(__SSE2__)
    return static_cast<unsigned>(_mm_movemask_epi8(bytes_));
#else
    unsigned mask = 0;
    for (std::size_t i = 0; i < kSize; ++i) {
      mask |= static_cast<unsigned>(static_cast<unsigned char>(bytes_[i]) >> 7) << i;
    }
    return mask;
#endif
  }
  // Writes the sixteen bytes to `at`.
  void Store(char* at) const {
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes_);
#else
    std::memcpy(at, bytes_, kSize);
#endif
  }
  // Writes thirty-two bytes to `at`: each byte followed by a zero byte.
  void StoreWidened(char* at) const {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_unpacklo_epi8(bytes_, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + kSize), _mm_unpackhi_epi8(bytes_, zero));
#else
    for (std::size_t i = 0; i < kSize; ++i) {
      at[2 * i] = bytes_[i];
      at[2 * i + 1] = '\0';
    }
#endif
  }
  // Writes eight bytes to `at`: the bytes at even places. Every byte at an odd place must be 0.
  void StoreEvenBytes(char* at) const {
#if defined(__SSE2__)
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at), _mm_packus_epi16(bytes_, bytes_));
#else
    for (std::size_t i = 0; i < kSize / 2; ++i) {
      at[i] = bytes_[2 * i];
    }
#endif
  }

 private:
#if defined(__SSE2__)
  __m128i bytes_;
#else
  char bytes_[kSize];
#endif
};

}  // namespace textio
