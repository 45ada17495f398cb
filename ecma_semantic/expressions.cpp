// Expression visitor and references: one Reference per identifier read or
// written, in walk order, under the reference context the surrounding
// construct set; arrow-function scopes; assignments and their member records.
//
// The shapes the parser builds in loops (member, call, tagged-template,
// non-null, parenthesis and as/satisfies spines; left operands of binary and
// logical chains) are walked with node_stack itself as the explicit stack:
// the descent pushes each spine node and moves to its spine child, the leaf
// is visited, and the unwind visits each spine node's other children and runs
// its checks while it is still on top. Order of references and diagnostics is
// exactly that of the recursive form; a chain of any length costs no native
// frames.

#include <array>
#include <string_view>

#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

namespace {

// The kinds whose spine child the chain walker follows without recursion.
#define SEM_CHAIN_SPINE_KINDS(X)                                                                       \
  X(MemberExpression) X(CallExpression) X(ChainExpression) X(TaggedTemplateExpression) X(TsNonNullExpression) \
  X(ParenthesizedExpression) X(TsAsExpression) X(TsSatisfiesExpression)
#define SEM_CASE(kind) case NodeKind::kind:

bool is_binary_spine(NodeKind k) { return k == NodeKind::BinaryExpression || k == NodeKind::LogicalExpression; }

}  // namespace

Reference& SemanticBuilder::push_reference(NodeId ident, StringRef name, ReferenceKind k, uint8_t flags) {
  (void)name;
  return append_reference(ident, k, flags);
}

void SemanticBuilder::visit_argument(NodeId a) {
  reset_context();
  if (kind(a) == NodeKind::SpreadElement) {
    NodeFrame frame(*this, a);
    visit_expression(payload<node::SpreadElement>(a).argument);
  } else {
    visit_expression(a);
  }
}

void SemanticBuilder::visit_arguments(ListRange args) {
  for (NodeId a : node_list(args)) visit_argument(a);
}

// A quasi's frame would be pushed and popped with nothing run between
// (its node reaches no check): what stays of it is the context reset.
void SemanticBuilder::visit_template_quasis(ListRange quasis) {
  if (!node_list(quasis).empty()) reset_context();
}

void SemanticBuilder::visit_template_literal_key(NodeId n) {
  NodeFrame frame(*this, n);
  const node::TemplateLiteral t = payload<node::TemplateLiteral>(n);
  visit_template_quasis(t.quasis);
  for (NodeId e : node_list(t.expressions)) visit_expression(e);
}

void SemanticBuilder::visit_template_literal_type(NodeId n) {
  const node::TemplateLiteral t = payload<node::TemplateLiteral>(n);
  visit_template_quasis(t.quasis);
  for (NodeId e : node_list(t.expressions)) visit_expression(e);
}

void SemanticBuilder::visit_type_assertion_type(NodeId type) {
  if (kind(type) == NodeKind::TsTypeReference) {
    const node::TsTypeReference r = payload<node::TsTypeReference>(type);
    if (r.type_arguments == NO_NODE && r.type_name != NO_NODE && kind(r.type_name) == NodeKind::IdentifierReference &&
        text_of(payload<node::IdentifierReference>(r.type_name).name) == "const")
      return;
  }
  visit_ts_type(type);
}

void SemanticBuilder::visit_type_arguments_node(NodeId n) {
  DefaultContextGuard types(*this, ReferenceContext{ReferenceKind::Type, 0});
  NodeFrame frame(*this, n);
  for (NodeId t : node_list(payload<node::TsTypeParameterInstantiation>(n).params)) visit_ts_type(t);
}

