// A one-line textual form of a subtree, for tests and debugging.
//
// Every node prints as (Kind start..end field=value ...) with the field
// names of node_kinds.def; a fixed block's fields print inline as if they
// were the node's own. Absent children, empty lists, false flags and zero
// bytes are left out so that expectations stay short; texts are resolved
// through the string pool and quoted with C-style escapes. The walk uses an
// explicit work stack, so arbitrarily deep trees cannot exhaust the native
// stack.
#pragma once

#include <string>

#include "allocator/heap.h"
#include "ecma_ast/ast.h"

namespace ecma {

using HeapString = std::basic_string<char, std::char_traits<char>, HeapAllocator<char>>;

struct DumpOptions {
  bool spans = true;  // print start..end after each kind
};

HeapString dump_node(const Ast& ast, NodeId id, DumpOptions options = {});
HeapString dump_node(const NodeStore& nodes, const ExtraData& extra, const StringPool& strings, NodeId id,
                     DumpOptions options = {});

}  // namespace ecma
