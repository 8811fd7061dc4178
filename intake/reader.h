// Reads a source file and, at the point of each include statement, the file it names, into
// the model: constants, structures, code lines and procedure records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "intake/read_state.h"
#include "model/model.h"

namespace intake {

// Bounds on what one run reads, so that no source can keep the reader busy without end.
struct ReadLimits {
  std::size_t maxNesting = 256;          // files open at once, the main file included
  std::size_t maxIncludeReads = 100000;  // include files read in all, repeats counted
  // Files of this size or more in an 8-bit format are read in two halves side by side.
  std::int64_t halvesFrom = std::int64_t{1} << 20;
};

// Reads the main source file into the model; `state` starts with the main file's folder and
// keeps what reading leaves behind. A main file that cannot be read is an error, an include
// that cannot be read a warning (report/diagnostics); either way reading goes on with what can
// be read. False when the main file could not be read, or not to its end.
[[nodiscard]] bool ReadSource(model::AnalysisModel& model, ReadState& state,
                              const std::string& path, const ReadLimits& limits = {});

}  // namespace intake
