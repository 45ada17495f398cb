// One parseSync call without a host, checked from the inside.
//
// The whole-call fuzzer and the ordinary bridge tests (its regression
// fixtures) share this: the first two input bytes choose the options, the
// rest is the source; the call goes through the driver's own entry (parse,
// semantic analysis when asked, sizing, writing), and every invariant below
// is a hard failure: the message goes to stderr and the process aborts, so
// the fuzzer keeps the input. Header-only so that both link nothing extra.
//
// Invariants: every node's span lies within the source, its kind is known,
// its children (ids in the payload and in its block, list elements) come
// before it, its lists, block and texts lie inside extra_data and the string
// pool; comments and diagnostics lie within the source; the bytes written
// equal buffer_size and decode to exactly the buffer's length; a second parse
// of the same input gives identical bytes; a source without diagnostics still
// has none once a line break is appended; semantic analysis adds diagnostics
// and changes nothing before them (the same input without it gives the same
// tree, strings and comments); leaving comments out changes nothing but the
// comments section.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "ecma_ast/ast.h"
#include "js/driver.h"
#include "js/offset_map.h"
#include "js/result_buffer.h"
#include "tests/bridge/buffer_walk.h"

namespace ecma::fuzz {

[[noreturn]] inline void invariant_failed(const char* what, uint64_t a = 0, uint64_t b = 0) {
  std::fprintf(stderr, "assertion failed: %s (%llu, %llu)\n", what, static_cast<unsigned long long>(a),
               static_cast<unsigned long long>(b));
  std::abort();
}

inline void require(bool ok, const char* what, uint64_t a = 0, uint64_t b = 0) {
  if (!ok) [[unlikely]]
    invariant_failed(what, a, b);
}

// The options a call's first two bytes choose. Each field of the options
// word takes every value it can hold (unset included); bit 12 makes the
// caller pass a UTF-16 length that differs from the byte length, which
// forces the offset map even on ASCII.
struct CallOptions {
  uint32_t word = 0;
  bool force_offset_map = false;
};

inline CallOptions call_options(uint16_t selector) {
  const uint32_t source_type = (selector & 7) % 5;
  const uint32_t lang = ((selector >> 3) & 7) % 6;
  const uint32_t parens = ((selector >> 6) & 3) % 3;
  const uint32_t comments = ((selector >> 8) & 3) % 3;
  const uint32_t semantic = ((selector >> 10) & 3) % 3;
  CallOptions o;
  o.word = 1 | source_type << 1 | lang << 4 | parens << 7 | comments << 9 | semantic << 11;
  o.force_offset_map = (selector >> 12) & 1;
  return o;
}

// The UTF-16 length a host would pass for these bytes.
inline uint32_t utf16_length_of(std::span<const uint8_t> source) {
  bridge::OffsetMapBuild build = bridge::build_offset_map(source);
  bridge::OffsetCache cache(build.map, uint32_t(source.size()));
  return bridge::to_utf16_offset(cache, uint32_t(source.size()));
}

// Checks one finished tree against its source and string pool.
class TreeChecker {
 public:
  explicit TreeChecker(const Ast& ast)
      : ast_(ast), source_len_(ast.strings.source_len), pool_len_(ast.strings.source_len + ast.strings.extra.len) {}

  void check_all() {
    const uint32_t n = ast_.nodes.len;
    require(ast_.has_root(), "the tree has a root");
    require(ast_.root == n - 1, "the root is the last node", ast_.root, n);
    require(ast_.nodes.kinds[ast_.root] == NodeKind::Program, "the root is a Program");
    for (uint32_t id = 0; id < n; ++id) check_node(id);
    uint64_t previous_end = 0;
    for (const Comment& c : ast_.comments) {
      require(c.start <= c.end && c.end <= source_len_, "comment span within the source", c.start, c.end);
      require(c.start >= previous_end, "comments in order, apart", previous_end, c.start);
      previous_end = c.end;
    }
  }

  void check_diagnostics(std::span<const Diagnostic> diagnostics) const {
    for (const Diagnostic& d : diagnostics) {
      require(d.start <= d.end && d.end <= source_len_, "diagnostic span within the source", d.start, d.end);
      for (const Label& l : d.labels)
        require(l.start <= l.end && l.end <= source_len_, "label span within the source", l.start, l.end);
    }
  }

