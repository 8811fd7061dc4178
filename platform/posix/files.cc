// Files on POSIX. Projects are mostly written on Windows, so a path that does not exist as
// written is looked up as Windows would find it: a backslash separates folders, and a name
// that differs only in ASCII letter case is taken when it is the only such name in its folder.
// A name from a source file is in the ANSI code page (Windows-1252 here, as the tool reads its
// sources), while the disk names it in UTF-8: such a name is looked up in UTF-8 too.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/close_signal.h"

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
// asks for many names in one folder (every include that is missing or spelled in another
// case), so a folder is read once and its listing kept while the folder's modification time
// and identity stay the same. A folder changed in the last kFreshNanoseconds is read afresh
// whenever it is checked: its clock may tick too coarsely to tell a later change in the same
// tick. While the answers about paths are kept (see "kept answers" below), the disk is taken
// to change only where this tool makes a file: a folder checked once is not checked again
// until then.
constexpr std::int64_t kFreshNanoseconds = 50'000'000;

struct FolderListing {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  std::unordered_map<std::string, std::string> byLowerName;  // empty value: several names
  // Read to its end (no error on the way).
  bool complete = false;
  // Checked against the folder since a file was made or the kept answers were forgotten.
  bool checked = false;
};

std::unordered_map<std::string, FolderListing>& Listings() {
  static std::unordered_map<std::string, FolderListing> listings;
  return listings;
}

void UncheckListings() {
  for (auto& [folder, listing] : Listings()) {
    listing.checked = false;
  }
}

