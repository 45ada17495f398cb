// The alias pass: after the walk it resolves the local name of every export
// specifier of TypeScript module files and namespace bodies, resolves every
// import x = A.B.C alias, and returns findings that the entry turns into
// diagnostics.
//
// Aliases depend on aliases, in chains as long as the source makes them. No
// step recurses over aliases: export aliases wait on an explicit stack of
// suspended records, import aliases on a stack of alias symbols, both with
// explicit in-progress states, so a cycle meets its own in-progress entry
// and ends. Candidate lists (a symbol, then an alias part that may be a
// chain of nodes) are walked by a copyable cursor, so "the rest of a
// result from this candidate on" is a cursor value, not a copy.
#include "ecma_semantic/alias_pass.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace ecma::sem {

namespace {

// Meaning bits of a symbol as the alias checks see it. The low three are real meanings.
// kUnresolved marks a target that could not be followed, and kKnownMember a member known by name
// alone. resolve_import_aliases also produces 0x20 for a possible member, which has no constant
// here because reduce_meaning drops it.
constexpr uint8_t kValue = 1, kType = 2, kNamespace = 4, kUnresolved = 8, kKnownMember = 0x10;

// The masks overlap, so one flag can give several meanings: 0x10 lies in all three and yields 7,
// 0x80000 lies in the first two and yields 3, and 0x400 lies in the last alone and yields 4.
uint8_t meaning_of_flags(uint32_t f) {
  uint8_t m = 0;
  if (f & 0x8007F) m |= kValue;
  if (f & 0x801B8) m |= kType;
  if (f & 0x470) m |= kNamespace;
  return m;
}

// Folds the alias bits into the three meaning bits: a known member counts
// as a value; unresolved and possible members are dropped.
uint8_t reduce_meaning(uint8_t m) { return uint8_t((m & 7) | ((m & kKnownMember) ? kValue : 0)); }

// NO_NODE passes straight through, both as the argument and as the expression of a parenthesis, so
// callers that may hold an absent node must test the result before asking for its kind.
NodeId skip_parens(const Ast& ast, NodeId e) {
  while (e != NO_NODE && ast.kind(e) == NodeKind::ParenthesizedExpression)
    e = ast.get<node::ParenthesizedExpression>(e).expression;
  return e;
}

// Through parentheses, chain expressions and non-computed member objects:
// whether a key expression ends at an identifier.
bool key_ends_at_identifier(const Ast& ast, NodeId e) {
  for (;;) {
    if (e == NO_NODE) return false;
    switch (ast.kind(e)) {
      case NodeKind::ParenthesizedExpression:
        e = ast.get<node::ParenthesizedExpression>(e).expression;
        break;
      case NodeKind::ChainExpression:
        e = ast.get<node::ChainExpression>(e).expression;
        break;
      case NodeKind::MemberExpression: {
        const node::MemberExpression m = ast.get<node::MemberExpression>(e);
        // `a.b.c` is walked down to `a` and accepted, but a computed step such as `a[b]` rejects
        // the whole key, whatever its object is.
        if (m.computed) return false;
        e = m.object;
        break;
      }
      case NodeKind::IdentifierReference:
        return true;
      default:
        return false;
    }
  }
}

}  // namespace

