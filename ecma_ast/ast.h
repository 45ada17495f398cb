// The parse result and the umbrella include of the tree store.
//
// The Ast owns nothing itself: every table lives in the call's arena (the
// pointer is carried so that semantic analysis can allocate its own tables
// there) except the dedup map of the string pool, which is released with it.
#pragma once

#include <cstdint>

#include "allocator/arena.h"
#include "allocator/fail.h"
#include "allocator/vec/raw_vec.h"
#include "ecma_ast/basic.h"
#include "ecma_ast/comment.h"
#include "ecma_ast/diagnostics.h"
#include "ecma_ast/node_id/extra_data.h"
#include "ecma_ast/node_kind.h"
#include "ecma_ast/node_store.h"
#include "ecma_ast/node_visit.h"
#include "ecma_ast/options.h"
#include "ecma_ast/strings.h"

namespace ecma {

struct Ast {
  NodeId root = NO_NODE;  // NO_NODE: no root yet
  Arena* arena = nullptr;
  ArenaVec<Comment> comments;
  NodeStore nodes;
  ExtraData extra_data;
  StringPool strings;
  SourceType source_type = SourceType::Module;
  Lang lang = Lang::Js;

  bool has_root() const { return root != NO_NODE; }
  // The root id; stops the process when there is none.
  NodeId root_id() const {
    if (root == NO_NODE) [[unlikely]]
      fatal("AST has no root");
    return root;
  }
  std::string_view source() const { return strings.source_text(); }

  // Checked reads for walkers of the finished tree.
  NodeKind kind(NodeId id) const { return nodes.kind(id); }
  Span span(NodeId id) const { return nodes.span(id); }
  template <NodePayload T>
  T get(NodeId id) const {
    return nodes.get<T>(id);
  }
  template <NodePayload T>
  T as(NodeId id) const {
    return nodes.as<T>(id);
  }
  template <class B>
  B block(ExtraDataIndex at) const {
    return B::read(extra_data, at);
  }
  std::span<const NodeId> list(ListRange r) const { return list_view(extra_data, r); }
  std::string_view text(StringRef r) const { return string_pool_resolve(strings, r); }
};

// Stops the process unless the root is a Program node; the report names the
// kind found and the kind expected.
void assert_root_is_program(const Ast& ast);

inline TextMatch node_text_equals(const Ast& ast, NodeId id, std::string_view bytes) {
  return node_text_equals(ast.nodes, ast.strings, id, bytes);
}
inline bool is_expression_node(const Ast& ast, NodeId id) { return is_expression_node(ast.nodes, id); }
inline StatementCategory statement_category(const Ast& ast, NodeId id) { return statement_category(ast.nodes, id); }

}  // namespace ecma
