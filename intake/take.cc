#include "intake/take.h"

#include <algorithm>
#include <vector>

#include "base/bytes.h"
#include "intake/in_place.h"
#include "intake/include_binary.h"
#include "intake/line_rules.h"
#include "intake/procedure_header.h"

namespace intake {

namespace {

// An IncludeBinary goes to the code as written, with a note of the file it names, which the
// writer names from the output's place.
void AppendIncludeBinary(const ReadTarget& to, const SourceFile& source,
                         std::string_view statement) {
  to.model.CodeLines.Append(statement);
  NoteIncludeBinaries(to.model, to.state, FileOf(source), statement);
}

void CloseBlock(ReadState& state) {
  if (state.blockDepth > 0) {
    --state.blockDepth;
  }
}

// A keyword that opens or closes a block: code, counted in the depth.
void TakeBlockKeyword(const ReadTarget& to, StatementKind kind, std::string_view statement) {
  ReadState& state = to.state;
  to.model.CodeLines.Append(statement);
  if (kind == StatementKind::kCloseBlock || kind == StatementKind::kCloseMacro) {
    CloseBlock(state);
    return;
  }
  ++state.blockDepth;
  if (kind == StatementKind::kOpenMacro) {
    state.inMacro = true;
    if (const std::uint32_t key = DefinedKey(statement); key != 0) {
      state.inPlaceNames.insert(key);
    }
  }
}

// A statement between Macro and EndMacro.
void TakeMacroStatement(const ReadTarget& to, std::string_view statement) {
  const StatementKind kind = ClassifyStatement(statement, false, false);
  if (kind == StatementKind::kDrop) {
    return;
  }
  to.model.CodeLines.Append(statement);
  (void)NoteDefinedNames(statement, to.state.definedNames);
  if (kind == StatementKind::kCloseMacro) {
    to.state.inMacro = false;
    CloseBlock(to.state);
  }
}

void TakeCode(const ReadTarget& to, std::string_view statement) {
  model::AnalysisModel& model = to.model;
  model.CodeLines.Append(statement);
  if (MayBeProcedureHeader(statement)) {
    (void)ParseProcedureHeader(model, statement, to.state.blockDepth, to.state.inPlaceNames);
  }
}

}  // namespace

// Note: file constants. #PB_Compiler_File, #PB_Compiler_FilePath and #PB_Compiler_Filename
// name the file being compiled, which in the merged output is the output. The reader notes, for
// each statement that names them in its code, where they stand and the file that held it; the
// writer names that file from the output's place (output/file_constants.h). Include statements
// are resolved by the merge, and IncludePath and IncludeBinary statements are worked out for
// the output on their own, so their arguments are left to that.
namespace {

std::vector<model::FileConstantUse> FileConstantUses(std::string_view statement) {
  std::vector<model::FileConstantUse> uses;
  std::size_t hash = statement.find('#');
  if (hash == std::string_view::npos) {
    return uses;
  }
  constexpr std::string_view kStem = "#PB_COMPILER_FILE";
  struct Tail {
    std::string_view upper;
    model::FileConstant which;
  };
  constexpr Tail kTails[] = {{"PATH", model::FileConstant::kFilePath},
                             {"NAME", model::FileConstant::kFilename},
                             {"", model::FileConstant::kFile}};
  CodePlaces places(statement);
  for (; hash != std::string_view::npos; hash = statement.find('#', hash + 1)) {
    const std::string_view rest = statement.substr(hash);
    if (!base::BeginsWithUpper(rest, kStem)) {
      continue;
    }
    for (const Tail& tail : kTails) {
      const std::size_t length = kStem.size() + tail.upper.size();
      if (base::BeginsWithUpper(rest.substr(kStem.size()), tail.upper) &&
          (rest.size() == length || (!base::IsWordByte(rest[length]) && rest[length] != '$'))) {
        if (places.InCode(hash)) {
          uses.push_back({hash, length, tail.which});
        }
        break;
      }
    }
  }
  return uses;
}

// Leaves out the uses in the IncludeBinary pieces of a data section line (see Note: IncludeBinary
// behind a label in intake/include_binary.cc), whose arguments are worked out on their own.
void DropIncludeBinaryUses(std::string_view statement, std::vector<model::FileConstantUse>& uses) {
  ForEachPiece(statement, [&](std::string_view piece) {
    if (!BeginsWithWord(piece, "INCLUDEBINARY")) {
      return;
    }
    const auto from = static_cast<std::size_t>(piece.data() - statement.data());
    const std::size_t to = from + piece.size();
    uses.erase(std::remove_if(uses.begin(), uses.end(),
                              [&](const model::FileConstantUse& use) {
                                return use.at >= from && use.at < to;
                              }),
               uses.end());
  });
}

bool MayNameFileConstants(StatementKind kind) {
  return kind != StatementKind::kDrop && kind != StatementKind::kInclude &&
         kind != StatementKind::kIncludePath && kind != StatementKind::kIncludeBinary;
}

// The list that grew by the statement just placed, given the sizes in front of it.
model::StatementList GrownList(const model::AnalysisModel& model, std::size_t constants,
                               std::size_t structures) {
  if (model.ConstantLines.size() > constants) {
    return model::StatementList::kConstants;
  }
  if (model.StructureLines.size() > structures) {
    return model::StatementList::kStructures;
  }
  return model::StatementList::kCode;
}

// Places a constant, enumeration or structure statement of `source`, held with the block that
// is open in it (its flags already set for this statement).
void PlaceInBlock(const ReadTarget& to, const SourceFile& source, std::string_view statement,
                  HeldTarget target) {
  PlaceDefinition(to, source.inEnumeration || source.inStructure, statement, target);
}

}  // namespace

StatementFile FileOf(const SourceFile& source) {
  return {source.path, source.folder, source.compilerFile, source.compilerFolder, source.lineStart};
}

StatementKind TakeStatement(const ReadTarget& to, SourceFile& source, std::string_view statement) {
  ReadState& state = to.state;
  if (state.inMacro) {
    TakeMacroStatement(to, statement);
    return StatementKind::kCode;
  }
  if (!statement.empty() && statement[0] == '#') {
    // Every constant statement is seen here, so that include arguments can name it.
    NoteConstant(statement, PlaceIn(state, FileOf(source)), state.constants);
  }
  const StatementKind kind = ClassifyStatement(statement, source.inEnumeration, source.inStructure);
  std::vector<model::FileConstantUse> uses;
  if (MayNameFileConstants(kind)) {
    uses = FileConstantUses(statement);
    if (source.inDataSection && !uses.empty()) {
      DropIncludeBinaryUses(statement, uses);
    }
  }
  if (uses.empty()) {
    TakeOfKind(to, source, statement, kind);
    return kind;
  }
  // See Note: file constants. A statement held with its block is recorded when it is placed.
  model::AnalysisModel& model = to.model;
  const std::size_t constants = model.ConstantLines.size();
  const std::size_t structures = model.StructureLines.size();
  state.fileUses = FileUses{source.compilerFile, std::move(uses)};
  state.hasFileUses = true;
  TakeOfKind(to, source, statement, kind);
  if (state.hasFileUses) {
    state.hasFileUses = false;
    RecordFileUses(model, GrownList(model, constants, structures), std::move(state.fileUses));
  }
  return kind;
}

void TakeOfKind(const ReadTarget& to, SourceFile& source, std::string_view statement,
                StatementKind kind) {
  model::AnalysisModel& model = to.model;
  ReadState& state = to.state;
  (void)NoteDefinedNames(statement, state.definedNames);  // see Note: Defined()
  switch (kind) {
    case StatementKind::kDrop:
      return;
    case StatementKind::kDeclare:
      PlaceDeclare(to, statement);
      return;
    case StatementKind::kOpenEnumeration:
      source.inEnumeration = true;
      PlaceInBlock(to, source, statement, HeldTarget::kConstants);
      return;
    case StatementKind::kCloseEnumeration:
      source.inEnumeration = false;
      PlaceInBlock(to, source, statement, HeldTarget::kConstants);
      return;
    case StatementKind::kConstant:
      PlaceInBlock(to, source, statement, HeldTarget::kConstants);
      return;
    case StatementKind::kOpenStructure:
      source.inStructure = true;
      PlaceInBlock(to, source, statement, HeldTarget::kStructures);
      return;
    case StatementKind::kCloseStructure:
      source.inStructure = false;
      PlaceInBlock(to, source, statement, HeldTarget::kStructures);
      return;
    case StatementKind::kStructure:
      PlaceInBlock(to, source, statement, HeldTarget::kStructures);
      return;
    case StatementKind::kInclude:
      return;  // read by the caller
    case StatementKind::kIncludePath:
      model.CodeLines.Append(statement);
      TakeIncludePath(state, statement, FileOf(source));
      return;
    case StatementKind::kIncludeBinary:
      AppendIncludeBinary(to, source, statement);
      return;
    case StatementKind::kOpenDataSection:
      model.CodeLines.Append(statement);
      source.inDataSection = true;
      return;
    case StatementKind::kCloseDataSection:
      model.CodeLines.Append(statement);
      source.inDataSection = false;
      return;
    case StatementKind::kEndProcedure:
      model.CodeLines.Append(statement);
      CloseProcedure(model);
      return;
    case StatementKind::kOpenBlock:
    case StatementKind::kCloseBlock:
    case StatementKind::kOpenMacro:
    case StatementKind::kCloseMacro:
      TakeBlockKeyword(to, kind, statement);
      return;
    case StatementKind::kCode:
      if (source.inDataSection && HoldsIncludeBinary(statement)) {
        AppendIncludeBinary(to, source, statement);  // behind a label
        return;
      }
      TakeCode(to, statement);
      return;
  }
}

}  // namespace intake