// Every case is a tail call, so that the dispatcher saves no registers and
// keeps no frame of its own: the routines with frames are the per-kind ones.
void SemanticBuilder::visit_expression_inner(NodeId n, NodeKind k) {
  if (!enter_recursion(n)) return;
  switch (k) {
    // The chain spines, dispatched in the same jump.
    SEM_CHAIN_SPINE_KINDS(SEM_CASE)
      return visit_chain(n, k);
    case NodeKind::BinaryExpression:
    case NodeKind::LogicalExpression:
      return visit_binary_chain(n);
    case NodeKind::ThisExpression:
    case NodeKind::BooleanLiteral:
      return reset_context();
    case NodeKind::StringLiteral:
      return visit_string_leaf(n);
    case NodeKind::NumericLiteral:
      return visit_numeric_literal(n);
    case NodeKind::RegExpLiteral:
      return visit_regexp_literal(n);
    case NodeKind::TemplateLiteral:
      return visit_template_literal_key(n);
    case NodeKind::IdentifierReference:
      return visit_identifier_reference(n);
    case NodeKind::ConditionalExpression:
      return visit_conditional_expression(n);
    case NodeKind::UnaryExpression:
      return visit_unary_expression(n);
    case NodeKind::UpdateExpression:
      return visit_update_expression(n);
    case NodeKind::AssignmentExpression:
      return visit_assignment(n);
    case NodeKind::Class:
      return visit_class(n);
    case NodeKind::Function:
      return visit_function(n);
    case NodeKind::ArrowFunctionExpression:
      return visit_arrow(n);
    case NodeKind::ArrayExpression:
      return visit_array_expression(n);
    case NodeKind::ObjectExpression:
      return visit_object_expression(n);
    case NodeKind::SpreadElement:
      return visit_spread_element(n);
    case NodeKind::SequenceExpression:
      return visit_sequence_expression(n);
    case NodeKind::NewExpression:
      return visit_new_expression(n);
    case NodeKind::AwaitExpression:
      return visit_await_expression(n);
    case NodeKind::YieldExpression:
      return visit_yield_expression(n);
    case NodeKind::ImportExpression:
      return visit_import_expression(n);
    case NodeKind::TsTypeAssertion:
      return visit_ts_type_assertion(n);
    case NodeKind::TsInstantiationExpression:
      return visit_ts_instantiation_expression(n);
    case NodeKind::JsxElement:
      return visit_jsx_element(n);
    case NodeKind::JsxFragment:
      return visit_jsx_fragment(n);
    default:
      // Super, the other literals, private names, meta properties and any
      // kind this table does not list: pushed and popped, nothing visited.
      return visit_leaf_expression(n);
  }
}

void SemanticBuilder::visit_leaf_expression(NodeId n) { NodeFrame frame(*this, n); }

void SemanticBuilder::visit_literal_leaf(NodeId n, NodeKind k) {
  reset_context();
  if (!checks) return;
  if (k == NodeKind::NumericLiteral)
    check_strict_numeric_literal(n);
  else if (k == NodeKind::StringLiteral)
    check_strict_octal_escape(n);
}

void SemanticBuilder::visit_numeric_literal(NodeId n) {
  NodeFrame frame(*this, n);
  if (checks) check_strict_numeric_literal(n);
}

void SemanticBuilder::visit_regexp_literal(NodeId n) {
  NodeFrame frame(*this, n);
  if (checks & CheckMask::RegExpLiteral) {
    const node::RegExpLiteral r = payload<node::RegExpLiteral>(n);
    Span whole = span(n);
    // The pattern sits between the slashes, the flags after the last one.
    std::string_view flags = text_of(r.flags);
    Span flags_span{whole.end - uint32_t(flags.size()), whole.end};
    Span pattern_span{whole.start + 1, flags_span.start - 1};
    check_regexp_literal(n, text_of(r.pattern), pattern_span, flags, flags_span);
  }
}

void SemanticBuilder::visit_conditional_expression(NodeId n) {
  NodeFrame frame(*this, n);
  const node::ConditionalExpression c = payload<node::ConditionalExpression>(n);
  visit_expression(c.test);
  visit_expression(c.consequent);
  visit_expression(c.alternate);
}

