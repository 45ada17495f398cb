// TypeScript walk: the generic walk of type subtrees, the labeled-tuple
// checks, entity names, body-less functions and interfaces.
//
// The children of a node in a type position that no type rule covers are
// walked with an explicit stack, so no type chain costs a native frame per
// link; type nodes among them go to the type visitor.
#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

// ---- TypeScript ----------------------------------------------------------------

// The children of a node in a type position that no type rule covers, in
// order, with an explicit stack; type nodes among them go to the type
// visitor.
void SemanticBuilder::walk_type_subtree(NodeId n) {
  // Entries: node id << 2; bit 0 marks the exit of an entered node, bit 1 a
  // type node handed to the type visitor.
  const size_t base = type_work.size();
  type_work.push_back(uint64_t(n) << 2);
  NodeId children[64];
  while (type_work.size() > base) {
    const uint64_t e = type_work.back();
    type_work.pop_back();
    if (e & 1) {
      node_stack.pop_back();
      continue;
    }
    const NodeId id = NodeId(e >> 2);
    if (e & 2) {
      visit_ts_type(id);
      continue;
    }
    enter_node(id);
    type_work.push_back((uint64_t(id) << 2) | 1);
    auto entry = [&](NodeId c) {
      const uint8_t k = uint8_t(kind(c));
      const bool type = k >= uint8_t(NodeKind::TsAnyKeyword) && k <= uint8_t(NodeKind::TsMappedType);
      return (uint64_t(c) << 2) | (type ? 2 : 0);
    };
    // Children are pushed in reverse so that they are entered in order.
    const size_t first = type_work.size();
    uint32_t count = 0;
    for_each_child(ast.nodes, ast.extra_data, id, [&](NodeId c) {
      if (count < 64) children[count++] = c;
      else type_work.push_back(entry(c));
    });
    if (type_work.size() > first) {
      // More than 64 children: order the spilled ones after the first 64.
      std::reverse(type_work.begin() + long(first), type_work.end());
    }
    for (uint32_t i = count; i-- > 0;) type_work.push_back(entry(children[i]));
  }
}

// [a: string?]: the optional marker of a labeled element goes after the name.
void SemanticBuilder::check_tuple_optional_label(NodeId n) {
  if ((checks & CheckMask::TupleOptionalLabel) && parent_node() != NO_NODE &&
      kind(parent_node()) == NodeKind::TsNamedTupleMember)
    push_static(span(n), text::TupleOptionalLabel);
}

// [...a?: T[]] is both optional and rest; [a: ...T[]] puts the rest marker
// after the label.
void SemanticBuilder::check_tuple_rest_label(NodeId n) {
  if (!(checks & CheckMask::TupleRestLabel)) return;
  const NodeId operand = payload<node::TsRestType>(n).type;
  if (operand != NO_NODE && kind(operand) == NodeKind::TsNamedTupleMember) {
    if (payload<node::TsNamedTupleMember>(operand).optional) push_static(span(n), text::TupleOptionalRest);
  } else if (parent_node() != NO_NODE && kind(parent_node()) == NodeKind::TsNamedTupleMember) {
    push_static(span(n), text::TupleRestLabel);
  }
}

void SemanticBuilder::visit_ts_type_arguments(NodeId n) { visit_type_arguments_node(n); }

// A dotted name: every TsQualifiedName goes on node_stack (left spine walked
// iteratively) before the leftmost part is declared or recorded.
void SemanticBuilder::visit_ts_entity_name(NodeId n) {
  const size_t base = node_stack.size();
  ReferenceContext ctx = current_reference_context;
  if (in_module_declaration_name)
    ctx = default_reference_context;
  else if (uint8_t(ctx.kind) < uint8_t(ReferenceKind::Namespace))
    ctx.kind = ReferenceKind::Namespace;
  while (kind(n) == NodeKind::TsQualifiedName) {
    node_stack.push_back(n);
    n = payload<node::TsQualifiedName>(n).left;
  }
  current_reference_context = ctx;
  switch (kind(n)) {
    case NodeKind::ThisExpression:
    case NodeKind::IdentifierName:
      break;
    case NodeKind::BindingIdentifier:
      declare_binding_identifier(n);
      break;
    case NodeKind::IdentifierReference:
      visit_identifier_reference(n);
      break;
    default:
      visit_expression(n);
      break;
  }
  while (node_stack.size() > base) {
    reset_context();
    node_stack.pop_back();
  }
}

