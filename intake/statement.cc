#include "intake/statement.h"

#include <string>

#include "base/bytes.h"
#include "model/text.h"

namespace intake {

namespace {

constexpr std::size_t kKeyLength = 14;

// True when the statement is `upperWord` (14 letters, the length of the key) alone, or the
// word followed by a space or a tab: the block ends that take no argument.
bool IsBlockEnd(std::string_view statement, std::string_view key, std::string_view upperWord) {
  return key == upperWord &&
         (statement.size() == upperWord.size() || statement[upperWord.size()] == ' ' ||
          statement[upperWord.size()] == '\t');
}

// Enumeration blocks open with the word alone or followed by a space and its arguments.
bool OpensEnumeration(std::string_view statement, std::string_view key) {
  if (key == "ENUMERATION" || base::BeginsWithUpper(statement, "ENUMERATION ")) {
    return true;
  }
  constexpr std::string_view kBinary = "ENUMERATIONBINARY";
  return base::BeginsWithUpper(statement, kBinary) &&
         (statement.size() == kBinary.size() || statement[kBinary.size()] == ' ');
}

bool IsDeclare(std::string_view statement) {
  return BeginsWithWord(statement, "DECLARE") || BeginsWithWord(statement, "DECLAREC") ||
         BeginsWithWord(statement, "DECLAREDLL") || BeginsWithWord(statement, "DECLARECDLL");
}

StatementKind ClassifyCode(std::string_view statement, unsigned char lead) {
  if (lead == 'I' && BeginsWithWord(statement, "INCLUDEPATH")) {
    return StatementKind::kIncludePath;
  }
  if (lead == 'I' && BeginsWithWord(statement, "INCLUDEBINARY")) {
    return StatementKind::kIncludeBinary;
  }
  if (lead == 'D' && MakeStatementKey(statement).view() == "DATASECTION") {
    return StatementKind::kOpenDataSection;
  }
  if (lead == 'E') {
    if (IsBlockEnd(statement, MakeStatementKey(statement).view(), "ENDDATASECTION")) {
      return StatementKind::kCloseDataSection;
    }
    if (BeginsWithWord(statement, "ENDPROCEDURE")) {
      return StatementKind::kEndProcedure;
    }
  }
  return StatementKind::kCode;
}

// The keywords of the blocks that the reader counts in its nesting depth (see Note: blocks in
// intake/in_place.cc); kCode for any other statement.
StatementKind ClassifyBlock(std::string_view statement, unsigned char lead) {
  switch (lead) {
    case 'C':
      if (BeginsWithWord(statement, "COMPILERIF") || BeginsWithWord(statement, "COMPILERSELECT")) {
        return StatementKind::kOpenBlock;
      }
      if (BeginsWithWord(statement, "COMPILERENDIF") ||
          BeginsWithWord(statement, "COMPILERENDSELECT")) {
        return StatementKind::kCloseBlock;
      }
      break;
    case 'D':
      if (BeginsWithWord(statement, "DECLAREMODULE")) {
        return StatementKind::kOpenBlock;
      }
      break;
    case 'E':
      if (BeginsWithWord(statement, "ENDDECLAREMODULE") || BeginsWithWord(statement, "ENDMODULE")) {
        return StatementKind::kCloseBlock;
      }
      if (BeginsWithWord(statement, "ENDMACRO")) {
        return StatementKind::kCloseMacro;
      }
      break;
    case 'M':
      if (BeginsWithWord(statement, "MODULE")) {
        return StatementKind::kOpenBlock;
      }
      if (BeginsWithWord(statement, "MACRO")) {
        return StatementKind::kOpenMacro;
      }
      break;
    default:
      break;
  }
  return StatementKind::kCode;
}

}  // namespace

StatementKey MakeStatementKey(std::string_view statement) {
  StatementKey key;
  std::string_view head = statement.substr(0, kKeyLength);
  for (std::size_t i = 0; i < head.size(); ++i) {
    key.bytes[i] = static_cast<char>(base::UpperByte(static_cast<unsigned char>(head[i])));
  }
  std::string_view trimmed = model::Trim(std::string_view(key.bytes, head.size()));
  // Trimming at the front moves the start; keep the bytes at the front of the buffer.
  std::size_t skip = static_cast<std::size_t>(trimmed.data() - key.bytes);
  for (std::size_t i = 0; i < trimmed.size(); ++i) {
    key.bytes[i] = key.bytes[i + skip];
  }
  key.length = trimmed.size();
  return key;
}

std::string_view BehindRuntime(std::string_view statement) {
  constexpr std::size_t kLength = 7;  // "RUNTIME"
  if (!base::BeginsWithUpper(statement, "RUNTIME") || statement.size() == kLength ||
      (statement[kLength] != ' ' && statement[kLength] != '\t')) {
    return statement;
  }
  return model::TrimBlanks(statement.substr(kLength));
}

bool BeginsWithWord(std::string_view statement, std::string_view upperWord) {
  return base::BeginsWithUpper(statement, upperWord) &&
         (statement.size() == upperWord.size() || !base::IsWordByte(statement[upperWord.size()]));
}

// Note: keyword tests. The "is" tests (Enumeration, EndEnumeration, DataSection,
// EndDataSection) look at the statement key, the first 14 characters upper-cased and trimmed.
// "Structure " is looked for in the statement itself: in the key, "Structure" followed by five
// spaces or more would be trimmed to a bare word and its block, but not its EndStructure, would
// fall among the code. Keywords that name one statement (Declare, EndStructure, IncludeFile,
// IncludePath, EndProcedure) must stand as whole words, so that names which merely begin with
// them (DeclareModule, EndStructureUnion, IncludeFileCount) stay what they are; the 14-letter
// block ends EndEnumeration and EndDataSection fill the key, so they are whole statements only
// when nothing but a space or a tab follows them (EndEnumeration() can be an interface method).
// "Runtime Enumeration" opens an enumeration like the word alone. The block keywords
// (CompilerIf to EndMacro) stand as whole words too and are tried after the include test:
// inside an enumeration or a structure they belong to that block and open nothing. The tests
// run in a fixed order and the first that holds decides: a "#" line inside a structure is a
// constant, and inside an enumeration even an include or a header is a constant.
//
// Every keyword begins with one of the letters C, D, E, I, M, R, S and X, and the first
// character of the key is the first character of the statement that is not a space. So each
// test is tried only for the letter it can match; a statement that begins with a space matches
// no BeginsWith test at all, whatever the key says. Most statements begin with no keyword and
// are sorted out so, inline, by ClassifyStatement (MayBeKeyword in intake/statement.h).
StatementKind ClassifyByKeywords(std::string_view statement, bool inEnumeration, bool inStructure) {
  std::size_t first = 0;
  const std::size_t head = statement.size() < kKeyLength ? statement.size() : kKeyLength;
  while (first < head && statement[first] == ' ') {
    ++first;
  }
  if (first == head) {
    return StatementKind::kDrop;  // an empty key
  }
  const unsigned char lead = base::UpperByte(static_cast<unsigned char>(statement[first]));
  // ClassifyStatement has sorted out the statements that begin with no space and no keyword;
  // behind spaces, the lead letter tells.
  if (!inEnumeration && !inStructure && first > 0 && lead != 'C' && lead != 'D' && lead != 'E' &&
      lead != 'I' && lead != 'M' && lead != 'R' && lead != 'S' && lead != 'X' && lead != '#') {
    return StatementKind::kCode;
  }
  // One of every procedure: no test in front of its own matches it, so it is taken first.
  if (lead == 'E' && !inEnumeration && !inStructure && BeginsWithWord(statement, "ENDPROCEDURE")) {
    return StatementKind::kEndProcedure;
  }
  if (lead == 'D' && IsDeclare(statement)) {
    return StatementKind::kDeclare;
  }
  if (lead == 'E') {
    const StatementKey key = MakeStatementKey(statement);
    if (OpensEnumeration(statement, key.view())) {
      return StatementKind::kOpenEnumeration;
    }
    if (IsBlockEnd(statement, key.view(), "ENDENUMERATION")) {
      return StatementKind::kCloseEnumeration;
    }
  }
  if (lead == 'R') {
    const std::string_view behind = BehindRuntime(statement);
    if (behind.size() != statement.size() &&
        OpensEnumeration(behind, MakeStatementKey(behind).view())) {
      return StatementKind::kOpenEnumeration;
    }
  }
  if (inEnumeration || lead == '#') {
    return StatementKind::kConstant;
  }
  if (lead == 'S' && base::BeginsWithUpper(statement, "STRUCTURE ")) {
    return StatementKind::kOpenStructure;
  }
  if (lead == 'E' && BeginsWithWord(statement, "ENDSTRUCTURE")) {
    return StatementKind::kCloseStructure;
  }
  if (inStructure) {
    return StatementKind::kStructure;
  }
  if ((lead == 'X' && BeginsWithWord(statement, "XINCLUDEFILE")) ||
      (lead == 'I' && BeginsWithWord(statement, "INCLUDEFILE"))) {
    return StatementKind::kInclude;
  }
  const StatementKind block = ClassifyBlock(statement, lead);
  if (block != StatementKind::kCode) {
    return block;
  }
  return ClassifyCode(statement, lead);
}

}  // namespace intake
