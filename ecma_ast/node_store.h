// The node store: spans, kinds and payloads as three parallel arrays in one
// arena block.
//
// One block means growth is a single allocation plus three copies, and the
// result writer can copy each array whole. Pushes append at `len`; children
// are pushed before parents. Reads come in two forms: the checked ones stop
// the process on an id at or past `len` (external and semantic use), the
// *_unchecked ones are for the parser's hot paths where ids come from the
// store itself.
#pragma once

#include <cstdint>
#include <span>

#include "allocator/arena.h"
#include "allocator/fail.h"
#include "ecma_ast/basic.h"
#include "ecma_ast/node_kind.h"

namespace ecma {

struct NodeStore {
  Arena* arena = nullptr;
  Span* spans = reinterpret_cast<Span*>(uintptr_t(alignof(Span)));
  NodeKind* kinds = reinterpret_cast<NodeKind*>(uintptr_t(1));
  NodeData* data = reinterpret_cast<NodeData*>(uintptr_t(alignof(NodeData)));
  uint32_t len = 0;
  uint32_t cap = 0;

  static NodeStore make(Arena& a) {
    NodeStore s;
    s.arena = &a;
    return s;
  }

  // Room for at least `required` nodes: max(required, 4) on an empty store,
  // else max(required, 2 x cap), clamped to 0xFFFFFFFF.
  [[gnu::noinline]] void reserve_nodes(uint64_t required);
  // Moves the nodes into a block of exactly `new_cap` (> cap) nodes.
  [[gnu::noinline]] void grow_to_capacity(uint64_t new_cap);

  // Writes a span as its two 4-byte fields. The parser reads a child's end
  // (or start) back right after the child's push; this core forwards such a
  // 4-byte load from a 4-byte store but not from the upper half of one 8-byte
  // store (which the compiler would otherwise merge the fields into), so the
  // load would wait for the store to retire. The volatile stores are never
  // merged.
  [[gnu::always_inline]] static void store_span(Span* slot, Span span) {
    *reinterpret_cast<volatile uint32_t*>(&slot->start) = span.start;
    *reinterpret_cast<volatile uint32_t*>(&slot->end) = span.end;
  }
  // The other half of that rule: a span read as its two fields, two 4-byte
  // loads the compiler cannot merge back into one 8-byte load (one barrier
  // per field, so that a field the caller does not use is not loaded).
  [[gnu::always_inline]] static Span load_span(const Span* slot) {
    uint32_t start = slot->start;
    uint32_t end = slot->end;
    asm("" : "+r"(start));
    asm("" : "+r"(end));
    return Span{start, end};
  }

  // Pushes one node of a kind chosen at run time, with its encoded payload,
  // for a caller that has made room (len < cap) itself.
  [[gnu::always_inline]] inline NodeId push_raw_with_room(Span span, NodeKind kind, const NodeData& payload) {
    NodeId id = len;
    store_span(&spans[id], span);
    kinds[id] = kind;
    data[id] = payload;
    len = id + 1;
    return id;
  }

  // Pushes one node and returns its id.
  [[gnu::always_inline]] inline NodeId push_raw(Span span, NodeKind kind, const NodeData& payload) {
    if (len == cap) [[unlikely]]
      reserve_nodes(uint64_t(len) + 1);
    return push_raw_with_room(span, kind, payload);
  }

  template <NodePayload T>
  [[gnu::always_inline]] inline NodeId push(Span span, const T& payload) {
    return push_raw(span, T::KIND, payload.encode());
  }

  // As push, for a caller that has made room (len < cap) itself.
  template <NodePayload T>
  [[gnu::always_inline]] inline NodeId push_with_room(Span span, const T& payload) {
    return push_raw_with_room(span, T::KIND, payload.encode());
  }

  // ---- checked reads ----
  void check(NodeId id) const {
    if (id >= len) [[unlikely]]
      fatal("index out of bounds");
  }
  Span span(NodeId id) const { return check(id), spans[id]; }
  NodeKind kind(NodeId id) const { return check(id), kinds[id]; }
  const NodeData& payload(NodeId id) const { return check(id), data[id]; }
  // Decodes the payload as T; the kind is not compared (several kinds share
  // layouts and callers switch on the kind first).
  template <NodePayload T>
  T get(NodeId id) const {
    return T::decode(payload(id));
  }
  // Decodes the payload as T after checking that the node is of kind T.
  template <NodePayload T>
  T as(NodeId id) const {
    if (kind(id) != T::KIND) [[unlikely]]
      fatal("assertion failed: node is not of the expected kind");
    return T::decode(data[id]);
  }
  bool is(NodeId id, NodeKind k) const { return kind(id) == k; }

  // ---- unchecked reads (ids that come from the store itself) ----
  Span span_unchecked(NodeId id) const { return spans[id]; }
  NodeKind kind_unchecked(NodeId id) const { return kinds[id]; }
  const NodeData& payload_unchecked(NodeId id) const { return data[id]; }
  template <NodePayload T>
  T get_unchecked(NodeId id) const {
    return T::decode(data[id]);
  }

  // ---- rewrites (spans fixed up late, wrapper replacement, rewind) ----
  void set_span(NodeId id, Span s) { check(id), store_span(&spans[id], s); }
  void set_raw(NodeId id, NodeKind k, const NodeData& d) {
    check(id);
    kinds[id] = k;
    data[id] = d;
  }
  template <NodePayload T>
  void set(NodeId id, const T& payload) {
    set_raw(id, T::KIND, payload.encode());
  }
  // Copies node `from` (span, kind, payload) into slot `to`.
  void copy_node(NodeId to, NodeId from) {
    check(to), check(from);
    store_span(&spans[to], load_span(&spans[from]));
    kinds[to] = kinds[from];
    data[to] = data[from];
  }
  void truncate(uint32_t new_len) {
    if (new_len > len) [[unlikely]]
      fatal("assertion failed: truncate beyond length");
    len = new_len;
  }

  // ---- whole arrays (result writer) ----
  std::span<const Span> span_array() const { return {len ? spans : nullptr, len}; }
  std::span<const NodeKind> kind_array() const { return {len ? kinds : nullptr, len}; }
  std::span<const NodeData> data_array() const { return {len ? data : nullptr, len}; }
  uint32_t size() const { return len; }
  bool empty() const { return len == 0; }
};

// True for expression kinds; Class and Function only when their
// is_expression flag (bit 0 of b8) is set.
inline bool is_expression_kind(NodeKind k, const NodeData& d) {
  ExprClass c = expr_class_of(k);
  return c == ExprClass::ExprYes || (c == ExprClass::ExprFlag && (d.b(8) & 1));
}
inline bool is_expression_node(const NodeStore& nodes, NodeId id) {
  return is_expression_kind(nodes.kind(id), nodes.payload_unchecked(id));
}
inline StatementCategory statement_category(const NodeStore& nodes, NodeId id) {
  return statement_category_of(nodes.kind(id));
}

}  // namespace ecma
