/*
 * Tests ConsoleWaitLine on redirected input: a pipe with fixed contents stands in for standard
 * input, and whatever is left in the pipe afterwards shows how much the wait consumed.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace platform {
namespace {

// Puts a pipe holding `bytes` in place of standard input, with its writing end closed.
class PipedInput {
 public:
  explicit PipedInput(const std::string& bytes) {
    saved_ = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE write = nullptr;
    ok_ = CreatePipe(&read_, &write, nullptr, 4096) != 0;
    if (ok_) {
      DWORD done = 0;
      ok_ = WriteFile(write, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
            done == bytes.size();
      // With the writing end closed, reads reach the end of the input instead of blocking.
      CloseHandle(write);
      SetStdHandle(STD_INPUT_HANDLE, read_);
    }
  }
  ~PipedInput() {
    SetStdHandle(STD_INPUT_HANDLE, saved_);
    if (read_) {
      CloseHandle(read_);
    }
  }
  bool ok() const { return ok_; }
  // Reads until ReadFile fails or returns nothing, which happens once the pipe is drained, because
  // its writer is closed.
  std::string Rest() const {
    std::string rest;
    char buffer[64];
    DWORD got = 0;
    while (ReadFile(read_, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      rest.append(buffer, got);
    }
    return rest;
  }

 private:
  HANDLE saved_ = nullptr;
  HANDLE read_ = nullptr;
  bool ok_ = false;
};

TEST(Win32Console, WaitTakesOneLineOfRedirectedInput) {
  PipedInput input("first line\nsecond\n");
  ASSERT_TRUE(input.ok());
  ConsoleWaitLine();
  // Only the first line is taken, since the wait reads byte by byte and stops at the line end.
  EXPECT_EQ("second\n", input.Rest());
}

TEST(Win32Console, WaitEndsAtTheEndOfInput) {
  PipedInput input("no line end");
  ASSERT_TRUE(input.ok());
  ConsoleWaitLine();  // returns instead of waiting for more
  EXPECT_EQ("", input.Rest());
}

}  // namespace
}  // namespace platform
