#include "intake/statement.h"

#include <string>

#include "model/text.h"
#include "textio/byte_scan.h"

namespace intake {

namespace {

constexpr std::size_t kKeyLength = 14;

bool IsWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// True when the statement's first characters, upper-cased, are `upperText`.
bool BeginsWith(std::string_view statement, std::string_view upperText) {
  if (statement.size() < upperText.size()) {
    return false;
  }
  for (std::size_t i = 0; i < upperText.size(); ++i) {
    if (model::UpperByte(static_cast<unsigned char>(statement[i])) !=
        static_cast<unsigned char>(upperText[i])) {
      return false;
    }
  }
  return true;
}

// True when the statement is `upperWord` (14 letters, the length of the key) alone, or the
// word followed by a space or a tab: the block ends that take no argument.
bool IsBlockEnd(std::string_view statement, std::string_view key, std::string_view upperWord) {
  return key == upperWord &&
         (statement.size() == upperWord.size() || statement[upperWord.size()] == ' ' ||
          statement[upperWord.size()] == '\t');
}

// Enumeration blocks open with the word alone or followed by a space and its arguments.
bool OpensEnumeration(std::string_view statement, std::string_view key) {
  if (key == "ENUMERATION" || BeginsWith(statement, "ENUMERATION ")) {
    return true;
  }
  constexpr std::string_view kBinary = "ENUMERATIONBINARY";
  return BeginsWith(statement, kBinary) &&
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
// intake/reader.cc); kCode for any other statement.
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
    key.bytes[i] = static_cast<char>(model::UpperByte(static_cast<unsigned char>(head[i])));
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
  if (!BeginsWith(statement, "RUNTIME") || statement.size() == kLength ||
      (statement[kLength] != ' ' && statement[kLength] != '\t')) {
    return statement;
  }
  return model::TrimBlanks(statement.substr(kLength));
}

bool BeginsWithWord(std::string_view statement, std::string_view upperWord) {
  return BeginsWith(statement, upperWord) &&
         (statement.size() == upperWord.size() ||
          !IsWordByte(static_cast<unsigned char>(statement[upperWord.size()])));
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
  const unsigned char lead = model::UpperByte(static_cast<unsigned char>(statement[first]));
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
  if (lead == 'S' && BeginsWith(statement, "STRUCTURE ")) {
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

namespace {

bool IsNameByte(unsigned char c) {
  return IsWordByte(c) || c == '$';
}

// Note: module access. Two colons directly between a name character and a letter, "_", "#",
// "*" or "@" are the module separator (Geo::Area(), Mod::#Max, *n.Node::Object,
// Node::@Get()), not two
// statement ends; with anything else around them ("a :: b") each colon ends a statement as
// usual. `at` is the place of the first of the two.
bool IsModuleAccess(std::string_view line, std::size_t at) {
  if (at == 0 || at + 2 >= line.size() || line[at + 1] != ':' ||
      !IsNameByte(static_cast<unsigned char>(line[at - 1]))) {
    return false;
  }
  const auto next = static_cast<unsigned char>(line[at + 2]);
  return (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '_' ||
         next == '#' || next == '*' || next == '@';
}

// Note: continued lines. A line whose last token is ",", "+", "|" or one of the words And, Or
// and XOr goes on on the next line. `text` is the line with its comment cut and trimmed, and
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
  while (begin > 0 && text.size() - begin <= 3 &&
         IsWordByte(static_cast<unsigned char>(text[begin - 1]))) {
    --begin;
  }
  const std::size_t length = text.size() - begin;
  if (length < 2 || length > 3) {
    return false;
  }
  if (begin > 0 && (IsWordByte(static_cast<unsigned char>(text[begin - 1])) ||
                    text[begin - 1] == '#' || text[begin - 1] == '.' || text[begin - 1] == '\\' ||
                    text[begin - 1] == '*' || text[begin - 1] == '@')) {
    return false;  // a longer word, or a constant, a field or an address of that name
  }
  const std::string_view word = text.substr(begin);
  return BeginsWithWord(word, "AND") || BeginsWithWord(word, "OR") || BeginsWithWord(word, "XOR");
}

// Where a walk over the marks of a line ended: at the ";" that starts the comment (its 0-based
// place) or else npos; and the lexer state at the end of the line, when the walk went there.
struct WalkResult {
  std::size_t comment = std::string_view::npos;
  Lex lex = Lex::kCode;
};

// Walks the line sixteen characters at a time and takes the ";" and ":" that stand in code
// (see "Note: lexing" in intake/quote_search.cc): the first ";" starts the comment and ends the
// walk. Adds the places of the colons in front of it that end statements to cursor.colons.
WalkResult WalkMarks(std::string_view line, LineCursor& cursor) {
  Lex lex = Lex::kCode;
  std::size_t moduleColon = std::string_view::npos;  // the second colon of a "::"
  for (std::size_t i = 0; i < line.size(); i += TextBlock::kSize) {
    const TextBlock block(line, i);
    if (lex == Lex::kCode && block.Match('"', '\'', ';', ':') == 0) {
      continue;  // nothing to take, as in most blocks
    }
    const unsigned inCode = PlacesInCode(block, line, i, lex);
    const unsigned comment = block.Match(';') & inCode;
    unsigned colons = block.Match(':') & inCode;
    if (comment != 0) {
      colons &= (1u << textio::LowestSetBit(comment)) - 1;  // those in front of it
    }
    while (colons != 0) {
      const std::size_t at = i + textio::LowestSetBit(colons);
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
      return {i + textio::LowestSetBit(comment), lex};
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
      while (next < line.size() && (line[next] == ' ' || line[next] == '\t')) {
        ++next;
      }
      cursor.at = next;
      return model::TrimBlanks(line.substr(start, colon - start));
    }
  }
  cursor.usedUp = true;
  return line.substr(start);
}

}  // namespace intake
