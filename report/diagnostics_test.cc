/*
 * Checks that ReportWarning writes one prefixed line per message, with control bytes and 0x7F
 * escaped as \xNN while tab and bytes above 0x7F pass unchanged.
 */
#include "report/diagnostics.h"

#include <gtest/gtest.h>

#include <string>

namespace report {
namespace {

TEST(Diagnostics, EachProblemIsOneLine) {
  struct Case {
    const char* name;
    std::string message;
    std::string want;
  };
  const Case cases[] = {
      {"plain", "main.pb: cannot read include 'a b.pbi': gone",
       "kelvarin: warning: main.pb: cannot read include 'a b.pbi': gone\n"},
      {"line ends and controls in a path", "include 'x\ny\r\x01\x7F.pbi'",
       "kelvarin: warning: include 'x\\x0Ay\\x0D\\x01\\x7F.pbi'\n"},
      {"tab and high bytes stay", "'a\tb\xE9'", "kelvarin: warning: 'a\tb\xE9'\n"},
  };
  for (const Case& c : cases) {
    // Capturing anew for each case means every comparison sees only that warning, newline
    // included. For example, '\n' is 0x0A, so it shows as "\x0A".
    testing::internal::CaptureStderr();
    ReportWarning(c.message);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.want) << c.name;
  }
}

}  // namespace
}  // namespace report
