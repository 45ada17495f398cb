// Symbols and declarations: binding identifiers and their checks, the choice
// of where a binding goes (plain scope, default export, shared type
// parameter, export table), the records it leaves, the merge rule, symbol
// unions and the export tables.
//
// A binding identifier's name is hashed once; that one hash serves every map
// the name is looked up in on its way to a declaration.
#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

// Folds two declarations' flags, old side first. It is a plain OR except for two flags that do not
// simply accumulate: ConstEnumOnlyModule is lost as soon as either side rules it out, and Ambient
// survives only when both sides carry it.
uint32_t merge_symbol_flags(uint32_t old_flags, uint32_t new_flags) {
  uint32_t m = old_flags | new_flags;
  auto drops_const_enum_only = [](uint32_t f) {
    return (f & 0x1Cu) != 0 || (f & 0x200040u) == SymbolFlags::ValueModule;
  };
  // Both sides are tested because the OR keeps the bits of 0x1C: once such a declaration is merged
  // in, a later one that brings ConstEnumOnlyModule back finds the old side still ruling it out.
  if (drops_const_enum_only(old_flags) || drops_const_enum_only(new_flags)) m &= ~SymbolFlags::ConstEnumOnlyModule;
  // An intersection, so the loss is permanent: ambient then ambient stays ambient, ambient then
  // plain clears it, and a third, ambient declaration cannot restore it because the old flags no
  // longer have the bit.
  if (!((old_flags & new_flags) & SymbolFlags::Ambient)) m &= ~SymbolFlags::Ambient;
  return m;
}

// Returns a mask of 1 for value, 2 for type and 4 for namespace; a value module is both value and
// namespace, hence 5. The groups overlap on purpose: the bit 0x80000 alone passes the test below
// for 1 and the last one for 2, giving 3.
uint8_t declaration_meaning(uint32_t f) {
  uint8_t m = (f & SymbolFlags::ValueModule) ? 5 : (f & SymbolFlags::NamespaceModule) ? 4 : 0;
  if (f & 0x80007u) m |= 1;
  if (f & 0x38u)
    m |= 3;
  else if (f & 0x80180u)
    m |= 2;
  return m;
}

// ---- records -------------------------------------------------------------------

SymbolId SemanticBuilder::append_symbol(uint32_t start, uint32_t end, uint32_t flags, ScopeId scope, const Name& name,
                                        const SymbolId* known_entry) {
  // A name a shadowable symbol (a function or class expression's own name, an
  // if-body function) already holds keeps that symbol's span.
  if (scope) {
    // A caller that has already looked the name up passes its result, which may be the null id;
    // that means "known to be absent" and saves a second lookup. A null pointer means nobody has
    // looked yet.
    const SymbolId* prev = known_entry ? (*known_entry ? known_entry : nullptr) : name_map(scope).find(name);
    if (prev) {
      const Symbol& p = symbols[prev->index()];
      // Only the span is taken over, not the symbol: a new record is still pushed below, and
      // putting it into the scope's name map is left to the caller.
      if (p.first_declaration && (p.flags & SHADOWABLE_NAME_KINDS)) {
        start = p.name_start;
        end = p.name_end;
      }
    }
  }
  return push_symbol_record(start, end, flags);
}

// Keeps one summary per pair of symbol and scope. The first declaration fixes the stored node;
// later ones only merge their flags and add to the exported or local meanings.
void SemanticBuilder::note_scoped_declaration(SymbolId s, ScopeId scope, NodeId node, uint32_t flags) {
  bool inserted = false;
  // The key packs the symbol's raw id into the high 32 bits and the scope's into the low 32, so
  // distinct pairs cannot collide.
  ScopedDeclarations& v = scoped_declarations.find_or_insert(arena, (uint64_t(s.raw) << 32) | scope.raw,
                                                             ScopedDeclarations{0, 0, flags, node}, &inserted);
  if (!inserted) v.flags = merge_symbol_flags(v.flags, flags);
  // Default exports and aliases count in the merged flags above but leave both meaning masks
  // untouched.
  if (flags & (SymbolFlags::ExportDefault | ALIAS_FLAGS)) return;
  const uint8_t m = declaration_meaning(flags);
  if (flags & SymbolFlags::Exported)
    v.exported_meanings |= m;
  else
    v.local_meanings |= m;
}

// The list holds the declarations after the first, which lives in the symbol's first_declaration.
// A symbol without an entry gets a shared empty list, so callers can loop without a null test.
const DeclarationList& SemanticBuilder::merged_of(SymbolId s) const {
  static constexpr DeclarationList kNone{};
  const DeclarationList* l = const_cast<IntMap<DeclarationList>&>(merged_declarations).find(s.raw);
  return l ? *l : kNone;
}

