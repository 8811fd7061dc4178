#include "textio/codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace textio {
namespace {

// `count` plain letters, from the `first` one on, so that a byte out of place shows.
std::string Letters(std::size_t count, std::size_t first) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += static_cast<char>('a' + (first + i) % 26);
  }
  return text;
}

// The text of UTF-8 bytes decoded where they stand.
std::string DecodedInPlace(std::string bytes) {
  bytes.resize(DecodeUtf8To(bytes.data(), bytes.size(), bytes.data()));
  return bytes;
}

// The same into room of exactly their length elsewhere.
std::string DecodedApart(const std::string& bytes) {
  std::vector<char> out(bytes.size());
  return std::string(out.data(), DecodeUtf8To(bytes.data(), bytes.size(), out.data()));
}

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
    EXPECT_EQ(c.text, DecodedInPlace(c.bytes));
    EXPECT_EQ(c.text, DecodedApart(c.bytes));
  }
}

// Decoding sixteen bytes at a time must not care where a piece stands among them: each piece
// goes in every place of a plain line of up to three lanes, with plain bytes after it from
// none to more than a lane, so that it meets the first, the last and the partial lane.
TEST(DecodeUtf8, PiecesInEveryPlace) {
  struct Piece {
    const char* name;
    std::string bytes;
    std::string text;
    bool ends;  // the text ends in front of the piece
  };
  const Piece pieces[] = {
      {"nothing", "", "", false},
      {"two-byte", "\xC3\xA9", "\xE9", false},
      {"two bytes, two pieces", "\xC2\x80\xC3\xBF", "\x80\xFF", false},
      {"three-byte above FF", "\xE2\x82\xAC", "?", false},
      {"stray continuation", "\x80", "?", false},
      {"overlong A", "\xC1\x81", "A", false},
      {"lead cut short by a plain byte", "\xC3", "?", false},
      {"zero byte", std::string(1, '\0'), "", true},
      {"overlong zero", "\xC0\x80", "", true},
  };
  for (const Piece& piece : pieces) {
    for (std::size_t before = 0; before <= 40; ++before) {
      for (std::size_t after : {0u, 1u, 2u, 15u, 16u, 17u, 31u}) {
        SCOPED_TRACE(std::string(piece.name) + " after " + std::to_string(before) +
                     " bytes, before " + std::to_string(after));
        const std::string head = Letters(before, 0);
        const std::string tail = Letters(after, 7);
        const std::string bytes = head + piece.bytes + tail;
        const std::string want = piece.ends ? head : head + piece.text + tail;
        ASSERT_EQ(want, DecodedInPlace(bytes));
        ASSERT_EQ(want, DecodedApart(bytes));
      }
    }
  }
}

// Every byte from 80 in every place of plain texts of up to three lanes, alone or two in a row,
// and plain texts of every length: the text written into room for exactly twice its length.
TEST(EncodeUtf8, HighBytesInEveryPlace) {
  for (const std::string high : {"", "\x80", "\xE9\xFF"}) {
    for (std::size_t before = 0; before <= 40; ++before) {
      for (std::size_t after : {0u, 1u, 2u, 7u, 8u, 15u, 16u, 17u, 31u}) {
        SCOPED_TRACE(testing::PrintToString(high) + " after " + std::to_string(before) +
                     " bytes, before " + std::to_string(after));
        const std::string text = Letters(before, 0) + high + Letters(after, 7);
        std::string want = Letters(before, 0);
        for (char c : high) {
          const auto b = static_cast<unsigned char>(c);
          want +=
              std::string{static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))};
        }
        want += Letters(after, 7);
        std::vector<char> out(2 * text.size());
        const std::size_t length = EncodeUtf8To(text.data(), text.size(), out.data());
        ASSERT_EQ(want, std::string(out.data(), length));
      }
    }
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

// Texts of every length up to three lanes widen unit by unit, and one byte from 80 anywhere
// makes them not plain.
TEST(WidenPlain, EveryLengthAndEveryPlace) {
  for (std::size_t length = 0; length <= 48; ++length) {
    SCOPED_TRACE("length " + std::to_string(length));
    const std::string text = Letters(length, 3);
    std::string want;
    for (char c : text) {
      want += std::string{c, '\0'};
    }
    std::vector<char> out(2 * length);
    ASSERT_TRUE(WidenPlain(text.data(), length, out.data()));
    EXPECT_EQ(want, std::string(out.begin(), out.end()));
    for (std::size_t at = 0; at < length; ++at) {
      std::string odd = text;
      odd[at] = '\x80';
      ASSERT_FALSE(WidenPlain(odd.data(), length, out.data())) << "0x80 at " << at;
    }
  }
}

}  // namespace
}  // namespace textio
