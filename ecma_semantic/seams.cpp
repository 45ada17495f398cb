// Entry points of the later families of checks and visitors.
//
// The statement, expression, module-item, class-body and regular-expression
// checks are called at their fixed points of the walk and check nothing yet.
// The TypeScript and JSX visitors walk the children their full versions walk,
// opening the scopes and declaring the names the bindings beneath them need;
// type subtrees are walked with an explicit stack, so no type chain costs a
// native frame per link.
#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

void SemanticBuilder::check_strict_octal_escape(NodeId) {}
void SemanticBuilder::check_strict_numeric_literal(NodeId) {}
void SemanticBuilder::check_strict_reserved_word(std::string_view, NodeId, std::string_view) {}
void SemanticBuilder::report_reserved_await(NodeId, std::string_view) {}
void SemanticBuilder::check_duplicate_export_name(std::string_view, NodeId) {}
void SemanticBuilder::check_module_item_position(NodeId, std::string_view, std::string_view) {}
void SemanticBuilder::check_duplicate_import_attributes(ListRange) {}
void SemanticBuilder::check_export_assignment_expression(NodeId) {}
void SemanticBuilder::check_private_in_expression(NodeId) {}
void SemanticBuilder::check_delete_operand(NodeId) {}
void SemanticBuilder::check_duplicate_proto(NodeId) {}
void SemanticBuilder::check_member_expression(NodeId) {}
void SemanticBuilder::check_super_call(NodeId) {}
void SemanticBuilder::check_await_expression(NodeId) {}
void SemanticBuilder::check_yield_expression(NodeId) {}
void SemanticBuilder::check_pattern_eval_arguments(NodeId) {}
void SemanticBuilder::check_for_in_of_declaration(NodeId, bool) {}
void SemanticBuilder::check_for_await(NodeId) {}
void SemanticBuilder::check_with_statement(NodeId) {}
void SemanticBuilder::check_duplicate_default_clause(NodeId) {}
void SemanticBuilder::check_duplicate_label(NodeId) {}
void SemanticBuilder::check_break_target(NodeId) {}
void SemanticBuilder::check_continue_target(NodeId) {}
void SemanticBuilder::check_class_body(NodeId, NodeId) {}
void SemanticBuilder::record_jsx_tag_reference(NodeId) {}

void SemanticBuilder::visit_label_identifier(NodeId label) {
  NodeFrame frame(*this, label);
  if (checks) check_strict_reserved_word(text_of(ast.get<node::LabelIdentifier>(label).name), label, "a label");
}

// ---- TypeScript ----------------------------------------------------------------

void SemanticBuilder::visit_ts_type(NodeId n) {
  // Entries: node id << 1, low bit set for the exit of an entered node.
  const size_t base = type_work.size();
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
    type_work.push_back((uint64_t(id) << 1) | 1);
    // Children are pushed in reverse so that they are entered in order.
    const size_t first = type_work.size();
    uint32_t count = 0;
    for_each_child(ast.nodes, ast.extra_data, id, [&](NodeId c) {
      if (count < 64) children[count++] = c;
      else type_work.push_back(uint64_t(c) << 1);
    });
    if (type_work.size() > first) {
      // More than 64 children: order the spilled ones after the first 64.
      std::reverse(type_work.begin() + long(first), type_work.end());
    }
    for (uint32_t i = count; i-- > 0;) type_work.push_back(uint64_t(children[i]) << 1);
  }
}

void SemanticBuilder::visit_ts_type_arguments(NodeId n) { visit_type_arguments_node(n); }

void SemanticBuilder::visit_ts_entity_name(NodeId n) {
  const size_t base = node_stack.size();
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
    binding_context.scope = scope_ref(scope).parent;
    binding_context.includes = SymbolFlags::Function | SymbolFlags::Ambient;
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
  binding_context.excludes = 0x80330;
  if (d.name != NO_NODE) declare_binding_identifier(d.name);
  if (d.type_parameters != NO_NODE) visit_type_parameter_declaration(d.type_parameters);
  DefaultContextGuard types(*this, ReferenceContext{ReferenceKind::Type, 0});
  for (NodeId h : ast.list(blk.heritage)) visit_ts_type(h);
  if (blk.body != NO_NODE) visit_ts_type(blk.body);
}

void SemanticBuilder::visit_ts_index_signature(NodeId n) {
  DefaultContextGuard types(*this, ReferenceContext{ReferenceKind::Type, 0});
  visit_ts_type(n);
}

void SemanticBuilder::visit_ts_module_declaration(NodeId n) {
  if (!enter_recursion(n)) return;
  const node::TsModuleDeclaration d = ast.get<node::TsModuleDeclaration>(n);
  NodeFrame frame(*this, n);
  BindingGuard guard(*this);
  if (d.declare) binding_context.ambient = 1;
  if (d.name != NO_NODE && kind(d.name) == NodeKind::BindingIdentifier) {
    binding_context.scope = current_scope;
    binding_context.includes = SymbolFlags::NamespaceModule | (binding_context.ambient ? SymbolFlags::Ambient : 0);
    binding_context.excludes = 0;
    declare_binding_identifier(d.name);
  } else if (d.name != NO_NODE) {
    NodeFrame name_frame(*this, d.name);
  }
  binding_context.export_context = ExportContext::None;
  if (d.body == NO_NODE) return;
  if (kind(d.body) == NodeKind::TsModuleDeclaration)
    visit_ts_module_declaration(d.body);
  else
    visit_ts_module_block(d.body);
}

