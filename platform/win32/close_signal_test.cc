#include <gtest/gtest.h>
#include <windows.h>

#include "platform/platform.h"

namespace platform {
namespace {

DWORD WINAPI LockAndMark(void* flag) {
  LockFiles();
  *static_cast<volatile LONG*>(flag) = 1;
  UnlockFiles();
  return 0;
}

// The close handler's flush waits for a write under way on another thread.
TEST(Win32CloseSignal, FilesLockHoldsOffOtherThreads) {
  volatile LONG marked = 0;
  LockFiles();
  HANDLE thread = CreateThread(nullptr, 0, LockAndMark, const_cast<LONG*>(&marked), 0, nullptr);
  ASSERT_NE(nullptr, thread);
  Sleep(50);
  EXPECT_EQ(0, marked);
  UnlockFiles();
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 5000));
  CloseHandle(thread);
  EXPECT_EQ(1, marked);
}

}  // namespace
}  // namespace platform
