// Statement visitor: dispatch on the kind of every node that can stand in a
// statement list, the scopes statements own (for, for-in/of, with, switch),
// and the binding and reference contexts of import and export items.
//
// Each statement kind is handled by its own case; a kind the table does not
// list cannot stand here and goes to the expression visitor, which visits
// nothing for a kind it does not know either. Statement nesting is bounded
// by the stack guard.
#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

// Nested statements come back through here, so the stack guard is asked once per level of nesting.
// When it refuses, the whole subtree is skipped: no frame, scope or reference is made for it.
void SemanticBuilder::visit_statement(NodeId n) {
  if (!enter_recursion(n)) return;
  visit_statement_inner(n);
}

void SemanticBuilder::visit_statement_list(ListRange list) {
  const std::span<const NodeId> sts = node_list(list);
  // Both steps below need at least one entry: on an empty list sts[0] would read past the end, and
  // sts.size() - 1 would wrap around to the largest size_t.
  if (sts.empty()) return;
  // A statement's subtree is stored between the one before and its own
  // record, far from the records the walk of the one before reads: its
  // loads start now, one statement ahead. Only prefetches: loads that branch
  // on them would stall here on the miss. The first statement's subtree
  // ends at its record; the nodes just below it are the likeliest start.
  // The last statement is visited after the loop, so that the loop has one
  // exit test.
  prefetch_subtree(sts[0] > 32 ? sts[0] - 32 : 0, sts[0]);
  const size_t last = sts.size() - 1;
  for (size_t i = 0; i < last; ++i) {
    // With statement records at 40 and 55, the range from 41 up to 55 is requested while statement
    // 40 is being visited. This relies on children being stored before their parent.
    prefetch_subtree(sts[i] + 1, sts[i + 1]);
    visit_statement(sts[i]);
  }
  // Its subtree has been requested already, by the last pass of the loop or, for a list of one, by
  // the call before it.
  visit_statement(sts[last]);
}

// Strings are visited here rather than as expressions when they stand as module sources, attribute
// keys and values, or import and export names. The frame comes first, so the string is on the node
// path while its escapes are checked.
void SemanticBuilder::visit_string_leaf(NodeId n) {
  NodeFrame frame(*this, n);
  if (checks) check_strict_octal_escape(n);
}

// Each statement kind has its own small routine so that the dispatcher's
// frame, which every level of statement nesting pays for, stays small.
void SemanticBuilder::visit_statement_inner(NodeId n) {
  // The commonest statement takes a branch of its own before the jump,
  // which mispredicts on most statements (timed: faster; a second such
  // branch, for return, was slower).
  const NodeKind k = kind(n);
  if (k == NodeKind::ExpressionStatement) return visit_expression_statement(n);
  switch (k) {
    case NodeKind::ReturnStatement:
      return visit_return_statement(n);
    case NodeKind::ThrowStatement:
    case NodeKind::DebuggerStatement:
    case NodeKind::EmptyStatement:
      return visit_simple_statement(n);
    case NodeKind::IfStatement:
      return visit_if_statement(n);
    case NodeKind::WhileStatement:
    case NodeKind::DoWhileStatement:
      return visit_while_statement(n);
    case NodeKind::BlockStatement:
      return visit_block_statement(n);
    case NodeKind::TryStatement:
      return visit_try_statement(n);
    case NodeKind::ForStatement:
      return visit_for_statement(n);
    case NodeKind::ForInStatement:
      // The flag is is_of. The two loops share one routine and differ only in the checks run at
      // its end.
      return visit_for_in_of(n, false);
    case NodeKind::ForOfStatement:
      return visit_for_in_of(n, true);
    case NodeKind::WithStatement:
      return visit_with_statement(n);
    case NodeKind::SwitchStatement:
      return visit_switch(n);
    case NodeKind::LabeledStatement:
    case NodeKind::BreakStatement:
    case NodeKind::ContinueStatement:
      return visit_labelled_statement(n);
    // The common declarations without the declaration visitor's second
    // dispatch on the same kind.
    case NodeKind::VariableDeclaration:
      return visit_variable_declaration(n);
    case NodeKind::Function:
      return visit_function(n);
    case NodeKind::Class:
      return visit_class(n);
    case NodeKind::TsFunction:
    case NodeKind::TsTypeAliasDeclaration:
    case NodeKind::TsInterfaceDeclaration:
    case NodeKind::TsEnumDeclaration:
    case NodeKind::TsModuleDeclaration:
    case NodeKind::TsGlobalDeclaration:
    case NodeKind::TsImportEqualsDeclaration:
      return visit_declaration(n);
    case NodeKind::ImportDeclaration:
      return visit_import_declaration(n);
    case NodeKind::ExportNamedDeclaration:
      return visit_export_named(n);
    case NodeKind::ExportDefaultDeclaration:
      return visit_export_default(n);
    case NodeKind::ExportAllDeclaration:
      return visit_export_all(n);
    case NodeKind::TsExportAssignment:
      return visit_export_assignment(n);
    case NodeKind::TsNamespaceExportDeclaration:
      return visit_export_as_namespace(n);
    // Reached for kinds not listed above, so a new statement kind needs its own case or it is
    // treated as an expression.
    default:
      return visit_expression(n);
  }
}

