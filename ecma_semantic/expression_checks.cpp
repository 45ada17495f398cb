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
#include "ecma_semantic/early_checks.h"

namespace ecma::sem {

namespace {

void push_static(SemanticBuilder& b, Span at, std::string_view message, DiagnosticExtras&& extras = {}) {
  push_diagnostic_static(b.diagnostics, at.start, at.end, message, std::move(extras));
}

bool is_strict(const SemanticBuilder& b) { return b.current_strict(); }

bool binding_context_ambient(const SemanticBuilder& b) {
  return b.binding_context.ambient || (b.binding_context.includes & SYMBOL_AMBIENT);
}

// A PropertyDefinition entered from its value (the field initializer).
bool is_initializer_boundary(const Ast& ast, NodeId entry, NodeId came_from) {
  if (ast.kind(entry) != NodeKind::PropertyDefinition) return false;
  const auto p = ast.get<node::PropertyDefinition>(entry);
  return ast.block<node::PropertyDefinitionBlock>(p.block).value == came_from;
}

// Whether `super.x` may stand at node_stack[top]: inside a method, an
// accessor, a class field initializer or a static block. A field's computed
// key and decorators belong to the code around the class, like for super().
bool super_property_allowed(const SemanticBuilder& b) {
  const Ast& ast = b.ast;
  const auto& stack = b.node_stack;
  for (size_t i = stack.size(); i-- > 0;) {
    NodeId n = stack[i];
    switch (ast.kind(n)) {
      case NodeKind::PropertyDefinition:
        if (i + 1 < stack.size() && is_initializer_boundary(ast, n, stack[i + 1])) return true;
        break;
      case NodeKind::StaticBlock:
        return true;
      case NodeKind::Function: {
        if (i == 0) return false;
        NodeId parent = stack[i - 1];
        NodeKind pk = ast.kind(parent);
        if (pk == NodeKind::MethodDefinition) return true;
        if (pk == NodeKind::ObjectProperty) {
          const auto prop = ast.get<node::ObjectProperty>(parent);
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

}  // namespace

void check_member_expression(SemanticBuilder& b, NodeId member) {
  const Ast& ast = b.ast;
  const auto m = ast.get<node::MemberExpression>(member);
  bool on_super = ast.kind(m.object) == NodeKind::Super;
  bool super_checks = b.has_check(CheckMask::SuperAndPrivateMember);
  if (super_checks && on_super && !super_property_allowed(b))
    push_static(b, ast.span(member), "'super' property access is not allowed in this context");
  if (m.computed || ast.kind(m.property) != NodeKind::PrivateIdentifier) return;
  if (on_super) {
    if (super_checks) push_static(b, ast.span(member), "Private fields cannot be accessed on 'super'");
    return;
  }
  if (!b.has_check(CheckMask::PrivateNameIn)) return;
  std::string_view name = ast.text(ast.get<node::PrivateIdentifier>(m.property).name);
  if (private_name_in_scope(b, name)) return;
  Span sp = ast.span(m.property);
  push_diagnostic(b.diagnostics, sp.start, sp.end,
                  DiagnosticText::format("Private field '#{}' must be declared in an enclosing class", {name}), {});
}

void check_delete_operand(SemanticBuilder& b, NodeId unary) {
  const Ast& ast = b.ast;
  const auto u = ast.get<node::UnaryExpression>(unary);
  if (u.operator_ != 6) return;
  NodeId e = u.argument;
  while (ast.kind(e) == NodeKind::ParenthesizedExpression) e = ast.get<node::ParenthesizedExpression>(e).expression;
  if (ast.kind(e) == NodeKind::ChainExpression) {
    e = ast.get<node::ChainExpression>(e).expression;
    while (ast.kind(e) == NodeKind::ParenthesizedExpression) e = ast.get<node::ParenthesizedExpression>(e).expression;
  }
  NodeKind k = ast.kind(e);
  if (k == NodeKind::MemberExpression) {
    const auto m = ast.get<node::MemberExpression>(e);
    if (!m.computed && ast.kind(m.property) == NodeKind::PrivateIdentifier && b.has_check(CheckMask::DeletePrivate))
      push_static(b, ast.span(unary), "Private properties cannot be deleted");
  } else if (k == NodeKind::IdentifierReference) {
    if (b.has_check(CheckMask::StrictDeleteIdentifier) && is_strict(b))
      push_static(b, ast.span(unary), "Deleting a variable in strict mode is not allowed");
  }
}

void check_private_in_expression(SemanticBuilder& b, NodeId expression) {
  if (!b.has_check(CheckMask::PrivateNameIn)) return;
  const Ast& ast = b.ast;
  const auto e = ast.get<node::BinaryExpression>(expression);
  if (e.operator_ != 20 || ast.kind(e.left) != NodeKind::PrivateIdentifier) return;
  std::string_view name = ast.text(ast.get<node::PrivateIdentifier>(e.left).name);
  if (private_name_in_scope(b, name)) return;
  Span sp = ast.span(e.left);
  push_diagnostic(b.diagnostics, sp.start, sp.end,
                  DiagnosticText::format("Private field '#{}' must be declared in an enclosing class", {name}), {});
}

void check_duplicate_proto(SemanticBuilder& b, NodeId object) {
  if (!b.has_check(CheckMask::DuplicateProto)) return;
  const Ast& ast = b.ast;
  NodeId first = NO_NODE;
  for (NodeId p : ast.list(ast.get<node::ObjectExpression>(object).properties)) {
    if (ast.kind(p) != NodeKind::ObjectProperty) continue;
    const auto prop = ast.get<node::ObjectProperty>(p);
    if (prop.computed || prop.shorthand || prop.method || prop.kind != 0) continue;
    NodeKind kk = ast.kind(prop.key);
    if (kk != NodeKind::IdentifierName && kk != NodeKind::StringLiteral) continue;
    if (node_string(ast, prop.key) != "__proto__") continue;
    if (first == NO_NODE) {
      first = p;
      continue;
    }
    Span f = ast.span(first);
    push_static(b, ast.span(p), "Duplicate '__proto__' property in object literal",
                DiagnosticExtras::with_label("first defined here", f.start, f.end));
  }
}

void check_super_call(SemanticBuilder& b, NodeId call) {
  if (!b.has_check(CheckMask::SuperCall)) return;
  const Ast& ast = b.ast;
  if (ast.kind(ast.get<node::CallExpression>(call).callee) != NodeKind::Super) return;
  const auto& stack = b.node_stack;
  // 0: allowed, 1: error A (not in a constructor), 2: error B (no extends).
  int error = 1;
  for (size_t i = stack.size(); i-- > 0;) {
    NodeId n = stack[i];
    NodeKind k = ast.kind(n);
    if (k == NodeKind::Program || k == NodeKind::StaticBlock) break;
    if (i + 1 < stack.size() && is_initializer_boundary(ast, n, stack[i + 1])) break;
    if (k != NodeKind::Function) continue;
    if (i == 0) break;
    NodeId parent = stack[i - 1];
    if (ast.kind(parent) != NodeKind::MethodDefinition || ast.get<node::MethodDefinition>(parent).kind != 0) break;
    for (size_t j = i - 1; j-- > 0;) {
      if (ast.kind(stack[j]) != NodeKind::Class) continue;
      const auto cls = ast.get<node::Class>(stack[j]);
      error = ast.block<node::ClassBlock>(cls.block).super_class != NO_NODE ? 0 : 2;
      break;
    }
    break;
  }
  if (error == 0) return;
  push_static(b, ast.span(call), "'super()' is only valid in a constructor of a derived class",
              DiagnosticExtras::with_help(error == 1
                                              ? "Use an arrow function instead of a regular function to inherit the "
                                                "'super' binding"
                                              : "Add an 'extends' clause to the class or remove the 'super()' call"));
}

void check_await_expression(SemanticBuilder& b, NodeId await_expression) {
  if (!b.has_check(CheckMask::AwaitExpression)) return;
  const Ast& ast = b.ast;
  const auto& stack = b.node_stack;
  std::string_view message = "Await expressions are only allowed within async functions and at the top level of modules";
  // The await is on top; the walk starts with its parent.
  for (size_t i = stack.size() > 0 ? stack.size() - 1 : 0; i-- > 0;) {
    NodeId n = stack[i];
    NodeKind k = ast.kind(n);
    if (is_initializer_boundary(ast, n, stack[i + 1])) break;
    if (k == NodeKind::StaticBlock) {
      message = "Cannot use await in class static initialization block";
      break;
    }
    if (k == NodeKind::Program) {
      if (ast.source_type == SourceType::Module) return;
      break;
    }
    if (k == NodeKind::ArrowFunctionExpression) {
      if (ast.get<node::ArrowFunctionExpression>(n).async) return;
      break;
    }
    if (k == NodeKind::Function) {
      if (ast.get<node::Function>(n).async) return;
      break;
    }
    if (k == NodeKind::FormalParameters) {
      message = "Await expression is not allowed in formal parameters";
      break;
    }
    if (k == NodeKind::TsEnumDeclaration || k == NodeKind::TsModuleDeclaration || k == NodeKind::TsModuleBlock) break;
  }
  push_static(b, ast.span(await_expression), message);
}

void check_yield_expression(SemanticBuilder& b, NodeId yield_expression) {
  if (!b.has_check(CheckMask::YieldExpression)) return;
  const Ast& ast = b.ast;
  const auto& stack = b.node_stack;
  std::string_view message = "A yield expression is only allowed in a generator body";
  for (size_t i = stack.size() > 0 ? stack.size() - 1 : 0; i-- > 0;) {
    NodeId n = stack[i];
    NodeKind k = ast.kind(n);
    if (is_initializer_boundary(ast, n, stack[i + 1])) break;
    if (k == NodeKind::Program || k == NodeKind::StaticBlock || k == NodeKind::ArrowFunctionExpression) break;
    if (k == NodeKind::Function) {
      if (ast.get<node::Function>(n).generator) return;
      break;
    }
    if (k == NodeKind::FormalParameters) {
      message = "Yield expression is not allowed in formal parameters";
      break;
    }
    if (k == NodeKind::TsEnumDeclaration || k == NodeKind::TsModuleDeclaration || k == NodeKind::TsModuleBlock) break;
  }
  push_static(b, ast.span(yield_expression), message);
}

void check_strict_numeric_literal(SemanticBuilder& b, NodeId literal) {
  if (!b.has_check(CheckMask::StrictNumericLiteral) || b.default_reference_context.kind == ReferenceKind::Type ||
      !is_strict(b))
    return;
  const Ast& ast = b.ast;
  Span sp = ast.span(literal);
  std::string_view text = source_slice(ast.source(), sp.start, sp.end);
  if (text.size() < 2 || text[0] != '0' || text[1] < '0' || text[1] > '9') return;
  if (text.find_first_of("89") != std::string_view::npos)
    push_static(b, sp, "Decimals with leading zeros are not allowed in strict mode",
                DiagnosticExtras::with_help(
                    "Remove the leading zero, or use 0o for octal, 0x for hex, or 0b for binary notation"));
  else
    push_static(b, sp, "Octal literals are not allowed in strict mode",
                DiagnosticExtras::with_help(
                    "Use the 0o prefix for octal literals (e.g., 0o77), or a decimal equivalent"));
}

void check_strict_reserved_word(SemanticBuilder& b, std::string_view name, NodeId node, std::string_view role) {
  // Cheap rejections first: this runs for every identifier reference.
  if (name.size() < 3 || name.size() > 10 || !b.has_check(CheckMask::StrictReservedWord)) return;
  static constexpr std::string_view kWords[] = {"let",     "static",  "yield",     "implements", "interface",
                                                "package", "private", "protected", "public"};
  bool reserved = false;
  for (std::string_view w : kWords)
    if (w == name) reserved = true;
  if (!reserved || !is_strict(b)) return;
  Span sp = b.ast.span(node);
  push_diagnostic(b.diagnostics, sp.start, sp.end,
                  DiagnosticText::format("'{}' is reserved in strict mode and cannot be used as {}", {name, role}),
                  {});
}

void report_reserved_await(SemanticBuilder& b, NodeId node, std::string_view message) {
  if (!b.has_check(CheckMask::AwaitIdentifier) || b.default_reference_context.kind == ReferenceKind::Type ||
      binding_context_ambient(b))
    return;
  const Ast& ast = b.ast;
  const auto& stack = b.node_stack;
  if (ast.source_type != SourceType::Module || stack.size() < 2) return;
  bool report = false;
  for (size_t i = stack.size() - 1; i-- > 0;) {
    NodeId n = stack[i];
    NodeKind k = ast.kind(n);
    if (k == NodeKind::TsEnumDeclaration || k == NodeKind::TsModuleDeclaration || k == NodeKind::MethodDefinition ||
        k == NodeKind::PropertyDefinition || k == NodeKind::StaticBlock || k == NodeKind::ArrowFunctionExpression ||
        k == NodeKind::TsMethodDefinition)
      break;
    if (k == NodeKind::Function) {
      const auto f = ast.get<node::Function>(n);
      if (!f.is_expression && f.id == node) continue;
      report = f.async;
      break;
    }
    if (k == NodeKind::TsFunction) {
      const auto f = ast.get<node::TsFunction>(n);
      if (f.id == node) continue;
      report = f.async;
      break;
    }
    if (k == NodeKind::Program) {
      report = true;
      break;
    }
  }
  if (!report) return;
  Span sp = ast.span(node);
  push_diagnostic_static(b.diagnostics, sp.start, sp.end, message, {});
}

}  // namespace ecma::sem
