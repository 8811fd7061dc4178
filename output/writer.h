// The merged output file and its log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/model.h"
#include "platform/platform.h"

namespace output {

// What writing left behind: the output and the log, each written whole to a fresh file beside
// its target (see Note: replace, never half-write, in platform/platform.h), for PutInPlace.
struct Written {
  bool whole = false;        // both files were written whole
  bool logWritten = false;   // the log was
  std::int64_t removed = 0;  // the procedures the log lists as removed
  platform::FreshFile output;
  platform::FreshFile log;
};

// Writes the log (outputPath + ".log"), then the output file; every line in the model's text
// format with CR LF. IncludeBinary arguments and the file constants are written to name their
// files from the output's place (output/rewritten.h). Neither is written when either is one of the
// input files (never written over). A failure is reported on standard error, and what was written
// of either file is removed: the files at both paths stay as they were.
[[nodiscard]] Written WriteOutput(const model::AnalysisModel& model, const std::string& sourcePath,
                                  const std::string& outputPath);
// Puts both written files in the place of their targets, the output first; false, with the
// reason reported and the fresh files removed, when one could not be.
[[nodiscard]] bool PutInPlace(Written& written, const std::string& outputPath);
// Removes the fresh files; their targets stay as they were.
void Discard(Written& written);

// Puts the decimal text of a non-negative number at `at` in a fixed width: filled with "0" on
// the left, cut to its first digits when it has more digits than the width. Returns the place
// behind the `width` characters.
char* PutFixedWidth(char* at, std::int64_t number, std::size_t width);

// Puts the generated declaration line of a procedure record at `at`, which has room for
// DeclarationLength characters; returns the place behind the line.
[[nodiscard]] std::size_t DeclarationLength(const model::ProcedureRecord& record);
char* PutDeclarationLine(char* at, const model::ProcedureRecord& record);

}  // namespace output
