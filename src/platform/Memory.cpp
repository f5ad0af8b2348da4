#include "platform/Memory.h"

#include <malloc.h>

namespace platform {
void KeepFreedMemoryForReuse() {
    constexpr int kKeep = 256 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kKeep);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
}
}  // namespace platform