void SemanticBuilder::add_merged(SymbolId s, DeclarationId d) {
  DeclarationList& l = merged_declarations.find_or_insert(arena, s.raw, DeclarationList{});
  if (l.len == l.cap) {
    // Capacity goes 1, 2, 4, 8 and so on. For a huge list the doubling may already have wrapped
    // here, but the check on the next line throws before the value is used.
    uint32_t cap = l.cap ? l.cap * 2 : 1;
    if (l.cap > 0x7FFFFFFFu) throw_limit("capacity overflow");
    DeclarationId* block = arena.alloc_array<DeclarationId>(cap);
    for (uint32_t i = 0; i < l.len; ++i) block[i] = l.data[i];
    l.data = block;
    l.cap = cap;
  }
  l.data[l.len++] = d;
}

// Climbs parent links to the representative. A symbol with no node is its own root. The walk does
// not shorten paths; union_symbols keeps them logarithmic by hanging the smaller set under the
// larger.
SymbolId SemanticBuilder::union_root(SymbolId s) {
  for (;;) {
    SymbolUnionNode* n = symbol_unions.find(s.raw);
    if (!n || n->parent == s) return s;
    s = n->parent;
  }
}

// Joins two sets in two structures at once: a parent tree that answers "same set?", and a circular
// next list that enumerates the members. Symbols get their nodes here on first use, as sets of
// one.
void SemanticBuilder::union_symbols(SymbolId a, SymbolId b) {
  if (a == b) return;
  SymbolId ra = a, rb = b, next_a = a, next_b = b;
  if (!symbol_unions.empty()) {
    ra = union_root(a);
    rb = union_root(b);
    // This return also protects the ring: exchanging the next links of two nodes in different
    // rings joins the rings, but within one ring it would split it.
    if (ra == rb) return;
    if (SymbolUnionNode* n = symbol_unions.find(a.raw)) next_a = n->next;
    if (SymbolUnionNode* n = symbol_unions.find(b.raw)) next_b = n->next;
  }
  // With rings a, x and b alone, next_a is x and next_b is b; the exchange gives a to b, b to x, x
  // to a. Each reference is finished with before the next insertion and the roots are looked up
  // afresh, so nothing relies on map entries staying in place.
  SymbolUnionNode& na = symbol_unions.find_or_insert(arena, a.raw, SymbolUnionNode{1, a, a});
  na.next = next_b;
  SymbolUnionNode& nb = symbol_unions.find_or_insert(arena, b.raw, SymbolUnionNode{1, b, b});
  nb.next = next_a;
  SymbolUnionNode* root_a = symbol_unions.find(ra.raw);
  SymbolUnionNode* root_b = symbol_unions.find(rb.raw);
  if (!root_a || !root_b) fatal("no entry found for key");
  // Only a root's size is kept up to date; the size left in an absorbed root is stale. On a tie
  // b's root goes under a's.
  if (root_a->size < root_b->size) {
    root_a->parent = rb;
    root_b->size += root_a->size;
  } else {
    root_b->parent = ra;
    root_a->size += root_b->size;
  }
}

// Folds the flags of the symbol's declarations into the given ones; a null filter takes all of
// them, otherwise just those made in that scope. The symbol must have a first declaration.
// Starting flags without Ambient yield a result without it, whatever the declarations say.
uint32_t SemanticBuilder::merge_declaration_flags(uint32_t flags, SymbolId s, ScopeId filter) const {
  const Symbol& sym = symbols[s.index()];
  auto fold = [&](DeclarationId d) {
    const Declaration& decl = symbol_declarations[d.index()];
    if (!filter || decl.scope == filter) flags = merge_symbol_flags(flags, decl.flags);
  };
  fold(sym.first_declaration);
  const DeclarationList& l = merged_of(s);
  for (uint32_t i = 0; i < l.len; ++i) fold(l.data[i]);
  return flags;
}

bool SemanticBuilder::symbol_declared_in_scope(SymbolId s, ScopeId scope) const {
  const Symbol& sym = symbols[s.index()];
  if (symbol_declarations[sym.first_declaration.index()].scope == scope) return true;
  const DeclarationList& l = merged_of(s);
  for (uint32_t i = 0; i < l.len; ++i)
    if (symbol_declarations[l.data[i].index()].scope == scope) return true;
  return false;
}

