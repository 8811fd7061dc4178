#include "model/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/text_list.h"

namespace model {
namespace {

TEST(Crc32, KnownKeys) {
  EXPECT_EQ(0u, Crc32(""));
  EXPECT_EQ(0x1AD427ABu, Crc32("FOO"));
  EXPECT_EQ(0x62208CB0u, Crc32("MYFUNC"));
  EXPECT_EQ(0xE058CE20u, Crc32("BAR"));
  EXPECT_EQ(0xCBF43926u, Crc32("123456789"));
}

TEST(Crc32Upper, IsTheKeyOfTheUpperCasedText) {
  for (const char* text : {"", "foo", "MyFunc", "a_b9`{", "\xE0\xFFx\xC0\x80"}) {
    EXPECT_EQ(Crc32(UpperCase(text)), Crc32Upper(text)) << text;
  }
}

TEST(UpperCase, MapsAsciiAndTheUpperQuarterOnly) {
  EXPECT_EQ("ABC_Z09", UpperCase("abc_z09"));
  // E0..FF move down by 20; C0..DF and 80..BF stay; so do the bytes around a..z.
  EXPECT_EQ(std::string("\xC0\xDF\xC0\xDF\xBF\x80`{@["), UpperCase("\xE0\xFF\xC0\xDF\xBF\x80`{@["));
}

TEST(Trim, RemovesSpacesOnly) {
  EXPECT_EQ("a b", Trim("  a b  "));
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

// Short texts are marked removed one by one; a range that begins with a longer text is skipped
// as a whole. Ranges that touch, a second removal and an append after it keep the order.
TEST(TextList, RemoveRangesKeepsTheRestInOrder) {
  for (const std::string prefix : {"", "statement "}) {
    SCOPED_TRACE(prefix);
    TextList list;
    for (int i = 0; i < 10; ++i) {
      list.Append(prefix + std::to_string(i));
    }
    list.Append(std::string(600000, 'x'));  // a text larger than a block
    list.RemoveRanges({{0, 0}, {3, 4}, {5, 5}, {8, 9}});
    auto joined = [&list, &prefix] {
      std::string all;
      for (std::string_view text : list) {
        all += text.size() > 20 ? "X" : std::string(text.substr(prefix.size()));
      }
      return all;
    };
    EXPECT_EQ("1267X", joined());
    list.RemoveRanges({{1, 2}});
    list.Append(prefix + "a");
    EXPECT_EQ("17Xa", joined());
    ASSERT_EQ(4u, list.size());
    EXPECT_EQ(prefix + "7", list[1]);
  }
}

// Ranges that reach the end, alone or touching the ranges in front of them, leave the last text
// that stays as back(); lookups by index and appends after that see the texts that stay.
TEST(TextList, RemovingTheEndLeavesTheLastTextThatStays) {
  struct Case {
    IndexRanges ranges;
    const char* staying;
  };
  const Case cases[] = {
      {{{5, 19}}, "01234"},
      {{{1, 1}, {3, 9}, {10, 19}}, "02"},
      {{{0, 19}}, ""},
  };
  for (const Case& c : cases) {
    TextList list;
    for (int i = 0; i < 20; ++i) {
      list.Append(std::string(1, static_cast<char>('0' + i % 10)));
    }
    list.RemoveRanges(c.ranges);
    const std::string staying = c.staying;
    SCOPED_TRACE(staying);
    ASSERT_EQ(staying.size(), list.size());
    if (!staying.empty()) {
      EXPECT_EQ(staying.substr(staying.size() - 1), list.back());
      EXPECT_EQ(staying.substr(0, 1), list[0]);
    }
    list.Append("z");
    EXPECT_EQ("z", list.back());
    EXPECT_EQ("z", list[staying.size()]);
  }
}

// Ranges given with the places of their first and last texts remove what the same ranges
// without them remove, also across blocks and up to the last text.
TEST(TextList, RemoveRangesTakesKnownPlaces) {
  const std::size_t count = 300000;  // more than one block
  auto fill = [&](TextList& list, std::vector<const char*>& places) {
    for (std::size_t i = 0; i < count; ++i) {
      list.Append(i % 1000 == 7 ? std::string(40000, 'L') : "text " + std::to_string(i));
      places.push_back(list.LastPlace());
    }
  };
  const std::pair<std::size_t, std::size_t> spans[] = {
      {0, 2}, {7, 7}, {10, 150000}, {150001, 150001}, {200000, count - 1}};
  TextList known;
  TextList searched;
  std::vector<const char*> knownPlaces;
  std::vector<const char*> searchedPlaces;
  fill(known, knownPlaces);
  fill(searched, searchedPlaces);
  IndexRanges withPlaces;
  IndexRanges withoutPlaces;
  for (const auto& [first, last] : spans) {
    withPlaces.push_back({first, last, knownPlaces[first], knownPlaces[last]});
    withoutPlaces.push_back({first, last});
  }
  known.RemoveRanges(withPlaces);
  searched.RemoveRanges(withoutPlaces);
  ASSERT_EQ(searched.size(), known.size());
  EXPECT_TRUE(std::equal(known.begin(), known.end(), searched.begin()));
  EXPECT_EQ(searched.back(), known.back());
  EXPECT_EQ("text 199999", known.back());
}

// A list taken behind another, of every count against the marks' stride and with a long text,
// reads as the texts appended one by one: by index, walking, from the last, and from the
// places noted while the second list was filled; and so do texts appended behind both.
TEST(TextList, AppendListKeepsTextsAndPlaces) {
  for (const std::size_t front : {0u, 1u, 32u, 37u}) {
    for (const std::size_t behind : {0u, 1u, 31u, 100u}) {
      SCOPED_TRACE(std::to_string(front) + " + " + std::to_string(behind));
      TextList list;
      TextList other;
      std::vector<std::string> all;
      for (std::size_t i = 0; i < front; ++i) {
        all.push_back("front " + std::to_string(i));
        list.Append(all.back());
      }
      std::vector<const char*> places;
      for (std::size_t i = 0; i < behind; ++i) {
        all.push_back(i == 7 ? std::string(40000, 'L') : "behind " + std::to_string(i));
        other.Append(all.back());
        places.push_back(other.LastPlace());
      }
      list.AppendList(std::move(other));
      EXPECT_TRUE(other.empty());
      ASSERT_EQ(all.size(), list.size());
      EXPECT_TRUE(std::equal(list.begin(), list.end(), all.begin(), all.end()));
      for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i], list[i]);
      }
      for (std::size_t i = 0; i < behind; ++i) {
        EXPECT_EQ(all[front + i], *list.AtPlace(places[i]));
      }
      for (std::size_t i = 0; i < 70; ++i) {
        all.push_back("after " + std::to_string(i));
        list.Append(all.back());
      }
      EXPECT_EQ(all.back(), list.back());
      for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i], list[i]);
      }
    }
  }
}

