/*
 * Checks the text helpers and TextList against fixed expected results, including empty input, both
 * path separators and a text that gets storage of its own.
 */
#include "app/text.h"

#include <gtest/gtest.h>

#include "app/text_list.h"

namespace app {
namespace {

TEST(Crc32, KnownKeys) {
  EXPECT_EQ(0u, Crc32(""));
  EXPECT_EQ(0x1AD427ABu, Crc32("FOO"));
  EXPECT_EQ(0x62208CB0u, Crc32("MYFUNC"));
  EXPECT_EQ(0xE058CE20u, Crc32("BAR"));
  EXPECT_EQ(0xCBF43926u, Crc32("123456789"));
}

TEST(UpperCase, MapsAsciiAndTheUpperQuarterOnly) {
  EXPECT_EQ("ABC_Z09", UpperCase("abc_z09"));
  // E0..FF move down by 20; C0..DF and 80..BF stay; so do the bytes around a..z.
  EXPECT_EQ(std::string("\xC0\xDF\xC0\xDF\xBF\x80`{@["), UpperCase("\xE0\xFF\xC0\xDF\xBF\x80`{@["));
}

TEST(Trim, RemovesSpacesOnly) {
  EXPECT_EQ("a b", Trim("  a b  "));
  // Tabs inside the spaces survive, because only the space byte is trimmed.
  EXPECT_EQ("\ta\t", Trim(" \ta\t "));
  EXPECT_EQ("", Trim("   "));
  EXPECT_EQ("", Trim(""));
}

TEST(PathParts, BothSeparatorsCount) {
  struct Case {
    const char* path;
    const char* directory;
    const char* file;
  };
  const Case cases[] = {
      {"C:\\work\\demo.pb", "C:\\work\\", "demo.pb"},
      {"src/lib/a.pbi", "src/lib/", "a.pbi"},
      {"a\\b/c.pb", "a\\b/", "c.pb"},
      {"demo.pb", "", "demo.pb"},
      {"dir\\", "dir\\", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.directory, DirectoryPart(c.path));
    EXPECT_EQ(c.file, FilePart(c.path));
  }
}

TEST(TextList, RemoveRangesKeepsTheRestInOrder) {
  TextList list;
  for (int i = 0; i < 10; ++i) {
    list.Append(std::to_string(i));
  }
  // At 600000 bytes this text is past a quarter block, so it is stored apart from the digits; the
  // loop below shows it as X.
  list.Append(std::string(600000, 'x'));  // a text larger than a block
  // Removes 0, 3..4 and 8..9, which leaves 1, 2, 5, 6, 7 and the long text, hence "12567X".
  list.RemoveRanges({{0, 0}, {3, 4}, {8, 9}});
  std::string joined;
  for (std::string_view text : list) {
    joined += text.size() > 10 ? "X" : std::string(text);
  }
  EXPECT_EQ("12567X", joined);
}

}  // namespace
}  // namespace app
