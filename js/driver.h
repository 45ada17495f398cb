// The parse driver: one parseSync call from the source bytes to the result.
//
// parse_to_buffer decodes the options word, runs the parser (for an
// unambiguous source a module attempt first, and a script attempt only when
// the module attempt is ambiguous or fails on grammar), optionally runs
// semantic analysis, and writes the result into a host Buffer of the exact
// size. parse_to_bytes is the same road into a heap vector, for tests and
// tools that have no host.
#pragma once

#include <cstdint>
#include <span>

#include "allocator/heap.h"
#include "js/napi/binding.h"

namespace ecma::bridge {

napi::Result<napi::BufferRef> parse_to_buffer(napi_env env, std::span<const uint8_t> source, uint32_t utf16_length,
                                              uint32_t options);

napi::Result<HeapVec<uint8_t>> parse_to_bytes(std::span<const uint8_t> source, uint32_t utf16_length,
                                              uint32_t options);

}  // namespace ecma::bridge
