// Files on POSIX. Projects are mostly written on Windows, so a path that does not exist as
// written is looked up as Windows would find it: a backslash separates folders, and a name
// that differs only in ASCII letter case is taken when it is the only such name in its folder.
// A name from a source file is in the ANSI code page (Windows-1252 here, as the tool reads its
// sources), while the disk names it in UTF-8: such a name is looked up in UTF-8 too.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <unordered_map>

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

std::string LowerName(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) {
    c = AsciiLower(c);
  }
  return lower;
}

// Note: folder listings. Looking a name up ignoring case reads the whole folder, and a project
// asks for many names in one folder (every include, missing or spelled in another case, is
// looked up several times), so a folder is read once and its listing kept while the folder's
// modification time and identity stay the same. A folder changed in the last
// kFreshNanoseconds is read afresh every time: its clock may tick too coarsely to tell a
// later change in the same tick.
constexpr std::int64_t kFreshNanoseconds = 50'000'000;

struct FolderListing {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  std::unordered_map<std::string, std::string> byLowerName;  // empty value: several names
};

std::int64_t Nanoseconds(const timespec& t) {
  return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

bool Same(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

void ReadListing(const std::string& folder, FolderListing& listing) {
  listing.byLowerName.clear();
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) {
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    auto [at, added] = listing.byLowerName.try_emplace(LowerName(name), name);
    if (!added) {
      at->second.clear();
    }
  }
  ::closedir(dir);
}

// The one entry of `folder` named `name` in another letter case; empty when none or several.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
  static std::unordered_map<std::string, FolderListing> listings;
  struct stat st;
  if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return {};
  }
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const bool fresh = Nanoseconds(now) - Nanoseconds(st.st_mtim) < kFreshNanoseconds;
  FolderListing& listing = listings[folder];
  if (fresh || listing.device != st.st_dev || listing.inode != st.st_ino ||
      !Same(listing.modified, st.st_mtim)) {
    listing.device = st.st_dev;
    listing.inode = st.st_ino;
    listing.modified = st.st_mtim;
    ReadListing(folder, listing);
  }
  const auto found = listing.byLowerName.find(LowerName(name));
  return found == listing.byLowerName.end() ? std::string() : found->second;
}

bool HasHighBytes(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      return true;
    }
  }
  return false;
}

// The UTF-8 form of a Windows-1252 name.
std::string AnsiToUtf8(const std::string& name) {
  std::u16string units;
  if (!AnsiToUtf16(name, units)) {
    return name;
  }
  std::string out;
  for (char16_t u : units) {  // the table stays within the first plane
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

// The entry of `folder` that `part` names in another letter case or in UTF-8; empty when none.
std::string FindOtherSpelling(const std::string& folder, const std::string& part) {
  std::string other = FindIgnoringCase(folder, part);
  if (other.empty() && HasHighBytes(part)) {
    const std::string utf8 = AnsiToUtf8(part);
    other = Exists(folder + utf8) ? utf8 : FindIgnoringCase(folder, utf8);
  }
  return other;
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
  // Folder by folder: keep what exists, look the rest up ignoring case or in UTF-8.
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
      std::string other = FindOtherSpelling(built, part);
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

// stat() of the file a path names. The path as written is tried first: where it exists, the
// lookup would hand it back unchanged, and asking twice would double the system calls.
bool StatHost(const std::string& path, struct stat& st) {
  return ::stat(path.c_str(), &st) == 0 || ::stat(HostPath(path).c_str(), &st) == 0;
}

}  // namespace

std::int64_t FileSize(const std::string& path) {
  struct stat st;
  if (!StatHost(path, st)) {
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
  if (StatHost(path, st)) {
    id.valid = true;
    id.volume = static_cast<std::uint64_t>(st.st_dev);
    id.index = static_cast<std::uint64_t>(st.st_ino);
  }
  return id;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return StatHost(path, st) && S_ISREG(st.st_mode);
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
