// The process entry: start-up, the run, "All done." and the wait for Enter.
#include "app/command_line.h"
#include "app/driver.h"
#include "model/model.h"
#include "platform/platform.h"
#include "report/console.h"
#include "report/diagnostics.h"
#include "textio/text_file.h"

namespace {

// What --help adds behind the banner and the usage line.
constexpr const char* kHelp[] = {
    "",
    "  sourcefile.pb  the main file of a PureBasic project; the files it includes with",
    "                 IncludeFile and XIncludeFile are read with it. Without it, an",
    "                 open-file dialog asks for one.",
    "  outfile.pb     the merged source to write; by default Kel_ and the source's file",
    "                 name, in the source's folder. The log is written beside it, with",
    "                 .log appended. Neither is written unless the whole run succeeds.",
    "",
    "  --help, -h, /?  show this help",
    "  --version       show the version",
    "",
    "Exit codes: 0 done (warnings allowed), 1 the run failed and wrote nothing,",
    "2 an unknown option.",
    "",
    "PUREBASIC_HOME  the folder PureBasic is installed in, for #PB_Compiler_Home in",
    "                include paths.",
};

}  // namespace

int main(int argc, char** argv) {
  platform::Initialize();
  model::AnalysisModel model;
  // The close handler gets the same textio::CloseAll that ends a normal run, and it is installed
  // before any phase starts.
  platform::InstallCloseHandler(textio::CloseAll);
  const app::Parameters params = app::ReadParameters(argc, argv);
  // Help, version and an unknown option end the process here, with no run and no wait for Enter;
  // help and version exit with 0, and an unknown option exits with whatever report::ExitCode()
  // gives after the usage error.
  switch (app::RequestOf(params.first)) {
    case app::Request::kHelp:
      report::PrintLine(app::kBanner);
      report::PrintLine("");
      report::PrintLine(app::kUsage);
      for (const char* line : kHelp) {
        report::PrintLine(line);
      }
      return 0;
    case app::Request::kVersion:
      report::PrintLine(app::kBanner);
      return 0;
    case app::Request::kUnknownOption:
      report::ReportUsageError("unknown option " + report::Quoted(params.first) +
                               " (--help lists the options)");
      return report::ExitCode();
    case app::Request::kRun:
      break;
  }
  const app::Outcome outcome = app::RunAnalysis(model, params);
  // Only kFailed prints kRunFailed; kNoSource, the usage-line case, ends with "All done." just
  // like kDone.
  report::PrintLine(outcome == app::Outcome::kFailed ? app::kRunFailed : "All done.");
  // The wait for Enter comes before the files are closed, and CloseAll then runs between LockFiles
  // and UnlockFiles.
  platform::ConsoleWaitLine();
  platform::LockFiles();
  textio::CloseAll();
  platform::UnlockFiles();
  // The exit code comes from report, not from outcome, so it reflects what was reported during the
  // run.
  return report::ExitCode();
}