// The most common statement, without the second test of its kind.
void SemanticBuilder::visit_expression_statement(NodeId n) {
  NodeFrame frame(*this, n);
  visit_expression(payload<node::ExpressionStatement>(n).expression);
}

// The second most common statement, without a second jump on its kind.
void SemanticBuilder::visit_return_statement(NodeId n) {
  NodeFrame frame(*this, n);
  NodeId arg = payload<node::ReturnStatement>(n).argument;
  // A bare `return;` has NO_NODE as its argument, which must not reach the expression visitor.
  if (arg != NO_NODE) visit_expression(arg);
}

void SemanticBuilder::visit_simple_statement(NodeId n) {
  NodeFrame frame(*this, n);
  switch (kind(n)) {
    case NodeKind::ExpressionStatement:
      visit_expression(payload<node::ExpressionStatement>(n).expression);
      return;
    case NodeKind::ThrowStatement:
      // No test for NO_NODE as with return: the grammar gives every throw an operand.
      visit_expression(payload<node::ThrowStatement>(n).argument);
      return;
    case NodeKind::ReturnStatement: {
      NodeId arg = payload<node::ReturnStatement>(n).argument;
      if (arg != NO_NODE) visit_expression(arg);
      return;
    }
    default:  // DebuggerStatement, EmptyStatement
      return;
  }
}

void SemanticBuilder::visit_if_statement(NodeId n) {
  NodeFrame frame(*this, n);
  const node::IfStatement s = payload<node::IfStatement>(n);
  visit_expression(s.test);
  visit_statement(s.consequent);
  if (s.alternate != NO_NODE) visit_statement(s.alternate);
}

// Children are visited in source order, so the body of do-while comes before its test. Whatever
// the visits record, such as references, then follows the text in both forms.
void SemanticBuilder::visit_while_statement(NodeId n) {
  NodeFrame frame(*this, n);
  if (kind(n) == NodeKind::WhileStatement) {
    const node::WhileStatement s = payload<node::WhileStatement>(n);
    visit_expression(s.test);
    visit_statement(s.body);
  } else {
    const node::DoWhileStatement s = payload<node::DoWhileStatement>(n);
    visit_statement(s.body);
    visit_expression(s.test);
  }
}

void SemanticBuilder::visit_try_statement(NodeId n) {
  NodeFrame frame(*this, n);
  const node::TryStatement s = payload<node::TryStatement>(n);
  // The block is mandatory, while the catch clause and the finally block may each be missing. The
  // blocks go straight to their visitor because their kind is already known.
  visit_block_statement(s.block);
  if (s.handler != NO_NODE) visit_catch_clause(s.handler);
  if (s.finalizer != NO_NODE) visit_block_statement(s.finalizer);
}

