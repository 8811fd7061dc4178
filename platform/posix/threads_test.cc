/*
 * Checks that RunSideBySide runs the side work on a second thread and the own work on the
 * caller's, and that the side's write is visible after it returns.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/platform.h"

namespace platform {
namespace {

TEST(RunSideBySide, RunsBothAndSeesTheSideDone) {
  std::thread::id sideThread;
  std::thread::id ownThread;
  int side = 0;
  RunSideBySide(
      [&] {
        sideThread = std::this_thread::get_id();
        side = 1;
      },
      [&] { ownThread = std::this_thread::get_id(); });
  EXPECT_EQ(1, side);
  EXPECT_EQ(std::this_thread::get_id(), ownThread);
  EXPECT_NE(ownThread, sideThread);
  // The read of side below relies on TryRunSideBySide joining its thread before it returns.
  EXPECT_TRUE(TryRunSideBySide([&] { side = 2; }, [] {}));
  EXPECT_EQ(2, side);
}

}  // namespace
}  // namespace platform
