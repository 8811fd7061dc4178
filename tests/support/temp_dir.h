// A fresh directory per test, with unique absolute paths; kept and printed when the test fails.
#pragma once

#include <string>

namespace testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory, ending in a separator.
  [[nodiscard]] const std::string& path() const { return path_; }
  // Writes the bytes to the file at `relative` (folders are made) and returns its full path.
  std::string Write(const std::string& relative, const std::string& bytes) const;
  // The bytes of the file at `relative`; empty when it cannot be read.
  [[nodiscard]] std::string Read(const std::string& relative) const;
  [[nodiscard]] bool Exists(const std::string& relative) const;
  // Every entry under the directory in name order, one a line: a folder's relative path and
  // "/", a file's relative path, "=" and its bytes; a symbolic link is listed, not followed.
  [[nodiscard]] std::string Listing() const;

 private:
  std::string path_;
};

}  // namespace testsupport
