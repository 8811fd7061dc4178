#include "base/byte_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace base {
namespace {

// Every byte value in every position: a byte is flagged exactly when it is the one sought,
// also beside the bytes that a carry between lanes would wrongly flag (0x80, 0x01 after 0).
TEST(BytesEqual, FlagsExactlyTheEqualBytes) {
  for (unsigned sought : {0u, 0x0Au, 0x22u, 0x80u, 0xFFu}) {
    for (unsigned value = 0; value < 256; ++value) {
      for (unsigned position = 0; position < 8; ++position) {
        char bytes[8] = {1, 0, static_cast<char>(0x80), 0x7F, 0, 1, static_cast<char>(0xFF), 0};
        bytes[position] = static_cast<char>(value);
        const std::uint64_t mask = BytesEqual(WordAt(bytes), static_cast<unsigned char>(sought));
        unsigned char flags[8];
        std::memcpy(flags, &mask, 8);  // lane i of the mask stands for bytes[i]
        for (unsigned i = 0; i < 8; ++i) {
          const bool equal = static_cast<unsigned char>(bytes[i]) == sought;
          ASSERT_EQ(equal ? 0x80 : 0, flags[i])
              << "sought " << sought << " value " << value << " position " << position;
        }
      }
    }
  }
}

// Every byte value in every position of sixteen: bit i is set exactly when byte i is the one
// sought, among fillers that differ from it by one bit or by the sign.
TEST(Bytes16, MatchesExactlyTheEqualBytes) {
  for (unsigned sought : {0u, 0x0Au, 0x22u, 0x80u, 0xFFu}) {
    for (unsigned value = 0; value < 256; ++value) {
      for (unsigned position = 0; position < Bytes16::kSize; ++position) {
        char bytes[Bytes16::kSize];
        for (unsigned i = 0; i < Bytes16::kSize; ++i) {
          bytes[i] = static_cast<char>(i % 2 == 0 ? sought ^ 1u : sought ^ 0x80u);
        }
        bytes[position] = static_cast<char>(value);
        unsigned want = 0;
        for (unsigned i = 0; i < Bytes16::kSize; ++i) {
          want |= (static_cast<unsigned char>(bytes[i]) == sought ? 1u : 0u) << i;
        }
        ASSERT_EQ(want, Bytes16(bytes).Match(static_cast<char>(sought)))
            << "sought " << sought << " value " << value << " position " << position;
      }
    }
  }
}

// Every byte value in every position: bit i of High is set exactly when byte i is 0x80 or
// above, among fillers on either side of that line.
TEST(Bytes16, HighFlagsExactlyTheBytesFrom80) {
  for (unsigned value = 0; value < 256; ++value) {
    for (unsigned position = 0; position < Bytes16::kSize; ++position) {
      char bytes[Bytes16::kSize];
      for (unsigned i = 0; i < Bytes16::kSize; ++i) {
        bytes[i] = static_cast<char>(i % 3 == 0 ? 0x80 : 0x7F);
      }
      bytes[position] = static_cast<char>(value);
      unsigned want = 0;
      for (unsigned i = 0; i < Bytes16::kSize; ++i) {
        want |= (static_cast<unsigned char>(bytes[i]) >= 0x80 ? 1u : 0u) << i;
      }
      ASSERT_EQ(want, Bytes16(bytes).High()) << "value " << value << " position " << position;
    }
  }
}

// Each store writes its bytes in order, and not one byte more.
TEST(Bytes16, StoresInOrderAndNoFurther) {
  const std::string bytes = "abcdefghijklmn\x80\xFF";
  const std::string units("a\0b\0c\0d\0e\0f\0g\0\x7F\0", Bytes16::kSize);
  struct Case {
    const char* name;
    std::string in;
    void (Bytes16::*store)(char*) const;
    std::string want;
  };
  std::string widened;
  for (char c : bytes) {
    widened += std::string{c, '\0'};
  }
  const Case cases[] = {
      {"as they are", bytes, &Bytes16::Store, bytes},
      {"widened", bytes, &Bytes16::StoreWidened, widened},
      {"even bytes", units, &Bytes16::StoreEvenBytes, "abcdefg\x7F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out(2 * Bytes16::kSize + 1, '#');
    (Bytes16(c.in.data()).*c.store)(out.data());
    EXPECT_EQ(c.want + std::string(out.size() - c.want.size(), '#'), out);
  }
}

// Every place of texts of every length up to three blocks, from every start: the matches of a
// block are those of the bytes themselves, and none lies behind the text. The text is a heap
// block of exactly its size, so that the sanitizer build catches a read beyond it.
TEST(TextBlock, MatchesEveryPlaceAndReadsNothingBehindTheText) {
  std::mt19937 random(3);
  const char alphabet[] = {'a', '"', '\'', ':', 'b', ' '};
  for (std::size_t size = 1; size <= 48; ++size) {
    const std::unique_ptr<char[]> bytes(new char[size]);
    for (std::size_t i = 0; i < size; ++i) {
      bytes[i] = alphabet[random() % sizeof alphabet];
    }
    const std::string_view text(bytes.get(), size);
    for (std::size_t at = 0; at < size; ++at) {
      unsigned quotes = 0;
      unsigned colons = 0;
      for (std::size_t i = at; i < size && i < at + TextBlock::kSize; ++i) {
        quotes |= static_cast<unsigned>(text[i] == '"' || text[i] == '\'') << (i - at);
        colons |= static_cast<unsigned>(text[i] == ':') << (i - at);
      }
      const TextBlock block(text, at);
      ASSERT_EQ(quotes, block.Match('"', '\'')) << text << " from " << at;
      ASSERT_EQ(colons, block.Match(':')) << text << " from " << at;
    }
  }
}

}  // namespace
}  // namespace base
