// Whether AddressSanitizer is on, and the calls that tell it which bytes of a
// pool are live.
//
// The allocator hands out memory from its own pools (mimalloc's pages, the
// arena's chunks), which the sanitizer sees as one large live block: a read
// past a table's end into the next table would go unnoticed. Under the
// sanitizer, heap blocks therefore come from malloc, and the arena poisons
// its chunks and unpoisons each allocation with a gap after it.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ECMA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ECMA_ASAN 1
#endif
#endif
#ifndef ECMA_ASAN
#define ECMA_ASAN 0
#endif

#if ECMA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace ecma {

inline void asan_poison(const void* p, size_t n) {
#if ECMA_ASAN
  __asan_poison_memory_region(p, n);
#else
  (void)p, (void)n;
#endif
}

inline void asan_unpoison(const void* p, size_t n) {
#if ECMA_ASAN
  __asan_unpoison_memory_region(p, n);
#else
  (void)p, (void)n;
#endif
}

}  // namespace ecma
