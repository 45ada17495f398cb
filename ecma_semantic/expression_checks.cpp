// Expression early errors that depend on where the expression stands:
// `super` outside methods, `super()` outside derived constructors, private
// names no enclosing class declares, `delete` of private members and of
// plain names in strict code, duplicate `__proto__`, `await` and `yield`
// placement, legacy numbers and reserved words in strict code, and `await`
// as a name in TypeScript modules.
//
// The placement rules walk node_stack outward from the node; "the node the
// walk came from" is the entry just above the one examined, which tells a
// class field's initializer from its key and decorators.
#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

namespace {

// A PropertyDefinition entered from its value (the field initializer).
bool is_initializer_boundary(const Ast& ast, NodeId entry, NodeId came_from) {
  if (ast.kind(entry) != NodeKind::PropertyDefinition) return false;
  const auto p = ast.get<node::PropertyDefinition>(entry);
  // An entry reached from its key or decorators gives false, so the callers' walks carry on to the
  // code around the class.
  return ast.block<node::PropertyDefinitionBlock>(p.block).value == came_from;
}

// Peels nested wrappers in a loop, `((a))` in two steps, and stops at a ChainExpression, which is
// why check_delete_operand calls it on both sides of one.
NodeId skip_parentheses(const Ast& ast, NodeId e) {
  while (ast.kind(e) == NodeKind::ParenthesizedExpression) e = ast.get<node::ParenthesizedExpression>(e).expression;
  return e;
}

}  // namespace

// Whether `super.x` may stand at the top of node_stack: inside a method, an
// accessor, a class field initializer or a static block. A field's computed
// key and decorators belong to the code around the class, as for super().
bool SemanticBuilder::super_property_allowed() const {
  // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and an
  // empty stack skips the loop.
  for (size_t i = node_stack.size(); i-- > 0;) {
    NodeId n = node_stack[i];
    switch (kind(n)) {
      case NodeKind::PropertyDefinition:
        if (i + 1 < node_stack.size() && is_initializer_boundary(ast, n, node_stack[i + 1])) return true;
        break;
      case NodeKind::StaticBlock:
        return true;
      // The nearest Function settles the answer. Arrows fall to the default case instead, so
      // `super.x` in an arrow inside a method is still traced to that method.
      case NodeKind::Function: {
        if (i == 0) return false;
        NodeId parent = node_stack[i - 1];
        if (kind(parent) == NodeKind::MethodDefinition) return true;
        if (kind(parent) == NodeKind::ObjectProperty) {
          // `{ f() {} }` passes by its method flag and accessors by a nonzero kind; `{ f:
          // function() {} }` has neither and is refused.
          const auto prop = payload<node::ObjectProperty>(parent);
          return prop.method || prop.kind != 0;
        }
        return false;
      }
      case NodeKind::Program:
        return false;
      default:
        break;
    }
  }
  return false;
}

void SemanticBuilder::report_undeclared_private(NodeId private_identifier) {
  std::string_view name = ast.text(payload<node::PrivateIdentifier>(private_identifier).name);
  if (!private_name_in_scope(name)) push_formatted(span(private_identifier), text::UndeclaredPrivateName, name);
}

// The member must still be on top of node_stack, because super_property_allowed starts from there.
// visit_chain calls this in its unwind, before the pop.
void SemanticBuilder::report_member_expression(NodeId member) {
  const auto m = payload<node::MemberExpression>(member);
  bool on_super = kind(m.object) == NodeKind::Super;
  bool super_checks = checks & CheckMask::SuperAndPrivateMember;
  if (super_checks && on_super && !super_property_allowed()) push_static(span(member), text::SuperProperty);
  // This return follows the placement check so that `super[x]` is checked too; only `.#x` goes
  // further.
  if (m.computed || kind(m.property) != NodeKind::PrivateIdentifier) return;
  // A misplaced `super.#x` gets both super diagnostics when their check is on, but its name is
  // never looked up.
  if (on_super) {
    if (super_checks) push_static(span(member), text::PrivateOnSuper);
  } else if (checks & CheckMask::PrivateNameIn) {
    report_undeclared_private(m.property);
  }
}

void SemanticBuilder::check_delete_operand(NodeId unary) {
  const auto u = payload<node::UnaryExpression>(unary);
  if (u.operator_ != 6) return;  // delete
  NodeId e = skip_parentheses(ast, u.argument);
  // `delete (o?.#x)` is a parenthesis around a chain around the member, so the chain is opened
  // between two peelings. Without that step the member would go unnoticed.
  if (kind(e) == NodeKind::ChainExpression) e = skip_parentheses(ast, payload<node::ChainExpression>(e).expression);
  NodeKind k = kind(e);
  if (k == NodeKind::MemberExpression) {
    const auto m = payload<node::MemberExpression>(e);
    if (!m.computed && kind(m.property) == NodeKind::PrivateIdentifier && (checks & CheckMask::DeletePrivate))
      push_static(span(unary), text::DeletePrivate);
  } else if (k == NodeKind::IdentifierReference) {
    // The parentheses are already gone, so `delete (x)` is treated like `delete x`.
    if ((checks & CheckMask::StrictDeleteIdentifier) && current_strict())
      push_static(span(unary), text::StrictDeleteIdentifier);
  }
}

