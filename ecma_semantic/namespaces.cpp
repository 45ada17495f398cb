// Namespaces and module declarations: the instance state that decides the
// flags of a namespace name, the binding of plain and dotted names, the
// namespace frame that routes a body's exports into its export table, the
// module-block visitor and the placement check.
//
// The instance state follows export lists into the declarations they name,
// and those can be sibling namespaces with export lists of their own, so the
// depth of the computation has no bound in the nesting of the source. It runs
// on an explicit stack of resumable frames; every body gets a name index
// (name -> declaring statements in statement order) built once, so each
// export specifier costs a lookup. Results that read no in-progress entry do
// not depend on where the computation started and are kept across bindings;
// the others live only for the binding that computed them.
#include <algorithm>

#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

namespace {

constexpr uint8_t kInProgress = 255;

// The statement an export wrapper stands for in the name rules.
NodeId unwrap_declaring_statement(const Ast& ast, NodeId st) {
  const NodeKind k = ast.kind(st);
  if (k == NodeKind::ExportNamedDeclaration) {
    const NodeId d = ast.get<node::ExportNamedDeclaration>(st).declaration;
    return d != NO_NODE ? d : st;
  }
  if (k == NodeKind::ExportDefaultDeclaration) {
    const NodeId d = ast.get<node::ExportDefaultDeclaration>(st).declaration;
    if (classify_export_default(ast, d) != ExportDefaultKind::Expression) return d;
  }
  return st;
}

uint8_t combine_states(uint8_t acc, uint8_t s) {
  if (s == uint8_t(InstanceState::Instantiated)) return s;
  return (acc == uint8_t(InstanceState::ConstEnumOnly) || s == uint8_t(InstanceState::ConstEnumOnly))
             ? uint8_t(InstanceState::ConstEnumOnly)
             : uint8_t(InstanceState::NonInstantiated);
}

}  // namespace

// Calls `f(name node)` for every name a statement declares by the rules of
// statement_declares_name.
template <class F>
static void for_each_declared_name(const Ast& ast, NodeId st, F&& f) {
  switch (ast.kind(st)) {
    case NodeKind::VariableDeclaration:
      for (NodeId d : ast.list(ast.get<node::VariableDeclaration>(st).declarators)) {
        const NodeId id = ast.get<node::VariableDeclarator>(d).id;
        if (id != NO_NODE && ast.kind(id) == NodeKind::BindingIdentifier) f(id);
      }
      break;
    case NodeKind::Class:
      if (NodeId id = ast.get<node::Class>(st).id; id != NO_NODE) f(id);
      break;
    case NodeKind::Function:
      if (NodeId id = ast.get<node::Function>(st).id; id != NO_NODE) f(id);
      break;
    case NodeKind::TsFunction:
      if (NodeId id = ast.get<node::TsFunction>(st).id; id != NO_NODE) f(id);
      break;
    case NodeKind::TsTypeAliasDeclaration:
      f(ast.get<node::TsTypeAliasDeclaration>(st).name);
      break;
    case NodeKind::TsInterfaceDeclaration:
      f(ast.get<node::TsInterfaceDeclaration>(st).name);
      break;
    case NodeKind::TsEnumDeclaration:
      f(ast.get<node::TsEnumDeclaration>(st).name);
      break;
    case NodeKind::TsImportEqualsDeclaration:
      f(ast.get<node::TsImportEqualsDeclaration>(st).id);
      break;
    case NodeKind::TsModuleDeclaration: {
      NodeId name = ast.get<node::TsModuleDeclaration>(st).name;
      while (name != NO_NODE && ast.kind(name) == NodeKind::TsQualifiedName)
        name = ast.get<node::TsQualifiedName>(name).left;
      if (name != NO_NODE && ast.kind(name) == NodeKind::BindingIdentifier) f(name);
      break;
    }
    default:
      break;
  }
}

bool SemanticBuilder::statement_declares_name(NodeId statement, std::string_view name) const {
  bool found = false;
  for_each_declared_name(ast, statement, [&](NodeId id) {
    if (id != NO_NODE && node_string_of(id) == name) found = true;
  });
  return found;
}

