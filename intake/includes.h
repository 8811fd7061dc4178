// Include statements: the path of the file an IncludeFile / XIncludeFile statement names, the
// once-only rule of XIncludeFile, and the include base that IncludePath sets.
#pragma once

#include <cstdint>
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
  std::int64_t lineStart = -1;      // the offset of the line being read; -1 when not known
};

// The state a run starts with, the facts of the host filled in: the current folder, the folder
// separator and PUREBASIC_HOME.
[[nodiscard]] ReadState RunReadState(const std::string& sourcePath);

// The absolute, normal form of a path the reader names, for #PB_Compiler_File.
[[nodiscard]] std::string CompilerPath(const ReadState& state, std::string_view path);

// What the compiler constants stand for in `file`; and in the output, whose place is left out
// (an evaluation marks where it goes, see model::OutputSideText).
[[nodiscard]] CompilerPlace PlaceIn(const ReadState& state, const StatementFile& file);
[[nodiscard]] CompilerPlace OutputSidePlace(const ReadState& state);

// The path as the user would write it: relative to the current folder where the file lies
// below it, else absolute; with this system's separator.
[[nodiscard]] std::string ShownPath(const ReadState& state, std::string_view path);
// Tells a problem with the statement on the line being read of `file`, in the form
// "file:line: warning: statement: problem".
void WarnAtStatement(const ReadState& state, const StatementFile& file, std::string_view statement,
                     const std::string& problem);

// Tells, as a warning, that an argument of `statement` in `file` could not be evaluated and
// what became of the statement (`outcome`, such as "include skipped").
void ReportUnevaluated(const ReadState& state, const StatementFile& file,
                       std::string_view statement, const Evaluation& evaluation,
                       std::string_view outcome);

// Where an include statement in a file of `holderFolder` finds the file it names (see Note: the
// holding folder first): an absolute path as it is; with an IncludePath in force, behind it, or
// beside the holding file when only that names a file; else beside the holding file, or at the
// base when only that names a file. A file found nowhere is named where the compiler looks.
[[nodiscard]] std::string LookupInclude(const ReadState& state, std::string_view written,
                                        std::string_view holderFolder);

// The path to read for an include statement (trimmed, beginning with its keyword), recorded in
// model.Includes; empty when nothing is to be read: an empty path, an XIncludeFile whose
// path key or existing file an earlier record already has, or an argument that cannot be
// evaluated (reported). A plain literal is the path as written; any other argument is
// evaluated (intake/include_argument.h). The path is placed by LookupInclude.
[[nodiscard]] std::string ResolveInclude(model::AnalysisModel& model, ReadState& state,
                                         std::string_view statement, const StatementFile& file);

// Takes an IncludePath statement in `file`: sets state.includeBase as IncludeBaseAfter does,
// with an argument that is no plain literal evaluated first (one that cannot be evaluated is
// reported and changes nothing), and notes in state.outputIncludePath what the statement sets
// on the output's side, where it stands in the output.
void TakeIncludePath(ReadState& state, std::string_view statement, const StatementFile& file);

// The include base after an IncludePath statement whose argument is a plain literal, in text
// held as ANSI: the folder it names, absolute or behind `fileFolder` (the folder of the file
// that holds it), or `driverBase` when it names none.
[[nodiscard]] std::string IncludeBaseAfter(std::string_view statement, std::string_view fileFolder,
                                           std::string_view driverBase);

}  // namespace intake
