// Files for the fuzz targets: one scratch folder per process.
#pragma once

#include <string>

namespace fuzzfiles {

// A fresh folder, made once per process and removed at its end, ending in "/".
const std::string& ScratchDir();
// Writes the bytes to the path, replacing the file; its folders are made. False when the file
// cannot be made (a folder of that name, or a file where a folder should be).
[[nodiscard]] bool WriteFile(const std::string& path, const std::string& bytes);

}  // namespace fuzzfiles
