// Semantic analysis entry: root checks, the top-level scopes, table
// pre-sizing, the source-module state of TypeScript module files, the walk
// and the local export check.
//
// Tables are sized from the node count so that typical programs grow none of
// them; the big ones are arena blocks that die with the call. The native
// stack limit is taken from the thread's real bounds with a small margin: the
// walk needs fewer bytes per level of nesting than the parser, so a tree the
// parser finished never reaches it.
#include <algorithm>
#include <cstring>
#include <optional>

#include "allocator/stack_bounds.h"
#include "ecma_semantic/semantic.h"
#include "ecma_semantic/semantic_impl.h"

namespace ecma {

namespace sem {

namespace {

uintptr_t semantic_stack_limit() {
  return stack_limit_below(uintptr_t(__builtin_frame_address(0)), 128 * 1024, UINTPTR_MAX);
}

uint32_t at_least(uint32_t v, uint32_t floor) { return v > floor ? v : floor; }

// One chunk for the whole analysis of a typical program: the pre-sized
// tables below take about 14 bytes per node walked (10 and the entity
// index's 4 per node of the tree) and the scopes' name maps 4 to 6 more, so
// 24 leaves room; a small tree starts with a small chunk. A
// second chunk would be twice as large and mostly unused, and it would not
// fit the thread's chunk cache beside the parse's own chunk.
size_t first_semantic_chunk(uint32_t nodes, uint32_t tree_nodes) {
  // The entity index covers the whole tree, whatever part is walked.
  uint64_t want = uint64_t(nodes) * 20 + uint64_t(tree_nodes) * 4;
  if (want < 64 * 1024) want = 64 * 1024;
  if (want > (uint64_t(64) << 20)) want = uint64_t(64) << 20;
  return size_t(want);
}

}  // namespace

SemanticBuilder::SemanticBuilder(const Ast& a, uint32_t walked_nodes)
    : ast(a),
      ts_lang(lang_is_typescript(a.lang)),
      own_arena(first_semantic_chunk(std::min(walked_nodes, a.nodes.len), a.nodes.len)),
      arena(own_arena) {
  const uint32_t n = std::min(walked_nodes, ast.nodes.len);
  scopes = ArenaVec<Scope>::with_capacity(arena, at_least(n / 16, 16));
  symbols = ArenaVec<Symbol>::with_capacity(arena, at_least(n / 12, 16));
  symbol_declarations = ArenaVec<Declaration>::with_capacity(arena, at_least(n / 12, 16));
  references = ArenaVec<Reference>::with_capacity(arena, at_least(n / 4, 16));
  annex_b_candidates = ArenaVec<AnnexBCandidate>::make(arena);
  export_tables = ArenaVec<ExportTable>::make(arena);
  export_scopes = ArenaVec<ExportScope>::make(arena);
  scope_export_ranges = ArenaVec<ScopeExportRange>::make(arena);
  pending_export_aliases = ArenaVec<PendingExportAlias>::make(arena);
  import_equals_aliases = ArenaVec<ImportEqualsAlias>::make(arena);
  member_assignments = ArenaVec<MemberAssignment>::make(arena);
  if (ast.nodes.len > 0x1FFFFFFFu) throw_limit("capacity overflow");
  // Ids fit the 30 bits of a packed entry: there are fewer scopes and symbols than nodes.
  node_entity_index = arena.alloc_array<uint32_t>(ast.nodes.len ? ast.nodes.len : 1);
  node_entity_slots = ArenaVec<NodeEntitySlot>::with_capacity(arena, at_least(n / 8, 16));
  binding_context.scope = ROOT_SCOPE;
  binding_context.ambient = ast.lang == Lang::Dts ? 1 : 0;
  stack_limit = semantic_stack_limit();
}

bool SemanticBuilder::is_use_strict(NodeId directive) const {
  return text_of(ast.get<node::Directive>(directive).raw) == "use strict";
}

bool SemanticBuilder::directives_have_use_strict(ListRange directives) const {
  for (NodeId d : ast.list(directives))
    if (is_use_strict(d)) return true;
  return false;
}

void SemanticBuilder::run_walk() {
  if (walked) return;
  walked = true;
  if (!ast.has_root()) fatal("AST has no root");
  NodeId root = ast.root;
  if (ast.kind(root) != NodeKind::Program) fatal("AST root is not a program");
  const node::Program program = ast.get<node::Program>(root);
  const ListRange statements = ast.block<node::ProgramBlock>(program.block).statements;
  // Only the first directive spelling exactly `use strict` counts.
  bool strict = directives_have_use_strict(program.directives);

  auto root_scope = [&](ScopeKind kind, ScopeId parent, ScopeId self, uint8_t s, uint8_t non_arrow) {
    scopes.push(Scope{root, parent, ScopeId{}, self, kind, s, non_arrow, 1, node_entity_slots.len, {}, nullptr});
  };
  switch (ast.source_type) {
    case SourceType::Module:
      root_scope(ScopeKind::Program, ScopeId{}, ROOT_SCOPE, 0, 0);
      root_scope(ScopeKind::Module, ROOT_SCOPE, MODULE_SCOPE, 1, 0);
      break;
    case SourceType::Script:
      root_scope(ScopeKind::Program, ScopeId{}, ROOT_SCOPE, strict ? 1 : 0, 0);
      break;
    case SourceType::CommonJs:
      root_scope(ScopeKind::Program, ScopeId{}, ROOT_SCOPE, 0, 0);
      root_scope(ScopeKind::Function, ROOT_SCOPE, MODULE_SCOPE, strict ? 1 : 0, 1);
      break;
    case SourceType::Unambiguous:
      fatal("internal error: entered unreachable code: unambiguous source type must be resolved before semantic analysis");
  }
  current_scope = scopes.len == 2 ? MODULE_SCOPE : ROOT_SCOPE;

  if (is_ts() && ast.source_type == SourceType::Module) {
    // The module's own symbol: empty name, declared in the root scope.
    constexpr uint32_t flags = SymbolFlags::ValueModule | SymbolFlags::NamespaceModule;
    SymbolId s = SymbolId::of_index(symbols.len);
    symbols.push(Symbol{DeclarationId::of_index(symbol_declarations.len), 0, 0, flags});
    symbol_declarations.push(Declaration{s, ROOT_SCOPE, root, flags});
    ExportTableId table = export_table_for_symbol(s);
    export_scopes.push(ExportScope{table, ExportScopeKind::SourceModule});
    scope_export_ranges.push(ScopeExportRange{MODULE_SCOPE, export_scopes.len - 1, 1});
    has_source_module = true;
    source_module.source_module_symbol = s;
    source_module.module_export_table = table;
    source_module.default_export_kind = 2;
    uint8_t implicit = 0;
    if (ast.lang == Lang::Dts) {
      implicit = 1;
      for (NodeId st : ast.list(statements)) {
        NodeKind k = ast.kind(st);
        bool clears = false;
        if (k == NodeKind::ExportNamedDeclaration)
          clears = ast.get<node::ExportNamedDeclaration>(st).declaration == NO_NODE;
        else if (k == NodeKind::ExportAllDeclaration || k == NodeKind::TsExportAssignment)
          clears = true;
        else if (k == NodeKind::ExportDefaultDeclaration)
          clears = is_expression_node(ast, ast.get<node::ExportDefaultDeclaration>(st).declaration);
        if (clears) {
          implicit = 0;
          break;
        }
      }
    }
    source_module.implicit_dts_exports = implicit;
  }

  node_stack.push_back(root);
  current_reference_context = ReferenceContext{};
  for (NodeId d : ast.list(program.directives)) visit_directive(d);
  visit_statement_list(statements);
  if (program.hashbang != NO_NODE) {
    NodeFrame frame(*this, program.hashbang);
  }

  if (checks && (checks & CheckMask::UndefinedExport) && ast.source_type == SourceType::Module) {
    for (NodeId spec : export_specifiers_to_check) {
      NodeId local = ast.get<node::ExportSpecifier>(spec).local;
      std::string_view name = node_string(ast, local);
      Name key = Name::of(name);
      NameMap<DeclarationId>* lazy = lazy_map(MODULE_SCOPE);
      if (!name_map(MODULE_SCOPE).find(key) && !(lazy && lazy->find(key)))
        push_formatted(span(spec), text::UndefinedExport, name);
    }
  }
  node_stack.pop_back();
}

DiagnosticList SemanticBuilder::run() {
  run_walk();
  // Annex B hoisting reports nothing; the alias pass returns findings that
  // become diagnostics after everything the walk reported.
  hoist_block_functions();
  run_alias_pass();
  return std::move(diagnostics);
}

std::string_view SemanticBuilder::symbol_name(SymbolId s) const {
  const Symbol& sym = symbols[s.index()];
  return text_of(StringRef{sym.name_start, sym.name_end});
}

std::string_view SemanticBuilder::node_string_of(NodeId n) const {
  switch (kind(n)) {
    case NodeKind::IdentifierReference:
      return text_of(ast.get<node::IdentifierReference>(n).name);
    case NodeKind::IdentifierName:
      return text_of(ast.get<node::IdentifierName>(n).name);
    case NodeKind::BindingIdentifier:
      return text_of(ast.get<node::BindingIdentifier>(n).name);
    case NodeKind::JsxIdentifier:
      return text_of(ast.get<node::JsxIdentifier>(n).name);
    default:
      return {};
  }
}

SymbolId SemanticBuilder::scope_symbol(ScopeId s, std::string_view name) {
  const SymbolId* v = name_map(s).find(Name::of(name));
  return v ? *v : SymbolId{};
}

SymbolId SemanticBuilder::lazy_symbol(ScopeId s, std::string_view name) {
  NameMap<DeclarationId>* lazy = lazy_map(s);
  if (!lazy) return SymbolId{};
  const DeclarationId* d = lazy->find(Name::of(name));
  return d ? symbol_declarations[d->index()].symbol : SymbolId{};
}

void SemanticBuilder::push_static(Span sp, std::string_view message, DiagnosticExtras&& extras) {
  push_diagnostic_static(diagnostics, sp.start, sp.end, message, std::move(extras));
}

void SemanticBuilder::push_formatted(Span sp, std::string_view tmpl, std::string_view arg, DiagnosticExtras&& extras) {
  push_diagnostic(diagnostics, sp.start, sp.end, DiagnosticText::format(tmpl, {arg}), std::move(extras));
}

}  // namespace sem

DiagnosticList run_semantic_analysis(const Ast& ast) {
  // A parallel analysis that must be redone walks again with a builder in
  // the same place, so that the serial walk meets its stack guard where it
  // would have met it without the attempt.
  std::optional<sem::SemanticBuilder> builder(std::in_place, ast);
  bool redo = false;
  if (std::optional<DiagnosticList> d = builder->run_parallel(redo)) return std::move(*d);
  if (redo) builder.emplace(ast);
  return builder->run();
}

}  // namespace ecma
