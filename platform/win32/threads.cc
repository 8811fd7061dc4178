// A second thread for work that splits in two: a thread started through the C runtime, so that
// the runtime's own state for it is set up and released.
#include <process.h>
#include <windows.h>

#include "platform/platform.h"

namespace platform {

namespace {

unsigned __stdcall RunWork(void* work) {
  (*static_cast<const std::function<void()>*>(work))();
  return 0;
}

}  // namespace

int ProcessorCount() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors < 1 ? 1 : static_cast<int>(info.dwNumberOfProcessors);
}

bool TryRunSideBySide(const std::function<void()>& side, const std::function<void()>& own) {
  // The thread only reads `side`; _beginthreadex takes its argument as a plain pointer.
  const std::uintptr_t started =
      _beginthreadex(nullptr, 0, RunWork, const_cast<std::function<void()>*>(&side), 0, nullptr);
  if (started == 0) {
    return false;
  }
  const auto thread = reinterpret_cast<HANDLE>(started);
  own();
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return true;
}

}  // namespace platform
