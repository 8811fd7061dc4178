#include "intake/take.h"

#include "intake/in_place.h"
#include "intake/include_binary.h"
#include "intake/procedure_header.h"

namespace intake {

namespace {

// An IncludeBinary goes to the code as it is to stand in the output (intake/include_binary.h).
void AppendIncludeBinary(const ReadTarget& to, const SourceFile& source,
                         std::string_view statement) {
  std::string scratch;
  to.model.CodeLines.Append(IncludeBinaryForOutput(statement, to.state, FileOf(source), scratch));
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
  if (MayBeProcedureHeader(statement) && ParseProcedureHeader(model, statement)) {
    const ReadState& state = to.state;
    model.Procedures.back().headerInPlace =
        state.blockDepth > 0 || NamesInPlace(statement, state.inPlaceNames);
  }
}

}  // namespace

StatementFile FileOf(const SourceFile& source) {
  return {source.path, source.folder, source.compilerFile, source.compilerFolder};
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
  TakeOfKind(to, source, statement, kind);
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
      PlaceDefinition(to, source.inEnumeration || source.inStructure, statement,
                      HeldTarget::kConstants);
      return;
    case StatementKind::kCloseEnumeration:
      source.inEnumeration = false;
      PlaceDefinition(to, source.inEnumeration || source.inStructure, statement,
                      HeldTarget::kConstants);
      return;
    case StatementKind::kConstant:
      PlaceDefinition(to, source.inEnumeration || source.inStructure, statement,
                      HeldTarget::kConstants);
      return;
    case StatementKind::kOpenStructure:
      source.inStructure = true;
      PlaceDefinition(to, source.inEnumeration || source.inStructure, statement,
                      HeldTarget::kStructures);
      return;
    case StatementKind::kCloseStructure:
      source.inStructure = false;
      PlaceDefinition(to, source.inEnumeration || source.inStructure, statement,
                      HeldTarget::kStructures);
      return;
    case StatementKind::kStructure:
      PlaceDefinition(to, source.inEnumeration || source.inStructure, statement,
                      HeldTarget::kStructures);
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
