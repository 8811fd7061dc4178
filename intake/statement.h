// One source line split into statements, and the sorting of a statement by its leading keyword.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "intake/quote_search.h"
#include "model/text.h"

namespace intake {

// The statement key: the first 14 characters of a statement, upper-cased, then trimmed.
struct StatementKey {
  char bytes[14];
  std::size_t length = 0;
  [[nodiscard]] std::string_view view() const { return {bytes, length}; }
};
[[nodiscard]] StatementKey MakeStatementKey(std::string_view statement);

// The statement behind a leading word "Runtime" and the spaces or tabs that follow it; the
// statement itself when it does not begin so.
[[nodiscard]] std::string_view BehindRuntime(std::string_view statement);

// True when the statement begins with `upperWord` in any letter case and the word ends there:
// the next character is not a letter, a digit or "_", or the statement ends.
[[nodiscard]] bool BeginsWithWord(std::string_view statement, std::string_view upperWord);

// What a statement is, given the block state of its file. Every kind from kIncludePath on is
// stored in CodeLines, and so is kDeclare.
enum class StatementKind {
  kDrop,              // empty
  kDeclare,           // Declare, DeclareC, DeclareDLL, DeclareCDLL
  kOpenEnumeration,   // Enumeration / EnumerationBinary: opens a constants block
  kCloseEnumeration,  // EndEnumeration
  kConstant,          // a "#" line, or any statement inside an enumeration block
  kOpenStructure,     // Structure
  kCloseStructure,    // EndStructure
  kStructure,         // any statement inside a structure block
  kInclude,           // IncludeFile / XIncludeFile
  kIncludePath,       // IncludePath
  kIncludeBinary,     // IncludeBinary
  kOpenDataSection,   // DataSection
  kCloseDataSection,  // EndDataSection
  kEndProcedure,      // EndProcedure
  kOpenBlock,         // CompilerIf, CompilerSelect, DeclareModule, Module
  kCloseBlock,        // CompilerEndIf, CompilerEndSelect, EndDeclareModule, EndModule
  kOpenMacro,         // Macro
  kCloseMacro,        // EndMacro
  kCode,              // everything else; may be a procedure header
};
// The keyword tests in their order (see Note: keyword tests in intake/statement.cc).
[[nodiscard]] StatementKind ClassifyByKeywords(std::string_view statement, bool inEnumeration,
                                               bool inStructure);
// True when a statement whose first character, upper-cased, is `upper` may begin with a
// keyword, or with a space in front of one.
[[nodiscard]] inline bool MayLeadKeyword(unsigned char upper) {
  switch (upper) {
    case ' ':
    case '#':
    case 'C':
    case 'D':
    case 'E':
    case 'I':
    case 'M':
    case 'R':
    case 'S':
    case 'X':
      return true;
    default:
      return false;
  }
}
// Inline, so that the reader settles most statements, which begin with no keyword letter, at
// one look and without a call.
[[nodiscard]] inline StatementKind ClassifyStatement(std::string_view statement, bool inEnumeration,
                                                     bool inStructure) {
  if (!inEnumeration && !inStructure && !statement.empty() &&
      !MayLeadKeyword(model::UpperByte(static_cast<unsigned char>(statement[0])))) {
    return StatementKind::kCode;
  }
  return ClassifyByKeywords(statement, inEnumeration, inStructure);
}

// A line being split into statements. The line is trimmed (spaces and tabs) and its comment
// cut by StartLine; `at` is where the unsplit rest begins (0-based). One cursor serves line after
// line: StartLine sets every field it reads afresh and keeps the room of `colons`.
struct LineCursor {
  QuoteCursor quotes;  // `text` is the line, comment cut
  std::size_t at = 0;
  bool usedUp = false;
  bool raw = false;        // a "!" line: one statement, taken whole
  bool continues = false;  // the line's last token carries it on to the next line
  // The 0-based places of the colons that end statements, in order; nextColon of them are taken.
  std::vector<std::size_t> colons;
  std::size_t nextColon = 0;
};
// Starts the cursor on a line. `line` must outlive every statement taken from it.
void StartLine(std::string_view line, LineCursor& cursor);
// The next statement (a view into the line, trimmed; may be empty). Inside a data section the
// whole rest is one statement. Sets `usedUp` when the line has no more statements.
[[nodiscard]] std::string_view NextStatement(LineCursor& cursor, bool inDataSection);

}  // namespace intake
