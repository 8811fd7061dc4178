// Where a byte of a line stands for the compiler: in code, or inside a string literal, an
// escape string or a character constant. See "Note: lexing" in intake/quote_search.cc.
#pragma once

#include <cstdint>

namespace intake {

enum class Lex : std::uint8_t {
  kCode,          // outside all literals
  kString,        // inside "...": ends at the next double quote
  kEscapeString,  // inside ~"...": a backslash takes the next byte literally
  kEscaped,       // the byte behind a backslash in an escape string
  kCharacter,     // inside '...': ends at the next apostrophe
};

// The state behind byte `c`, given the state in front of it and the byte before it (`prev`,
// 0 at the start of a line). A byte that is not a quote stands in code exactly when the state
// in front of it is kCode.
[[nodiscard]] constexpr Lex StepLex(Lex state, char prev, char c) {
  switch (state) {
    case Lex::kCode:
      if (c == '"') {
        return prev == '~' ? Lex::kEscapeString : Lex::kString;
      }
      return c == '\'' ? Lex::kCharacter : Lex::kCode;
    case Lex::kString:
      return c == '"' ? Lex::kCode : Lex::kString;
    case Lex::kEscapeString:
      if (c == '\\') {
        return Lex::kEscaped;
      }
      return c == '"' ? Lex::kCode : Lex::kEscapeString;
    case Lex::kEscaped:
      return Lex::kEscapeString;
    case Lex::kCharacter:
      return c == '\'' ? Lex::kCode : Lex::kCharacter;
  }
  return state;
}

}  // namespace intake
