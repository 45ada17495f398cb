// The result Buffer: napi_create_buffer plus a huge-page hint and, for
// results the caller writes alone, its pages faulted in by one call.
#include "js/result_memory.h"

#include "js/result_buffer.h"

#include <sys/mman.h>

#include <cstdint>

namespace ecma::bridge {

namespace {

// Only a hint: a kernel without transparent huge pages (or with them
// disabled) ignores it, and the mapping stays the host's. A Buffer of more
// than one huge page often holds an aligned one (d3.js: 3.3 MB); each saves
// 512 faults of 4 KiB when the Buffer's pages are fresh.
void advise_huge_pages(void* data, size_t size) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  if (size < kHuge) return;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kHuge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

// The whole pages inside a result that the calling thread writes alone,
// faulted in by one madvise instead of one trap per page as the writer
// first touches them (a 1 MB result: about 240 traps, a fifth of its
// call's time beyond the parse). Larger results are faulted in by the copy
// helpers, in parallel. Nothing is written: a kernel without the advice
// refuses it and the writer faults the pages in as before.
void populate_pages(void* data, size_t size) {
#ifdef MADV_POPULATE_WRITE
  if (size >= kParallelCopyResultBytes) return;
  constexpr uintptr_t kPage = 4096;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kPage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

}  // namespace

napi_status create_result_buffer(napi_env env, size_t size, void** data, napi_value* value) {
  napi_status status = napi::api.napi_create_buffer(env, size, data, value);
  if (status == napi_ok) {
    advise_huge_pages(*data, size);
    populate_pages(*data, size);
  }
  return status;
}

}  // namespace ecma::bridge
