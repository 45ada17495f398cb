// Annex B function hoisting: in sloppy code a plain function declared in a
// block is also bound as a var of the enclosing var scope, unless that would
// clash with a lexical declaration of the same name between the two.
//
// Blockers are counted incrementally along one depth-first traversal of the
// scope tree (an explicit stack, so deep block nesting costs no native
// frames): entering a scope adds its blockers to the counts of its var
// scope, leaving takes them back. A candidate is hoisted exactly when the
// active blockers of its name are the plain function declarations of that
// name in its own block, so each decision is two lookups. Only names that
// some candidate carries are counted at all. Afterwards the declarations are
// renumbered so that each hoisted var directly follows its block function.
#include <algorithm>

#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

namespace {

inline constexpr uint32_t BLOCKER_FLAGS = 0x8807A;
inline constexpr uint32_t NONE = 0xFFFFFFFFu;

// Counts keyed by (scope, name): the scope picks one lazily made name map.
struct ScopedCounts {
  HeapVec<NameMap<uint32_t>*> maps;

  explicit ScopedCounts(uint32_t scope_count) : maps(scope_count + 1, nullptr) {}
  uint32_t get(ScopeId s, const Name& n) const {
    const NameMap<uint32_t>* m = maps[s.raw];
    const uint32_t* v = m ? m->find(n) : nullptr;
    return v ? *v : 0;
  }
  uint32_t& at(Arena& arena, ScopeId s, const Name& n) {
    NameMap<uint32_t>*& m = maps[s.raw];
    if (!m) m = new (arena.alloc(sizeof(NameMap<uint32_t>), alignof(NameMap<uint32_t>))) NameMap<uint32_t>();
    return m->find_or_insert(arena, n, 0);
  }
};

}  // namespace

