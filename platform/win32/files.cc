// Files on Windows. Every open lets others read the file but not write it (FILE_SHARE_READ
// only), so a file that is open for writing cannot be opened again, not even by this process.
//
// A handle is the system's file handle itself. Windows keeps kernel handles within 32 bits
// (only the low 32 bits are significant, so that 32- and 64-bit processes can share them), and
// their values are small positive multiples of 4, never 0.
#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "platform/win32/close_signal.h"

namespace platform {

namespace {

// Note: long paths. The system's ANSI calls refuse a path of MAX_PATH (260) characters or
// more, while deep project trees hold longer ones. Every path is therefore handed to the wide
// calls: as written when its full form is short, else as that full form behind "\\?\"
// ("\\?\UNC\" for a share), which the wide calls take up to 32,767 characters long. The
// full form is made by GetFullPathNameW first, since "\\?\" turns off the folding of "/",
// "." and "..". Short paths stay as written, so that device names such as NUL keep working.
constexpr std::size_t kShortPath = MAX_PATH - 12;  // room for a file name in a folder

std::wstring Widened(const std::string& path) {
  if (path.empty()) {
    return {};
  }
  const int count =
      MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(count), L'\0');
  if (count > 0) {
    MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), wide.data(), count);
  }
  return wide;
}

std::string Narrowed(const std::wstring& wide) {
  if (wide.empty()) {
    return {};
  }
  const int count = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                        nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(count), '\0');
  if (count > 0) {
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(), count,
                        nullptr, nullptr);
  }
  return text;
}

// The full form of the path; the path itself when the system cannot make one.
std::wstring FullForm(const std::wstring& wide) {
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) {
    return wide;
  }
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) {
    return wide;
  }
  full.resize(length);
  return full;
}

// The form of a full path that the wide calls take at any length.
std::wstring Extended(const std::wstring& full) {
  if (full.size() < kShortPath || full.rfind(L"\\\\?\\", 0) == 0 ||
      full.rfind(L"\\\\.\\", 0) == 0) {
    return full;
  }
  if (full.rfind(L"\\\\", 0) == 0) {
    return L"\\\\?\\UNC\\" + full.substr(2);
  }
  return L"\\\\?\\" + full;
}

// The path to hand to the wide calls (see Note: long paths).
std::wstring SystemPath(const std::string& path) {
  const std::wstring wide = Widened(path);
  const std::wstring full = FullForm(wide);
  return full.size() < kShortPath ? wide : Extended(full);
}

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
  return ToHandle(CreateFileW(SystemPath(path).c_str(), access, FILE_SHARE_READ, nullptr,
                              disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// A handle for asking about a file, without reading or writing it, so that it works beside any
// open of ours. Folders open too.
HANDLE OpenToAsk(const std::string& path) {
  return CreateFileW(SystemPath(path).c_str(), 0,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// The system reads and writes at most a DWORD at once.
constexpr std::size_t kMaxPiece = std::size_t{1} << 30;

}  // namespace

std::int64_t FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(SystemPath(path).c_str(), GetFileExInfoStandard, &data)) {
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
  const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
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

int CreateFresh(const std::string& target, FreshFile& fresh) {
  fresh = FreshFile{};
  const DWORD attributes = GetFileAttributesW(SystemPath(target).c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    SetLastError(ERROR_ACCESS_DENIED);  // as creating a file over a folder fails
    return 0;
  }
  if (exists && !IsRegularFile(target)) {
    fresh.path = fresh.into = target;
    fresh.inPlace = true;
    return CreateForWriting(target);
  }
  // A file that cannot be written over stays so, though a move could replace it.
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  const std::wstring into = FullForm(Widened(target));
  const std::size_t slash = into.find_last_of(L"\\/") + 1;  // 0 when there is none
  // Beside the target, named after it (cut so that the name stays within the limit).
  const std::wstring stem = into.substr(0, slash) + L"." + into.substr(slash, 200) + L".kel";
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring path =
        stem + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
    const std::wstring system = Extended(path);
    HANDLE file = CreateFileW(system.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) {
      continue;
    }
    if (file == INVALID_HANDLE_VALUE) {
      return 0;
    }
    fresh.path = Narrowed(path);
    fresh.into = Narrowed(into);
    KeepForRemoval(system);
    const int handle = ToHandle(file);
    if (handle == 0) {
      RemoveFresh(fresh);
      fresh = FreshFile{};
    }
    return handle;
  }
  return 0;
}

bool PutFreshInPlace(const FreshFile& fresh) {
  if (fresh.inPlace) {
    return true;
  }
  if (!MoveFileExW(SystemPath(fresh.path).c_str(), SystemPath(fresh.into).c_str(),
                   MOVEFILE_REPLACE_EXISTING)) {
    return false;
  }
  DropFromRemoval(Extended(FullForm(Widened(fresh.path))));
  return true;
}

void RemoveFresh(const FreshFile& fresh) {
  if (fresh.inPlace || fresh.path.empty()) {
    return;
  }
  const DWORD saved = GetLastError();  // the reason for the failure that brought us here
  const std::wstring system = Extended(FullForm(Widened(fresh.path)));
  DeleteFileW(system.c_str());
  DropFromRemoval(system);
  SetLastError(saved);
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
