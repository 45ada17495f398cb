// Host Buffers for results.
//
// A result is fresh memory on most calls: the host collects dead results in
// batches (about 32 MB of young Buffers at a time) and its allocator gives a
// batch freed at the top of its heap, or any block above its mmap threshold,
// back to the kernel, which then faults in and zeroes every page the writer
// touches (7000 faults of 4 KiB per call for a 9 MB source). The Buffer still
// comes from napi_create_buffer, but its 2 MiB-aligned interior (from one
// huge page up) is marked for transparent huge pages before the first write,
// which turns those faults into a few hundred at the unaligned ends.
//
// Recycling result memory through external Buffers was measured and left
// out: the host runs the finalizers of external Buffers from its event loop,
// not inside garbage collection, so a synchronous loop of calls gets no
// block back until it ends, and every block in flight raises the peak
// memory above what the host's own Buffers reach (they are freed by the
// collection itself). A weak reference cleared by the collection is no
// proof either: a transferred ArrayBuffer keeps the bytes alive.
#pragma once

#include <cstddef>

#include "js/napi/binding.h"

namespace ecma::bridge {

// Same contract as napi_create_buffer: on napi_ok, `*value` is a Buffer of
// exactly `size` bytes whose writable bytes start at `*data` (not zeroed).
napi_status create_result_buffer(napi_env env, size_t size, void** data, napi_value* value);

}  // namespace ecma::bridge
