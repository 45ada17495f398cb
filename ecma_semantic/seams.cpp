// Entry points of the visitors and checks still to come.
//
// The regular-expression check is called at its fixed point of the walk and
// checks nothing yet. The TypeScript visitors walk the children their full
// versions walk, opening the scopes and declaring the names the bindings
// beneath them need; type subtrees are walked with an explicit stack, so no
// type chain costs a native frame per link.
#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

// Walks TypeScript-only syntax and leaves the builder's node stack, scopes and contexts as it
// found them. Type subtrees go through a generic loop that only enters and leaves nodes, while
// functions, interfaces and namespaces also bind their names and visit their parts in a fixed
// order. A function or interface opens its scope first and then declares its name in that scope's
// parent. The guards unwind in reverse order, so the binding context is restored and the scopes
// are closed while the node is still on the node stack.
void SemanticBuilder::check_regexp_literal(NodeId, std::string_view, Span, std::string_view, Span) {}


// ---- TypeScript ----------------------------------------------------------------

void SemanticBuilder::visit_ts_type(NodeId n) {
  // Entries: node id << 1, low bit set for the exit of an entered node.
  const size_t base = type_work.size();
  // Only entries above `base` belong to this call, since `type_work` is shared. Node 5 is queued
  // as 10 to enter it and as 11 to leave it; 64 bits keep the shift from losing the id's top bit.
  type_work.push_back(uint64_t(n) << 1);
  NodeId children[64];
  while (type_work.size() > base) {
    const uint64_t e = type_work.back();
    type_work.pop_back();
    if (e & 1) {
      node_stack.pop_back();
      continue;
    }
    const NodeId id = NodeId(e >> 1);
    enter_node(id);
    // The exit entry lies beneath the children, so the node stays on `node_stack` until its whole
    // subtree has been walked.
    type_work.push_back((uint64_t(id) << 1) | 1);
    // Children are pushed in reverse so that they are entered in order.
    const size_t first = type_work.size();
    // The buffer can be reused for each node because its contents move to `type_work` before the
    // next entry is popped.
    uint32_t count = 0;
    for_each_child(ast.nodes, ast.extra_data, id, [&](NodeId c) {
      if (count < 64) children[count++] = c;
      else type_work.push_back(uint64_t(c) << 1);
    });
    if (type_work.size() > first) {
      // More than 64 children: order the spilled ones after the first 64.
      std::reverse(type_work.begin() + long(first), type_work.end());
    }
    // With 66 children, 64 and 65 spill and are reversed to 65, 64; then 63 down to 0 go on top,
    // so they pop as 0 to 65.
    for (uint32_t i = count; i-- > 0;) type_work.push_back(uint64_t(children[i]) << 1);
  }
}

void SemanticBuilder::visit_ts_type_arguments(NodeId n) { visit_type_arguments_node(n); }

void SemanticBuilder::visit_ts_entity_name(NodeId n) {
  const size_t base = node_stack.size();
  // Entering each qualified name resets the current context to the default, so the caller's
  // context is saved here and put back for the leftmost name. For `a.b.c` the loop enters two
  // nodes and ends at `a`.
  const ReferenceContext incoming = current_reference_context;
  while (kind(n) == NodeKind::TsQualifiedName) {
    enter_node(n);
    n = ast.get<node::TsQualifiedName>(n).left;
  }
  current_reference_context = incoming;
  if (kind(n) == NodeKind::IdentifierReference)
    visit_identifier_reference(n);
  else
    visit_expression(n);
  while (node_stack.size() > base) node_stack.pop_back();
  reset_context();
}

void SemanticBuilder::visit_ts_function(NodeId n) {
  if (kind(n) != NodeKind::TsFunction) {
    visit_expression(n);
    return;
  }
  const node::TsFunction f = ast.get<node::TsFunction>(n);
  const node::TsFunctionBlock blk = ast.block<node::TsFunctionBlock>(f.block);
  const ScopeId scope = push_function_scope(n, current_strict());
  NodeFrame frame(*this, n);
  ScopeCloser closer(*this, n);
  BindingGuard guard(*this);
  if (f.id != NO_NODE) {
    // Pushing the function's scope made it current, so the name must be aimed at the parent
    // explicitly.
    binding_context.scope = scope_ref(scope).parent;
    binding_context.includes = SymbolFlags::Function | SymbolFlags::Ambient;
    // These bits are both variable kinds, both enum kinds and enum members (0x1, 0x2, 0x10, 0x20,
    // 0x80000). Function is not among them, so repeated signatures of one name can share a symbol.
    binding_context.excludes = 0x80033;
    declare_binding_identifier(f.id);
  }
  if (f.type_parameters != NO_NODE) visit_type_parameter_declaration(f.type_parameters);
  if (blk.this_parameter != NO_NODE) visit_ts_type(blk.this_parameter);
  if (blk.params != NO_NODE) visit_formal_parameters(blk.params);
  if (blk.return_type != NO_NODE) visit_ts_type_annotation(blk.return_type);
}