std::int64_t Nanoseconds(const timespec& t) {
  return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

bool Same(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

void ReadListing(const std::string& folder, FolderListing& listing) {
  listing.byLowerName.clear();
  listing.complete = false;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) {
    return;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      listing.complete = errno == 0;
      break;
    }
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
  auto known = Listings().find(folder);
  if (known == Listings().end() || !known->second.checked) {
    struct stat st;
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      return {};
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const bool fresh = Nanoseconds(now) - Nanoseconds(st.st_mtim) < kFreshNanoseconds;
    known = Listings().try_emplace(folder).first;
    FolderListing& listing = known->second;
    if (fresh || listing.device != st.st_dev || listing.inode != st.st_ino ||
        !Same(listing.modified, st.st_mtim)) {
      listing.device = st.st_dev;
      listing.inode = st.st_ino;
      listing.modified = st.st_mtim;
      ReadListing(folder, listing);
    }
    listing.checked = true;
  }
  const FolderListing& listing = known->second;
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

// What a listing of `folder` already at hand tells of `name` without asking the system:
// kAbsent when no entry has that name in any letter case, kOne when exactly one has (it is put
// in `entry`), kUnknown when the listing has not been checked since the disk last changed or
// was not read whole, when several entries have the name, or for a name that the system
// might match beyond ASCII letter case (one with bytes above 127) or that names no entry of
// its own ("", "." and ".."). Where it knows, a stat() of folder + name finds the same: none,
// or `entry` (on a system that ignores case, under the spelling asked for). Only a file
// system whose listings hide names that open (such as /proc) would answer otherwise.
enum class Listed { kUnknown, kAbsent, kOne };

Listed LookInListing(const std::string& folder, const std::string& name, std::string& entry) {
  if (name.empty() || name == "." || name == ".." || HasHighBytes(name)) {
    return Listed::kUnknown;
  }
  const auto known = Listings().find(folder);
  if (known == Listings().end() || !known->second.checked || !known->second.complete) {
    return Listed::kUnknown;
  }
  const auto& byLowerName = known->second.byLowerName;
  const auto found = byLowerName.find(LowerName(name));
  if (found == byLowerName.end()) {
    return Listed::kAbsent;
  }
  if (found->second.empty()) {
    return Listed::kUnknown;
  }
  entry = found->second;
  return Listed::kOne;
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

// Note: kept answers. A project of 20,000 includes asks about each of them about six times
// (its size, whether it is a file, its identity twice, then the open), and the lookup of a
// path written on Windows costs a system call for every folder on the way. So the answer for
// each path as written is kept: the path handed to the system and what one stat() of it told.
// Folder prefixes are kept too, so that another file in a folder already found is looked up
// in that folder alone. The disk is taken to change only through this tool's own opens for
// writing, until ForgetPaths():
// - a file opened for writing may change its size at every write: its answers (whatever
//   spelling they were asked under) are asked afresh for the rest of the run;
// - a file that an open creates brings a new name into its folder, which can answer a path
//   that was missing, or make a name found in another letter case one of two. Every name the
//   lookup asks the system about is a part of the path as written or its UTF-8 form, so only
//   the paths with a part of the new name, ignoring case, are forgotten (and the missing
//   ones). A symbolic link that names a missing file creates that file under another name,
//   perhaps elsewhere: then everything is forgotten.
struct Answer {
  std::string host;  // the path handed to the system
  bool exists = false;
  mode_t mode = 0;
  std::int64_t size = 0;
  dev_t device = 0;
  ino_t inode = 0;
};

struct Written {
  int handle = 0;
  dev_t device = 0;
  ino_t inode = 0;
};

struct Kept {
  std::unordered_map<std::string, Answer> answers;       // by path as written
  std::unordered_map<std::string, std::string> folders;  // host path of a folder prefix, by
                                                         // the prefix with slashes
  std::vector<Written> written;                          // files opened for writing
};

Kept& KeptAnswers() {
  static Kept k;
  return k;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

// True when some part of `written` (between slashes or backslashes), or its UTF-8 form, is
// `name` ignoring ASCII letter case.
bool HasPartNamed(const std::string& written, const std::string& name) {
  std::size_t at = 0;
  while (at <= written.size()) {
    std::size_t end = written.find_first_of("/\\", at);
    if (end == std::string::npos) {
      end = written.size();
    }
    const std::string part = written.substr(at, end - at);
    if (SameIgnoringCase(part, name) ||
        (HasHighBytes(part) && SameIgnoringCase(AnsiToUtf8(part), name))) {
      return true;
    }
    at = end + 1;
  }
  return false;
}

// The path to hand to the system for a path as the user or a source wrote it, which does not
// exist as written.
std::string HostPathOfMissing(const std::string& path) {
  if (path.empty()) {
    return path;
  }
  std::string slashed = path;
  for (char& c : slashed) {
    if (c == '\\') {
      c = '/';
    }
  }
  // Where the path with slashes exists, the walk below finds every folder of it as written
  // and hands back the same text, except that it drops empty parts: only then ask first.
  if (slashed != path && slashed.find("//") != std::string::npos && Exists(slashed)) {
    return slashed;
  }
  // Folder by folder: keep what exists, look the rest up ignoring case or in UTF-8. What a
  // folder prefix becomes depends on that prefix alone, so it is kept.
  std::unordered_map<std::string, std::string>& folders = KeptAnswers().folders;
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
    const bool folder = next < slashed.size();
    if (folder) {
      const auto known = folders.find(slashed.substr(0, next));
      if (known != folders.end()) {
        built = known->second + '/';
        continue;
      }
    }
    // A name looked up in this folder before is answered from its listing; the whole path is
    // known to be missing.
    std::string candidate = built + part;
    std::string entry;
    const Listed listed = LookInListing(built, part, entry);
    if (listed == Listed::kOne) {
      candidate = built + entry;
    } else if (listed == Listed::kUnknown && part != "." && part != ".." &&
               (candidate == path || !Exists(candidate))) {
      std::string other = FindOtherSpelling(built, part);
      if (!other.empty()) {
        candidate = built + other;
      }
    }
    built = candidate;
    if (folder) {
      folders.emplace(slashed.substr(0, next), built);
      built += '/';
    }
  }
  return built;
}

void Take(Answer& answer, const struct stat& st) {
  answer.exists = true;
  answer.mode = st.st_mode;
  answer.size = static_cast<std::int64_t>(st.st_size);
  answer.device = st.st_dev;
  answer.inode = st.st_ino;
}

bool IsWritten(const Answer& answer) {
  for (const Written& file : KeptAnswers().written) {
    if (answer.device == file.device && answer.inode == file.inode) {
      return true;
    }
  }
  return false;
}

// The answer for a path as written: asked once, or afresh for a file opened for writing.
const Answer& Ask(const std::string& path) {
  auto [at, added] = KeptAnswers().answers.try_emplace(path);
  Answer& answer = at->second;
  struct stat st;
  if (added) {
    // The path as written is tried first: where it exists, the lookup would hand it back.
    // Where its folder's listing is at hand and has no such name in any case (as for a name
    // with a backslash in it), it is not asked for.
    const std::size_t slash = path.rfind('/') + 1;  // 0 when there is none
    std::string entry;
    const bool absent =
        LookInListing(path.substr(0, slash), path.substr(slash), entry) == Listed::kAbsent;
    if (!absent && ::stat(path.c_str(), &st) == 0) {
      answer.host = path;
      Take(answer, st);
    } else {
      answer.host = HostPathOfMissing(path);
      if (answer.host != path && ::stat(answer.host.c_str(), &st) == 0) {
        Take(answer, st);
      }
    }
  } else if (answer.exists && IsWritten(answer)) {
    answer.exists = false;
    if (::stat(answer.host.c_str(), &st) == 0) {
      Take(answer, st);
    }
  }
  return answer;
}

void ForgetAnswers() {
  KeptAnswers().answers.clear();
  KeptAnswers().folders.clear();
  UncheckListings();
}

// After an open for writing that made the file at `host`: the paths whose answers may change
// are forgotten.
void Made(const std::string& host) {
  UncheckListings();  // its folder has changed
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) {
    ForgetAnswers();  // the file made has a name of its own
    return;
  }
  Kept& k = KeptAnswers();
  const std::size_t slash = host.rfind('/');
  const std::string made = slash == std::string::npos ? host : host.substr(slash + 1);
  for (auto at = k.answers.begin(); at != k.answers.end();) {
    const bool forget = !at->second.exists || HasPartNamed(at->first, made);
    at = forget ? k.answers.erase(at) : std::next(at);
  }
  for (auto at = k.folders.begin(); at != k.folders.end();) {
    at = HasPartNamed(at->first, made) ? k.folders.erase(at) : std::next(at);
  }
}

// Takes the descriptor that an open of `host` gave; `existed` tells whether the file was there
// before an open for writing.
int Adopt(int fd, const std::string& host, bool writes, bool existed) {
  if (fd < 0) {
    return 0;
  }
  if (writes && !existed) {
    Made(host);
  }
  int status = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  if (fd == 0) {
    // Handle 0 means "no file"; keep standard input's number free of files.
    int other = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    fd = other < 0 ? 0 : other;
  }
  // A file open for writing changes its size at every write: asked about, it is asked afresh.
  struct stat st;
  if (writes && fd != 0 && ::fstat(fd, &st) == 0) {
    KeptAnswers().written.push_back({fd, st.st_dev, st.st_ino});
  }
  return fd;
}

int OpenWith(const std::string& path, int flags) {
  const std::string host = Ask(path).host;
  const bool writes = (flags & O_ACCMODE) != O_RDONLY;
  struct stat st;
  const bool existed = writes && ::stat(host.c_str(), &st) == 0;
  // O_NONBLOCK: opening a FIFO must not wait for its other end.
  return Adopt(::open(host.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666), host, writes, existed);
}

// The file that `host` names, a symbolic link followed; `host` itself when it is none.
std::string Followed(const std::string& host) {
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
    return host;
  }
  char resolved[PATH_MAX];
  return ::realpath(host.c_str(), resolved) != nullptr ? std::string(resolved) : host;
}

}  // namespace

