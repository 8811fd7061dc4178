// The console on Windows. Output goes to the standard handle as the 8-bit bytes it is given:
// WriteConsoleA when the handle is a console (the console shows them in its own code page),
// WriteFile when it is redirected, so a redirected transcript keeps its LF line ends. The final
// wait reads one line with ReadConsoleA, or with ReadFile from redirected input, where the end
// of the input ends the wait at once.
#include <windows.h>
// windows.h first: commctrl.h needs its types.
#include <commctrl.h>

#include "platform/platform.h"

namespace platform {

namespace {

// GetFileType alone is not enough: a character device such as NUL is FILE_TYPE_CHAR too, but
// only a real console has a console mode.
bool IsConsole(HANDLE handle, DWORD& mode) {
  return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
}

void WriteAll(DWORD which, const char* data, std::size_t count) {
  HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    return;
  }
  DWORD mode = 0;
  const bool console = IsConsole(handle, mode);
  while (count > 0) {
    // Consoles take moderate pieces; files take anything.
    const DWORD piece = static_cast<DWORD>(count < 8192 ? count : 8192);
    DWORD done = 0;
    const BOOL ok = console ? WriteConsoleA(handle, data, piece, &done, nullptr)
                            : WriteFile(handle, data, piece, &done, nullptr);
    if (!ok || done == 0) {
      return;  // a closed console loses the transcript; the run goes on
    }
    data += done;
    count -= done;
  }
}

}  // namespace

void Initialize() {
  InitCommonControls();
}

bool RawCommandLine(std::string& line) {
  const char* raw = GetCommandLineA();
  line = raw ? raw : "";
  return true;
}

void ConsoleWrite(const std::string& bytes) {
  WriteAll(STD_OUTPUT_HANDLE, bytes.data(), bytes.size());
}

void ErrorWrite(const std::string& line) {
  const std::string bytes = line + "\n";
  WriteAll(STD_ERROR_HANDLE, bytes.data(), bytes.size());
}

void ConsoleWaitLine() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) {
    return;
  }
  DWORD mode = 0;
  if (IsConsole(input, mode)) {
    // Line input with echo: ReadConsoleA returns once Enter is pressed. A line longer than the
    // buffer comes in several reads; the last one holds the line end.
    SetConsoleMode(input, ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
    char buffer[256];
    DWORD got = 0;
    while (ReadConsoleA(input, buffer, sizeof buffer, &got, nullptr) && got > 0 &&
           buffer[got - 1] != '\n') {
    }
    SetConsoleMode(input, mode);
    return;
  }
  // Byte by byte, so that nothing behind the line is taken from the input.
  char c = 0;
  DWORD got = 0;
  while (ReadFile(input, &c, 1, &got, nullptr) && got == 1 && c != '\n') {
  }
}

}  // namespace platform
