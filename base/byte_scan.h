// Looking at eight or sixteen bytes at a time: the searches for line ends, quotes, colons and
// zero bytes pass over long runs of ordinary text in a few operations a word.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace base {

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

// Sixteen bytes of a text from the 0-based index `at` (short of its end) on, for a walk from
// left to right: bit i of Match stands for text[at + i], and the bits of places at or behind the
// end of the text are 0 (they hold zero bytes, which no one looks for). Reads no byte outside
// the text: a rest shorter than sixteen bytes is read as the last sixteen bytes of the text,
// or, in a text that short, put together from loads of fixed size.
class TextBlock {
 public:
  static constexpr std::size_t kSize = 16;
  TextBlock(std::string_view text, std::size_t at) {
    assert(at < text.size());
    const std::size_t rest = text.size() - at;
    if (rest >= kSize) {
      Load(text.data() + at);
      return;
    }
    if (text.size() >= kSize) {
      shift_ = static_cast<unsigned>(kSize - rest);
      Load(text.data() + text.size() - kSize);
      return;
    }
    // Little-endian words: the byte at `from` is the lowest.
    const char* from = text.data() + at;
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    if (rest > 8) {
      low = Word<std::uint64_t>(from);
      high = Word<std::uint64_t>(from + rest - 8) >> (8 * (kSize - rest));
    } else if (rest >= 4) {
      const std::uint64_t tail = Word<std::uint32_t>(from + rest - 4);
      low = Word<std::uint32_t>(from) | tail << (8 * (rest - 4));
    } else if (rest > 0) {
      low = static_cast<unsigned char>(from[0]) |
            std::uint64_t{static_cast<unsigned char>(from[rest / 2])} << (8 * (rest / 2)) |
            std::uint64_t{static_cast<unsigned char>(from[rest - 1])} << (8 * (rest - 1));
    }
    Set(low, high);
  }
  // The bits of the places that hold any of the given bytes.
  template <class... Bytes>
  [[nodiscard]] unsigned Match(Bytes... bytes) const {
    assert(((bytes != '\0') && ...));
    return Raw(bytes...) >> shift_;
  }

 private:
  template <class T>
  static T Word(const char* at) {
    T word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }
#if defined(__SSE2__)
  void Load(const char* at) {
    bytes_ = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
  void Set(std::uint64_t low, std::uint64_t high) {
    bytes_ = _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
  }
  template <class... Bytes>
  [[nodiscard]] unsigned Raw(char first, Bytes... more) const {
    __m128i any = _mm_cmpeq_epi8(bytes_, _mm_set1_epi8(first));
    ((any = _mm_or_si128(any, _mm_cmpeq_epi8(bytes_, _mm_set1_epi8(more)))), ...);
    return static_cast<unsigned>(_mm_movemask_epi8(any));
  }
  __m128i bytes_;
#else
  void Load(const char* at) {
    std::memcpy(bytes_, at, kSize);
  }
  void Set(std::uint64_t low, std::uint64_t high) {
    for (std::size_t i = 0; i < 8; ++i) {
      bytes_[i] = static_cast<char>(low >> (8 * i));
      bytes_[i + 8] = static_cast<char>(high >> (8 * i));
    }
  }
  template <class... Bytes>
  [[nodiscard]] unsigned Raw(Bytes... bytes) const {
    unsigned mask = 0;
    for (std::size_t i = 0; i < kSize; ++i) {
      mask |= static_cast<unsigned>(((bytes_[i] == bytes) || ...)) << i;
    }
    return mask;
  }
  char bytes_[kSize];
#endif
  unsigned shift_ = 0;  // of a rest read with the bytes in front of it
};

}  // namespace base