// Fallback chain: a symbol already found wins, then the scope's own names, then its lazy map,
// where record_hoisted_var leaves the vars that passed through the scope. That map stores
// declarations, so the symbol is read from the record.
SymbolId SemanticBuilder::find_scope_symbol(SymbolId found, ScopeId scope, const Name& name) {
  if (found || !scope) return found;
  if (const SymbolId* s = name_map(scope).find(name)) return *s;
  if (NameMap<DeclarationId>* lazy = lazy_map(scope))
    if (const DeclarationId* d = lazy->find(name)) return symbol_declarations[d->index()].symbol;
  return SymbolId{};
}

// ---- export tables ------------------------------------------------------------------

ExportTableId SemanticBuilder::export_table_for_symbol(SymbolId owner) {
  // Tables are made on first request and remembered by owner, so repeated calls for one symbol
  // share a table. The id is the length before the push, so it must be taken first.
  if (ExportTableId* t = export_table_owners.find(owner.raw)) return *t;
  if (export_tables.len == 0xFFFFFFFFu) throw_limit("length exceeds index type range");
  ExportTableId id = ExportTableId::of_index(export_tables.len);
  export_tables.push(ExportTable{});
  export_table_owners.find_or_insert(arena, owner.raw, id);
  return id;
}

SymbolId SemanticBuilder::lookup_export_name(ExportTableId table, const Name& name) {
  const ExportEntry* e = export_tables[table.index()].exports.find(name);
  return e ? e->symbol : SymbolId{};
}

namespace {
// Value declarations set 1 and 8 together, while an alias gets 8 without 1, since its own flags do
// not show that it is a value. A pure alias is thus 14 (2, 4 and 8), and 15 when its flags also
// meet 0x8087F.
uint8_t export_meaning(uint32_t f) {
  if (f & ALIAS_FLAGS) return uint8_t(14 + ((f & 0x8087Fu) ? 1 : 0));
  uint8_t m = 0;
  if (f & VALUE_DECLARATIONS) m |= 1 | 8;
  if (f & TYPE_DECLARATIONS) m |= 2;
  if (f & NAMESPACE_DECLARATIONS) m |= 4;
  return m;
}
}  // namespace

// Adds a name to an export table or widens its entry. recorded_as is 1 for a public export and 2
// for an enum member; the two kinds gather their meanings in separate masks, and the entry ORs the
// kinds it has seen.
void SemanticBuilder::record_export_name(ExportTableId table, const Name& name, SymbolId symbol, uint8_t recorded_as,
                                         uint32_t flags) {
  const uint8_t m = export_meaning(flags);
  const bool pub = recorded_as == 1;
  const bool local = pub && !(flags & ALIAS_FLAGS);
  bool inserted = false;
  // An existing entry keeps the symbol it was created with; the symbol passed now is dropped and
  // only the masks grow. A fresh entry already holds this call's meanings, hence the early return.
  ExportEntry& e = export_tables[table.index()].exports.find_or_insert(
      arena, name, ExportEntry{symbol, uint8_t(pub ? m : 0), uint8_t(pub ? 0 : m), recorded_as, uint8_t(local)},
      &inserted);
  if (inserted) return;
  e.recorded_as |= recorded_as;
  e.exported_local |= uint8_t(local);
  if (pub)
    e.public_meaning |= m;
  else
    e.member_meaning |= m;
}

// ---- declaring -----------------------------------------------------------------------

uint32_t SemanticBuilder::declaration_flags(uint32_t includes, bool export_table) const {
  // The two export bits are stripped from the includes and derived again from the context, so
  // stale ones cannot leak in. A name bound for an export table counts as Exported even without an
  // export keyword.
  const ExportContext e = binding_context.export_context;
  uint32_t f = includes & ~(SymbolFlags::Exported | SymbolFlags::ExportDefault);
  if (e != ExportContext::None || export_table) f |= SymbolFlags::Exported;
  if (e == ExportContext::ExportDefault) f |= SymbolFlags::ExportDefault;
  return f;
}

