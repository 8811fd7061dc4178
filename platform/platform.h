// Every operating-system facility the tool uses. CMake compiles either platform/posix/ or
// platform/win32/ behind this header; nothing outside platform/ includes a system header for
// these facilities or tests which system it runs on.
//
// Paths are byte strings as the user wrote them. Files are small positive integer handles;
// 0 means "no file". POSIX has no share modes: there, others may read and write a file we have
// open. On Windows every open lets others read but not write the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// ---- Start-up -------------------------------------------------------------------------------

// Prepares what the dialog needs (common controls on Windows). Call once at start.
void Initialize();

// The raw process command line, where the system keeps one (Windows: GetCommandLineA). False
// where the shell has already split it into argv (POSIX); then argv is to be used.
[[nodiscard]] bool RawCommandLine(std::string& line);

// ---- Console ---------------------------------------------------------------------------------

// Writes bytes to standard output unchanged (a console or a redirected handle alike).
void ConsoleWrite(const std::string& bytes);
// Writes one line to standard error; the line end is added here.
void ErrorWrite(const std::string& line);
// Waits until one line of input has been read from standard input, or its end is reached.
void ConsoleWaitLine();
// Asks for a source file with the system's open-file dialog. Empty when nothing was chosen,
// when no dialog can be shown, or on cancel. Prints nothing on the console.
[[nodiscard]] std::string AskSourcePath();

// ---- Close signal ----------------------------------------------------------------------------

// Installs the handler for the console closing (SIGHUP on POSIX, CTRL_CLOSE_EVENT on Windows).
// It runs `onClose` on a thread of its own, removes the fresh files not yet put in place (see
// CreateFresh) and then ends the process. Ctrl+C and the other signals that end a process
// (SIGINT, SIGTERM, SIGQUIT, SIGXFSZ; Ctrl+Break) remove those fresh files too, and otherwise
// keep their default: the process ends as it would have.
void InstallCloseHandler(void (*onClose)());
// A process-wide lock that the close handler takes before it calls `onClose`: a write under
// way finishes before the files are flushed, and no write starts after.
void LockFiles();
void UnlockFiles();
// Holds off the close handler and the signals that end the process while fresh files are put
// in place together (see CreateFresh): one that comes meanwhile acts at EndReplacing, so that
// either all of them are in place or none.
void BeginReplacing();
void EndReplacing();

// ---- Files -----------------------------------------------------------------------------------

// Size of the named file in bytes; kNoSuchFile when it does not exist or cannot be asked,
// kIsDirectory when it names a directory. Both are below 1.
constexpr std::int64_t kNoSuchFile = -1;
constexpr std::int64_t kIsDirectory = -2;
[[nodiscard]] std::int64_t FileSize(const std::string& path);

// Identity of an existing file, the same however its path is spelled; `valid` is false when
// the file cannot be asked.
struct FileIdentity {
  bool valid = false;
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity& o) const {
    return valid && o.valid && volume == o.volume && index == o.index;
  }
};
[[nodiscard]] FileIdentity IdentifyFile(const std::string& path);

// True when the path names an ordinary file (not a FIFO, device or directory) that exists.
[[nodiscard]] bool IsRegularFile(const std::string& path);

// What the three above tell about a path, and which file an open of it names, may be kept
// from the first question on (POSIX keeps them: there a path written on Windows is looked up
// folder by folder). The disk is then taken to change only through the opens for writing
// below, and a file they create or write is seen as it is now. ForgetPaths drops what is
// kept: call it where files may have changed otherwise, as at the start of a run.
void ForgetPaths();

// Each returns a handle, or 0 with the reason in LastErrorText().
[[nodiscard]] int OpenForReading(const std::string& path);    // existing file, read only
[[nodiscard]] int CreateForWriting(const std::string& path);  // created or emptied
[[nodiscard]] int OpenForUpdate(const std::string& path);     // read and write, created if missing

