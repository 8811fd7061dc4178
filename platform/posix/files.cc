// Files on POSIX. Projects are mostly written on Windows, so a path that does not exist as
// written is looked up as Windows would find it: a backslash separates folders, and a name
// that differs only in ASCII letter case is taken when it is the only such name in its folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace platform {

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool EqualIgnoringCase(const char* a, const std::string& b) {
  std::size_t i = 0;
  for (; a[i] != '\0' && i < b.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) {
      return false;
    }
  }
  return a[i] == '\0' && i == b.size();
}

// The one entry of `folder` named `name` in another letter case; empty when none or several.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) {
    return {};
  }
  std::string found;
  int matches = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (EqualIgnoringCase(entry->d_name, name)) {
      found = entry->d_name;
      ++matches;
    }
  }
  ::closedir(dir);
  return matches == 1 ? found : std::string();
}

// The path to hand to the system for a path as the user or a source wrote it.
std::string HostPath(const std::string& path) {
  if (path.empty() || Exists(path)) {
    return path;
  }
  std::string slashed = path;
  for (char& c : slashed) {
    if (c == '\\') {
      c = '/';
    }
  }
  if (Exists(slashed)) {
    return slashed;
  }
  // Folder by folder: keep what exists, look the rest up ignoring case.
  std::string built = slashed[0] == '/' ? "/" : "";
  std::size_t at = built.size();
  while (at <= slashed.size()) {
    std::size_t next = slashed.find('/', at);
    if (next == std::string::npos) {
      next = slashed.size();
    }
    std::string part = slashed.substr(at, next - at);
    at = next + 1;
    if (part.empty()) {
      continue;
    }
    std::string candidate = built + part;
    if (!Exists(candidate) && part != "." && part != "..") {
      std::string other = FindIgnoringCase(built, part);
      if (!other.empty()) {
        candidate = built + other;
      }
    }
    built = candidate;
    if (next < slashed.size()) {
      built += '/';
    }
  }
  return built;
}

int OpenWith(const std::string& path, int flags) {
  // O_NONBLOCK: opening a FIFO must not wait for its other end.
  int fd = ::open(HostPath(path).c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    return 0;
  }
  int status = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  if (fd == 0) {
    // Handle 0 means "no file"; keep standard input's number free of files.
    int other = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return other < 0 ? 0 : other;
  }
  return fd;
}

}  // namespace

std::int64_t FileSize(const std::string& path) {
  struct stat st;
  if (::stat(HostPath(path).c_str(), &st) != 0) {
    return kNoSuchFile;
  }
  if (S_ISDIR(st.st_mode)) {
    return kIsDirectory;
  }
  return S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
}

FileIdentity IdentifyFile(const std::string& path) {
  struct stat st;
  FileIdentity id;
  if (::stat(HostPath(path).c_str(), &st) == 0) {
    id.valid = true;
    id.volume = static_cast<std::uint64_t>(st.st_dev);
    id.index = static_cast<std::uint64_t>(st.st_ino);
  }
  return id;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(HostPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int OpenForReading(const std::string& path) {
  return OpenWith(path, O_RDONLY);
}

int CreateForWriting(const std::string& path) {
  return OpenWith(path, O_WRONLY | O_CREAT | O_TRUNC);
}

int OpenForUpdate(const std::string& path) {
  return OpenWith(path, O_RDWR | O_CREAT);
}

std::int64_t ReadBlock(int handle, void* buffer, std::size_t count) {
  for (;;) {
    ssize_t got = ::read(handle, buffer, count);
    if (got >= 0 || errno != EINTR) {
      return got;
    }
  }
}

bool WriteBlock(int handle, const void* data, std::size_t count) {
  const char* bytes = static_cast<const char*>(data);
  while (count > 0) {
    ssize_t done = ::write(handle, bytes, count);
    if (done < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    bytes += done;
    count -= static_cast<std::size_t>(done);
  }
  return true;
}

bool SeekTo(int handle, std::int64_t position) {
  return ::lseek(handle, static_cast<off_t>(position), SEEK_SET) >= 0;
}

std::int64_t FileLength(int handle) {
  struct stat st;
  if (::fstat(handle, &st) != 0) {
    return -1;
  }
  return static_cast<std::int64_t>(st.st_size);
}

bool CloseFile(int handle) {
  return ::close(handle) == 0;
}

std::string LastErrorText() {
  return std::strerror(errno);
}

bool IsRootedPath(const std::string& path) {
  return !path.empty() && path[0] == '/';
}

}  // namespace platform