void SemanticBuilder::visit_for_statement(NodeId n) {
  // One scope covers the head and the body, so the `i` of `for (let i = 0; i < n; ++i)` is visible
  // to the test, the update and the body. It must be open before the init is visited.
  push_scope(n, ScopeKind::Block);
  NodeFrame frame(*this, n);
  // Locals are destroyed in reverse order, so the closer runs while the statement is still on the
  // node path. visit_switch uses the opposite order, so keep these declarations as they stand.
  ScopeCloser closer(*this, n);
  const node::ForStatement s = payload<node::ForStatement>(n);
  // Each part of the head is optional: `for (;;)` visits the body alone.
  if (s.init != NO_NODE) visit_for_init(s.init);
  if (s.test != NO_NODE) visit_expression(s.test);
  if (s.update != NO_NODE) visit_expression(s.update);
  visit_statement(s.body);
}

void SemanticBuilder::visit_with_statement(NodeId n) {
  NodeFrame frame(*this, n);
  const node::WithStatement s = payload<node::WithStatement>(n);
  // The object is visited before the With scope is pushed, because its names belong to the
  // surrounding scope. Only the body is looked up through the object.
  visit_expression(s.object);
  {
    CurrentScopeRestore restore(*this);  // leaves the With scope: its parent is the scope on entry
    push_scope(n, ScopeKind::With);
    visit_statement(s.body);
  }
  if (checks) check_with_statement(n);
}

void SemanticBuilder::visit_labelled_statement(NodeId n) {
  NodeFrame frame(*this, n);
  switch (kind(n)) {
    case NodeKind::LabeledStatement: {
      const node::LabeledStatement s = payload<node::LabeledStatement>(n);
      visit_label_identifier(s.label);
      visit_statement(s.body);
      // The check skips the top of node_stack, so it needs this frame still open and the frames of
      // the label and body closed. It looks outwards only: in `a: { a: ; }` the inner label is the
      // one reported.
      if (checks) check_duplicate_label(n);
      return;
    }
    case NodeKind::BreakStatement: {
      NodeId label = payload<node::BreakStatement>(n).label;
      if (label != NO_NODE) visit_label_identifier(label);
      // The break itself is on top of the path by now, which does no harm: it is no loop, switch,
      // label or function boundary, so the scan passes over it.
      if (checks) check_break_target(n);
      return;
    }
    default: {  // ContinueStatement
      NodeId label = payload<node::ContinueStatement>(n).label;
      if (label != NO_NODE) visit_label_identifier(label);
      // A label alone is not enough for continue. In `a: { while (x) continue a; }` the target is
      // found, but its body is a block and not a loop, so the jump is reported.
      if (checks) check_continue_target(n);
      return;
    }
  }
}

void SemanticBuilder::visit_export_assignment(NodeId n) {
  NodeFrame frame(*this, n);
  NodeId e = payload<node::TsExportAssignment>(n).expression;
  NodeId inner = e;
  // Parentheses are looked through only to choose the context. The visit below still starts at the
  // outer expression, so the parenthesized nodes get their visit too.
  while (inner != NO_NODE && kind(inner) == NodeKind::ParenthesizedExpression)
    inner = payload<node::ParenthesizedExpression>(inner).expression;
  bool ident = inner != NO_NODE && kind(inner) == NodeKind::IdentifierReference;
  // `export = Foo` and `export = (Foo)` may name a type or a namespace as well as a value, so the
  // reference accepts any meaning. `export = Foo.bar` or `export = 1` is an ordinary value
  // expression. The flags stay those of the default context.
  current_reference_context =
      ReferenceContext{ident ? ReferenceKind::AnyMeaning : ReferenceKind::Value, default_reference_context.flags};
  visit_expression(e);
  reset_context();
  if (checks) check_export_assignment_expression(e);
}

