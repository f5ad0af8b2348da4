#include "platform/Memory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {
void SetUpHeap() {
#ifdef __GLIBC__
    mallopt(M_TOP_PAD, 64 << 20);                  // a pad kept at the heap's top for printing
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);  // freed memory kept for reuse, up to this
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}
}  // namespace platform
