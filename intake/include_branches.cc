#include "intake/include_branches.h"

#include <cstddef>

#include "base/bytes.h"
#include "intake/line_rules.h"
#include "intake/statement.h"
#include "model/text.h"

namespace intake {

// Note: include-only branches. In a file read as an include, #PB_Compiler_IsMainFile is 0 and
// #PB_Compiler_IsIncludeFile 1; library files guard their demo code with
// `CompilerIf #PB_Compiler_IsMainFile`, which the compiler never compiles there. In the merged
// output every line stands in the main file, so the reader decides such branches itself, when
// it reads them: a branch whose condition is decided by the two constants alone is dead when
// false (its statements are not read: no include is opened, no procedure found, no call
// counted, and nothing of it is written) and taken when true, and then every later branch of
// its block is dead. The branches that stay are written as a valid block: the first of them
// opens it as a CompilerIf, a taken branch behind one of them becomes its CompilerElse, and a
// taken branch with none in front of it is written alone, without any Compiler line around it.
// A block whose conditions the two constants do not decide is written as it was. Anywhere else
// in an include's code the two constants are written as their values, #False and #True. The
// main file's own uses are left as they are.

namespace {

constexpr std::string_view kIsMainFile = "#PB_COMPILER_ISMAINFILE";
constexpr std::string_view kIsIncludeFile = "#PB_COMPILER_ISINCLUDEFILE";

// True when `text` begins with the name `upper` in any letter case and the name ends there.
bool BeginsWithName(std::string_view text, std::string_view upper) {
  return base::BeginsWithUpper(text, upper) &&
         (text.size() == upper.size() ||
          (!base::IsWordByte(text[upper.size()]) && text[upper.size()] != '$'));
}

// A condition read token by token: the two constants and the values they are compared with,
// "Not", parentheses, "=" and "<>". Anything else makes it undecided.
class Condition {
 public:
  explicit Condition(std::string_view text) : text_(text) {}

  Decision Decide() {
    const int value = Expression();
    if (failed_ || !namesFileKind_ || Next() != Token::kEnd) {
      return Decision::kOpen;
    }
    return value != 0 ? Decision::kTrue : Decision::kFalse;
  }

 private:
  enum class Token : std::uint8_t { kEnd, kOpen, kClose, kEqual, kNotEqual, kNot, kValue, kBad };

  Token Next() {
    while (at_ < text_.size() && base::IsBlank(text_[at_])) {
      ++at_;
    }
    if (at_ == text_.size()) {
      return Token::kEnd;
    }
    const std::string_view rest = text_.substr(at_);
    const char c = rest[0];
    if (c == '(' || c == ')' || c == '=') {
      ++at_;
      return c == '(' ? Token::kOpen : c == ')' ? Token::kClose : Token::kEqual;
    }
    if (base::BeginsWithUpper(rest, "<>")) {
      at_ += 2;
      return Token::kNotEqual;
    }
    struct Named {
      std::string_view upper;
      int value;
      bool fileKind;
    };
    static constexpr Named kNames[] = {{kIsMainFile, 0, true}, {kIsIncludeFile, 1, true},
                                       {"#TRUE", 1, false},    {"#FALSE", 0, false},
                                       {"0", 0, false},        {"1", 1, false}};
    for (const Named& named : kNames) {
      if (BeginsWithName(rest, named.upper)) {
        at_ += named.upper.size();
        value_ = named.value;
        namesFileKind_ = namesFileKind_ || named.fileKind;
        return Token::kValue;
      }
    }
    if (BeginsWithName(rest, "NOT")) {
      at_ += 3;
      return Token::kNot;
    }
    return Token::kBad;
  }

  Token Peek() {
    const std::size_t at = at_;
    const int value = value_;
    const bool names = namesFileKind_;
    const Token token = Next();
    at_ = at;
    value_ = value;
    namesFileKind_ = names;
    return token;
  }

  // Not binds less tightly than a comparison: "Not a = b" is "Not (a = b)".
  int Expression() {
    if (Peek() == Token::kNot) {
      (void)Next();
      return Expression() == 0 ? 1 : 0;
    }
    const int left = Operand();
    const Token next = Peek();
    if (next != Token::kEqual && next != Token::kNotEqual) {
      return left;
    }
    (void)Next();
    const int right = Operand();
    return (left == right) == (next == Token::kEqual) ? 1 : 0;
  }

