// Class-body early errors and the private-name queries of the expression
// checks: duplicate constructors, duplicate private names, a static member
// named `prototype`, and whether an enclosing class declares `#x`.
//
// Both private-name operations stay linear per class body. The names of the
// open bodies live in one counted set (PrivateNameTables), filled before a
// body's members are visited. The duplicate check keeps, per name, the first
// earlier member of each category (non-accessor, instance get, instance set,
// static get, static set): a member clashes with every earlier member except
// its accessor partner, and the label goes to the earliest such member, which
// is exactly the member a scan from the first would stop at.
#include <algorithm>

#include "ecma_semantic/early_checks.h"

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

// The getter of a setter and the other way round, with the same staticness;
// CategoryCount when the category has no partner.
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

// Static, non-computed members (methods, accessors, fields) named `prototype`.
void check_static_prototype(SemanticBuilder& b, NodeId member) {
  const Ast& ast = b.ast;
  bool is_static = false;
  bool computed = true;
  switch (ast.kind(member)) {
    case NodeKind::MethodDefinition: {
      const auto m = ast.get<node::MethodDefinition>(member);
      is_static = m.static_, computed = m.computed;
      break;
    }
    case NodeKind::TsMethodDefinition: {
      const auto m = ast.get<node::TsMethodDefinition>(member);
      is_static = m.static_, computed = m.computed;
      break;
    }
    case NodeKind::PropertyDefinition: {
      const auto p = ast.get<node::PropertyDefinition>(member);
      is_static = p.static_, computed = p.computed;
      break;
    }
    default:
      return;
  }
  if (!is_static || computed || b.in_ambient_context()) return;
  NodeId key = member_key(ast, member);
  NodeKind kk = ast.kind(key);
  if (kk != NodeKind::IdentifierName && kk != NodeKind::StringLiteral) return;
  if (node_string(ast, key) != "prototype") return;
  Span sp = ast.span(key);
  push_diagnostic_static(b.diagnostics, sp.start, sp.end, "Classes may not have a static property named 'prototype'",
                         {});
}

}  // namespace

bool class_member_private_name(const Ast& ast, NodeId member, std::string_view& name) {
  NodeId key = member_key(ast, member);
  if (key == NO_NODE || ast.kind(key) != NodeKind::PrivateIdentifier) return false;
  name = ast.text(ast.get<node::PrivateIdentifier>(key).name);
  return true;
}

bool private_name_in_scope(const SemanticBuilder& b, std::string_view name) {
  const auto& counts = b.private_names.open_counts;
  return !counts.empty() && counts.find(name) != counts.end();
}

void enter_class_private_names(SemanticBuilder& b, NodeId body) {
  PrivateNameTables& t = b.private_names;
  t.body_marks.push_back(uint32_t(t.open_names.size()));
  const Ast& ast = b.ast;
  for (NodeId member : ast.list(ast.get<node::ClassBody>(body).members)) {
    std::string_view name;
    if (!class_member_private_name(ast, member, name)) continue;
    ++t.open_counts[name];
    t.open_names.push_back(name);
  }
}

void leave_class_private_names(SemanticBuilder& b) {
  PrivateNameTables& t = b.private_names;
  if (t.body_marks.empty()) fatal("class private names entry and exit are paired");
  uint32_t mark = t.body_marks.back();
  t.body_marks.pop_back();
  while (t.open_names.size() > mark) {
    auto it = t.open_counts.find(t.open_names.back());
    if (--it.value() == 0) t.open_counts.erase(it);
    t.open_names.pop_back();
  }
}

void check_class_body(SemanticBuilder& b, NodeId body) {
  const Ast& ast = b.ast;
  auto members = ast.list(ast.get<node::ClassBody>(body).members);
  if (members.empty()) return;
  bool prototype_check = b.has_check(CheckMask::StaticPrototype);
  bool constructor_check = b.has_check(CheckMask::DuplicateConstructor) && (ast.lang == Lang::Js || ast.lang == Lang::Jsx);
  bool private_check = b.has_check(CheckMask::DuplicatePrivateName);
  if (!prototype_check && !constructor_check && !private_check) return;
  auto& firsts = b.private_names.first_by_category;
  firsts.clear();
  NodeId first_constructor = NO_NODE;
  for (NodeId member : members) {
    if (prototype_check) check_static_prototype(b, member);
    NodeKind k = ast.kind(member);
    if (constructor_check && k == NodeKind::MethodDefinition) {
      const auto m = ast.get<node::MethodDefinition>(member);
      if (m.kind == 0) {
        if (first_constructor == NO_NODE) {
          first_constructor = m.key;
        } else {
          Span at = ast.span(m.key);
          Span first = ast.span(first_constructor);
          push_diagnostic_static(b.diagnostics, at.start, at.end, "A class can only have one constructor",
                                 DiagnosticExtras::with_label("first constructor defined here", first.start, first.end));
        }
      }
    }
    if (!private_check || k == NodeKind::TsMethodDefinition) continue;
    std::string_view name;
    if (!class_member_private_name(ast, member, name)) continue;
    PrivateCategory category = member_category(ast, member);
    unsigned partner = partner_category(category);
    auto [it, inserted] = firsts.try_emplace(name);
    auto& slots = it.value();
    if (inserted) slots.fill(NO_NODE);
    NodeId clash = NO_NODE;
    for (unsigned c = 0; c < CategoryCount; ++c)
      if (c != partner && slots[c] != NO_NODE) clash = clash == NO_NODE ? slots[c] : std::min(clash, slots[c]);
    if (clash != NO_NODE) {
      Span at = ast.span(member);
      Span first = ast.span(clash);
      push_diagnostic(b.diagnostics, at.start, at.end, DiagnosticText::format("Duplicate private name '#{}'", {name}),
                      DiagnosticExtras::with_label("first declared here", first.start, first.end));
    }
    if (slots[category] == NO_NODE) slots[category] = member;
  }
}

}  // namespace ecma::sem