// Decides where a name goes and which symbols matter: target_symbol is what the declaration merges
// into, check_symbol what the redeclaration check also compares with. The cases are tried in order
// and the first match wins, so their order is part of the rule. Nothing is inserted here.
Target SemanticBuilder::choose_target(const Name& name) {
  Target t;
  const ScopeId s = binding_context.scope;
  const uint32_t inc = binding_context.includes;
  const ExportContext e = binding_context.export_context;
  if (const SymbolId* local = name_map(s).find(name)) {
    // scope_entry records any holder of the name so that append_symbol can take its span;
    // local_symbol leaves out shadowable holders, which a new declaration replaces rather than
    // merges with.
    t.scope_entry = *local;
    if (!(symbols[local->index()].flags & SHADOWABLE_NAME_KINDS)) t.local_symbol = *local;
  }
  const bool module_scope = s == MODULE_SCOPE && has_source_module;
  if (is_ts() && module_scope && e == ExportContext::ExportDefault && (inc & 0x8Cu)) {
    t.mode = TargetMode::DefaultExport;
    // Kind 2 means that no default export has been declared yet, so target_symbol stays null and a
    // new symbol will be made.
    if (source_module.default_export_kind != 2) t.target_symbol = source_module.default_export_symbol;
  } else if ((inc & SymbolFlags::TypeParameter) && !type_parameter_redirects.empty() &&
             type_parameter_redirects.find(s.raw)) {
    t.mode = TargetMode::RedirectedTypeParameter;
    t.owner = *type_parameter_redirects.find(s.raw);
    if (NameMap<SymbolId>** m = redirected_type_parameters.find(t.owner.raw))
      if (const SymbolId* v = (*m)->find(name)) t.check_symbol = *v;
    // A symbol in this scope wins. Otherwise the one an earlier scope of the same owner left in
    // the shared map is reused, which is how separate scopes come to share one type parameter.
    t.target_symbol = t.local_symbol ? t.local_symbol : t.check_symbol;
  } else if (module_scope && ((!source_module.implicit_dts_exports && e != ExportContext::None) ||
                              (source_module.implicit_dts_exports &&
                               (e != ExportContext::None || !(inc & ALIAS_FLAGS))))) {
    // In a module with implicit_dts_exports, names land here even without an export keyword,
    // except aliases, which need an explicit export context.
    t.mode = TargetMode::ExportTable;
    t.table = source_module.module_export_table;
    t.target_scope = MODULE_SCOPE;
    t.target_symbol = t.check_symbol = lookup_export_name(t.table, name);
  } else if (!namespace_frames.empty() && namespace_frames.back().state != 2 &&
             (e != ExportContext::None ||
              (s == namespace_frames.back().body_scope && namespace_frames.back().exports_all && !(inc & ALIAS_FLAGS)))) {
    const NamespaceFrame& f = namespace_frames.back();
    t.mode = TargetMode::ExportTable;
    t.table = f.export_table;
    t.target_scope = s;
    t.binding_scope = f.binding_scope;
    // The export table is asked first, then the names and hoisted vars of the scope the namespace
    // binds in, so an export can merge with a binding made there before.
    t.target_symbol = t.check_symbol = find_scope_symbol(lookup_export_name(t.table, name), f.binding_scope, name);
  } else {
    // A plain local still has to be compared with an export of the same name, so check_symbol may
    // be set although the declaration will not merge into it.
    t.target_symbol = t.local_symbol;
    if (module_scope) {
      t.check_symbol = lookup_export_name(source_module.module_export_table, name);
    } else if (!namespace_frames.empty() && namespace_frames.back().state != 2 &&
               s == namespace_frames.back().body_scope) {
      // The table can hold symbols declared in other scopes; only one with a declaration in this
      // very body may clash with a local here.
      SymbolId in_table = lookup_export_name(namespace_frames.back().export_table, name);
      if (in_table && symbol_declared_in_scope(in_table, s)) t.check_symbol = in_table;
    }
  }
  // Computed last because reaching the export table by itself adds Exported.
  t.flags = declaration_flags(inc, t.mode == TargetMode::ExportTable);
  return t;
}

// Creates or extends a symbol, then appends the declaration. Name maps and export tables are left
// to the callers, which differ in where the name must become visible.
SemanticBuilder::Declared SemanticBuilder::declare_symbol(const DeclarationRequest& r, SymbolId existing,
                                                          bool record_node) {
  SymbolId s = existing;
  if (existing) {
    Symbol& sym = symbols[existing.index()];
    // On a conflict the declaration is still recorded under the existing symbol, but the symbol's
    // flags stay as they were.
    if (!(sym.flags & r.excludes)) sym.flags = merge_symbol_flags(sym.flags, r.includes);
    // This predicts the id that append_declaration hands out below, so no other declaration may be
    // appended in between.
    add_merged(existing, DeclarationId::of_index(symbol_declarations.len));
  } else {
    s = append_symbol(r.name_start, r.name_end, r.includes, r.scope, r.name, r.entry_known ? &r.scope_entry : nullptr);
  }
  DeclarationId d = append_declaration(s, r.scope, r.node, r.includes);
  if (record_node) set_entity_symbol(r.node, s);
  return Declared{d, s};
}