void SemanticBuilder::visit_unary_expression(NodeId n) {
  NodeFrame frame(*this, n);
  const node::UnaryExpression u = payload<node::UnaryExpression>(n);
  if (u.operator_ == 6)  // delete
    current_reference_context = ReferenceContext{
        default_reference_context.kind, uint8_t(default_reference_context.flags & ReferenceFlags::ClearReadWrite)};
  visit_expression(u.argument);
  if (checks && u.operator_ == 6) check_delete_operand(n);
}

void SemanticBuilder::visit_update_expression(NodeId n) {
  NodeFrame frame(*this, n);
  const ReferenceContext d = default_reference_context;
  current_reference_context =
      ReferenceContext{d.kind, (d.flags & ReferenceFlags::Read) ? ReferenceFlags::ReadWrite : d.flags};
  visit_simple_assignment_target(payload<node::UpdateExpression>(n).argument);
  if (checks) check_target_eval_arguments(n);
}

void SemanticBuilder::visit_array_expression(NodeId n) {
  NodeFrame frame(*this, n);
  for (NodeId e : node_list(payload<node::ArrayExpression>(n).elements))
    if (e != NO_NODE) visit_argument(e);
}

void SemanticBuilder::visit_spread_element(NodeId n) {
  ReferenceContext incoming = current_reference_context;
  NodeFrame frame(*this, n);
  current_reference_context = incoming;
  visit_expression(payload<node::SpreadElement>(n).argument);
  reset_context();
}

void SemanticBuilder::visit_sequence_expression(NodeId n) {
  NodeFrame frame(*this, n);
  for (NodeId e : node_list(payload<node::SequenceExpression>(n).expressions)) visit_expression(e);
}

void SemanticBuilder::visit_new_expression(NodeId n) {
  NodeFrame frame(*this, n);
  const node::NewExpression e = payload<node::NewExpression>(n);
  visit_expression(e.callee);
  if (e.type_arguments != NO_NODE) visit_ts_type_arguments(e.type_arguments);
  visit_arguments(e.arguments);
}

void SemanticBuilder::visit_await_expression(NodeId n) {
  NodeFrame frame(*this, n);
  visit_expression(payload<node::AwaitExpression>(n).argument);
  if (checks) check_await_expression(n);
}

void SemanticBuilder::visit_yield_expression(NodeId n) {
  NodeFrame frame(*this, n);
  NodeId arg = payload<node::YieldExpression>(n).argument;
  if (arg != NO_NODE) visit_expression(arg);
  if (checks) check_yield_expression(n);
}

void SemanticBuilder::visit_import_expression(NodeId n) {
  NodeFrame frame(*this, n);
  const node::ImportExpression e = payload<node::ImportExpression>(n);
  visit_expression(e.source);
  if (e.options != NO_NODE) visit_expression(e.options);
}

void SemanticBuilder::visit_ts_type_assertion(NodeId n) {
  ReferenceContext incoming = current_reference_context;
  NodeFrame frame(*this, n);
  const node::TsTypeAssertion a = payload<node::TsTypeAssertion>(n);
  visit_type_assertion_type(a.type);
  current_reference_context = incoming;
  visit_expression(a.expression);
  reset_context();
}

void SemanticBuilder::visit_ts_instantiation_expression(NodeId n) {
  NodeFrame frame(*this, n);
  const node::TsInstantiationExpression e = payload<node::TsInstantiationExpression>(n);
  visit_expression(e.expression);
  if (e.type_arguments != NO_NODE) visit_type_arguments_node(e.type_arguments);
}

