#include "output/settings_tail.h"

namespace output {

void CopySettingsTail(const app::AnalysisModel& /*model*/, const std::string& /*sourcePath*/,
                      const std::string& /*outputPath*/) {}

}  // namespace output