void SemanticBuilder::check_private_in_expression(NodeId binary) {
  if (!(checks & CheckMask::PrivateNameIn)) return;
  const auto e = payload<node::BinaryExpression>(binary);
  // Operator 20 is `in`. Only the left operand of `#x in o` is looked up here; the right one is an
  // ordinary expression.
  if (e.operator_ == 20 && kind(e.left) == NodeKind::PrivateIdentifier) report_undeclared_private(e.left);
}

void SemanticBuilder::check_duplicate_proto(NodeId object) {
  if (!(checks & CheckMask::DuplicateProto)) return;
  NodeId first = NO_NODE;
  for (NodeId p : node_list(payload<node::ObjectExpression>(object).properties)) {
    if (kind(p) != NodeKind::ObjectProperty) continue;
    const auto prop = payload<node::ObjectProperty>(p);
    // visit_object_expression counts candidates by these same conditions and calls this function
    // only from two on, so a change here must be made there too. `["__proto__"]`, `{ __proto__ }`
    // and `__proto__() {}` don't count.
    if (prop.computed || prop.shorthand || prop.method || prop.kind != 0) continue;
    NodeKind kk = kind(prop.key);
    if ((kk != NodeKind::IdentifierName && kk != NodeKind::StringLiteral) || node_string(ast, prop.key) != "__proto__")
      continue;
    // `first` is never moved on: three such keys give two diagnostics, each labelled with the
    // first key.
    if (first == NO_NODE) {
      first = p;
      continue;
    }
    Span f = span(first);
    push_static(span(p), text::DuplicateProto, DiagnosticExtras::with_label(text::FirstDefinedLabel, f.start, f.end));
  }
}

void SemanticBuilder::report_super_call(NodeId call) {
  if (!(checks & CheckMask::SuperCall)) return;
  // 0: allowed; 1: not in a constructor; 2: in the constructor of a class
  // without `extends`.
  int error = 1;
  // Each early break below leaves error at 1, so only a constructor whose class is found can
  // change it.
  for (size_t i = node_stack.size(); i-- > 0;) {
    NodeId n = node_stack[i];
    NodeKind k = kind(n);
    if (k == NodeKind::Program || k == NodeKind::StaticBlock) break;
    if (i + 1 < node_stack.size() && is_initializer_boundary(ast, n, node_stack[i + 1])) break;
    // Arrows are passed over here, which lets `super()` stand in an arrow inside a derived
    // constructor.
    if (k != NodeKind::Function) continue;
    if (i == 0) break;
    NodeId parent = node_stack[i - 1];
    if (kind(parent) != NodeKind::MethodDefinition || payload<node::MethodDefinition>(parent).kind != 0) break;
    // The decrement precedes the first read, so with the Function at 5 and its method at 4 the
    // search starts at 3. The nearest Class outward is the one that owns the constructor.
    for (size_t j = i - 1; j-- > 0;) {
      if (kind(node_stack[j]) != NodeKind::Class) continue;
      const auto cls = payload<node::Class>(node_stack[j]);
      error = node_block<node::ClassBlock>(cls.block).super_class != NO_NODE ? 0 : 2;
      break;
    }
    break;
  }
  if (error == 0) return;
  push_static(span(call), text::SuperCallOutsideConstructor,
              DiagnosticExtras::with_help(error == 1 ? text::SuperCallArrowHelp : text::SuperCallExtendsHelp));
}

// Where an await (is_await) or a yield stands, walking outward from its
// parent: allowed, misplaced, in a static block or in a parameter list.
SemanticBuilder::OperatorPlace SemanticBuilder::operator_place(bool is_await) const {
  // The operator itself is on top, so the walk starts at its parent: with four entries, index 2 is
  // read first. The empty test keeps size() - 1 from wrapping.
  for (size_t i = node_stack.empty() ? 0 : node_stack.size() - 1; i-- > 0;) {
    NodeId n = node_stack[i];
    switch (kind(n)) {
      case NodeKind::PropertyDefinition:
        // No bounds test is needed for i + 1, since i starts at size - 2 at most.
        if (is_initializer_boundary(ast, n, node_stack[i + 1])) return OperatorPlace::Misplaced;
        break;
      case NodeKind::StaticBlock:
        return is_await ? OperatorPlace::StaticBlock : OperatorPlace::Misplaced;
      case NodeKind::Program:
        return is_await && ast.source_type == SourceType::Module ? OperatorPlace::Allowed : OperatorPlace::Misplaced;
      // Unlike in the super walks, an arrow ends the search: `yield` is never allowed directly in
      // one, and `await` only if it is async.
      case NodeKind::ArrowFunctionExpression:
        return is_await && payload<node::ArrowFunctionExpression>(n).async ? OperatorPlace::Allowed
                                                                           : OperatorPlace::Misplaced;
      case NodeKind::Function: {
        const node::Function f = payload<node::Function>(n);
        return (is_await ? f.async : f.generator) ? OperatorPlace::Allowed : OperatorPlace::Misplaced;
      }
      // Met before the Function that owns it, so `async function f(a = await x) {}` gives
      // Parameters although f is async.
      case NodeKind::FormalParameters:
        return OperatorPlace::Parameters;
      case NodeKind::TsEnumDeclaration:
      case NodeKind::TsModuleDeclaration:
      case NodeKind::TsModuleBlock:
        return OperatorPlace::Misplaced;
      default:
        break;
    }
  }
  return OperatorPlace::Misplaced;
}

