/*
 * Scratch files for fuzz targets: ScratchDir makes a unique temporary folder on first call and
 * registers its recursive removal at exit, and WriteFile makes parent folders and then writes
 * bytes in binary, truncating.
 */
#include "tests/fuzz/fuzz_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fuzzfiles {

const std::string& ScratchDir() {
  // Never destroyed, so that the removal at exit can still name it.
  static const std::string* const dir = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kelvarin-fuzz-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so the string's own buffer must be passed, and without
    // a folder nothing can go on.
    if (!mkdtemp(pattern.data())) {
      std::abort();
    }
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(ScratchDir(), error);
    });
    // The trailing "/" lets callers append a relative name directly.
    return new std::string(pattern + "/");
  }();
  return *dir;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Reports false when the folders could not be made or the stream failed.
  return !error && out.good();
}

}  // namespace fuzzfiles
