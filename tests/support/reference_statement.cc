/*
 * Reference answers for tests, written as plain linear scans. ReferenceInCode walks a line once
 * and marks which bytes lie outside quoted text. ReferenceKind upper-cases and trims the first 14
 * bytes of a statement into a key, then tries each keyword test in a fixed order, and the first
 * test that matches decides the kind. Because of that order, the enumeration and structure flags
 * only take effect after the tests that open or close those blocks.
 */
#include "tests/support/reference_statement.h"

#include <string>

#include "model/text.h"

namespace testsupport {

using intake::StatementKind;

namespace {

// Case-insensitive prefix test: `upper` must already be upper case, since only the prefix of
// `text` is folded.
bool StartsWithUpper(std::string_view text, std::string_view upper) {
  return text.size() >= upper.size() && model::UpperCase(text.substr(0, upper.size())) == upper;
}

bool IsWordChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The keyword must not run on into a letter, digit or underscore: "MacroX" is not MACRO, but
// "Macro(" is.
bool StartsWithWord(std::string_view text, std::string_view upper) {
  return StartsWithUpper(text, upper) &&
         (text.size() == upper.size() ||
          !IsWordChar(static_cast<unsigned char>(text[upper.size()])));
}

// Only a space, a tab or the end may follow, so "EndEnumeration:" does not close an enumeration
// here, though StartsWithWord would accept it.
bool IsStatementEnd(std::string_view s, std::string_view upper) {
  return StartsWithUpper(s, upper) &&
         (s.size() == upper.size() || s[upper.size()] == ' ' || s[upper.size()] == '\t');
}

// Either a key of "ENUMERATION" with trailing blanks trimmed, a keyword followed by a space, or
// the exact whole statement "ENUMERATIONBINARY".
bool OpensEnumeration(std::string_view s) {
  const std::string key(model::Trim(model::UpperCase(s.substr(0, 14))));
  return key == "ENUMERATION" || StartsWithUpper(s, "ENUMERATION ") ||
         StartsWithUpper(s, "ENUMERATIONBINARY ") || model::UpperCase(s) == "ENUMERATIONBINARY";
}

}  // namespace

// Bytes reached by the outer loop are code, including an opening quote. Bytes skipped by the inner
// loops stay false, and so does the closing quote, which the ++i steps over. For a"b"c the marks
// are true, true, false, false, true.
std::vector<bool> ReferenceInCode(std::string_view line) {
  std::vector<bool> code(line.size(), false);
  std::size_t i = 0;
  while (i < line.size()) {
    code[i] = true;
    const char c = line[i++];
    if (c == '"') {
      // An escape string needs '~' directly before the opening quote. A backslash then skips two
      // bytes, so \" does not close it.
      const bool escapes = i >= 2 && line[i - 2] == '~';
      while (i < line.size() && line[i] != '"') {
        i += escapes && line[i] == '\\' ? 2 : 1;
      }
      ++i;
    } else if (c == '\'') {
      while (i < line.size() && line[i] != '\'') {
        ++i;
      }
      ++i;
    }
  }
  return code;
}

// Keyword tests run in this order, and the first one that matches decides the kind.
StatementKind ReferenceKind(std::string_view s, bool inEnumeration, bool inStructure) {
  const std::string key(model::Trim(model::UpperCase(s.substr(0, 14))));
  if (key.empty()) {
    return StatementKind::kDrop;
  }
  // "DeclareC" fails the DECLARE word test because the 'C' that follows is a word character, so
  // each variant is listed on its own.
  for (std::string_view word : {"DECLARE", "DECLAREC", "DECLAREDLL", "DECLARECDLL"}) {
    if (StartsWithWord(s, word)) {
      return StatementKind::kDeclare;
    }
  }
  if (OpensEnumeration(s)) {
    return StatementKind::kOpenEnumeration;
  }
  // "Runtime Enumeration": a blank must follow the seven letters, and then the rest, with leading
  // blanks removed, is tested again.
  if (StartsWithUpper(s, "RUNTIME") && s.size() > 7 && (s[7] == ' ' || s[7] == '\t') &&
      OpensEnumeration(model::TrimBlanks(s.substr(7)))) {
    return StatementKind::kOpenEnumeration;
  }
  if (IsStatementEnd(s, "ENDENUMERATION")) {
    return StatementKind::kCloseEnumeration;
  }
  // Inside an enumeration, every line that does not open or close one, and is not a Declare, is a
  // constant. This is tested before the structure keywords.
  if (inEnumeration || key[0] == '#') {
    return StatementKind::kConstant;
  }
  if (StartsWithUpper(s, "STRUCTURE ")) {
    return StatementKind::kOpenStructure;
  }
  if (StartsWithWord(s, "ENDSTRUCTURE")) {
    return StatementKind::kCloseStructure;
  }
  if (inStructure) {
    return StatementKind::kStructure;
  }
  if (StartsWithWord(s, "INCLUDEFILE") || StartsWithWord(s, "XINCLUDEFILE")) {
    return StatementKind::kInclude;
  }
  for (std::string_view word : {"COMPILERIF", "COMPILERSELECT", "DECLAREMODULE", "MODULE"}) {
    if (StartsWithWord(s, word)) {
      return StatementKind::kOpenBlock;
    }
  }
  for (std::string_view word :
       {"COMPILERENDIF", "COMPILERENDSELECT", "ENDDECLAREMODULE", "ENDMODULE"}) {
    if (StartsWithWord(s, word)) {
      return StatementKind::kCloseBlock;
    }
  }
  if (StartsWithWord(s, "MACRO")) {
    return StatementKind::kOpenMacro;
  }
  if (StartsWithWord(s, "ENDMACRO")) {
    return StatementKind::kCloseMacro;
  }
  if (StartsWithWord(s, "INCLUDEPATH")) {
    return StatementKind::kIncludePath;
  }
  if (StartsWithWord(s, "INCLUDEBINARY")) {
    return StatementKind::kIncludeBinary;
  }
  // The key must be exactly the keyword, so only blanks may follow it within the first 14 bytes.
  if (key == "DATASECTION") {
    return StatementKind::kOpenDataSection;
  }
  if (IsStatementEnd(s, "ENDDATASECTION")) {
    return StatementKind::kCloseDataSection;
  }
  if (StartsWithWord(s, "ENDPROCEDURE")) {
    return StatementKind::kEndProcedure;
  }
  return StatementKind::kCode;
}

}  // namespace testsupport
