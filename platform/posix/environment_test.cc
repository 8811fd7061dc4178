/*
 * Tests that the current folder is absolute, ends in the separator and is a directory, and that an
 * environment lookup tells a set name from an unset one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace platform {
namespace {

TEST(CurrentFolder, IsAnAbsoluteFolderEndingInTheSeparator) {
  const std::string folder = CurrentFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ('/', folder.front());
  EXPECT_EQ(PathSeparator(), folder.back());
  EXPECT_EQ(kIsDirectory, FileSize(folder));
}

TEST(EnvironmentValue, TellsASetValueFromAnUnsetName) {
  ASSERT_EQ(0, ::setenv("KELVARIN_TEST_VALUE", "C:\\PB", 1));
  std::string value;
  EXPECT_TRUE(EnvironmentValue("KELVARIN_TEST_VALUE", value));
  EXPECT_EQ("C:\\PB", value);
  ASSERT_EQ(0, ::unsetenv("KELVARIN_TEST_VALUE"));
  // The sentinel shows that a failed lookup leaves the caller's value unchanged.
  value = "kept";
  EXPECT_FALSE(EnvironmentValue("KELVARIN_TEST_VALUE", value));
  EXPECT_EQ("kept", value);
}

}  // namespace
}  // namespace platform
