#include "output/input_guard.h"

#include "platform/platform.h"

namespace output {

bool IsInputFile(const model::AnalysisModel& model, const std::string& sourcePath,
                 const std::string& path) {
  const platform::FileIdentity target = platform::IdentifyFile(path);
  if (!target.valid) {
    return false;  // a file that does not exist yet is no input file
  }
  if (platform::IdentifyFile(sourcePath) == target) {
    return true;
  }
  for (const model::IncludeRecord& include : model.Includes) {
    if (platform::IdentifyFile(include.path) == target) {
      return true;
    }
  }
  return false;
}

}  // namespace output
