// The process entry: start-up, the run, "All done." and the wait for Enter.
#include "app/command_line.h"
#include "app/driver.h"
#include "model/model.h"
#include "platform/platform.h"
#include "report/console.h"
#include "report/diagnostics.h"
#include "textio/text_file.h"

int main(int argc, char** argv) {
  platform::Initialize();
  model::AnalysisModel model;
  platform::InstallCloseHandler(textio::CloseAll);
  const app::Parameters params = app::ReadParameters(argc, argv);
  switch (app::RequestOf(params.first)) {
    case app::Request::kHelp:
      report::PrintLine(app::kBanner);
      report::PrintLine("");
      report::PrintLine(app::kUsage);
      return 0;
    case app::Request::kVersion:
      report::PrintLine(app::kBanner);
      return 0;
    case app::Request::kRun:
      break;
  }
  app::RunAnalysis(model, params);
  report::PrintLine("All done.");
  platform::ConsoleWaitLine();
  platform::LockFiles();
  textio::CloseAll();
  platform::UnlockFiles();
  return report::ExitCode();
}