NameMap<SemanticBuilder::BodyNames>* SemanticBuilder::body_name_index(NodeId body) {
  if (NameMap<BodyNames>** m = instance_body_names.find(body)) return *m;
  NameMap<BodyNames>* index = arena.alloc_array<NameMap<BodyNames>>(1);
  *index = NameMap<BodyNames>{};
  const ListRange statements = kind(body) == NodeKind::Program
                                   ? ast.block<node::ProgramBlock>(ast.get<node::Program>(body).block).statements
                                   : ast.get<node::TsModuleBlock>(body).statements;
  for (NodeId st : ast.list(statements)) {
    const NodeId inner = unwrap_declaring_statement(ast, st);
    for_each_declared_name(ast, inner, [&](NodeId id) {
      if (id == NO_NODE) return;
      const std::string_view text = node_string_of(id);
      bool inserted = false;
      BodyNames& names = index->find_or_insert(arena, Name::of(text), BodyNames{}, &inserted);
      // A statement declaring a name twice (var a, a) is listed once.
      if (!inserted && instance_declarers[names.tail].statement == inner) return;
      const uint32_t at = uint32_t(instance_declarers.size());
      instance_declarers.push_back(Declarer{inner, 0});
      if (inserted)
        names.head = at;
      else
        instance_declarers[names.tail].next = at + 1;
      names.tail = at;
    });
  }
  instance_body_names.find_or_insert(arena, body, index);
  return index;
}

uint32_t SemanticBuilder::extend_chain(NodeId body, uint32_t chain) {
  instance_chains.push_back(ChainLink{body, chain});
  return uint32_t(instance_chains.size());
}

// Reads a memoised state: a clean one always, a tainted or in-progress one
// only within the binding that computed it. Returns false when the node
// still has to be computed.
bool SemanticBuilder::memo_state(NodeId node, uint8_t& state, bool& tainted) {
  const InstanceMemo* m = instance_state_memo.find(node);
  if (!m) return false;
  if (m->clean) {
    state = m->state;
    return true;
  }
  if (m->generation != instance_generation) return false;
  tainted = true;
  state = m->state == kInProgress ? uint8_t(InstanceState::NonInstantiated) : m->state;
  return true;
}

// The chain of the enclosing bodies, read from the namespace frames. A body's
// link is made once and kept (chains are lexical), so deep nesting costs one
// link per body, not one per body per binding.
InstanceState SemanticBuilder::namespace_instance_state(NodeId node) {
  ++instance_generation;
  size_t i = namespace_frames.size();
  uint32_t chain = 0;
  // Innermost first: find the deepest body whose link exists.
  size_t missing_from = i;
  while (i > 0) {
    const NodeId body = namespace_frames[i - 1].body;
    if (body != NO_NODE) {
      if (const uint32_t* link = instance_body_links.find(body)) {
        chain = *link;
        break;
      }
      missing_from = i - 1;
    }
    --i;
  }
  for (size_t k = missing_from; k < namespace_frames.size(); ++k) {
    const NodeId body = namespace_frames[k].body;
    if (body == NO_NODE || k < i) continue;
    chain = extend_chain(body, chain);
    instance_body_links.find_or_insert(arena, body, chain);
  }
  return module_declaration_instance_state(node, chain);
}

// The state of one statement, or a module declaration (with its chain) that
// must be computed first. Frames resume here with the cursor they stored.
SemanticBuilder::StepResult SemanticBuilder::instance_step(InstanceFrame& fr) {
  const auto statements = ast.list(fr.statements);
  while (fr.next_statement < statements.size()) {
    NodeId need = NO_NODE;
    uint8_t s = 0;
    if (!statement_state(fr, statements[fr.next_statement], s, need)) return StepResult{false, 0, need, fr.need_chain};
    fr.acc = combine_states(fr.acc, s);
    if (fr.acc == uint8_t(InstanceState::Instantiated)) return StepResult{true, fr.acc, NO_NODE, 0};
    ++fr.next_statement;
    fr.reset_export_cursor();
  }
  return StepResult{true, fr.acc, NO_NODE, 0};
}

