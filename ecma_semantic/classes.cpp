// Classes: the class scope (always strict), the class name's binding, the
// decorators, heritage clauses and members, static-block scopes. The
// class-body early errors run through check_class_body after the members.
#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

void SemanticBuilder::visit_class(NodeId n) {
  if (!enter_recursion(n)) return;
  const node::Class c = ast.get<node::Class>(n);
  const node::ClassBlock blk = ast.block<node::ClassBlock>(c.block);
  const ScopeId class_scope = new_scope(n, ScopeKind::Class, false, 1, 0);
  NodeFrame frame(*this, n);
  ScopeCloser closer(*this, n);
  BindingGuard guard(*this);
  const bool expression = c.is_expression;
  const ScopeId parent = scope_ref(class_scope).parent;
  if (!expression && !parent) fatal("a class declaration scope has a parent");
  uint32_t includes = SymbolFlags::Class | (expression ? SymbolFlags::ClassExpressionName : 0);
  if (c.declare || binding_context.ambient) includes |= SymbolFlags::Ambient;
  const uint32_t excludes = is_ts() ? 0x8033Bu : 0x8033Fu;
  binding_context.scope = expression ? class_scope : parent;
  binding_context.includes = includes;
  binding_context.excludes = excludes;
  if (expression) binding_context.export_context = ExportContext::None;
  if (!expression && c.id == NO_NODE && is_ts() && has_source_module &&
      binding_context.export_context == ExportContext::ExportDefault && binding_context.scope == MODULE_SCOPE) {
    DeclarationRequest r{MODULE_SCOPE, includes | SymbolFlags::Exported | SymbolFlags::ExportDefault, excludes, 0, 0,
                         Name::of(""), n, false, SymbolId{}};
    declare_default_export(r, false);
  }
  visit_decorators(blk.decorators);
  if (c.id != NO_NODE) declare_binding_identifier(c.id);
  if (c.type_parameters != NO_NODE) visit_type_parameter_declaration(c.type_parameters);
  if (blk.super_class != NO_NODE) {
    reset_context();
    visit_expression(blk.super_class);
  }
  if (blk.super_type_arguments != NO_NODE) visit_type_arguments_node(blk.super_type_arguments);
  for (NodeId impl : ast.list(blk.implements)) {
    DefaultContextGuard types(*this, ReferenceContext{ReferenceKind::Type, 0});
    NodeFrame impl_frame(*this, impl);
    const node::TsClassImplements ci = ast.get<node::TsClassImplements>(impl);
    if (ci.expression != NO_NODE) {
      current_reference_context = ReferenceContext{
          kind(ci.expression) == NodeKind::MemberExpression ? ReferenceKind::Namespace : ReferenceKind::Type, 0};
      visit_expression(ci.expression);
    }
    if (ci.type_arguments != NO_NODE) visit_type_arguments_node(ci.type_arguments);
  }
  if (blk.body == NO_NODE) return;
  NodeFrame body_frame(*this, blk.body);
  binding_context.export_context = ExportContext::None;
  const ListRange members = ast.get<node::ClassBody>(blk.body).members;
  for (NodeId m : ast.list(members)) visit_class_member(m);
  if (!members.empty() && (checks & (CheckMask::DuplicateConstructor | CheckMask::DuplicatePrivateName |
                                     CheckMask::StaticPrototype)))
    check_class_body(n, blk.body);
}

void SemanticBuilder::visit_member_key(NodeId key, bool type_query) {
  if (key == NO_NODE) return;
  if (type_query) {
    DefaultContextGuard query(*this, ReferenceContext{ReferenceKind::TypeQuery,
                                                      uint8_t(default_reference_context.flags & ReferenceFlags::ClearReadWrite)});
    reset_context();
    if (kind(key) != NodeKind::IdentifierName) visit_expression(key);
    return;
  }
  if (kind(key) == NodeKind::IdentifierName)
    reset_context();
  else
    visit_expression(key);
}

void SemanticBuilder::visit_class_member(NodeId m) {
  NodeFrame frame(*this, m);
  switch (kind(m)) {
    case NodeKind::MethodDefinition: {
      const node::MethodDefinition md = ast.get<node::MethodDefinition>(m);
      const node::MethodDefinitionBlock blk = ast.block<node::MethodDefinitionBlock>(md.block);
      visit_decorators(blk.decorators);
      visit_member_key(md.key, false);
      if (blk.value != NO_NODE) visit_function(blk.value);
      return;
    }
    case NodeKind::PropertyDefinition: {
      const node::PropertyDefinition pd = ast.get<node::PropertyDefinition>(m);
      const node::PropertyDefinitionBlock blk = ast.block<node::PropertyDefinitionBlock>(pd.block);
      visit_decorators(blk.decorators);
      visit_member_key(blk.key, (pd.declare || pd.abstract) && blk.decorators.empty() && pd.computed);
      if (blk.type_annotation != NO_NODE) visit_ts_type_annotation(blk.type_annotation);
      if (blk.value != NO_NODE) {
        reset_context();
        visit_expression(blk.value);
      }
      return;
    }
    case NodeKind::StaticBlock: {
      new_scope(m, ScopeKind::StaticBlock, true, scope_ref(current_scope).strict, 1);
      ScopeCloser closer(*this, m);
      visit_statement_list(ast.get<node::StaticBlock>(m).body);
      return;
    }
    case NodeKind::TsMethodDefinition: {
      const node::TsMethodDefinition md = ast.get<node::TsMethodDefinition>(m);
      const node::TsMethodDefinitionBlock blk = ast.block<node::TsMethodDefinitionBlock>(md.block);
      if (!blk.decorators.empty()) {
        visit_decorators(blk.decorators);
        visit_member_key(md.key, false);
      } else {
        visit_member_key(md.key, md.computed);
      }
      if (blk.value != NO_NODE) visit_ts_function(blk.value);
      return;
    }
    default:
      visit_ts_index_signature(m);
      return;
  }
}

}  // namespace ecma::sem
