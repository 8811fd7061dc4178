// IncludeBinary arguments as they are to stand in the merged output, whose folder need not be
// the folder of the file that held them.
#pragma once

#include <string>
#include <vector>

#include "model/model.h"

namespace output {

// A statement of CodeLines as it is to stand in the output.
struct RewrittenStatement {
  const char* place = nullptr;  // where CodeLines keeps it (model::IncludeBinaryRecord::place)
  std::string text;
};

// The statements of CodeLines whose IncludeBinary arguments would name another file, or none,
// from the output at `outputPath`, with those arguments made to name their files from there; in
// the order of CodeLines. See Note: IncludeBinary in the output in output/include_binary.cc.
[[nodiscard]] std::vector<RewrittenStatement> IncludeBinariesForOutput(
    const model::AnalysisModel& model, const std::string& outputPath);

}  // namespace output