// statement_instance_state for the statement at the frame's cursor; false
// with `need` set when it waits for a module declaration.
bool SemanticBuilder::statement_state(InstanceFrame& fr, NodeId st, uint8_t& out, NodeId& need) {
  const uint8_t non = uint8_t(InstanceState::NonInstantiated);
  const uint8_t inst = uint8_t(InstanceState::Instantiated);
  NodeKind k = kind(st);
  if (k == NodeKind::ExportNamedDeclaration) {
    const node::ExportNamedDeclaration e = ast.get<node::ExportNamedDeclaration>(st);
    if (e.declaration != NO_NODE) {
      if (kind(e.declaration) == NodeKind::TsImportEqualsDeclaration) {
        out = inst;
        return true;
      }
      st = e.declaration;
      k = kind(st);
    } else if (e.source != NO_NODE) {
      out = inst;
      return true;
    } else {
      return export_list_state(fr, ast.block<node::ExportNamedDeclarationBlock>(e.block).specifiers, out, need);
    }
  }
  switch (k) {
    case NodeKind::ImportDeclaration:
    case NodeKind::TsTypeAliasDeclaration:
    case NodeKind::TsInterfaceDeclaration:
    case NodeKind::TsImportEqualsDeclaration:
      out = non;
      return true;
    case NodeKind::TsEnumDeclaration:
      out = ast.get<node::TsEnumDeclaration>(st).const_ ? uint8_t(InstanceState::ConstEnumOnly) : inst;
      return true;
    case NodeKind::TsModuleDeclaration:
      if (!memo_state(st, out, fr.tainted)) {
        need = st;
        fr.need_chain = fr.chain;
        return false;
      }
      return true;
    case NodeKind::ExportDefaultDeclaration:
      out = classify_export_default(ast, ast.get<node::ExportDefaultDeclaration>(st).declaration) ==
                    ExportDefaultKind::Interface
                ? non
                : inst;
      return true;
    default:
      out = inst;
      return true;
  }
}

// The export-list rule, resumable at (specifier, body, declaring statement).
bool SemanticBuilder::export_list_state(InstanceFrame& fr, ListRange specifiers, uint8_t& out, NodeId& need) {
  const uint8_t non = uint8_t(InstanceState::NonInstantiated);
  const uint8_t inst = uint8_t(InstanceState::Instantiated);
  const auto specs = ast.list(specifiers);
  for (; fr.spec < specs.size(); ++fr.spec, fr.spec_started = false) {
    const NodeId local = ast.get<node::ExportSpecifier>(specs[fr.spec]).local;
    if (local == NO_NODE || kind(local) != NodeKind::IdentifierName) {
      out = inst;
      return true;
    }
    const Name key = Name::of(node_string_of(local));
    if (!fr.spec_started) {
      fr.spec_started = true;
      fr.link = fr.chain;
      fr.searching_program = false;
      fr.declarer = 0;
      fr.body_acc = non;
      fr.body_found = false;
    }
    // Bodies of the chain innermost first, then the Program.
    for (;;) {
      NodeId body = NO_NODE;
      uint32_t body_chain = 0;
      if (!fr.searching_program) {
        while (fr.link && kind(instance_chains[fr.link - 1].body) != NodeKind::TsModuleBlock)
          fr.link = instance_chains[fr.link - 1].next;
        if (fr.link) {
          body = instance_chains[fr.link - 1].body;
          body_chain = fr.link;
        } else {
          fr.searching_program = true;
        }
      }
      if (fr.searching_program) {
        if (!ast.has_root()) fatal("AST has no root");
        body = ast.root;
      }
      if (!fr.declarer && !fr.body_found) {
        const BodyNames* names = body_name_index(body)->find(key);
        if (names) {
          fr.declarer = names->head + 1;
          fr.body_found = true;
        }
      }
      while (fr.declarer) {
        const Declarer& d = instance_declarers[fr.declarer - 1];
        uint8_t s = 0;
        const NodeKind dk = kind(d.statement);
        if (dk == NodeKind::TsImportEqualsDeclaration) {
          out = inst;
          return true;
        }
        if (dk == NodeKind::TsModuleDeclaration) {
          if (!memo_state(d.statement, s, fr.tainted)) {
            need = d.statement;
            fr.need_chain = body_chain;
            return false;
          }
        } else {
          // Only module declarations wait; the other declaring kinds are
          // decided by their own payload.
          InstanceFrame leaf{};
          leaf.chain = body_chain;
          NodeId unused = NO_NODE;
          statement_state(leaf, d.statement, s, unused);
        }
        if (s == inst) {
          out = inst;
          return true;
        }
        fr.body_acc = combine_states(fr.body_acc, s);
        fr.declarer = d.next;
      }
      if (fr.body_found) break;
      if (fr.searching_program) {
        // Not even the Program declares it.
        out = inst;
        return true;
      }
      fr.link = instance_chains[fr.link - 1].next;
    }
    fr.list_acc = combine_states(fr.list_acc, fr.body_acc);
  }
  out = fr.list_acc;
  return true;
}

