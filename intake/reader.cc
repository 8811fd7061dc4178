#include "intake/reader.h"

#include "app/diagnostics.h"
#include "platform/platform.h"

namespace intake {

// Placeholder until the reader lands: only tells why a main source cannot be read.
void ReadSource(app::AnalysisModel& /*model*/, const std::string& path) {
  std::int64_t size = platform::FileSize(path);
  if (size == platform::kNoSuchFile) {
    app::ReportError("cannot read " + app::Quoted(path) + ": No such file or directory");
  } else if (size == platform::kIsDirectory) {
    app::ReportError("cannot read " + app::Quoted(path) + ": Is a directory");
  }
}

}  // namespace intake
