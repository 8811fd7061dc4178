#include "app/driver.h"

#include <cstdint>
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

bool LooksLikeOption(const std::string& parameter, bool slashStartsOptions) {
  if (!parameter.empty() && parameter[0] == '-') {
    return true;
  }
  // Windows options are written /word: a slash, then a name with no further separator.
  return slashStartsOptions && parameter.size() > 1 && parameter[0] == '/' &&
         parameter.find_first_of("/\\", 1) == std::string::npos;
}

Request RequestOf(const std::string& firstParameter) {
  if (firstParameter == "--help" || firstParameter == "-h" || firstParameter == "/?") {
    return Request::kHelp;
  }
  if (firstParameter == "--version") {
    return Request::kVersion;
  }
  if (LooksLikeOption(firstParameter, platform::SlashStartsOptions()) &&
      platform::FileSize(firstParameter) < 0) {
    return Request::kUnknownOption;  // a file of that name is a source all the same
  }
  return Request::kRun;
}

std::string DefaultOutputPath(const std::string& sourcePath) {
  return std::string(model::DirectoryPart(sourcePath)) + "Kel_" +
         std::string(model::FilePart(sourcePath));
}

std::string DeepScanLine(std::int32_t lastLevel) {
  std::string line = "Do DeepScan..Level: ";
  for (std::int32_t level = 2; level <= lastLevel; ++level) {
    line += std::to_string(level) + ".";
  }
  return line + "done.";
}

namespace {

// Note: a failed run writes nothing. Once an error has been reported, the phase that met it
// does not say "done" (its line is ended as it stands) and the run stops there: the output and
// the log are written beside their targets and put in place only at the very end, so every
// file stays as it was. The reason stands on standard error; main ends the transcript with
// kRunFailed.
Outcome Failed() {
  report::PrintLine("");
  return Outcome::kFailed;
}

}  // namespace

Outcome RunAnalysis(model::AnalysisModel& model, const Parameters& params) {
  platform::ForgetPaths();  // a run sees the files as they are when it starts
  std::string sourcePath = params.first;
  std::string outputPath = params.second;
  if (sourcePath.empty()) {
    sourcePath = platform::AskSourcePath();
  }
  report::PrintLine(kBanner);
  report::PrintLine("");
  if (sourcePath.empty()) {
    report::PrintLine(kUsage);
    return Outcome::kNoSource;
  }
  const std::string directory(model::DirectoryPart(sourcePath));
  report::PrintLine("Path: " + directory);
  report::Print("Reading: " + std::string(model::FilePart(sourcePath)) + "..");
  if (outputPath.empty()) {
    outputPath = DefaultOutputPath(sourcePath);
  }
  intake::ReadState readState = intake::RunReadState(sourcePath);
  if (!intake::ReadSource(model, readState, sourcePath)) {
    return Failed();
  }
  report::PrintLine("done");
  model.procedureCount = static_cast<std::int32_t>(model.Procedures.size());
  report::PrintLine("Found " + std::to_string(model.procedureCount) + " Procedures");
  const std::int32_t lastLevel = analysis::ScanLevels(model);
  if (lastLevel > 0) {
    report::PrintLine("Do PreScan..done.");
    report::PrintLine(DeepScanLine(lastLevel));
  }
  analysis::RemoveUnused(model);
  report::PrintLine("Writing File: " + std::string(model::FilePart(outputPath)));
  output::Written written = output::WriteOutput(model, sourcePath, outputPath);
  if (!written.logWritten) {
    return Outcome::kFailed;
  }
  report::PrintLine("Removed: " + std::to_string(written.removed) + " unused Procedures");
  if (!written.whole) {
    return Outcome::kFailed;
  }
  report::Print("Copy File Settings...");
  if (!output::CopySettingsTail(model, sourcePath, written.output.path, outputPath)) {
    output::Discard(written);
    return Failed();
  }
  if (!output::PutInPlace(written, outputPath)) {
    return Failed();
  }
  report::PrintLine("done");
  return Outcome::kDone;
}

}  // namespace app
