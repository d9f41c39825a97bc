#include "platform/memory.hpp"

#include <cstdlib>  // defines __GLIBC__ when the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vorne::platform {

void keep_freed_memory_for_reuse() {
#if defined(__GLIBC__)
  // The heap grows by this much at a time and keeps this much free when it shrinks.
  constexpr int kPaddingBytes = 64 * 1024 * 1024;
  mallopt(M_TOP_PAD, kPaddingBytes);
#endif
}

}  // namespace vorne::platform
