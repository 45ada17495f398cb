// The parse driver: one parseSync call from the source bytes to the result.
//
// parse_to_buffer decodes the options word, runs the parser (for an
// unambiguous source a module attempt first, and a script attempt only when
// the module attempt is ambiguous or fails on grammar), optionally runs
// semantic analysis, and writes the result into a host Buffer of the exact
// size (a large one on the writer thread while the analysis runs, see
// background_write.h). parse_to_bytes is the same road into a heap vector,
// for tests and tools that have no host; checking callers (the fuzzers) may
// pass an inspector that sees the tree, the diagnostics and the written
// bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "allocator/heap.h"
#include "js/napi/binding.h"

namespace ecma {
struct Ast;
struct Diagnostic;
}  // namespace ecma

namespace ecma::bridge {

// Called once the buffer is written, with the count the writer reports.
using ParseInspector = std::function<void(const Ast& ast, std::span<const Diagnostic> diagnostics,
                                          std::span<const uint8_t> bytes, uint64_t written)>;

napi::Result<napi::BufferRef> parse_to_buffer(napi_env env, std::span<const uint8_t> source, uint32_t utf16_length,
                                              uint32_t options);

napi::Result<HeapVec<uint8_t>> parse_to_bytes(std::span<const uint8_t> source, uint32_t utf16_length,
                                              uint32_t options, const ParseInspector& inspect = {});

}  // namespace ecma::bridge