InstanceState SemanticBuilder::module_declaration_instance_state(NodeId root, uint32_t chain) {
  uint8_t done = 0;
  bool root_tainted = false;
  if (memo_state(root, done, root_tainted)) return InstanceState(done);
  const size_t base = instance_frames.size();
  auto start = [&](NodeId node, uint32_t ch) {
    set_instance_memo(node, InstanceMemo{kInProgress, 0, instance_generation});
    InstanceFrame fr{};
    fr.node = node;
    fr.chain = ch;
    fr.acc = uint8_t(InstanceState::NonInstantiated);
    fr.reset_export_cursor();
    instance_frames.push_back(fr);
  };
  start(root, chain);
  for (;;) {
    InstanceFrame& fr = instance_frames.back();
    StepResult r{};
    if (fr.phase == InstanceFrame::Start) {
      const NodeId body = ast.get<node::TsModuleDeclaration>(fr.node).body;
      if (body == NO_NODE) {
        r = StepResult{true, uint8_t(InstanceState::Instantiated), NO_NODE, 0};
      } else if (kind(body) == NodeKind::TsModuleDeclaration) {
        const NodeId nested_name = ast.get<node::TsModuleDeclaration>(body).name;
        if (nested_name != NO_NODE && kind(nested_name) == NodeKind::StringLiteral) {
          r = StepResult{true, uint8_t(InstanceState::NonInstantiated), NO_NODE, 0};
        } else {
          uint8_t s = 0;
          if (memo_state(body, s, fr.tainted))
            r = StepResult{true, s, NO_NODE, 0};
          else
            r = StepResult{false, 0, body, fr.chain};
        }
      } else if (kind(body) == NodeKind::TsModuleBlock) {
        const node::TsModuleBlock b = ast.get<node::TsModuleBlock>(body);
        if (!b.directives.empty()) {
          r = StepResult{true, uint8_t(InstanceState::Instantiated), NO_NODE, 0};
        } else {
          fr.phase = InstanceFrame::Statements;
          fr.statements = b.statements;
          fr.chain = extend_chain(body, fr.chain);
          r = instance_step(fr);
        }
      } else {
        r = StepResult{true, uint8_t(InstanceState::Instantiated), NO_NODE, 0};
      }
    } else {
      r = instance_step(fr);
    }
    if (!r.done) {
      start(r.need, r.need_chain);
      continue;
    }
    const bool tainted = instance_frames.back().tainted;
    set_instance_memo(instance_frames.back().node, InstanceMemo{r.state, uint8_t(tainted ? 0 : 1), instance_generation});
    instance_frames.pop_back();
    if (instance_frames.size() == base) return InstanceState(r.state);
    // The waiting frame reads the result through the memo on resumption.
    if (tainted) instance_frames.back().tainted = true;
  }
}

// collect_qualified_name_parts: the right parts leftmost first and the
// leftmost BindingIdentifier, walking the left spine without recursion.
bool SemanticBuilder::collect_qualified_name_parts(NodeId name, HeapVec<NodeId>& parts, NodeId& leftmost) const {
  const size_t base = parts.size();
  NodeId n = name;
  while (kind(n) == NodeKind::TsQualifiedName) {
    const node::TsQualifiedName q = ast.get<node::TsQualifiedName>(n);
    parts.push_back(q.right);
    n = q.left;
  }
  std::reverse(parts.begin() + long(base), parts.end());
  if (kind(n) != NodeKind::BindingIdentifier) return false;
  leftmost = n;
  return true;
}

// Whether every declaration made directly in an ambient body is exported:
// no export list, export *, export = or export default of an expression.
bool SemanticBuilder::namespace_exports_all(NodeId body) const {
  while (body != NO_NODE && kind(body) == NodeKind::TsModuleDeclaration)
    body = ast.get<node::TsModuleDeclaration>(body).body;
  if (body == NO_NODE || kind(body) != NodeKind::TsModuleBlock) return true;
  for (NodeId st : ast.list(ast.get<node::TsModuleBlock>(body).statements)) {
    switch (kind(st)) {
      case NodeKind::ExportNamedDeclaration:
        if (ast.get<node::ExportNamedDeclaration>(st).declaration == NO_NODE) return false;
        break;
      case NodeKind::ExportDefaultDeclaration:
        if (is_expression_node(ast, ast.get<node::ExportDefaultDeclaration>(st).declaration)) return false;
        break;
      case NodeKind::ExportAllDeclaration:
      case NodeKind::TsExportAssignment:
        return false;
      default:
        break;
    }
  }
  return true;
}