DeclarationId SemanticBuilder::declare_binding(const DeclarationRequest& r, const Target& t) {
  switch (t.mode) {
    case TargetMode::Plain: {
      Declared d = declare_symbol(r, t.target_symbol, true);
      if (!t.target_symbol) name_map(r.scope).set(arena, r.name, d.symbol);
      return d.declaration;
    }
    case TargetMode::DefaultExport: {
      DeclarationRequest dr = r;
      dr.scope = MODULE_SCOPE;
      return declare_default_export(dr, true);
    }
    case TargetMode::RedirectedTypeParameter: {
      Declared d = declare_symbol(r, t.target_symbol, true);
      // Tests local_symbol, not target_symbol: a symbol reused from another scope of the same
      // owner is not yet in this scope's map and still has to be entered.
      if (!t.local_symbol) name_map(r.scope).set(arena, r.name, d.symbol);
      NameMap<SymbolId>*& m = redirected_type_parameters.find_or_insert(arena, t.owner.raw, nullptr);
      if (!m) {
        m = arena.alloc_array<NameMap<SymbolId>>(1);
        *m = NameMap<SymbolId>{};
      }
      m->find_or_insert(arena, r.name, d.symbol);
      return d.declaration;
    }
    case TargetMode::ExportTable:
      return declare_export_table_member(t.table, t.target_scope, t.binding_scope, r, t.target_symbol);
  }
  return DeclarationId{};
}

// Later default exports merge into the symbol of the first. The remembered name comes from the
// first declaration with record_node set, but a function's name replaces a non-function's; kind 1
// says the name is a function's, 0 that it is not.
DeclarationId SemanticBuilder::declare_default_export(const DeclarationRequest& r, bool record_node) {
  if (!has_source_module) fatal("a default export belongs to a source module");
  const bool first = source_module.default_export_kind == 2;
  const SymbolId existing = first ? SymbolId{} : source_module.default_export_symbol;
  // Must be read before declare_symbol, which merges the new flags in: a kind that excludes itself
  // would otherwise seem to conflict with its own declaration.
  const bool conflict = existing && (symbols[existing.index()].flags & r.excludes);
  const Declared d = declare_symbol(r, existing, record_node);
  if (first) {
    source_module.has_default_export_name = false;
    source_module.default_export_kind = 0;
    source_module.default_export_symbol = d.symbol;
  }
  if (record_node) {
    const bool fn = (r.includes & SymbolFlags::Function) != 0;
    if (!source_module.has_default_export_name) {
      source_module.has_default_export_name = true;
      source_module.default_export_name = r.name.text;
      source_module.default_export_kind = fn ? 1 : 0;
    } else if (fn && source_module.default_export_kind != 1) {
      source_module.default_export_name = r.name.text;
      source_module.default_export_kind = 1;
    }
  }
  // A conflicting declaration adds nothing to the export entry, though its name is still indexed
  // below.
  if (!conflict) record_export_name(source_module.module_export_table, Name::of("default"), d.symbol, 1, r.includes);
  if (record_node) index_symbol_name(r, d.symbol);
  return d.declaration;
}

// Declares an exported name or enum member and makes it visible in up to three places: the export
// table, the binding scope's names, and the declaring scope's name index. The request is taken by
// value because its scope may be replaced.
DeclarationId SemanticBuilder::declare_export_table_member(ExportTableId table, ScopeId declaration_scope,
                                                           ScopeId binding_scope, DeclarationRequest r,
                                                           SymbolId existing) {
  if (declaration_scope) r.scope = declaration_scope;
  const bool enum_member = (r.includes & SymbolFlags::EnumMember) != 0;
  // A conflict leaves the export table and the binding scope alone; the declaration is recorded
  // and, unless it is an enum member, indexed.
  if (existing && (symbols[existing.index()].flags & r.excludes)) {
    const Declared d = declare_symbol(r, existing, true);
    if (declaration_scope && !enum_member) index_symbol_name(r, existing);
    return d.declaration;
  }
  const Declared d = declare_symbol(r, existing, true);
  record_export_name(table, r.name, d.symbol, enum_member ? 2 : 1, r.includes);
  // The binding scope takes the name only if it holds neither a symbol nor a hoisted var of that
  // name, so an earlier binding is not overwritten.
  if (binding_scope) {
    NameMap<DeclarationId>* lazy = lazy_map(binding_scope);
    if (!name_map(binding_scope).find(r.name) && !(lazy && lazy->find(r.name)))
      name_map(binding_scope).set(arena, r.name, d.symbol);
  }
  if (declaration_scope && !enum_member) index_symbol_name(r, d.symbol);
  return d.declaration;
}

