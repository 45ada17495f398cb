// Heap containers of the module: every heap allocation goes through mimalloc
// explicitly (the host's global malloc and operator new stay untouched).
#pragma once

#include <mimalloc.h>

#include <vector>

namespace ecma {

template <class T>
using HeapAllocator = mi_stl_allocator<T>;

template <class T>
using HeapVec = std::vector<T, HeapAllocator<T>>;

}  // namespace ecma