void SemanticBuilder::visit_object_expression(NodeId n) {
  NodeFrame frame(*this, n);
  uint32_t protos = 0;
  for (NodeId p : node_list(payload<node::ObjectExpression>(n).properties)) {
    reset_context();
    if (kind(p) == NodeKind::SpreadElement) {
      NodeFrame spread(*this, p);
      visit_expression(payload<node::SpreadElement>(p).argument);
      continue;
    }
    if (kind(p) != NodeKind::ObjectProperty) {
      visit_expression(p);
      continue;
    }
    NodeFrame prop(*this, p);
    const node::ObjectProperty op = payload<node::ObjectProperty>(p);
    const NodeKind key_kind = op.key != NO_NODE ? kind(op.key) : NodeKind::IdentifierName;
    // The duplicate-__proto__ check reports from the second such key on:
    // its candidates are counted here rather than in a second pass.
    // A text reference's size is the text's length: only a key of nine
    // bytes is compared.
    if (!op.computed && !op.shorthand && !op.method && op.kind == 0 && op.key != NO_NODE &&
        (key_kind == NodeKind::IdentifierName ? payload<node::IdentifierName>(op.key).name.size() == 9
                                              : key_kind == NodeKind::StringLiteral &&
                                                    payload<node::StringLiteral>(op.key).value.size() == 9) &&
        node_string(ast, op.key) == "__proto__")
      ++protos;
    if (key_kind != NodeKind::IdentifierName) visit_expression(op.key);
    reset_context();
    if (op.value != NO_NODE) visit_expression(op.value);
  }
  if (checks && protos > 1) check_duplicate_proto(n);
}

// `name.name` under the incoming context: what the chain walker does for
// it, without its loops and jumps. The member check cannot report (no
// super, no private name), and the property is not visited.
void SemanticBuilder::visit_name_member(NodeId member, NodeId object, ReferenceContext incoming) {
  const ReferenceContext d = default_reference_context;
  node_stack.push_back(member);
  store_context(current_reference_context,
                ReferenceContext{incoming.kind, is_type_like_reference(incoming.kind)
                                                    ? uint8_t(d.flags & ReferenceFlags::ClearReadWrite)
                                                    : d.flags});
  visit_identifier_reference(object);
  reset_context();
  node_stack.pop_back();
}

bool SemanticBuilder::is_name_member(const node::MemberExpression& m) const {
  return !m.computed && m.property != NO_NODE && kind(m.object) == NodeKind::IdentifierReference &&
         kind(m.property) == NodeKind::IdentifierName;
}

