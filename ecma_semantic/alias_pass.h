// The alias pass's records: lookups, candidate cursors, export alias states
// and chain nodes, the import alias resolver, and the findings it returns.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

// A lookup result; via_type_only 2 marks the empty result.
struct ExportLookup {
  uint32_t via_type_only = 2;
  NodeId type_only_specifier = NO_NODE;
  uint32_t alias_resolution = 2;
  SymbolId found_symbol;
  uint64_t target = 0;
  SymbolId symbol;
  uint8_t member_fact = 0;
  bool empty() const { return via_type_only == 2; }
};

// One export specifier's resolution: tag 0 single, 1 chain, 2 unvisited,
// 3 in progress, 5 undefined, 6 non-local.
struct AliasState {
  uint32_t tag;
  SymbolId found_symbol;
  uint64_t target;  // tag 0: the value symbol's raw id; tag 1: 1-based chain node
  uint32_t via_type_only;
  NodeId type_only_specifier;
};

struct AliasChainNode {
  AliasState state;
  SymbolId head;  // what the table holds under the alias entry's name
};

struct Candidate {
  SymbolId symbol;
  uint32_t flag = 0;  // type-only flag of the link it came through
  NodeId spec = NO_NODE;
};

// Where an enumeration of a lookup's candidates stands.
struct CandidateCursor {
  enum Phase : uint8_t { Symbol, AliasPart, ChainHead, ChainTail, Done };
  Phase phase = Symbol;
  bool first = true;
  // A single resolution first in the list yields its found symbol rather
  // than its value symbol (the order the meaning checks use).
  bool single_found_first = false;
  uint32_t flag = 0;
  NodeId spec = NO_NODE;
  uint32_t node = 0;  // 1-based chain node
};

// A resolution step's outcome: a result (from its cursor on), empty,
// pending on an alias that must be resolved first, or not a namespace.
struct Outcome {
  enum Kind : uint8_t { Found, Empty, Pending, NotNamespace };
  Kind kind = Empty;
  ExportLookup lookup;
  CandidateCursor cursor;
  SymbolId pending;
  static Outcome of(const ExportLookup& l) {
    Outcome o;
    if (l.empty()) return o;
    o.kind = Found;
    o.lookup = l;
    return o;
  }
  static Outcome empty() { return Outcome{}; }
  static Outcome pending_on(SymbolId s) {
    Outcome o;
    o.kind = Pending;
    o.pending = s;
    return o;
  }
  static Outcome not_namespace() {
    Outcome o;
    o.kind = NotNamespace;
    return o;
  }
};

struct MemberFacts {
  NameMap<uint8_t> known_names;
  uint8_t has_unnamed_members = 0;
};

struct ImportAliasState {
  enum Status : uint8_t { NotComputed, InProgress, Done };
  Status status = NotComputed;
  ExportLookup lookup;
  Outcome followed;
};

// The import alias resolver of one build.
struct Resolver {
  IntMap<uint32_t> alias_index;               // alias symbol -> position
  std::vector<ImportEqualsAlias> index_records;  // the first record of each position
  std::vector<ImportAliasState> states;       // per position
  std::vector<ExportLookup> results;          // per import_equals_aliases record
  IntMap<MemberFacts*> member_facts;          // owner symbol -> facts
  std::vector<uint8_t> meanings;              // per position, propagated
  HeapVec<NodeId> scratch;                    // resolve_entity_name's right parts
};

// tag 0 undefined, 1 non-local, 2 duplicate, 3 conflicting.
struct ExportAliasFinding {
  uint32_t tag;
  NodeId node;   // the specifier
  NodeId other;  // tag 2: the first specifier; tag 3: the existing declaration's node
  NodeId local;  // the local name
};
// tag 0 redeclaration, 1 type-only.
struct ImportAliasFinding {
  uint32_t tag;
  NodeId node;   // tag 0: the alias binding; tag 1: the module reference
  NodeId other;  // tag 0: the conflicting declaration's node; tag 1: the type-only specifier
  uint32_t flags;
};

std::string number_to_js_string(double v);
void propagate_alias_meanings(std::vector<uint8_t>& bytes, const std::vector<std::pair<uint32_t, uint32_t>>& edges);

struct AliasPass {
  explicit AliasPass(SemanticBuilder& builder) : b(builder) {}
  void run(uint64_t checks);

  std::vector<ExportAliasFinding> export_findings;
  std::vector<ImportAliasFinding> import_findings;

 private:
  struct ScopeRange {
    uint32_t first;
    uint32_t count;
  };
  bool next_candidate(CandidateCursor& c, const ExportLookup& l, Candidate& out) const;
  SymbolId lookup_declared_name(SymbolId s, const Name& name);
  SymbolId value_symbol(SymbolId s, const Name& name);
  ExportLookup lookup_symbol_export(SymbolId owner, const Name& name);
  ExportLookup lookup_namespace_member(Resolver& r, SymbolId owner, const Name& name);
  void index_scope_exports();
  ScopeRange export_range(ScopeId s) const;
  bool take_export_scope(const ExportScope& es, const Name& n, const ExportEntry*& e, const ExportAlias*& a);
  void resolve_export_aliases();
  bool resolve_export_alias(uint32_t i, uint32_t& wait);
  void record_member_fact(Resolver& r, SymbolId owner, const std::string_view* name);
  std::string_view own_text(const std::string& s);
  bool property_key_text(NodeId key, bool computed, std::string_view& out);
  SymbolId resolve_assignment_owner(NodeId object, ScopeId scope);
  void collect_member_facts(Resolver& r);
  Outcome resolve_alias_target(Resolver& r, SymbolId s);
  Outcome follow_alias_chain(Resolver& r, const Outcome& in);
  Outcome find_namespace_member(Resolver& r, const Outcome& start, const Name& name, bool follow);
  Outcome resolve_scoped_name(Resolver& r, ScopeId x, const Name& n);
  Outcome resolve_entity_name(Resolver& r, ScopeId x, NodeId node);
  Outcome resolve_module_reference(Resolver& r, const ImportEqualsAlias& item);
  void resolve_import_aliases(Resolver& r);
  uint8_t symbol_meaning(SymbolId s) const;
  uint8_t alias_meaning(Resolver& r, SymbolId s) const;
  bool symbol_declared_in_scope(SymbolId s, ScopeId scope) const;
  const Declaration* find_meaning_declaration(SymbolId s, uint8_t mask, NodeId skip, ScopeId scope) const;

  SemanticBuilder& b;
  bool index_built = false;                // index_scope_exports
  std::vector<ScopeRange> scope_index;     // per scope; empty when absent
  std::vector<AliasState> states;          // per pending export alias
  IntMap<uint32_t> pending_by_specifier;   // specifier -> pending export alias
  IntMap<uint32_t> chain_of_entry;         // pending alias -> its 1-based chain node
  std::vector<AliasChainNode> chain_nodes;
  HeapVec<NodeId> scratch_nodes;           // resolve_assignment_owner's member spine
};

}  // namespace ecma::sem
