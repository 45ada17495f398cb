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

#include "ecma_semantic/semantic_impl.h"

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

// Whether `statement` is a LabeledStatement whose label spells `text`.
bool labels_statement(const Ast& ast, NodeId statement, std::string_view text) {
  if (ast.kind(statement) != NodeKind::LabeledStatement) return false;
  return label_text(ast, ast.get<node::LabeledStatement>(statement).label) == text;
}

}  // namespace

void SemanticBuilder::visit_label_identifier(NodeId label) {
  NodeFrame frame(*this, label);
  if (checks) check_strict_reserved_word(label_text(ast, label), label, "a label");
}

// Reports "Illegal break/continue statement" unless an enclosing statement of
// the wanted sort comes before a function boundary.
void SemanticBuilder::check_unlabelled_jump(NodeId node, bool is_break) {
  for (size_t i = node_stack.size(); i-- > 0;) {
    NodeKind k = kind(node_stack[i]);
    if (is_break ? is_breakable_statement(k) : is_iteration_statement(k)) return;
    if (is_function_boundary(k)) break;
  }
  if (is_break)
    push_static(span(node), text::IllegalBreak, DiagnosticExtras::with_help(text::IllegalBreakHelp));
  else
    push_static(span(node), text::IllegalContinue, DiagnosticExtras::with_help(text::IllegalContinueHelp));
}

// The nearest enclosing statement labelled `name`, or NO_NODE; `crossed`
// tells whether a function boundary lies between it and the jump.
NodeId SemanticBuilder::find_label_target(std::string_view name, bool& crossed) const {
  crossed = false;
  for (size_t i = node_stack.size(); i-- > 0;) {
    NodeId n = node_stack[i];
    if (labels_statement(ast, n, name)) return n;
    if (is_function_boundary(kind(n))) crossed = true;
  }
  return NO_NODE;
}

void SemanticBuilder::check_break_target(NodeId node) {
  if (!(checks & CheckMask::BreakTarget)) return;
  NodeId label = payload<node::BreakStatement>(node).label;
  if (label == NO_NODE) return check_unlabelled_jump(node, true);
  std::string_view name = label_text(ast, label);
  bool crossed;
  if (find_label_target(name, crossed) == NO_NODE)
    push_formatted(span(node), text::UndefinedLabel, name);
  else if (crossed)
    push_formatted(span(node), text::BreakAcrossFunction, name);
}

void SemanticBuilder::check_continue_target(NodeId node) {
  if (!(checks & CheckMask::ContinueTarget)) return;
  NodeId label = payload<node::ContinueStatement>(node).label;
  if (label == NO_NODE) return check_unlabelled_jump(node, false);
  std::string_view name = label_text(ast, label);
  bool crossed;
  NodeId target = find_label_target(name, crossed);
  if (target == NO_NODE) return push_formatted(span(node), text::UndefinedLabel, name);
  if (crossed) return push_formatted(span(node), text::ContinueAcrossFunction, name);
  // `L: M: while (x) continue L;` targets the loop under every label of the
  // chain; a chain that ends in anything but a loop is no target.
  NodeId body = payload<node::LabeledStatement>(target).body;
  while (kind(body) == NodeKind::LabeledStatement) body = payload<node::LabeledStatement>(body).body;
  if (!is_iteration_statement(kind(body)))
    push_formatted(span(node), text::NotIterationLabel, name, DiagnosticExtras::with_help(text::NotIterationLabelHelp));
}

void SemanticBuilder::check_duplicate_label(NodeId node) {
  if (!(checks & CheckMask::DuplicateLabel) || node_stack.empty()) return;
  NodeId label = payload<node::LabeledStatement>(node).label;
  std::string_view name = label_text(ast, label);
  // The statement itself is on top and is not compared.
  for (size_t i = node_stack.size() - 1; i-- > 0;) {
    NodeId n = node_stack[i];
    if (is_function_boundary(kind(n))) return;
    if (labels_statement(ast, n, name)) {
      push_formatted(span(label), text::DuplicateLabel, name);
      return;
    }
  }
}

void SemanticBuilder::check_duplicate_default_clause(NodeId node) {
  if (!(checks & CheckMask::DuplicateDefaultClause)) return;
  NodeId first = NO_NODE;
  for (NodeId c : node_list(payload<node::SwitchStatement>(node).cases)) {
    if (payload<node::SwitchCase>(c).test != NO_NODE) continue;
    if (first == NO_NODE) {
      first = c;
      continue;
    }
    Span f = span(first);
    push_static(span(c), text::DuplicateDefaultClause,
                DiagnosticExtras::with_label(text::FirstDefaultLabel, f.start, f.end));
  }
}

