// Paths and environment on POSIX.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"

namespace platform {

// Answers path and environment questions for POSIX: a slash separates folders and never starts an
// option, the current folder comes back ending in one, and an unset name leaves the value alone.
char PathSeparator() {
  return '/';
}

bool SlashStartsOptions() {
  return false;  // "/x" is a path here
}

std::string CurrentFolder() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    // Only ERANGE means a short buffer: it doubles from 4096 bytes, and a failure at a size over 1
    // MiB gives an empty answer.
    if (errno != ERANGE || buffer.size() > (std::size_t{1} << 20)) {
      return {};
    }
    buffer.resize(buffer.size() * 2);
  }
  std::string folder = buffer.data();
  if (folder.empty() || folder.back() != '/') {
    folder += '/';
  }
  return folder;
}

bool EnvironmentValue(const std::string& name, std::string& value) {
  const char* found = std::getenv(name.c_str());
  if (found == nullptr) {
    return false;
  }
  value = found;
  return true;
}

}  // namespace platform
