// JSX elements and fragments: the tree is walked in source order, each tag
// that is not an intrinsic element name records a reference to its base
// identifier, attribute values and children are walked as expressions and
// tag type arguments as types. Nothing is reported here.
//
// A member tag name (a.b.c) is a left-leaning chain built in a loop by the
// parser, so it is pushed and popped in a loop too; nested elements go
// through the walk's stack guard like every other recursive visitor.
#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

void SemanticBuilder::record_jsx_tag_reference(NodeId name) {
  NodeId base = name;
  while (kind(base) == NodeKind::JsxMemberExpression) base = payload<node::JsxMemberExpression>(base).object;
  if (kind(base) != NodeKind::JsxIdentifier) return;  // a namespaced name a:b
  const StringRef ref = payload<node::JsxIdentifier>(base).name;
  const std::string_view t = ast.text(ref);
  if (t == "this") return;
  // Plain tags starting with a lower-case ASCII letter or holding a dash are
  // intrinsic elements; a member tag always reads its base.
  if (base == name && !t.empty() && ((t[0] >= 'a' && t[0] <= 'z') || t.find('-') != std::string_view::npos)) return;
  push_reference(base, ref, ReferenceKind::Value, binding_context.is_ambient() ? 0 : ReferenceFlags::Read);
}

void SemanticBuilder::visit_jsx_name(NodeId name) {
  switch (kind(name)) {
    case NodeKind::JsxNamespacedName: {
      NodeFrame frame(*this, name);
      return;
    }
    case NodeKind::JsxMemberExpression: {
      // Each link of the chain is on node_stack while the next is entered.
      NodeStackMark mark(*this);
      for (NodeId m = name; kind(m) == NodeKind::JsxMemberExpression; m = payload<node::JsxMemberExpression>(m).object)
        enter_node(m);
      return;
    }
    default:
      return;
  }
}

void SemanticBuilder::visit_jsx_expression_container(NodeId container) {
  NodeFrame frame(*this, container);
  NodeId e = payload<node::JsxExpressionContainer>(container).expression;
  if (e == NO_NODE) return;
  if (kind(e) == NodeKind::JsxEmptyExpression) {
    NodeFrame empty(*this, e);
  } else {
    visit_expression(e);
  }
}

void SemanticBuilder::visit_jsx_attributes(ListRange attributes) {
  for (NodeId attr : node_list(attributes)) {
    NodeFrame frame(*this, attr);
    if (kind(attr) == NodeKind::JsxSpreadAttribute) {
      visit_expression(payload<node::JsxSpreadAttribute>(attr).argument);
      continue;
    }
    if (kind(attr) != NodeKind::JsxAttribute) continue;
    const node::JsxAttribute a = payload<node::JsxAttribute>(attr);
    if (a.name != NO_NODE && kind(a.name) == NodeKind::JsxNamespacedName) {
      NodeFrame name_frame(*this, a.name);
    }
    if (a.value == NO_NODE) continue;
    switch (kind(a.value)) {
      case NodeKind::StringLiteral: {
        // Attribute strings are taken verbatim (they have no escapes), so
        // the strict octal-escape check does not apply to them.
        NodeFrame value_frame(*this, a.value);
        break;
      }
      case NodeKind::JsxExpressionContainer:
        visit_jsx_expression_container(a.value);
        break;
      case NodeKind::JsxElement:
        visit_jsx_element(a.value);
        break;
      case NodeKind::JsxFragment:
        visit_jsx_fragment(a.value);
        break;
      default:
        visit_expression(a.value);
        break;
    }
  }
}

void SemanticBuilder::visit_jsx_element(NodeId n) {
  if (!enter_recursion(n)) return;
  NodeFrame frame(*this, n);
  const node::JsxElement el = payload<node::JsxElement>(n);
  if (el.opening != NO_NODE) {
    NodeFrame opening_frame(*this, el.opening);
    const node::JsxOpeningElement op = payload<node::JsxOpeningElement>(el.opening);
    record_jsx_tag_reference(op.name);
    visit_jsx_name(op.name);
    if (op.type_arguments != NO_NODE) visit_type_arguments_node(op.type_arguments);
    visit_jsx_attributes(node_block<node::JsxOpeningElementBlock>(op.block).attributes);
  }
  for (NodeId child : node_list(el.children)) visit_jsx_child(child);
  if (el.closing != NO_NODE) {
    NodeFrame closing_frame(*this, el.closing);
    NodeId name = payload<node::JsxClosingElement>(el.closing).name;
    record_jsx_tag_reference(name);
    visit_jsx_name(name);
  }
}

void SemanticBuilder::visit_jsx_fragment(NodeId n) {
  if (!enter_recursion(n)) return;
  NodeFrame frame(*this, n);
  const node::JsxFragment f = payload<node::JsxFragment>(n);
  if (f.opening != NO_NODE) {
    NodeFrame opening(*this, f.opening);
  }
  for (NodeId child : node_list(f.children)) visit_jsx_child(child);
  if (f.closing != NO_NODE) {
    NodeFrame closing(*this, f.closing);
  }
}

void SemanticBuilder::visit_jsx_child(NodeId child) {
  switch (kind(child)) {
    case NodeKind::JsxElement:
      visit_jsx_element(child);
      return;
    case NodeKind::JsxFragment:
      visit_jsx_fragment(child);
      return;
    case NodeKind::JsxExpressionContainer:
      visit_jsx_expression_container(child);
      return;
    case NodeKind::JsxSpreadChild: {
      NodeFrame frame(*this, child);
      visit_expression(payload<node::JsxSpreadChild>(child).expression);
      return;
    }
    default:  // JsxText
      reset_context();
      return;
  }
}

}  // namespace ecma::sem