void SemanticBuilder::visit_ts_module_block(NodeId n) {
  const ScopeId scope = push_scope(n, ScopeKind::TsModuleBlock);
  if (!namespace_frames.empty() && !namespace_frames.back().body_scope && namespace_frames.back().body == n)
    namespace_frames.back().body_scope = scope;
  NodeFrame frame(*this, n);
  ScopeCloser closer(*this, n);
  SavedValue<uint32_t> depth(ts_module_block_depth, ts_module_block_depth + 1);
  const node::TsModuleBlock b = ast.get<node::TsModuleBlock>(n);
  for (NodeId dir : ast.list(b.directives)) visit_directive(dir);
  visit_statement_list(b.statements);
}

// ---- JSX -----------------------------------------------------------------------

void SemanticBuilder::visit_jsx_name(NodeId name) {
  switch (kind(name)) {
    case NodeKind::JsxNamespacedName: {
      NodeFrame frame(*this, name);
      return;
    }
    case NodeKind::JsxMemberExpression: {
      // Member tags nest only through their objects: walked without recursion.
      const size_t base = node_stack.size();
      NodeId cur = name;
      while (kind(cur) == NodeKind::JsxMemberExpression) {
        enter_node(cur);
        cur = ast.get<node::JsxMemberExpression>(cur).object;
      }
      while (node_stack.size() > base) node_stack.pop_back();
      return;
    }
    default:
      return;
  }
}

void SemanticBuilder::visit_jsx_element(NodeId n) {
  if (!enter_recursion(n)) return;
  NodeFrame frame(*this, n);
  const node::JsxElement e = ast.get<node::JsxElement>(n);
  if (e.opening != NO_NODE) {
    NodeFrame opening(*this, e.opening);
    const node::JsxOpeningElement o = ast.get<node::JsxOpeningElement>(e.opening);
    record_jsx_tag_reference(o.name);
    visit_jsx_name(o.name);
    if (o.type_arguments != NO_NODE) visit_type_arguments_node(o.type_arguments);
    for (NodeId a : ast.list(ast.block<node::JsxOpeningElementBlock>(o.block).attributes)) {
      NodeFrame attr(*this, a);
      if (kind(a) == NodeKind::JsxSpreadAttribute) {
        visit_expression(ast.get<node::JsxSpreadAttribute>(a).argument);
        continue;
      }
      if (kind(a) != NodeKind::JsxAttribute) continue;
      const node::JsxAttribute ja = ast.get<node::JsxAttribute>(a);
      if (ja.name != NO_NODE && kind(ja.name) == NodeKind::JsxNamespacedName) {
        NodeFrame nf(*this, ja.name);
      }
      if (ja.value == NO_NODE) continue;
      switch (kind(ja.value)) {
        case NodeKind::StringLiteral:
          visit_string_leaf(ja.value);
          break;
        case NodeKind::JsxExpressionContainer: {
          NodeFrame container(*this, ja.value);
          NodeId inner = ast.get<node::JsxExpressionContainer>(ja.value).expression;
          if (inner != NO_NODE) {
            if (kind(inner) == NodeKind::JsxEmptyExpression) {
              NodeFrame empty(*this, inner);
            } else {
              visit_expression(inner);
            }
          }
          break;
        }
        case NodeKind::JsxElement:
          visit_jsx_element(ja.value);
          break;
        case NodeKind::JsxFragment:
          visit_jsx_fragment(ja.value);
          break;
        default: {
          NodeFrame other(*this, ja.value);
          break;
        }
      }
    }
  }
  for (NodeId c : ast.list(e.children)) visit_jsx_child(c);
  if (e.closing != NO_NODE) {
    NodeFrame closing(*this, e.closing);
    NodeId name = ast.get<node::JsxClosingElement>(e.closing).name;
    record_jsx_tag_reference(name);
    visit_jsx_name(name);
  }
}

void SemanticBuilder::visit_jsx_fragment(NodeId n) {
  if (!enter_recursion(n)) return;
  NodeFrame frame(*this, n);
  const node::JsxFragment f = ast.get<node::JsxFragment>(n);
  if (f.opening != NO_NODE) {
    NodeFrame o(*this, f.opening);
  }
  for (NodeId c : ast.list(f.children)) visit_jsx_child(c);
  if (f.closing != NO_NODE) {
    NodeFrame c(*this, f.closing);
  }
}

void SemanticBuilder::visit_jsx_child(NodeId c) {
  switch (kind(c)) {
    case NodeKind::JsxElement:
      visit_jsx_element(c);
      return;
    case NodeKind::JsxFragment:
      visit_jsx_fragment(c);
      return;
    case NodeKind::JsxExpressionContainer: {
      NodeFrame frame(*this, c);
      NodeId inner = ast.get<node::JsxExpressionContainer>(c).expression;
      if (inner == NO_NODE) return;
      if (kind(inner) == NodeKind::JsxEmptyExpression) {
        NodeFrame empty(*this, inner);
      } else {
        visit_expression(inner);
      }
      return;
    }
    case NodeKind::JsxSpreadChild: {
      NodeFrame frame(*this, c);
      visit_expression(ast.get<node::JsxSpreadChild>(c).expression);
      return;
    }
    default: {
      NodeFrame frame(*this, c);
      return;
    }
  }
}

}  // namespace ecma::sem
