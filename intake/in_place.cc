#include "intake/in_place.h"

#include <cstddef>
#include <string>

#include "base/bytes.h"
#include "intake/line_rules.h"
#include "intake/statement.h"
#include "model/model.h"
#include "model/text.h"

namespace intake {

using base::IsBlank;
using base::IsNameStart;
using base::IsWordByte;

namespace {

// The end (0-based, exclusive) of the name that begins at `at`: its word bytes and one "$".
std::size_t NameEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && IsWordByte(text[at])) {
    ++at;
  }
  if (at < text.size() && text[at] == '$') {
    ++at;
  }
  return at;
}

}  // namespace

// A run of word bytes in code is a name when it begins with a letter or "_" and no "$" stands
// in front of it ("$FF" is a number); a "#" in front makes it a constant, whose key keeps the
// "#". Each run is taken whole, so a name is never looked up from its middle. A statement holds
// "::" only as module access (see Note: module access in intake/line_rules.cc).
bool NamesInPlace(std::string_view statement, const NameKeys& names) {
  if (names.empty() && statement.find("::") == std::string_view::npos) {
    return false;  // nothing is kept in place that it could name
  }
  CodePlaces places(statement);
  std::size_t i = 0;
  while (i < statement.size()) {
    const char c = statement[i];
    const bool constant = c == '#' && i + 1 < statement.size() && IsNameStart(statement[i + 1]);
    if ((c != ':' && !constant && !IsWordByte(c)) || !places.InCode(i)) {
      ++i;
      continue;
    }
    if (c == ':') {
      if (IsModuleAccess(statement, i)) {
        return true;
      }
      ++i;
      continue;
    }
    const std::size_t start = i;
    const bool name = constant || (IsNameStart(c) && (i == 0 || statement[i - 1] != '$'));
    i = NameEnd(statement, constant ? i + 1 : i);
    if (name && !names.empty() &&
        names.count(model::Crc32Upper(statement.substr(start, i - start))) != 0) {
      return true;
    }
  }
  return false;
}

std::uint32_t DefinedKey(std::string_view statement) {
  statement = BehindRuntime(statement);
  if (!statement.empty() && statement[0] == '#') {
    const std::size_t end = NameEnd(statement, 1);
    return end > 1 ? model::Crc32Upper(statement.substr(0, end)) : 0;
  }
  for (std::string_view keyword : {"STRUCTURE", "ENUMERATION", "ENUMERATIONBINARY", "MACRO"}) {
    if (BeginsWithWord(statement, keyword)) {
      std::size_t at = keyword.size();
      while (at < statement.size() && IsBlank(statement[at])) {
        ++at;
      }
      if (at == statement.size() || !IsNameStart(statement[at])) {
        return 0;  // a number, a constant or nothing: the block has no name
      }
      std::size_t end = at;
      while (end < statement.size() && IsWordByte(statement[end])) {
        ++end;
      }
      return model::Crc32Upper(statement.substr(at, end - at));
    }
  }
  return 0;
}

std::uint32_t DeclaredKey(std::string_view statement) {
  std::size_t at = 0;
  while (at < statement.size() && !IsBlank(statement[at])) {
    ++at;
  }
  const std::string_view name = statement.substr(at);
  return model::Crc32Upper(model::TrimBlanks(name.substr(0, name.find('('))));
}

// Note: Defined(). Defined(Name, Type) answers whether Name is defined in front of the test,
// so nothing that a test asks for may move in front of where the original defined it: a
// constant, enumeration or structure block that defines a name asked for before it stays in
// place (with what names it after it), and a procedure of an asked name gets no Declare in
// front, wherever it was asked for; its own Declare statements are kept where they stand. A
// definition that asks Defined() itself stays in place too, so that it keeps what stood in
// front of it. A name is taken both as a constant and as a plain name, "#" or not.
bool NoteDefinedNames(std::string_view statement, NameKeys& names) {
  constexpr std::string_view kWord = "DEFINED";
  bool asks = false;
  for (std::size_t paren = statement.find('('); paren != std::string_view::npos;
       paren = statement.find('(', paren + 1)) {
    std::size_t end = paren;
    while (end > 0 && IsBlank(statement[end - 1])) {
      --end;
    }
    if (end < kWord.size() ||
        (end > kWord.size() && IsWordByte(statement[end - kWord.size() - 1]))) {
      continue;
    }
    bool word = true;
    for (std::size_t i = 0; i < kWord.size() && word; ++i) {
      word = base::UpperByte(static_cast<unsigned char>(statement[end - kWord.size() + i])) ==
             static_cast<unsigned char>(kWord[i]);
    }
    if (!word) {
      continue;
    }
    asks = true;
    std::size_t at = paren + 1;
    while (at < statement.size() && IsBlank(statement[at])) {
      ++at;
    }
    if (at < statement.size() && statement[at] == '#') {
      ++at;
    }
    const std::size_t nameEnd = NameEnd(statement, at);
    if (nameEnd == at || !IsNameStart(statement[at])) {
      continue;
    }
    const std::string_view name = statement.substr(at, nameEnd - at);
    names.insert(model::Crc32Upper(name));
    names.insert(model::Crc32Upper("#" + std::string(name)));
  }
  return asks;
}

void KeepAskedProceduresInPlace(model::AnalysisModel& model, const NameKeys& names) {
  if (names.empty()) {
    return;
  }
  for (model::ProcedureRecord& record : model.Procedures) {
    if (names.count(record.nameKey) != 0) {
      record.headerInPlace = true;
    }
  }
}