// Nested namespaces recurse through here once per level, so the recursive
// path keeps a small frame: binding the name and the export tables, and the
// placement check, run out of line before and after the body.
void SemanticBuilder::visit_ts_module_declaration(NodeId n) {
  if (!enter_recursion(n)) return;
  const node::TsModuleDeclaration d = ast.get<node::TsModuleDeclaration>(n);
  NodeFrame frame(*this, n);
  const bool string_name = d.name != NO_NODE && kind(d.name) == NodeKind::StringLiteral;
  {
    BindingGuard guard(*this);
    bind_ts_module_declaration(n, string_name);
    if (d.body != NO_NODE) {
      if (kind(d.body) == NodeKind::TsModuleDeclaration)
        visit_ts_module_declaration(d.body);
      else if (kind(d.body) == NodeKind::TsModuleBlock)
        visit_ts_module_block(d.body);
    }
    if (namespace_frames.empty()) fatal("a TypeScript module body owner exists");
    namespace_frames.pop_back();
  }
  check_ts_module_declaration_position(n, string_name);
}

// The name, the binding context of the body and the export tables of every
// name part; pushes the body's namespace frame. Runs under the caller's
// binding guard.
void SemanticBuilder::bind_ts_module_declaration(NodeId n, bool string_name) {
  const node::TsModuleDeclaration d = ast.get<node::TsModuleDeclaration>(n);
  uint32_t ns_includes = 0, ns_excludes = 0;
  if (!string_name) {
    const InstanceState s = namespace_instance_state(n);
    switch (s) {
      case InstanceState::Instantiated:
        ns_includes = SymbolFlags::ValueModule | SymbolFlags::NamespaceModule;
        ns_excludes = 0x80023;
        break;
      case InstanceState::ConstEnumOnly:
        ns_includes = SymbolFlags::ValueModule | SymbolFlags::NamespaceModule | SymbolFlags::ConstEnumOnlyModule;
        ns_excludes = 0x80023;
        break;
      case InstanceState::NonInstantiated:
        ns_includes = SymbolFlags::NamespaceModule;
        ns_excludes = 0;
        break;
    }
    if (d.declare || binding_context.ambient) ns_includes |= SymbolFlags::Ambient;
    binding_context.scope = current_scope;
    binding_context.includes = ns_includes;
    binding_context.excludes = ns_excludes;
  }
  if (d.declare) binding_context.ambient = 1;

  if (d.name != NO_NODE) {
    const uint8_t saved_flag = in_module_declaration_name;
    in_module_declaration_name = 1;
    switch (kind(d.name)) {
      case NodeKind::StringLiteral:
        visit_string_leaf(d.name);
        break;
      case NodeKind::BindingIdentifier:
        declare_binding_identifier(d.name);
        break;
      default:
        visit_ts_entity_name(d.name);
        break;
    }
    in_module_declaration_name = saved_flag;
  }

  if (d.attributes != NO_NODE) visit_ts_type(d.attributes);

  // Export tables: one per name part, the innermost receiving the body's exports.
  const ExportScopeKind k = binding_context.ambient ? ExportScopeKind::AmbientNamespace : ExportScopeKind::Namespace;
  const uint32_t first_scope = export_scopes.len;
  ExportTableId innermost{};
  const size_t redecl_base = namespace_redeclarations.size();
  if (!string_name && d.name != NO_NODE) {
    if (kind(d.name) == NodeKind::BindingIdentifier) {
      if (entity(d.name).kind == NodeEntityKind::Symbol) {
        innermost = export_table_for_symbol(SymbolId{entity(d.name).id});
        export_scopes.push(ExportScope{innermost, k});
      }
    } else {
      const size_t parts_base = name_parts.size();
      NodeId leftmost = NO_NODE;
      if (collect_qualified_name_parts(d.name, name_parts, leftmost) &&
          entity(leftmost).kind == NodeEntityKind::Symbol) {
        const size_t symbols_base = part_symbols.size();
        SymbolId prev{entity(leftmost).id};
        part_symbols.push_back(prev);
        const uint32_t part_includes = ns_includes | SymbolFlags::Exported;
        for (size_t i = parts_base; i < name_parts.size(); ++i) {
          const NodeId part = name_parts[i];
          const StringRef ref = ast.get<node::IdentifierName>(part).name;
          const Name key = name_of(ref);
          const ExportTableId table = export_table_for_symbol(prev);
          const SymbolId existing = lookup_export_name(table, key);
          DeclarationRequest req{binding_context.scope, part_includes, ns_excludes, ref.start, ref.end, key, part, false, SymbolId{}};
          const DeclarationId decl = declare_export_table_member(table, ScopeId{}, ScopeId{}, req, existing);
          prev = symbol_declarations[decl.index()].symbol;
          set_entity_symbol(part, prev);
          part_symbols.push_back(prev);
          if (existing)
            namespace_redeclarations.push_back(
                PartRedeclaration{key, part, binding_context.scope, part_includes, ns_excludes, existing});
        }
        for (size_t i = part_symbols.size(); i-- > symbols_base;)
          export_scopes.push(ExportScope{export_table_for_symbol(part_symbols[i]), k});
        innermost = export_scopes[first_scope].table;
        part_symbols.resize(symbols_base);
      }
      name_parts.resize(parts_base);
    }
  }

  if (innermost) {
    const uint8_t all = binding_context.ambient && namespace_exports_all(d.body) ? 1 : 0;
    namespace_frames.push_back(NamespaceFrame{d.body != NO_NODE ? 1u : 0u, d.body, innermost, first_scope,
                                              export_scopes.len - first_scope, ScopeId{}, ScopeId{}, all, 1});
  } else {
    namespace_frames.push_back(NamespaceFrame{2, d.body, ExportTableId{}, 0, 0, ScopeId{}, ScopeId{}, 0, 0});
  }

  if (checks & CheckMask::Redeclaration) {
    for (size_t i = redecl_base; i < namespace_redeclarations.size(); ++i) {
      const PartRedeclaration& p = namespace_redeclarations[i];
      RedeclarationRequest r{TargetMode::ExportTable, p.scope, p.scope, p.flags, p.excludes, &p.name, p.node,
                             SymbolId{}, p.existing, SymbolId{}, NO_NODE, 0};
      check_cross_scope_redeclaration(r);
    }
  }
  namespace_redeclarations.resize(redecl_base);
}