// The init is either a declaration, as in `for (let i = 0;;)`, or a bare expression, as in `for (i
// = 0;;)`. The caller has excluded NO_NODE.
void SemanticBuilder::visit_for_init(NodeId n) {
  if (kind(n) == NodeKind::VariableDeclaration)
    visit_variable_declaration(n);
  else
    visit_expression(n);
}

void SemanticBuilder::visit_for_in_of(NodeId n, bool is_of) {
  push_scope(n, ScopeKind::Block);
  NodeFrame frame(*this, n);
  ScopeCloser closer(*this, n);
  // Both statements share the layout of left, right and body.
  const node::ForInStatement s = payload<node::ForInStatement>(n);
  // The loop assigns to its head and does not read it, so a default context that reads is turned
  // into one that only writes. A default without the Read flag is kept unchanged, so no write is
  // added where plain references would not count as reads.
  if (default_reference_context.flags & ReferenceFlags::Read)
    current_reference_context = ReferenceContext{default_reference_context.kind, ReferenceFlags::Write};
  else
    current_reference_context = default_reference_context;
  visit_for_in_of_head(s.left);
  // The reset must come before the right side is visited: in `for (x of xs)`, x is written but xs
  // is read. The right side is still inside the loop's scope, so in `for (let x of x)` the second
  // x means the loop's own binding, as ECMAScript has it.
  reset_context();
  visit_expression(s.right);
  visit_statement(s.body);
  if (checks) {
    if (!is_of) {
      check_for_in_of_declaration(s.left, true);
      if (current_strict()) check_pattern_eval_arguments(s.left);
    } else {
      // This call also checks the declaration in the head and the eval/arguments targets, which
      // the for-in branch has to do for itself.
      check_for_await(n);
    }
  }
}

// The branches depend on the numbering of NodeKind: every kind from MemberExpression upwards
// counts as a simple assignment target. ArrayPattern and ObjectPattern must therefore be numbered
// below it, or their branches are never reached. Whatever is left is taken as an object pattern
// without a test, so a new form of head needs a branch of its own.
void SemanticBuilder::visit_for_in_of_head(NodeId left) {
  NodeKind k = kind(left);
  if (k == NodeKind::VariableDeclaration) {
    visit_variable_declaration(left);
  } else if (k == NodeKind::IdentifierReference || uint8_t(k) >= uint8_t(NodeKind::MemberExpression)) {
    visit_simple_assignment_target(left);
  } else if (k == NodeKind::ArrayPattern) {
    visit_array_pattern(left);
  } else {
    visit_object_pattern(left);
  }
}

void SemanticBuilder::visit_switch(NodeId n) {
  {
    NodeFrame frame(*this, n);
    const node::SwitchStatement s = payload<node::SwitchStatement>(n);
    // Visited before the scope of the cases exists, so a `let` inside the switch does not capture
    // a name used in the discriminant.
    visit_expression(s.discriminant);
    // On the first pass the current scope belongs to some other node and a scope is pushed. On
    // later passes it already belongs to n, provided that each case leaves current_scope as it
    // found it.
    for (NodeId c : node_list(s.cases)) {
      // One scope for all cases, opened at the first: a switch without cases
      // opens none.
      if (scope_ref(current_scope).node != n) push_scope(n, ScopeKind::Block);
      NodeFrame case_frame(*this, c);
      const node::SwitchCase sc = payload<node::SwitchCase>(c);
      // NO_NODE marks the default clause. Tests are visited inside the shared scope, so in `switch
      // (x) { case y: let y; }` the tested y is the inner one.
      if (sc.test != NO_NODE) visit_expression(sc.test);
      visit_statement_list(sc.consequent);
    }
    if (checks) check_duplicate_default_clause(n);
  }
  // The statement is popped before its scope is closed.
  pop_scopes_of_node(n);
}