// A function without body (overloads, declare function, body-less class
// method values): its names merge with the implementation; the names its
// parameters use are recorded as queries, neither read nor written.
void SemanticBuilder::visit_ts_function(NodeId n) {
  if (kind(n) != NodeKind::TsFunction) {
    visit_expression(n);
    return;
  }
  const node::TsFunction f = payload<node::TsFunction>(n);
  const node::TsFunctionBlock blk = node_block<node::TsFunctionBlock>(f.block);
  const ScopeId scope = push_function_scope(n, current_strict());
  ScopeCloser closer(*this, n);
  NodeFrame frame(*this, n);
  BindingGuard guard(*this);
  const ScopeId parent = scope_ref(scope).parent;
  if (!parent) fatal("a TypeScript function scope has a parent");
  binding_context.scope = parent;
  binding_context.includes = SymbolFlags::Function | SymbolFlags::Ambient;
  binding_context.excludes = 0x80033;
  if (f.id == NO_NODE) {
    if (is_ts() && has_source_module && parent == MODULE_SCOPE &&
        binding_context.export_context == ExportContext::ExportDefault) {
      DeclarationRequest r{MODULE_SCOPE,
                           SymbolFlags::Function | SymbolFlags::Ambient | SymbolFlags::Exported |
                               SymbolFlags::ExportDefault,
                           0x80033, 0, 0, Name::of(""), n, false, SymbolId{}};
      declare_default_export(r, false);
    }
  } else {
    declare_binding_identifier(f.id);
  }
  if (f.type_parameters != NO_NODE) visit_type_parameter_declaration(f.type_parameters);
  if (blk.this_parameter != NO_NODE) visit_ts_this_parameter(blk.this_parameter);
  if (blk.params != NO_NODE) {
    const ReferenceContext query{ReferenceKind::TypeQuery,
                                 uint8_t(default_reference_context.flags & ReferenceFlags::ClearReadWrite)};
    DefaultContextGuard params(*this, query);
    current_reference_context = query;
    visit_formal_parameters(blk.params);
  }
  if (blk.return_type != NO_NODE) visit_ts_type_annotation(blk.return_type);
}

void SemanticBuilder::visit_ts_interface_declaration(NodeId n) {
  if (kind(n) != NodeKind::TsInterfaceDeclaration) {
    visit_expression(n);
    return;
  }
  const node::TsInterfaceDeclaration d = payload<node::TsInterfaceDeclaration>(n);
  const node::TsInterfaceDeclarationBlock blk = node_block<node::TsInterfaceDeclarationBlock>(d.block);
  const ScopeId scope = push_scope(n, ScopeKind::Block);
  NodeFrame frame(*this, n);
  ScopeCloser closer(*this, n);
  BindingGuard guard(*this);
  binding_context.scope = scope_ref(scope).parent;
  binding_context.includes = SymbolFlags::Interface | ((d.declare || binding_context.ambient) ? SymbolFlags::Ambient : 0);
  binding_context.excludes = 0x80330;
  if (d.name != NO_NODE) declare_binding_identifier(d.name);
  if (d.type_parameters != NO_NODE) visit_type_parameter_declaration(d.type_parameters);
  DefaultContextGuard types(*this, ReferenceContext{ReferenceKind::Type, 0});
  for (NodeId h : node_list(blk.heritage)) visit_ts_type(h);
  if (blk.body != NO_NODE) visit_ts_type(blk.body);
}


}  // namespace ecma::sem
