// The rules by which a source line is read, in one place: the lexing of strings, escape strings
// and character constants (what stands in code), the comment cut, the split at colons with "::"
// as module access, raw "!" lines, and continued lines. Every walk over a line goes through the
// block walk here (LexBlock), sixteen bytes at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/byte_scan.h"
#include "model/page_allocator.h"

namespace intake {

// Where a byte of a line stands for the compiler: in code, or inside a string literal, an
// escape string or a character constant. See Note: lexing in intake/line_rules.cc.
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

// The places of a block of `text` that stand in code: `block` is base::TextBlock(text, at), and
// `state` the lexer state in front of text[at]; bit i for text[at + i]. The bits of quotes and
// of places behind the text tell nothing: no needle is a quote or stands there. Sets `state` to
// the state behind the block. A block in code without a quote, as most are, takes two compares;
// LexBlock does the rest.
[[nodiscard]] unsigned LexBlock(const base::TextBlock& block, std::string_view text, std::size_t at,
                                Lex& state);
[[nodiscard]] inline unsigned PlacesInCode(const base::TextBlock& block, std::string_view text,
                                           std::size_t at, Lex& state) {
  if (state == Lex::kCode && block.Match('"', '\'') == 0) {
    return 0xFFFFu;
  }
  return LexBlock(block, text, at, state);
}

// A text being searched from left to right, a block at a time: the lexer state at `counted`.
struct QuoteCursor {
  std::string_view text;
  std::size_t counted = 0;  // characters lexed so far
  Lex state = Lex::kCode;   // the state in front of text[counted]
};

// The places of `needle` that stand in code among the sixteen characters from text[counted] on
// (the cursor must be short of the end of its text): bit i for text[counted + i]. Moves the
// cursor behind them, to counted + 16 or the end of the text. `needle` is not a quote character.
[[nodiscard]] inline unsigned MatchInCode(QuoteCursor& cursor, char needle) {
  const std::size_t at = cursor.counted;
  const base::TextBlock block(cursor.text, at);
  cursor.counted = cursor.text.size() - at < base::TextBlock::kSize ? cursor.text.size()
                                                                    : at + base::TextBlock::kSize;
  return block.Match(needle) & PlacesInCode(block, cursor.text, at, cursor.state);
}

// Whether the places of a text stand in code, asked one by one in rising order (a place may be
// passed over); the walk behind it goes a block at a time. The answer for a quote character
// tells nothing.
class CodePlaces {
 public:
  explicit CodePlaces(std::string_view text) : cursor_{text} {}
  // `at` is 0-based, short of the end of the text, and not in front of the last place asked.
  [[nodiscard]] bool InCode(std::size_t at) {
    while (at >= cursor_.counted) {
      blockAt_ = cursor_.counted;
      const base::TextBlock block(cursor_.text, blockAt_);
      cursor_.counted = cursor_.text.size() - blockAt_ < base::TextBlock::kSize
                            ? cursor_.text.size()
                            : blockAt_ + base::TextBlock::kSize;
      inCode_ = PlacesInCode(block, cursor_.text, blockAt_, cursor_.state);
    }
    return ((inCode_ >> (at - blockAt_)) & 1u) != 0;
  }

 private:
  QuoteCursor cursor_;
  std::size_t blockAt_ = 0;
  unsigned inCode_ = 0;
};

// True when the colon at `at` (0-based) in code is the first of a module separator "::" (see
// Note: module access in intake/line_rules.cc), which ends no statement.
[[nodiscard]] bool IsModuleAccess(std::string_view line, std::size_t at);

// A line being split into statements. The line is trimmed (spaces and tabs) and its comment
// cut by StartLine; `at` is where the unsplit rest begins (0-based). One cursor serves line after
// line: StartLine sets every field it reads afresh and keeps the room of `colons`.
struct LineCursor {
  std::string_view text;  // the line, comment cut
  std::size_t at = 0;
  bool usedUp = false;
  bool raw = false;        // a "!" line: one statement, taken whole
  bool continues = false;  // the line's last token carries it on to the next line; never raw
  // The 0-based places of the colons that end statements, in order; nextColon of them are taken.
  // A line of many of them puts them in whole pages (model::PushBack).
  model::PageVector<std::size_t> colons;
  std::size_t nextColon = 0;
};
// Starts the cursor on a line. `line` must outlive every statement taken from it.
void StartLine(std::string_view line, LineCursor& cursor);
// The next statement (a view into the line, trimmed; may be empty). Inside a data section the
// whole rest is one statement. Sets `usedUp` when the line has no more statements.
[[nodiscard]] std::string_view NextStatement(LineCursor& cursor, bool inDataSection);

// Calls `visit` with each statement that the colons of `text` (a statement, or a line) split
// it into, as views into `text`: what a data section keeps whole is looked at piece by piece.
template <typename Visit>
void ForEachPiece(std::string_view text, Visit visit) {
  LineCursor cursor;
  StartLine(text, cursor);
  while (!cursor.usedUp) {
    visit(NextStatement(cursor, false));
  }
}

// Puts the line that `next` was started on behind a continued line, `joined` (see Note:
// continued lines in intake/line_rules.cc). `next` must not be a "!" line: such a line ends the
// continued line instead. True when the joined line goes on on the line behind.
[[nodiscard]] bool JoinContinuation(const LineCursor& next, std::string& joined);

}  // namespace intake