void SemanticBuilder::visit_chain(NodeId n, const NodeKind k) {
  if (!enter_recursion(n)) return;
  // The most common chains, `name.name`, `name(...)` and `name.name(...)`,
  // skip the general walk below.
  if (k == NodeKind::MemberExpression) {
    const node::MemberExpression m = payload<node::MemberExpression>(n);
    if (is_name_member(m)) return visit_name_member(n, m.object, current_reference_context);
  } else if (k == NodeKind::CallExpression) {
    const node::CallExpression c = payload<node::CallExpression>(n);
    if (c.type_arguments == NO_NODE) {
      const NodeKind ck = kind(c.callee);
      bool simple = ck == NodeKind::IdentifierReference;
      node::MemberExpression m{};
      if (ck == NodeKind::MemberExpression) {
        m = payload<node::MemberExpression>(c.callee);
        simple = is_name_member(m);
      }
      if (simple) {
        // The callee is visited under the default context, then the
        // arguments; the super-call check cannot report.
        node_stack.push_back(n);
        reset_context();
        if (ck == NodeKind::IdentifierReference)
          visit_identifier_reference(c.callee);
        else
          visit_name_member(c.callee, m.object, default_reference_context);
        reset_context();
        visit_arguments(node_block<node::CallExpressionBlock>(c.block).arguments);
        reset_context();
        node_stack.pop_back();
        return;
      }
    }
  }
  const size_t base = node_stack.size();
  const ReferenceContext d = default_reference_context;
  ReferenceContext incoming = current_reference_context;
  NodeId cur = n;
  // Descent: each spine node is entered (pushed, context reset) and the walk
  // moves to its spine child under the context that child gets. One jump on
  // the kind both picks the link and ends the spine: a separate "is a
  // spine" test would mispredict at the end of nearly every chain.
  //
  // `plain` counts the spine nodes on top of node_stack whose unwind visits
  // nothing and checks nothing: members `x.name` (not on super), chain,
  // non-null and parenthesis wrappers. They are popped at once after the
  // leaf.
  uint32_t plain = 0;
  for (bool spine = true; spine;) {
    ReferenceContext child = d;
    NodeId next = NO_NODE;
    bool plain_link = false;
    switch (kind(cur)) {
      case NodeKind::MemberExpression: {
        const node::MemberExpression m = payload<node::MemberExpression>(cur);
        next = m.object;
        plain_link = !m.computed && m.property != NO_NODE && kind(m.property) == NodeKind::IdentifierName;
        child = ReferenceContext{incoming.kind, is_type_like_reference(incoming.kind)
                                                    ? uint8_t(d.flags & ReferenceFlags::ClearReadWrite)
                                                    : d.flags};
        break;
      }
      case NodeKind::CallExpression:
        next = payload<node::CallExpression>(cur).callee;
        break;
      case NodeKind::ChainExpression:
        next = payload<node::ChainExpression>(cur).expression;
        plain_link = true;
        break;
      case NodeKind::TaggedTemplateExpression:
        next = payload<node::TaggedTemplateExpression>(cur).tag;
        break;
      case NodeKind::TsNonNullExpression:
        next = payload<node::TsNonNullExpression>(cur).expression;
        child = incoming;
        plain_link = true;
        break;
      case NodeKind::ParenthesizedExpression:
        next = payload<node::ParenthesizedExpression>(cur).expression;
        child = incoming;
        plain_link = true;
        break;
      case NodeKind::TsAsExpression:
        next = payload<node::TsAsExpression>(cur).expression;
        child = incoming;
        break;
      case NodeKind::TsSatisfiesExpression:
        next = payload<node::TsSatisfiesExpression>(cur).expression;
        child = incoming;
        break;
      default:  // the leaf
        spine = false;
        continue;
    }
    node_stack.push_back(cur);
    current_reference_context = child;
    incoming = child;
    cur = next;
    plain = plain_link ? plain + 1 : 0;
  }
  // A member on super is checked: the general unwind takes it.
  if (kind(cur) == NodeKind::Super) plain = 0;
  visit_expression(cur);
  if (plain) {
    reset_context();
    node_stack.resize(node_stack.size() - plain);
  }
  // Unwind: the other children and the checks of each spine node, innermost
  // first, each while it is on top of node_stack.
  while (node_stack.size() > base) {
    const NodeId top = node_stack.back();
    reset_context();
    switch (kind(top)) {
      case NodeKind::MemberExpression: {
        const node::MemberExpression m = payload<node::MemberExpression>(top);
        // The member check's test, from the payload and kinds at hand (the
        // object's kind was read on the way down): `super.x` and `o.#x`.
        const NodeKind property_kind = m.property != NO_NODE ? kind(m.property) : NodeKind::IdentifierName;
        const bool report = kind(m.object) == NodeKind::Super ||
                            (!m.computed && property_kind == NodeKind::PrivateIdentifier);
        if (property_kind != NodeKind::IdentifierName) visit_expression(m.property);
        if (checks && report) report_member_expression(top);
        break;
      }
      case NodeKind::CallExpression: {
        const node::CallExpression c = payload<node::CallExpression>(top);
        if (c.type_arguments != NO_NODE) visit_ts_type_arguments(c.type_arguments);
        visit_arguments(node_block<node::CallExpressionBlock>(c.block).arguments);
        if (checks) check_super_call(top);
        break;
      }
      case NodeKind::TaggedTemplateExpression: {
        const node::TaggedTemplateExpression t = payload<node::TaggedTemplateExpression>(top);
        if (t.type_arguments != NO_NODE) visit_ts_type_arguments(t.type_arguments);
        if (t.quasi != NO_NODE) visit_template_literal_key(t.quasi);
        break;
      }
      case NodeKind::TsAsExpression:
        visit_type_assertion_type(payload<node::TsAsExpression>(top).type);
        break;
      case NodeKind::TsSatisfiesExpression:
        visit_ts_type(payload<node::TsSatisfiesExpression>(top).type);
        break;
      default:  // ChainExpression, TsNonNullExpression, ParenthesizedExpression
        break;
    }
    reset_context();
    node_stack.pop_back();
  }
}

