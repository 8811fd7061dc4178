/*
 * Checks that RunSideBySide runs its first function on another thread and its second on the
 * caller's, and that the first's write is seen afterward.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/platform.h"

namespace platform {
namespace {

TEST(RunSideBySide, RunsBothAndSeesTheSideDone) {
  DWORD sideThread = 0;
  DWORD ownThread = 0;
  int side = 0;
  RunSideBySide(
      [&] {
        sideThread = GetCurrentThreadId();
        side = 1;
      },
      [&] { ownThread = GetCurrentThreadId(); });
  EXPECT_EQ(1, side);
  EXPECT_EQ(GetCurrentThreadId(), ownThread);
  EXPECT_NE(ownThread, sideThread);
  // True means the side thread started and finished.
  EXPECT_TRUE(TryRunSideBySide([&] { side = 2; }, [] {}));
  EXPECT_EQ(2, side);
}

}  // namespace
}  // namespace platform
