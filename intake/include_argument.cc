#include "intake/include_argument.h"

#include "base/bytes.h"
#include "intake/line_rules.h"
#include "model/text.h"
#include "textio/codec.h"

namespace intake {

namespace {

// The length of the constant name at the start of `text` ("#", name bytes, an optional "$");
// 0 when no name stands there.
std::size_t ConstantNameLength(std::string_view text) {
  if (text.empty() || text[0] != '#') {
    return 0;
  }
  std::size_t end = 1;
  while (end < text.size() && base::IsWordByte(text[end])) {
    ++end;
  }
  if (end == 1) {
    return 0;
  }
  if (end < text.size() && text[end] == '$') {
    ++end;
  }
  return end;
}

// The value of the compiler constant `upperName` ("#" kept); null when the name is none of
// them or, for #PB_Compiler_Home, when the home is unknown. `known` tells the two apart.
const std::string* CompilerConstant(std::string_view upperName, const CompilerPlace& place,
                                    std::string& scratch, bool& known, Evaluation& result) {
  known = true;
  if (upperName == "#PB_COMPILER_FILEPATH") {
    result.marks.push_back({result.text.size(), false});
    return &scratch.assign(place.folder);
  }
  if (upperName == "#PB_COMPILER_FILE") {
    result.marks.push_back({result.text.size(), true});
    return &scratch.assign(place.file);
  }
  if (upperName == "#PB_COMPILER_HOME") {
    return place.home;
  }
  const char other = place.separator == '/' ? '\\' : '/';
  if (upperName == "#PS$" || upperName == "#PS") {
    return &scratch.assign(1, place.separator);
  }
  if (upperName == "#NPS$" || upperName == "#NPS") {
    return &scratch.assign(1, other);
  }
  known = false;
  return nullptr;
}

// The value of the constant `name`; null when it has none. A compiler constant that names the
// place marks where the place goes into the result's text.
const std::string* ConstantValue(std::string_view name, const CompilerPlace& place,
                                 const ConstantTable& constants, std::string& scratch,
                                 Evaluation& result) {
  const std::string upper = model::UpperCase(name);
  bool known = false;
  const std::string* value = CompilerConstant(upper, place, scratch, known, result);
  if (known) {
    return value;
  }
  const auto found = constants.find(upper.substr(1));
  return found == constants.end() ? nullptr : &found->second;
}

// The piece of `text` up to the next "+" in code, trimmed: what is named when a piece cannot
// be evaluated.
std::string_view PieceAt(std::string_view text) {
  CodePlaces places(text);
  std::size_t end = 0;
  while (end < text.size() && (text[end] != '+' || !places.InCode(end))) {
    ++end;
  }
  return model::TrimBlanks(text.substr(0, end));
}

Evaluation Failed(std::string_view piece) {
  Evaluation result;
  result.failed = piece;
  return result;
}

// The character an escape string writes for the byte behind a backslash; 0 for a byte that
// makes no escape.
char EscapedCharacter(char c) {
  switch (c) {
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case 'v':
      return '\v';
    case '"':
      return '"';
    case '\\':
      return '\\';
    default:
      return 0;
  }
}

// Appends the value of the escape string at the start of `text` (its "~" and opening quote
// included) to `out`; returns its length, or 0 when it is not closed or holds a backslash that
// makes no escape.
std::size_t TakeEscapeString(std::string_view text, std::string& out) {
  for (std::size_t i = 2; i < text.size(); ++i) {
    if (text[i] == '"') {
      return i + 1;
    }
    if (text[i] == '\\') {
      const char escaped = i + 1 < text.size() ? EscapedCharacter(text[i + 1]) : 0;
      if (escaped == 0) {
        return 0;
      }
      out += escaped;
      ++i;
      continue;
    }
    out += text[i];
  }
  return 0;
}

}  // namespace

Evaluation EvaluateArgument(std::string_view argument, const CompilerPlace& place,
                            const ConstantTable& constants) {
  Evaluation result;
  std::string scratch;
  std::string_view rest = model::TrimBlanks(argument);
  if (rest.empty()) {
    return Failed(rest);
  }
  for (;;) {
    if (rest[0] == '"') {
      const std::size_t close = rest.find('"', 1);
      if (close == std::string_view::npos) {
        return Failed(rest);
      }
      result.text += textio::PathFromText(rest.substr(1, close - 1), place.textFormat);
      rest.remove_prefix(close + 1);
    } else if (rest.size() > 1 && rest[0] == '~' && rest[1] == '"') {
      const std::size_t length = TakeEscapeString(rest, result.text);
      if (length == 0) {
        return Failed(PieceAt(rest));
      }
      rest.remove_prefix(length);
    } else {
      const std::size_t length = ConstantNameLength(rest);
      const std::string* value =
          length == 0 ? nullptr
                      : ConstantValue(rest.substr(0, length), place, constants, scratch, result);
      if (value == nullptr) {
        return Failed(length == 0 ? PieceAt(rest) : rest.substr(0, length));
      }
      result.text += *value;
      rest.remove_prefix(length);
    }
    rest = model::TrimBlanks(rest);
    if (rest.empty()) {
      result.ok = true;
      return result;
    }
    if (rest[0] != '+') {
      return Failed(PieceAt(rest));
    }
    rest = model::TrimBlanks(rest.substr(1));
    if (rest.empty()) {
      return Failed(argument.substr(argument.rfind('+'), 1));  // a "+" with nothing behind it
    }
  }
}

// Note: string constants. The compiler fixes a constant's value where it is defined, so a
// value that names #PB_Compiler_FilePath means the folder of the defining file, and the last
// definition read wins: both branches of a CompilerIf are read, and a constant defined per
// system takes the value of the branch read last. Only string values are kept; a definition
// that gives the name any other value takes the name out, so that no include is built from a
// value that the name no longer has.
void NoteConstant(std::string_view statement, const CompilerPlace& place,
                  ConstantTable& constants) {
  const std::size_t length = ConstantNameLength(statement);
  if (length == 0) {
    return;
  }
  std::string_view rest = model::TrimBlanks(statement.substr(length));
  if (!rest.empty() && rest[0] != '=') {
    return;  // no definition, such as "#A, #B" or a typed form
  }
  const std::string_view value = rest.empty() ? rest : model::TrimBlanks(rest.substr(1));
  const bool mayBeString = !value.empty() && (value[0] == '"' || value[0] == '#' ||
                                              (value[0] == '~' && value.size() > 1));
  if (!mayBeString && constants.empty()) {
    return;  // the usual case: a number, with no string constant to take out
  }
  std::string name = model::UpperCase(statement.substr(1, length - 1));
  if (mayBeString) {
    Evaluation evaluated = EvaluateArgument(value, place, constants);
    if (evaluated.ok) {
      constants[name] = std::move(evaluated.text);
      return;
    }
  }
  constants.erase(name);
}

std::string_view ArgumentOf(std::string_view statement, std::size_t keywordLength) {
  if (statement.size() <= keywordLength) {
    return {};
  }
  return model::TrimBlanks(statement.substr(keywordLength));
}

bool IsPlainLiteral(std::string_view argument) {
  return !argument.empty() && argument[0] == '"' && argument.find('"', 1) >= argument.size() - 1;
}

}  // namespace intake