// The outer map stores pointers to arena-allocated maps. Without create, a scope that has no index
// gives null, which lets read-only callers avoid making one.
NameMap<NameIndexEntry>* SemanticBuilder::declaration_name_index_of(ScopeId s, bool create) {
  NameMap<NameIndexEntry>** m = declaration_name_index.find(s.raw);
  if (m) return *m;
  if (!create) return nullptr;
  NameMap<NameIndexEntry>* fresh = arena.alloc_array<NameMap<NameIndexEntry>>(1);
  *fresh = NameMap<NameIndexEntry>{};
  declaration_name_index.find_or_insert(arena, s.raw, fresh);
  return fresh;
}

// Maintains the per-scope index that the default export check and Annex B hoisting read. Aliases
// are left out, and has_value stays set once a value declaration has been seen, even if the
// entry's symbol changes later.
void SemanticBuilder::index_symbol_name(const DeclarationRequest& r, SymbolId symbol) {
  const uint32_t f = r.includes;
  if (f & ALIAS_FLAGS) return;
  const bool fn = (f & SymbolFlags::Function) != 0;
  bool inserted = false;
  NameIndexEntry& e = declaration_name_index_of(r.scope, true)->find_or_insert(
      arena, r.name, NameIndexEntry{0, 0, 0, symbol, uint8_t(fn), 0}, &inserted);
  if (f & VALUE_DECLARATIONS) e.has_value = 1;
  // A function does not displace a non-function. A function followed by a class of the same name
  // moves the entry to the class; in the reverse order the entry stays with the class. Otherwise
  // the latest declaration wins.
  if (!(fn && !e.is_function)) {
    e.symbol = symbol;
    e.is_function = uint8_t(fn);
  }
  // The node stays that of the first default export under this name, while the flags merge over
  // all of them.
  if ((f & SymbolFlags::ExportDefault) && r.scope == MODULE_SCOPE) {
    if (!e.default_recorded) {
      e.default_flags = f;
      e.default_node = r.node;
      e.default_recorded = 1;
    } else {
      e.default_flags = merge_symbol_flags(e.default_flags, f);
    }
  }
}

// ---- binding identifiers --------------------------------------------------------------

bool SemanticBuilder::plain_target_only(uint32_t includes) const {
  // A cheap, one-sided form of choose_target: true guarantees a plain target with no export table
  // symbol to compare, while false merely sends the caller the long way. A new target mode there
  // needs its condition here too.
  if (binding_context.scope == MODULE_SCOPE && has_source_module) return false;
  if ((includes & SymbolFlags::TypeParameter) && !type_parameter_redirects.empty()) return false;
  return namespace_frames.empty() || namespace_frames.back().state == 2;
}

namespace {

// The names whose binding checks go beyond the redeclaration check: the
// strict-mode reserved words, eval, arguments, let and await (by
// word_end_lengths). Other names skip them at the cost of two loads; the last
// byte keeps most names of a word's first byte and length ("len", "array")
// off the checks' road. No word is 31 bytes long, so longer names share bit
// 31; the test takes no branch (names of mixed lengths mispredict one).
constexpr std::array<uint64_t, 256> kBindingWordEnds =
    word_end_lengths({"let", "yield", "static", "public", "package", "private", "interface", "protected",
                      "implements", "eval", "arguments", "await"});

// The low half of a table word holds the lengths of words starting with that byte, the high half
// of those ending with it. "lit" passes as "let" does, which costs only the slower path; a listed
// word is not missed. An empty name reads the literal's terminating zero, and the clamp to 31
// keeps the shift in range.
bool may_be_checked_word(std::string_view name) {
  const size_t len = name.size();
  const char* first = len ? name.data() : "";
  const char* last = len ? name.data() + len - 1 : "";
  const uint32_t lengths = uint32_t(kBindingWordEnds[uint8_t(*first)] & (kBindingWordEnds[uint8_t(*last)] >> 32));
  return (lengths >> (len < 31 ? len : 31)) & 1;
}

}  // namespace

// The slot must come from a probe of this scope's map that found the name absent, with nothing
// inserted into the map since.
inline void SemanticBuilder::finish_fresh_binding(NodeId n, StringRef ref, const Name& name, ScopeId scope, uint32_t flags,
                                                  uint32_t slot) {
  // The steps of a plain declaration of a new symbol: no shadowable symbol
  // holds the name whose span it would take.
  const SymbolId s = push_symbol_record(ref.start, ref.end, flags);
  const DeclarationId d = append_declaration(s, scope, n, flags);
  set_entity_symbol(n, s);
  // The checks insert into no name map, so the probed slot is still free.
  ScopeNameMap& map = scopes[scope.index()].names;
  // Equality makes this happen as the map grows through that one count. Reserving can move the
  // free position, so the slot is replaced by the one returned.
  if (map.count == kPresizeAt) [[unlikely]]
    slot = presize_scope_map(scope, map, name, slot);
  map.insert_absent(arena, name, slot, s);
  if (is_hoisted_var(flags, scope)) [[unlikely]]
    record_hoisted_var(d, name);
}

