// Host Buffers for results.
//
// A result of several MiB is fresh memory on most calls: the host's
// allocator maps it anew, and the kernel faults in and zeroes every page the
// writer touches (5000 faults of 4 KiB per call for a 9 MB source, a tenth
// of the call). The Buffer still comes from napi_create_buffer, but its
// 2 MiB-aligned interior is marked for transparent huge pages before the
// first write, which turns those faults into a few dozen.
//
// Recycling result memory through external Buffers was measured and left
// out: the host runs the finalizers of external Buffers from its event loop,
// not inside garbage collection, so a synchronous loop of calls gets no
// block back until it ends, and every block in flight raises the peak
// memory above what the host's own Buffers reach (they are freed by the
// collection itself).
#pragma once

#include <cstddef>

#include "js/napi/binding.h"

namespace ecma::bridge {

// Same contract as napi_create_buffer: on napi_ok, `*value` is a Buffer of
// exactly `size` bytes whose writable bytes start at `*data` (not zeroed).
napi_status create_result_buffer(napi_env env, size_t size, void** data, napi_value* value);

}  // namespace ecma::bridge
