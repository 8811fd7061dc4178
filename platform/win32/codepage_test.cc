#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace platform {
namespace {

// Linux uses a fixed Windows-1252 table; Windows with that code page must give the same texts.
// The tests expect that code page (under Wine it follows the locale: LC_ALL=C.UTF-8 gives it).
TEST(Win32CodePage, EveryByteRoundTripsInWindows1252) {
  ASSERT_EQ(1252u, GetACP());
  std::string all;
  for (int b = 1; b < 256; ++b) {
    all.push_back(static_cast<char>(b));
  }
  std::u16string units;
  ASSERT_TRUE(AnsiToUtf16(all, units));
  ASSERT_EQ(all.size(), units.size());
  EXPECT_EQ(u'\u20AC', units[0x80 - 1]);
  EXPECT_EQ(u'\u0081', units[0x81 - 1]) << "an unassigned byte is the control of its value";
  EXPECT_EQ(u'\u00E9', units[0xE9 - 1]);
  EXPECT_EQ(all, Utf16ToAnsi(units.data(), units.size()));

  const char16_t lacking[] = {u'a', u'\u0442', u'b'};
  EXPECT_EQ("a?b", Utf16ToAnsi(lacking, 3));
}

TEST(Win32CodePage, EmptyTextConverts) {
  std::u16string units = u"old";
  EXPECT_TRUE(AnsiToUtf16("", units));
  EXPECT_TRUE(units.empty());
  EXPECT_EQ("", Utf16ToAnsi(nullptr, 0));
}

}  // namespace
}  // namespace platform
