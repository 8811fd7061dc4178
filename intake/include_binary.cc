#include "intake/include_binary.h"

#include <utility>

#include "intake/include_argument.h"
#include "intake/line_rules.h"
#include "intake/statement.h"
#include "platform/platform.h"
#include "textio/codec.h"

namespace intake {

namespace {

constexpr std::size_t kKeywordLength = 13;  // "IncludeBinary"

// Notes one IncludeBinary piece of the statement kept at the end of CodeLines. The argument is
// evaluated and looked for as an include is (see Note: the holding folder first in
// intake/includes.cc). A file that exists nowhere the reader looks (not yet made, or left out of
// a copy of the project) is noted where the compiler would look for it.
void NoteArgument(model::AnalysisModel& model, const ReadState& state, const StatementFile& file,
                  std::string_view statement, std::string_view piece) {
  const std::string_view argument = ArgumentOf(piece, kKeywordLength);
  const Evaluation here = EvaluateArgument(argument, PlaceIn(state, file), state.constants);
  if (!here.ok) {
    ReportUnevaluated(state, file, piece, here, "IncludeBinary left as written");
    return;
  }
  const std::string found = LookupInclude(state, here.text, file.folder);
  const bool exists = platform::FileSize(found) >= 0;
  // The same argument in the output: only the compiler's constants for the place differ, and
  // they always have a value, so it evaluates there as well.
  Evaluation there = EvaluateArgument(argument, OutputSidePlace(state), state.constants);
  model::IncludeBinaryRecord& record = model.IncludeBinaries.emplace_back();
  record.line = model.CodeLines.size() - 1;
  record.place = model.CodeLines.LastPlace();
  record.argumentAt = static_cast<std::size_t>(argument.data() - statement.data());
  record.argumentLength = argument.size();
  record.file = CompilerPath(state, found);
  record.exists = exists;
  record.value = {std::move(there.text), std::move(there.marks)};
  record.outputIncludePath = state.outputIncludePath;
}

}  // namespace

// Note: IncludeBinary behind a label. Inside a data section the reader keeps a line whole, so
// `Icon: : IncludeBinary "icon.png"` is one statement there. It is looked at in the pieces that
// its colons would split it into outside a data section (intake/line_rules.h).
bool HoldsIncludeBinary(std::string_view statement) {
  bool holds = false;
  ForEachPiece(statement, [&holds](std::string_view piece) {
    holds = holds || BeginsWithWord(piece, "INCLUDEBINARY");
  });
  return holds;
}

void NoteIncludeBinaries(model::AnalysisModel& model, const ReadState& state,
                         const StatementFile& file, std::string_view statement) {
  ForEachPiece(statement, [&](std::string_view piece) {
    if (BeginsWithWord(piece, "INCLUDEBINARY")) {
      NoteArgument(model, state, file, statement, piece);
    }
  });
}

}  // namespace intake