void SemanticBuilder::visit_binary_chain(NodeId n) {
  if (!enter_recursion(n)) return;
  const size_t base = node_stack.size();
  NodeId cur = n;
  while (is_binary_spine(kind(cur))) {
    enter_node(cur);
    // Both kinds keep their left operand in word 0.
    cur = kind(cur) == NodeKind::BinaryExpression ? payload<node::BinaryExpression>(cur).left
                                                  : payload<node::LogicalExpression>(cur).left;
  }
  visit_expression(cur);
  while (node_stack.size() > base) {
    const NodeId top = node_stack.back();
    if (kind(top) == NodeKind::BinaryExpression) {
      const node::BinaryExpression b = payload<node::BinaryExpression>(top);
      visit_expression(b.right);
      // Only `#x in o` goes on to the check.
      if (checks && b.operator_ == 20 && kind(b.left) == NodeKind::PrivateIdentifier) check_private_in_expression(top);
    } else {
      visit_expression(payload<node::LogicalExpression>(top).right);
    }
    node_stack.pop_back();
  }
}

namespace {

// The words the identifier checks compare a reference's name with (the
// strict-mode reserved words, `arguments` and `await`), by word_end_lengths.
constexpr std::array<uint64_t, 256> kCheckedWordEnds = word_end_lengths(
    {"let", "yield", "await", "static", "public", "package", "private", "interface", "protected", "arguments",
     "implements"});

}  // namespace

void SemanticBuilder::record_identifier_reference(NodeId n) {
  // The context moves as one word, kind and flags together, from the
  // builder to the record: read as two bytes, they were packed again into a
  // saved register.
  uint16_t ctx = context_word(current_reference_context);
  reset_context();
  if (binding_context.is_ambient()) ctx &= uint16_t(~(unsigned(ReferenceFlags::ReadWrite) << 8));
  const StringRef name_ref = payload<node::IdentifierReference>(n).name;
  append_reference(n, ReferenceKind(uint8_t(ctx)), uint8_t(ctx >> 8));
  if (!(checks & (CheckMask::StrictReservedWord | CheckMask::ArgumentsInClassInitializer | CheckMask::AwaitIdentifier)))
    return;
  // Every name one of the checks can meet starts and ends as one of these
  // words: per byte, the lengths of the words it starts (low half) and ends
  // (high half) as bits. A name goes on to the full comparison when its
  // length is among both sets of its first and last bytes: one test, no
  // branch on the length (nearly every name fails it, at an unpredictable
  // point of a branchy test). A length of 32 or more takes its bit modulo
  // 32, and two words' ends can cross (`added`): at worst a call the full
  // comparison answers. The name's bytes are read for every length: the
  // source is read in ascending order, and the reads keep it streaming for
  // the bindings' names.
  if (name_ref.end <= source_len && name_ref.start < name_ref.end) [[likely]] {
    const uint32_t len = name_ref.end - name_ref.start;
    const char* text = source_bytes + name_ref.start;
    // The walk reads the source (names, literals) in ascending order, a
    // reference every few dozen bytes: the line four ahead starts loading
    // now, so that the names after it (references and bindings) meet it in
    // cache. Past the end it is only a harmless prefetch.
    prefetch_line(text + 256);
    const uint64_t lengths = kCheckedWordEnds[uint8_t(text[0])] & (kCheckedWordEnds[uint8_t(text[len - 1])] >> 32);
    if (!((lengths >> (len & 31)) & 1)) return;
  }
  check_identifier_reference(n, name_ref);
}

void SemanticBuilder::visit_identifier_reference(NodeId n) {
  // A full reference table takes the road with the growth call, so that this
  // one makes no call but the last (a tail call) and keeps no frame.
  if (references.len == references.cap) [[unlikely]]
    return visit_identifier_reference_growing(n);
  record_identifier_reference(n);
}

