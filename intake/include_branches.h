// The compiler branches that a file read as an include decides by its place alone: there
// #PB_Compiler_IsMainFile is 0 and #PB_Compiler_IsIncludeFile 1, as the compiler has them. See
// Note: include-only branches in intake/include_branches.cc.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace intake {

// What a CompilerIf or CompilerElseIf condition gives in an include.
enum class Decision : std::uint8_t {
  kOpen,   // not decided by the two constants alone
  kFalse,  // decided false
  kTrue,   // decided true
};

// Decides a condition (the text behind CompilerIf / CompilerElseIf) made of the two constants
// only, with Not, parentheses, and "=" or "<>" against #True, #False, 0 or 1, in any letter case.
[[nodiscard]] Decision DecideInInclude(std::string_view condition);

// The statement with every use of the two constants in code written as its value in an include:
// #False and #True. The statement itself when it holds none, else `scratch` holding the copy.
[[nodiscard]] std::string_view WithIncludeValues(std::string_view statement, std::string& scratch);

// One CompilerIf block of an include being read, from its CompilerIf to its CompilerEndIf.
struct BranchBlock {
  bool opened = false;      // a CompilerIf of it has been written
  bool taken = false;       // a branch of it has been decided true: every later one is dead
  bool dead = false;        // the branch being read is dead: its statements are not read
  std::int32_t nested = 0;  // compiler blocks opened inside the dead branch, not yet closed
};
using BranchBlocks = std::vector<BranchBlock>;

// What becomes of one statement of an include.
struct Followed {
  bool read = true;       // false: the statement is not read and not written
  std::string_view text;  // what is read in its place, when read
};

// Follows the compiler blocks of an include through one of its statements: a statement of a
// dead branch is not read, a branch keyword is written as the branches that stay need it (or
// not at all), and any other statement is read with the two constants written as their values.
// `blocks` holds the blocks open in the file; `scratch` may hold the text handed back.
[[nodiscard]] Followed FollowIncludeBranches(BranchBlocks& blocks, std::string_view statement,
                                             std::string& scratch);

}  // namespace intake
