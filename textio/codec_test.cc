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

TEST(DecodeUtf16Le, ThroughTheAnsiCodePage) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"code page characters", std::string("a\0\xE9\0\xAC\x20", 6), "a\xE9\x80"},
      {"a Cyrillic letter the code page lacks", std::string("\x42\x04", 2), "?"},
      {"plain units take the short way", std::string("A\0b\0~\0", 6), "Ab~"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "-";
    DecodeUtf16Le(c.bytes, text);
    EXPECT_EQ("-" + c.text, text);
  }
}

// The UTF-8 that text is held in, from and to each source and file format. Each case reads
// UTF-8 `utf8` and UTF-16LE `utf16` as the same characters, both ways, unless `oneWay` says
// that only the UTF-16 is read (a lone surrogate, which becomes "?").
TEST(HeldUtf8, Utf16ConvertsBothWays) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string utf16;
    bool oneWay;
  };
  const Case cases[] = {
      {"plain", "ab", std::string("a\0b\0", 4), false},
      {"two-byte", "\xC3\xA9", std::string("\xE9\0", 2), false},
      {"three-byte", "\xE2\x9D\xA4", std::string("\x64\x27", 2), false},
      {"highest three-byte", "\xEF\xBF\xBF", std::string("\xFF\xFF", 2), false},
      {"surrogate pair", "\xF0\x9F\x98\x80", std::string("\x3D\xD8\x00\xDE", 4), false},
      {"highest pair", "\xF4\x8F\xBF\xBF", std::string("\xFF\xDB\xFF\xDF", 4), false},
      {"lone high surrogate", "?a",
       std::string("\x3D\xD8"
                   "a\0",
                   4),
       true},
      {"lone low surrogate", "?", std::string("\x00\xDE", 2), true},
      {"two highs", "??", std::string("\x3D\xD8\x3D\xD8", 4), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string utf8 = "-";
    Utf16LeToUtf8(c.utf16, utf8);
    EXPECT_EQ("-" + c.utf8, utf8);
    if (!c.oneWay) {
      std::string utf16 = "-";
      Utf8ToUtf16Le(c.utf8, utf16);
      EXPECT_EQ("-" + c.utf16, utf16);
    }
  }
}

// A UTF-8 source's line held as UTF-8: what can be read passes in its shortest form, every
// other piece is one "?", in place and apart alike; the same pieces go to UTF-16 as that.
TEST(HeldUtf8, CleanUtf8KeepsWhatCanBeRead) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"plain", "abc", "abc"},
      {"every length of character", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"overlong forms shortest", "\xC1\x81\xE0\x83\xA9\xF0\x82\x82\xAC", "A\xC3\xA9\xE2\x82\xAC"},
      {"stray continuation byte",
       "a\x80"
       "b",
       "a?b"},
      {"byte F8..FF",
       "a\xF8\xFF"
       "b",
       "a??b"},
      {"lone lead byte at the end", "ab\xC3", "ab?"},
      {"lead cut short by ascii",
       "\xE2\x82"
       "b",
       "?b"},
      {"cut short by another lead", "\xC3\xC3\xA9", "?\xC3\xA9"},
      {"surrogate", "\xED\xA0\xBD\xED\xB8\x80", "??"},
      {"above U+10FFFF", "\xF4\x90\x80\x80x", "?x"},
      {"value 0 ends the text",
       "ab\xC0\x80"
       "cd",
       "ab"},
      {"zero byte ends the text", std::string("ab\0cd", 5), "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string inPlace = c.bytes;
    inPlace.resize(CleanUtf8To(inPlace.data(), inPlace.size(), inPlace.data()));
    EXPECT_EQ(c.text, inPlace);
    std::vector<char> out(c.bytes.size());
    EXPECT_EQ(c.text,
              std::string(out.data(), CleanUtf8To(c.bytes.data(), c.bytes.size(), out.data())));
    if (c.bytes.find('\0') == std::string::npos && c.bytes.find("\xC0\x80") == std::string::npos) {
      std::string fromBytes;
      std::string fromText;
      Utf8ToUtf16Le(c.bytes, fromBytes);
      Utf8ToUtf16Le(c.text, fromText);
      EXPECT_EQ(fromText, fromBytes);
    }
  }
}

// Every piece in every place of plain lines of up to three lanes, so that the run of plain
// bytes meets the first, the last and the partial lane, in place and apart.
TEST(HeldUtf8, CleanUtf8PiecesInEveryPlace) {
  struct Piece {
    const char* name;
    std::string bytes;
    std::string text;
    bool ends;  // the text ends in front of the piece
  };
  const Piece pieces[] = {
      {"nothing", "", "", false},
      {"three-byte", "\xE2\x82\xAC", "\xE2\x82\xAC", false},
      {"stray continuation", "\x80", "?", false},
      {"overlong A", "\xC1\x81", "A", false},
      {"lead cut short by a plain byte", "\xE2", "?", false},
      {"zero byte", std::string(1, '\0'), "", true},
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
        std::string inPlace = bytes;
        inPlace.resize(CleanUtf8To(inPlace.data(), inPlace.size(), inPlace.data()));
        ASSERT_EQ(want, inPlace);
        std::vector<char> out(bytes.size());
        ASSERT_EQ(want,
                  std::string(out.data(), CleanUtf8To(bytes.data(), bytes.size(), out.data())));
      }
    }
  }
}

// The bytes of an 8-bit source as each output shows them, and paths: a path of the platform
// goes into held text and back unchanged, and a path written in held text reaches the platform
// in the bytes that ANSI and UTF-8 sources have always given it.
TEST(HeldUtf8, AnsiBytesAndPaths) {
  struct Case {
    const char* name;
    std::string ansi;
    TextFormat output;
    std::string held;
  };
  const Case cases[] = {
      {"UTF-8 shows each byte as its code point", "caf\xE9\x80", TextFormat::Utf8,
       "caf\xC3\xA9\xC2\x80"},
      {"UTF-16 shows the code page's characters", "caf\xE9\x80", TextFormat::Utf16Le,
       "caf\xC3\xA9\xE2\x82\xAC"},
      {"ANSI text is the bytes", "caf\xE9\x80", TextFormat::Ansi, "caf\xE9\x80"},
      {"other formats hold ANSI text", "\xE9", TextFormat::Utf16Be, "\xE9"},
      {"plain", "lib/x.pbi", TextFormat::Utf8, "lib/x.pbi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string held = "-";
    AnsiToHeld(c.ansi, c.output, held);
    EXPECT_EQ("-" + c.held, held);
    EXPECT_EQ(c.held, TextFromPath(c.ansi, c.output));
    EXPECT_EQ(c.ansi, PathFromText(c.held, c.output));
  }
  struct Written {
    const char* name;
    std::string text;
    TextFormat output;
    std::string path;
  };
  const Written written[] = {
      {"a character the code page has", "\xE2\x82\xAC.pbi", TextFormat::Utf8, "\x80.pbi"},
      {"one it lacks", "\xE2\x9D\xA4x1/", TextFormat::Utf8, "?x1/"},
      {"a piece that cannot be read", "a\xC3", TextFormat::Utf8, "a?"},
  };
  for (const Written& w : written) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(w.path, PathFromText(w.text, w.output));
  }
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