void SemanticBuilder::visit_identifier_reference_growing(NodeId n) {
  if (references.len == 0xFFFFFFFFu) throw_limit("length exceeds index type range");
  references.grow_to(uint64_t(references.len) + 1);
  record_identifier_reference(n);
}

void SemanticBuilder::check_identifier_reference(NodeId n, StringRef name_ref) {
  // The name's bytes (source text long out of cache) are read only where a
  // check can meet it: the reserved words (let, yield, static, public,
  // package, private, interface, protected, implements) in strict code,
  // `arguments` outside types, `await` in TypeScript; each comparison tests
  // the length first.
  const std::string_view name = text_of(name_ref);
  // The reserved-word check reads no ancestors; the two that do find the
  // identifier itself on top of node_stack.
  if (default_reference_context.kind != ReferenceKind::Type) {
    if ((checks & CheckMask::StrictReservedWord) && current_strict()) check_strict_reserved_word(name, n, "an identifier");
    if ((checks & CheckMask::ArgumentsInClassInitializer) && name == "arguments") {
      NodeFrame frame(*this, n);
      check_arguments_in_class_init(n);
    }
  }
  if (is_ts() && name == "await") {
    NodeFrame frame(*this, n);
    report_reserved_await(n, "'await' cannot be used as an identifier here");
  }
}

void SemanticBuilder::check_arguments_in_class_init(NodeId ident) {
  NodeId from = ident;
  for (size_t i = node_stack.size() - 1; i-- > 0;) {
    NodeId a = node_stack[i];
    switch (kind(a)) {
      case NodeKind::Function:
        return;
      case NodeKind::StaticBlock:
        push_static(span(ident), text::ArgumentsInClassInit);
        return;
      case NodeKind::PropertyDefinition:
        if (node_block<node::PropertyDefinitionBlock>(payload<node::PropertyDefinition>(a).block).value == from) {
          push_static(span(ident), text::ArgumentsInClassInit);
          return;
        }
        break;
      default:
        break;
    }
    from = a;
  }
}

void SemanticBuilder::visit_arrow(NodeId n) {
  const node::ArrowFunctionExpression a = payload<node::ArrowFunctionExpression>(n);
  const node::ArrowFunctionExpressionBlock blk = node_block<node::ArrowFunctionExpressionBlock>(a.block);
  bool strict = current_strict();
  if (blk.body != NO_NODE && kind(blk.body) == NodeKind::FunctionBody &&
      directives_have_use_strict(payload<node::FunctionBody>(blk.body).directives))
    strict = true;
  new_scope(n, ScopeKind::Function, true, strict ? 1 : 0, 0);
  {
    // Declarations in an arrow body are never exported through an enclosing export.
    SavedValue<ExportContext> export_context(binding_context.export_context, ExportContext::None);
    NodeFrame frame(*this, n);
    ScopeCloser closer(*this, n);
    // A large arrow of a parallel walk goes to the crew.
    if (!parallel || !hand_over_arrow(n, a, blk)) [[likely]]
      visit_arrow_parameters_and_body(a, blk);
  }
}

// An arrow's type parameters, parameters, return type and body (a parked
// thread's walk of a handed-over arrow starts here too).
void SemanticBuilder::visit_arrow_parameters_and_body(const node::ArrowFunctionExpression& a,
                                                      const node::ArrowFunctionExpressionBlock& blk) {
  if (a.type_parameters != NO_NODE) visit_type_parameter_declaration(a.type_parameters);
  if (a.params != NO_NODE) visit_formal_parameters(a.params);
  if (blk.return_type != NO_NODE) visit_ts_type_annotation(blk.return_type);
  if (blk.body != NO_NODE) {
    if (kind(blk.body) == NodeKind::FunctionBody)
      visit_function_body(blk.body, a.params != NO_NODE && params_contain_expression(a.params));
    else
      visit_expression(blk.body);
  }
}

