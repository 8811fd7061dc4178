// Recognising the header of a procedure (Procedure, ProcedureC, ProcedureDLL, ProcedureCDLL,
// each with an optional ".x" return type) and recording it.
#pragma once

#include <string_view>

#include "model/model.h"

namespace intake {

// For a statement that was just appended as the last element of CodeLines: true when it is a
// procedure header with an opening parenthesis, and a record was appended to Procedures;
// false otherwise, with the model unchanged.
[[nodiscard]] bool ParseProcedureHeader(model::AnalysisModel& model, std::string_view statement);

}  // namespace intake
