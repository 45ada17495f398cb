// Host Buffers for results, over memory the module recycles.
//
// A result of several MiB in a Buffer from napi_create_buffer is fresh
// memory on most calls: the kernel faults in and zeroes every page the
// writer touches, about a tenth of a call for a 9 MB source. Large results
// are therefore written into blocks of this module and handed to the host
// as external Buffers; when the host releases such a Buffer, its finalizer
// returns the block to the pool of the thread that made it, and a later call
// writes into memory that is already mapped.
//
// The host runs those finalizers from its event loop, not inside garbage
// collection, so a script calling parseSync in a tight synchronous loop gets
// no block back until the loop yields. The bytes handed out and not yet
// returned are therefore bounded; past that bound, for small results, and
// where the host refuses external buffers (NoExternalBuffersAllowed), the
// Buffer comes from napi_create_buffer as before.
#pragma once

#include <cstddef>

#include "js/napi/binding.h"

namespace ecma::bridge {

// Results below this size take napi_create_buffer: the host's allocator
// serves them from warm memory, and an external Buffer costs a finalizer.
inline constexpr size_t kMinRecycledResultBytes = size_t(1) << 20;
// Per thread: blocks handed out and not yet returned by their finalizer.
inline constexpr size_t kMaxOutstandingResultBytes = size_t(64) << 20;
// Per thread: returned blocks kept for reuse.
inline constexpr size_t kMaxPooledResultBlocks = 4;
inline constexpr size_t kMaxPooledResultBytes = size_t(128) << 20;

// Same contract as napi_create_buffer: on napi_ok, `*value` is a Buffer of
// exactly `size` bytes whose writable bytes start at `*data` (not zeroed).
napi_status create_result_buffer(napi_env env, size_t size, void** data, napi_value* value);

// Introspection for tests: this thread's pooled and outstanding bytes.
struct ResultPoolStats {
  size_t pooled_bytes;
  size_t outstanding_bytes;
};
ResultPoolStats result_pool_stats();

}  // namespace ecma::bridge