// Texts of every length class (in the shared blocks, or kept apart as long texts, of up to a block
// and more) and enough of them to fill more than one block; each comes back as it went in, also
// after a removal that spans blocks.
TEST(TextList, KeepsTextsOfEveryLengthAcrossBlocks) {
  const std::size_t lengths[] = {0, 1, 32764, 32765, 65536, 16384, 9u << 20};
  auto textOf = [](std::size_t i, std::size_t length) {
    return std::string(length, static_cast<char>('a' + i % 26));
  };
  TextList list;
  for (std::size_t i = 0; i < 7; ++i) {
    list.Append(textOf(i, lengths[i]));
  }
  const std::size_t many = (std::size_t{1} << 18) + 10;
  for (std::size_t i = 0; i < many; ++i) {
    list.Append(std::to_string(i));
  }
  ASSERT_EQ(7 + many, list.size());
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(textOf(i, lengths[i]), list[i]) << "length " << lengths[i];
  }
  EXPECT_EQ(std::to_string(many - 1), list.back());
  list.RemoveRanges({{3, 5}, {8, many + 4}});
  ASSERT_EQ(7u, list.size());
  EXPECT_EQ(textOf(2, lengths[2]), list[2]);
  EXPECT_EQ(textOf(6, 9u << 20), list[3]);
  EXPECT_EQ("0", list[4]);
  EXPECT_EQ(std::to_string(many - 2), list[5]);
  list.Append("after");
  EXPECT_EQ("after", list.back());
}

// Texts put in a row come out whole, each behind the one before with its line end, skipping
// the removed ones, for rooms from less than a line end to more than a block: the short texts
// of several blocks, empty ones, long ones kept apart, and removals of both kinds (texts too
// short to hold a skip are marked one by one).
TEST(TextList, PutTextsGivesWholeTextsInARow) {
  std::mt19937 random(7);
  TextList list;
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < 30000; ++i) {
    const std::size_t kind = random() % 1000;
    const std::size_t length = kind == 0    ? 32765 + random() % 70000
                               : kind < 100 ? random() % 3
                                            : random() % 40;
    texts.push_back(std::string(length, static_cast<char>('a' + i % 26)));
    list.Append(texts.back());
  }
  IndexRanges ranges;
  std::vector<bool> removed(texts.size());
  for (std::size_t first = 5; first + 20 < texts.size(); first += 50 + random() % 500) {
    const std::size_t last = first + random() % 20;
    ranges.push_back({first, last});
    std::fill(removed.begin() + static_cast<std::ptrdiff_t>(first),
              removed.begin() + static_cast<std::ptrdiff_t>(last) + 1, true);
  }
  list.RemoveRanges(ranges);
  std::string want;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!removed[i]) {
      want += texts[i] + "\r\n";
    }
  }
  for (const std::size_t room : {1u, 2u, 7u, 64u, 1000u, 100000u, 1u << 22}) {
    SCOPED_TRACE("room " + std::to_string(room));
    std::string got;
    std::string out(room, '\0');
    auto at = list.begin();
    while (at != list.end()) {
      std::size_t used = 1;
      const auto next = list.PutTexts(at, list.end(), out.data(), room, "\r\n", used);
      if (next == at) {
        ASSERT_EQ(0u, used);
        ASSERT_GT((*at).size() + 2, room);
        got += std::string(*at) + "\r\n";  // as a writer writes a text longer than its room
        ++at;
        continue;
      }
      ASSERT_LE(used, room);
      ASSERT_EQ("\r\n", out.substr(used - 2, 2));
      if (next != list.end()) {
        ASSERT_GT(used + (*next).size() + 2, room);  // as many as fit
      }
      got.append(out, 0, used);
      at = next;
    }
    EXPECT_TRUE(got == want);
  }
}

}  // namespace
}  // namespace model