 private:
  void check_node(NodeId id) {
    const Span s = ast_.nodes.spans[id];
    require(s.start <= s.end && s.end <= source_len_, "node span within the source", s.start, s.end);
    const NodeKind kind = ast_.nodes.kinds[id];
    require(uint32_t(kind) < NODE_KIND_COUNT, "known node kind", uint32_t(kind), id);
    parent_ = id;
    const NodeData& d = ast_.nodes.data[id];
    switch (kind) {
#define ECMA_NODE(name, number, category, expr) \
  case NodeKind::name: {                        \
    [[maybe_unused]] const node::name v = node::name::decode(d);
#define ECMA_ID(f, p) child(v.f);
#define ECMA_LIST(f, p) list(v.f);
#define ECMA_TEXT(f, p) text(v.f);
#define ECMA_BLOCK(f, p, B) block<node::B>(v.f);
#define ECMA_END(name) \
  return;              \
  }
#include "ecma_ast/node_kinds.def"
    }
  }

  void child(NodeId c) {
    if (c == NO_NODE) return;
    require(c < parent_, "child comes before its parent", c, parent_);
  }
  void list(ListRange r) {
    require(r.start <= r.end && r.end <= ast_.extra_data.len, "list within extra_data", r.start, r.end);
    for (uint32_t i = r.start; i < r.end; ++i) child(ast_.extra_data.data[i]);
  }
  void text(StringRef r) {
    require(r.start <= r.end && r.end <= pool_len_, "text within the string pool", r.start, r.end);
    require(r.end <= source_len_ || r.start >= source_len_ || r.start == r.end, "text within one space", r.start,
            r.end);
  }
  template <class B>
  void block(ExtraDataIndex at) {
    require(uint64_t(at) + B::WORDS <= ast_.extra_data.len, "block within extra_data", at, ast_.extra_data.len);
    check_block(B::decode(ast_.extra_data.data + at));
  }
#define ECMA_XBLOCK(name, words) void check_block(const node::name& v) {
#define ECMA_XID(f, p) child(v.f);
#define ECMA_XLIST(f, p) list(v.f);
#define ECMA_XTEXT(f, p) text(v.f);
#define ECMA_XEND(name) \
  (void)v;              \
  }
#include "ecma_ast/node_kinds.def"

  const Ast& ast_;
  const uint64_t source_len_;
  const uint64_t pool_len_;
  NodeId parent_ = 0;  // the node whose payload is being checked
};

// A source copied into an exact-size block, so that a read past its end is
// caught by the sanitizer; optionally with a line break appended.
struct ExactSource {
  std::unique_ptr<uint8_t[]> bytes;
  size_t len;
  ExactSource(std::span<const uint8_t> s, bool append_line_break)
      : bytes(new uint8_t[s.size() + 1]), len(s.size() + (append_line_break ? 1 : 0)) {
    if (!s.empty()) std::memcpy(bytes.get(), s.data(), s.size());
    if (append_line_break) bytes[s.size()] = '\n';
  }
  std::span<const uint8_t> span() const { return {bytes.get(), len}; }
};

struct CheckedCall {
  HeapVec<uint8_t> bytes;
  size_t diagnostics = 0;
};

