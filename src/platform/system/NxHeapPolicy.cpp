#include "platform/system/NxHeapPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Freed memory above this much at the top of the heap goes back to the system (the library's
// default is 128 KB, raised as large blocks come and go).
constexpr int kKeptFreeBytes = 64 * 1024 * 1024;
// Blocks from this size on get pages of their own. Fixing the threshold above stops the library
// raising this one as it goes, so it is set too: a strategy's record buffers (several MB) stay
// in the heap and are reused from one open to the next.
constexpr int kOwnPagesFromBytes = 32 * 1024 * 1024;

} // namespace

void NxKeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // A refusal leaves the library's own policy in place: each open is slower, nothing is lost.
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFromBytes);
#endif
}