  int Operand() {
    const Token token = Next();
    if (token == Token::kValue) {
      return value_;
    }
    if (token == Token::kOpen) {
      const int value = Expression();
      if (Next() != Token::kClose) {
        failed_ = true;
      }
      return value;
    }
    failed_ = true;
    return 0;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  int value_ = 0;
  bool namesFileKind_ = false;
  bool failed_ = false;
};

enum class Keyword : std::uint8_t { kNone, kIf, kElseIf, kElse, kEndIf, kSelect, kEndSelect };

Keyword KeywordOf(std::string_view statement) {
  if (statement.empty() || base::UpperByte(static_cast<unsigned char>(statement[0])) != 'C') {
    return Keyword::kNone;
  }
  struct Word {
    std::string_view upper;
    Keyword keyword;
  };
  static constexpr Word kWords[] = {
      {"COMPILERIF", Keyword::kIf},         {"COMPILERELSEIF", Keyword::kElseIf},
      {"COMPILERELSE", Keyword::kElse},     {"COMPILERENDIF", Keyword::kEndIf},
      {"COMPILERSELECT", Keyword::kSelect}, {"COMPILERENDSELECT", Keyword::kEndSelect}};
  for (const Word& word : kWords) {
    if (BeginsWithWord(statement, word.upper)) {
      return word.keyword;
    }
  }
  return Keyword::kNone;
}

constexpr Followed kNotRead{false, {}};

// A CompilerIf (`isIf`) or CompilerElseIf branch of `block`, its condition behind `length`
// characters.
Followed Branch(BranchBlock& block, std::string_view statement, std::size_t length, bool isIf,
                std::string& scratch) {
  block.dead = true;
  if (block.taken) {
    return kNotRead;
  }
  const std::string_view condition = model::TrimBlanks(statement.substr(length));
  switch (DecideInInclude(condition)) {
    case Decision::kFalse:
      return kNotRead;
    case Decision::kTrue:
      block.dead = false;
      block.taken = true;
      return block.opened ? Followed{true, "CompilerElse"} : kNotRead;
    case Decision::kOpen:
      break;
  }
  block.dead = false;
  if (isIf || block.opened) {
    block.opened = true;
    return {true, WithIncludeValues(statement, scratch)};
  }
  block.opened = true;  // the first branch that stays opens the block
  std::string values;
  const std::string_view written = WithIncludeValues(condition, values);
  scratch = "CompilerIf ";
  scratch.append(written);
  return {true, scratch};
}

Followed Else(BranchBlock& block, std::string_view statement) {
  block.dead = block.taken;
  if (block.taken) {
    return kNotRead;
  }
  block.taken = true;
  return block.opened ? Followed{true, statement} : kNotRead;
}

// A statement of a dead branch: only the keywords that end the branch are looked at.
Followed InDeadBranch(BranchBlocks& blocks, Keyword keyword, std::string_view statement,
                      std::string& scratch) {
  BranchBlock& block = blocks.back();
  switch (keyword) {
    case Keyword::kIf:
    case Keyword::kSelect:
      ++block.nested;
      return kNotRead;
    case Keyword::kEndSelect:
      if (block.nested > 0) {
        --block.nested;
      }
      return kNotRead;
    case Keyword::kElseIf:
    case Keyword::kElse:
    case Keyword::kEndIf:
      break;
    case Keyword::kNone:
      return kNotRead;
  }
  if (block.nested > 0) {
    if (keyword == Keyword::kEndIf) {
      --block.nested;
    }
    return kNotRead;
  }
  if (keyword == Keyword::kElseIf) {
    return Branch(block, statement, std::string_view("CompilerElseIf").size(), false, scratch);
  }
  if (keyword == Keyword::kElse) {
    return Else(block, statement);
  }
  const bool opened = block.opened;
  blocks.pop_back();
  return opened ? Followed{true, statement} : kNotRead;
}

}  // namespace

Decision DecideInInclude(std::string_view condition) {
  return Condition(condition).Decide();
}

std::string_view WithIncludeValues(std::string_view statement, std::string& scratch) {
  std::size_t hash = statement.find('#');
  if (hash == std::string_view::npos) {
    return statement;
  }
  CodePlaces places(statement);
  std::string out;
  std::size_t copied = 0;
  for (; hash != std::string_view::npos; hash = statement.find('#', hash + 1)) {
    const std::string_view rest = statement.substr(hash);
    const bool main = BeginsWithName(rest, kIsMainFile);
    if ((!main && !BeginsWithName(rest, kIsIncludeFile)) || !places.InCode(hash)) {
      continue;
    }
    out.append(statement.substr(copied, hash - copied));
    out += main ? "#False" : "#True";
    copied = hash + (main ? kIsMainFile : kIsIncludeFile).size();
  }
  if (copied == 0) {
    return statement;
  }
  out.append(statement.substr(copied));
  scratch = std::move(out);
  return scratch;
}

Followed FollowIncludeBranches(BranchBlocks& blocks, std::string_view statement,
                               std::string& scratch) {
  const Keyword keyword = KeywordOf(statement);
  if (!blocks.empty() && blocks.back().dead) {
    return InDeadBranch(blocks, keyword, statement, scratch);
  }
  switch (keyword) {
    case Keyword::kIf:
      blocks.emplace_back();
      return Branch(blocks.back(), statement, std::string_view("CompilerIf").size(), true, scratch);
    case Keyword::kElseIf:
      if (!blocks.empty()) {
        return Branch(blocks.back(), statement, std::string_view("CompilerElseIf").size(), false,
                      scratch);
      }
      break;
    case Keyword::kElse:
      if (!blocks.empty()) {
        return Else(blocks.back(), statement);
      }
      break;
    case Keyword::kEndIf:
      if (!blocks.empty()) {
        const bool opened = blocks.back().opened;
        blocks.pop_back();
        return opened ? Followed{true, statement} : kNotRead;
      }
      break;
    default:
      break;
  }
  return {true, WithIncludeValues(statement, scratch)};
}

}  // namespace intake