void SemanticBuilder::check_ts_module_declaration_position(NodeId n, bool string_name) {
  const node::TsModuleDeclaration d = ast.get<node::TsModuleDeclaration>(n);
  if (!(checks & CheckMask::NamespacePosition) || node_stack.size() < 2) return;
  size_t i = node_stack.size() - 2;
  if (kind(node_stack[i]) == NodeKind::ExportNamedDeclaration) {
    if (i == 0) return;
    --i;
  }
  const NodeKind c = kind(node_stack[i]);
  if (c != NodeKind::Program && c != NodeKind::TsModuleDeclaration && c != NodeKind::TsModuleBlock) {
    push_static(span(n), string_name ? text::AmbientModuleTopLevel : text::NamespaceTopLevel);
  } else if (c != NodeKind::Program && string_name) {
    if (!is_top_level_ambient_module_body(i)) push_static(span(d.name), text::AmbientModuleNested);
  }
}

void SemanticBuilder::visit_ts_module_block(NodeId n) {
  SavedValue<uint32_t> depth(ts_module_block_depth, ts_module_block_depth + 1);
  const ScopeId scope = new_scope(n, ScopeKind::TsModuleBlock, true, scope_ref(current_scope).strict, 0);
  NodeFrame frame(*this, n);
  binding_context.export_context = ExportContext::None;
  if (namespace_frames.empty()) fatal("a TypeScript module block has a context");
  NamespaceFrame& f = namespace_frames.back();
  if (f.state != 2) {
    f.body_scope = scope;
    scope_export_ranges.push(ScopeExportRange{scope, f.first_export_scope, f.export_scope_count});
  }
  ScopeCloser closer(*this, n);
  const node::TsModuleBlock b = ast.get<node::TsModuleBlock>(n);
  for (NodeId dir : ast.list(b.directives)) visit_directive(dir);
  visit_statement_list(b.statements);
}

}  // namespace ecma::sem
