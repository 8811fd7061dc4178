/*
 * Checks that AllocatePages returns writable, zero-filled memory aligned to 2 MiB for a tiny and a
 * larger request, and that a request for zero bytes is refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace platform {
namespace {

TEST(AllocatePages, GivesAlignedZeroedWritableMemory) {
  // Neither one byte nor 3 MiB is a whole multiple of the 2 MiB alignment checked below.
  for (std::size_t bytes : {std::size_t{1}, std::size_t{3} << 20}) {
    auto* memory = static_cast<unsigned char*>(AllocatePages(bytes));
    ASSERT_NE(nullptr, memory);
    EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(memory) % (std::size_t{2} << 20));
    EXPECT_EQ(0, memory[0]);
    EXPECT_EQ(0, memory[bytes - 1]);
    std::memset(memory, 0xAB, bytes);
    EXPECT_EQ(0xAB, memory[bytes - 1]);
    FreePages(memory, bytes);
  }
  EXPECT_EQ(nullptr, AllocatePages(0));
}

}  // namespace
}  // namespace platform