void SemanticBuilder::annex_b_hoisting() {
  const uint32_t scope_count = scopes.len;
  const uint32_t candidate_count = annex_b_candidates.len;

  auto candidate_name = [&](uint32_t c) { return name_of(ast.get<node::BindingIdentifier>(annex_b_candidates[c].node).name); };

  // 1. The candidates of each block scope, in candidate order; the set of
  // candidate names limits the blockers worth counting.
  HeapVec<uint32_t> first_candidate(scope_count + 1, NONE), last_candidate(scope_count + 1, NONE);
  HeapVec<uint32_t> next_candidate(candidate_count, NONE);
  NameMap<uint8_t> candidate_names;
  for (uint32_t c = 0; c < candidate_count; ++c) {
    const uint32_t s = annex_b_candidates[c].scope.raw;
    if (first_candidate[s] == NONE)
      first_candidate[s] = c;
    else
      next_candidate[last_candidate[s]] = c;
    last_candidate[s] = c;
    candidate_names.find_or_insert(arena, candidate_name(c), 1);
  }

  // 2. Blocker names per declaring scope (declaration order), and per scope
  // with candidates the count of its plain function blockers per name.
  struct Blocker {
    Name name;
    uint32_t next;
  };
  HeapVec<Blocker> blockers;
  HeapVec<uint32_t> first_blocker(scope_count + 1, NONE), last_blocker(scope_count + 1, NONE);
  ScopedCounts function_counts(scope_count);
  for (uint32_t i = 0; i < symbol_declarations.len; ++i) {
    const Declaration& d = symbol_declarations[i];
    const Scope& s = scope_ref(d.scope);
    bool blocker;
    if (d.flags & SymbolFlags::CatchParameter) {
      if (kind(s.node) != NodeKind::CatchClause)
        fatal("internal error: entered unreachable code: catch variables belong to a catch scope");
      // Only a destructuring catch parameter blocks.
      const NodeId param = ast.get<node::CatchClause>(s.node).param;
      blocker = param != NO_NODE && kind(param) != NodeKind::BindingIdentifier;
    } else {
      blocker = (d.flags & BLOCKER_FLAGS) || ((d.flags & SymbolFlags::Function) && !is_var_boundary_scope(s.kind));
    }
    if (!blocker) continue;
    const Symbol& sym = symbols[d.symbol.index()];
    const Name name = Name::of(ast.text(StringRef{sym.name_start, sym.name_end}));
    if (!candidate_names.find(name)) continue;
    const uint32_t b = uint32_t(blockers.size());
    blockers.push_back(Blocker{name, NONE});
    if (first_blocker[d.scope.raw] == NONE)
      first_blocker[d.scope.raw] = b;
    else
      blockers[last_blocker[d.scope.raw]].next = b;
    last_blocker[d.scope.raw] = b;
    if ((d.flags & (SymbolFlags::AsyncOrGenerator | SymbolFlags::Function)) == SymbolFlags::Function &&
        first_candidate[d.scope.raw] != NONE)
      ++function_counts.at(arena, d.scope, name);
  }

  // 3. The scope tree as child lists in ascending id order.
  HeapVec<uint32_t> first_child(scope_count + 1, 0), next_sibling(scope_count + 1, 0);
  for (uint32_t id = scope_count; id >= 1; --id) {
    const uint32_t parent = scopes[id - 1].parent.raw;
    if (!parent) continue;
    next_sibling[id] = first_child[parent];
    first_child[parent] = id;
  }

  // 4. Decide along one traversal.
  ScopedCounts active(scope_count);
  HeapVec<uint8_t> hoisted(candidate_count, 0);
  struct Step {
    uint32_t scope;
    uint8_t entering;
  };
  HeapVec<Step> stack;
  stack.push_back(Step{ROOT_SCOPE.raw, 1});
  while (!stack.empty()) {
    const Step step = stack.back();
    stack.pop_back();
    const ScopeId s{step.scope};
    const ScopeId var_scope = scope_ref(s).var_scope;
    if (!step.entering) {
      for (uint32_t b = first_blocker[s.raw]; b != NONE; b = blockers[b].next) {
        uint32_t& count = active.at(arena, var_scope, blockers[b].name);
        if (count == 0) fatal("active lexical blocker");
        --count;
      }
      continue;
    }
    for (uint32_t b = first_blocker[s.raw]; b != NONE; b = blockers[b].next) ++active.at(arena, var_scope, blockers[b].name);
    for (uint32_t c = first_candidate[s.raw]; c != NONE; c = next_candidate[c]) {
      const Name name = candidate_name(c);
      const NodeEntity e = entity(annex_b_candidates[c].node);
      const bool if_body = e.kind == NodeEntityKind::Symbol && (symbols[SymbolId{e.id}.index()].flags & SymbolFlags::BlockFunction);
      const uint32_t expected = if_body ? 0 : function_counts.get(s, name);
      hoisted[c] = expected == active.get(var_scope, name);
    }
    stack.push_back(Step{s.raw, 0});
    for (uint32_t child = first_child[s.raw]; child; child = next_sibling[child]) stack.push_back(Step{child, 1});
  }

  // 5. Hoist: bind or merge the var and join it with the block function.
  const uint32_t old_count = symbol_declarations.len;
  IntMap<DeclarationId> hoisted_for_node;
  for (uint32_t c = 0; c < candidate_count; ++c) {
    if (!hoisted[c]) continue;
    const AnnexBCandidate& cand = annex_b_candidates[c];
    const ScopeId v = scope_ref(cand.scope).var_scope;
    const Scope& vs = scope_ref(v);
    const StringRef name_ref = ast.get<node::BindingIdentifier>(cand.node).name;
    const Name name = name_of(name_ref);
    if (vs.kind == ScopeKind::FunctionBody && vs.parent) {
      const SymbolId* p = name_map(vs.parent).find(name);
      if (p && (symbols[p->index()].flags & SymbolFlags::Parameter)) continue;
    }
    SymbolId existing{};
    if (NameMap<NameIndexEntry>* index = declaration_name_index_of(v, false)) {
      if (const NameIndexEntry* entry = index->find(name); entry && entry->has_value) existing = entry->symbol;
    }
    if (!existing) {
      if (const SymbolId* s = name_map(v).find(name)) existing = *s;
    }
    if (existing && (symbols[existing.index()].flags & SHADOWABLE_NAME_KINDS)) existing = SymbolId{};
    if (!existing && ast.text(name_ref) == "arguments" && vs.kind != ScopeKind::Program) continue;
    SymbolId var_symbol = existing;
    if (existing) {
      uint32_t& flags = symbols[existing.index()].flags;
      if (!(flags & 0x8007Au)) {
        flags = (flags | SymbolFlags::FunctionScopedVariable) & ~SymbolFlags::Ambient;
        if ((flags & SymbolFlags::ConstEnumOnlyModule) && (flags & SymbolFlags::Function))
          flags &= ~SymbolFlags::ConstEnumOnlyModule;
      }
      add_merged(existing, DeclarationId::of_index(symbol_declarations.len));
    } else {
      var_symbol = append_symbol(name_ref.start, name_ref.end, SymbolFlags::FunctionScopedVariable, v, name);
    }
    const DeclarationId d = append_declaration(var_symbol, v, cand.node, SymbolFlags::FunctionScopedVariable);
    hoisted_for_node.find_or_insert(arena, cand.node, d);
    const NodeEntity e = entity(cand.node);
    if (e.kind != NodeEntityKind::Symbol) fatal("function name is bound");
    union_symbols(SymbolId{e.id}, var_symbol);
    if (!existing) name_map(v).set(arena, name, var_symbol);
  }
  if (symbol_declarations.len == old_count) return;

  // 6. Renumber: each hoisted declaration right after the declaration of its
  // block function's name.
  const uint32_t total = symbol_declarations.len;
  HeapVec<uint32_t> new_index(total, NONE);
  uint32_t next = 0;
  for (uint32_t i = 0; i < old_count; ++i) {
    new_index[i] = next++;
    DeclarationId* h = hoisted_for_node.find(symbol_declarations[i].node);
    if (h && new_index[h->index()] == NONE) new_index[h->index()] = next++;
  }
  if (next != total) fatal("assertion failed: every hoisted declaration follows its block function");
  auto renumber = [&](DeclarationId d) { return DeclarationId::of_index(new_index[d.index()]); };
  HeapVec<Declaration> reordered(total);
  for (uint32_t i = 0; i < total; ++i) reordered[new_index[i]] = symbol_declarations[i];
  for (uint32_t i = 0; i < total; ++i) symbol_declarations[i] = reordered[i];
  // Each symbol: its earliest declaration first, the others in order.
  HeapVec<DeclarationId> ids;
  for (uint32_t s = 0; s < symbols.len; ++s) {
    Symbol& sym = symbols[s];
    if (!sym.first_declaration) continue;
    DeclarationList* merged = merged_declarations.find(SymbolId::of_index(s).raw);
    if (!merged) {
      sym.first_declaration = renumber(sym.first_declaration);
      continue;
    }
    ids.clear();
    ids.push_back(renumber(sym.first_declaration));
    for (uint32_t k = 0; k < merged->len; ++k) ids.push_back(renumber(merged->data[k]));
    // Inverted ids: a larger index is a smaller raw value.
    std::sort(ids.begin(), ids.end(), [](DeclarationId a, DeclarationId b) { return a.index() < b.index(); });
    sym.first_declaration = ids[0];
    for (uint32_t k = 1; k < ids.size(); ++k) merged->data[k - 1] = ids[k];
  }
  HeapVec<std::pair<std::string_view, DeclarationId>> entries;
  for (uint32_t s = 0; s < scopes.len; ++s) {
    NameMap<DeclarationId>* lazy = scopes[s].lazy;
    if (!lazy) continue;
    entries.clear();
    lazy->for_each([&](std::string_view n, const DeclarationId& d) { entries.emplace_back(n, d); });
    for (const auto& [n, d] : entries) lazy->set(arena, Name::of(n), renumber(d));
  }
}

}  // namespace ecma::sem