// ECMAScript Number::toString for radix 10: the shortest digits that read
// back as the value, in exponent form outside 1e-7 to 1e21.
std::string number_to_js_string(double v) {
  if (v != v) return "NaN";
  // Equality also holds for negative zero, so both zeros print as "0" without a sign, and the
  // digit code below does not have to handle a zero value.
  if (v == 0) return "0";
  if (v == __builtin_inf()) return "Infinity";
  if (v == -__builtin_inf()) return "-Infinity";
  std::string out;
  if (v < 0) {
    out += '-';
    v = -v;
  }
  char buf[64];
  // Without a precision argument to_chars writes the shortest digits that read back as v, which is
  // what the JavaScript form is built on. At most 17 digits, a point and an exponent are written,
  // so 64 bytes are ample and the result code needs no test.
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  // buf: d[.ddd]e[+-]xx
  std::string digits;
  const char* p = buf;
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  // p stands on the 'e', so the text from p + 1 is the signed exponent. It is copied into a string
  // because to_chars does not write a terminating zero, which atoi needs.
  const int exp10 = std::atoi(std::string(p + 1, size_t(r.ptr - (p + 1))).c_str());
  const int k = int(digits.size());
  const int n = exp10 + 1;  // position of the decimal point
  // Integers up to 21 digits are padded with zeros. For 1500 the buffer holds 1.5e+03, so digits
  // is "15", k is 2 and n is 4, and two zeros are appended.
  if (k <= n && n <= 21) {
    out += digits;
    out.append(size_t(n - k), '0');
  } else if (0 < n && n <= 21) {
    // The point falls inside the digits: 12.5 gives digits "125" and n = 2, hence "12" and "5"
    // around the point.
    out += digits.substr(0, size_t(n));
    out += '.';
    out += digits.substr(size_t(n));
  } else if (-6 < n && n <= 0) {
    // Small fractions get -n zeros after the point: 0.00015 has exponent -4, so n is -3 and the
    // text is "0." + "000" + "15". The smallest power of ten written this way is 1e-6, where n is
    // -5.
    out += "0.";
    out.append(size_t(-n), '0');
    out += digits;
  } else {
    // Exponent form, with the exponent n - 1 and an explicit sign: 1e21 has n = 22 and prints
    // "1e+21", while 1e-7 has n = -6 and prints "1e-7". The point is left out when there is a
    // single digit.
    out += digits[0];
    if (k > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'e';
    out += n - 1 >= 0 ? '+' : '-';
    out += std::to_string(std::abs(n - 1));
  }
  return out;
}

// ---- candidates -------------------------------------------------------------------

// The next candidate of a lookup, with the type-only flag and specifier of
// the link it came through.
bool AliasPass::next_candidate(CandidateCursor& c, const ExportLookup& l, Candidate& out) const {
  // A small state machine: each turn either returns one candidate and leaves the cursor at the
  // next phase, or moves on to another phase. The order is the lookup's own symbol, then its alias
  // part. A returned candidate can hold an empty symbol, so callers test for that.
  for (;;) {
    switch (c.phase) {
      case CandidateCursor::Symbol:
        c.phase = CandidateCursor::AliasPart;
        c.flag = l.via_type_only == 1 ? 1 : 0;
        c.spec = l.type_only_specifier;
        if (l.symbol) {
          out = Candidate{l.symbol, 0, NO_NODE};
          c.first = false;
          return true;
        }
        break;
      case CandidateCursor::AliasPart:
        // Resolution 0 means the alias part is a single symbol, 1 means it is a chain that starts
        // at node `target`, and a higher value means there is no alias part.
        if (l.alias_resolution == 0) {
          c.phase = CandidateCursor::Done;
          // With single_found_first the caller gets the symbol the name was first found as,
          // instead of the value symbol stored in target. This applies just when the lookup has
          // nothing else to offer: no symbol, no member fact and no earlier candidate.
          const bool first = c.first && !l.symbol && l.member_fact == 0;
          out = Candidate{(c.single_found_first && first) ? l.found_symbol : SymbolId{uint32_t(l.target)}, c.flag,
                          c.spec};
          c.first = false;
          return true;
        }
        if (l.alias_resolution == 1) {
          c.phase = CandidateCursor::ChainHead;
          c.node = uint32_t(l.target);
          break;
        }
        c.phase = CandidateCursor::Done;
        break;
      case CandidateCursor::ChainHead: {
        // Node numbers start at 1, since resolve_export_alias stores the size of chain_nodes after
        // the push and uses 0 for "no node yet".
        const AliasChainNode& n = chain_nodes[c.node - 1];
        out = Candidate{n.head, c.flag, c.spec};
        // The flag in force after the node.
        if (!c.flag) c.spec = n.state.type_only_specifier;
        // Type-only is sticky along the chain. The head just written to `out` carries the flag
        // from before this node, and what follows carries the node's flag as well. Once the flag
        // is set, the specifier that set it is kept.
        c.flag |= n.state.via_type_only;
        c.phase = CandidateCursor::ChainTail;
        c.first = false;
        return true;
      }
      case CandidateCursor::ChainTail: {
        const AliasChainNode& n = chain_nodes[c.node - 1];
        // Tag 0 ends the chain with one last symbol. Otherwise the target is the number of the
        // next node, whose head is the next candidate.
        if (n.state.tag == 0) {
          c.phase = CandidateCursor::Done;
          out = Candidate{SymbolId{uint32_t(n.state.target)}, c.flag, c.spec};
          return true;
        }
        c.node = uint32_t(n.state.target);
        c.phase = CandidateCursor::ChainHead;
        break;
      }
      case CandidateCursor::Done:
        return false;
    }
  }
}

// ---- lookups ---------------------------------------------------------------------

SymbolId AliasPass::lookup_declared_name(SymbolId s, const Name& name) {
  // Looks in the name index of the scope where s was first declared. The entry counts only if the
  // scope's name map still binds this name to s itself; otherwise the index entry belongs to
  // another binding and the result is empty. The returned symbol may differ from s.
  const Declaration& d = b.symbol_declarations[b.symbols[s.index()].first_declaration.index()];
  const ScopeId x = d.scope;
  NameMap<NameIndexEntry>* index = b.declaration_name_index_of(x, false);
  if (!index) return SymbolId{};
  const NameIndexEntry* e = index->find(name);
  if (!e || !e->has_value) return SymbolId{};
  const SymbolId* in_map = b.name_map(x).find(name);
  if (!in_map || *in_map != s) return SymbolId{};
  return e->symbol;
}

// Falls back to s when the index offers nothing, so a non-empty symbol always gives a non-empty
// result.
SymbolId AliasPass::value_symbol(SymbolId s, const Name& name) {
  const SymbolId v = lookup_declared_name(s, name);
  return v ? v : s;
}

// Joins the two tables of one owner into a single lookup: the export entry becomes `symbol`, the
// alias entry becomes the alias part. Both may be present, and then a cursor visits the export
// first.
ExportLookup AliasPass::lookup_symbol_export(SymbolId owner, const Name& name) {
  const ExportTableId* t = b.export_table_owners.find(owner.raw);
  if (!t) return ExportLookup{};
  ExportTable& table = b.export_tables[t->index()];
  const ExportEntry* e = table.exports.find(name);
  const ExportAlias* a = table.aliases.find(name);
  // An alias with resolution 2 or 3 did not resolve and is treated as absent. This is why
  // resolve_export_aliases has to finish before import aliases are resolved: it writes the
  // resolutions read here.
  if (a && a->resolution <= 1)
    return ExportLookup{a->via_type_only, a->type_only_specifier, a->resolution, a->found_symbol, a->target,
                        e ? e->symbol : SymbolId{}, 0};
  if (e) return ExportLookup{0, NO_NODE, 2, SymbolId{}, 0, e->symbol, 0};
  return ExportLookup{};
}

// Adds to the export tables what collect_member_facts learned about the owner. Fact 1 means a
// member of exactly this name exists, fact 2 means the owner has some member whose name could not
// be read, so this one may exist.
ExportLookup AliasPass::lookup_namespace_member(Resolver& r, SymbolId owner, const Name& name) {
  ExportLookup l = lookup_symbol_export(owner, name);
  uint8_t f = 0;
  if (MemberFacts** m = r.member_facts.find(owner.raw)) {
    if ((*m)->known_names.find(name))
      f = 1;
    else if ((*m)->has_unnamed_members)
      f = 2;
  }
  if (!l.empty()) {
    l.member_fact = f;
    return l;
  }
  // A fact without an export still makes a lookup. It has no symbol and resolution 2, so a cursor
  // over it yields no candidate; the fact itself is all it carries.
  if (f) return ExportLookup{0, NO_NODE, 2, SymbolId{}, 0, SymbolId{}, f};
  return ExportLookup{};
}

// ---- scope export index ---------------------------------------------------------------

void AliasPass::index_scope_exports() {
  // Both halves of run() ask for the index, so the flag makes the second request free. It is set
  // before the early return below, which means "no ranges" is remembered too.
  if (index_built) return;
  index_built = true;
  if (b.scope_export_ranges.len == 0) return;
  // Scopes without a range keep {0, 0}. The table is indexed by scope, which turns the range list
  // into a constant-time lookup for the scope walks.
  scope_index.assign(b.scopes.len, ScopeRange{0, 0});
  for (const ScopeExportRange& r : b.scope_export_ranges) {
    if (r.scope.raw == 0 || r.scope.raw > b.scopes.len) fatal("a scope export range names a scope");
    scope_index[r.scope.index()] = ScopeRange{r.first, r.count};
  }
}

// With no index the empty range makes the callers' loops run zero times. Otherwise s must be a
// real scope, because it is used as an index unchecked.
AliasPass::ScopeRange AliasPass::export_range(ScopeId s) const {
  if (scope_index.empty()) return ScopeRange{0, 0};
  return scope_index[s.index()];
}

// E and A of one export scope under the shared rule: E only when recorded
// in the scope's way; the scope is skipped when an alias entry stands
// without an exported local beside it, except in a plain namespace.
bool AliasPass::take_export_scope(const ExportScope& es, const Name& n, const ExportEntry*& e, const ExportAlias*& a) {
  // On true, e and a may each be null, and callers test both. An entry recorded in the wrong way
  // is dropped before the alias test, so it cannot serve as the exported local that lets an alias
  // through.
  ExportTable& t = b.export_tables[es.table.index()];
  e = t.exports.find(n);
  if (e && !(e->recorded_as & (es.kind == ExportScopeKind::Enum ? 2 : 1))) e = nullptr;
  a = es.kind != ExportScopeKind::Enum ? t.aliases.find(n) : nullptr;
  if (a && es.kind != ExportScopeKind::Namespace && !(e && e->exported_local)) return false;
  return true;
}

// ---- export aliases ----------------------------------------------------------------------

void AliasPass::resolve_export_aliases() {
  // State tags: 2 is not started, 3 in progress, 0 a single symbol, 1 a chain node, 5 an
  // unresolved name and 6 a name found only as a root-scope declaration. All records are worked
  // out in `states` first and copied to the export tables at the end.
  const uint32_t count = b.pending_export_aliases.len;
  if (!count) return;
  index_scope_exports();
  states.assign(count, AliasState{2, SymbolId{}, 0, 0, NO_NODE});
  for (uint32_t i = 0; i < count; ++i) {
    const PendingExportAlias& p = b.pending_export_aliases[i];
    // Duplicate records are neither indexed nor resolved. An alias entry names its specifier, and
    // this map leads from there to the record whose state it depends on.
    if (!p.duplicate) pending_by_specifier.find_or_insert(b.arena, p.specifier, i);
  }
  HeapVec<uint32_t> suspended;
  for (uint32_t i = 0; i < count; ++i) {
    if (b.pending_export_aliases[i].duplicate || states[i].tag != 2) continue;
    // Marking before the first attempt is what ends cycles. If A needs B and B needs A, with no
    // exported symbol beside either, A is suspended, B meets A with tag 3 and settles on 5, and A
    // is then retried and gets 5 as well.
    states[i].tag = 3;
    uint32_t cur = i;
    for (;;) {
      uint32_t wait = 0;
      // A finished record wakes the one that was waiting for it, which starts its attempt again
      // from the beginning. The walk is repeated, but it now finds the dependency settled.
      if (resolve_export_alias(cur, wait)) {
        if (suspended.empty()) break;
        cur = suspended.back();
        suspended.pop_back();
      } else {
        // The waiting record keeps tag 3 while it sits on the stack. Since an attempt waits only
        // on records with tag 2, no record is pushed while it is already on the stack.
        suspended.push_back(cur);
        states[wait].tag = 3;
        cur = wait;
      }
    }
  }
  for (uint32_t i = 0; i < count; ++i) {
    const PendingExportAlias& p = b.pending_export_aliases[i];
    if (p.duplicate) continue;
    ExportAlias* a = b.export_tables[p.table.index()].aliases.find(Name::of(p.name));
    if (!a) fatal("a pending namespace export alias has a public entry");
    const AliasState& s = states[i];
    if (s.tag == 2 || s.tag == 3) fatal("internal error: entered unreachable code: export alias dependencies are complete");
    if (s.tag <= 1) {
      a->resolution = s.tag;
      a->found_symbol = s.found_symbol;
      a->target = s.target;
      a->via_type_only = s.via_type_only;
      a->type_only_specifier = s.type_only_specifier;
    } else {
      // The public entry folds the failures: 5 becomes resolution 2 and 6 becomes 3. run() tells
      // its two kinds of failed export alias apart by these values.
      a->resolution = s.tag == 5 ? 2 : 3;
    }
  }
}

// One attempt at a record; false with `wait` set when another record must
// be resolved first.
bool AliasPass::resolve_export_alias(uint32_t i, uint32_t& wait) {
  const PendingExportAlias& p = b.pending_export_aliases[i];
  const Reference& ref = b.references[p.reference.index()];
  const Name n = Name::of(b.node_string_of(ref.node()));
  // Every `return true` path below leaves a final tag in this state; a `return false` path leaves
  // it untouched with tag 3, so the attempt can be repeated.
  AliasState& st = states[i];
  // Records a single symbol: found_symbol keeps what the name was bound to and target the value
  // symbol behind it. The specifier is stored just for a type-only export, so flag and specifier
  // stay in step.
  auto found = [&](SymbolId s) {
    st = AliasState{0, s, value_symbol(s, n).raw, p.type_only, p.type_only ? p.specifier : NO_NODE};
    return true;
  };
  // Walks outward from the scope of the reference. Ids 0 and 1 end the walk; the root scope's
  // names are looked at after the loop, because a hit there can mean that the name is not local.
  for (ScopeId s = ref.scope(); s.raw >= 2; s = b.scopes[s.index()].parent) {
    if (const SymbolId* v = b.name_map(s).find(n)) return found(*v);
    // The name of the module's default export is tried by text once the module scope's own map has
    // missed.
    if (s == MODULE_SCOPE && b.has_source_module && b.source_module.default_export_kind != 2 &&
        b.source_module.has_default_export_name && b.source_module.default_export_name == n.text)
      return found(b.source_module.default_export_symbol);
    const ScopeRange r = export_range(s);
    for (uint32_t k = r.first; k < r.first + r.count; ++k) {
      const ExportEntry* e = nullptr;
      const ExportAlias* a = nullptr;
      // A skipped scope does not end the search: the next export scope of the range is tried, then
      // the parent scope.
      if (!take_export_scope(b.export_scopes[k], n, e, a)) continue;
      if (a) {
        const uint32_t* q = pending_by_specifier.find(a->specifier);
        if (!q) fatal("no entry found for key");
        const AliasState qs = states[*q];
        switch (qs.tag) {
          case 2:
            // The caller resolves that record first and then calls again for this one. Nothing has
            // been written to st at this point.
            wait = *q;
            return false;
          case 0:
          case 1:
            // An alias with no exported symbol beside it: this record takes over the other's
            // target, a symbol or a chain number. A type-only keyword of its own takes precedence;
            // otherwise the flag and specifier of the other alias are inherited.
            if (!e) {
              if (qs.tag == 0) {
                const SymbolId qv{uint32_t(qs.target)};
                st = AliasState{0, qv, value_symbol(qv, n).raw, 0, NO_NODE};
              } else {
                st = AliasState{1, SymbolId{}, qs.target, 0, NO_NODE};
              }
              st.via_type_only = p.type_only ? 1 : qs.via_type_only;
              st.type_only_specifier = p.type_only ? p.specifier : qs.type_only_specifier;
              return true;
            }
            // The alias leads to the very symbol exported beside it, so one candidate is enough
            // and no chain node is built.
            if (qs.tag == 0 && SymbolId{uint32_t(qs.target)} == e->symbol) return found(e->symbol);
            {
              // Export and alias differ, so both must stay candidates. The chain node holds the
              // export as its head and the alias state as its tail. It is built once for each
              // pending record and shared, which keeps long alias chains linear in size.
              uint32_t& node = chain_of_entry.find_or_insert(b.arena, *q, 0);
              if (!node) {
                chain_nodes.push_back(AliasChainNode{qs, e->symbol});
                node = uint32_t(chain_nodes.size());
              }
              // Only this record's own type-only flag goes here. The flag of the other alias stays
              // in the node, and next_candidate adds it after the head.
              st = AliasState{1, SymbolId{}, node, p.type_only, p.type_only ? p.specifier : NO_NODE};
            }
            return true;
          default:
            // The dependency failed or is in progress (a cycle). The exported symbol can still
            // stand for the name; without one the failure is passed on, with 6 kept and anything
            // else turned into 5.
            if (e) return found(e->symbol);
            st.tag = qs.tag == 6 ? 6 : 5;
            return true;
        }
      }
      if (e) return found(e->symbol);
    }
  }
  if (const SymbolId* v = b.name_map(ROOT_SCOPE).find(n)) {
    const Declaration& d = b.symbol_declarations[b.symbols[v->index()].first_declaration.index()];
    // The root map can hold symbols whose first declaration lies in another scope. Those resolve
    // normally; a name really declared at the root ends as tag 6.
    if (d.scope == ROOT_SCOPE) {
      st.tag = 6;
      return true;
    }
    return found(*v);
  }
  st.tag = 5;
  return true;
}

// ---- member facts -------------------------------------------------------------------------

void AliasPass::record_member_fact(Resolver& r, SymbolId owner, const std::string_view* name) {
  bool inserted = false;
  // The slot starts as a null pointer, and the facts object is allocated on the first fact about
  // the owner. The reference stays in use so that the new pointer lands in the map.
  MemberFacts*& m = r.member_facts.find_or_insert(b.arena, owner.raw, nullptr, &inserted);
  if (!m) {
    m = b.arena.alloc_array<MemberFacts>(1);
    *m = MemberFacts{};
  }
  if (!name) {
    // An unreadable name is kept as a flag for the whole owner, which makes each later lookup of
    // an unknown name a possible member.
    m->has_unnamed_members = 1;
    return;
  }
  m->known_names.find_or_insert(b.arena, Name::of(*name), 1);
}

// Owned texts live in the arena, like every other key.
std::string_view AliasPass::own_text(const std::string& s) {
  // The number texts passed in are temporaries, while map keys are views, so the bytes must
  // outlive the call. One byte is requested for empty text so that a zero-length allocation is not
  // needed.
  char* p = b.arena.alloc_array<char>(s.size() ? s.size() : 1);
  std::memcpy(p, s.data(), s.size());
  return std::string_view(p, s.size());
}

// Gives the static text of a property key, or false when it cannot be known from the source. On
// false `out` is left unset by this function.
bool AliasPass::property_key_text(NodeId key, bool computed, std::string_view& out) {
  const Ast& ast = b.ast;
  switch (ast.kind(key)) {
    case NodeKind::StringLiteral:
      out = b.text_of(ast.get<node::StringLiteral>(key).value);
      return true;
    case NodeKind::IdentifierName:
      // Written as `foo`, the identifier is itself the name; written as `[foo]`, it stands for a
      // value that is not known here.
      if (computed) return false;
      out = b.text_of(ast.get<node::IdentifierName>(key).name);
      return true;
    case NodeKind::NumericLiteral:
      // Goes through the JavaScript number form, so `0x10` and `16` become the same key, "16".
      out = own_text(number_to_js_string(ast.get<node::NumericLiteral>(key).value));
      return true;
    case NodeKind::TemplateLiteral: {
      const node::TemplateLiteral t = ast.get<node::TemplateLiteral>(key);
      // A template is a fixed text only when it has no substitutions and a single piece; its
      // cooked form must also exist, which the next test makes sure of.
      if (!t.expressions.empty() || t.quasis.size() != 1) return false;
      const node::TemplateElement q = ast.get<node::TemplateElement>(ast.list(t.quasis)[0]);
      if (q.cooked_invalid) return false;
      out = b.text_of(q.cooked);
      return true;
    }
    case NodeKind::UnaryExpression: {
      if (!computed) return false;
      const node::UnaryExpression u = ast.get<node::UnaryExpression>(key);
      if (u.operator_ > 1) return false;  // minus 0, plus 1
      // The sign may stand before a parenthesized number: `[-(1)]` gives "-1". Other operands have
      // no fixed text.
      const NodeId operand = skip_parens(ast, u.argument);
      if (ast.kind(operand) != NodeKind::NumericLiteral) return false;
      out = own_text(std::string(u.operator_ == 0 ? "-" : "+") +
                     number_to_js_string(ast.get<node::NumericLiteral>(operand).value));
      return true;
    }
    default:
      return false;
  }
}

// The symbol the object of an assigned member denotes, seen from one scope;
// member objects (f.x.y) are walked down their spine without recursion.
SymbolId AliasPass::resolve_assignment_owner(NodeId object, ScopeId scope) {
  const Ast& ast = b.ast;
  // Member nodes are pushed from the outside in. For `f.x.y` the list holds the whole expression
  // and then `f.x`, so the loop below runs from the back and looks up x before y. The buffer is
  // reused between calls, hence the clear.
  HeapVec<NodeId>& spine = scratch_nodes;
  spine.clear();
  NodeId e = skip_parens(ast, object);
  while (ast.kind(e) == NodeKind::MemberExpression) {
    const node::MemberExpression m = ast.get<node::MemberExpression>(e);
    if (m.computed || m.optional) return SymbolId{};
    spine.push_back(e);
    e = skip_parens(ast, m.object);
  }
  if (ast.kind(e) != NodeKind::IdentifierReference || !scope) return SymbolId{};
  const Name n = Name::of(b.node_string_of(e));
  SymbolId s{};
  const Scope& sc = b.scopes[scope.index()];
  const SymbolId* v = nullptr;
  // The map of the linked scope takes precedence over the scope's own. Parent scopes are not
  // searched: the caller tries the block scope and the container scope in turn.
  if (sc.link) v = b.name_map(sc.link).find(n);
  if (!v) v = b.name_map(scope).find(n);
  if (v) {
    s = value_symbol(*v, n);
  } else {
    // Exports of the scope are a fallback for names its maps lack, and the first one found ends
    // the search.
    const ScopeRange r = export_range(scope);
    for (uint32_t k = r.first; k < r.first + r.count && !s; ++k) {
      const ExportEntry* en = nullptr;
      const ExportAlias* a = nullptr;
      if (!take_export_scope(b.export_scopes[k], n, en, a)) continue;
      if (en) s = en->symbol;
    }
  }
  for (size_t i = spine.size(); i-- > 0 && s;) {
    // Each owner along the path must be a function, and each next step must be an export entry. An
    // alias entry alone has no symbol and ends the walk with an empty result.
    if (!(b.symbols[s.index()].flags & SymbolFlags::Function)) return SymbolId{};
    const node::MemberExpression m = ast.get<node::MemberExpression>(spine[i]);
    std::string_view text;
    const NodeId prop = m.property;
    const NodeKind pk = ast.kind(prop);
    if (pk == NodeKind::IdentifierName || pk == NodeKind::StringLiteral || pk == NodeKind::TemplateLiteral) {
      if (!property_key_text(prop, false, text)) return SymbolId{};
    } else {
      return SymbolId{};
    }
    const ExportLookup l = lookup_symbol_export(s, Name::of(text));
    s = l.empty() ? SymbolId{} : l.symbol;
  }
  return s;
}

// Gathers facts from two sources: static members of classes, then assignments to members of
// functions. It runs before any import alias is resolved, because find_namespace_member reads the
// facts through lookup_namespace_member.
void AliasPass::collect_member_facts(Resolver& r) {
  const Ast& ast = b.ast;
  for (uint32_t i = 0; i < b.scopes.len; ++i) {
    const Scope& sc = b.scopes[i];
    if (sc.kind != ScopeKind::Class || ast.kind(sc.node) != NodeKind::Class) continue;
    const node::Class c = ast.get<node::Class>(sc.node);
    SymbolId owner{};
    if (c.id != NO_NODE) {
      const NodeEntity ent = b.entity(c.id);
      if (ent.kind == NodeEntityKind::Symbol) owner = SymbolId{ent.id};
    } else if (!c.is_expression && b.has_source_module && b.source_module.default_export_symbol) {
      owner = b.source_module.default_export_symbol;
    }
    if (!owner) continue;
    static constexpr std::string_view kPrototype = "prototype";
    // Each class constructor has a `prototype` property without declaring it, so it is recorded
    // before the body is looked at.
    record_member_fact(r, owner, &kPrototype);
    const NodeId body = ast.block<node::ClassBlock>(c.block).body;
    if (body == NO_NODE) continue;
    for (NodeId m : ast.list(ast.get<node::ClassBody>(body).members)) {
      NodeId key = NO_NODE;
      bool computed = false;
      switch (ast.kind(m)) {
        case NodeKind::MethodDefinition: {
          const node::MethodDefinition md = ast.get<node::MethodDefinition>(m);
          if (!md.static_) continue;
          key = md.key;
          computed = md.computed;
          break;
        }
        case NodeKind::TsMethodDefinition: {
          const node::TsMethodDefinition md = ast.get<node::TsMethodDefinition>(m);
          if (!md.static_) continue;
          key = md.key;
          computed = md.computed;
          break;
        }
        case NodeKind::PropertyDefinition: {
          const node::PropertyDefinition pd = ast.get<node::PropertyDefinition>(m);
          if (!pd.static_) continue;
          key = ast.block<node::PropertyDefinitionBlock>(pd.block).key;
          computed = pd.computed;
          break;
        }
        default:
          continue;
      }
      key = skip_parens(ast, key);
      if (key == NO_NODE) continue;
      std::string_view text;
      // `static x` records a name. `static [a.b]` has no readable text but ends at an identifier,
      // so it records that an unnamed member exists. A key such as `[f()]` records nothing.
      if (property_key_text(key, computed, text))
        record_member_fact(r, owner, &text);
      else if (computed && key_ends_at_identifier(ast, key))
        record_member_fact(r, owner, nullptr);
    }
  }
  for (const MemberAssignment& ma : b.member_assignments) {
    if (ast.kind(ma.target) != NodeKind::MemberExpression) continue;
    const node::MemberExpression me = ast.get<node::MemberExpression>(ma.target);
    // The block scope is tried first so that a nearer binding is preferred; the container scope is
    // the second chance when that yields no owner.
    SymbolId owner = resolve_assignment_owner(me.object, ma.block_scope);
    if (!owner) owner = resolve_assignment_owner(me.object, ma.container_scope);
    if (!owner || !(b.symbols[owner.index()].flags & SymbolFlags::Function)) continue;
    const NodeId prop = skip_parens(ast, me.property);
    std::string_view text;
    if (property_key_text(prop, me.computed, text)) {
      // Members already in the owner's export table are left out, as the lookup finds them there
      // with a real symbol.
      if (lookup_symbol_export(owner, Name::of(text)).empty()) record_member_fact(r, owner, &text);
    } else if (me.computed && key_ends_at_identifier(ast, prop)) {
      record_member_fact(r, owner, nullptr);
    }
  }
}

// ---- import alias resolver ------------------------------------------------------------------

// How one symbol behaves in namespace position.
Outcome AliasPass::resolve_alias_target(Resolver& r, SymbolId s) {
  // Four outcomes: Found for a namespace, NotNamespace for a plain symbol, Pending for an import
  // alias that has to be resolved first, and Empty when the answer cannot be known. Callers treat
  // the last differently from NotNamespace: it stops a search, while NotNamespace lets it go on.
  const uint32_t f = b.symbols[s.index()].flags;
  if (f & NAMESPACE_DECLARATIONS) return Outcome::of(ExportLookup{0, NO_NODE, 2, SymbolId{}, 0, s, 0});
  if (!(f & ALIAS_FLAGS)) return Outcome::not_namespace();
  const uint32_t* pos = r.alias_index.find(s.raw);
  // The symbol is an alias, but no import x = A.B record exists for it, so there is nothing here
  // to follow.
  if (!pos) return Outcome::empty();
  const ImportAliasState& st = r.states[*pos];
  if (st.status == ImportAliasState::NotComputed) return Outcome::pending_on(s);
  // The alias is waiting for its own answer, so the cycle ends here with an empty result instead
  // of another wait.
  if (st.status == ImportAliasState::InProgress) return Outcome::empty();
  if (st.lookup.empty()) return Outcome::empty();
  // The stored result of follow_alias_chain, computed when the alias was finished, so the chain
  // behind it is not walked again.
  return st.followed;
}

// The first namespace-like candidate of a result.
Outcome AliasPass::follow_alias_chain(Resolver& r, const Outcome& in) {
  if (in.kind != Outcome::Found) return in;
  CandidateCursor c = in.cursor;
  Candidate e;
  uint32_t acc = 0;
  NodeId acc_spec = NO_NODE;
  for (;;) {
    // The cursor is saved before the candidate is taken, so a returned outcome begins at the
    // namespace itself and still includes the candidates after it.
    const CandidateCursor at = c;
    if (!next_candidate(c, in.lookup, e)) return Outcome::not_namespace();
    // Type-only candidates passed on the way mark the result, and the first such specifier is the
    // one kept.
    if (e.flag && !acc) acc_spec = e.spec;
    acc |= e.flag;
    if (!e.symbol) continue;
    if (b.symbols[e.symbol.index()].flags & NAMESPACE_DECLARATIONS) {
      Outcome o = in;
      o.cursor = at;
      if (acc) {
        o.lookup.via_type_only = 1;
        o.lookup.type_only_specifier = acc_spec;
      }
      return o;
    }
    Outcome t = resolve_alias_target(r, e.symbol);
    // Pending and Empty both stop the walk: an alias whose target is unknown is not passed over in
    // favour of a later candidate.
    if (t.kind == Outcome::Pending || t.kind == Outcome::Empty) return t;
    if (t.kind == Outcome::Found) {
      if (acc && t.lookup.via_type_only != 1) {
        t.lookup.via_type_only = 1;
        t.lookup.type_only_specifier = acc_spec;
      }
      return t;
    }
  }
}

// A member name among the candidates of a result; aliases among the
// candidates are expanded through their stored lookups on a worklist.
Outcome AliasPass::find_namespace_member(Resolver& r, const Outcome& start, const Name& name,
                                                    bool follow) {
  struct Frame {
    ExportLookup lookup;
    CandidateCursor cursor;
    uint32_t flag;
    NodeId spec;
  };
  HeapVec<Frame> work;
  work.reserve(1);
  work.push_back(Frame{start.lookup, start.cursor, start.lookup.via_type_only == 1 ? 1u : 0u,
                       start.lookup.type_only_specifier});
  // Each import alias is expanded at most once per search, which ends cycles among the stored
  // lookups and avoids repeated work when several paths meet.
  IntMap<uint8_t> visited;
  while (!work.empty()) {
    Candidate c;
    // The cursor advances inside the frame, so once a pushed expansion is used up, the frame below
    // goes on with its next candidate.
    if (!next_candidate(work.back().cursor, work.back().lookup, c)) {
      work.pop_back();
      continue;
    }
    if (!c.symbol) continue;
    const uint32_t fflag = work.back().flag;
    const NodeId fspec = work.back().spec;
    ExportLookup m = lookup_namespace_member(r, c.symbol, name);
    if (!m.empty()) {
      // The member's own type-only mark takes precedence. Otherwise it inherits the mark of the
      // candidate, or of the frame it was reached through, along with the matching specifier.
      if (m.via_type_only != 1) {
        m.via_type_only = fflag | c.flag;
        m.type_only_specifier = c.flag ? c.spec : fspec;
      }
      // Without `follow` the first member found is the answer, whatever it means. With it the
      // member has to lead to a namespace, and one that surely does not is passed over for the
      // next candidate.
      if (!follow) return Outcome::of(m);
      Outcome f = follow_alias_chain(r, Outcome::of(m));
      if (f.kind != Outcome::NotNamespace) return f;
    }
    const uint32_t* pos = r.alias_index.find(c.symbol.raw);
    if (!pos) continue;
    bool inserted = false;
    visited.find_or_insert(b.arena, c.symbol.raw, 1, &inserted);
    if (!inserted) continue;
    const ImportAliasState& st = r.states[*pos];
    if (st.status == ImportAliasState::InProgress || (st.status == ImportAliasState::Done && st.lookup.empty()))
      continue;
    // The search is abandoned and later started afresh by resolve_import_aliases; all its state is
    // local, and `start` was copied into the first frame.
    if (st.status == ImportAliasState::NotComputed) return Outcome::pending_on(c.symbol);
    Frame fr{st.lookup, CandidateCursor{}, 0, NO_NODE};
    // The expansion carries a type-only mark from the alias's own lookup if there is one,
    // otherwise the mark of the path that led to the alias.
    if (st.lookup.via_type_only == 1) {
      fr.flag = 1;
      fr.spec = st.lookup.type_only_specifier;
    } else {
      fr.flag = fflag | c.flag;
      fr.spec = c.flag ? c.spec : fspec;
    }
    work.push_back(fr);
  }
  return Outcome::empty();
}

Outcome AliasPass::resolve_scoped_name(Resolver& r, ScopeId x, const Name& n) {
  // Searches outward for a name that can stand in namespace position. A binding that surely is no
  // namespace does not hide one further out, so a local variable A is passed over when an outer
  // scope has a namespace A.
  for (ScopeId s = x; s; s = b.scopes[s.index()].parent) {
    if (const SymbolId* v = b.name_map(s).find(n)) {
      const Outcome t = resolve_alias_target(r, *v);
      if (t.kind == Outcome::Pending) return t;
      // Empty is accepted along with Found: an alias with an unknown target still binds the name,
      // so the search ends at it.
      if (t.kind != Outcome::NotNamespace) return Outcome::of(ExportLookup{0, NO_NODE, 2, SymbolId{}, 0, *v, 0});
    }
    const ScopeRange range = export_range(s);
    for (uint32_t k = range.first; k < range.first + range.count; ++k) {
      const ExportScope& es = b.export_scopes[k];
      const ExportEntry* e = nullptr;
      const ExportAlias* a = nullptr;
      if (!take_export_scope(es, n, e, a)) continue;
      const bool a_resolved = a && a->resolution <= 1;
      // Builds the result from the export symbol and, when the alias resolved, its alias part, so
      // that later steps can try both.
      auto record = [&](SymbolId sym) {
        ExportLookup l{0, NO_NODE, 2, SymbolId{}, 0, sym, 0};
        if (a_resolved) {
          l.via_type_only = a->via_type_only;
          l.type_only_specifier = a->type_only_specifier;
          l.alias_resolution = a->resolution;
          l.found_symbol = a->found_symbol;
          l.target = a->target;
        }
        return Outcome::of(l);
      };
      // An enum scope is judged by the meaning of its members, other scopes by the public meaning.
      // Entries without the namespace bit skip the target lookup.
      if (e && ((es.kind == ExportScopeKind::Enum ? e->member_meaning : e->public_meaning) & kNamespace)) {
        const Outcome t = resolve_alias_target(r, e->symbol);
        if (t.kind == Outcome::Pending) return t;
        if (t.kind != Outcome::NotNamespace) return record(e->symbol);
      }
      if (a_resolved) {
        const ExportLookup al{a->via_type_only, a->type_only_specifier, a->resolution, a->found_symbol, a->target,
                              SymbolId{}, 0};
        CandidateCursor c{};
        Candidate cand;
        // The alias part is tried next, candidate by candidate. One that may be a namespace is
        // enough to accept the whole entry, and the export symbol goes along even if it failed the
        // test above.
        while (next_candidate(c, al, cand)) {
          if (!cand.symbol) continue;
          const Outcome t = resolve_alias_target(r, cand.symbol);
          if (t.kind == Outcome::Pending) return t;
          if (t.kind != Outcome::NotNamespace) return record(e ? e->symbol : SymbolId{});
        }
      }
    }
  }
  return Outcome::empty();
}

// The namespace target of an identifier or dotted name; the left spine is
// walked iteratively, innermost name first.
Outcome AliasPass::resolve_entity_name(Resolver& r, ScopeId x, NodeId node) {
  const Ast& ast = b.ast;
  HeapVec<NodeId>& rights = r.scratch;
  rights.clear();
  // For `A.B.C` this collects C and then B and stops at A. The loop at the end reads the list
  // backwards, so B is looked up in A and C in the result.
  while (ast.kind(node) == NodeKind::TsQualifiedName) {
    const node::TsQualifiedName q = ast.get<node::TsQualifiedName>(node);
    rights.push_back(q.right);
    node = q.left;
  }
  if (ast.kind(node) != NodeKind::IdentifierReference) return Outcome::empty();
  Outcome l = resolve_scoped_name(r, x, Name::of(b.node_string_of(node)));
  if (l.kind != Outcome::Found) return l;
  l = follow_alias_chain(r, l);
  // Name lookup has already chosen this binding, so a chain that reaches no namespace counts as
  // unresolved.
  if (l.kind == Outcome::NotNamespace) return Outcome::empty();
  for (size_t i = rights.size(); i-- > 0;) {
    if (l.kind != Outcome::Found) return l;
    l = find_namespace_member(r, l, Name::of(b.node_string_of(rights[i])), true);
  }
  return l;
}

// Resolves the right-hand side of one import alias by its form. `require("m")` names an external
// module and has no target here; a single name and a dotted name are handled separately below.
Outcome AliasPass::resolve_module_reference(Resolver& r, const ImportEqualsAlias& item) {
  const Ast& ast = b.ast;
  const NodeId ref = ast.get<node::TsImportEqualsDeclaration>(item.declaration).module_reference;
  const ScopeId x = b.references[item.reference.index()].scope();
  switch (ast.kind(ref)) {
    case NodeKind::TsExternalModuleReference:
      return Outcome::empty();
    case NodeKind::IdentifierReference: {
      const Name n = Name::of(b.node_string_of(ref));
      Outcome o = resolve_scoped_name(r, x, n);
      if (o.kind != Outcome::Found) return o;
      if (o.lookup.symbol) {
        const SymbolId v = lookup_declared_name(o.lookup.symbol, n);
        if (v) {
          // When the declaration index offers a symbol for the name, the lookup is rebuilt as a
          // single alias. Plain cursors then yield the indexed symbol, and those with
          // single_found_first yield the one the name was bound to. Clearing `symbol` is needed
          // for both, since a cursor would otherwise return it first.
          ExportLookup l = o.lookup;
          l.alias_resolution = 0;
          l.found_symbol = o.lookup.symbol;
          l.target = v.raw;
          l.symbol = SymbolId{};
          return Outcome::of(l);
        }
      }
      return o;
    }
    case NodeKind::TsQualifiedName: {
      const node::TsQualifiedName q = ast.get<node::TsQualifiedName>(ref);
      const Outcome l = resolve_entity_name(r, x, q.left);
      if (l.kind != Outcome::Found) return l;
      // All names but the last must be namespaces. The last may be a type or a value as well, so
      // it is taken without following it.
      return find_namespace_member(r, l, Name::of(b.node_string_of(q.right)), false);
    }
    default:
      return Outcome::empty();
  }
}

// For an alias symbol this counts just the non-alias declarations merged with it; what the alias
// points to is added by resolve_import_aliases. A symbol that is nothing but an alias yields 0.
uint8_t AliasPass::symbol_meaning(SymbolId s) const {
  const Symbol& sym = b.symbols[s.index()];
  if (!(sym.flags & ALIAS_FLAGS)) return meaning_of_flags(sym.flags);
  uint8_t m = 0;
  auto add = [&](DeclarationId d) {
    const Declaration& decl = b.symbol_declarations[d.index()];
    if (!(decl.flags & ALIAS_FLAGS)) m |= meaning_of_flags(decl.flags);
  };
  add(sym.first_declaration);
  const DeclarationList& merged = b.merged_of(s);
  for (uint32_t i = 0; i < merged.len; ++i) add(merged.data[i]);
  return m;
}

// Import aliases use the meanings in the resolver, which are complete once resolve_import_aliases
// has returned. Other aliases give the meaning of their merged declarations and are marked
// unresolved.
uint8_t AliasPass::alias_meaning(Resolver& r, SymbolId s) const {
  const uint32_t f = b.symbols[s.index()].flags;
  if (!(f & ALIAS_FLAGS)) return meaning_of_flags(f);
  if (const uint32_t* pos = r.alias_index.find(s.raw)) return r.meanings[*pos];
  return uint8_t(symbol_meaning(s) | kUnresolved);
}

// Closes the meaning bytes over the edges (target alias -> alias pointing at it).
void propagate_alias_meanings(std::vector<uint8_t>& bytes, const std::vector<std::pair<uint32_t, uint32_t>>& edges) {
  if (edges.empty()) return;
  const size_t count = bytes.size();
  // Groups the edges by source in one flat array. With 3 aliases and edges 0->1, 0->2, 2->1 the
  // offsets become 0, 2, 2, 3 and the targets 1, 2, 1, so node 0 owns slots 0 and 1 and node 2
  // owns slot 2.
  std::vector<uint32_t> offsets(count + 1, 0);
  for (const auto& e : edges) ++offsets[e.first + 1];
  for (size_t i = 0; i < count; ++i) offsets[i + 1] += offsets[i];
  std::vector<uint32_t> targets(edges.size());
  std::vector<uint32_t> fill(offsets.begin(), offsets.end() - 1);
  for (const auto& e : edges) targets[fill[e.first]++] = e.second;
  std::vector<uint32_t> stack;
  for (size_t i = count; i-- > 0;)
    if (bytes[i]) stack.push_back(uint32_t(i));
  while (!stack.empty()) {
    const uint32_t u = stack.back();
    stack.pop_back();
    for (uint32_t k = offsets[u]; k < offsets[u + 1]; ++k) {
      const uint32_t v = targets[k];
      // A node is pushed again only when its byte gains a bit. A byte can gain eight at most, so
      // the loop ends even when the aliases form a cycle.
      if ((bytes[v] | bytes[u]) != bytes[v]) {
        bytes[v] |= bytes[u];
        stack.push_back(v);
      }
    }
  }
}

// Resolves each record, then computes the meaning of each alias symbol. `results` has one entry
// per record in source order, while `states`, `meanings` and `index_records` have one per distinct
// alias symbol. The two must not be indexed with each other's positions.
void AliasPass::resolve_import_aliases(Resolver& r) {
  const auto& records = b.import_equals_aliases;
  for (const ImportEqualsAlias& k : records) {
    bool inserted = false;
    // Several records can declare the same alias symbol. The first one is kept in index_records
    // and stands for the symbol when another alias depends on it.
    r.alias_index.find_or_insert(b.arena, k.alias.raw, uint32_t(r.index_records.size()), &inserted);
    if (inserted) r.index_records.push_back(k);
  }
  r.states.assign(r.index_records.size(), ImportAliasState{});
  if (!r.index_records.empty()) collect_member_facts(r);
  HeapVec<SymbolId> stack;
  for (const ImportEqualsAlias& k : records) {
    for (;;) {
      // With an empty stack the work is on record k itself, otherwise on the alias at the top.
      // Each time a dependency is finished, whatever waited on it is resolved again from the
      // start.
      const ImportEqualsAlias& item = stack.empty() ? k : r.index_records[*r.alias_index.find(stack.back().raw)];
      const Outcome res = resolve_module_reference(r, item);
      auto wait_on = [&](SymbolId a) {
        const uint32_t* pos = r.alias_index.find(a.raw);
        if (!pos) fatal("no entry found for key");
        // Marked before it is worked on, so that an alias which leads back to itself gets Empty
        // from resolve_alias_target. Record k is not marked for itself; if it depends on its own
        // symbol, that symbol is stacked like any other.
        r.states[*pos].status = ImportAliasState::InProgress;
        stack.push_back(a);
      };
      if (res.kind == Outcome::Pending) {
        wait_on(res.pending);
        continue;
      }
      if (!stack.empty()) {
        // The followed form is stored along with the raw lookup. It can itself need another alias,
        // and then the item stays on the stack and is done once more.
        const Outcome c = res.kind == Outcome::Found ? follow_alias_chain(r, res) : Outcome::empty();
        if (c.kind == Outcome::Pending) {
          wait_on(c.pending);
          continue;
        }
        ImportAliasState& st = r.states[*r.alias_index.find(stack.back().raw)];
        st.status = ImportAliasState::Done;
        st.lookup = res.kind == Outcome::Found ? res.lookup : ExportLookup{};
        st.followed = c;
        stack.pop_back();
        continue;
      }
      r.results.push_back(res.kind == Outcome::Found ? res.lookup : ExportLookup{});
      break;
    }
  }
  // Meanings: seeds, the contributions of each record, then propagation.
  r.meanings.assign(r.index_records.size(), 0);
  for (size_t q = 0; q < r.index_records.size(); ++q) r.meanings[q] = symbol_meaning(r.index_records[q].alias);
  std::vector<std::pair<uint32_t, uint32_t>> edges;
  for (size_t i = 0; i < records.size(); ++i) {
    const uint32_t p = *r.alias_index.find(records[i].alias.raw);
    const ExportLookup& l = r.results[i];
    if (l.empty()) {
      r.meanings[p] |= kUnresolved;
      continue;
    }
    // Fact 1 becomes 0x10, the known-member bit, and fact 2 becomes 0x20, the possible member.
    r.meanings[p] |= uint8_t(l.member_fact * 16);
    CandidateCursor c{};
    c.single_found_first = true;
    Candidate t;
    while (next_candidate(c, l, t)) {
      if (!t.symbol) continue;
      // The byte of another import alias may not be final yet, so it becomes an edge for the
      // propagation. The meaning of any other symbol is fixed and is added right away.
      if (const uint32_t* tp = r.alias_index.find(t.symbol.raw)) {
        edges.emplace_back(*tp, p);
      } else {
        r.meanings[p] |= symbol_meaning(t.symbol);
        if (b.symbols[t.symbol.index()].flags & ALIAS_FLAGS) r.meanings[p] |= kUnresolved;
      }
    }
  }
  propagate_alias_meanings(r.meanings, edges);
}

// ---- findings -------------------------------------------------------------------------------

bool AliasPass::symbol_declared_in_scope(SymbolId s, ScopeId scope) const { return b.symbol_declared_in_scope(s, scope); }

// Returns the first declaration of s, in the order first then merged, that shares a meaning with
// `mask`. Alias declarations and the one at `skip` do not count, an empty `scope` accepts any
// scope, and a mask of 0 matches nothing. The result is null when none fits.
const Declaration* AliasPass::find_meaning_declaration(SymbolId s, uint8_t mask, NodeId skip, ScopeId scope) const {
  const Symbol& sym = b.symbols[s.index()];
  auto test = [&](DeclarationId id) -> const Declaration* {
    const Declaration& d = b.symbol_declarations[id.index()];
    if (d.flags & ALIAS_FLAGS) return nullptr;
    if (d.node == skip) return nullptr;
    if (scope && d.scope != scope) return nullptr;
    if (!(meaning_of_flags(d.flags) & mask)) return nullptr;
    return &d;
  };
  if (const Declaration* d = test(sym.first_declaration)) return d;
  const DeclarationList& merged = b.merged_of(s);
  for (uint32_t i = 0; i < merged.len; ++i)
    if (const Declaration* d = test(merged.data[i])) return d;
  return nullptr;
}

// The order matters: export aliases are written back to the tables first, since both resolver runs
// below read their resolutions. Each run has a Resolver of its own, so no states or meanings carry
// over.
void AliasPass::run(uint64_t checks) {
  resolve_export_aliases();
  if ((checks & 0x70080000000ull) && b.pending_export_aliases.len) {
    Resolver r1;
    resolve_import_aliases(r1);
    for (const PendingExportAlias& p : b.pending_export_aliases) {
      ExportTable& t = b.export_tables[p.table.index()];
      const Name key = Name::of(p.name);
      const ExportAlias* a = t.aliases.find(key);
      if (!a) fatal("a pending namespace export alias has a public entry");
      const NodeId local = b.references[p.reference.index()].node();
      // Tested first, because a duplicate record has no state of its own: the public entry read
      // above was filled in by another record.
      if (p.duplicate) {
        export_findings.push_back(ExportAliasFinding{2, p.specifier, p.first_specifier, local});
      } else if (a->resolution == 2) {
        // A type-only export of an unresolved name yields no finding.
        if (!p.type_only) export_findings.push_back(ExportAliasFinding{0, p.specifier, NO_NODE, local});
      } else if (a->resolution >= 3) {
        export_findings.push_back(ExportAliasFinding{1, p.specifier, NO_NODE, local});
      } else if (const ExportEntry* e = t.exports.find(key)) {
        const ExportLookup al{a->via_type_only, a->type_only_specifier, a->resolution, a->found_symbol, a->target,
                              SymbolId{}, 0};
        // Collects the meanings of all targets of the alias. A target with meaning 2 beside an
        // exported symbol with meaning 1 has no bit in common and may share the name; a target
        // with 3 beside 1 conflicts. An exported symbol that is itself an alias counts as a
        // conflict regardless.
        uint8_t bits = 0;
        CandidateCursor c{};
        c.single_found_first = true;
        Candidate cand;
        while (next_candidate(c, al, cand))
          if (cand.symbol) bits |= reduce_meaning(alias_meaning(r1, cand.symbol));
        const uint8_t m = reduce_meaning(alias_meaning(r1, e->symbol));
        if ((m & bits) || (b.symbols[e->symbol.index()].flags & ALIAS_FLAGS)) {
          const Declaration& d = b.symbol_declarations[b.symbols[e->symbol.index()].first_declaration.index()];
          export_findings.push_back(ExportAliasFinding{3, p.specifier, d.node, local});
        }
      }
    }
  }
  if (b.import_equals_aliases.len) {
    // Needed here as well: resolve_export_aliases returns before building the index when there are
    // no pending export aliases.
    index_scope_exports();
    Resolver r2;
    resolve_import_aliases(r2);
    if (!(checks & (CheckMask::ImportAliasRedeclaration | CheckMask::TypeOnlyImportAlias))) return;
    for (size_t i = 0; i < b.import_equals_aliases.len; ++i) {
      const ImportEqualsAlias& ia = b.import_equals_aliases[i];
      const ExportLookup& l = r2.results[i];
      if (l.empty()) continue;
      const node::TsImportEqualsDeclaration decl = b.ast.get<node::TsImportEqualsDeclaration>(ia.declaration);
      if ((checks & CheckMask::TypeOnlyImportAlias) && l.via_type_only == 1)
        import_findings.push_back(ImportAliasFinding{1, decl.module_reference, l.type_only_specifier, 0});
      if (!(checks & CheckMask::ImportAliasRedeclaration)) continue;
      const ScopeId x = b.references[ia.reference.index()].scope();
      const Name n = Name::of(b.symbol_name(ia.alias));
      SymbolId other{};
      const ScopeRange range = export_range(x);
      if (range.count) {
        const ExportEntry* e = nullptr;
        const ExportAlias* a = nullptr;
        const ExportScope& es = b.export_scopes[range.first];
        ExportTable& t = b.export_tables[es.table.index()];
        e = t.exports.find(n);
        // The same recorded-way test as in take_export_scope, but without its rule about alias
        // entries, and applied to the first export scope of the range alone.
        if (e && !(e->recorded_as & (es.kind == ExportScopeKind::Enum ? 2 : 1))) e = nullptr;
        (void)a;
        if (e && symbol_declared_in_scope(e->symbol, x) && e->symbol != ia.alias) other = e->symbol;
      }
      // Nothing can clash when the alias has neither a differing export in its scope nor merged
      // declarations, so the meanings are not computed.
      if (!other && !b.merged_declarations.find(ia.alias.raw)) continue;
      // A known static member counts as a value although it has no symbol; a merely possible one
      // adds nothing.
      uint8_t mask = l.member_fact == 1 ? kValue : 0;
      CandidateCursor c{};
      c.single_found_first = true;
      Candidate cand;
      while (next_candidate(c, l, cand))
        if (cand.symbol) mask |= reduce_meaning(alias_meaning(r2, cand.symbol));
      // The alias's own name node is left out, so its declaration cannot be reported against
      // itself.
      const NodeId skip = decl.id;
      const Declaration* d = find_meaning_declaration(ia.alias, mask, skip, ScopeId{});
      // The separately exported symbol is consulted second and only for declarations in the
      // alias's own scope. At most one redeclaration is recorded per alias.
      if (!d && other) d = find_meaning_declaration(other, mask, skip, x);
      if (d) import_findings.push_back(ImportAliasFinding{0, decl.id, d->node, d->flags});
    }
  }
}

// ---- reports ---------------------------------------------------------------------------------

void SemanticBuilder::report_conflicting_export(NodeId specifier, NodeId other, bool duplicate) {
  if (kind(specifier) != NodeKind::ExportSpecifier)
    fatal("internal error: entered unreachable code: namespace export aliases are export specifiers");
  const std::string_view name = node_string(ast, ast.get<node::ExportSpecifier>(specifier).exported);
  const Span here = span(specifier);
  const Span there = span(other);
  DiagnosticExtras extras;
  // The label of the earlier export comes first and the reported specifier second, while the
  // diagnostic itself sits on the specifier. `duplicate` changes the message, not the labels.
  extras.labels.push_back(Label{DiagnosticText::static_text(text::ExistingExportLabel), there.start, there.end});
  extras.labels.push_back(Label{DiagnosticText::static_text(text::ConflictingExportLabel), here.start, here.end});
  push_formatted(here, duplicate ? text::ExportAlreadyDeclared : text::ExportConflicts, name, std::move(extras));
}

// `reference` is the right-hand side of the import alias and carries the diagnostic; `specifier`
// is the type-only export it was reached through, taken from the lookup's type_only_specifier.
void SemanticBuilder::report_type_only_import_alias(NodeId reference, NodeId specifier) {
  const Span here = span(reference);
  const Span there = span(specifier);
  DiagnosticExtras extras;
  extras.labels.push_back(Label{DiagnosticText::static_text(text::TypeOnlyExportLabel), there.start, there.end});
  extras.labels.push_back(Label{DiagnosticText::static_text(text::ImportAliasHereLabel), here.start, here.end});
  push_static(here, text::TypeOnlyImportAlias, std::move(extras));
}

// Runs the pass and turns its findings into diagnostics, export findings first. Resolution takes
// place even when no diagnostic is wanted, because it also fills in the alias entries of the
// export tables.
void SemanticBuilder::run_alias_pass() {
  AliasPass pass(*this);
  pass.run(checks);
  if (!(checks & 0x1F0080000000ull)) return;
  for (const ExportAliasFinding& f : pass.export_findings) {
    // The pass collects findings of all kinds as soon as one of a group of checks is on, so each
    // tag is tested against its own check before it is reported.
    switch (f.tag) {
      case 0:
        if (checks & CheckMask::UndefinedExport) push_formatted(span(f.node), text::UndefinedExport, node_string_of(f.local));
        break;
      case 1:
        if (checks & CheckMask::NonLocalExport) push_formatted(span(f.node), text::NonLocalExport, node_string_of(f.local));
        break;
      case 2:
        if (checks & CheckMask::DuplicateExportAlias) report_conflicting_export(f.node, f.other, true);
        break;
      default:
        if (checks & CheckMask::ConflictingExportAlias) report_conflicting_export(f.node, f.other, false);
        break;
    }
  }
  for (const ImportAliasFinding& f : pass.import_findings) {
    // Tag 1 is the type-only finding, where `other` is an export specifier. Otherwise `other` is
    // the clashing declaration and `flags` are that declaration's flags.
    if (f.tag == 1) {
      if (checks & CheckMask::TypeOnlyImportAlias) report_type_only_import_alias(f.node, f.other);
    } else if (checks & CheckMask::ImportAliasRedeclaration) {
      report_redeclaration(node_string_of(f.node), f.node, f.other, f.flags);
    }
  }
}

}  // namespace ecma::sem
