// Sizing and writing the result buffer.
#include "js/result_buffer.h"

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "allocator/fail.h"
#include "js/offset_map.h"

namespace ecma::bridge {

namespace {

constexpr uint64_t round_up(uint64_t n, uint64_t m) { return (n + m - 1) / m * m; }

inline uint32_t checked_u32(uint64_t v, const char* message) {
  if (v > 0xFFFFFFFFull) [[unlikely]]
    fatal(message);
  return uint32_t(v);
}

// Sequential writer over the buffer; each write checks the remaining room.
class Cursor {
 public:
  explicit Cursor(std::span<uint8_t> out) : base_(out.data()), len_(out.size()) {}

  uint8_t* take(uint64_t n) {
    if (n > len_ - pos_) [[unlikely]]
      fatal("index out of bounds");
    uint8_t* p = base_ + pos_;
    pos_ += n;
    return p;
  }
  void u8(uint8_t v) { *take(1) = v; }
  void u32(uint32_t v) {
    uint8_t* p = take(4);
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
  }
  void bytes(const void* src, uint64_t n) {
    uint8_t* p = take(n);
    if (n) std::memcpy(p, src, n);
  }
  // Padding is written here rather than by zero-filling the whole buffer
  // first: one pass over the result instead of two.
  void zeros(uint64_t n) {
    uint8_t* p = take(n);
    if (n) std::memset(p, 0, n);
  }
  void text(const DiagnosticText& t) {
    u32(checked_u32(t.size(), "byte sequence length exceeds u32"));
    bytes(t.data(), t.size());
  }
  uint64_t pos() const { return pos_; }

