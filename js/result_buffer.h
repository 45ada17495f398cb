// The result buffer: format, exact size and the in-place writer.
//
// parseSync answers with one flat little-endian buffer: a 40-byte header,
// the node store as three column sections (spans in UTF-16 units, kinds,
// payloads), extra_data, the string pool's bytes, comments and packed
// diagnostics. The size is computed exactly first so that the host allocates
// once; the writer then fills every byte of it (padding included) with
// bulk copies, converting only spans. Every write is bounds-checked against
// the buffer.
#pragma once

#include <cstdint>
#include <span>

#include "ecma_ast/ast.h"

namespace ecma::bridge {

inline constexpr uint32_t kHeaderWords = 10;
inline constexpr uint32_t kHeaderBytes = 4 * kHeaderWords;
inline constexpr uint32_t kCommentBytes = 16;
inline constexpr uint32_t kDiagnosticFixedBytes = 18;  // kind, span, message length, has_help, label count
inline constexpr uint32_t kLabelFixedBytes = 12;

// From this size on a result's column copies are shared with helper
// threads, which fault its pages in as they write them.
inline constexpr uint64_t kParallelCopyResultBytes = uint64_t(16) << 20;

// Byte offsets of the sections, from the counts.
struct ResultLayout {
  uint64_t spans, kinds, data, extra_data, extra, comments, diagnostics, end;
};

ResultLayout result_layout(const Ast& ast);

uint64_t buffer_size(const Ast& ast, std::span<const Diagnostic> diagnostics);

// Picks the span conversion's copy built for AVX2 (the default where the
// processor has it) or the baseline one, for tests of both; false when the
// AVX2 copy was asked for and this build or processor lacks it.
bool set_writer_vectors(bool wide);

// `out` is at least buffer_size bytes long; its first buffer_size bytes are
// all written, so it need not be zeroed beforehand. The offset map is built
// only when `utf16_length` differs from the source length. Returns the number
// of bytes written, which checking callers compare with buffer_size.
uint64_t write_result_buffer(std::span<uint8_t> out, const Ast& ast, std::span<const Diagnostic> diagnostics,
                             uint32_t utf16_length);

}  // namespace ecma::bridge
