// Recognising the header of a procedure (Procedure, ProcedureC, ProcedureDLL, ProcedureCDLL,
// each with an optional ".x" return type) and recording it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "intake/in_place.h"
#include "model/model.h"
#include "model/text.h"

namespace intake {

// For a statement that was just appended as the last element of CodeLines: true when it is a
// procedure header with an opening parenthesis, and a record was appended to Procedures;
// false otherwise, with the model unchanged. The record's headerInPlace follows from the
// blocks around the statement (`blockDepth`) and the keys of the items kept in place.
[[nodiscard]] bool ParseProcedureHeader(model::AnalysisModel& model, std::string_view statement,
                                        std::int32_t blockDepth = 0,
                                        const NameKeys& names = NameKeys());

// True when a Declare in front of all code cannot stand for the procedure of this header: it
// stands inside a block (`blockDepth` above 0) or names an item kept in place.
[[nodiscard]] bool HeaderInPlace(std::string_view header, std::int32_t blockDepth,
                                 const NameKeys& names);

// Makes room in Procedures for `more` records behind those it holds.
void RoomForRecords(model::AnalysisModel& model, std::size_t more);

// For an EndProcedure that was just appended as the last element of CodeLines: the last record
// of Procedures ends there when it is still open. An EndProcedure in front of every header, or
// behind the end of the last record, changes nothing.
void CloseProcedure(model::AnalysisModel& model);
// True while the record has met no EndProcedure.
[[nodiscard]] bool IsOpen(const model::ProcedureRecord& record);
// Ends a record at the EndProcedure at index `line` of CodeLines, kept at `place`.
void CloseRecord(model::ProcedureRecord& record, std::size_t line, const char* place);

// False when the first character rules a header out (it begins with Procedure or Runtime): the
// reader sorts out most statements so, inline, before it calls ParseProcedureHeader.
[[nodiscard]] inline bool MayBeProcedureHeader(std::string_view statement) {
  const unsigned char lead =
      statement.empty() ? 0 : base::UpperByte(static_cast<unsigned char>(statement[0]));
  return lead == 'P' || lead == 'R';
}

}  // namespace intake