void ForgetPaths() {
  ForgetAnswers();
  // A file still open for writing goes on changing; the others are done with.
  std::vector<Written>& written = KeptAnswers().written;
  for (auto at = written.begin(); at != written.end();) {
    struct stat st;
    const bool open =
        ::fstat(at->handle, &st) == 0 && st.st_dev == at->device && st.st_ino == at->inode;
    at = open ? std::next(at) : written.erase(at);
  }
}

std::int64_t FileSize(const std::string& path) {
  const Answer& answer = Ask(path);
  if (!answer.exists) {
    return kNoSuchFile;
  }
  if (S_ISDIR(answer.mode)) {
    return kIsDirectory;
  }
  return S_ISREG(answer.mode) ? answer.size : 0;
}

FileIdentity IdentifyFile(const std::string& path) {
  const Answer& answer = Ask(path);
  FileIdentity id;
  if (answer.exists) {
    id.valid = true;
    id.volume = static_cast<std::uint64_t>(answer.device);
    id.index = static_cast<std::uint64_t>(answer.inode);
  }
  return id;
}

bool IsRegularFile(const std::string& path) {
  const Answer& answer = Ask(path);
  return answer.exists && S_ISREG(answer.mode);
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

int CreateFresh(const std::string& target, FreshFile& fresh) {
  fresh = FreshFile{};
  const Answer answer = Ask(target);
  if (answer.exists && S_ISDIR(answer.mode)) {
    errno = EISDIR;
    return 0;
  }
  if (answer.exists && !S_ISREG(answer.mode)) {
    fresh.path = fresh.into = target;
    fresh.inPlace = true;
    return CreateForWriting(target);
  }
  fresh.into = answer.exists ? Followed(answer.host) : answer.host;
  // A file that cannot be written over stays so, though a rename could replace it.
  if (answer.exists && ::access(fresh.into.c_str(), W_OK) != 0) {
    return 0;
  }
  const std::size_t slash = fresh.into.rfind('/') + 1;  // 0 when there is none
  // Beside the target, hidden, named after it (cut so that the name stays within the limit).
  const std::string stem =
      fresh.into.substr(0, slash) + "." + fresh.into.substr(slash, 200) + ".kel";
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fresh.path = stem + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(fresh.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
      continue;
    }
    if (fd < 0) {
      break;
    }
    KeepForRemoval(fresh.path);
    if (answer.exists) {
      (void)::fchmod(fd, answer.mode & 07777);
    }
    const int handle = Adopt(fd, fresh.path, true, false);
    if (handle == 0) {
      RemoveFresh(fresh);
      fresh.path.clear();
    }
    return handle;
  }
  fresh.path.clear();  // none was made
  return 0;
}

bool PutFreshInPlace(const FreshFile& fresh) {
  if (fresh.inPlace) {
    return true;
  }
  if (::rename(fresh.path.c_str(), fresh.into.c_str()) != 0) {
    return false;
  }
  DropFromRemoval(fresh.path);
  ForgetAnswers();  // the target is another file now
  return true;
}

void RemoveFresh(const FreshFile& fresh) {
  if (fresh.inPlace || fresh.path.empty()) {
    return;
  }
  const int saved = errno;  // the reason for the failure that brought us here
  (void)::unlink(fresh.path.c_str());
  DropFromRemoval(fresh.path);
  ForgetAnswers();
  errno = saved;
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