void SemanticBuilder::check_await_expression(NodeId await_expression) {
  if (!(checks & CheckMask::AwaitExpression)) return;
  switch (operator_place(true)) {
    case OperatorPlace::Allowed:
      return;
    case OperatorPlace::StaticBlock:
      return push_static(span(await_expression), text::AwaitInStaticBlock);
    case OperatorPlace::Parameters:
      return push_static(span(await_expression), text::AwaitInParameters);
    case OperatorPlace::Misplaced:
      return push_static(span(await_expression), text::AwaitPlacement);
  }
}

void SemanticBuilder::check_yield_expression(NodeId yield_expression) {
  if (!(checks & CheckMask::YieldExpression)) return;
  switch (operator_place(false)) {
    case OperatorPlace::Allowed:
      return;
    case OperatorPlace::Parameters:
      return push_static(span(yield_expression), text::YieldInParameters);
    // operator_place turns a static block into Misplaced for yield, so StaticBlock never arrives
    // here.
    default:
      return push_static(span(yield_expression), text::YieldPlacement);
  }
}

void SemanticBuilder::report_strict_numeric_literal(NodeId literal, Span sp) {
  (void)literal;
  if (!(checks & CheckMask::StrictNumericLiteral) || default_reference_context.kind == ReferenceKind::Type ||
      !current_strict())
    return;
  std::string_view raw = source_slice(ast.source(), sp.start, sp.end);
  // The digits pick the message: `010` is reported as octal, `089` as a leading zero. Nothing here
  // tests for the zero, so the caller must pass only legacy literals.
  if (raw.find_first_of("89") != std::string_view::npos)
    push_static(sp, text::StrictLeadingZero, DiagnosticExtras::with_help(text::StrictLeadingZeroHelp));
  else
    push_static(sp, text::StrictOctalLiteral, DiagnosticExtras::with_help(text::StrictOctalLiteralHelp));
}

void SemanticBuilder::report_strict_reserved_word(std::string_view name, NodeId node, std::string_view role) {
  if (!(checks & CheckMask::StrictReservedWord)) return;
  static constexpr std::string_view kWords[] = {"let",     "static",  "yield",     "implements", "interface",
                                                "package", "private", "protected", "public"};
  bool reserved = false;
  for (std::string_view w : kWords) reserved |= w == name;
  if (!reserved || !current_strict()) return;
  Span sp = span(node);
  // The text is built per report because it carries the name and the role, such as "an identifier"
  // from check_identifier_reference.
  push_diagnostic(diagnostics, sp.start, sp.end, DiagnosticText::format(text::StrictReservedWord, {name, role}), {});
}

void SemanticBuilder::report_reserved_await(NodeId node, std::string_view message) {
  // The name must be on top with an ancestor below it; check_identifier_reference pushes it for
  // this call. Two entries at least also keep the loop's start from wrapping.
  if (!(checks & CheckMask::AwaitIdentifier) || default_reference_context.kind == ReferenceKind::Type ||
      binding_context.is_ambient() || ast.source_type != SourceType::Module || node_stack.size() < 2)
    return;
  bool report = false;
  for (size_t i = node_stack.size() - 1; i-- > 0;) {
    NodeId n = node_stack[i];
    NodeKind k = kind(n);
    // These kinds end the walk with report still false, so `await` as a name directly inside them
    // is accepted here.
    if (k == NodeKind::TsEnumDeclaration || k == NodeKind::TsModuleDeclaration || k == NodeKind::MethodDefinition ||
        k == NodeKind::PropertyDefinition || k == NodeKind::StaticBlock || k == NodeKind::ArrowFunctionExpression ||
        k == NodeKind::TsMethodDefinition)
      break;
    if (k == NodeKind::Function) {
      const auto f = payload<node::Function>(n);
      // For a declaration `function await() {}` the walk goes on and may reach Program, which
      // reports. A function expression's own name stays inside it, so there its async flag
      // decides.
      if (!f.is_expression && f.id == node) continue;  // the name belongs to the enclosing scope
      report = f.async;
      break;
    }
    if (k == NodeKind::TsFunction) {
      const auto f = payload<node::TsFunction>(n);
      // A TsFunction's name is passed outward in every case, with no expression form to tell
      // apart.
      if (f.id == node) continue;
      report = f.async;
      break;
    }
    if (k == NodeKind::Program) {
      report = true;
      break;
    }
  }
  if (report) push_static(span(node), message);
}

}  // namespace ecma::sem
