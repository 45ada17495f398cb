// Chunk management of the bump arena: new chunks double up to 64 MiB; a
// request larger than the next chunk gets a chunk of its own size.
#include "allocator/arena.h"

#include <mimalloc.h>

#include <cstdlib>

#include "allocator/fail.h"

namespace ecma {

namespace {
constexpr size_t kMaxChunk = size_t(64) << 20;
constexpr size_t kHeader = 64;  // keeps the first block 64-byte aligned

// A call's chunks are tens of MiB for large sources and mimalloc maps them
// afresh each call; touching them in 4 KiB pages costs one page fault per
// page, up to half the parse time. Large OS pages (transparent huge pages
// where the kernel has them) cut that by two orders of magnitude. The option
// belongs to the module's own mimalloc, not to the host's allocator.
const bool kLargePagesEnabled = [] {
  mi_option_enable(mi_option_large_os_pages);
  return true;
}();
}  // namespace

Arena::~Arena() {
  Chunk* c = last_;
  while (c) {
    Chunk* prev = c->prev;
    if constexpr (ECMA_ASAN) {
      std::free(c);
    } else {
      mi_free(c);
    }
    c = prev;
  }
}

void* Arena::alloc_slow(size_t size, size_t align) {
  size_t need = size + align + kHeader;
  if (need < size) fatal("arena allocation size overflow");
  size_t bytes = next_chunk_bytes_;
  while (bytes < need) bytes = bytes * 2 > bytes ? bytes * 2 : need;
  if constexpr (ECMA_ASAN) bytes = (bytes + 63) & ~size_t(63);
  void* mem = ECMA_ASAN ? std::aligned_alloc(64, bytes) : mi_malloc_aligned(bytes, 64);
  if (!mem) fatal("out of memory");
  // Nothing past the header is live until it is handed out.
  asan_poison(static_cast<char*>(mem) + kHeader, bytes - kHeader);
  Chunk* chunk = static_cast<Chunk*>(mem);
  chunk->prev = last_;
  last_ = chunk;
  chunk_bytes_ += bytes;
  if (next_chunk_bytes_ < kMaxChunk) next_chunk_bytes_ *= 2;
  uintptr_t base = reinterpret_cast<uintptr_t>(mem) + kHeader;
  uintptr_t p = (base + (align - 1)) & ~(uintptr_t(align) - 1);
  cursor_ = p + size;
  limit_ = reinterpret_cast<uintptr_t>(mem) + bytes;
  return reinterpret_cast<void*>(p);
}

void* Arena::alloc_checked(size_t size, size_t align) {
  constexpr size_t kGap = 16;
  if (align < 8) align = 8;
  if (size + kGap < size) fatal("arena allocation size overflow");
  uintptr_t p = (cursor_ + (align - 1)) & ~(uintptr_t(align) - 1);
  void* block;
  if (p + size + kGap <= limit_ && p >= cursor_) {
    cursor_ = p + size + kGap;
    block = reinterpret_cast<void*>(p);
  } else {
    block = alloc_slow(size + kGap, align);
  }
  asan_unpoison(block, size);
  return block;
}

}  // namespace ecma