void SemanticBuilder::visit_import_attributes(ListRange list) {
  for (NodeId a : node_list(list)) {
    NodeFrame frame(*this, a);
    const node::ImportAttribute attr = payload<node::ImportAttribute>(a);
    // In `{ type: "json" }` the key is a plain name, not a variable, so it is neither visited nor
    // recorded as a reference. A quoted key is a string and can hold escapes that need checking.
    if (attr.key != NO_NODE && kind(attr.key) == NodeKind::StringLiteral) visit_string_leaf(attr.key);
    if (attr.value != NO_NODE) visit_string_leaf(attr.value);
  }
}

void SemanticBuilder::visit_import_declaration(NodeId n) {
  NodeFrame frame(*this, n);
  const node::ImportDeclaration d = payload<node::ImportDeclaration>(n);
  const node::ImportDeclarationBlock blk = node_block<node::ImportDeclarationBlock>(d.block);
  {
    // The guard limits the binding context set here to this declaration, so that later statements
    // do not declare their names as imports.
    BindingGuard guard(*this);
    binding_context.scope = current_scope;
    binding_context.includes = d.type_only ? SymbolFlags::TypeImport : SymbolFlags::Alias;
    binding_context.excludes = ALIAS_FLAGS;
    for (NodeId spec : node_list(d.specifiers)) {
      NodeFrame spec_frame(*this, spec);
      switch (kind(spec)) {
        case NodeKind::ImportSpecifier: {
          const node::ImportSpecifier is = payload<node::ImportSpecifier>(spec);
          // A second guard per specifier keeps an inline `type` from spreading: in `import { type
          // A, B } from "m"`, A is declared as TypeImport and B as Alias again.
          BindingGuard spec_guard(*this);
          if (is.type_only) {
            binding_context.includes = SymbolFlags::TypeImport;
            binding_context.excludes = ALIAS_FLAGS;
          }
          // Only a string name, as in `import { "a-b" as c }`, is visited. An identifier there
          // names something in the other module; the local name alone is declared here.
          if (is.imported != NO_NODE && kind(is.imported) == NodeKind::StringLiteral) visit_string_leaf(is.imported);
          declare_binding_identifier(is.local);
          break;
        }
        case NodeKind::ImportDefaultSpecifier:
          declare_binding_identifier(payload<node::ImportDefaultSpecifier>(spec).local);
          break;
        case NodeKind::ImportNamespaceSpecifier:
          declare_binding_identifier(payload<node::ImportNamespaceSpecifier>(spec).local);
          break;
        default:
          break;
      }
    }
    if (blk.source != NO_NODE) visit_string_leaf(blk.source);
    visit_import_attributes(blk.attributes);
  }
  if (checks) {
    check_module_item_position(n, "import statement", "'import' declaration");
    check_duplicate_import_attributes(blk.attributes);
  }
}

void SemanticBuilder::visit_export_named(NodeId n) {
  NodeFrame frame(*this, n);
  const node::ExportNamedDeclaration d = payload<node::ExportNamedDeclaration>(n);
  const node::ExportNamedDeclarationBlock blk = node_block<node::ExportNamedDeclarationBlock>(d.block);
  // `export type { A }` is the one form that leaves the context alone: it has type_only set and no
  // declaration. `export type T = string` has a declaration, and T must be declared as exported.
  if (!(d.declaration == NO_NODE && d.type_only)) binding_context.export_context = ExportContext::Export;
  if (d.declaration != NO_NODE) visit_declaration(d.declaration);
  for (NodeId spec : node_list(blk.specifiers)) visit_export_specifier(spec, d, n);
  if (d.source != NO_NODE) visit_string_leaf(d.source);
  visit_import_attributes(blk.attributes);
  // No guard restores the context here, so it is cleared by hand. Otherwise declarations in the
  // following statements would count as exported too.
  binding_context.export_context = ExportContext::None;
  if (checks) {
    check_module_item_position(n, "'export' declaration", "'export' declaration");
    check_duplicate_import_attributes(blk.attributes);
  }
}

