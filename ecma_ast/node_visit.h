// Generic walks over payloads, generated from node_kinds.def: typed
// dispatch on a kind byte and the enumeration of a node's children.
//
// Children are reported in field order of the payload (then of its block),
// which is word order, not always source order. Absent children (NO_NODE,
// including holes in lists) are skipped; a node named twice (an export
// specifier without `as`) is reported twice.
#pragma once

#include "allocator/fail.h"
#include "ecma_ast/node_kind.h"
#include "ecma_ast/node_store.h"

namespace ecma {

namespace node {

#define ECMA_XBLOCK(name, words)                                          \
  template <class F>                                                      \
  inline void name::for_each_child(const ExtraData& extra, F& f) const {
#define ECMA_XID(fld, p) \
  if (fld != NO_NODE) f(fld);
#define ECMA_XLIST(fld, p)                          \
  for (NodeId c : list_view(extra, fld))            \
    if (c != NO_NODE) f(c);
#define ECMA_XEND(name) \
  (void)extra;          \
  (void)f;              \
  }
#include "ecma_ast/node_kinds.def"

}  // namespace node

// Calls f with the decoded payload struct of kind k; every branch must
// return the same type.
template <class F>
decltype(auto) with_payload(NodeKind k, const NodeData& d, F&& f) {
  switch (k) {
#define ECMA_NODE(name, number, category, expr) \
  case NodeKind::name:                          \
    return f(node::name::decode(d));
#include "ecma_ast/node_kinds.def"
  }
  fatal("invalid node kind");
}

// Calls f(child_id) for every present child of `id`.
template <class F>
void for_each_child(const NodeStore& nodes, const ExtraData& extra, NodeId id, F&& f) {
  const NodeData& d = nodes.payload(id);
  switch (nodes.kind_unchecked(id)) {
#define ECMA_NODE(name, number, category, expr) \
  case NodeKind::name: {                        \
    [[maybe_unused]] const node::name v = node::name::decode(d);
#define ECMA_ID(fld, p) \
  if (v.fld != NO_NODE) f(v.fld);
#define ECMA_LIST(fld, p)                \
  for (NodeId c : list_view(extra, v.fld)) \
    if (c != NO_NODE) f(c);
#define ECMA_BLOCK(fld, p, B) node::B::read(extra, v.fld).for_each_child(extra, f);
#define ECMA_END(name) \
  return;              \
  }
#include "ecma_ast/node_kinds.def"
  }
  fatal("invalid node kind");
}

}  // namespace ecma
