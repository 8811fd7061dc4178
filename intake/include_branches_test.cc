/*
 * Checks the three steps an include's compiler blocks go through: DecideInInclude on bare
 * conditions, WithIncludeValues on single statements, and FollowIncludeBranches fed a file's
 * statements in order with one BranchBlocks list, collecting the text of each statement it reads.
 */
#include "intake/include_branches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace intake {
namespace {

TEST(DecideInInclude, DecidesConditionsOfTheTwoConstantsAlone) {
  struct Case {
    const char* condition;
    Decision want;
  };
  // Traced: Not #PB_Compiler_IsMainFile = #True compares 0 with 1, gives 0, and Not turns that
  // into 1, so kTrue. Open cases fail one of three ways. A token is outside the list or left over:
  // And, Or, 2, or a name running on as IsMainFileX. A closing parenthesis or the whole condition
  // is missing. Or the condition, such as #True or 1, never names either constant.
  const Case cases[] = {
      {"#PB_Compiler_IsMainFile", Decision::kFalse},
      {"#PB_Compiler_IsIncludeFile", Decision::kTrue},
      {"#pb_compiler_ismainfile", Decision::kFalse},
      {"Not #PB_Compiler_IsMainFile", Decision::kTrue},
      {"NOT(#PB_Compiler_IsIncludeFile)", Decision::kFalse},
      {"( #PB_Compiler_IsMainFile )", Decision::kFalse},
      {"#PB_Compiler_IsMainFile = #True", Decision::kFalse},
      {"#PB_Compiler_IsMainFile = #false", Decision::kTrue},
      {"#PB_Compiler_IsMainFile<>0", Decision::kFalse},
      {"#PB_Compiler_IsIncludeFile <> 0", Decision::kTrue},
      {"#PB_Compiler_IsIncludeFile = 1", Decision::kTrue},
      {"Not #PB_Compiler_IsMainFile = #True", Decision::kTrue},  // Not (a = b)
      {"(#PB_Compiler_IsMainFile = #False)", Decision::kTrue},
      {"Not Not #PB_Compiler_IsIncludeFile", Decision::kTrue},
      {"#PB_Compiler_IsMainFile And #Demo", Decision::kOpen},
      {"#PB_Compiler_IsMainFile Or 1", Decision::kOpen},
      {"#PB_Compiler_IsMainFileX", Decision::kOpen},
      {"#PB_Compiler_IsMainFile = 2", Decision::kOpen},
      {"(#PB_Compiler_IsMainFile", Decision::kOpen},
      {"#True", Decision::kOpen},  // no question of the file's place
      {"1", Decision::kOpen},
      {"#PB_Compiler_OS = #PB_OS_Windows", Decision::kOpen},
      {"", Decision::kOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    EXPECT_EQ(c.want, DecideInInclude(c.condition));
  }
}

TEST(WithIncludeValues, WritesTheTwoConstantsAsTheirValues) {
  struct Case {
    const char* statement;
    const char* want;
  };
  // Only constants standing in code are replaced. The one inside the string literal stays, and a
  // name followed by a word character or $ is another name.
  const Case cases[] = {
      {"x = 1", "x = 1"},
      {"Debug #PB_Compiler_IsMainFile", "Debug #False"},
      {"#Demo = #pb_compiler_isincludefile * 2", "#Demo = #True * 2"},
      {"CompilerIf #PB_Compiler_IsMainFile And #PB_Compiler_IsIncludeFile",
       "CompilerIf #False And #True"},
      {"Debug \"#PB_Compiler_IsMainFile\" + #PB_Compiler_IsMainFileX",
       "Debug \"#PB_Compiler_IsMainFile\" + #PB_Compiler_IsMainFileX"},
      {"a = #PB_Compiler_IsMainFile$", "a = #PB_Compiler_IsMainFile$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    std::string scratch;
    EXPECT_EQ(c.want, WithIncludeValues(c.statement, scratch));
  }
}

// The statements of an include one after the other, and what of them is read.
TEST(FollowIncludeBranches, ReadsWhatTheCompilerCompilesAsAValidBlock) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    Lines statements;
    Lines read;
  };
  // In the fourth case the CompilerIf is decided false and not written, so the undecided
  // CompilerElseIf is the first branch to stay and is written as CompilerIf with its condition. In
  // the fifth, the true ElseIf becomes CompilerElse and marks the block taken. The later ElseIf,
  // the Else and their statements are then dead, while the CompilerEndIf is still written. Blocks
  // opened inside a dead branch only count up and down, so their CompilerElse and CompilerEndIf do
  // not end it.
  const Case cases[] = {
      {"demo block",
       {"a = 1", "CompilerIf #PB_Compiler_IsMainFile", "Demo()", "CompilerEndIf", "b = 2"},
       {"a = 1", "b = 2"}},
      {"true branch alone, without its Compiler lines",
       {"CompilerIf #PB_Compiler_IsMainFile", "Demo()", "CompilerElse", "x = 1", "CompilerEndIf"},
       {"x = 1"}},
      {"include file constant, true first",
       {"CompilerIf #PB_Compiler_IsIncludeFile", "x = 1", "CompilerElse", "Demo()",
        "CompilerEndIf"},
       {"x = 1"}},
      {"an open branch behind a dead one opens the block",
       {"CompilerIf #PB_Compiler_IsMainFile", "Demo()", "CompilerElseIf #PB_Compiler_OS = 1",
        "x = 1", "CompilerElse", "y = 2", "CompilerEndIf"},
       {"CompilerIf #PB_Compiler_OS = 1", "x = 1", "CompilerElse", "y = 2", "CompilerEndIf"}},
      {"a true branch behind an open one is its CompilerElse",
       {"CompilerIf #Win", "w = 1", "CompilerElseIf Not #PB_Compiler_IsMainFile", "x = 1",
        "CompilerElseIf #Mac", "m = 1", "CompilerElse", "e = 1", "CompilerEndIf"},
       {"CompilerIf #Win", "w = 1", "CompilerElse", "x = 1", "CompilerEndIf"}},
      {"nested blocks inside a dead branch",
       {"CompilerIf #PB_Compiler_IsMainFile", "CompilerIf #A", "a = 1", "CompilerElse",
        "CompilerSelect #B", "CompilerCase 1", "CompilerEndSelect", "CompilerEndIf",
        "XIncludeFile \"none.pbi\"", "CompilerElse", "kept = 1", "CompilerEndIf", "after = 1"},
       {"kept = 1", "after = 1"}},
      {"a decided block inside a kept one",
       {"CompilerIf #A", "CompilerIf #PB_Compiler_IsMainFile", "Demo()", "CompilerEndIf", "a = 1",
        "CompilerEndIf"},
       {"CompilerIf #A", "a = 1", "CompilerEndIf"}},
      {"a block the constants do not decide is read as written, values put in",
       {"CompilerIf #PB_Compiler_IsMainFile And #Test", "t = 1", "CompilerElseIf #B", "b = 1",
        "CompilerElse", "c = 1", "CompilerEndIf"},
       {"CompilerIf #False And #Test", "t = 1", "CompilerElseIf #B", "b = 1", "CompilerElse",
        "c = 1", "CompilerEndIf"}},
      {"letter case", {"compilerif #pb_compiler_ismainfile", "d = 1", "compilerendif"}, {}},
      {"a closing keyword with no block open is read",
       {"CompilerElse", "CompilerEndIf"},
       {"CompilerElse", "CompilerEndIf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BranchBlocks blocks;
    Lines read;
    for (const std::string& statement : c.statements) {
      // A fresh scratch for each statement: the returned text may view it, so the text is copied
      // into read before scratch goes out of scope.
      std::string scratch;
      const Followed followed = FollowIncludeBranches(blocks, statement, scratch);
      if (followed.read) {
        read.emplace_back(followed.text);
      }
    }
    EXPECT_EQ(c.read, read);
    // Each case closes every block it opens, so none is left on the list.
    EXPECT_TRUE(blocks.empty());
  }
}

}  // namespace
}  // namespace intake
