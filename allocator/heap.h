// Heap containers of the module: every heap allocation goes through mimalloc
// explicitly (the host's global malloc and operator new stay untouched).
// Under AddressSanitizer they use malloc instead, whose blocks the sanitizer
// tracks one by one (see asan.h).
#pragma once

#include <mimalloc.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "allocator/asan.h"

namespace ecma {

#if ECMA_ASAN
template <class T>
using HeapAllocator = std::allocator<T>;
#else
template <class T>
using HeapAllocator = mi_stl_allocator<T>;
#endif

// Raw heap bytes, for the few owners that are not containers.
inline void* heap_alloc(size_t n) { return ECMA_ASAN ? std::malloc(n) : mi_malloc(n); }
inline void heap_free(void* p) { ECMA_ASAN ? std::free(p) : mi_free(p); }

template <class T>
using HeapVec = std::vector<T, HeapAllocator<T>>;

}  // namespace ecma
