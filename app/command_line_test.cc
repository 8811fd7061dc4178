/*
 * Checks the helpers of the command-line front end: splitting a raw line, naming the default
 * output, telling requests apart, spotting parameters that look like options, and forming the
 * deep-scan progress line.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "app/driver.h"

namespace app {
namespace {

TEST(SplitCommandLine, Cases) {
  struct Case {
    const char* name;
    std::string line;
    std::string first;
    std::string second;
  };
  // Only spaces separate tokens, so a tab stays inside one. A quoted program name is skipped whole
  // even though it holds a space.
  const Case cases[] = {
      {"no parameters", "Kelvarin.exe", "", ""},
      {"one", "Kelvarin.exe demo.pb", "demo.pb", ""},
      {"two", "Kelvarin.exe demo.pb out.pb", "demo.pb", "out.pb"},
      {"third ignored", "Kelvarin.exe a b c", "a", "b"},
      {"runs of spaces", "Kelvarin.exe   a    b  ", "a", "b"},
      {"quoted with spaces", "Kelvarin.exe \"C:\\my dir\\a.pb\" b", "C:\\my dir\\a.pb", "b"},
      {"quoted program name", "\"C:\\Program Files\\K.exe\" a.pb", "a.pb", ""},
      {"empty quotes read as empty", "Kelvarin.exe \"\" out.pb", "", "out.pb"},
      {"unclosed quote runs to the end", "Kelvarin.exe \"a b", "a b", ""},
      {"tab is not a separator", "Kelvarin.exe a\tb", "a\tb", ""},
      {"empty line", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Parameters p = SplitCommandLine(c.line);
    EXPECT_EQ(c.first, p.first);
    EXPECT_EQ(c.second, p.second);
  }
}

// The directory is kept up to its last separator of either kind, and Kel_ goes in front of the
// file name. A bare file name gets no directory.
TEST(DefaultOutputPath, KeepsDirectoryAndPrefixesFileName) {
  EXPECT_EQ("C:\\work\\Kel_demo.pb", DefaultOutputPath("C:\\work\\demo.pb"));
  EXPECT_EQ("src/lib/Kel_main.pb", DefaultOutputPath("src/lib/main.pb"));
  EXPECT_EQ("a\\b/Kel_c.pb", DefaultOutputPath("a\\b/c.pb"));
  EXPECT_EQ("Kel_demo.pb", DefaultOutputPath("demo.pb"));
}

// Options match exactly and with case, so --HELP asks for no help. An empty parameter is an
// ordinary run.
TEST(RequestOf, FourWordsAreOptionsAndOtherOptionsUnknown) {
  EXPECT_EQ(Request::kHelp, RequestOf("--help"));
  EXPECT_EQ(Request::kHelp, RequestOf("-h"));
  EXPECT_EQ(Request::kHelp, RequestOf("/?"));
  EXPECT_EQ(Request::kVersion, RequestOf("--version"));
  EXPECT_EQ(Request::kUnknownOption, RequestOf("-v"));
  EXPECT_EQ(Request::kUnknownOption, RequestOf("--HELP"));
  EXPECT_EQ(Request::kRun, RequestOf("main.pb"));
  EXPECT_EQ(Request::kRun, RequestOf(""));
}

// The second argument says whether options may also begin with a slash. Even then a lone slash, or
// a slash followed by a path holding a further separator, is not taken as an option.
TEST(LooksLikeOption, DashAlwaysSlashWordOnlyWhereOptionsAreWrittenSo) {
  struct Case {
    const char* parameter;
    bool withDash;   // where only "-" starts options
    bool withSlash;  // where "/word" is an option too
  };
  const Case cases[] = {
      {"-v", true, true},
      {"--verbose", true, true},
      {"-", true, true},
      {"/v", false, true},
      {"/verbose", false, true},
      {"/home/main.pb", false, false},
      {"/dir\\main.pb", false, false},
      {"/", false, false},
      {"main.pb", false, false},
      {"", false, false},
      {"a-b.pb", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    EXPECT_EQ(c.withDash, LooksLikeOption(c.parameter, false));
    EXPECT_EQ(c.withSlash, LooksLikeOption(c.parameter, true));
  }
}

// For level 2 only level 2 is named; for level 4 each level from 2 to 4 is named, each followed by
// a dot.
TEST(DeepScanLine, NamesEachScannedLevel) {
  EXPECT_EQ("Do DeepScan..Level: 2.done.", DeepScanLine(2));
  EXPECT_EQ("Do DeepScan..Level: 2.3.4.done.", DeepScanLine(4));
}

}  // namespace
}  // namespace app
