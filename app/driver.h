// The run: parameters (or the dialog), the banner, and the phases in their order.
#pragma once

#include "app/command_line.h"
#include "model/model.h"

namespace app {

inline constexpr char kBanner[] = "* Kelvarin v1.2 by Lenno*";
inline constexpr char kUsage[] = "Usage Kelvarin.exe sourcefile.pb [outfile.pb]";
// The last line of a run that failed, in place of "All done.".
inline constexpr char kRunFailed[] = "Run failed.";

// What the first parameter asks for besides a run.
enum class Request { kRun, kHelp, kVersion, kUnknownOption };
// --help, -h and /? ask for help, --version for the version. Any other parameter that looks
// like an option (LooksLikeOption) and names no existing file is an unknown option.
[[nodiscard]] Request RequestOf(const std::string& firstParameter);
// True for "-" followed by anything, and, where `slashStartsOptions`, for "/" and a word with
// no further separator ("/v", not "/home/main.pb").
[[nodiscard]] bool LooksLikeOption(const std::string& parameter, bool slashStartsOptions);

// How a run ended: the usage line (no source), done, or failed with nothing written.
enum class Outcome { kNoSource, kDone, kFailed };
// Prints the banner and either the usage line or the progress of the five phases; a phase
// that fails ends its line without "done" and ends the run (see Note: a failed run writes
// nothing, in driver.cc).
[[nodiscard]] Outcome RunAnalysis(model::AnalysisModel& model, const Parameters& params);

// The source's directory, "Kel_" and the source's file name.
[[nodiscard]] std::string DefaultOutputPath(const std::string& sourcePath);

// "Do DeepScan..Level: " with each scanned level from 2 to `lastLevel` and a full stop, then
// "done.".
[[nodiscard]] std::string DeepScanLine(std::int32_t lastLevel);

}  // namespace app
