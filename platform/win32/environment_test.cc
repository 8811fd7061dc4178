/*
 * Checks the form of CurrentFolder's result, and how EnvironmentValue treats a variable that is
 * set within the test and then removed.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace platform {
namespace {

TEST(CurrentFolder, IsAnAbsoluteFolderEndingInTheSeparator) {
  const std::string folder = CurrentFolder();
  ASSERT_GE(folder.size(), 3u);
  EXPECT_TRUE(folder[1] == ':' || folder.rfind("\\\\", 0) == 0) << folder;
  EXPECT_EQ(PathSeparator(), folder.back());
  EXPECT_EQ(kIsDirectory, FileSize(folder));
}

TEST(EnvironmentValue, TellsASetValueFromAnUnsetName) {
  ASSERT_TRUE(SetEnvironmentVariableA("KELVARIN_TEST_VALUE", "C:\\PB"));
  std::string value;
  EXPECT_TRUE(EnvironmentValue("KELVARIN_TEST_VALUE", value));
  EXPECT_EQ("C:\\PB", value);
  ASSERT_TRUE(SetEnvironmentVariableA("KELVARIN_TEST_VALUE", nullptr));
  // An unset name must leave the output untouched.
  value = "kept";
  EXPECT_FALSE(EnvironmentValue("KELVARIN_TEST_VALUE", value));
  EXPECT_EQ("kept", value);
}

}  // namespace
}  // namespace platform