// ---- strict mode and loop heads ----

void SemanticBuilder::check_with_statement(NodeId node) {
  if ((checks & CheckMask::StrictWith) && current_strict()) push_static(span(node), text::StrictWith);
}

void SemanticBuilder::check_for_in_of_declaration(NodeId left, bool is_for_in) {
  if (!(checks & CheckMask::ForInOfDeclaration) || kind(left) != NodeKind::VariableDeclaration) return;
  const auto decl = payload<node::VariableDeclaration>(left);
  auto declarators = node_list(decl.declarators);
  if (declarators.size() > 1) {
    push_static(span(left), text::ForInOfSingleDeclaration);
    return;
  }
  if (declarators.empty()) return;
  NodeId d = declarators[0];
  const auto declarator = payload<node::VariableDeclarator>(d);
  if (declarator.init == NO_NODE) return;
  // The legacy `for (var x = 1 in o)` of sloppy JavaScript stays accepted.
  bool legacy = is_for_in && !is_ts() && decl.kind == 0 && !current_strict() &&
                kind(declarator.id) == NodeKind::BindingIdentifier;
  if (!legacy) push_static(span(d), text::ForInOfInitializer);
}

void SemanticBuilder::check_for_await(NodeId node) {
  const auto stmt = payload<node::ForOfStatement>(node);
  if ((checks & CheckMask::ForAwaitInStaticBlock) && stmt.await && (ast.lang == Lang::Js || ast.lang == Lang::Jsx)) {
    for (size_t i = node_stack.size(); i-- > 0;) {
      NodeKind k = kind(node_stack[i]);
      if (k == NodeKind::Function || k == NodeKind::ArrowFunctionExpression) break;
      if (k == NodeKind::StaticBlock) {
        push_static(span(node), text::ForAwaitInStaticBlock);
        break;
      }
    }
  }
  check_for_in_of_declaration(stmt.left, false);
  if (current_strict()) check_pattern_eval_arguments(stmt.left);
}

void SemanticBuilder::scan_pattern_eval_arguments(NodeId target) {
  // Pattern nesting is bounded by the parser's depth guard; the chains of
  // defaults, rests and last elements are followed in a loop.
  while (target != NO_NODE && (checks & CheckMask::StrictEvalArgumentsAssignment)) {
    switch (kind(target)) {
      case NodeKind::IdentifierReference: {
        std::string_view name = ast.text(payload<node::IdentifierReference>(target).name);
        if (name == "eval" || name == "arguments") push_static(span(target), text::AssignEvalArguments);
        return;
      }
      case NodeKind::AssignmentPattern:
        target = payload<node::AssignmentPattern>(target).left;
        break;
      case NodeKind::BindingRestElement:
        target = payload<node::BindingRestElement>(target).argument;
        break;
      case NodeKind::ArrayPattern: {
        const auto p = payload<node::ArrayPattern>(target);
        for (NodeId e : node_list(p.elements))
          if (e != NO_NODE) check_pattern_eval_arguments(e);
        target = p.rest;
        break;
      }
      case NodeKind::ObjectPattern: {
        const auto p = payload<node::ObjectPattern>(target);
        for (NodeId prop : node_list(p.properties))
          check_pattern_eval_arguments(kind(prop) == NodeKind::BindingProperty ? payload<node::BindingProperty>(prop).value
                                                                                : prop);
        target = p.rest;
        break;
      }
      default:
        return;
    }
  }
}

void SemanticBuilder::scan_strict_octal_escape(NodeId string, Span sp) {
  (void)string;
  if (!(checks & CheckMask::StrictOctalEscape) || default_reference_context.kind == ReferenceKind::Type ||
      !current_strict())
    return;
  std::string_view source = source_slice(ast.source(), sp.start, sp.end);
  const char* p = source.data();
  const char* end = p + source.size();
  // 0: none found, 1: legacy octal, 2: \8 or \9; the last escape decides.
  int last = 0;
  while (p < end) {
    p = static_cast<const char*>(std::memchr(p, '\\', size_t(end - p)));
    if (!p || p + 1 >= end) break;
    char c = p[1];
    if ((c >= '1' && c <= '7') || (c == '0' && p + 2 < end && p[2] >= '0' && p[2] <= '9'))
      last = 1;
    else if (c == '8' || c == '9')
      last = 2;
    p += 2;  // an escaped backslash never starts an escape
  }
  if (last == 0) return;
  push_static(sp, last == 1 ? text::StrictOctalEscape : text::StrictNonOctalEscape,
              DiagnosticExtras::with_help(text::StrictEscapeHelp));
}

}  // namespace ecma::sem