// Block I/O on a handle. Read returns the bytes read (0 at the end, -1 on error).
[[nodiscard]] std::int64_t ReadBlock(int handle, void* buffer, std::size_t count);
[[nodiscard]] bool WriteBlock(int handle, const void* data, std::size_t count);
[[nodiscard]] bool SeekTo(int handle, std::int64_t position);
[[nodiscard]] std::int64_t FileLength(int handle);  // -1 on error
[[nodiscard]] bool CloseFile(int handle);

// Note: replace, never half-write. A file the tool writes is first written whole to a fresh
// file beside it and then put in its place in one step (POSIX rename(); Windows MoveFileExW
// with MOVEFILE_REPLACE_EXISTING), so that a failure or a signal on the way leaves the file
// that was there as it was, and no fresh file behind.
struct FreshFile {
  std::string path;      // the file being written
  std::string into;      // the file it will replace, a symbolic link followed
  bool inPlace = false;  // the target is written itself: it is no ordinary file (a device)
};
// Creates a fresh file to replace `target`, in the folder of the file `target` names, with the
// permissions of that file where it exists. Where `target` names an existing file that is no
// ordinary file (a device such as /dev/null or NUL), it is opened for writing itself instead.
// A handle, or 0 with the reason in LastErrorText() (a missing folder, a folder as target).
[[nodiscard]] int CreateFresh(const std::string& target, FreshFile& fresh);
// Puts the closed fresh file in the place of its target; false with the reason in
// LastErrorText(), the fresh file then still there.
[[nodiscard]] bool PutFreshInPlace(const FreshFile& fresh);
// Removes the fresh file (not a target written in place).
void RemoveFresh(const FreshFile& fresh);

// True where a parameter written /word is an option, as Windows programs write them.
[[nodiscard]] bool SlashStartsOptions();

// The system's reason for the last failed file operation, as one line of text.
[[nodiscard]] std::string LastErrorText();

// True when the path is absolute by this system's rules beyond a drive letter ("/x" on POSIX).
[[nodiscard]] bool IsRootedPath(const std::string& path);

// ---- Paths and environment ------------------------------------------------------------------

// This system's folder separator: '\\' on Windows, '/' elsewhere.
[[nodiscard]] char PathSeparator();
// The current folder, absolute, ending in PathSeparator(); empty when it cannot be had.
[[nodiscard]] std::string CurrentFolder();
// The value of an environment variable, as 8-bit text; false when it is not set.
[[nodiscard]] bool EnvironmentValue(const std::string& name, std::string& value);

// ---- Memory ---------------------------------------------------------------------------------

// Zero-filled memory for bulk storage, at least `bytes` long, aligned to 2 MiB where the system
// allows; where it has large pages on request (POSIX transparent huge pages), they are asked
// for, since touching memory a small page at a time is the dearest part of storing a big
// project. Null when the system has no memory to give. Free it with FreePages and the same
// size.
[[nodiscard]] void* AllocatePages(std::size_t bytes);
void FreePages(void* memory, std::size_t bytes);
// The size of a huge page where the system has them; AllocatePages hands out whole ones there.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// ---- Threads ---------------------------------------------------------------------------------

// How many threads the system can run at once (processors online); at least 1.
[[nodiscard]] int ProcessorCount();

// Runs `side` on a second thread while the calling thread runs `own`, and returns true when
// both are done. Where no thread can be started it runs neither and returns false.
[[nodiscard]] bool TryRunSideBySide(const std::function<void()>& side,
                                    const std::function<void()>& own);
// The same, but where no thread can be started the calling thread runs `side` after `own`.
inline void RunSideBySide(const std::function<void()>& side, const std::function<void()>& own) {
  if (!TryRunSideBySide(side, own)) {
    own();
    side();
  }
}

// ---- Code page -------------------------------------------------------------------------------

// Conversion between the ANSI code page and UTF-16 (Windows-1252 on POSIX, where characters
// it lacks become "?"). AnsiToUtf16 is false when the system refuses the conversion.
[[nodiscard]] std::string Utf16ToAnsi(const char16_t* units, std::size_t count);
[[nodiscard]] bool AnsiToUtf16(const std::string& text, std::u16string& out);

}  // namespace platform