void SemanticBuilder::visit_export_specifier(NodeId spec, const node::ExportNamedDeclaration& decl, NodeId decl_node) {
  NodeFrame frame(*this, spec);
  const node::ExportSpecifier es = payload<node::ExportSpecifier>(spec);
  bool type_only = es.type_only || decl.type_only;
  uint8_t flags = default_reference_context.flags;
  // `export { type A }` and `export type { A }` both name A without using its value, so the
  // reference is neither a read nor a write.
  if (type_only) flags &= ReferenceFlags::ClearReadWrite;
  // With a source, as in `export { a } from "m"`, the name belongs to the other module, so no
  // local reference is made and no alias is queued.
  if (decl.source == NO_NODE && es.local != NO_NODE && kind(es.local) == NodeKind::IdentifierName) {
    if (binding_context.is_ambient()) flags &= ReferenceFlags::ClearReadWrite;
    StringRef name_ref = payload<node::IdentifierName>(es.local).name;
    push_reference(es.local, name_ref, ReferenceKind::AnyMeaning, flags);
    // The id is that of the reference just pushed, found as the last index. Nothing may push
    // another reference between these two lines.
    ReferenceId ref = ReferenceId::of_index(references.len - 1);
    // The table stays empty unless the specifier stands directly in the module scope or in the
    // body scope of the innermost namespace frame. In that case the reference is kept but no alias
    // is recorded.
    ExportTableId table{};
    if (current_scope == MODULE_SCOPE && has_source_module) {
      table = source_module.module_export_table;
    } else if (!namespace_frames.empty()) {
      const NamespaceFrame& f = namespace_frames.back();
      if (f.state != 2 && f.is_namespace == 1 && f.body_scope == current_scope) table = f.export_table;
    }
    if (table) {
      std::string_view exported = node_string(ast, es.exported);
      Name key = Name::of(exported);
      ExportTable& t = export_tables[table.index()];
      PendingExportAlias pending{0, NO_NODE, exported, table, ref, spec, uint8_t(type_only)};
      // The first specifier keeps the name. For `export { a as x, b as x }`, the first enters x in
      // the table; the second finds it, is marked as a duplicate and points back to the first. The
      // table entry is not overwritten.
      if (ExportAlias* existing = t.aliases.find(key)) {
        pending.duplicate = 1;
        pending.first_specifier = existing->specifier;
      } else {
        t.aliases.set(arena, key, ExportAlias{2, SymbolId{}, 0, 0, NO_NODE, spec, uint8_t(type_only)});
      }
      // Both duplicates and first uses are queued, with the reference they depend on, since an
      // export may stand before the declaration it names.
      pending_export_aliases.push(pending);
    }
  }
  if (es.local != NO_NODE && kind(es.local) == NodeKind::StringLiteral) visit_string_leaf(es.local);
  // Without `as`, the local and exported names can be the same node. The comparison keeps such a
  // string from being visited, and its escapes from being reported, twice.
  if (es.exported != NO_NODE && es.exported != es.local && kind(es.exported) == NodeKind::StringLiteral)
    visit_string_leaf(es.exported);
  if (checks) {
    check_duplicate_export_name(node_string(ast, es.exported), spec);
    // Only plain JavaScript exports of local values at the top level are collected. They are
    // stored and not judged here, because the binding may be declared further down.
    if ((checks & CheckMask::UndefinedExport) && (ast.lang == Lang::Js || ast.lang == Lang::Jsx) && !es.type_only &&
        ts_module_block_depth == 0 && parent_node() == decl_node && decl.source == NO_NODE && !decl.type_only)
      export_specifiers_to_check.push_back(spec);
  }
}

