// Bulk memory on Windows: committed virtual memory, zero-filled by the system. Large pages
// need a privilege that ordinary users lack, so plain pages are used.
#include <windows.h>

#include "platform/platform.h"

namespace platform {

void* AllocatePages(std::size_t bytes) {
  if (bytes == 0) {
    return nullptr;
  }
  return ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void FreePages(void* memory, std::size_t bytes) {
  static_cast<void>(bytes);
  if (memory != nullptr) {
    ::VirtualFree(memory, 0, MEM_RELEASE);
  }
}

}  // namespace platform
