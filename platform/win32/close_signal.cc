// The console closing is CTRL_CLOSE_EVENT, delivered on a thread that the system starts for
// it. The handler takes the files lock, so a write that the main thread has under way finishes
// first, runs the close action, and keeps the lock, so that no write starts after. It then lets
// the system's default handling end the process, as it would have without the handler. Every
// other event (Ctrl+C, Ctrl+Break) is passed on untouched and ends the process as usual.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

namespace {

// A critical section must be initialised before use. This object is made before main runs,
// while the process has one thread, and no file is opened before main.
struct FilesLock {
  CRITICAL_SECTION section;
  FilesLock() { InitializeCriticalSection(&section); }
};
FilesLock filesLock;

void (*closeAction)() = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  EnterCriticalSection(&filesLock.section);
  closeAction();
  return FALSE;
}

}  // namespace

void InstallCloseHandler(void (*onClose)()) {
  closeAction = onClose;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void LockFiles() {
  EnterCriticalSection(&filesLock.section);
}
void UnlockFiles() {
  LeaveCriticalSection(&filesLock.section);
}

}  // namespace platform
