// Early errors of import and export items that the walk decides alone:
// where an item may stand, one name exported twice in a JavaScript module,
// a repeated import attribute key, and the form of `export =` / `export
// default` expressions in ambient TypeScript.
//
// Exported names go into one map per run keyed by the name text; attribute
// lists are short, so their keys are compared pairwise.
#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

namespace {

// The text of an attribute key that takes part in the comparison: an
// identifier's name or a string's value, so `type` and "type" are equal.
bool attribute_key_text(const Ast& ast, NodeId key, std::string_view& out) {
  NodeKind k = ast.kind(key);
  if (k != NodeKind::IdentifierName && k != NodeKind::StringLiteral) return false;
  out = node_string(ast, key);
  return true;
}

}  // namespace

void SemanticBuilder::check_module_item_position(NodeId node, std::string_view top_level_text,
                                                 std::string_view nested_text) {
  if (!(checks & CheckMask::ModuleItemPosition) || node_stack.size() < 2) return;
  NodeKind container = kind(parent_node());
  if (container == NodeKind::Program) {
    if (ast.source_type != SourceType::Module) push_formatted(span(node), text::OutsideModule, top_level_text);
  } else if (container != NodeKind::TsModuleBlock) {
    push_formatted(span(node), text::NotAtTopLevel, nested_text);
  }
}

void SemanticBuilder::check_duplicate_export_name(std::string_view name, NodeId node) {
  if (!(checks & CheckMask::DuplicateExport) || is_ts() || ts_module_block_depth != 0 ||
      ast.source_type != SourceType::Module)
    return;
  bool inserted = false;
  NodeId& first = exported_names.find_or_insert(arena, Name::of(name), node, &inserted);
  if (inserted) return;
  Span f = span(first);
  Span again = span(node);
  DiagnosticExtras extras;
  extras.labels.push_back(Label{DiagnosticText::static_text(text::FirstExportedLabel), f.start, f.end});
  extras.labels.push_back(Label{DiagnosticText::static_text(text::ExportedAgainLabel), again.start, again.end});
  push_formatted(again, text::DuplicateExport, name, std::move(extras));
}

void SemanticBuilder::check_duplicate_import_attributes(ListRange attributes) {
  if (!(checks & CheckMask::DuplicateImportAttribute)) return;
  auto list = ast.list(attributes);
  for (size_t i = 1; i < list.size(); ++i) {
    NodeId key = ast.get<node::ImportAttribute>(list[i]).key;
    std::string_view key_text;
    if (!attribute_key_text(ast, key, key_text)) continue;
    for (size_t j = 0; j < i; ++j) {
      NodeId earlier = ast.get<node::ImportAttribute>(list[j]).key;
      std::string_view earlier_text;
      if (!attribute_key_text(ast, earlier, earlier_text) || earlier_text != key_text) continue;
      Span f = span(earlier);
      push_formatted(span(key), text::DuplicateImportAttribute, key_text,
                     DiagnosticExtras::with_label(text::FirstUsedLabel, f.start, f.end));
      break;
    }
  }
}

void SemanticBuilder::check_export_assignment_expression(NodeId expression) {
  if (!(checks & CheckMask::ExportAssignmentExpression) || !binding_context.is_ambient()) return;
  // An identifier or a dotted name of identifiers is the valid form.
  NodeId e = expression;
  for (;;) {
    NodeKind k = kind(e);
    if (k == NodeKind::ParenthesizedExpression) {
      e = ast.get<node::ParenthesizedExpression>(e).expression;
    } else if (k == NodeKind::ChainExpression) {
      e = ast.get<node::ChainExpression>(e).expression;
    } else if (k == NodeKind::MemberExpression) {
      const auto m = ast.get<node::MemberExpression>(e);
      if (m.computed || kind(m.property) != NodeKind::IdentifierName) break;
      e = m.object;
    } else {
      break;
    }
  }
  if (kind(e) == NodeKind::IdentifierReference || node_stack.size() < 2) return;
  // Only at the top of a file, an ambient external module or a global
  // augmentation; an ordinary namespace body is left alone.
  NodeKind container = kind(parent_node());
  bool reported = container == NodeKind::Program;
  if (container == NodeKind::TsModuleBlock && node_stack.size() >= 3) {
    NodeId owner = parent_node(2);
    NodeKind ok = kind(owner);
    reported = ok == NodeKind::TsGlobalDeclaration ||
               (ok == NodeKind::TsModuleDeclaration &&
                kind(ast.get<node::TsModuleDeclaration>(owner).name) == NodeKind::StringLiteral);
  }
  if (reported) push_static(span(expression), text::ExportAssignmentForm);
}

}  // namespace ecma::sem