 private:
  uint8_t* base_;
  uint64_t len_;
  uint64_t pos_ = 0;
};

static_assert(std::endian::native == std::endian::little, "sections are copied as little-endian words");

}  // namespace

ResultLayout result_layout(const Ast& ast) {
  const uint64_t n = ast.nodes.len;
  ResultLayout l;
  l.spans = kHeaderBytes;
  l.kinds = l.spans + 8 * n;
  l.data = l.kinds + round_up(n, 8);
  l.extra_data = l.data + 16 * n;
  l.extra = l.extra_data + 4 * uint64_t(ast.extra_data.len);
  l.comments = l.extra + round_up(ast.strings.extra.len, 4);
  l.diagnostics = l.comments + kCommentBytes * uint64_t(ast.comments.len);
  l.end = l.diagnostics;
  return l;
}

uint64_t buffer_size(const Ast& ast, std::span<const Diagnostic> diagnostics) {
  uint64_t size = result_layout(ast).diagnostics;
  for (const Diagnostic& d : diagnostics) {
    size += kDiagnosticFixedBytes + d.message.size();
    if (d.help.has_text()) size += 4 + d.help.size();
    for (const Label& l : d.labels) size += kLabelFixedBytes + l.text.size();
  }
  return size;
}

uint64_t write_result_buffer(std::span<uint8_t> out, const Ast& ast, std::span<const Diagnostic> diagnostics,
                             uint32_t utf16_length) {
  const uint64_t source_len64 = ast.strings.source_len;
  const uint32_t source_len = checked_u32(source_len64, "AST source length exceeds u32");
  const uint32_t diagnostic_count = checked_u32(diagnostics.size(), "diagnostic count exceeds u32");

  OffsetMapBuild offsets{OffsetMap(), source_len};
  if (utf16_length != source_len)
    offsets = build_offset_map({reinterpret_cast<const uint8_t*>(ast.strings.source), size_t(source_len64)});
  const uint32_t first_non_ascii = checked_u32(offsets.first_non_ascii, "AST source length exceeds u32");
  const bool convert = !offsets.map.empty();
  OffsetCache cache(offsets.map, source_len);
  const OffsetBlocks blocks = convert ? build_offset_blocks(offsets.map, source_len) : OffsetBlocks();
  auto utf16 = [&](uint32_t o) { return convert ? to_utf16_offset(blocks, cache, o) : o; };

  const NodeId root = ast.root_id();
  const uint32_t n = ast.nodes.len;
  Cursor w(out);

  w.u32(n);
  w.u32(ast.extra_data.len);
  w.u32(ast.strings.extra.len);
  w.u32(source_len);
  w.u32(ast.comments.len);
  w.u32(0);
  w.u32(diagnostic_count);
  w.u32(root);
  w.u32(uint32_t(ast.source_type) | (uint32_t(ast.lang) << 2));
  w.u32(first_non_ascii);

  const Span* spans = ast.nodes.spans;
  if (!convert) {
    w.bytes(spans, 8ull * n);
  } else {
    uint8_t* p = w.take(8ull * n);
    auto translate = [&](uint32_t k) {
      const uint32_t pair[2] = {to_utf16_offset(blocks, cache, spans[k].start),
                                to_utf16_offset(blocks, cache, spans[k].end)};
      std::memcpy(p + 8ull * k, pair, 8);
    };
    uint32_t i = 0;
#if defined(__SSE2__)
    // All offsets between two multi-byte characters share one delta, and
    // consecutive nodes nearly always lie in the same such window (99.8% of
    // the span pairs of d3.js, 97% of angular-core.mjs, which has a
    // character every 600 bytes): two spans at a time are tested against
    // the cache's window with two compares (unsigned, through the sign-bit
    // bias) and shifted by its delta. A pair that leaves the window is
    // translated through the block table, and the window moves to the pair's
    // last offset, where the next pairs most likely are.
    const __m128i bias = _mm_set1_epi32(int32_t(0x80000000u));
    __m128i lo, hi, delta;
    auto load_window = [&] {
      const uint64_t end = cache.window_end < 0xFFFFFFFFull ? cache.window_end : 0xFFFFFFFFull;
      lo = _mm_set1_epi32(int32_t(cache.window_start ^ 0x80000000u));
      hi = _mm_set1_epi32(int32_t(uint32_t(end) ^ 0x80000000u));
      delta = _mm_set1_epi32(int32_t(cache.delta));
    };
    load_window();
    for (; i + 2 <= n; i += 2) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(spans + i));
      const __m128i b = _mm_xor_si128(v, bias);
      const __m128i inside = _mm_andnot_si128(_mm_cmplt_epi32(b, lo), _mm_cmplt_epi32(b, hi));
      if (_mm_movemask_epi8(inside) == 0xFFFF) [[likely]] {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8ull * i), _mm_sub_epi32(v, delta));
        continue;
      }
      translate(i);
      const uint32_t pair[2] = {to_utf16_offset(blocks, cache, spans[i + 1].start),
                                to_utf16_offset(cache, spans[i + 1].end)};
      std::memcpy(p + 8ull * (i + 1), pair, 8);
      load_window();
    }
#endif
    for (; i < n; ++i) translate(i);
  }
  w.bytes(ast.nodes.kinds, n);
  w.zeros(round_up(n, 8) - n);
  w.bytes(ast.nodes.data, 16ull * n);
  w.bytes(ast.extra_data.data, 4ull * ast.extra_data.len);
  w.bytes(ast.strings.extra.data, ast.strings.extra.len);
  w.zeros(round_up(ast.strings.extra.len, 4) - ast.strings.extra.len);

  for (const Comment& c : ast.comments) {
    w.u32(utf16(c.start));
    w.u32(utf16(c.end));
    w.u32(c.start);
    w.u32(c.end);
  }

  for (const Diagnostic& d : diagnostics) {
    w.u8(d.kind);
    w.u32(utf16(d.start));
    w.u32(utf16(d.end));
    w.text(d.message);
    if (d.help.has_text()) {
      w.u8(1);
      w.text(d.help);
    } else {
      w.u8(0);
    }
    w.u32(checked_u32(d.labels.size(), "diagnostic label count exceeds u32"));
    for (const Label& l : d.labels) {
      w.u32(utf16(l.start));
      w.u32(utf16(l.end));
      w.text(l.text);
    }
  }
  return w.pos();
}

}  // namespace ecma::bridge