// One call through the driver with every tree and buffer check.
inline CheckedCall checked_call(std::span<const uint8_t> source, const CallOptions& options) {
  const uint32_t utf16 = options.force_offset_map ? uint32_t(source.size()) + 1 : utf16_length_of(source);
  size_t diagnostic_count = 0;
  bool inspected = false;
  auto inspect = [&](const Ast& ast, std::span<const Diagnostic> diagnostics, std::span<const uint8_t> bytes,
                     uint64_t written) {
    inspected = true;
    diagnostic_count = diagnostics.size();
    require(ast.strings.source_len == source.size(), "the pool's source is the call's source");
    TreeChecker checker(ast);
    checker.check_all();
    checker.check_diagnostics(diagnostics);
    const uint64_t size = bridge::buffer_size(ast, diagnostics);
    require(written == size, "bytes written equal buffer_size", written, size);
    require(bytes.size() == size, "the buffer has buffer_size bytes", bytes.size(), size);
    require(bridge::walk::decoded_length(bytes) == size, "the buffer decodes to its own length",
            bridge::walk::decoded_length(bytes), size);
    require(bridge::walk::rd32(bytes, 0) == ast.nodes.len, "the header counts the nodes");
    require(bridge::walk::rd32(bytes, 12) == source.size(), "the header holds the source length");
    // Converted spans keep their order and end within the source.
    const uint32_t n = ast.nodes.len;
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t start = bridge::walk::rd32(bytes, 40 + 8ull * i), end = bridge::walk::rd32(bytes, 44 + 8ull * i);
      require(start <= end && end <= utf16, "buffer span ordered and within the source", start, end);
    }
  };
  auto result = bridge::parse_to_bytes(source, utf16, options.word, inspect);
  require(result.ok(), "a well-formed call succeeds");
  require(inspected, "the inspector saw the call");
  return {std::move(result.value()), diagnostic_count};
}

// Every invariant for one input (options already split off).
inline void check_whole_call(std::span<const uint8_t> source, const CallOptions& options) {
  const ExactSource exact(source, false);
  CheckedCall first = checked_call(exact.span(), options);
  CheckedCall second = checked_call(exact.span(), options);
  require(first.bytes.size() == second.bytes.size(), "the same input gives the same buffer size", first.bytes.size(),
          second.bytes.size());
  require(first.bytes.empty() || std::memcmp(first.bytes.data(), second.bytes.data(), first.bytes.size()) == 0,
          "the same input gives identical bytes");
  if ((options.word >> 11 & 3) == 2) {
    CallOptions without = options;
    without.word = (options.word & ~(3u << 11)) | 1u << 11;
    CheckedCall plain = checked_call(exact.span(), without);
    const uint64_t tree_bytes = bridge::walk::diagnostics_offset(first.bytes);
    require(tree_bytes == bridge::walk::diagnostics_offset(plain.bytes) &&
                std::memcmp(first.bytes.data() + 28, plain.bytes.data() + 28, tree_bytes - 28) == 0 &&
                std::memcmp(first.bytes.data(), plain.bytes.data(), 24) == 0,
            "semantic analysis leaves the tree unchanged");
    require(first.diagnostics >= plain.diagnostics, "semantic analysis keeps the syntax diagnostics",
            first.diagnostics, plain.diagnostics);
  }
  if ((options.word >> 9 & 3) == 2) {
    CallOptions with = options;
    with.word = (options.word & ~(3u << 9)) | 1u << 9;
    CheckedCall commented = checked_call(exact.span(), with);
    const std::span<const uint8_t> a(first.bytes.data(), first.bytes.size());
    const std::span<const uint8_t> b(commented.bytes.data(), commented.bytes.size());
    const uint64_t tree_bytes = bridge::walk::diagnostics_offset(a);
    const uint64_t b_diagnostics = bridge::walk::diagnostics_offset(b);
    const uint64_t b_comments = b_diagnostics - 16ull * bridge::walk::rd32(b, 16);
    require(bridge::walk::rd32(a, 16) == 0, "no comments are collected when they are off");
    require(b_comments == tree_bytes && std::memcmp(a.data(), b.data(), 16) == 0 &&
                std::memcmp(a.data() + 20, b.data() + 20, tree_bytes - 20) == 0,
            "leaving comments out keeps the tree");
    require(a.size() - tree_bytes == b.size() - b_diagnostics &&
                std::memcmp(a.data() + tree_bytes, b.data() + b_diagnostics, a.size() - tree_bytes) == 0,
            "leaving comments out keeps the diagnostics");
  }
  if (first.diagnostics == 0) {
    const ExactSource extended(source, true);
    CheckedCall appended = checked_call(extended.span(), options);
    require(appended.diagnostics == 0, "a clean source stays clean with a line break appended",
            appended.diagnostics);
  }
}

// The fuzzer's split: two option bytes, then the source.
inline void check_whole_call_input(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const uint16_t selector = uint16_t(data[0] | data[1] << 8);
  check_whole_call({data + 2, size - 2}, call_options(selector));
}

}  // namespace ecma::fuzz