void SemanticBuilder::declare_binding_identifier(NodeId n) {
  // Through the builder's copy of the node arrays: no load of the tree's
  // address before the (often cold) record.
  const StringRef ref = payload<node::BindingIdentifier>(n).name;
  const Name name = name_of(ref);
  const uint32_t includes = binding_context.includes;
  // Most bindings are a new name in a plain scope: one probe finds the name
  // absent and gives the slot its insert takes; the redeclaration check then
  // has no candidate symbol to examine. Those whose name no word check can
  // meet and that are not exported are declared here, in one frame.
  if (includes && plain_target_only(includes)) {
    const ScopeId scope = binding_context.scope;
    const ScopeNameMap::Probe p = name_map(scope).probe(name);
    if (!p.found) {
      // ExportContext::Export goes the long way because it needs the duplicate export check; a
      // default export does not.
      if (may_be_checked_word(name.text) || binding_context.export_context == ExportContext::Export) [[unlikely]]
        return declare_fresh_binding(n, ref, name, p.slot);
      // What entering and leaving the node leaves behind; only the
      // redeclaration check applies to such a name.
      current_reference_context = default_reference_context;
      const uint32_t flags = declaration_flags(includes, false);
      if ((checks & CheckMask::Redeclaration) &&
          enclosing_redeclaration_possible(scope, flags, binding_context.excludes, name)) [[unlikely]]
        check_enclosing_redeclaration(scope, scope, flags, binding_context.excludes, name, n);
      return finish_fresh_binding(n, ref, name, scope, flags, p.slot);
    }
  }
  // Reached when the name already exists, when the target may not be plain, or when includes is
  // zero: then nothing is declared, but the name is still checked.
  declare_bound_name(n, ref, name);
}

// The general path: check, choose a target, declare, then note a hoisted var. The checks run
// before the declaration so that the name is compared with earlier bindings and not with itself.
void SemanticBuilder::declare_bound_name(NodeId n, StringRef ref, const Name& name) {
  const uint32_t includes = binding_context.includes;
  Target target;
  const bool have_target = check_binding_identifier(n, name, target, false);
  if (!includes) return;
  // The check reports whether it filled in the target; it does so only when the redeclaration
  // check is on.
  if (!have_target) target = choose_target(name);
  DeclarationRequest req{binding_context.scope, target.flags, binding_context.excludes, ref.start, ref.end, name, n, false, SymbolId{}};
  // choose_target looked the name up in binding_context.scope. Only these two modes declare in
  // that scope for certain; the others may switch scopes, where the cached entry would be wrong.
  if (target.mode == TargetMode::Plain || target.mode == TargetMode::RedirectedTypeParameter) {
    req.entry_known = true;
    req.scope_entry = target.scope_entry;
  }
  const DeclarationId d = declare_binding(req, target);
  record_hoisted_var(d, name);
}

// For a new plain name that needs the full checks. The target carries just the flags, since there
// is no symbol to merge with, and the probed slot is passed on to the insert.
void SemanticBuilder::declare_fresh_binding(NodeId n, StringRef ref, const Name& name, uint32_t slot) {
  const ScopeId scope = binding_context.scope;
  const uint32_t flags = declaration_flags(binding_context.includes, false);
  Target target;
  target.flags = flags;
  check_binding_identifier(n, name, target, true);
  finish_fresh_binding(n, ref, name, scope, flags, slot);
}

// Grows the map in one go, guided by the statement count of the scope's node, and returns the slot
// where the name now belongs. Scopes of other kinds, or functions without a body, count zero
// statements and keep their slot.
uint32_t SemanticBuilder::presize_scope_map(ScopeId scope, ScopeNameMap& map, const Name& name, uint32_t slot) {
  // Most names a scope declares come one per statement of its body.
  const NodeId node = scope_ref(scope).node;
  uint32_t statements = 0;
  switch (kind(node)) {
    case NodeKind::Program:
      statements = ast.block<node::ProgramBlock>(ast.get<node::Program>(node).block).statements.size();
      break;
    case NodeKind::Function: {
      const NodeId body = ast.block<node::FunctionBlock>(ast.get<node::Function>(node).block).body;
      if (body != NO_NODE && kind(body) == NodeKind::FunctionBody)
        statements = ast.get<node::FunctionBody>(body).statements.size();
      break;
    }
    case NodeKind::FunctionBody:
      statements = ast.get<node::FunctionBody>(node).statements.size();
      break;
    case NodeKind::BlockStatement:
      statements = ast.get<node::BlockStatement>(node).body.size();
      break;
    default:
      break;
  }
  // Bounded, so that a long body with few declarations costs little.
  const uint32_t want = statements < kPresizeAt * 64 ? statements : kPresizeAt * 64;
  if (want <= map.count + 1) return slot;
  map.reserve(arena, want);
  return map.probe(name, SymbolKeys{this}).slot;
}

