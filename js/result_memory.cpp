// Result blocks: per-thread pools, external Buffers and the fallback path.
//
// Each block carries a small header naming its pool and capacity, so the
// finalizer needs no allocation of its own. A pool is reference counted by
// its owning thread and by every block out in the host: a finalizer that runs
// after the owning thread let go (environment teardown) still finds it, and
// frees the block instead of pooling it. A mutex guards the pool because the
// host does not promise on which thread a finalizer runs; the lock is taken
// once per call and never contended in practice.
#include "js/result_memory.h"

#include <sys/mman.h>

#include <mimalloc.h>

#include <cstdint>
#include <mutex>

#include "allocator/fail.h"

namespace ecma::bridge {

using napi::api;

namespace {

constexpr size_t kBlockHeader = 64;  // keeps the Buffer's bytes 64-byte aligned
constexpr size_t kBlockGranule = size_t(1) << 20;

// Fresh memory for a large result: asking for transparent huge pages on the
// 2 MiB-aligned interior before the first write turns one page fault per
// 4 KiB into one per 2 MiB. Only a hint: a kernel without THP ignores it.
void advise_huge_pages(void* data, size_t size) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  if (size < 2 * kHuge) return;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kHuge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

struct ResultPool;

struct BlockHeader {
  ResultPool* pool;
  size_t cap;  // usable bytes after the header
  uint8_t* data() { return reinterpret_cast<uint8_t*>(this) + kBlockHeader; }
};
static_assert(sizeof(BlockHeader) <= kBlockHeader);

struct ResultPool {
  std::mutex lock;
  size_t refs = 1;           // the owning thread, plus one per block out; under `lock`
  bool owner_alive = true;   // cleared when the owning thread ends; under `lock`
  bool externals_refused = false;  // the host answered NoExternalBuffersAllowed; owner thread only
  size_t outstanding = 0;    // capacity of the blocks out; under `lock`
  BlockHeader* pooled[kMaxPooledResultBlocks] = {};  // under `lock`
  size_t pooled_count = 0;
  size_t pooled_bytes = 0;
};

void free_block(BlockHeader* b) { mi_free(b); }

// Drops one reference; the last one frees the pool. Called without the lock.
void unref(ResultPool* pool) {
  bool last;
  {
    std::lock_guard<std::mutex> guard(pool->lock);
    last = --pool->refs == 0;
  }
  if (last) delete pool;
}

// The block of a Buffer the host released (or that never reached the host).
void give_back(BlockHeader* b) {
  ResultPool* pool = b->pool;
  {
    std::lock_guard<std::mutex> guard(pool->lock);
    pool->outstanding -= b->cap;
    if (pool->owner_alive && pool->pooled_count < kMaxPooledResultBlocks &&
        pool->pooled_bytes + b->cap <= kMaxPooledResultBytes) {
      pool->pooled[pool->pooled_count++] = b;
      pool->pooled_bytes += b->cap;
      b = nullptr;
    }
  }
  if (b) free_block(b);
  unref(pool);
}

void finalize_block(napi_env, void* data, void*) {
  give_back(reinterpret_cast<BlockHeader*>(static_cast<uint8_t*>(data) - kBlockHeader));
}

// This thread's pool, made on first use and let go when the thread ends.
struct PoolOwner {
  ResultPool* pool = nullptr;

  ResultPool& get() {
    if (!pool) pool = new ResultPool();
    return *pool;
  }
  ~PoolOwner() {
    if (!pool) return;
    BlockHeader* drop[kMaxPooledResultBlocks];
    size_t n;
    {
      std::lock_guard<std::mutex> guard(pool->lock);
      pool->owner_alive = false;
      n = pool->pooled_count;
      for (size_t i = 0; i < n; ++i) drop[i] = pool->pooled[i];
      pool->pooled_count = 0;
      pool->pooled_bytes = 0;
    }
    for (size_t i = 0; i < n; ++i) free_block(drop[i]);
    unref(pool);
  }
};

thread_local PoolOwner pool_owner;

// A block of at least `size` bytes for the caller, or nullptr when the
// thread's outstanding bound would be passed. Pooled blocks are taken best
// fit, but not when more than twice as large (the memory would idle).
BlockHeader* take_block(ResultPool& pool, size_t size) {
  const size_t fresh_cap = (size + kBlockGranule - 1) & ~(kBlockGranule - 1);
  {
    std::lock_guard<std::mutex> guard(pool.lock);
    size_t best = pool.pooled_count;
    for (size_t i = 0; i < pool.pooled_count; ++i) {
      const size_t cap = pool.pooled[i]->cap;
      if (cap >= size && cap <= 2 * fresh_cap && (best == pool.pooled_count || cap < pool.pooled[best]->cap))
        best = i;
    }
    if (best != pool.pooled_count) {
      BlockHeader* b = pool.pooled[best];
      if (pool.outstanding + b->cap > kMaxOutstandingResultBytes) return nullptr;
      pool.pooled[best] = pool.pooled[--pool.pooled_count];
      pool.pooled_bytes -= b->cap;
      pool.outstanding += b->cap;
      ++pool.refs;
      return b;
    }
    if (pool.outstanding + fresh_cap > kMaxOutstandingResultBytes) return nullptr;
    pool.outstanding += fresh_cap;
    ++pool.refs;
  }
  void* mem = mi_malloc_aligned(kBlockHeader + fresh_cap, 64);
  if (!mem) fatal("out of memory");
  auto* b = static_cast<BlockHeader*>(mem);
  b->pool = &pool;
  b->cap = fresh_cap;
  advise_huge_pages(b->data(), fresh_cap);
  return b;
}

}  // namespace

napi_status create_result_buffer(napi_env env, size_t size, void** data, napi_value* value) {
  ResultPool& pool = pool_owner.get();
  if (size >= kMinRecycledResultBytes && !pool.externals_refused) {
    if (BlockHeader* b = take_block(pool, size)) {
      napi_status status = api.napi_create_external_buffer(env, size, b->data(), finalize_block, nullptr, value);
      if (status == napi_ok) {
        *data = b->data();
        return napi_ok;
      }
      // Not handed to the host: the block goes straight back. Any failure
      // other than a refusal is left for the ordinary path to report.
      if (status == napi_no_external_buffers_allowed) pool.externals_refused = true;
      give_back(b);
    }
  }
  napi_status status = api.napi_create_buffer(env, size, data, value);
  if (status == napi_ok) advise_huge_pages(*data, size);
  return status;
}

ResultPoolStats result_pool_stats() {
  ResultPool& pool = pool_owner.get();
  std::lock_guard<std::mutex> guard(pool.lock);
  return {pool.pooled_bytes, pool.outstanding};
}

}  // namespace ecma::bridge
