// The run: parameters (or the dialog), the banner, and the phases in their order.
#pragma once

#include "app/command_line.h"
#include "model/model.h"

namespace app {

inline constexpr char kBanner[] = "* Kelvarin v1.2 by Lenno*";
inline constexpr char kUsage[] = "Usage Kelvarin.exe sourcefile.pb [outfile.pb]";

// What the first parameter asks for besides a run.
enum class Request { kRun, kHelp, kVersion };
[[nodiscard]] Request RequestOf(const std::string& firstParameter);

// Prints the banner and either the usage line or the progress of the five phases.
void RunAnalysis(model::AnalysisModel& model, const Parameters& params);

// The source's directory, "Kel_" and the source's file name.
[[nodiscard]] std::string DefaultOutputPath(const std::string& sourcePath);

}  // namespace app
