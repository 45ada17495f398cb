// The call's bump arena.
//
// Everything that must outlive the parser and reach the tree (node store,
// extra data, string-pool bytes, comments, semantic tables) is carved out of
// one arena per call and released at once when the call ends. Allocation is a
// pointer bump; chunks come from mimalloc and grow geometrically so that a
// large source needs few of them. Nothing is ever freed individually.
// Released chunks are kept in a bounded per-thread cache for the next arena
// (see arena.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "allocator/asan.h"

namespace ecma {

// Bounds of the per-thread cache of released chunks: at most this many
// chunks and bytes stay mapped between calls. The byte bound holds a call
// that parses a large source (a full 64 MiB chunk) together with the chunk
// of its semantic analysis (about 24 bytes per node), so that neither of
// the next call's two arenas maps fresh memory.
inline constexpr size_t kArenaCacheChunks = 4;
inline constexpr size_t kArenaCacheBytes = size_t(96) << 20;

// Bytes of released chunks this thread keeps for reuse, and a way to give
// them back to mimalloc (tests, and hosts that want the memory now).
size_t arena_cached_bytes();
void arena_release_cache();

class Arena {
 public:
  Arena() = default;
  explicit Arena(size_t first_chunk_bytes) : next_chunk_bytes_(first_chunk_bytes) {}
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena();

  // `align` must be a power of two no larger than 4096.
  [[gnu::always_inline]] inline void* alloc(size_t size, size_t align) {
    if constexpr (ECMA_ASAN) return alloc_checked(size, align);
    uintptr_t p = (cursor_ + (align - 1)) & ~(uintptr_t(align) - 1);
    if (p + size <= limit_ && p >= cursor_ && size < kHugeBlock) [[likely]] {
      cursor_ = p + size;
      return reinterpret_cast<void*>(p);
    }
    return alloc_slow(size, align);
  }

  // After a block of at least this size (a pre-sized vector: the node store,
  // extra data) the next block starts on a huge-page boundary. Chunks sit on
  // huge pages where the kernel has them, and a huge page is resident in
  // full once any byte of it is written: the next block made the page
  // holding the end of such a vector's unused room resident. The padding is
  // address space only.
  static constexpr size_t kHugeBlock = size_t(2) << 20;

  template <class T>
  T* alloc_array(size_t n) {
    return static_cast<T*>(alloc(n * sizeof(T), alignof(T)));
  }

  // Bytes handed out from chunks, for tests and benchmarks.
  size_t chunk_bytes() const { return chunk_bytes_; }

 private:
  [[gnu::noinline]] void* alloc_slow(size_t size, size_t align);
  // Under AddressSanitizer: each block starts on its own 8-byte granule and
  // is followed by a poisoned gap, so a read past its end is reported.
  [[gnu::noinline]] void* alloc_checked(size_t size, size_t align);

  struct Chunk {
    Chunk* prev;
    size_t bytes;  // the chunk's full size, header included
  };
  // Before the first chunk the cursor sits past the limit, so every request
  // (a zero-byte one too) takes the slow path and gets a real address.
  uintptr_t cursor_ = 1;
  uintptr_t limit_ = 0;
  Chunk* last_ = nullptr;
  size_t next_chunk_bytes_ = 64 * 1024;
  size_t chunk_bytes_ = 0;
};

}  // namespace ecma
