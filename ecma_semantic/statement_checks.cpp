// Statement early errors: break and continue targets, duplicate labels and
// default clauses, strict `with`, for-in/of heads, `for await` in static
// blocks, eval/arguments as pattern targets and legacy escapes in strict
// strings.
//
// No label table is kept: node_stack holds the path from the root to the
// statement, so the enclosing loops, switches, labels and function
// boundaries are exactly the entries below the top. Each check scans that
// path once and allocates only for a formatted message.
#include <cstring>

#include "ecma_semantic/early_checks.h"

namespace ecma::sem {

namespace {

bool is_function_boundary(NodeKind k) {
  return k == NodeKind::StaticBlock || k == NodeKind::Function || k == NodeKind::ArrowFunctionExpression;
}

bool is_iteration_statement(NodeKind k) {
  return k == NodeKind::ForStatement || k == NodeKind::ForInStatement || k == NodeKind::ForOfStatement ||
         k == NodeKind::WhileStatement || k == NodeKind::DoWhileStatement;
}

bool is_breakable_statement(NodeKind k) { return k == NodeKind::SwitchStatement || is_iteration_statement(k); }

std::string_view label_text(const Ast& ast, NodeId label) {
  return ast.text(ast.get<node::LabelIdentifier>(label).name);
}

// The label of a LabeledStatement equals `text`.
bool labels_statement(const Ast& ast, NodeId statement, std::string_view text) {
  if (ast.kind(statement) != NodeKind::LabeledStatement) return false;
  return label_text(ast, ast.get<node::LabeledStatement>(statement).label) == text;
}

void push_static(SemanticBuilder& b, Span at, std::string_view message, DiagnosticExtras&& extras = {}) {
  push_diagnostic_static(b.diagnostics, at.start, at.end, message, std::move(extras));
}

void push_formatted(SemanticBuilder& b, Span at, std::string_view tmpl, std::string_view arg,
                    DiagnosticExtras&& extras = {}) {
  push_diagnostic(b.diagnostics, at.start, at.end, DiagnosticText::format(tmpl, {arg}), std::move(extras));
}

// Reports "Illegal break/continue statement" unless an enclosing statement of
// the wanted sort comes before a function boundary.
void check_unlabelled_jump(SemanticBuilder& b, NodeId node, bool is_break) {
  const Ast& ast = b.ast;
  const auto& stack = b.node_stack;
  for (size_t i = stack.size(); i-- > 0;) {
    NodeKind k = ast.kind(stack[i]);
    if (is_break ? is_breakable_statement(k) : is_iteration_statement(k)) return;
    if (is_function_boundary(k)) break;
  }
  if (is_break)
    push_static(b, ast.span(node), "Illegal break statement",
                DiagnosticExtras::with_help(
                    "A 'break' statement can only be used within an enclosing iteration or switch statement"));
  else
    push_static(b, ast.span(node), "Illegal continue statement",
                DiagnosticExtras::with_help(
                    "A 'continue' statement can only be used within an enclosing iteration statement"));
}

}  // namespace

void visit_label_identifier(SemanticBuilder& b, NodeId label) {
  b.node_stack.push_back(label);
  b.current_reference_context = b.default_reference_context;
  if (b.checks != 0) check_strict_reserved_word(b, label_text(b.ast, label), label, "a label");
  b.node_stack.pop_back();
}

void check_break_statement(SemanticBuilder& b, NodeId node) {
  if (!b.has_check(CheckMask::BreakTarget)) return;
  const Ast& ast = b.ast;
  NodeId label = ast.get<node::BreakStatement>(node).label;
  if (label == NO_NODE) return check_unlabelled_jump(b, node, true);
  std::string_view text = label_text(ast, label);
  bool crossed = false;
  const auto& stack = b.node_stack;
  for (size_t i = stack.size(); i-- > 0;) {
    NodeId n = stack[i];
    if (labels_statement(ast, n, text)) {
      if (crossed) push_formatted(b, ast.span(node), "Cannot break to label '{}' across function boundaries", text);
      return;
    }
    if (is_function_boundary(ast.kind(n))) crossed = true;
  }
  push_formatted(b, ast.span(node), "Use of undefined label '{}'", text);
}

void check_continue_statement(SemanticBuilder& b, NodeId node) {
  if (!b.has_check(CheckMask::ContinueTarget)) return;
  const Ast& ast = b.ast;
  NodeId label = ast.get<node::ContinueStatement>(node).label;
  if (label == NO_NODE) return check_unlabelled_jump(b, node, false);
  std::string_view text = label_text(ast, label);
  bool crossed = false;
  const auto& stack = b.node_stack;
  for (size_t i = stack.size(); i-- > 0;) {
    NodeId n = stack[i];
    if (labels_statement(ast, n, text)) {
      if (crossed) {
        push_formatted(b, ast.span(node), "Cannot continue to label '{}' across function boundaries", text);
        return;
      }
      // `L: M: while (x) continue L;` targets the loop under every label of
      // the chain; a chain ending in anything but a loop is no target.
      NodeId body = ast.get<node::LabeledStatement>(n).body;
      while (ast.kind(body) == NodeKind::LabeledStatement) body = ast.get<node::LabeledStatement>(body).body;
      if (!is_iteration_statement(ast.kind(body)))
        push_formatted(b, ast.span(node), "Label '{}' does not denote an iteration statement", text,
                       DiagnosticExtras::with_help("A 'continue' statement can only jump to a label of an enclosing "
                                                   "'for', 'while', 'do-while', 'for-in', or 'for-of' statement"));
      return;
    }
    if (is_function_boundary(ast.kind(n))) crossed = true;
  }
  push_formatted(b, ast.span(node), "Use of undefined label '{}'", text);
}

void check_duplicate_label(SemanticBuilder& b, NodeId node) {
  if (!b.has_check(CheckMask::DuplicateLabel)) return;
  const Ast& ast = b.ast;
  NodeId label = ast.get<node::LabeledStatement>(node).label;
  std::string_view text = label_text(ast, label);
  const auto& stack = b.node_stack;
  if (stack.empty()) return;
  for (size_t i = stack.size() - 1; i-- > 0;) {
    NodeId n = stack[i];
    if (is_function_boundary(ast.kind(n))) return;
    if (labels_statement(ast, n, text)) {
      push_formatted(b, ast.span(label), "Duplicate label '{}'", text);
      return;
    }
  }
}

void check_duplicate_default_clause(SemanticBuilder& b, NodeId node) {
  if (!b.has_check(CheckMask::DuplicateDefaultClause)) return;
  const Ast& ast = b.ast;
  NodeId first = NO_NODE;
  for (NodeId c : ast.list(ast.get<node::SwitchStatement>(node).cases)) {
    if (ast.get<node::SwitchCase>(c).test != NO_NODE) continue;
    if (first == NO_NODE) {
      first = c;
      continue;
    }
    Span f = ast.span(first);
    push_static(b, ast.span(c), "A switch statement can only have one default clause",
                DiagnosticExtras::with_label("first default defined here", f.start, f.end));
  }
}

// ---- strict mode and loop heads ----

void check_with_statement(SemanticBuilder& b, NodeId node) {
  if (!b.has_check(CheckMask::StrictWith) || !b.current_strict()) return;
  push_static(b, b.ast.span(node), "'with' statements are not allowed in strict mode");
}

void check_for_in_of_declaration(SemanticBuilder& b, NodeId left, bool is_for_in) {
  if (!b.has_check(CheckMask::ForInOfDeclaration)) return;
  const Ast& ast = b.ast;
  if (ast.kind(left) != NodeKind::VariableDeclaration) return;
  const auto decl = ast.get<node::VariableDeclaration>(left);
  auto declarators = ast.list(decl.declarators);
  if (declarators.size() > 1) {
    push_static(b, ast.span(left), "Only a single variable declaration is allowed in a for-in/of statement");
    return;
  }
  if (declarators.empty()) return;
  NodeId d = declarators[0];
  const auto declarator = ast.get<node::VariableDeclarator>(d);
  if (declarator.init == NO_NODE) return;
  // The legacy `for (var x = 1 in o)` of sloppy JavaScript stays accepted.
  bool legacy = is_for_in && (ast.lang == Lang::Js || ast.lang == Lang::Jsx) && decl.kind == 0 &&
                !b.current_strict() && ast.kind(declarator.id) == NodeKind::BindingIdentifier;
  if (!legacy) push_static(b, ast.span(d), "for-in/of loop variable declaration may not have an initializer");
}

void check_for_await_in_static_block(SemanticBuilder& b, NodeId node) {
  const Ast& ast = b.ast;
  const auto stmt = ast.get<node::ForOfStatement>(node);
  if (b.has_check(CheckMask::ForAwaitInStaticBlock) && stmt.await &&
      (ast.lang == Lang::Js || ast.lang == Lang::Jsx)) {
    const auto& stack = b.node_stack;
    for (size_t i = stack.size(); i-- > 0;) {
      NodeKind k = ast.kind(stack[i]);
      if (k == NodeKind::Function || k == NodeKind::ArrowFunctionExpression) break;
      if (k == NodeKind::StaticBlock) {
        push_static(b, ast.span(node), "Cannot use 'for await' in class static initialization block");
        break;
      }
    }
  }
  check_for_in_of_declaration(b, stmt.left, false);
  if (b.current_strict()) check_pattern_eval_arguments(b, stmt.left);
}

void check_pattern_eval_arguments(SemanticBuilder& b, NodeId target) {
  const Ast& ast = b.ast;
  // Nesting of patterns is bounded by the parser's depth guard; the chains of
  // defaults, rests and last elements are followed in a loop.
  while (target != NO_NODE && b.has_check(CheckMask::StrictEvalArgumentsAssignment)) {
    switch (ast.kind(target)) {
      case NodeKind::IdentifierReference: {
        std::string_view name = ast.text(ast.get<node::IdentifierReference>(target).name);
        if (name == "eval" || name == "arguments")
          push_static(b, ast.span(target), "Cannot assign to 'eval' or 'arguments' in strict mode");
        return;
      }
      case NodeKind::AssignmentPattern:
        target = ast.get<node::AssignmentPattern>(target).left;
        break;
      case NodeKind::BindingRestElement:
        target = ast.get<node::BindingRestElement>(target).argument;
        break;
      case NodeKind::ArrayPattern: {
        const auto p = ast.get<node::ArrayPattern>(target);
        for (NodeId e : ast.list(p.elements))
          if (e != NO_NODE) check_pattern_eval_arguments(b, e);
        target = p.rest;
        break;
      }
      case NodeKind::ObjectPattern: {
        const auto p = ast.get<node::ObjectPattern>(target);
        for (NodeId prop : ast.list(p.properties)) {
          // Assignment patterns keep object members as BindingProperty
          // nodes; anything else (a rest) is checked whole.
          NodeId value = ast.kind(prop) == NodeKind::BindingProperty ? ast.get<node::BindingProperty>(prop).value : prop;
          check_pattern_eval_arguments(b, value);
        }
        target = p.rest;
        break;
      }
      default:
        return;
    }
  }
}

void check_strict_octal_escape(SemanticBuilder& b, NodeId string) {
  if (!b.has_check(CheckMask::StrictOctalEscape) || b.default_reference_context.kind == ReferenceKind::Type ||
      !b.current_strict())
    return;
  Span sp = b.ast.span(string);
  std::string_view text = source_slice(b.ast.source(), sp.start, sp.end);
  const char* p = text.data();
  const char* end = p + text.size();
  // 0: none found, 1: legacy octal, 2: \8 or \9; the last escape decides.
  int last = 0;
  while (p < end) {
    const void* hit = std::memchr(p, '\\', size_t(end - p));
    if (!hit) break;
    p = static_cast<const char*>(hit);
    if (p + 1 >= end) break;
    char c = p[1];
    if (c >= '1' && c <= '7')
      last = 1;
    else if (c == '0' && p + 2 < end && p[2] >= '0' && p[2] <= '9')
      last = 1;
    else if (c == '8' || c == '9')
      last = 2;
    p += 2;
  }
  if (last == 0) return;
  push_static(b, sp,
              last == 1 ? std::string_view("Octal escape sequences are not allowed in strict mode.")
                        : std::string_view("\\8 and \\9 are not allowed in strict mode."),
              DiagnosticExtras::with_help("Use \\xHH (hex) or \\uHHHH (unicode) escape instead"));
}

}  // namespace ecma::sem
