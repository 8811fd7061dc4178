#include "analysis/macro_text.h"

#include <algorithm>
#include <cstddef>

#include "analysis/call_scanner.h"
#include "intake/line_rules.h"
#include "model/text.h"

namespace analysis {

namespace {

bool IsNameByte(char c) {
  return IsIdentifierByte(static_cast<unsigned char>(c));
}

bool IsParameter(std::uint32_t key, const std::vector<std::uint32_t>& parameterKeys) {
  return std::find(parameterKeys.begin(), parameterKeys.end(), key) != parameterKeys.end();
}

// The key of a name that stands alone, or as Module::Name; 0 when the text is anything else.
std::uint32_t BareNameKey(std::string_view text) {
  text = model::TrimBlanks(text);
  std::size_t nameStart = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (IsNameByte(text[i])) {
      ++i;
    } else if (i > nameStart && text[i] == ':' && i + 1 < text.size() && text[i + 1] == ':') {
      i += 2;
      nameStart = i;
    } else {
      return 0;
    }
  }
  return model::Crc32Upper(text.substr(nameStart));
}

// The name right in front of the 0-based place `paren`, spaces between them passed over.
std::string_view NameInFront(std::string_view text, std::size_t paren) {
  std::size_t end = paren;
  while (end > 0 && text[end - 1] == ' ') {
    --end;
  }
  std::size_t start = end;
  while (start > 0 && IsNameByte(text[start - 1])) {
    --start;
  }
  return text.substr(start, end - start);
}

// One word of macro text, its pieces joined with "#".
void TakeJoinedWord(std::string_view word, const std::vector<std::uint32_t>& parameterKeys,
                    MacroTextNames& names) {
  if (word[0] == '#') {
    return;  // a constant
  }
  if (word.find('#') == std::string_view::npos) {
    const std::uint32_t key = model::Crc32Upper(word);
    if (!IsParameter(key, parameterKeys)) {
      names.words.push_back(key);  // a parameter stands for the argument, named at the use
    }
    return;
  }
  NamePattern pattern;
  std::string literal;
  bool holdsParameter = false;
  std::size_t start = 0;
  while (start < word.size()) {
    std::size_t end = word.find('#', start);
    if (end == std::string_view::npos) {
      end = word.size();
    }
    const std::string_view piece = word.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) {
      continue;
    }
    if (!IsParameter(model::Crc32Upper(piece), parameterKeys)) {
      literal += model::UpperCase(piece);
      continue;
    }
    holdsParameter = true;
    if (!literal.empty()) {
      pattern.pieces.push_back(std::move(literal));
      literal.clear();
    }
    if (pattern.pieces.empty() || !pattern.pieces.back().empty()) {
      pattern.pieces.emplace_back();
    }
  }
  if (!holdsParameter) {
    names.words.push_back(model::Crc32(literal));
    return;
  }
  if (!literal.empty()) {
    pattern.pieces.push_back(std::move(literal));
  }
  names.patterns.push_back(std::move(pattern));
}

// The parameter names in a parameter list that begins behind its "(": the name at the start of
// each item, items split at commas outside strings and inner parentheses, up to the ")".
std::vector<std::uint32_t> ParameterKeys(std::string_view list) {
  std::vector<std::uint32_t> keys;
  intake::Lex state = intake::Lex::kCode;
  char prev = 0;
  int depth = 0;
  std::size_t itemStart = 0;
  auto takeItem = [&](std::size_t end) {
    const std::string_view item = model::TrimBlanks(list.substr(itemStart, end - itemStart));
    std::size_t nameEnd = 0;
    while (nameEnd < item.size() && IsNameByte(item[nameEnd])) {
      ++nameEnd;
    }
    if (nameEnd > 0) {
      keys.push_back(model::Crc32Upper(item.substr(0, nameEnd)));
    }
    itemStart = end + 1;
  };
  for (std::size_t i = 0; i < list.size(); ++i) {
    const char c = list[i];
    if (state == intake::Lex::kCode) {
      if (c == '(') {
        ++depth;
      } else if (c == ')' && depth == 0) {
        takeItem(i);
        return keys;
      } else if (c == ')') {
        --depth;
      } else if (c == ',' && depth == 0) {
        takeItem(i);
      }
    }
    state = intake::StepLex(state, prev, c);
    prev = c;
  }
  takeItem(list.size());  // the list never closed
  return keys;
}

}  // namespace

MacroHeader ReadMacroHeader(std::string_view statement) {
  MacroHeader header;
  std::size_t at = 5;  // behind "Macro"
  while (at < statement.size() && (statement[at] == ' ' || statement[at] == '\t')) {
    ++at;
  }
  std::size_t end = at;
  while (end < statement.size() && IsNameByte(statement[end])) {
    ++end;
  }
  if (end == at) {
    return header;
  }
  header.nameKey = model::Crc32Upper(statement.substr(at, end - at));
  header.rest = statement.substr(end);
  const std::string_view behind = model::TrimBlanks(header.rest);
  if (!behind.empty() && behind[0] == '(') {
    header.takesParameters = true;
    header.parameterKeys = ParameterKeys(behind.substr(1));
  }
  return header;
}

