// Include statements: the path of the file an IncludeFile / XIncludeFile statement names, the
// once-only rule of XIncludeFile, and the include base that IncludePath sets.
#pragma once

#include <string>
#include <string_view>

#include "intake/include_argument.h"
#include "intake/read_state.h"
#include "model/model.h"

namespace intake {

// The file that holds a statement, as include statements see it.
struct StatementFile {
  std::string_view path;            // as the reader names it, for messages
  std::string_view folder;          // where its relative IncludePath folders and neighbours are
  std::string_view compilerFile;    // #PB_Compiler_File in it: absolute and normal
  std::string_view compilerFolder;  // #PB_Compiler_FilePath in it, ending in its separator
};

// The state a run starts with, the facts of the host filled in: the current folder, the folder
// separator, PUREBASIC_HOME, and the output's place (`outputPath` may be empty: then
// IncludeBinary statements stay as written).
[[nodiscard]] ReadState RunReadState(const std::string& sourcePath, const std::string& outputPath);

// The absolute, normal form of a path the reader names, for #PB_Compiler_File.
[[nodiscard]] std::string CompilerPath(const ReadState& state, std::string_view path);

// What the compiler constants stand for in `file`, and in the output.
[[nodiscard]] CompilerPlace PlaceIn(const ReadState& state, const StatementFile& file);
[[nodiscard]] CompilerPlace OutputPlace(const ReadState& state);

// Tells, as a warning, that an argument of `statement` in `file` could not be evaluated and
// what became of the statement (`outcome`, such as "include skipped").
void ReportUnevaluated(const ReadState& state, const StatementFile& file,
                       std::string_view statement, const Evaluation& evaluation,
                       std::string_view outcome);

// Where a path written in an include statement is looked for: an absolute path as it is, a
// relative one behind `includeBase`, or beside the including file (in `includerFolder`) when
// only that names a file.
[[nodiscard]] std::string PlaceIncludePath(const std::string& includeBase, std::string_view written,
                                           std::string_view includerFolder);

// Where the compiler looks for a file that exists nowhere the reader looked: an absolute path
// as it is, a relative one behind the IncludePath in force, else beside the file that holds the
// statement (in `fileFolder`).
[[nodiscard]] std::string CompilerLookupPath(const ReadState& state, std::string_view written,
                                             std::string_view fileFolder);

// The path to read for an include statement (trimmed, beginning with its keyword), recorded in
// model.Includes; empty when nothing is to be read: an empty path, an XIncludeFile whose
// path key or existing file an earlier record already has, or an argument that cannot be
// evaluated (reported). A plain literal is the path as written; any other argument is
// evaluated (intake/include_argument.h). The path is placed by PlaceIncludePath.
[[nodiscard]] std::string ResolveInclude(model::AnalysisModel& model, ReadState& state,
                                         std::string_view statement, const StatementFile& file);

// Takes an IncludePath statement in `file`: sets state.includeBase as IncludeBaseAfter does,
// with an argument that is no plain literal evaluated first (one that cannot be evaluated is
// reported and changes nothing), and the IncludePath in force on the output's side, where the
// statement stands in the output.
void TakeIncludePath(ReadState& state, std::string_view statement, const StatementFile& file);

// The include base after an IncludePath statement whose argument is a plain literal, in text
// held as ANSI: the folder it names, absolute or behind `fileFolder` (the folder of the file
// that holds it), or `driverBase` when it names none.
[[nodiscard]] std::string IncludeBaseAfter(std::string_view statement, std::string_view fileFolder,
                                           std::string_view driverBase);

}  // namespace intake