void SemanticBuilder::visit_ts_interface_declaration(NodeId n) {
  if (kind(n) != NodeKind::TsInterfaceDeclaration) {
    visit_expression(n);
    return;
  }
  const node::TsInterfaceDeclaration d = ast.get<node::TsInterfaceDeclaration>(n);
  const node::TsInterfaceDeclarationBlock blk = ast.block<node::TsInterfaceDeclarationBlock>(d.block);
  const ScopeId scope = push_scope(n, ScopeKind::Block);
  NodeFrame frame(*this, n);
  ScopeCloser closer(*this, n);
  BindingGuard guard(*this);
  binding_context.scope = scope_ref(scope).parent;
  binding_context.includes = SymbolFlags::Interface | ((d.declare || binding_context.ambient) ? SymbolFlags::Ambient : 0);
  // Type aliases, type parameters, enums and enum members conflict; Interface and Class are left
  // out, so an interface can join either.
  binding_context.excludes = 0x80330;
  if (d.name != NO_NODE) declare_binding_identifier(d.name);
  if (d.type_parameters != NO_NODE) visit_type_parameter_declaration(d.type_parameters);
  // Set as the default, not just the current context, because every node entered below resets
  // itself from the default.
  DefaultContextGuard types(*this, ReferenceContext{ReferenceKind::Type, 0});
  for (NodeId h : ast.list(blk.heritage)) visit_ts_type(h);
  if (blk.body != NO_NODE) visit_ts_type(blk.body);
}

void SemanticBuilder::visit_ts_index_signature(NodeId n) {
  DefaultContextGuard types(*this, ReferenceContext{ReferenceKind::Type, 0});
  visit_ts_type(n);
}

void SemanticBuilder::visit_ts_module_declaration(NodeId n) {
  // Dotted names nest declarations and recurse here. Returning before the frame exists keeps
  // `node_stack` balanced.
  if (!enter_recursion(n)) return;
  const node::TsModuleDeclaration d = ast.get<node::TsModuleDeclaration>(n);
  NodeFrame frame(*this, n);
  BindingGuard guard(*this);
  // Nested declarations inherit this flag until the guard restores the context on return.
  if (d.declare) binding_context.ambient = 1;
  if (d.name != NO_NODE && kind(d.name) == NodeKind::BindingIdentifier) {
    binding_context.scope = current_scope;
    binding_context.includes = SymbolFlags::NamespaceModule | (binding_context.ambient ? SymbolFlags::Ambient : 0);
    binding_context.excludes = 0;
    declare_binding_identifier(d.name);
  } else if (d.name != NO_NODE) {
    // A name that is not a binding identifier is entered and left without declaring anything.
    NodeFrame name_frame(*this, d.name);
  }
  // An export applying to the namespace itself must not carry over to the declarations in its
  // body.
  binding_context.export_context = ExportContext::None;
  if (d.body == NO_NODE) return;
  if (kind(d.body) == NodeKind::TsModuleDeclaration)
    visit_ts_module_declaration(d.body);
  else
    visit_ts_module_block(d.body);
}

void SemanticBuilder::visit_ts_module_block(NodeId n) {
  const ScopeId scope = push_scope(n, ScopeKind::TsModuleBlock);
  // Only the innermost frame is filled in, and only once, when this block is the body it is
  // waiting for.
  if (!namespace_frames.empty() && !namespace_frames.back().body_scope && namespace_frames.back().body == n)
    namespace_frames.back().body_scope = scope;
  NodeFrame frame(*this, n);
  ScopeCloser closer(*this, n);
  SavedValue<uint32_t> depth(ts_module_block_depth, ts_module_block_depth + 1);
  const node::TsModuleBlock b = ast.get<node::TsModuleBlock>(n);
  for (NodeId dir : ast.list(b.directives)) visit_directive(dir);
  visit_statement_list(b.statements);
}

}  // namespace ecma::sem
