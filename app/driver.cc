/*
 * Drives one run. RequestOf tells help, version and a run apart from the first parameter. For a
 * run, RunAnalysis reads the source, counts its procedures, sets their levels, removes what was
 * never reached, writes the output and then copies the settings tail.
 */
#include "app/driver.h"

#include <string>

#include "analysis/level_scan.h"
#include "analysis/removal.h"
#include "intake/includes.h"
#include "intake/reader.h"
#include "model/text.h"
#include "output/settings_tail.h"
#include "output/writer.h"
#include "platform/platform.h"
#include "report/console.h"

namespace app {

Request RequestOf(const std::string& firstParameter) {
  if (firstParameter == "--help" || firstParameter == "-h" || firstParameter == "/?") {
    return Request::kHelp;
  }
  if (firstParameter == "--version") {
    return Request::kVersion;
  }
  return Request::kRun;
}

std::string DefaultOutputPath(const std::string& sourcePath) {
  return std::string(model::DirectoryPart(sourcePath)) + "Kel_" +
         std::string(model::FilePart(sourcePath));
}

void RunAnalysis(model::AnalysisModel& model, const Parameters& params) {
  platform::ForgetPaths();  // a run sees the files as they are when it starts
  std::string sourcePath = params.first;
  std::string outputPath = params.second;
  // With no source path given, the user is asked for one; an empty answer prints the usage and
  // stops the run.
  if (sourcePath.empty()) {
    sourcePath = platform::AskSourcePath();
  }
  report::PrintLine(kBanner);
  report::PrintLine("");
  if (sourcePath.empty()) {
    report::PrintLine(kUsage);
    return;
  }
  const std::string directory(model::DirectoryPart(sourcePath));
  report::PrintLine("Path: " + directory);
  report::Print("Reading: " + std::string(model::FilePart(sourcePath)) + "..");
  // The default output sits beside the source, so C:\work\demo.pb gives C:\work\Kel_demo.pb.
  if (outputPath.empty()) {
    outputPath = DefaultOutputPath(sourcePath);
  }
  intake::ReadState readState = intake::RunReadState(sourcePath);
  intake::ReadSource(model, readState, sourcePath);
  report::PrintLine("done");
  // RemoveUnused looks only at the first procedureCount records, so the count is set from the
  // records just read.
  model.procedureCount = static_cast<std::int32_t>(model.Procedures.size());
  report::PrintLine("Found " + std::to_string(model.procedureCount) + " Procedures");
  // RemoveUnused takes level 0 to mean never reached, so the levels must be set before it runs.
  analysis::ScanLevels(model);
  analysis::RemoveUnused(model);
  report::PrintLine("Writing File: " + std::string(model::FilePart(outputPath)));
  const bool written = output::WriteOutput(model, sourcePath, outputPath);
  report::Print("Copy File Settings...");
  if (written) {
    // An output that was refused, or could not be created or written whole, has been
    // reported; appending to it would only report the same failure again.
    output::CopySettingsTail(model, sourcePath, outputPath);
  }
  report::PrintLine("done");
}

}  // namespace app
