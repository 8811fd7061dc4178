/*
 * Checks the macro-text readers against tables of cases: which words and "#"-joined patterns a
 * statement yields, which procedure names a NameIndex finds for a pattern, and which bare-name
 * arguments uses of known macros give. Expected names are turned into keys with model::Crc32Upper
 * and compared in order with what the code collects. The keys found through a NameIndex are sorted
 * on both sides first, so their order does not matter there.
 */
#include "analysis/macro_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/text.h"

namespace analysis {
namespace {

// Maps names to keys in their order. The keys ignore case, so "text" matches a parameter written
// Text, and "X" matches x.
std::vector<std::uint32_t> KeysOf(const std::vector<std::string>& names) {
  std::vector<std::uint32_t> keys;
  for (const std::string& name : names) {
    keys.push_back(model::Crc32Upper(name));
  }
  return keys;
}

TEST(MacroText, WordsAndPatterns) {
  struct Case {
    const char* name;
    std::string statement;
    std::vector<std::string> parameters;
    std::vector<std::string> words;
    std::vector<std::vector<std::string>> patterns;  // "" stands for a parameter
  };
  // Parameters match whatever their case. A join of literal pieces only folds into one word, so
  // A#B#C gives ABC. In Pre#x#y#_Get the two parameters side by side make a single gap: PRE, gap,
  // _GET. A word behind a module is taken on its own, so Draw is a word and mac_#Function a
  // pattern.
  const Case cases[] = {
      {"words, with and without (", "x = Foo(a) + bar", {}, {"x", "Foo", "a", "bar"}, {}},
      {"a parameter is no word of its own",
       "SetGadgetColor(Text, 1)",
       {"text"},
       {"SetGadgetColor", "1"},
       {}},
      {"none inside strings", "Debug \"Foo()\" + ~\"\\\"Bar\" + 'c'", {}, {"Debug"}, {}},
      {"a constant names nothing", "#PB_Any + #x#_Default", {"x"}, {}, {}},
      {"literal pieces join", "A#B#C", {"x"}, {"ABC"}, {}},
      {"parameters become gaps, never two side by side",
       "Pre#x#y#_Get",
       {"X", "y"},
       {},
       {{"PRE", "", "_GET"}}},
      {"behind a module", "Draw::mac_#Function", {"function"}, {"Draw"}, {{"MAC_", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MacroTextNames names;
    FindMacroTextNames(c.statement, KeysOf(c.parameters), names);
    EXPECT_EQ(KeysOf(c.words), names.words);
    std::vector<std::vector<std::string>> patterns;
    for (const NamePattern& pattern : names.patterns) {
      patterns.push_back(pattern.pieces);
    }
    // Patterns are compared by their pieces alone, with an empty piece standing for a parameter.
    EXPECT_EQ(c.patterns, patterns);
  }
}

TEST(MacroText, PatternFindsTheNamesItCanForm) {
  struct Case {
    std::vector<std::string> pieces;
    std::vector<std::string> found;
  };
  NameIndex index;
  const std::vector<std::string> names = {"mac_Width",  "MAC_",    "Mac",    "Width_Get", "Get",
                                          "PreMidPost", "PrePost", "PreMid", "Mid"};
  for (const std::string& name : names) {
    index.Add(name, model::Crc32Upper(name));
  }
  // Sort has to follow every Add and come before any Find.
  index.Sort();
  // A gap may be empty, so MAC_ plus a gap forms MAC_ itself. {"", "T", "", "T", ""} needs two Ts
  // in order: WIDTH_GET has one at index 3 and one at index 8, while MAC_WIDTH and PREMIDPOST each
  // have only one. PRE..MID..MID needs MID twice, and no name has it.
  const Case cases[] = {
      {{"MAC_", ""}, {"MAC_", "mac_Width"}},
      {{"", "_GET"}, {"Width_Get"}},
      {{"PRE", "", "POST"}, {"PrePost", "PreMidPost"}},
      {{"", "MID", ""}, {"PreMidPost", "PreMid", "Mid"}},
      {{"PRE", "", "MID", "", "MID"}, {}},
      {{"", "T", "", "T", ""}, {"Width_Get"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.pieces));
    std::vector<std::uint32_t> keys;
    index.Find(NamePattern{c.pieces}, keys);
    std::vector<std::uint32_t> want = KeysOf(c.found);
    std::sort(keys.begin(), keys.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(want, keys);
  }
}

TEST(MacroText, BareNameArgumentsOfMacroUses) {
  struct Case {
    const char* name;
    std::string statement;
    std::vector<std::string> found;
  };
  // Only M and PB are macros here, so Mx(b) and f(a) give nothing.
  KeySet macros = {model::Crc32Upper("M"), model::Crc32Upper("PB")};
  // In PB(TreeGadget_)(#PB_Any, g) only the list right after PB is read, so g is not found. In
  // M(M(a), f(b, c), d) the inner use gives a and the outer one gives d, while M(a) and f(b, c)
  // are no bare names. In the use left open, b is never closed and is not taken.
  const Case cases[] = {
      {"each bare argument", "M(a, b , Mod::c)", {"a", "b", "c"}},
      {"module in front, spaces before (", "x = Obj::M (a)", {"a"}},
      {"expressions, calls and strings are no bare names", "M(a + 1, f(b), \"c\", @d())", {}},
      {"a parenthesis inside a string ends nothing", "M(\"(,)\", e)", {"e"}},
      {"nested uses, and a call inside a use", "M(M(a), f(b, c), d)", {"a", "d"}},
      {"only uses of the macros", "f(a) : Mx(b) : PB(TreeGadget_)(#PB_Any, g)", {"TreeGadget_"}},
      {"a use left open", "M(a, b", {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> keys;
    FindMacroArguments(c.statement, macros, keys);
    EXPECT_EQ(KeysOf(c.found), keys);
  }
}

}  // namespace
}  // namespace analysis
