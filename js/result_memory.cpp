// The result Buffer: napi_create_buffer plus a huge-page hint and, for
// results the caller writes alone, its pages faulted in by one call.
#include "js/result_memory.h"

#include <sys/mman.h>

#include <cstdint>

#include "js/result_buffer.h"

namespace ecma::bridge {

namespace {

// Gives `advice` for the `align`-aligned part of [data, data + size): whole
// pages of the Buffer, which hold none of the host's other bytes.
[[maybe_unused]] void advise_inside(void* data, size_t size, uintptr_t align, int advice) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(data);
  const uintptr_t begin = (at + align - 1) & ~(align - 1);
  const uintptr_t end = (at + size) & ~(align - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, advice);
}

// Only a hint: a kernel without transparent huge pages (or with them
// disabled) ignores it, and the mapping stays the host's. A Buffer of more
// than one huge page often holds an aligned one (d3.js: 3.3 MB); each saves
// 512 faults of 4 KiB when the Buffer's pages are fresh.
void advise_huge_pages(void* data, size_t size) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  if (size < kHuge) return;
  advise_inside(data, size, kHuge, MADV_HUGEPAGE);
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
  advise_inside(data, size, 4096, MADV_POPULATE_WRITE);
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
