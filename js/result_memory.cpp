// The result Buffer: napi_create_buffer, then for the pages the host has not
// backed with memory yet a huge-page hint and, for results the caller writes
// alone, one call that faults them in.
#include "js/result_memory.h"

#include <sys/mman.h>

#include <cstdint>

#include "js/result_buffer.h"

namespace ecma::bridge {

namespace {

constexpr uintptr_t kPage = 4096;

// The whole pages of [data, data + size): they hold none of the host's
// other bytes, so advice given to them touches the Buffer alone.
struct Inside {
  uintptr_t begin;
  uintptr_t end;
};
Inside inside(void* data, size_t size, uintptr_t align) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(data);
  return {(at + align - 1) & ~(align - 1), (at + size) & ~(align - 1)};
}

void advise(uintptr_t begin, uintptr_t end, int advice) {
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, advice);
}

// Results below this size are checked page by page before any advice (one
// byte per page, 4 KiB on the stack); larger ones get the advice unchecked.
constexpr size_t kCheckedResultBytes = kParallelCopyResultBytes;

// The part of the Buffer's whole pages that is not yet backed by memory,
// from its first such page to its last: empty when the host hands back
// memory it used before, as it does on most calls of a loop. Advice for
// backed pages only costs: populating them walks every page (4% of a call
// on a 0.5 MB source here), and the huge-page hint changes the host's
// mapping for nothing. Where residency cannot be read the whole inside
// counts as fresh.
Inside fresh_part(Inside pages) {
  if (pages.end <= pages.begin) return pages;
#if defined(__linux__)
  const size_t count = (pages.end - pages.begin) / kPage;
  unsigned char resident[kCheckedResultBytes / kPage];
  if (count > sizeof resident || mincore(reinterpret_cast<void*>(pages.begin), pages.end - pages.begin, resident) != 0)
    return pages;
  size_t first = 0;
  while (first < count && (resident[first] & 1)) ++first;
  if (first == count) return {pages.begin, pages.begin};
  size_t last = count;
  while (resident[last - 1] & 1) --last;
  return {pages.begin + first * kPage, pages.begin + last * kPage};
#else
  return pages;
#endif
}

}  // namespace

napi_status create_result_buffer(napi_env env, size_t size, void** data, napi_value* value) {
  napi_status status = napi::api.napi_create_buffer(env, size, data, value);
  if (status != napi_ok) return status;
  const Inside fresh = fresh_part(inside(*data, size, kPage));
  if (fresh.end <= fresh.begin) return status;  // all backed, or no whole page
#ifdef MADV_HUGEPAGE
  // Only a hint: a kernel without transparent huge pages (or with them
  // disabled) ignores it. The fresh part of a Buffer of more than one huge
  // page often holds an aligned one (d3.js: 3.3 MB); each saves 512 faults
  // of 4 KiB.
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  if (size >= kHuge) {
    const Inside huge = inside(reinterpret_cast<void*>(fresh.begin), fresh.end - fresh.begin, kHuge);
    advise(huge.begin, huge.end, MADV_HUGEPAGE);
  }
#endif
#ifdef MADV_POPULATE_WRITE
  // A result that the calling thread writes alone has its fresh pages
  // faulted in by one call instead of one trap per page as the writer first
  // touches them (a 1 MB result: about 240 traps, a fifth of its call's
  // time beyond the parse). Larger results are faulted in by the copy
  // helpers, in parallel. Nothing is written: a kernel without the advice
  // refuses it and the writer faults the pages in as before.
  if (size < kParallelCopyResultBytes) advise(fresh.begin, fresh.end, MADV_POPULATE_WRITE);
#endif
  return status;
}

}  // namespace ecma::bridge
