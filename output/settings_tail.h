// The source's settings tail, appended to the output file.
#pragma once

#include <string>

#include "app/model.h"

namespace output {

// Appends the bytes behind the source's last zero byte to the output file, unchanged.
void CopySettingsTail(const app::AnalysisModel& model, const std::string& sourcePath,
                      const std::string& outputPath);

}  // namespace output