void SemanticBuilder::visit_assignment(NodeId n) {
  NodeFrame frame(*this, n);
  const node::AssignmentExpression a = payload<node::AssignmentExpression>(n);
  if (is_ts() && a.operator_ == 0) record_member_assignment(n, a.left);
  const ReferenceContext d = default_reference_context;
  uint8_t flags = d.flags;
  if (d.flags & ReferenceFlags::Read) flags = a.operator_ == 0 ? ReferenceFlags::Write : ReferenceFlags::ReadWrite;
  current_reference_context = ReferenceContext{d.kind, flags};
  NodeKind tk = kind(a.left);
  if (tk == NodeKind::ArrayPattern)
    visit_array_pattern(a.left);
  else if (tk == NodeKind::ObjectPattern)
    visit_object_pattern(a.left);
  else
    visit_simple_assignment_target(a.left);
  reset_context();
  visit_expression(a.right);
  check_assignment_pattern_eval_arguments(n);
}

void SemanticBuilder::record_member_assignment(NodeId assignment, NodeId target) {
  (void)assignment;
  while (kind(target) == NodeKind::ParenthesizedExpression)
    target = payload<node::ParenthesizedExpression>(target).expression;
  if (kind(target) != NodeKind::MemberExpression) return;
  const node::MemberExpression outer = payload<node::MemberExpression>(target);
  if (outer.optional) return;
  NodeId obj = outer.object;
  for (;;) {
    while (kind(obj) == NodeKind::ParenthesizedExpression) obj = payload<node::ParenthesizedExpression>(obj).expression;
    if (kind(obj) != NodeKind::MemberExpression) break;
    const node::MemberExpression m = payload<node::MemberExpression>(obj);
    if (m.computed || m.optional) return;
    obj = m.object;
  }
  if (kind(obj) != NodeKind::IdentifierReference) return;
  NodeId container = NO_NODE;
  NodeId block = NO_NODE;
  for (size_t i = node_stack.size(); i-- > 0 && container == NO_NODE;) {
    NodeId x = node_stack[i];
    switch (kind(x)) {
      case NodeKind::Program:
      case NodeKind::Class:
      case NodeKind::StaticBlock:
      case NodeKind::Function:
      case NodeKind::ObjectExpression:
      case NodeKind::ArrowFunctionExpression:
      case NodeKind::TsFunction:
      case NodeKind::TsFunctionType:
      case NodeKind::TsConstructorType:
      case NodeKind::TsTypeLiteral:
      case NodeKind::TsMappedType:
      case NodeKind::TsMethodSignature:
      case NodeKind::TsCallSignatureDeclaration:
      case NodeKind::TsConstructSignatureDeclaration:
      case NodeKind::TsIndexSignature:
      case NodeKind::TsTypeAliasDeclaration:
      case NodeKind::TsInterfaceDeclaration:
      case NodeKind::TsEnumDeclaration:
      case NodeKind::TsModuleBlock:
      case NodeKind::JsxOpeningElement:
        container = x;
        break;
      case NodeKind::SwitchStatement:
      case NodeKind::ForStatement:
      case NodeKind::ForInStatement:
      case NodeKind::ForOfStatement:
      case NodeKind::CatchClause:
      case NodeKind::BlockStatement:
        if (block == NO_NODE) block = x;
        break;
      default:
        break;
    }
  }
  auto scope_of = [&](NodeId owner) {
    if (owner == NO_NODE) return ScopeId{};
    for (ScopeId s = current_scope; s; s = scope_ref(s).parent) {
      const Scope& sc = scope_ref(s);
      if (sc.node == owner && !is_type_level_scope(sc.kind)) return s;
    }
    return ScopeId{};
  };
  ScopeId container_scope = scope_of(container);
  ScopeId block_scope = scope_of(block);
  if (!block_scope) block_scope = container_scope;
  member_assignments.push(MemberAssignment{target, container_scope, block_scope});
}

}  // namespace ecma::sem
