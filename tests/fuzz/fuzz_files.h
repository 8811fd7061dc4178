// Files for the fuzz targets: one scratch folder per process.
#pragma once

#include <string>

namespace fuzzfiles {

// A fresh folder, made once per process, ending in "/".
const std::string& ScratchDir();
// Writes the bytes to the path, replacing the file.
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace fuzzfiles