void SemanticBuilder::visit_export_default(NodeId n) {
  NodeFrame frame(*this, n);
  NodeId d = payload<node::ExportDefaultDeclaration>(n).declaration;
  binding_context.export_context = ExportContext::ExportDefault;
  bool expression = is_expression_node(ast, d);
  NodeId inner = d;
  // The loop needs a real node to start from: d must not be NO_NODE.
  while (kind(inner) == NodeKind::ParenthesizedExpression)
    inner = payload<node::ParenthesizedExpression>(inner).expression;
  // `export default Foo` may export a type or a namespace as well as a value, with or without
  // parentheses, so a lone identifier accepts any meaning. `export default Foo.bar` is a value.
  current_reference_context = ReferenceContext{
      expression && kind(inner) == NodeKind::IdentifierReference ? ReferenceKind::AnyMeaning : ReferenceKind::Value,
      default_reference_context.flags};
  if (expression)
    visit_expression(d);
  else if (kind(d) == NodeKind::Class)
    visit_class(d);
  else if (kind(d) == NodeKind::Function)
    visit_function(d);
  else if (kind(d) == NodeKind::TsInterfaceDeclaration)
    visit_ts_interface_declaration(d);
  else
    visit_ts_function(d);
  reset_context();
  binding_context.export_context = ExportContext::None;
  if (checks) {
    if (classify_export_default(ast, d) == ExportDefaultKind::Expression) check_export_assignment_expression(d);
    check_module_item_position(n, "'export default' declaration", "'export default' declaration");
    // The same check receives the exported names of specifiers, so `export { a as default }` and
    // this statement compete for one name.
    check_duplicate_export_name("default", n);
  }
}

void SemanticBuilder::visit_export_all(NodeId n) {
  NodeFrame frame(*this, n);
  const node::ExportAllDeclaration d = payload<node::ExportAllDeclaration>(n);
  const ListRange attributes = node_block<node::ExportAllDeclarationBlock>(d.block).attributes;
  if (d.exported != NO_NODE && kind(d.exported) == NodeKind::StringLiteral) visit_string_leaf(d.exported);
  if (d.source != NO_NODE) visit_string_leaf(d.source);
  visit_import_attributes(attributes);
  if (checks) {
    check_module_item_position(n, "'export *' declaration", "'export *' declaration");
    // `export * from "m"` introduces no name of its own and cannot clash here; `export * as ns
    // from "m"` exports ns and is checked. Neither form declares a local binding.
    if (d.exported != NO_NODE) check_duplicate_export_name(node_string(ast, d.exported), n);
    check_duplicate_import_attributes(attributes);
  }
}

void SemanticBuilder::visit_export_as_namespace(NodeId n) {
  NodeFrame frame(*this, n);
  if (!namespace_frames.empty() && namespace_frames.back().state == 2) return;
  // Only a declaration file's module scope gets the symbol; elsewhere the statement is visited
  // without any effect on symbols.
  if (current_scope != MODULE_SCOPE || ast.lang != Lang::Dts) return;
  NodeId name = payload<node::TsNamespaceExportDeclaration>(n).name;
  StringRef ref = payload<node::IdentifierName>(name).name;
  constexpr uint32_t flags = SymbolFlags::GlobalExportAlias;
  // The id is the index the symbol is about to get, so it must be taken before the push.
  SymbolId s = SymbolId::of_index(symbols.len);
  // The length is tested first because one more entry would overflow the 32-bit count.
  if (symbols.len == 0xFFFFFFFFu) throw_limit("length exceeds index type range");
  // The symbol refers to the next free declaration slot, which the append below has to fill. No
  // other declaration may be appended in between.
  symbols.push(Symbol{DeclarationId::of_index(symbol_declarations.len), ref.start, ref.end, flags});
  append_declaration(s, MODULE_SCOPE, name, flags);
  set_entity_symbol(name, s);
}

}  // namespace ecma::sem
