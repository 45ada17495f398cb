// Early errors of import and export items that the walk decides alone:
// where an item may stand, one name exported twice in a JavaScript module,
// a repeated import attribute key, and the form of `export =` / `export
// default` expressions in ambient TypeScript.
//
// Exported names go into one map per run keyed by the name text; attribute
// lists are short, so their keys are compared pairwise.
#include "ecma_semantic/early_checks.h"

namespace ecma::sem {

namespace {

bool is_js_language(Lang lang) { return lang == Lang::Js || lang == Lang::Jsx; }

// The text of an attribute key that takes part in the comparison.
bool attribute_key_text(const Ast& ast, NodeId key, std::string_view& text) {
  NodeKind k = ast.kind(key);
  if (k != NodeKind::IdentifierName && k != NodeKind::StringLiteral) return false;
  text = node_string(ast, key);
  return true;
}

}  // namespace

void check_module_item_position(SemanticBuilder& b, NodeId node, std::string_view top_level_text,
                                std::string_view nested_text) {
  if (!b.has_check(CheckMask::ModuleItemPosition)) return;
  const auto& stack = b.node_stack;
  if (stack.size() < 2) return;
  const Ast& ast = b.ast;
  NodeKind parent = ast.kind(stack[stack.size() - 2]);
  Span sp = ast.span(node);
  if (parent == NodeKind::Program) {
    if (ast.source_type == SourceType::Module) return;
    push_diagnostic(b.diagnostics, sp.start, sp.end,
                    DiagnosticText::format("Cannot use {} outside a module", {top_level_text}), {});
    return;
  }
  if (parent == NodeKind::TsModuleBlock) return;
  push_diagnostic(b.diagnostics, sp.start, sp.end,
                  DiagnosticText::format("{} may only appear at the top level", {nested_text}), {});
}

void check_export_named_declaration(SemanticBuilder& b, NodeId node) {
  check_module_item_position(b, node, "'export' declaration", "'export' declaration");
  const Ast& ast = b.ast;
  const auto d = ast.get<node::ExportNamedDeclaration>(node);
  check_duplicate_import_attribute(b, ast.block<node::ExportNamedDeclarationBlock>(d.block).attributes);
}

void check_duplicate_export_name(SemanticBuilder& b, std::string_view name, NodeId node) {
  if (!b.has_check(CheckMask::DuplicateExport)) return;
  const Ast& ast = b.ast;
  if (!is_js_language(ast.lang) || b.ts_module_block_depth != 0 || ast.source_type != SourceType::Module) return;
  auto [it, inserted] = b.exported_names.try_emplace(name, node);
  if (inserted) return;
  Span first = ast.span(it->second);
  Span again = ast.span(node);
  DiagnosticExtras extras;
  extras.labels.push_back(Label{DiagnosticText::static_text("first exported here"), first.start, first.end});
  extras.labels.push_back(Label{DiagnosticText::static_text("exported again here"), again.start, again.end});
  push_diagnostic(b.diagnostics, again.start, again.end, DiagnosticText::format("Duplicate export of '{}'", {name}),
                  std::move(extras));
}

void check_duplicate_import_attribute(SemanticBuilder& b, ListRange attributes) {
  if (!b.has_check(CheckMask::DuplicateImportAttribute)) return;
  const Ast& ast = b.ast;
  auto list = ast.list(attributes);
  for (size_t i = 1; i < list.size(); ++i) {
    NodeId key = ast.get<node::ImportAttribute>(list[i]).key;
    std::string_view text;
    if (!attribute_key_text(ast, key, text)) continue;
    for (size_t j = 0; j < i; ++j) {
      NodeId earlier = ast.get<node::ImportAttribute>(list[j]).key;
      std::string_view earlier_text;
      if (!attribute_key_text(ast, earlier, earlier_text) || earlier_text != text) continue;
      Span at = ast.span(key);
      Span first = ast.span(earlier);
      push_diagnostic(b.diagnostics, at.start, at.end,
                      DiagnosticText::format("Duplicate import attribute key '{}'", {text}),
                      DiagnosticExtras::with_label("first used here", first.start, first.end));
      break;
    }
  }
}

void check_export_assignment_expression(SemanticBuilder& b, NodeId expression) {
  if (!b.has_check(CheckMask::ExportAssignmentExpression)) return;
  if (!b.binding_context.ambient && !(b.binding_context.includes & SYMBOL_AMBIENT)) return;
  const Ast& ast = b.ast;
  NodeId e = expression;
  for (;;) {
    NodeKind k = ast.kind(e);
    if (k == NodeKind::ParenthesizedExpression) {
      e = ast.get<node::ParenthesizedExpression>(e).expression;
    } else if (k == NodeKind::ChainExpression) {
      e = ast.get<node::ChainExpression>(e).expression;
    } else if (k == NodeKind::MemberExpression) {
      const auto m = ast.get<node::MemberExpression>(e);
      if (m.computed || ast.kind(m.property) != NodeKind::IdentifierName) break;
      e = m.object;
    } else {
      break;
    }
  }
  if (ast.kind(e) == NodeKind::IdentifierReference) return;
  const auto& stack = b.node_stack;
  if (stack.size() < 2) return;
  NodeId container = stack[stack.size() - 2];
  NodeKind ck = ast.kind(container);
  bool reported = ck == NodeKind::Program;
  if (ck == NodeKind::TsModuleBlock && stack.size() >= 3) {
    NodeId owner = stack[stack.size() - 3];
    NodeKind ok = ast.kind(owner);
    reported = ok == NodeKind::TsGlobalDeclaration ||
               (ok == NodeKind::TsModuleDeclaration &&
                ast.kind(ast.get<node::TsModuleDeclaration>(owner).name) == NodeKind::StringLiteral);
  }
  if (!reported) return;
  Span sp = ast.span(expression);
  push_diagnostic_static(
      b.diagnostics, sp.start, sp.end,
      "The expression of an export assignment must be an identifier or qualified name in an ambient context", {});
}

}  // namespace ecma::sem
