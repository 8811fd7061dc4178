// The console closing is SIGHUP here. It is taken by a thread of its own with sigwait, so the
// flush runs as ordinary code and can wait for the files lock: a write that the main thread has
// under way finishes first, and none starts after.
//
// The other signals that end a process remove the fresh files in the handler itself (unlink is
// safe there), then end the process by their default action.
#include "platform/posix/close_signal.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/platform.h"

namespace platform {

namespace {

pthread_mutex_t filesLock = PTHREAD_MUTEX_INITIALIZER;
void (*closeAction)() = nullptr;

// Room for the fresh files under way; a run has two at most. Only the working thread notes
// and drops them; a handler only reads.
constexpr int kKeptSlots = 8;
constexpr std::size_t kKeptLength = 4096;
char keptPaths[kKeptSlots][kKeptLength];
std::atomic<bool> keptUsed[kKeptSlots];

void RemoveKept() {
  for (int i = 0; i < kKeptSlots; ++i) {
    if (keptUsed[i].load()) {
      ::unlink(keptPaths[i]);
    }
  }
}

// A signal that came while files were put in place, to act when they are.
std::atomic<bool> replacing{false};
std::atomic<int> deferred{0};

extern "C" void OnEndingSignal(int sig) {
  if (replacing.load()) {
    deferred.store(sig);
    return;  // SA_RESETHAND has put back the default action, for EndReplacing to raise
  }
  RemoveKept();
  // SA_RESETHAND has put back the default action, and SA_NODEFER lets it act at once.
  ::raise(sig);
}

void InstallEndingSignals() {
  for (int sig : {SIGINT, SIGTERM, SIGQUIT, SIGXFSZ}) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) {
      continue;  // a signal the caller has us ignore stays ignored
    }
    struct sigaction act {};
    act.sa_handler = OnEndingSignal;
    sigemptyset(&act.sa_mask);
    act.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
    ::sigaction(sig, &act, nullptr);
  }
}

void* WaitForHangup(void*) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGHUP);
  int sig = 0;
  while (sigwait(&set, &sig) != 0) {
  }
  pthread_mutex_lock(&filesLock);
  closeAction();
  RemoveKept();
  // End the process the way the signal would have ended it.
  signal(SIGHUP, SIG_DFL);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGHUP);
  return nullptr;
}

}  // namespace

void KeepForRemoval(const std::string& path) {
  if (path.size() >= kKeptLength) {
    return;
  }
  for (int i = 0; i < kKeptSlots; ++i) {
    if (!keptUsed[i].load()) {
      std::memcpy(keptPaths[i], path.c_str(), path.size() + 1);
      keptUsed[i].store(true);
      return;
    }
  }
}

void DropFromRemoval(const std::string& path) {
  for (int i = 0; i < kKeptSlots; ++i) {
    if (keptUsed[i].load() && path == keptPaths[i]) {
      keptUsed[i].store(false);
      return;
    }
  }
}

void InstallCloseHandler(void (*onClose)()) {
  closeAction = onClose;
  InstallEndingSignals();
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  pthread_t thread;
  if (pthread_create(&thread, nullptr, WaitForHangup, nullptr) == 0) {
    pthread_detach(thread);
  }
}

void BeginReplacing() {
  pthread_mutex_lock(&filesLock);
  replacing.store(true);
}

void EndReplacing() {
  replacing.store(false);
  pthread_mutex_unlock(&filesLock);
  if (const int sig = deferred.exchange(0); sig != 0) {
    RemoveKept();
    ::raise(sig);
  }
}

void LockFiles() {
  pthread_mutex_lock(&filesLock);
}
void UnlockFiles() {
  pthread_mutex_unlock(&filesLock);
}

}  // namespace platform
