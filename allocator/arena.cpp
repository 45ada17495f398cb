// Chunk management of the bump arena: new chunks double up to 64 MiB; a
// request larger than the next chunk gets a chunk of its own size.
//
// Released chunks go to a small per-thread cache instead of straight back to
// mimalloc: a chunk of tens of MiB is otherwise unmapped on release and
// mapped afresh by the next call, which then pays a page fault (and the
// kernel's zeroing) for every page it touches again. Reusing the chunk of
// the previous call makes repeated parses of similar sources fault-free.
// The cache is per thread so that no lock is taken and worker threads never
// share chunks; it is bounded (the chunks released longest ago leave first),
// and emptied when its thread ends.
#include "allocator/arena.h"

#include <mimalloc.h>

#include <algorithm>
#include <cstdlib>

#include "allocator/fail.h"

namespace ecma {

namespace {
constexpr size_t kMaxChunk = size_t(64) << 20;
constexpr size_t kHeader = 64;  // keeps the first block 64-byte aligned

// A call's chunks are tens of MiB for large sources; touching fresh ones in
// 4 KiB pages costs one page fault per page, up to half the parse time.
// Large OS pages (transparent huge pages where the kernel has them) cut that
// by two orders of magnitude for the chunks the cache cannot serve. The
// option belongs to the module's own mimalloc, not to the host's allocator.
const bool kLargePagesEnabled = [] {
  mi_option_enable(mi_option_large_os_pages);
  return true;
}();

// Under the sanitizer chunks come from the C heap, so that it tracks them as
// blocks of their own; otherwise from the module's mimalloc.
void* alloc_chunk_memory(size_t bytes) {
  return ECMA_ASAN ? std::aligned_alloc(64, bytes) : mi_malloc_aligned(bytes, 64);
}

void free_chunk_memory(void* mem) {
  if constexpr (ECMA_ASAN) {
    std::free(mem);
  } else {
    mi_free(mem);
  }
}

struct CachedChunk {
  CachedChunk* next;
  size_t bytes;
};

// Released chunks of this thread, the most recently released first (a
// handful at most).
struct ChunkCache {
  CachedChunk* head = nullptr;
  size_t bytes = 0;
  size_t count = 0;

  ~ChunkCache() { trim(0, 0); }

  // Frees the chunks released longest ago until at most `keep_bytes` and
  // `keep_count` remain.
  void trim(size_t keep_bytes, size_t keep_count) {
    while (head && (bytes > keep_bytes || count > keep_count)) {
      CachedChunk** oldest = &head;
      while ((*oldest)->next) oldest = &(*oldest)->next;
      CachedChunk* c = *oldest;
      *oldest = nullptr;
      bytes -= c->bytes;
      --count;
      free_chunk_memory(c);
    }
  }
};

static_assert(sizeof(CachedChunk) <= kHeader, "the cache link lives in the chunk header");

thread_local ChunkCache chunk_cache;

// The smallest cached chunk of at least `bytes`, unlinked; nullptr if none.
void* take_cached(size_t bytes, size_t& got) {
  CachedChunk** best = nullptr;
  for (CachedChunk** link = &chunk_cache.head; *link; link = &(*link)->next)
    if ((*link)->bytes >= bytes && (!best || (*link)->bytes < (*best)->bytes)) best = link;
  if (!best) return nullptr;
  CachedChunk* c = *best;
  *best = c->next;
  chunk_cache.bytes -= c->bytes;
  --chunk_cache.count;
  got = c->bytes;
  return c;
}

void release_chunk(void* mem, size_t bytes) {
  ChunkCache& cache = chunk_cache;
  if (bytes > kArenaCacheBytes) {
    free_chunk_memory(mem);
    return;
  }
  // A cached chunk holds nothing live: a stale read into it is reported.
  asan_poison(static_cast<char*>(mem) + kHeader, bytes - kHeader);
  // The chunks released longest ago make room for the one released now,
  // whatever their number: the next call most likely resembles the last
  // one. (A full cache once turned the chunk away instead, so a large
  // source parsed after a few small ones mapped fresh memory on every call.)
  cache.trim(kArenaCacheBytes - bytes, kArenaCacheChunks - 1);
  auto* c = static_cast<CachedChunk*>(mem);
  c->next = cache.head;
  c->bytes = bytes;
  cache.head = c;
  cache.bytes += bytes;
  ++cache.count;
}
}  // namespace

size_t arena_cached_bytes() { return chunk_cache.bytes; }

void arena_release_cache() { chunk_cache.trim(0, 0); }

Arena::~Arena() {
  Chunk* c = last_;
  while (c) {
    Chunk* prev = c->prev;
    release_chunk(c, c->bytes);
    c = prev;
  }
}

void* Arena::alloc_slow(size_t size, size_t align) {
  const bool huge = size >= kHugeBlock;
  auto next_huge_page = [&](uintptr_t end) { return std::min(limit_, (end + (kHugeBlock - 1)) & ~uintptr_t(kHugeBlock - 1)); };
  if (huge) {
    const uintptr_t p = (cursor_ + (align - 1)) & ~(uintptr_t(align) - 1);
    if (p >= cursor_ && p + size <= limit_ && p + size >= p) {
      cursor_ = next_huge_page(p + size);
      return reinterpret_cast<void*>(p);
    }
  }
  size_t need = size + align + kHeader;
  if (need < size) fatal("arena allocation size overflow");
  size_t bytes = next_chunk_bytes_;
  while (bytes < need) bytes = bytes * 2 > bytes ? bytes * 2 : need;
  if constexpr (ECMA_ASAN) bytes = (bytes + 63) & ~size_t(63);
  void* mem = take_cached(bytes, bytes);
  if (!mem) mem = alloc_chunk_memory(bytes);
  if (!mem) fatal("out of memory");
  // Nothing past the header is live until it is handed out.
  asan_poison(static_cast<char*>(mem) + kHeader, bytes - kHeader);
  Chunk* chunk = static_cast<Chunk*>(mem);
  chunk->prev = last_;
  chunk->bytes = bytes;
  last_ = chunk;
  chunk_bytes_ += bytes;
  if (next_chunk_bytes_ < kMaxChunk) next_chunk_bytes_ *= 2;
  uintptr_t base = reinterpret_cast<uintptr_t>(mem) + kHeader;
  uintptr_t p = (base + (align - 1)) & ~(uintptr_t(align) - 1);
  cursor_ = p + size;
  limit_ = reinterpret_cast<uintptr_t>(mem) + bytes;
  if (huge) cursor_ = next_huge_page(cursor_);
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
