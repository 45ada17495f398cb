// The result Buffer: napi_create_buffer plus a huge-page hint.
#include "js/result_memory.h"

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

}  // namespace

napi_status create_result_buffer(napi_env env, size_t size, void** data, napi_value* value) {
  napi_status status = napi::api.napi_create_buffer(env, size, data, value);
  if (status == napi_ok) advise_huge_pages(*data, size);
  return status;
}

}  // namespace ecma::bridge
