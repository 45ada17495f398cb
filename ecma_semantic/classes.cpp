// Classes: the class scope and the class name's binding, decorators, type
// parameters, heritage clauses, every member, static-block scopes, and the
// class-body early errors (duplicate constructors, duplicate private names,
// abstract methods with a body, static `prototype`); plus the private-name
// query of the expression checks.
//
// Both private-name operations stay linear per class body. The names of the
// open bodies live in one counted set, filled before a body's members are
// visited and emptied again when the body is popped, so `#x` lookups cost
// one probe however deep classes nest. The duplicate check keeps, per name,
// the first earlier member of each category (non-accessor, instance get,
// instance set, static get, static set): a member clashes with every earlier
// member except its accessor partner, and the label goes to the earliest of
// those, which is the member a scan from the first member would stop at.
#include <algorithm>
#include <array>

#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

namespace {

enum PrivateCategory : unsigned { NonAccessor = 0, InstanceGet, InstanceSet, StaticGet, StaticSet, CategoryCount };

PrivateCategory member_category(const Ast& ast, NodeId member) {
  if (ast.kind(member) != NodeKind::MethodDefinition) return NonAccessor;
  const auto m = ast.get<node::MethodDefinition>(member);
  if (m.kind == 2) return m.static_ ? StaticGet : InstanceGet;
  if (m.kind == 3) return m.static_ ? StaticSet : InstanceSet;
  return NonAccessor;
}

// The setter of a getter and the other way round, with the same staticness;
// CategoryCount for a category without a partner.
unsigned partner_category(PrivateCategory c) {
  switch (c) {
    case InstanceGet:
      return InstanceSet;
    case InstanceSet:
      return InstanceGet;
    case StaticGet:
      return StaticSet;
    case StaticSet:
      return StaticGet;
    default:
      return CategoryCount;
  }
}

NodeId member_key(const Ast& ast, NodeId member) {
  switch (ast.kind(member)) {
    case NodeKind::MethodDefinition:
      return ast.get<node::MethodDefinition>(member).key;
    case NodeKind::TsMethodDefinition:
      return ast.get<node::TsMethodDefinition>(member).key;
    case NodeKind::PropertyDefinition:
      return ast.block<node::PropertyDefinitionBlock>(ast.get<node::PropertyDefinition>(member).block).key;
    default:
      return NO_NODE;
  }
}

// Static and computed bytes of a member that can be named `prototype`.
bool static_named_member(const Ast& ast, NodeId member) {
  switch (ast.kind(member)) {
    case NodeKind::MethodDefinition: {
      const auto m = ast.get<node::MethodDefinition>(member);
      return m.static_ && !m.computed;
    }
    case NodeKind::TsMethodDefinition: {
      const auto m = ast.get<node::TsMethodDefinition>(member);
      return m.static_ && !m.computed;
    }
    case NodeKind::PropertyDefinition: {
      const auto p = ast.get<node::PropertyDefinition>(member);
      return p.static_ && !p.computed;
    }
    default:
      return false;
  }
}

}  // namespace

bool class_member_private_name(const Ast& ast, NodeId member, std::string_view& name) {
  NodeId key = member_key(ast, member);
  if (key == NO_NODE || ast.kind(key) != NodeKind::PrivateIdentifier) return false;
  name = ast.text(ast.get<node::PrivateIdentifier>(key).name);
  return true;
}

bool SemanticBuilder::private_name_in_scope(std::string_view name) {
  if (private_names.open.empty()) return false;
  const uint32_t* count = private_names.counts.find(Name::of(name));
  return count && *count != 0;
}

SemanticBuilder::PrivateNameFrame::PrivateNameFrame(SemanticBuilder& b, NodeId body) : b_(b) {
  PrivateNameTables& t = b.private_names;
  mark_ = uint32_t(t.open.size());
  for (NodeId member : b.node_list(b.payload<node::ClassBody>(body).members)) {
    std::string_view name;
    if (!class_member_private_name(b.ast, member, name)) continue;
    ++t.counts.find_or_insert(b.arena, Name::of(name), 0);
    t.open.push_back(name);
  }
}

SemanticBuilder::PrivateNameFrame::~PrivateNameFrame() {
  PrivateNameTables& t = b_.private_names;
  while (t.open.size() > mark_) {
    --*t.counts.find(Name::of(t.open.back()));
    t.open.pop_back();
  }
}