namespace {

// True when a definition statement must stay where it stands for Defined() (see Note:
// Defined()).
bool KeptForDefined(std::string_view statement, const NameKeys& names) {
  if (names.empty() && statement.find('(') == std::string_view::npos) {
    return false;
  }
  NameKeys asked;
  if (NoteDefinedNames(statement, asked)) {
    return true;
  }
  return !names.empty() && names.count(DefinedKey(statement)) != 0;
}

}  // namespace

// Note: blocks.
// Compiler conditions (CompilerIf, CompilerSelect), the two parts of a module (DeclareModule,
// Module) and macros are blocks, counted by one depth that runs on across include files: a file
// included inside a CompilerIf is inside it. A closing keyword at depth 0 changes nothing. What
// stands in a block belongs to it and must not leave it: taken out of the branches of a
// condition, a constant is defined twice; taken out of a module, it is no longer seen there.
// - At depth > 0, constant, enumeration and structure statements stay in CodeLines where they
//   stand, each with a note, and what they define is kept in place.
// - At depth 0 they go to the front as before, unless they name an item kept in place and
//   defined before them (a constant, structure or enumeration kept in place, a macro) or write
//   "::" (NamesInPlace): moved in front of that item, they would no longer build. An
//   enumeration or structure block is held until its end and moves or stays whole; a lone
//   statement is one block of its own.
// - A Declare statement stays in CodeLines where it stands, with a note of the name it
//   declares; removal keeps it only where a Declare in front cannot stand for that name (see
//   model/declares.h). A header inside a block, or naming an item kept in place, is marked so.
// - Between Macro and EndMacro everything is text for the macro: no header, no include, no
//   block keyword but EndMacro; each statement is plain code. A macro's name is kept in place.
// Noted statements are no code to scan for calls (a "Declare Foo()" does not call Foo).

namespace {

void AppendNoted(model::AnalysisModel& model, std::string_view statement, std::uint32_t declareKey,
                 bool isDeclare) {
  model.CodeLines.Append(statement);
  model.CodeNotes.push_back({model.CodeLines.size() - 1, declareKey, isDeclare});
}

void AppendDeclare(model::AnalysisModel& model, std::string_view statement) {
  AppendNoted(model, statement, DeclaredKey(statement), true);
}

// A definition statement that stays where it stands; what it defines is then in place too.
void AppendInPlace(const ReadTarget& to, std::string_view statement) {
  AppendNoted(to.model, statement, 0, false);
  const std::uint32_t key = DefinedKey(statement);
  if (key != 0) {
    to.state.inPlaceNames.insert(key);
  }
}

void AppendInFront(model::AnalysisModel& model, std::string_view statement, HeldTarget target) {
  if (target == HeldTarget::kConstants) {
    model.ConstantLines.Append(statement);
  } else {
    model.StructureLines.Append(statement);
  }
}

void Hold(ReadState& state, std::string_view statement, HeldTarget target) {
  HeldBlock& held = state.held;
  if (target != HeldTarget::kDeclare && !held.namesInPlace) {
    held.namesInPlace = NamesInPlace(statement, state.inPlaceNames) ||
                        KeptForDefined(statement, state.definedNames);
  }
  held.statements.push_back({held.text.size(), statement.size(), target});
  held.text.append(statement);
  if (state.hasFileUses) {  // placed with the block
    held.statements.back().fileUses = held.fileUses.size();
    held.fileUses.push_back(std::move(state.fileUses));
    state.hasFileUses = false;
  }
}

}  // namespace

void RecordFileUses(model::AnalysisModel& model, model::StatementList list, FileUses&& uses) {
  const model::TextList& lines = list == model::StatementList::kCode        ? model.CodeLines
                                 : list == model::StatementList::kConstants ? model.ConstantLines
                                                                            : model.StructureLines;
  model::FileConstantRecord& record = model.FileConstants.emplace_back();
  record.list = list;
  record.line = lines.size() - 1;
  record.place = lines.LastPlace();
  record.file = std::move(uses.file);
  record.uses = std::move(uses.uses);
}

void ReleaseHeld(const ReadTarget& to) {
  HeldBlock& held = to.state.held;
  for (const HeldBlock::Statement& s : held.statements) {
    const std::string_view statement(held.text.data() + s.offset, s.length);
    model::StatementList list = model::StatementList::kCode;
    if (s.target == HeldTarget::kDeclare) {
      AppendDeclare(to.model, statement);
    } else if (held.namesInPlace) {
      AppendInPlace(to, statement);
    } else {
      AppendInFront(to.model, statement, s.target);
      list = s.target == HeldTarget::kConstants ? model::StatementList::kConstants
                                                : model::StatementList::kStructures;
    }
    if (s.fileUses != HeldBlock::kNoUses) {
      RecordFileUses(to.model, list, std::move(held.fileUses[s.fileUses]));
    }
  }
  held.text.clear();
  held.statements.clear();
  held.fileUses.clear();
  held.namesInPlace = false;
}

void PlaceDefinition(const ReadTarget& to, bool blockOpen, std::string_view statement,
                     HeldTarget target) {
  ReadState& state = to.state;
  if (state.blockDepth > 0) {
    AppendInPlace(to, statement);
    return;
  }
  if (!blockOpen && state.held.statements.empty()) {
    // A lone statement: decided at once, without holding it.
    if (NamesInPlace(statement, state.inPlaceNames) ||
        KeptForDefined(statement, state.definedNames)) {
      AppendInPlace(to, statement);
    } else {
      AppendInFront(to.model, statement, target);
    }
    return;
  }
  Hold(state, statement, target);
  if (!blockOpen) {
    ReleaseHeld(to);
  }
}

void PlaceDeclare(const ReadTarget& to, std::string_view statement) {
  if (!to.state.held.statements.empty()) {
    Hold(to.state, statement, HeldTarget::kDeclare);  // keeps its place in the block
    return;
  }
  AppendDeclare(to.model, statement);
}

}  // namespace intake
