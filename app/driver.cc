#include "app/driver.h"

#include <string>

#include "analysis/level_scan.h"
#include "analysis/removal.h"
#include "app/console.h"
#include "app/text.h"
#include "intake/reader.h"
#include "output/settings_tail.h"
#include "output/writer.h"
#include "platform/platform.h"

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
  return std::string(DirectoryPart(sourcePath)) + "Kel_" + std::string(FilePart(sourcePath));
}

void RunAnalysis(AnalysisModel& model, const Parameters& params) {
  std::string sourcePath = params.first;
  std::string outputPath = params.second;
  if (sourcePath.empty()) {
    sourcePath = platform::AskSourcePath();
  }
  PrintLine(kBanner);
  PrintLine("");
  if (sourcePath.empty()) {
    PrintLine(kUsage);
    return;
  }
  const std::string directory(DirectoryPart(sourcePath));
  model.includeBase = directory;
  PrintLine("Path: " + directory);
  Print("Reading: " + std::string(FilePart(sourcePath)) + "..");
  intake::ReadSource(model, sourcePath);
  PrintLine("done");
  model.procedureCount = static_cast<std::int32_t>(model.Procedures.size());
  PrintLine("Found " + std::to_string(model.procedureCount) + " Procedures");
  analysis::ScanLevels(model);
  analysis::RemoveUnused(model);
  if (outputPath.empty()) {
    outputPath = DefaultOutputPath(sourcePath);
  }
  PrintLine("Writing File: " + std::string(FilePart(outputPath)));
  const bool written = output::WriteOutput(model, sourcePath, outputPath);
  Print("Copy File Settings...");
  if (written) {
    // An output that was refused, or could not be created or written whole, has been
    // reported; appending to it would only report the same failure again.
    output::CopySettingsTail(model, sourcePath, outputPath);
  }
  PrintLine("done");
}

}  // namespace app
