// Paths and environment on Windows, in the ANSI code page like every other path of the tool.
#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace platform {

char PathSeparator() {
  return '\\';
}

bool SlashStartsOptions() {
  return true;  // Windows programs take options written /x
}

std::string CurrentFolder() {
  const DWORD length = GetCurrentDirectoryA(0, nullptr);
  if (length == 0) {
    return {};
  }
  std::string folder(length, '\0');
  const DWORD written = GetCurrentDirectoryA(length, folder.data());
  if (written == 0 || written >= length) {
    return {};
  }
  folder.resize(written);
  if (folder.back() != '\\' && folder.back() != '/') {
    folder += '\\';
  }
  return folder;
}

bool EnvironmentValue(const std::string& name, std::string& value) {
  const DWORD length = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
  if (length == 0) {
    return false;  // not set
  }
  std::string text(length, '\0');
  const DWORD written = GetEnvironmentVariableA(name.c_str(), text.data(), length);
  if (written >= length) {
    return false;
  }
  text.resize(written);
  value = text;
  return true;
}

}  // namespace platform
