// Files on Windows. Every open lets others read the file but not write it (FILE_SHARE_READ
// only), so a file that is open for writing cannot be opened again, not even by this process.
//
// A handle is the system's file handle itself. Windows keeps kernel handles within 32 bits
// (only the low 32 bits are significant, so that 32- and 64-bit processes can share them), and
// their values are small positive multiples of 4, never 0.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

namespace {

int ToHandle(HANDLE system) {
  if (system == INVALID_HANDLE_VALUE) {
    return 0;
  }
  const auto value = reinterpret_cast<std::intptr_t>(system);
  if (value <= 0 || value > 0x7FFFFFFF) {
    CloseHandle(system);  // cannot happen, but a handle we cannot name must not leak
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return static_cast<int>(value);
}

HANDLE ToSystem(int handle) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle));
}

int OpenWith(const std::string& path, DWORD access, DWORD disposition) {
  return ToHandle(CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
}

// A handle for asking about a file, without reading or writing it, so that it works beside any
// open of ours. Folders open too.
HANDLE OpenToAsk(const std::string& path) {
  return CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The system reads and writes at most a DWORD at once.
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

}  // namespace

std::int64_t FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
    return kNoSuchFile;
  }
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    return kIsDirectory;
  }
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                   data.nFileSizeLow);
}

FileIdentity IdentifyFile(const std::string& path) {
  FileIdentity id;
  HANDLE file = OpenToAsk(path);
  if (file == INVALID_HANDLE_VALUE) {
    return id;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(file, &info)) {
    id.valid = true;
    id.volume = info.dwVolumeSerialNumber;
    id.index = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  }
  CloseHandle(file);
  return id;
}

bool IsRegularFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return false;
  }
  // Device names such as CON or NUL open as something other than a disk file.
  HANDLE file = OpenToAsk(path);
  if (file == INVALID_HANDLE_VALUE) {
    return false;
  }
  const bool disk = GetFileType(file) == FILE_TYPE_DISK;
  CloseHandle(file);
  return disk;
}

// Every question goes to the system: nothing is kept.
void ForgetPaths() {}

int OpenForReading(const std::string& path) {
  return OpenWith(path, GENERIC_READ, OPEN_EXISTING);
}

int CreateForWriting(const std::string& path) {
  return OpenWith(path, GENERIC_WRITE, CREATE_ALWAYS);
}

int OpenForUpdate(const std::string& path) {
  return OpenWith(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
}

std::int64_t ReadBlock(int handle, void* buffer, std::size_t count) {
  DWORD got = 0;
  const DWORD piece = static_cast<DWORD>(count < kMaxPiece ? count : kMaxPiece);
  if (!ReadFile(ToSystem(handle), buffer, piece, &got, nullptr)) {
    return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;  // a pipe's writer gone: its end
  }
  return got;
}

bool WriteBlock(int handle, const void* data, std::size_t count) {
  const char* bytes = static_cast<const char*>(data);
  while (count > 0) {
    const DWORD piece = static_cast<DWORD>(count < kMaxPiece ? count : kMaxPiece);
    DWORD done = 0;
    if (!WriteFile(ToSystem(handle), bytes, piece, &done, nullptr) || done == 0) {
      return false;
    }
    bytes += done;
    count -= done;
  }
  return true;
}

bool SeekTo(int handle, std::int64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = position;
  return SetFilePointerEx(ToSystem(handle), to, nullptr, FILE_BEGIN) != 0;
}

std::int64_t FileLength(int handle) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(ToSystem(handle), &size)) {
    return -1;
  }
  return size.QuadPart;
}

bool CloseFile(int handle) {
  return CloseHandle(ToSystem(handle)) != 0;
}

std::string LastErrorText() {
  const DWORD code = GetLastError();
  char buffer[512];
  // MAX_WIDTH_MASK: the system adds no line breaks of its own.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
      nullptr, code, 0, buffer, sizeof buffer, nullptr);
  if (length == 0) {
    return "error " + std::to_string(code);
  }
  std::string text(buffer, length);
  for (char& c : text) {
    if (c == '\r' || c == '\n') {
      c = ' ';
    }
  }
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  return text;
}

// Only a drive letter makes a path absolute here, and that rule is the caller's.
bool IsRootedPath(const std::string& /*path*/) {
  return false;
}

}  // namespace platform
