// The console closing is CTRL_CLOSE_EVENT, delivered on a thread that the system starts for
// it. The handler takes the files lock, so a write that the main thread has under way finishes
// first, runs the close action, removes the fresh files not yet put in place, and keeps the
// lock, so that no write starts after. It then lets the system's default handling end the
// process, as it would have without the handler. The other events (Ctrl+C, Ctrl+Break) do the
// same while a fresh file is being written, and are passed on untouched otherwise.
#include "platform/win32/close_signal.h"

#include <windows.h>

#include <cstring>

#include "platform/platform.h"

namespace platform {

namespace {

// Room for the fresh files under way; a run has two at most. Changed under the files lock.
constexpr int kKeptSlots = 4;
constexpr std::size_t kKeptLength = 32768;
wchar_t keptPaths[kKeptSlots][kKeptLength];
bool keptUsed[kKeptSlots];

bool AnyKept() {
  for (bool used : keptUsed) {
    if (used) {
      return true;
    }
  }
  return false;
}

void RemoveKept() {
  for (int i = 0; i < kKeptSlots; ++i) {
    if (keptUsed[i]) {
      DeleteFileW(keptPaths[i]);
    }
  }
}

// A critical section must be initialised before use. This object is made before main runs,
// while the process has one thread, and no file is opened before main.
struct FilesLock {
  CRITICAL_SECTION section;
  FilesLock() { InitializeCriticalSection(&section); }
};
FilesLock filesLock;

void (*closeAction)() = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  EnterCriticalSection(&filesLock.section);
  if (event != CTRL_CLOSE_EVENT && !AnyKept()) {
    LeaveCriticalSection(&filesLock.section);
    return FALSE;
  }
  closeAction();  // closes the fresh files too, which can then be removed
  RemoveKept();
  return FALSE;
}

}  // namespace

void InstallCloseHandler(void (*onClose)()) {
  closeAction = onClose;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void KeepForRemoval(const std::wstring& path) {
  if (path.size() >= kKeptLength) {
    return;
  }
  LockFiles();
  for (int i = 0; i < kKeptSlots; ++i) {
    if (!keptUsed[i]) {
      std::memcpy(keptPaths[i], path.c_str(), (path.size() + 1) * sizeof(wchar_t));
      keptUsed[i] = true;
      break;
    }
  }
  UnlockFiles();
}

void DropFromRemoval(const std::wstring& path) {
  LockFiles();
  for (int i = 0; i < kKeptSlots; ++i) {
    if (keptUsed[i] && path == keptPaths[i]) {
      keptUsed[i] = false;
      break;
    }
  }
  UnlockFiles();
}

// The console handler takes the files lock first: it waits until the files are in place.
void BeginReplacing() {
  LockFiles();
}
void EndReplacing() {
  UnlockFiles();
}

void LockFiles() {
  EnterCriticalSection(&filesLock.section);
}
void UnlockFiles() {
  LeaveCriticalSection(&filesLock.section);
}

}  // namespace platform
