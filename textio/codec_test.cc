#include "textio/codec.h"

#include <gtest/gtest.h>

#include <string>

namespace textio {
namespace {

TEST(MatchMark, Table) {
  struct Case {
    std::string head;
    TextFormat format;
    std::size_t length;
  };
  const Case cases[] = {
      {std::string("\xFF\xFE\x00\x00", 4), TextFormat::Utf32Le, 4},
      {"\xFF\xFE"
       "a",
       TextFormat::Utf16Le, 2},
      {"\xFF\xFE", TextFormat::Utf16Le, 2},
      {std::string("\xFF\xFE\x00", 3), TextFormat::Utf16Le, 2},
      {"\xEF\xBB\xBF", TextFormat::Utf8, 3},
      {"\xEF\xBB", TextFormat::Ansi, 0},
      {"\xFE\xFF"
       "ab",
       TextFormat::Utf16Be, 2},
      {std::string("\x00\x00\xFE\xFF", 4), TextFormat::Utf32Be, 4},
      {"\xFF", TextFormat::Ansi, 0},
      {"", TextFormat::Ansi, 0},
      {"abcd", TextFormat::Ansi, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.head));
    MarkMatch m = MatchMark(c.head);
    EXPECT_EQ(c.format, m.format);
    EXPECT_EQ(c.length, m.length);
  }
}

TEST(DecodeUtf8, Table) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"ascii", "abc", "abc"},
      {"two-byte", "\xC3\xA9", "\xE9"},
      {"overlong form counts for its value", "\xC1\x81", "A"},
      {"three-byte form of a small value", "\xE0\x82\xA9", "\xA9"},
      {"above U+00FF is one ?",
       "a\xE2\x82\xAC"
       "b",
       "a?b"},
      {"stray continuation byte",
       "a\x80"
       "b",
       "a?b"},
      {"byte F8..FF",
       "a\xF8\xFF"
       "b",
       "a??b"},
      {"lone lead byte at the end", "ab\xC3", "ab?"},
      {"lead byte cut short by ascii",
       "\xE2\x82"
       "b",
       "?b"},
      {"cut short by another lead", "\xC3\xC3\xA9", "?\xE9"},
      {"value 0 ends the text",
       "ab\xC0\x80"
       "cd",
       "ab"},
      {"four-byte sequence above FF", "\xF0\x9F\x98\x80x", "?x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    DecodeUtf8(c.bytes, out);
    EXPECT_EQ(c.text, out);
  }
}

TEST(EncodeUtf8, HighBytesBecomeTwoBytes) {
  std::string out;
  EncodeUtf8("a\x80\xBF\xC0\xE9\xFF", out);
  EXPECT_EQ("a\xC2\x80\xC2\xBF\xC3\x80\xC3\xA9\xC3\xBF", out);
  out = "x";
  EncodeUtf8(
      "ab\xE9"
      "cd",
      out);  // appended, plain runs around a high byte
  EXPECT_EQ(
      "xab\xC3\xA9"
      "cd",
      out);
}

TEST(Utf16Le, RoundTripThroughTheAnsiCodePage) {
  std::string bytes;
  ASSERT_TRUE(EncodeUtf16Le("a\xE9\x80", bytes));
  EXPECT_EQ(std::string("a\x00\xE9\x00\xAC\x20", 6), bytes);  // 80 is the euro sign
  std::string text;
  DecodeUtf16Le(bytes, text);
  EXPECT_EQ("a\xE9\x80", text);
  text.clear();
  DecodeUtf16Le(std::string("\x42\x04", 2), text);  // a Cyrillic letter the code page lacks
  EXPECT_EQ("?", text);
  // Plain lines take the short way, and it must agree with the conversion.
  bytes = "-";
  ASSERT_TRUE(EncodeUtf16Le("Ab~", bytes));
  EXPECT_EQ(std::string("-A\x00"
                        "b\x00~\x00",
                        7),
            bytes);
  text = "-";
  DecodeUtf16Le(bytes.substr(1), text);
  EXPECT_EQ("-Ab~", text);
}

}  // namespace
}  // namespace textio