// Runs the name checks with the node entered, and returns whether target is now valid. With
// fresh_plain the caller has already set the target's flags and knows that the scope lacks the
// name.
bool SemanticBuilder::check_binding_identifier(NodeId n, const Name& name, Target& target, bool fresh_plain) {
  const uint32_t includes = binding_context.includes;
  bool have_target = false;
  enter_node(n);
  if (checks & 0x4004000000E8ull) {
    if (includes) {
      bool strict_ran = false;
      if (default_reference_context.kind != ReferenceKind::Type && current_strict() &&
          !(includes & SymbolFlags::Ambient)) {
        strict_ran = true;
        check_strict_reserved_word(name.text, n, "a binding identifier");
        if ((checks & CheckMask::StrictEvalArgumentsBinding) && (name.text == "eval" || name.text == "arguments"))
          push_formatted(span(n), text::StrictEvalArgumentsBinding, name.text);
      }
      // In strict code the reserved word check has already dealt with "let", so this message is
      // held back to avoid reporting one name twice.
      if ((checks & CheckMask::LetLexicalName) && (includes & SymbolFlags::BlockScopedVariable) && name.text == "let" &&
          !((checks & CheckMask::StrictReservedWord) && strict_ran))
        push_static(span(n), text::LetLexicalName);
      if (checks & CheckMask::Redeclaration) {
        if (!fresh_plain) target = choose_target(name);
        have_target = true;
        RedeclarationRequest r{target.mode, target.mode == TargetMode::ExportTable ? target.target_scope : ScopeId{},
                               binding_context.scope, target.flags, binding_context.excludes, &name, n,
                               target.local_symbol, target.check_symbol, SymbolId{}, NO_NODE, 0};
        if (fresh_plain) {
          // No local, checked or default-export symbol: only the enclosing
          // scopes can conflict.
          check_enclosing_redeclaration(r.scope, r.scope, r.flags, r.excludes, name, n);
        } else {
          // A default export is also known by its local name, which the index records. If this
          // name matches, the default symbol joins the check, with the node and flags recorded
          // under that name.
          if (binding_context.scope == MODULE_SCOPE && has_source_module && source_module.default_export_kind != 2) {
            if (NameMap<NameIndexEntry>* idx = declaration_name_index_of(MODULE_SCOPE, false)) {
              if (const NameIndexEntry* e = idx->find(name); e && e->default_recorded) {
                r.default_symbol = source_module.default_export_symbol;
                r.default_node = e->default_node;
                r.default_flags = e->default_flags;
              }
            }
          }
          check_redeclaration(r);
        }
      }
      if (binding_context.export_context == ExportContext::Export) check_duplicate_export_name(name.text, n);
    }
    // Outside the includes test, so it applies to binding names that declare nothing as well.
    if (is_ts() && name.text == "await") report_reserved_await(n, "'await' cannot be used as a binding identifier here");
  }
  node_stack.pop_back();
  return have_target;
}

// Walks from the current scope up to, but not including, the one that owns the var. For a var two
// blocks deep in a function, both blocks get an entry in their lazy map, which find_scope_symbol
// consults.
void SemanticBuilder::record_hoisted_var(DeclarationId d, const Name& name) {
  // A var declared inside nested scopes is recorded in each scope it passed.
  const Declaration decl = symbol_declarations[d.index()];
  if (!is_hoisted_var(decl.flags, decl.scope)) return;
  for (ScopeId s = current_scope; s && s != decl.scope; s = scope_ref(s).parent) {
    NameMap<DeclarationId>*& lazy = lazy_map(s);
    if (!lazy) {
      lazy = arena.alloc_array<NameMap<DeclarationId>>(1);
      *lazy = NameMap<DeclarationId>{};
    }
    // The first var of a name to pass through a scope keeps the entry; later ones leave it
    // unchanged.
    lazy->find_or_insert(arena, name, d);
    if (kind(scope_ref(s).node) == NodeKind::CatchClause) {
      // As in catch (e) { var e; }: the var belongs to the outer scope and the parameter to the
      // catch scope, so they stay two symbols, joined here in one union.
      if (const SymbolId* c = name_map(s).find(name); c && (symbols[c->index()].flags & SymbolFlags::CatchParameter))
        union_symbols(decl.symbol, *c);
    }
  }
}

}  // namespace ecma::sem
