// The sorting of a statement by its leading keyword. The line rules that make statements of a
// line are in intake/line_rules.h.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/bytes.h"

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
// The keyword tests in their order (see Note: keyword tests in intake/statement.cc), for the
// statements that ClassifyStatement has not sorted out at its first look.
[[nodiscard]] StatementKind ClassifyByKeywords(std::string_view statement, bool inEnumeration,
                                               bool inStructure);
// False when the statement, which begins with no space, cannot begin with any keyword that
// ClassifyByKeywords looks for, judged by its first three or four characters upper-cased.
[[nodiscard]] inline bool MayBeKeyword(std::string_view statement) {
  const unsigned char c0 = base::UpperByte(static_cast<unsigned char>(statement[0]));
  if (c0 == '#') {
    return true;
  }
  if (c0 != 'C' && c0 != 'D' && c0 != 'E' && c0 != 'I' && c0 != 'M' && c0 != 'R' && c0 != 'S' &&
      c0 != 'X') {
    return false;
  }
  if (statement.size() < 4) {
    return true;  // too short to tell; the tests decide
  }
  const unsigned char c1 = base::UpperByte(static_cast<unsigned char>(statement[1]));
  const unsigned char c2 = base::UpperByte(static_cast<unsigned char>(statement[2]));
  const unsigned char c3 = base::UpperByte(static_cast<unsigned char>(statement[3]));
  switch (c0) {
    case 'C':  // COMPILERIF, COMPILERSELECT, COMPILERENDIF, COMPILERENDSELECT
      return c1 == 'O' && c2 == 'M' && c3 == 'P';
    case 'D':  // DECLARE..., DECLAREMODULE, DATASECTION
      return (c1 == 'E' && c2 == 'C') || (c1 == 'A' && c2 == 'T');
    case 'E':  // ENUMERATION..., ENDENUMERATION, ENDSTRUCTURE, ENDDATASECTION, ENDPROCEDURE,
               // ENDDECLAREMODULE, ENDMODULE, ENDMACRO
      return c1 == 'N' && (c2 == 'U' || (c2 == 'D' && (c3 == 'E' || c3 == 'S' || c3 == 'D' ||
                                                       c3 == 'P' || c3 == 'M')));
    case 'I':  // INCLUDEFILE, INCLUDEPATH, INCLUDEBINARY
      return c1 == 'N' && c2 == 'C';
    case 'M':  // MODULE, MACRO
      return (c1 == 'O' && c2 == 'D') || (c1 == 'A' && c2 == 'C');
    case 'R':  // RUNTIME ENUMERATION
      return c1 == 'U' && c2 == 'N';
    case 'S':  // STRUCTURE
      return c1 == 'T' && c2 == 'R';
    default:  // XINCLUDEFILE
      return c1 == 'I' && c2 == 'N';
  }
}

// Inline, so that the reader settles most statements, which begin with no keyword, at a few
// looks and without a call.
[[nodiscard]] inline StatementKind ClassifyStatement(std::string_view statement, bool inEnumeration,
                                                     bool inStructure) {
  if (!inEnumeration && !inStructure && !statement.empty() && statement[0] != ' ' &&
      !MayBeKeyword(statement)) {
    return StatementKind::kCode;
  }
  return ClassifyByKeywords(statement, inEnumeration, inStructure);
}

}  // namespace intake
