// The process entry: start-up, the run, "All done." and the wait for Enter.
#include "app/command_line.h"
#include "app/console.h"
#include "app/diagnostics.h"
#include "app/driver.h"
#include "app/model.h"
#include "platform/platform.h"
#include "textio/text_file.h"

int main(int argc, char** argv) {
  platform::Initialize();
  app::AnalysisModel model;
  platform::InstallCloseHandler(textio::CloseAll);
  const app::Parameters params = app::ReadParameters(argc, argv);
  switch (app::RequestOf(params.first)) {
    case app::Request::kHelp:
      app::PrintLine(app::kBanner);
      app::PrintLine("");
      app::PrintLine(app::kUsage);
      return 0;
    case app::Request::kVersion:
      app::PrintLine(app::kBanner);
      return 0;
    case app::Request::kRun:
      break;
  }
  app::RunAnalysis(model, params);
  app::PrintLine("All done.");
  platform::ConsoleWaitLine();
  platform::LockFiles();
  textio::CloseAll();
  platform::UnlockFiles();
  return app::ExitCode();
}
