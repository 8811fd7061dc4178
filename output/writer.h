// The merged output file and its log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/model.h"

namespace output {

// Writes the log (outputPath + ".log"), prints the "Removed: " line when the log could be
// created, then writes the output file; every line in the model's text format with CR LF.
// IncludeBinary arguments and the file constants are written to name their files from the
// output's place (output/rewritten.h). A file that cannot be created or written, or that is one
// of the input files (which is never written over), is reported on standard error; the other
// file is still written. True when the output file was written whole.
bool WriteOutput(const model::AnalysisModel& model, const std::string& sourcePath,
                 const std::string& outputPath);

// Puts the decimal text of a non-negative number at `at` in a fixed width: filled with "0" on
// the left, cut to its first digits when it has more digits than the width. Returns the place
// behind the `width` characters.
char* PutFixedWidth(char* at, std::int64_t number, std::size_t width);

// Puts the generated declaration line of a procedure record at `at`, which has room for
// DeclarationLength characters; returns the place behind the line.
[[nodiscard]] std::size_t DeclarationLength(const model::ProcedureRecord& record);
char* PutDeclarationLine(char* at, const model::ProcedureRecord& record);

}  // namespace output
