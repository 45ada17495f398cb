// Patterns and assignment targets: binding leaves declare through
// declare_binding_identifier, assignment leaves are references under the
// context the caller set (Write, or Read and Write), carried unchanged to
// every target of the pattern; defaults and computed keys are plain reads.
#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

// Dispatches on the kind of the node. The caller's reference context is saved before the NodeFrame
// is built and put back after it, so the target inside is visited under what the caller set,
// whatever happened to the current context in between.
void SemanticBuilder::visit_pattern(NodeId n) {
  if (!enter_recursion(n)) return;
  const NodeKind k = kind(n);
  switch (k) {
    case NodeKind::BindingIdentifier:
    case NodeKind::PrivateIdentifier:
    case NodeKind::IdentifierName:
    case NodeKind::LabelIdentifier:
      // Only a BindingIdentifier declares; the other three kinds are bare names that neither bind
      // nor refer, so the walk ends at them.
      if (k == NodeKind::BindingIdentifier) declare_binding_identifier(n);
      return;
    case NodeKind::AssignmentPattern: {
      // In `[a = b] = c`, `a` is visited under the incoming write context. The context is then
      // reset, so that `b` counts as an ordinary read and not as another target.
      const ReferenceContext incoming = current_reference_context;
      NodeFrame frame(*this, n);
      const node::AssignmentPattern a = payload<node::AssignmentPattern>(n);
      current_reference_context = incoming;
      visit_pattern(a.left);
      reset_context();
      visit_expression(a.right);
      return;
    }
    case NodeKind::BindingRestElement: {
      const ReferenceContext incoming = current_reference_context;
      NodeFrame frame(*this, n);
      current_reference_context = incoming;
      visit_pattern(payload<node::BindingRestElement>(n).argument);
      reset_context();
      return;
    }
    case NodeKind::ArrayPattern:
      visit_array_pattern(n);
      return;
    case NodeKind::ObjectPattern:
      visit_object_pattern(n);
      return;
    default:
      // IdentifierReference and every kind from BindingProperty upward.
      visit_simple_assignment_target(n);
      return;
  }
}

// Shared by array and object patterns. The rest node is pushed by hand so that ancestor searches
// on the node stack see it while its argument is visited. A rest of another kind is pushed and
// popped without a visit.
void SemanticBuilder::visit_pattern_rest(NodeId rest, ReferenceContext incoming) {
  current_reference_context = incoming;
  node_stack.push_back(rest);
  if (kind(rest) == NodeKind::BindingRestElement) visit_pattern(payload<node::BindingRestElement>(rest).argument);
  node_stack.pop_back();
  reset_context();
}

void SemanticBuilder::visit_array_pattern(NodeId n) {
  const ReferenceContext incoming = current_reference_context;
  NodeFrame frame(*this, n);
  const node::ArrayPattern a = payload<node::ArrayPattern>(n);
  for (NodeId e : node_list(a.elements)) {
    // An element can be NO_NODE, as for the hole in `[a, , b]`, and has nothing to visit.
    if (e == NO_NODE) continue;
    // Set anew for each element, because the reset after the previous one has dropped it.
    current_reference_context = incoming;
    visit_pattern(e);
    reset_context();
  }
  if (a.rest != NO_NODE) visit_pattern_rest(a.rest, incoming);
}

void SemanticBuilder::visit_object_pattern(NodeId n) {
  const ReferenceContext incoming = current_reference_context;
  NodeFrame frame(*this, n);
  // visit_simple_assignment_target sends its unlisted kinds here too. For those the frame opens
  // and closes, and no child is visited.
  if (kind(n) != NodeKind::ObjectPattern) return;
  const node::ObjectPattern o = payload<node::ObjectPattern>(n);
  for (NodeId p : node_list(o.properties)) {
    current_reference_context = incoming;
    visit_pattern_property(p);
    reset_context();
  }
  if (o.rest != NO_NODE) visit_pattern_rest(o.rest, incoming);
}

void SemanticBuilder::visit_pattern_property(NodeId n) {
  if (!enter_recursion(n)) return;
  const ReferenceContext incoming = current_reference_context;
  NodeFrame frame(*this, n);
  if (kind(n) != NodeKind::BindingProperty) return;
  const node::BindingProperty p = payload<node::BindingProperty>(n);
  // A key of kind IdentifierName, as in `{a: x}`, is a plain label and refers to nothing. Other
  // keys are visited as expressions.
  if (p.key != NO_NODE && kind(p.key) != NodeKind::IdentifierName) {
    if (is_type_like_reference(incoming.kind) && p.computed) {
      // A computed key under a type-like context is visited as a TypeQuery. The guard replaces the
      // default context, and the reset makes that default current. The block ends before the value
      // is visited, so the value is not affected.
      DefaultContextGuard query(*this, ReferenceContext{ReferenceKind::TypeQuery,
                                                        uint8_t(default_reference_context.flags & ReferenceFlags::ClearReadWrite)});
      reset_context();
      visit_expression(p.key);
    } else {
      visit_expression(p.key);
    }
  }
  // Visiting the key may have changed the context. In `{[k]: v} = o`, `k` is a read, while `v`
  // must still get the incoming write.
  current_reference_context = incoming;
  if (p.value != NO_NODE) visit_pattern(p.value);
}

void SemanticBuilder::visit_simple_assignment_target(NodeId n) {
  switch (kind(n)) {
    case NodeKind::IdentifierReference:
      visit_identifier_reference(n);
      return;
    case NodeKind::MemberExpression:
    case NodeKind::TsAsExpression:
    case NodeKind::TsSatisfiesExpression:
    case NodeKind::TsNonNullExpression:
    case NodeKind::ParenthesizedExpression:
    case NodeKind::TsTypeAssertion:
      // The expression visitor gives the object of a member the incoming
      // kind with read flags and passes the incoming context through the
      // wrappers, exactly as a target needs.
      visit_expression(n);
      return;
    default:
      visit_object_pattern(n);
      return;
  }
}

void SemanticBuilder::check_target_eval_arguments(NodeId update) {
  if (!(checks & CheckMask::StrictEvalArgumentsAssignment) || !current_strict()) return;
  NodeId arg = payload<node::UpdateExpression>(update).argument;
  // Only a bare identifier counts: strict `eval++` is reported over the whole update expression,
  // while a member such as `o.eval++` leaves here.
  if (kind(arg) != NodeKind::IdentifierReference) return;
  std::string_view name = text_of(payload<node::IdentifierReference>(arg).name);
  if (name == "eval" || name == "arguments") push_static(span(update), text::AssignEvalArguments);
}

// Passes the left side to the pattern check, since a destructuring target can hold `eval` or
// `arguments` at depth.
void SemanticBuilder::check_assignment_pattern_eval_arguments(NodeId assignment) {
  if (!current_strict()) return;
  check_pattern_eval_arguments(payload<node::AssignmentExpression>(assignment).left);
}

}  // namespace ecma::sem
