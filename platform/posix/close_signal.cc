// The console closing is SIGHUP here. It is taken by a thread of its own with sigwait, so the
// flush runs as ordinary code and can wait for the files lock: a write that the main thread has
// under way finishes first, and none starts after.
#include <pthread.h>
#include <signal.h>

#include "platform/platform.h"

namespace platform {

namespace {

pthread_mutex_t filesLock = PTHREAD_MUTEX_INITIALIZER;
void (*closeAction)() = nullptr;

void* WaitForHangup(void*) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGHUP);
  int sig = 0;
  while (sigwait(&set, &sig) != 0) {
  }
  pthread_mutex_lock(&filesLock);
  closeAction();
  // End the process the way the signal would have ended it.
  signal(SIGHUP, SIG_DFL);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGHUP);
  return nullptr;
}

}  // namespace

void InstallCloseHandler(void (*onClose)()) {
  closeAction = onClose;
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  pthread_t thread;
  if (pthread_create(&thread, nullptr, WaitForHangup, nullptr) == 0) {
    pthread_detach(thread);
  }
}

void LockFiles() {
  pthread_mutex_lock(&filesLock);
}
void UnlockFiles() {
  pthread_mutex_unlock(&filesLock);
}

}  // namespace platform