void SemanticBuilder::visit_class(NodeId n) {
  if (!enter_recursion(n)) return;
  const node::Class c = payload<node::Class>(n);
  const node::ClassBlock blk = node_block<node::ClassBlock>(c.block);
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
  // The class is on top and its scope current: decorators of a declaration
  // see the scope around the class, those of an expression a decorator scope.
  visit_decorators(blk.decorators);
  if (c.id != NO_NODE) declare_binding_identifier(c.id);
  if (c.type_parameters != NO_NODE) visit_type_parameter_declaration(c.type_parameters);
  if (blk.super_class != NO_NODE) {
    reset_context();
    visit_expression(blk.super_class);
  }
  if (blk.super_type_arguments != NO_NODE) visit_type_arguments_node(blk.super_type_arguments);
  for (NodeId impl : node_list(blk.implements)) {
    DefaultContextGuard types(*this, ReferenceContext{ReferenceKind::Type, 0});
    NodeFrame impl_frame(*this, impl);
    const node::TsClassImplements ci = payload<node::TsClassImplements>(impl);
    if (ci.expression != NO_NODE) {
      current_reference_context = ReferenceContext{
          kind(ci.expression) == NodeKind::MemberExpression ? ReferenceKind::Namespace : ReferenceKind::Type, 0};
      visit_expression(ci.expression);
    }
    if (ci.type_arguments != NO_NODE) visit_type_arguments_node(ci.type_arguments);
  }
  if (blk.body == NO_NODE) return;
  NodeFrame body_frame(*this, blk.body);
  PrivateNameFrame names(*this, blk.body);
  binding_context.export_context = ExportContext::None;
  const ListRange members = payload<node::ClassBody>(blk.body).members;
  for (NodeId m : node_list(members)) visit_class_member(m);
  if (!members.empty() && (checks & (CheckMask::DuplicateConstructor | CheckMask::DuplicatePrivateName |
                                     CheckMask::StaticPrototype)))
    check_class_body(n, blk.body);
}

// A member key: a plain name is no reference; computed keys, strings,
// numbers and private names are walked as expressions. Keys of declared or
// abstract fields (and of undecorated TypeScript method signatures) are
// type-level: their names are queried, not read.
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
      const node::MethodDefinition md = payload<node::MethodDefinition>(m);
      const node::MethodDefinitionBlock blk = node_block<node::MethodDefinitionBlock>(md.block);
      visit_decorators(blk.decorators);
      visit_member_key(md.key, false);
      if (blk.value != NO_NODE) visit_function(blk.value);
      if (checks && (checks & CheckMask::AbstractMethodBody) && md.abstract) push_static(span(m), text::AbstractMethodBody);
      return;
    }
    case NodeKind::PropertyDefinition: {
      const node::PropertyDefinition pd = payload<node::PropertyDefinition>(m);
      const node::PropertyDefinitionBlock blk = node_block<node::PropertyDefinitionBlock>(pd.block);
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
      visit_statement_list(payload<node::StaticBlock>(m).body);
      return;
    }
    case NodeKind::TsMethodDefinition: {
      const node::TsMethodDefinition md = payload<node::TsMethodDefinition>(m);
      const node::TsMethodDefinitionBlock blk = node_block<node::TsMethodDefinitionBlock>(md.block);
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

void SemanticBuilder::check_class_body(NodeId class_node, NodeId body) {
  (void)class_node;
  auto members = node_list(payload<node::ClassBody>(body).members);
  const bool prototype_check = checks & CheckMask::StaticPrototype;
  const bool constructor_check = (checks & CheckMask::DuplicateConstructor) && !is_ts();
  const bool private_check = checks & CheckMask::DuplicatePrivateName;
  // Per private name, the first member of each category so far.
  NameMap<std::array<NodeId, CategoryCount>> firsts;
  NodeId first_constructor = NO_NODE;
  for (NodeId member : members) {
    const NodeKind k = kind(member);
    if (prototype_check && static_named_member(ast, member) && !in_ambient_context()) {
      NodeId key = member_key(ast, member);
      NodeKind kk = kind(key);
      if ((kk == NodeKind::IdentifierName || kk == NodeKind::StringLiteral) && node_string(ast, key) == "prototype")
        push_static(span(key), text::StaticPrototype);
    }
    if (constructor_check && k == NodeKind::MethodDefinition) {
      const auto m = payload<node::MethodDefinition>(member);
      if (m.kind == 0) {
        if (first_constructor == NO_NODE) {
          first_constructor = m.key;
        } else {
          Span f = span(first_constructor);
          push_static(span(m.key), text::DuplicateConstructor,
                      DiagnosticExtras::with_label(text::FirstConstructorLabel, f.start, f.end));
        }
      }
    }
    std::string_view name;
    if (!private_check || k == NodeKind::TsMethodDefinition || !class_member_private_name(ast, member, name)) continue;
    const PrivateCategory category = member_category(ast, member);
    const unsigned partner = partner_category(category);
    std::array<NodeId, CategoryCount> none;
    none.fill(NO_NODE);
    auto& slots = firsts.find_or_insert(arena, Name::of(name), none);
    // Member ids grow in source order, so the smallest is the earliest.
    NodeId clash = NO_NODE;
    for (unsigned cat = 0; cat < CategoryCount; ++cat)
      if (cat != partner && slots[cat] != NO_NODE) clash = std::min(clash, slots[cat]);
    if (clash != NO_NODE) {
      Span f = span(clash);
      push_formatted(span(member), text::DuplicatePrivateName, name,
                     DiagnosticExtras::with_label(text::FirstDeclaredLabel, f.start, f.end));
    }
    if (slots[category] == NO_NODE) slots[category] = member;
  }
}

}  // namespace ecma::sem
