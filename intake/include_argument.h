// The argument of IncludeFile, XIncludeFile, IncludePath and IncludeBinary: string literals and
// constants joined by "+", evaluated as the compiler does, and the string constants that such
// arguments may name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/model.h"
#include "textio/text_format.h"

namespace intake {

// The string constants read so far, by name upper-cased, "#" left off and "$" kept ("SEPARATOR",
// "PATH$"). A constant whose last definition is no such expression has no entry.
using ConstantTable = std::unordered_map<std::string, std::string>;

// What the compiler's own constants stand for in one file.
struct CompilerPlace {
  std::string_view file;              // #PB_Compiler_File: the file's absolute path
  std::string_view folder;            // #PB_Compiler_FilePath: its folder, ending in a separator
  const std::string* home = nullptr;  // #PB_Compiler_Home, ending in a separator; null if unset
  char separator = '/';               // #PS$ and #PS; #NPS$ and #NPS are the other one
  // The main file's format, which the statement's text is held for: a literal's text becomes
  // a path by it (textio::PathFromText), as the values above are paths already.
  textio::TextFormat textFormat = textio::TextFormat::Ansi;
};

struct Evaluation {
  bool ok = false;
  std::string text;  // the value, when ok
  // Where place.folder (#PB_Compiler_FilePath) or place.file went into the text, in order.
  std::vector<model::PlaceMark> marks;
  std::string_view failed;  // otherwise the constant or the piece of the argument with no value
};

// Evaluates an argument made of string literals ("..."), escape strings (~"...", whose escapes
// \a \b \f \n \r \t \v \" and \\ stand for their characters) and constants (#Name, #Name$)
// joined by "+", with or without spaces and tabs around it, to a path. Letter case of constant
// names does not count. Fails at the first piece that has no value: an unknown constant,
// #PB_Compiler_Home while `place.home` is null, an unterminated literal, a backslash that makes
// no escape, or anything else.
[[nodiscard]] Evaluation EvaluateArgument(std::string_view argument, const CompilerPlace& place,
                                          const ConstantTable& constants);

// Takes a "#" statement into the table: a definition "#Name = value" whose value evaluates
// gives the constant that value; any other definition of the name ("#Name = 10", "#Name" in an
// enumeration) removes it. A statement that defines nothing leaves the table as it is.
void NoteConstant(std::string_view statement, const CompilerPlace& place, ConstantTable& constants);

// The argument of a statement that begins with a keyword of `keywordLength` characters: the
// rest of the statement, spaces and tabs trimmed at both ends; empty when there is none.
[[nodiscard]] std::string_view ArgumentOf(std::string_view statement, std::size_t keywordLength);

// True when the argument is one string literal as the reader has always taken it: it begins
// with a double quote and has no other one before its last character.
[[nodiscard]] bool IsPlainLiteral(std::string_view argument);

}  // namespace intake
