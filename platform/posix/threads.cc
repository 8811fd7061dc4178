// A second thread for work that splits in two: POSIX threads.
#include <pthread.h>
#include <unistd.h>

#include "platform/platform.h"

namespace platform {

namespace {

void* RunWork(void* work) {
  (*static_cast<const std::function<void()>*>(work))();
  return nullptr;
}

}  // namespace

int ProcessorCount() {
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count < 1 ? 1 : count > 4096 ? 4096 : static_cast<int>(count);
}

bool TryRunSideBySide(const std::function<void()>& side, const std::function<void()>& own) {
  pthread_t thread;
  // The thread only reads `side`; pthread_create takes its argument as a plain pointer.
  if (pthread_create(&thread, nullptr, RunWork, const_cast<std::function<void()>*>(&side)) != 0) {
    return false;
  }
  own();
  pthread_join(thread, nullptr);
  return true;
}

}  // namespace platform