bool CanForm(const NamePattern& pattern, std::string_view upperName) {
  const std::vector<std::string>& pieces = pattern.pieces;
  if (pieces.size() == 1 && !pieces[0].empty()) {
    return upperName == pieces[0];
  }
  // The first and the last piece hold to the ends of the name; a parameter lies between every
  // two literal pieces, so each of those may be found at its first place behind the one before.
  std::size_t from = 0;
  std::size_t to = upperName.size();
  std::size_t first = 0;
  std::size_t last = pieces.size();
  if (first < last && !pieces[first].empty()) {
    if (upperName.compare(0, pieces[first].size(), pieces[first]) != 0) {
      return false;
    }
    from = pieces[first].size();
    ++first;
  }
  if (first < last && !pieces[last - 1].empty()) {
    const std::string& piece = pieces[last - 1];
    if (to - from < piece.size() ||
        upperName.compare(to - piece.size(), piece.size(), piece) != 0) {
      return false;
    }
    to -= piece.size();
    --last;
  }
  for (std::size_t k = first; k < last; ++k) {
    if (pieces[k].empty()) {
      continue;
    }
    const std::size_t found = upperName.substr(from, to - from).find(pieces[k]);
    if (found == std::string_view::npos) {
      return false;
    }
    from += found + pieces[k].size();
  }
  return true;
}

void FindMacroTextNames(std::string_view statement, const std::vector<std::uint32_t>& parameterKeys,
                        MacroTextNames& names) {
  intake::Lex state = intake::Lex::kCode;
  char prev = 0;
  std::size_t i = 0;
  while (i < statement.size()) {
    const char c = statement[i];
    if (state == intake::Lex::kCode && (IsNameByte(c) || c == '#')) {
      const std::size_t start = i;
      while (i < statement.size() && (IsNameByte(statement[i]) || statement[i] == '#')) {
        ++i;
      }
      TakeJoinedWord(statement.substr(start, i - start), parameterKeys, names);
      prev = statement[i - 1];
      continue;
    }
    state = intake::StepLex(state, prev, c);
    prev = c;
    ++i;
  }
}

// Note: macro arguments. One pass over the statement keeps a stack of the open parentheses in
// code, each marked when the name in front of it is a macro that takes parameters. A comma at
// the top of a marked parenthesis, or its ")", ends an argument, which counts when it is a bare
// name. Every byte is looked at a bounded number of times, however deep the nesting.
void FindMacroArguments(std::string_view statement, const KeySet& macros,
                        std::vector<std::uint32_t>& keys) {
  struct Open {
    bool isMacro;
    std::size_t argumentStart;
  };
  std::vector<Open> open;
  auto takeArgument = [&](std::size_t end) {
    const std::uint32_t key =
        BareNameKey(statement.substr(open.back().argumentStart, end - open.back().argumentStart));
    if (key != 0) {
      keys.push_back(key);
    }
    open.back().argumentStart = end + 1;
  };
  intake::Lex state = intake::Lex::kCode;
  char prev = 0;
  for (std::size_t i = 0; i < statement.size(); ++i) {
    const char c = statement[i];
    if (state == intake::Lex::kCode) {
      if (c == '(') {
        const std::string_view name = NameInFront(statement, i);
        open.push_back({!name.empty() && macros.count(model::Crc32Upper(name)) != 0, i + 1});
      } else if (c == ',' && !open.empty() && open.back().isMacro) {
        takeArgument(i);
      } else if (c == ')' && !open.empty()) {
        if (open.back().isMacro) {
          takeArgument(i);
        }
        open.pop_back();
      }
    }
    state = intake::StepLex(state, prev, c);
    prev = c;
  }
}

void NameIndex::Add(std::string_view name, std::uint32_t key) {
  std::string upper = model::UpperCase(name);
  std::string reversed(upper.rbegin(), upper.rend());
  names_.push_back({std::move(upper), std::move(reversed), key});
}

void NameIndex::Sort() {
  byFront_.resize(names_.size());
  for (std::size_t i = 0; i < names_.size(); ++i) {
    byFront_[i] = static_cast<std::uint32_t>(i);
  }
  byBack_ = byFront_;
  std::sort(byFront_.begin(), byFront_.end(),
            [this](std::uint32_t a, std::uint32_t b) { return names_[a].upper < names_[b].upper; });
  std::sort(byBack_.begin(), byBack_.end(), [this](std::uint32_t a, std::uint32_t b) {
    return names_[a].reversed < names_[b].reversed;
  });
}

void NameIndex::Find(const NamePattern& pattern, std::vector<std::uint32_t>& keys) const {
  const std::vector<std::string>& pieces = pattern.pieces;
  if (pieces.empty()) {
    return;
  }
  auto tryName = [&](std::uint32_t i) {
    if (CanForm(pattern, names_[i].upper)) {
      keys.push_back(names_[i].key);
    }
  };
  // The names that begin with `start` (read through `text`), among `order`.
  auto tryBeginning = [&](const std::vector<std::uint32_t>& order, std::string_view start,
                          std::string Name::*text) {
    auto it =
        std::lower_bound(order.begin(), order.end(), start,
                         [&](std::uint32_t i, std::string_view s) { return names_[i].*text < s; });
    for (; it != order.end() && (names_[*it].*text).compare(0, start.size(), start) == 0; ++it) {
      tryName(*it);
    }
  };
  if (!pieces.front().empty()) {
    tryBeginning(byFront_, pieces.front(), &Name::upper);
  } else if (!pieces.back().empty()) {
    const std::string reversed(pieces.back().rbegin(), pieces.back().rend());
    tryBeginning(byBack_, reversed, &Name::reversed);
  } else {
    // A parameter at both ends: every name is tried. Such patterns are few, and each distinct
    // one is looked up once (see FindMacros in analysis/level_scan.cc).
    for (std::uint32_t i = 0; i < names_.size(); ++i) {
      tryName(i);
    }
  }
}

}  // namespace analysis
