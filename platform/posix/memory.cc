// Bulk memory on POSIX: anonymous mappings, aligned to 2 MiB and marked for transparent huge
// pages, so that a first touch costs one fault per 2 MiB rather than one per 4 KiB.
#include <sys/mman.h>

#include <cstdint>

#include "platform/platform.h"

namespace platform {

namespace {
// Whole huge pages, so that no mapping ends inside one.
std::size_t Rounded(std::size_t bytes) {
  return (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
}
}  // namespace

void* AllocatePages(std::size_t bytes) {
  if (bytes == 0 || bytes > SIZE_MAX - 2 * kHugePageBytes) {
    return nullptr;
  }
  bytes = Rounded(bytes);
  // Map one huge page more than asked, then give back the ends so the rest is aligned.
  const std::size_t span = bytes + kHugePageBytes;
  void* mapped = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) {
    return nullptr;
  }
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned =
      (start + kHugePageBytes - 1) & ~(std::uintptr_t{kHugePageBytes} - 1);
  const std::size_t head = aligned - start;
  if (head > 0) {
    ::munmap(mapped, head);
  }
  const std::size_t tail = span - head - bytes;
  if (tail > 0) {
    ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  }
  void* memory = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  (void)::madvise(memory, bytes, MADV_HUGEPAGE);
#endif
  return memory;
}

void FreePages(void* memory, std::size_t bytes) {
  if (memory != nullptr) {
    ::munmap(memory, Rounded(bytes));
  }
}

}  // namespace platform
