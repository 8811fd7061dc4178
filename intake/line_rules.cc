#include "intake/line_rules.h"

#include "base/bytes.h"
#include "model/text.h"

namespace intake {

namespace {

// The places of one block where a walk must stop in each state: the bytes that can end the
// state (quotes in code, the closing quote in a literal, and the backslash too in an escape
// string). Each quote is looked for once.
class BlockStops {
 public:
  explicit BlockStops(const base::TextBlock& block)
      : block_(block), doubles_(block.Match('"')), singles_(block.Match('\'')) {}
  [[nodiscard]] unsigned In(Lex state) const {
    switch (state) {
      case Lex::kCode:
        return doubles_ | singles_;
      case Lex::kString:
        return doubles_;
      case Lex::kCharacter:
        return singles_;
      default:  // an escape string, which few lines have
        return doubles_ | block_.Match('\\');
    }
  }

 private:
  const base::TextBlock& block_;
  unsigned doubles_;
  unsigned singles_;
};

// The bits of the places behind the first `passed` of a block.
unsigned Behind(unsigned passed) {
  return ~((1u << passed) - 1);
}

}  // namespace

// Note: lexing. A double quote opens a string that ends at the next double quote; one right
// behind a "~" opens an escape string, in which a backslash takes the next character
// literally and which ends at the next double quote not so taken; an apostrophe opens a
// character constant that ends at the next apostrophe. One that is not closed runs to the end
// of the line. A character stands in code when it is outside all three. The walk looks at
// sixteen bytes at a time: a block in code without a quote is all code; one with quotes of one
// kind is settled by their parity (see Note: quotes of one kind); any other is walked from one
// byte that can end the current state to the next, the rest passed over.
//
// Note: quotes of one kind. In a block with quotes of one kind only, each quote opens or
// closes, so the places inside literals are those behind an odd number of quotes: the running
// parity (a prefix sum in exclusive or) gives them at once, and the parity of all the quotes
// gives the state behind the block. This holds for double quotes when no "~" makes one open an
// escape string, and for apostrophes when the block begins in code or in a character constant.
namespace {

unsigned PrefixParity(unsigned bits) {
  bits ^= bits << 1;
  bits ^= bits << 2;
  bits ^= bits << 4;
  bits ^= bits << 8;
  return bits;
}

// The places of a block that stand in code when its quotes are all of one kind, `quotes` (see
// Note: quotes of one kind); `open` is the state inside their literals, and `state` one of that
// and kCode.
unsigned PlacesBetweenQuotes(unsigned quotes, Lex open, Lex& state) {
  const unsigned parity = PrefixParity(quotes);
  const bool startsInside = state == open;
  if ((parity & 0x8000u) != 0) {  // an odd number of quotes in all
    state = startsInside ? Lex::kCode : open;
  }
  return (startsInside ? parity : ~parity) & 0xFFFFu;
}

}  // namespace

unsigned LexBlock(const base::TextBlock& block, std::string_view text, std::size_t i, Lex& state) {
  const unsigned doubles = block.Match('"');
  const unsigned singles = block.Match('\'');
  if (singles == 0 && (state == Lex::kCode || state == Lex::kString) && block.Match('~') == 0 &&
      (i == 0 || text[i - 1] != '~')) {
    return PlacesBetweenQuotes(doubles, Lex::kString, state);
  }
  if (doubles == 0 && (state == Lex::kCode || state == Lex::kCharacter)) {
    return PlacesBetweenQuotes(singles, Lex::kCharacter, state);
  }
  const BlockStops stops(block);
  unsigned passed = 0;  // the places of the block that are done
  if (state == Lex::kEscaped) {
    state = Lex::kEscapeString;  // the byte behind the backslash, whatever it is
    passed = 1;
  }
  unsigned inCode = 0;
  unsigned codeFrom = 0;  // where the stretch in code began, while the state is kCode
  for (unsigned left = stops.In(state) & Behind(passed); left != 0;) {
    const unsigned bit = base::LowestSetBit(left);
    const std::size_t at = i + bit;
    const Lex next = StepLex(state, at == 0 ? '\0' : text[at - 1], text[at]);
    if (state == Lex::kCode) {
      inCode |= Behind(codeFrom) & ~Behind(bit);  // the opening quote is no needle
    } else if (next == Lex::kCode) {
      codeFrom = bit + 1;
    }
    state = next;
    passed = bit + 1;
    if (state == Lex::kEscaped) {
      if (passed == base::TextBlock::kSize || at + 1 == text.size()) {
        break;  // the escaped byte lies in the next block, or there is none
      }
      state = Lex::kEscapeString;
      ++passed;
    }
    left = stops.In(state) & Behind(passed);
  }
  if (state == Lex::kCode) {
    inCode |= Behind(codeFrom);
  }
  return inCode;
}

// Note: module access. Two colons directly between a name character (a word byte or the "$"
// that ends a name) and a letter, "_", "#", "*" or "@" are the module separator (Geo::Area(),
// Mod::#Max, *n.Node::Object, Node::@Get()), not two statement ends; with anything else around
// them ("a :: b", "a::1", a line that ends in "::") each colon ends a statement as usual, and a
// statement split so holds no "::". `at` is the place of the first of the two.
bool IsModuleAccess(std::string_view line, std::size_t at) {
  if (at == 0 || at + 2 >= line.size() || line[at + 1] != ':' ||
      !(base::IsWordByte(line[at - 1]) || line[at - 1] == '$')) {
    return false;
  }
  const char next = line[at + 2];
  return base::IsNameStart(next) || next == '#' || next == '*' || next == '@';
}

namespace {

// True when the upper-cased `word` is `upperWord`.
bool IsWord(std::string_view word, std::string_view upperWord) {
  return word.size() == upperWord.size() && base::BeginsWithUpper(word, upperWord);
}

// Note: continued lines. A line whose last token is ",", "+", "|" or one of the words And, Or
// and XOr goes on on the next line; a "!" line never does. The lines that carry it on are
// joined to it, each with its comment cut, trimmed and put behind one space; an empty or
// comment-only line joins as empty text and the line goes on. The joined line is then split
// at its colons as one line. A "!" line is never joined: it ends the continued line and is
// taken after it, on its own. Here `text` is the line with its comment cut and trimmed, and
// its last character stands in code or closes a literal.
bool EndsWithContinuation(std::string_view text) {
  if (text.empty()) {
    return false;
  }
  const char last = text.back();
  if (last == ',' || last == '+' || last == '|') {
    return true;
  }
  // Only a word of two or three letters that ends in "d" or "r" can be an operator; most lines
  // end otherwise.
  const char lastLower = static_cast<char>(last | 0x20);
  if (lastLower != 'd' && lastLower != 'r') {
    return false;
  }
  std::size_t begin = text.size();
  while (begin > 0 && text.size() - begin <= 3 && base::IsWordByte(text[begin - 1])) {
    --begin;
  }
  const std::size_t length = text.size() - begin;
  if (length < 2 || length > 3) {
    return false;
  }
  if (begin > 0 &&
      (base::IsWordByte(text[begin - 1]) || text[begin - 1] == '#' || text[begin - 1] == '.' ||
       text[begin - 1] == '\\' || text[begin - 1] == '*' || text[begin - 1] == '@')) {
    return false;  // a longer word, or a constant, a field or an address of that name
  }
  const std::string_view word = text.substr(begin);
  return IsWord(word, "AND") || IsWord(word, "OR") || IsWord(word, "XOR");
}

// Where a walk over the marks of a line ended: at the ";" that starts the comment (its 0-based
// place) or else npos; and the lexer state at the end of the line, when the walk went there.
struct WalkResult {
  std::size_t comment = std::string_view::npos;
  Lex lex = Lex::kCode;
};

// Walks the line sixteen characters at a time and takes the ";" and ":" that stand in code
// (see Note: lexing): the first ";" starts the comment and ends the walk. Adds the places of the
// colons in front of it that end statements to cursor.colons.
WalkResult WalkMarks(std::string_view line, LineCursor& cursor) {
  Lex lex = Lex::kCode;
  std::size_t moduleColon = std::string_view::npos;  // the second colon of a "::"
  for (std::size_t i = 0; i < line.size(); i += base::TextBlock::kSize) {
    const base::TextBlock block(line, i);
    if (lex == Lex::kCode && block.Match('"', '\'', ';', ':') == 0) {
      continue;  // nothing to take, as in most blocks
    }
    const unsigned inCode = PlacesInCode(block, line, i, lex);
    const unsigned comment = block.Match(';') & inCode;
    unsigned colons = block.Match(':') & inCode;
    if (comment != 0) {
      colons &= (1u << base::LowestSetBit(comment)) - 1;  // those in front of it
    }
    while (colons != 0) {
      const std::size_t at = i + base::LowestSetBit(colons);
      colons &= colons - 1;
      if (at == moduleColon) {
        continue;
      }
      if (IsModuleAccess(line, at)) {
        moduleColon = at + 1;
        continue;
      }
      model::PushBack(cursor.colons, at);
    }
    if (comment != 0) {
      return {i + base::LowestSetBit(comment), lex};
    }
  }
  return {std::string_view::npos, lex};
}

// Cuts the comment of a trimmed line (at the first ";" that stands in code), keeps the places
// of the colons that end statements in front of it, and tells whether the line goes on on the
// next one.
void MarkLine(std::string_view line, LineCursor& cursor) {
  const WalkResult walk = WalkMarks(line, cursor);
  if (walk.comment != std::string_view::npos) {
    cursor.text = model::TrimBlanks(line.substr(0, walk.comment));
    cursor.continues = EndsWithContinuation(cursor.text);
    return;
  }
  cursor.text = line;
  cursor.continues = walk.lex == Lex::kCode && EndsWithContinuation(line);
}

// The 0-based place of the next colon that ends a statement; npos when none.
std::size_t NextColon(LineCursor& cursor) {
  if (cursor.nextColon == cursor.colons.size()) {
    return std::string_view::npos;
  }
  return cursor.colons[cursor.nextColon++];
}

}  // namespace

// Note: raw lines. A line whose first character other than a space or a tab is "!" holds
// inline assembler or C for the backend. It is one statement, taken whole: cutting it at ";"
// or ":" would drop C statement terminators and split assembler operands.
void StartLine(std::string_view line, LineCursor& cursor) {
  line = model::TrimBlanks(line);
  cursor.at = 0;
  cursor.usedUp = false;
  cursor.continues = false;
  cursor.colons.clear();
  cursor.nextColon = 0;
  cursor.raw = !line.empty() && line[0] == '!';
  if (cursor.raw) {
    cursor.text = line;
    return;
  }
  MarkLine(line, cursor);
}

// Note: splitting at colons. A colon in code ends a statement unless it is the last character
// of the line (a label such as "Start:" stays whole) or one of a module separator "::". The
// places of the colons come from the walk that cut the comment.
std::string_view NextStatement(LineCursor& cursor, bool inDataSection) {
  const std::string_view line = cursor.text;
  const std::size_t start = cursor.at;
  if (!cursor.raw && !inDataSection) {
    const std::size_t colon = NextColon(cursor);
    if (colon != std::string_view::npos && colon + 1 < line.size()) {
      std::size_t next = colon + 1;
      while (next < line.size() && base::IsBlank(line[next])) {
        ++next;
      }
      cursor.at = next;
      return model::TrimBlanks(line.substr(start, colon - start));
    }
  }
  cursor.usedUp = true;
  return line.substr(start);
}

bool JoinContinuation(const LineCursor& next, std::string& joined) {
  joined += ' ';
  joined += next.text;
  return next.continues || next.text.empty();
}

}  // namespace intake
