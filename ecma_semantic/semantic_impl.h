// The semantic builder: the state of one semantic walk and the visitors that
// drive it.
//
// The walk is one depth-first pass in which every node kind has a visitor
// that knows its payload; visitors follow one protocol (push the node on
// node_stack, reset the reference context, visit children in a fixed order,
// run checks, close their scopes, pop). Every saved piece of state is an RAII
// guard. Ids are distinct strong types: scopes are 1-based, symbols,
// declarations, references and export tables hold the inverted index of their
// record so that 0 means none. All tables live in the builder's arena
// except the work stacks and the diagnostics, which are heap vectors; all of
// it is released with the builder at the end of the call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string_view>

#include "allocator/heap.h"
#include "allocator/vec/raw_vec.h"
#include "ecma_ast/ast.h"
#include "ecma_semantic/maps.h"
#include "ecma_semantic/parallel_walk.h"

namespace ecma::sem {

// ---- ids ---------------------------------------------------------------------

struct ScopeId {
  uint32_t raw = 0;  // 1-based position in `scopes`; 0 = none
  constexpr explicit operator bool() const { return raw != 0; }
  constexpr uint32_t index() const { return raw - 1; }
  friend constexpr bool operator==(ScopeId, ScopeId) = default;
};

// An id holding the bit-inverted index of its record.
template <class Tag>
struct InvertedId {
  uint32_t raw = 0;
  static constexpr InvertedId of_index(uint32_t i) { return InvertedId{~i}; }
  constexpr uint32_t index() const { return ~raw; }
  constexpr explicit operator bool() const { return raw != 0; }
  friend constexpr bool operator==(InvertedId, InvertedId) = default;
};
using SymbolId = InvertedId<struct SymbolTag>;
using DeclarationId = InvertedId<struct DeclarationTag>;
using ReferenceId = InvertedId<struct ReferenceTag>;
using ExportTableId = InvertedId<struct ExportTableTag>;

inline constexpr ScopeId ROOT_SCOPE{1};
inline constexpr ScopeId MODULE_SCOPE{2};

// ---- check mask ----------------------------------------------------------------

namespace CheckMask {
#define SEM_CHECK(name, bit) inline constexpr uint64_t name = uint64_t(1) << (bit);
#include "ecma_semantic/checks.def"
}  // namespace CheckMask
inline constexpr uint64_t DEFAULT_CHECK_MASK = 0x1FFFFFFF9FFFFull;
// Bits 0 to 48 except 17 and 18, which gate nothing.
static_assert(DEFAULT_CHECK_MASK == (((uint64_t(1) << 49) - 1) & ~(uint64_t(3) << 17)));

// ---- texts -----------------------------------------------------------------------

namespace text {
#define SEM_TEXT(name, t) inline constexpr std::string_view name = t;
#include "ecma_semantic/messages.def"
}  // namespace text

// ---- scopes ----------------------------------------------------------------------

enum class ScopeKind : uint8_t {
  Program = 0,
  Module = 1,
  Function = 2,
  Block = 3,
  With = 4,
  Class = 5,
  ClassDecorator = 6,
  StaticBlock = 7,
  TsModuleBlock = 8,
  TypeParameters = 9,
  ReturnType = 10,
  Parameters = 11,
  ConditionalExtends = 12,
  Infer = 13,
  FunctionBody = 14,
};
// Type-level scopes are closed by their creators, never by pop_scopes_of_node.
inline constexpr bool is_type_level_scope(ScopeKind k) {
  return unsigned(uint8_t(k)) - unsigned(ScopeKind::TypeParameters) <=
         unsigned(ScopeKind::Infer) - unsigned(ScopeKind::TypeParameters);
}
static_assert(uint8_t(ScopeKind::Infer) - uint8_t(ScopeKind::TypeParameters) == 4);
// Program, Module, Function, StaticBlock, TsModuleBlock, FunctionBody.
inline constexpr bool is_var_boundary_scope(ScopeKind k) { return (0x4187u >> uint8_t(k)) & 1; }
// The var-kind scopes of the function rules: the above without Module.
inline constexpr bool is_var_kind_scope(ScopeKind k) { return (0x4185u >> uint8_t(k)) & 1; }

class SemanticBuilder;
class FunctionCrew;
// A scope map's names are its symbols' own: each record keeps its name's
// span, so the map's slots keep no text (see NameMap).
struct SymbolKeys {
  const SemanticBuilder* builder = nullptr;
  std::string_view text(SymbolId s) const;
};
using ScopeNameMap = NameMap<SymbolId, SymbolKeys>;

// One cache line per scope: its record, its name map and its hoisted-var
// map. The binder reads the record and the map of a binding's scope
// together, and a scope's push writes the empty maps with the record instead
// of a separate table being cleared ahead of the scopes.
struct alignas(64) Scope {
  NodeId node;
  ScopeId parent;
  ScopeId link;
  ScopeId var_scope;
  ScopeKind kind;
  uint8_t strict;
  uint8_t non_arrow_function;
  uint8_t present;
  uint32_t entity_mark;                    // new_scope: the node entity slots set before it (see entity)
  ScopeNameMap names;                      // the declaring steps insert (through name_map)
  NameMap<DeclarationId>* lazy = nullptr;  // the vars that passed it from below (record_hoisted_var creates it)
};
static_assert(sizeof(Scope) == 64);

enum class NodeEntityKind : uint32_t { None = 0, Symbol = 1, Scope = 3 };
struct NodeEntity {
  NodeEntityKind kind;
  uint32_t id;  // ScopeId for Scope, the inverted symbol index for Symbol
};

// ---- symbols ---------------------------------------------------------------------

namespace SymbolFlags {
inline constexpr uint32_t FunctionScopedVariable = 0x1;
inline constexpr uint32_t BlockScopedVariable = 0x2;
inline constexpr uint32_t Function = 0x4;
inline constexpr uint32_t Class = 0x8;
inline constexpr uint32_t RegularEnum = 0x10;
inline constexpr uint32_t ConstEnum = 0x20;
inline constexpr uint32_t ValueModule = 0x40;
inline constexpr uint32_t Interface = 0x80;
inline constexpr uint32_t TypeAlias = 0x100;
inline constexpr uint32_t TypeParameter = 0x200;
inline constexpr uint32_t NamespaceModule = 0x400;
inline constexpr uint32_t Alias = 0x800;
inline constexpr uint32_t TypeImport = 0x1000;
inline constexpr uint32_t Const = 0x2000;
inline constexpr uint32_t Ambient = 0x4000;
inline constexpr uint32_t Parameter = 0x8000;
inline constexpr uint32_t CatchParameter = 0x10000;
inline constexpr uint32_t Exported = 0x20000;
inline constexpr uint32_t ExportDefault = 0x40000;
inline constexpr uint32_t EnumMember = 0x80000;
inline constexpr uint32_t AsyncOrGenerator = 0x100000;
inline constexpr uint32_t ConstEnumOnlyModule = 0x200000;
inline constexpr uint32_t GlobalExportAlias = 0x400000;
inline constexpr uint32_t ImportEquals = 0x800000;
inline constexpr uint32_t FunctionExpressionName = 0x1000000;
inline constexpr uint32_t ClassExpressionName = 0x2000000;
inline constexpr uint32_t BlockFunction = 0x4000000;
inline constexpr uint32_t FunctionDeclarationMarker = 0x8000000;
}  // namespace SymbolFlags
inline constexpr uint32_t SHADOWABLE_NAME_KINDS = 0x7000000;
inline constexpr uint32_t ALIAS_FLAGS = 0x1800;
inline constexpr uint32_t VALUE_DECLARATIONS = 0x8007F;
inline constexpr uint32_t TYPE_DECLARATIONS = 0x803B8;
inline constexpr uint32_t NAMESPACE_DECLARATIONS = 0x470;

// The merge rule of symbol flags.
uint32_t merge_symbol_flags(uint32_t old_flags, uint32_t new_flags);
// Value 1, type 2, namespace 4 of a flag set, as the exported-local rule counts them.
uint8_t declaration_meaning(uint32_t flags);

struct Symbol {
  DeclarationId first_declaration;
  uint32_t name_start;
  uint32_t name_end;
  uint32_t flags;
};

struct Declaration {
  SymbolId symbol;
  ScopeId scope;
  NodeId node;
  uint32_t flags;
};

// Declarations of a symbol after its first, in the order made.
struct DeclarationList {
  DeclarationId* data = nullptr;
  uint32_t len = 0;
  uint32_t cap = 0;
};

struct SymbolUnionNode {
  uint64_t size;
  SymbolId parent;
  SymbolId next;
};

enum class ExportContext : uint8_t { None = 0, Export = 1, ExportDefault = 2 };

struct BindingContext {
  ScopeId scope;
  uint32_t includes = 0;  // 0: binding identifiers are checked, not declared
  uint32_t excludes = 0;
  uint8_t ambient = 0;
  ExportContext export_context = ExportContext::None;

  bool is_ambient() const { return ambient || (includes & SymbolFlags::Ambient); }
};

struct NameIndexEntry {
  uint32_t default_recorded = 0;
  NodeId default_node = 0;
  uint32_t default_flags = 0;
  SymbolId symbol;
  uint8_t is_function = 0;
  uint8_t has_value = 0;
};

// ---- references --------------------------------------------------------------------

enum class ReferenceKind : uint8_t { Value = 0, Type = 1, Namespace = 2, TypeQuery = 3, AnyMeaning = 4 };
namespace ReferenceFlags {
inline constexpr uint8_t Read = 1;
inline constexpr uint8_t Write = 2;
inline constexpr uint8_t ReadWrite = 3;
inline constexpr uint8_t ClearReadWrite = 0xFC;
}  // namespace ReferenceFlags

struct ReferenceContext {
  ReferenceKind kind = ReferenceKind::Value;
  uint8_t flags = ReferenceFlags::Read;
};
static_assert(sizeof(ReferenceContext) == 2);
// Stores a context as one 16-bit word. Every visitor's reset reads the
// default context as one word; set as two byte stores (a constant kind and a
// computed flags byte) it would not be forwarded to that load, which stalls.
inline void store_context(ReferenceContext& to, ReferenceContext c) {
  const uint16_t word = uint16_t(uint8_t(c.kind) | unsigned(c.flags) << 8);
  std::memcpy(static_cast<void*>(&to), &word, sizeof word);
}
// A context as that word (the kind in the low byte).
inline uint16_t context_word(const ReferenceContext& c) {
  uint16_t word;
  std::memcpy(&word, static_cast<const void*>(&c), sizeof word);
  return word;
}
// The word filters of the identifier and binding checks: per byte, the
// lengths (bit L) of the given words it starts (bits 0-31) and ends (bits
// 32-63). A name can be one of the words only if its length is among both
// its first byte's and its last byte's: two loads and a bit test, no branch
// on the length.
constexpr std::array<uint64_t, 256> word_end_lengths(std::initializer_list<std::string_view> words) {
  std::array<uint64_t, 256> t{};
  for (std::string_view w : words) {
    t[uint8_t(w.front())] |= uint64_t(1) << w.size();
    t[uint8_t(w.back())] |= uint64_t(1) << (32 + w.size());
  }
  return t;
}

// Type, Namespace and TypeQuery: kinds in which a member object is not read.
inline constexpr bool is_type_like_reference(ReferenceKind k) {
  return k == ReferenceKind::Type || k == ReferenceKind::Namespace || k == ReferenceKind::TypeQuery;
}

// The name is not copied: it is the identifier node's own name (words 0 and
// 1 of every identifier kind). One is recorded per identifier read or
// written (a quarter of all nodes), so the record is two words: the node with
// the kind in its top three bits, the scope with the flags in its top two.
// Node ids stay below 2^29 (the entry refuses larger trees) and scope ids
// below 2^30, as in the packed node entities. No reference is resolved to a
// symbol here, so the record keeps none.
struct Reference {
  uint32_t node_and_kind;
  uint32_t scope_and_flags;

  static constexpr uint32_t kIdBits = 29, kScopeBits = 30;
  NodeId node() const { return node_and_kind & ((1u << kIdBits) - 1); }
  ReferenceKind kind() const { return ReferenceKind(node_and_kind >> kIdBits); }
  ScopeId scope() const { return ScopeId{scope_and_flags & ((1u << kScopeBits) - 1)}; }
  uint8_t flags() const { return uint8_t(scope_and_flags >> kScopeBits); }
};
static_assert(sizeof(Reference) == 8);
static_assert(uint8_t(ReferenceKind::AnyMeaning) < 8 && ReferenceFlags::ReadWrite < 4);

struct MemberAssignment {
  NodeId target;
  ScopeId container_scope;
  ScopeId block_scope;
};

// ---- export tables -------------------------------------------------------------------

struct ExportEntry {
  SymbolId symbol;
  uint8_t public_meaning;
  uint8_t member_meaning;
  uint8_t recorded_as;
  uint8_t exported_local;
};

struct ExportAlias {
  uint32_t resolution;
  SymbolId found_symbol;
  uint64_t target;
  uint32_t via_type_only;
  NodeId type_only_specifier;
  NodeId specifier;
  uint8_t type_only;
};

struct ExportTable {
  NameMap<ExportEntry> exports;
  NameMap<ExportAlias> aliases;
};

enum class ExportScopeKind : uint8_t { Namespace = 0, AmbientNamespace = 1, SourceModule = 2, Enum = 3 };

// Whether a namespace would exist at run time.
enum class InstanceState : uint8_t { NonInstantiated = 0, ConstEnumOnly = 1, Instantiated = 2 };
struct ExportScope {
  ExportTableId table;
  ExportScopeKind kind;
};
struct ScopeExportRange {
  ScopeId scope;
  uint32_t first;
  uint32_t count;
};

struct PendingExportAlias {
  uint32_t duplicate;
  NodeId first_specifier;
  std::string_view name;
  ExportTableId table;
  ReferenceId reference;
  NodeId specifier;
  uint8_t type_only;
};

struct ImportEqualsAlias {
  SymbolId alias;
  ReferenceId reference;
  NodeId declaration;
};

struct AnnexBCandidate {
  ScopeId scope;
  NodeId node;
};

struct SourceModuleState {
  bool has_default_export_name = false;
  std::string_view default_export_name;
  SymbolId default_export_symbol;
  uint8_t default_export_kind = 2;
  SymbolId source_module_symbol;
  ExportTableId module_export_table;
  uint8_t implicit_dts_exports = 0;
};

// The innermost namespace body the binder declares into (built fully with
// the namespace visitors; only the fields the binder reads are used here).
struct NamespaceFrame {
  uint32_t state;
  NodeId body;
  ExportTableId export_table;
  uint32_t first_export_scope;
  uint32_t export_scope_count;
  ScopeId binding_scope;
  ScopeId body_scope;
  uint8_t exports_all;
  uint8_t is_namespace;
};

enum class TargetMode : uint8_t { Plain = 0, DefaultExport = 1, RedirectedTypeParameter = 2, ExportTable = 3 };

struct Target {
  TargetMode mode = TargetMode::Plain;
  ScopeId target_scope;      // ExportTable: the declaration scope
  SymbolId owner;            // RedirectedTypeParameter: the owner symbol
  ExportTableId table;       // ExportTable
  ScopeId binding_scope;     // ExportTable; none = 0
  SymbolId local_symbol;
  SymbolId scope_entry;       // what the scope's name map holds for the name, shadowable or not
  SymbolId target_symbol;
  SymbolId check_symbol;
  uint32_t flags = 0;
};

struct DeclarationRequest {
  ScopeId scope;
  uint32_t includes;
  uint32_t excludes;
  uint32_t name_start;
  uint32_t name_end;
  Name name;
  NodeId node;
  // Set when the caller already looked the name up in `scope`'s name map.
  bool entry_known = false;
  SymbolId scope_entry;
};

enum class ExportDefaultKind : uint8_t {
  Expression = 1,
  FunctionDeclaration = 2,
  ClassDeclaration = 3,
  OtherDeclaration = 4,
  Interface = 5,
};
ExportDefaultKind classify_export_default(const Ast& ast, NodeId node);

// The private names of the class bodies being visited: PrivateNameFrame adds
// a body's names before its members are visited and takes them back when the
// body is popped, so a lookup is one probe however deep classes nest.
struct PrivateNameTables {
  NameMap<uint32_t> counts;        // name -> members of open bodies that declare it
  HeapVec<std::string_view> open;  // the names added, innermost body last
};
// The private name a class member declares (text without '#'), if any.
bool class_member_private_name(const Ast& ast, NodeId member, std::string_view& name);

// The walk's node stack: the part of a vector's interface that visitors and
// checks use, with growth out of line, so that the push of every node frame
// inlines to a compare, a store and an increment instead of carrying a
// vector's reallocation code into every visitor.
class NodeStack {
 public:
  using value_type = NodeId;
  // The first block comes from the walk's arena: most walks never outgrow it,
  // and a heap block per call cost a small source's analysis about a
  // twentieth of its time. (Entries kept inside the builder instead were
  // slower on large trees.)
  explicit NodeStack(Arena& arena) {
    base_ = top_ = arena.alloc_array<NodeId>(kFirst);
    end_ = base_ + kFirst;
    first_ = base_;
  }
  NodeStack(const NodeStack&) = delete;
  NodeStack& operator=(const NodeStack&) = delete;
  ~NodeStack() {
    if (base_ != first_) heap_free(base_);
  }
  [[gnu::always_inline]] void push_back(NodeId n) {
    if (top_ == end_) [[unlikely]]
      grow(capacity() + 1);
    *top_++ = n;
  }
  void pop_back() { --top_; }
  // Cuts the stack back to `n` entries (the marks of the iterative walks).
  void resize(size_t n) {
    if (n > size()) fatal("assertion failed: the node stack is only cut back");
    top_ = base_ + n;
  }
  void clear() { top_ = base_; }
  size_t size() const { return size_t(top_ - base_); }
  size_t capacity() const { return size_t(end_ - base_); }
  bool empty() const { return top_ == base_; }
  NodeId back() const { return top_[-1]; }
  NodeId& back() { return top_[-1]; }
  NodeId front() const { return base_[0]; }
  NodeId operator[](size_t i) const { return base_[i]; }
  NodeId& operator[](size_t i) { return base_[i]; }
  const NodeId* data() const { return base_; }
  const NodeId* begin() const { return base_; }
  const NodeId* end() const { return top_; }
  std::reverse_iterator<const NodeId*> rbegin() const { return std::reverse_iterator<const NodeId*>(top_); }
  std::reverse_iterator<const NodeId*> rend() const { return std::reverse_iterator<const NodeId*>(base_); }

 private:
  [[gnu::noinline]] void grow(size_t needed) {
    size_t cap = capacity() * 2;
    if (cap < needed) cap = needed;
    const size_t len = size();
    auto* block = static_cast<NodeId*>(heap_alloc(cap * sizeof(NodeId)));
    if (!block) throw_limit("capacity overflow");
    if (len) std::memcpy(block, base_, len * sizeof(NodeId));
    if (base_ != first_) heap_free(base_);
    base_ = block;
    top_ = block + len;
    end_ = block + cap;
  }
  static constexpr size_t kFirst = 64;
  NodeId* base_;
  NodeId* top_;
  NodeId* end_;
  const NodeId* first_;  // the arena's block, never freed here
};

// ---- the builder ----------------------------------------------------------------------

class SemanticBuilder {
 public:
  explicit SemanticBuilder(const Ast& ast) : SemanticBuilder(ast, ast.nodes.len) {}
  // Tables pre-sized for a walk of about `nodes` nodes (a job's function).
  SemanticBuilder(const Ast& ast, uint32_t nodes);
  SemanticBuilder(const SemanticBuilder&) = delete;
  SemanticBuilder& operator=(const SemanticBuilder&) = delete;

  // Runs every phase and hands out the diagnostics (serially).
  DiagnosticList run();
  // The same through the parallel walk of parallel_walk.cpp; nothing where
  // that does not apply, or, with `redo` set, where the tree must be
  // analysed again serially by a fresh builder.
  std::optional<DiagnosticList> run_parallel(bool& redo);
  // A parked thread's walk of one handed-over function, on a fresh builder.
  void run_function_job(FunctionJob& job);

  // ---- read access for tests ----
  uint32_t scope_count() const { return scopes.len; }
  const Scope& scope(ScopeId s) const { return scopes[s.index()]; }
  ScopeId current() const { return current_scope; }
  const Symbol& symbol(SymbolId s) const { return symbols[s.index()]; }
  uint32_t symbol_count() const { return symbols.len; }
  const Declaration& declaration(DeclarationId d) const { return symbol_declarations[d.index()]; }
  uint32_t declaration_count() const { return symbol_declarations.len; }
  std::span<const Reference> reference_list() const { return references.view(); }
  std::string_view reference_name(const Reference& r) const { return node_string_of(r.node()); }
  SymbolId scope_symbol(ScopeId s, std::string_view name);
  SymbolId lazy_symbol(ScopeId s, std::string_view name);
  // What a node opened or declared. The table packs an entry in one word:
  // bits 30-31 the kind, the rest the scope id or the symbol's index.
  NodeEntity entity(NodeId n) const {
    const uint32_t w = entity_word(n);
    const NodeEntityKind k = NodeEntityKind(w >> 30);
    const uint32_t v = w & 0x3FFFFFFFu;
    return NodeEntity{k, k == NodeEntityKind::Symbol ? SymbolId::of_index(v).raw : v};
  }
  uint32_t merged_count(SymbolId s) const { return merged_of(s).len; }
  SymbolId union_root(SymbolId s);
  std::span<const AnnexBCandidate> annex_b() const { return annex_b_candidates.view(); }
  std::span<const NodeId> specifiers_to_check() const { return {export_specifiers_to_check.data(), export_specifiers_to_check.size()}; }
  std::span<const PendingExportAlias> pending_aliases() const { return pending_export_aliases.view(); }
  const SourceModuleState* source_module_state() const { return has_source_module ? &source_module : nullptr; }
  std::span<const MemberAssignment> member_assignment_list() const { return member_assignments.view(); }
  std::string_view symbol_name(SymbolId s) const;
  const DiagnosticList& diagnostic_list() const { return diagnostics; }
  // Runs the phases up to and including the local export check, leaving the
  // tables in place for inspection.
  void run_walk();
  // Annex B hoisting over the walked tables (run() calls it after the walk).
  void hoist_block_functions() {
    if (annex_b_candidates.len) annex_b_hoisting();
    annex_b_candidates.truncate(0);
  }

  // ---- guards (declared here so every visitor file can use them) ----
  class [[nodiscard]] NodeFrame {
   public:
    NodeFrame(SemanticBuilder& b, NodeId n) : b_(b) { b.enter_node(n); }
    ~NodeFrame() { b_.node_stack.pop_back(); }
    NodeFrame(const NodeFrame&) = delete;
    NodeFrame& operator=(const NodeFrame&) = delete;

   private:
    SemanticBuilder& b_;
  };
  class [[nodiscard]] BindingGuard {
   public:
    // The saved context lives in the guard itself: a work stack of them
    // would cost a growth test and two indirect accesses per guard.
    explicit BindingGuard(SemanticBuilder& b) : b_(b), saved_(b.binding_context) {}
    ~BindingGuard() { b_.binding_context = saved_; }
    BindingGuard(const BindingGuard&) = delete;
    BindingGuard& operator=(const BindingGuard&) = delete;

   private:
    SemanticBuilder& b_;
    BindingContext saved_;
  };
  // Sets the default reference context for a stretch of the walk; restores
  // the default and the current context to the saved default on exit.
  class [[nodiscard]] DefaultContextGuard {
   public:
    DefaultContextGuard(SemanticBuilder& b, ReferenceContext c) : b_(b), saved_(b.default_reference_context) {
      store_context(b.default_reference_context, c);
    }
    ~DefaultContextGuard() {
      store_context(b_.default_reference_context, saved_);
      store_context(b_.current_reference_context, saved_);
    }
    DefaultContextGuard(const DefaultContextGuard&) = delete;
    DefaultContextGuard& operator=(const DefaultContextGuard&) = delete;

   private:
    SemanticBuilder& b_;
    ReferenceContext saved_;
  };
  // Applies pop_scopes_of_node to its node on exit.
  class [[nodiscard]] ScopeCloser {
   public:
    ScopeCloser(SemanticBuilder& b, NodeId n) : b_(b), n_(n) {}
    ~ScopeCloser() { b_.pop_scopes_of_node(n_); }
    ScopeCloser(const ScopeCloser&) = delete;
    ScopeCloser& operator=(const ScopeCloser&) = delete;

   private:
    SemanticBuilder& b_;
    NodeId n_;
  };
  // Makes the parent of the current scope current on exit (type-level
  // scopes, which the closing rule leaves open).
  class [[nodiscard]] TypeScopeExit {
   public:
    explicit TypeScopeExit(SemanticBuilder& b) : b_(b) {}
    ~TypeScopeExit() { b_.leave_to_parent(); }
    TypeScopeExit(const TypeScopeExit&) = delete;
    TypeScopeExit& operator=(const TypeScopeExit&) = delete;

   private:
    SemanticBuilder& b_;
  };
  // Holds one pushed entry of a work stack (enum owners, namespace frames)
  // and pops it on exit.
  template <class Stack>
  class [[nodiscard]] StackEntry {
   public:
    StackEntry(Stack& stack, const typename Stack::value_type& v) : stack_(stack) { stack.push_back(v); }
    ~StackEntry() { stack_.pop_back(); }
    StackEntry(const StackEntry&) = delete;
    StackEntry& operator=(const StackEntry&) = delete;

   private:
    Stack& stack_;
  };
  // Saves a value for a stretch of the walk and restores it on exit.
  template <class T>
  class [[nodiscard]] SavedValue {
   public:
    SavedValue(T& slot, T value) : slot_(slot), saved_(slot) { slot = value; }
    ~SavedValue() { slot_ = saved_; }
    SavedValue(const SavedValue&) = delete;
    SavedValue& operator=(const SavedValue&) = delete;

   private:
    T& slot_;
    T saved_;
  };
  // Restores current_scope to what it was on entry.
  class [[nodiscard]] CurrentScopeRestore {
   public:
    explicit CurrentScopeRestore(SemanticBuilder& b) : b_(b), saved_(b.current_scope) {}
    ~CurrentScopeRestore() { b_.current_scope = saved_; }
    CurrentScopeRestore(const CurrentScopeRestore&) = delete;
    CurrentScopeRestore& operator=(const CurrentScopeRestore&) = delete;

   private:
    SemanticBuilder& b_;
    ScopeId saved_;
  };

 private:
  friend struct AliasPass;
  friend class TypeFrame;
  friend class FunctionCrew;

  // ---- the parallel walk (parallel_walk.cpp) ----
  struct ParallelWalk;
  class MainWalk;
  // Hands a large function over to the crew once its name is bound outside
  // it (the crew binds a name of its own scope); false when it stays here.
  [[gnu::noinline]] bool hand_over_function(NodeId n, const node::Function& f, const node::FunctionBlock& blk,
                                            bool own_binding);
  // Hands a large arrow over once its scope is open.
  [[gnu::noinline]] bool hand_over_arrow(NodeId n, const node::ArrowFunctionExpression& a,
                                         const node::ArrowFunctionExpressionBlock& blk);
  // Whether the subtree from `first` to `n` is worth a job.
  bool worth_handing_over(NodeId n, NodeId first) const;
  // Copies the walk's state into a new job for `n` (a subtree of `nodes`)
  // and posts it.
  void hand_over(NodeId n, uint32_t nodes, bool declare_name);
  void visit_function_parameters_and_body(const node::Function& f, const node::FunctionBlock& blk);
  void visit_arrow_parameters_and_body(const node::ArrowFunctionExpression& a,
                                       const node::ArrowFunctionExpressionBlock& blk);

  // ---- walk protocol, scopes (scopes.cpp) ----
  void enter_node(NodeId n) {
    node_stack.push_back(n);
    current_reference_context = default_reference_context;
  }
  void reset_context() { current_reference_context = default_reference_context; }
  void enter_leaf_node(NodeId n) { enter_node(n); }
  ScopeId new_scope(NodeId node, ScopeKind kind, bool own_var_scope, uint8_t strict, uint8_t non_arrow);
  [[gnu::noinline, gnu::cold]] ScopeId new_scope_after_growth(NodeId node, ScopeKind kind, bool own_var_scope,
                                                              uint8_t strict, uint8_t non_arrow);
  ScopeId push_scope(NodeId node, ScopeKind kind);
  ScopeId push_function_scope(NodeId node, bool strict);
  void pop_scopes_of_node(NodeId node);
  void leave_to_parent();
  bool in_ambient_context() const;
  void visit_directive(NodeId directive);
  // `params_expression`: the owner's parameters hold an expression, so the
  // body gets a scope of its own.
  void visit_function_body(NodeId body, bool params_expression);
  [[gnu::noinline]] void visit_function_body_with_scope(NodeId body);
  void visit_block_statement(NodeId block);
  void visit_catch_clause(NodeId clause);
  bool params_contain_expression(NodeId params) const;
  bool directives_have_use_strict(ListRange directives) const;
  bool is_use_strict(NodeId directive) const;
  Scope& scope_ref(ScopeId s) { return scopes[s.index()]; }
  const Scope& scope_ref(ScopeId s) const { return scopes[s.index()]; }
  bool current_strict() const { return scopes[current_scope.index()].strict != 0; }
  // Stack guard: false (after one "Nesting is too deep") when the native
  // stack is nearly exhausted; the caller then skips the node.
  [[gnu::always_inline]] bool enter_recursion(NodeId n) {
    if (stack_pointer() >= stack_limit) [[likely]]
      return true;
    return report_nesting_too_deep(n);
  }
  [[gnu::always_inline]] static uintptr_t stack_pointer() {
    // The stack pointer itself where it can be read: taking the frame
    // address makes every dispatcher set up a frame pointer.
#if defined(__x86_64__)
    uintptr_t sp;
    asm("mov %%rsp, %0" : "=r"(sp));
    return sp;
#else
    return uintptr_t(__builtin_frame_address(0));
#endif
  }
  [[gnu::noinline, gnu::cold]] bool report_nesting_too_deep(NodeId n);

  // ---- statements (statements.cpp) ----
  void visit_statement(NodeId n);
  // Visits a statement list. While one statement is visited, the next one's
  // record is fetched: it lies past the whole subtree of the one before.
  void visit_statement_list(ListRange list);
  // Starts loading the records and kinds of the subtree [lo, hi] (children
  // are stored before their parents): the root's and, as the walk reaches
  // the lowest nodes first, those of the 64 nodes from lo. A statement's
  // nested lists prefetch their own statements in turn. A fixed count of
  // lines, unrolled: a loop to the subtree's end mispredicted its exit on
  // nearly every statement, and the lines past a small subtree hold the
  // statements after it. Prefetches never fault; the addresses are formed
  // as integers.
  // Any ids may be given: a prefetch of an address past the arrays is
  // harmless, so the callers spend no tests on them.
  void prefetch_subtree(NodeId lo, NodeId hi) const {
    const uintptr_t records = uintptr_t(node_payloads);
    const uintptr_t kinds = uintptr_t(node_kinds);
    prefetch_line(reinterpret_cast<const void*>(records + uintptr_t(hi) * sizeof(NodeData)));
    prefetch_line(reinterpret_cast<const void*>(kinds + hi));
    const uintptr_t p = records + uintptr_t(lo) * sizeof(NodeData);
#pragma GCC unroll 16
    for (uint32_t j = 0; j < 16; ++j) prefetch_line(reinterpret_cast<const void*>(p + 64 * j));
    const uintptr_t k = kinds + lo;
    prefetch_line(reinterpret_cast<const void*>(k));
    prefetch_line(reinterpret_cast<const void*>(k + 64));
  }
  // A prefetch the compiler keeps: it deletes a loop of __builtin_prefetch
  // calls as a loop without effects.
  static void prefetch_line(const void* a) {
#if defined(__x86_64__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(a)));
#else
    __builtin_prefetch(a);
#endif
  }
  // Per-kind routines stay out of line: every level of nesting pays for the
  // dispatcher's frame, which must stay small.
  void visit_statement_inner(NodeId n);
  [[gnu::noinline]] void visit_simple_statement(NodeId n);
  [[gnu::noinline]] void visit_expression_statement(NodeId n);
  [[gnu::noinline]] void visit_return_statement(NodeId n);
  [[gnu::noinline]] void visit_if_statement(NodeId n);
  [[gnu::noinline]] void visit_while_statement(NodeId n);
  [[gnu::noinline]] void visit_try_statement(NodeId n);
  [[gnu::noinline]] void visit_for_statement(NodeId n);
  [[gnu::noinline]] void visit_with_statement(NodeId n);
  [[gnu::noinline]] void visit_labelled_statement(NodeId n);
  [[gnu::noinline]] void visit_export_assignment(NodeId n);
  void visit_for_init(NodeId n);
  [[gnu::noinline]] void visit_for_in_of(NodeId n, bool is_of);
  [[gnu::noinline]] void visit_switch(NodeId n);
  [[gnu::noinline]] void visit_import_declaration(NodeId n);
  [[gnu::noinline]] void visit_export_named(NodeId n);
  [[gnu::noinline]] void visit_export_default(NodeId n);
  [[gnu::noinline]] void visit_export_all(NodeId n);
  void visit_export_specifier(NodeId spec, const node::ExportNamedDeclaration& decl, NodeId decl_node);
  [[gnu::noinline]] void visit_export_as_namespace(NodeId n);
  void visit_import_attributes(ListRange list);
  [[gnu::noinline]] void visit_string_leaf(NodeId n);
  void visit_for_in_of_head(NodeId left);

  // ---- expressions (expressions.cpp) ----
  // Identifiers are the most common expression and never nest: each call
  // site tests for them itself (its own branch, predicted for that site) and
  // records them without a guard or a dispatch.
  // Literal leaves (this, strings, numbers, booleans, null, bigints) are
  // the next most common: they go to their routine by a direct call, not
  // through the dispatcher's jump. Leaves need no stack guard, and no check
  // of theirs reads node_stack, so they are not pushed either.
  // Member and call expressions, then binary and logical ones, come next:
  // a direct call each (their walkers hold the stack guard), which the
  // dispatcher's one jump, shared by every other kind, predicted worse.
  [[gnu::always_inline]] void visit_expression(NodeId n) {
    const NodeKind k = kind(n);
    if (k == NodeKind::IdentifierReference) return visit_identifier_reference(n);
    if (is_literal_leaf(k)) return visit_literal_leaf(n, k);
    if (is_member_or_call(k)) return visit_chain(n, k);
    if (is_binary_or_logical(k)) return visit_binary_chain(n);
    visit_expression_inner(n, k);
  }
  static constexpr bool is_binary_or_logical(NodeKind k) {
    static_assert(uint8_t(NodeKind::LogicalExpression) - uint8_t(NodeKind::BinaryExpression) == 1);
    return uint8_t(uint8_t(k) - uint8_t(NodeKind::BinaryExpression)) <= 1;
  }
  static constexpr bool is_member_or_call(NodeKind k) {
    static_assert(uint8_t(NodeKind::CallExpression) - uint8_t(NodeKind::MemberExpression) == 1);
    return uint8_t(uint8_t(k) - uint8_t(NodeKind::MemberExpression)) <= 1;
  }
  static constexpr bool is_literal_leaf(NodeKind k) {
    static_assert(uint8_t(NodeKind::NullLiteral) - uint8_t(NodeKind::ThisExpression) == 5);
    return uint8_t(uint8_t(k) - uint8_t(NodeKind::ThisExpression)) <= 5;
  }
  [[gnu::noinline]] void visit_literal_leaf(NodeId n, NodeKind k);
  // The dispatch on every other expression kind, behind the stack guard:
  // every case tail-calls its kind's routine, so that it keeps no frame.
  [[gnu::noinline]] void visit_expression_inner(NodeId n, NodeKind k);
  [[gnu::noinline]] void visit_leaf_expression(NodeId n);
  [[gnu::noinline]] void visit_numeric_literal(NodeId n);
  [[gnu::noinline]] void visit_regexp_literal(NodeId n);
  [[gnu::noinline]] void visit_conditional_expression(NodeId n);
  [[gnu::noinline]] void visit_unary_expression(NodeId n);
  [[gnu::noinline]] void visit_update_expression(NodeId n);
  [[gnu::noinline]] void visit_array_expression(NodeId n);
  [[gnu::noinline]] void visit_spread_element(NodeId n);
  [[gnu::noinline]] void visit_sequence_expression(NodeId n);
  [[gnu::noinline]] void visit_new_expression(NodeId n);
  [[gnu::noinline]] void visit_await_expression(NodeId n);
  [[gnu::noinline]] void visit_yield_expression(NodeId n);
  [[gnu::noinline]] void visit_import_expression(NodeId n);
  [[gnu::noinline]] void visit_ts_type_assertion(NodeId n);
  [[gnu::noinline]] void visit_ts_instantiation_expression(NodeId n);
  void visit_identifier_reference(NodeId n);
  [[gnu::noinline]] void visit_identifier_reference_growing(NodeId n);
  [[gnu::always_inline]] inline void record_identifier_reference(NodeId n);
  // The identifier checks, for a name of a length one of them can meet.
  [[gnu::noinline]] void check_identifier_reference(NodeId n, StringRef name_ref);
  [[gnu::noinline]] void visit_arrow(NodeId n);
  [[gnu::noinline]] void visit_assignment(NodeId n);
  [[gnu::always_inline]] inline void visit_arguments(ListRange args);
  // One call argument or array element: a spread or an expression.
  [[gnu::always_inline]] inline void visit_argument(NodeId a);
  [[gnu::noinline]] void visit_object_expression(NodeId n);
  void visit_template_quasis(ListRange quasis);
  [[gnu::noinline]] void visit_template_literal_key(NodeId n);
  void visit_template_literal_type(NodeId n);
  void visit_type_assertion_type(NodeId type);
  [[gnu::noinline]] void visit_chain(NodeId n, NodeKind k);
  [[gnu::always_inline]] inline void visit_name_member(NodeId member, NodeId object, ReferenceContext incoming);
  [[gnu::always_inline]] inline bool is_name_member(const node::MemberExpression& m) const;
  [[gnu::noinline]] void visit_binary_chain(NodeId n);
  void record_member_assignment(NodeId assignment, NodeId target);
  void check_arguments_in_class_init(NodeId ident);
  void visit_type_arguments_node(NodeId n);

  // ---- patterns (patterns.cpp) ----
  void visit_pattern(NodeId n);
  void visit_array_pattern(NodeId n);
  void visit_object_pattern(NodeId n);
  void visit_pattern_property(NodeId n);
  void visit_pattern_rest(NodeId rest, ReferenceContext incoming);
  void visit_simple_assignment_target(NodeId n);
  void check_target_eval_arguments(NodeId update);
  void check_assignment_pattern_eval_arguments(NodeId assignment);

  // ---- declarations and functions (declarations.cpp, functions.cpp) ----
  void visit_declaration(NodeId n);
  void visit_variable_declaration(NodeId n);
  [[gnu::noinline]] void check_using_declaration(NodeId n, uint8_t declaration_kind);
  void visit_type_alias(NodeId n);
  void visit_enum(NodeId n);
  void visit_global_augmentation(NodeId n);
  void visit_import_equals(NodeId n);
  bool is_top_level_ambient_module_body(size_t position) const;
  void visit_function(NodeId n);
  void check_function_position(NodeId n, bool enclosing_strict);
  void visit_type_parameter_declaration(NodeId n);
  void visit_ts_type_parameter(NodeId n);
  void visit_ts_type_annotation(NodeId n);
  // True when every parameter is a plain name (no default, pattern,
  // annotation or decorator) and there is no rest: the list holds no expression.
  bool visit_formal_parameters(NodeId n);
  void visit_parameter(NodeId n);
  void visit_formal_parameter(NodeId n);
  void visit_formal_parameter_rest(NodeId n);
  void visit_decorator(NodeId n);
  // Most parameters and members have no decorators: no call for them.
  void visit_decorators(ListRange list) {
    if (!list.empty()) visit_decorator_list(list);
  }
  void visit_decorator_list(ListRange list);
  bool pattern_contains_expression(NodeId n) const;
  void visit_class(NodeId n);
  void visit_class_member(NodeId member);
  void visit_member_key(NodeId key, bool type_query);

  // ---- binder (binder.cpp, redeclaration.cpp) ----
  void declare_binding_identifier(NodeId n);
  // Whether choose_target can only answer Plain with no checked symbol.
  bool plain_target_only(uint32_t includes) const;
  // A binding whose name its plain scope's map lacks (`slot`: where the probe ended).
  [[gnu::noinline]] void declare_fresh_binding(NodeId n, StringRef ref, const Name& name, uint32_t slot);
  // Its records and insert, once the checks are done.
  [[gnu::always_inline]] inline void finish_fresh_binding(NodeId n, StringRef ref, const Name& name, ScopeId scope,
                                                   uint32_t flags, uint32_t slot);
  // Every other binding: the checks, the target, the general declaring steps.
  [[gnu::noinline]] void declare_bound_name(NodeId n, StringRef ref, const Name& name);
  // A scope map that reaches this many names is grown at once to the size
  // its body suggests, instead of doubling step by step (each step re-places
  // every name); returns where the name now goes.
  static constexpr uint32_t kPresizeAt = 48;
  [[gnu::noinline]] uint32_t presize_scope_map(ScopeId scope, ScopeNameMap& map, const Name& name, uint32_t slot);
  // The early errors of a binding name, in order; computes the target into
  // `target` when the redeclaration check runs (unless `fresh_plain`, where
  // it is given) and says whether it did.
  bool check_binding_identifier(NodeId n, const Name& name, Target& target, bool fresh_plain);
  // Records a var declared below its var scope in each scope it passed.
  void record_hoisted_var(DeclarationId d, const Name& name);
  // Whether a declaration of `flags` in `scope` is such a var.
  bool is_hoisted_var(uint32_t flags, ScopeId scope) const {
    return (flags & 0x18001u) == SymbolFlags::FunctionScopedVariable && scope != current_scope;
  }
  Target choose_target(const Name& name);
  DeclarationId declare_binding(const DeclarationRequest& r, const Target& t);
  struct Declared {
    DeclarationId declaration;
    SymbolId symbol;
  };
  // Joins `existing` (merging its flags unless they meet the excludes) or
  // creates a symbol, and appends the declaration; names no scope.
  Declared declare_symbol(const DeclarationRequest& r, SymbolId existing, bool record_node);
  DeclarationId declare_default_export(const DeclarationRequest& r, bool record_node);
  DeclarationId declare_export_table_member(ExportTableId table, ScopeId declaration_scope, ScopeId binding_scope,
                                            DeclarationRequest r, SymbolId existing);
  void index_symbol_name(const DeclarationRequest& r, SymbolId symbol);
  uint32_t declaration_flags(uint32_t includes, bool export_table) const;
  // A new record at the end of a symbol, declaration or reference table, for its
  // caller to fill field by field: a record built in a temporary is packed
  // in vector registers first, several instructions per field.
  // The id limit is tested only when the table is full: a length of 2^32 - 1
  // is always its capacity.
  template <class T>
  [[gnu::always_inline]] static T& append_record(ArenaVec<T>& table) {
    if (table.len == table.cap) [[unlikely]] {
      if (table.len == 0xFFFFFFFFu) throw_limit("length exceeds index type range");
      table.grow_to(uint64_t(table.len) + 1);
    }
    return table.data[table.len++];
  }
  // Inline: the fresh-binding road appends one per binding.
  DeclarationId append_declaration(SymbolId symbol, ScopeId scope, NodeId node, uint32_t flags) {
    const DeclarationId d = DeclarationId::of_index(symbol_declarations.len);
    Declaration& r = append_record(symbol_declarations);
    r.symbol = symbol;
    r.scope = scope;
    r.node = node;
    r.flags = flags;
    if (is_ts()) note_scoped_declaration(symbol, scope, node, flags);
    return d;
  }
  SymbolId append_symbol(uint32_t start, uint32_t end, uint32_t flags, ScopeId scope, const Name& name,
                         const SymbolId* known_entry = nullptr);
  // The record append_symbol leaves, its next declaration the first; inline
  // for the fresh-binding road.
  [[gnu::always_inline]] SymbolId push_symbol_record(uint32_t start, uint32_t end, uint32_t flags) {
    const SymbolId s = SymbolId::of_index(symbols.len);
    Symbol& r = append_record(symbols);
    r.first_declaration = DeclarationId::of_index(symbol_declarations.len);
    r.name_start = start;
    r.name_end = end;
    r.flags = flags;
    return s;
  }
  void add_merged(SymbolId s, DeclarationId d);
  const DeclarationList& merged_of(SymbolId s) const;
  void union_symbols(SymbolId a, SymbolId b);
  uint32_t merge_declaration_flags(uint32_t flags, SymbolId s, ScopeId filter) const;
  SymbolId find_scope_symbol(SymbolId found, ScopeId scope, const Name& name);
  SymbolId lookup_export_name(ExportTableId table, const Name& name);
  ExportTableId export_table_for_symbol(SymbolId owner);
  void record_export_name(ExportTableId table, const Name& name, SymbolId symbol, uint8_t recorded_as, uint32_t flags);
  bool symbol_declared_in_scope(SymbolId s, ScopeId scope) const;
  // A scope's map lives in its record: a reference to it lasts until the
  // next scope is pushed. Its lookups read names through the symbols.
  struct ScopeNames {
    ScopeNameMap& map;
    SymbolKeys keys;
    ScopeNameMap::Probe probe(const Name& n) { return map.probe(n, keys); }
    SymbolId* find(const Name& n) { return map.find(n, keys); }
    void set(Arena& a, const Name& n, SymbolId v) { map.set(a, n, v, keys); }
    template <class F>
    void for_each(F&& f) const {
      map.for_each(f, keys);
    }
  };
  ScopeNames name_map(ScopeId s) { return ScopeNames{scopes[s.index()].names, SymbolKeys{this}}; }
  NameMap<DeclarationId>*& lazy_map(ScopeId s) { return scopes[s.index()].lazy; }
  NameMap<DeclarationId>* lazy_map(ScopeId s) const { return scopes[s.index()].lazy; }
  // The text of a name: a view of the source for the common unescaped name,
  // the string pool otherwise.
  std::string_view text_of(StringRef r) const {
    if (r.end <= source_len && r.start <= r.end) [[likely]]
      return std::string_view(source_bytes + r.start, r.end - r.start);
    return ast.text(r);
  }
  Name name_of(StringRef r) const {
    // A name with 16 source bytes from its start is hashed from two word loads.
    if (r.start <= r.end && r.end <= source_len && source_len - r.start >= 16) [[likely]]
      return Name::of_readable16(std::string_view(source_bytes + r.start, r.end - r.start));
    return Name::of(text_of(r));
  }
  // Starts loading a binding's name bytes: the source text is long out of
  // cache when the walk reaches it, and the children visited in between hide
  // the miss.
  // Only a prefetch: an absent (or out-of-range) id starts nothing, and the
  // one range test covers the kind and the payload.
  void prefetch_binding_name(NodeId n) const {
    if (n >= node_count || node_kinds[n] != NodeKind::BindingIdentifier) return;
    const StringRef r = payload<node::BindingIdentifier>(n).name;
    if (r.start < source_len) __builtin_prefetch(source_bytes + r.start);
  }
  // The name of an identifier-like node (every such kind keeps it in words 0, 1).
  std::string_view node_string_of(NodeId n) const;
  Reference& push_reference(NodeId ident, StringRef name, ReferenceKind kind, uint8_t flags);
  // push_reference's body, inline for the identifier visitor (one call per
  // identifier read or written).
  [[gnu::always_inline]] Reference& append_reference(NodeId ident, ReferenceKind k, uint8_t flags) {
    // Word by word into the slot: a record copied from a temporary is
    // packed in vector registers first.
    Reference& r = append_record(references);
    r.node_and_kind = ident | uint32_t(k) << Reference::kIdBits;
    r.scope_and_flags = current_scope.raw | uint32_t(flags & ReferenceFlags::ReadWrite) << Reference::kScopeBits;
    return r;
  }

  // Redeclaration checks.
  struct RedeclarationRequest {
    TargetMode mode;
    ScopeId declaration_scope;
    ScopeId scope;
    uint32_t flags;
    uint32_t excludes;
    const Name* name;
    NodeId node;
    SymbolId local_symbol;
    SymbolId check_symbol;
    SymbolId default_symbol;
    NodeId default_node;
    uint32_t default_flags;
  };
  void check_redeclaration(const RedeclarationRequest& r);
  // The part of the check that reads no candidate symbol: hoisted vars, the
  // scopes a var passes, and the parameter or catch scope above a body.
  // `lazy_scope`: the scope whose hoisted vars a lexical name meets.
  void check_enclosing_redeclaration(ScopeId lazy_scope, ScopeId scope, uint32_t flags, uint32_t excludes,
                                     const Name& name, NodeId node);
  // Whether that check can find anything for a binding that is new in its
  // scope: parameters and vars declared in their var scope itself meet none
  // of its rules, and the others only a name that one of the maps it reads
  // may hold, which their filters answer without reading a slot (most
  // bindings). The check itself stays the judge of the rest.
  bool enclosing_redeclaration_possible(ScopeId scope, uint32_t flags, uint32_t excludes, const Name& name) const {
    constexpr uint32_t fsv = SymbolFlags::FunctionScopedVariable;
    if (!scope) return true;
    if (excludes & fsv) {
      if (const NameMap<DeclarationId>* lazy = lazy_map(scope); lazy && lazy->may_contain(name)) return true;
    }
    if (flags & fsv) {
      if (flags & (SymbolFlags::Parameter | SymbolFlags::CatchParameter)) return false;
      for (ScopeId t = current_scope; t && t != scope; t = scopes[t.index()].parent)
        if (scopes[t.index()].names.may_contain(name)) return true;
      return false;
    }
    // Only a function body or a catch clause's block looks at its parent.
    const Scope& sc = scopes[scope.index()];
    return (sc.kind == ScopeKind::FunctionBody || sc.kind == ScopeKind::Block) && sc.parent &&
           scopes[sc.parent.index()].names.may_contain(name);
  }
  void check_cross_scope_redeclaration(const RedeclarationRequest& r) { check_redeclaration(r); }
  bool exported_local_conflict(ScopeId scope, uint32_t new_flags, SymbolId symbol);
  bool has_concrete_class_declaration(SymbolId s, ScopeId filter) const;
  bool duplicate_parameter_allowed() const;
  void report_redeclaration(std::string_view name, NodeId new_node, NodeId earlier_node, uint32_t earlier_flags);
  [[gnu::noinline]] void note_scoped_declaration(SymbolId s, ScopeId scope, NodeId node, uint32_t flags);

  // ---- statement, module item, expression and class checks ----
  void check_unlabelled_jump(NodeId node, bool is_break);
  NodeId find_label_target(std::string_view name, bool& crossed) const;
  enum class OperatorPlace : uint8_t { Allowed, Misplaced, StaticBlock, Parameters };
  OperatorPlace operator_place(bool is_await) const;
  bool super_property_allowed() const;
  void report_undeclared_private(NodeId private_identifier);
  // Whether a class body on node_stack declares the private name.
  bool private_name_in_scope(std::string_view name);
  void visit_jsx_expression_container(NodeId container);
  void visit_jsx_attributes(ListRange attributes);
  void annex_b_hoisting();
  // Truncates node_stack back to its length on entry (a chain of nodes
  // pushed in a loop is popped at once).
  class [[nodiscard]] NodeStackMark {
   public:
    explicit NodeStackMark(SemanticBuilder& b) : b_(b), len_(b.node_stack.size()) {}
    ~NodeStackMark() { b_.node_stack.resize(len_); }
    NodeStackMark(const NodeStackMark&) = delete;
    NodeStackMark& operator=(const NodeStackMark&) = delete;

   private:
    SemanticBuilder& b_;
    size_t len_;
  };
  // Adds a class body's private names before its members are visited and
  // takes them back when the body is popped.
  class [[nodiscard]] PrivateNameFrame {
   public:
    PrivateNameFrame(SemanticBuilder& b, NodeId body);
    ~PrivateNameFrame();
    PrivateNameFrame(const PrivateNameFrame&) = delete;
    PrivateNameFrame& operator=(const PrivateNameFrame&) = delete;

   private:
    SemanticBuilder& b_;
    uint32_t mark_;
  };

  // ---- early checks (statement_checks.cpp, module_item_checks.cpp,
  // expression_checks.cpp, classes.cpp) and JSX (jsx.cpp). The checks stay out
  // of line: inlined into the recursive visitors they would widen every frame
  // of a deep walk; the hot ones keep an inline first-byte filter. ----
  // Runs for every string literal: any escape makes the value shorter than
  // the text between the quotes, so a literal whose value is as long has
  // none and is not scanned.
  void check_strict_octal_escape(NodeId string) {
    // Only strict code outside types reports: tested first. The literal's
    // raw range (its token, as the span) is in the payload the walk reads
    // anyway; the span array is cold and read for a reported literal only.
    if (!(checks & CheckMask::StrictOctalEscape) || default_reference_context.kind == ReferenceKind::Type ||
        !current_strict())
      return;
    const node::StringLiteral lit = payload<node::StringLiteral>(string);
    if (lit.raw_end - lit.raw_start != lit.value.size() + 2) scan_strict_octal_escape(string, ast.nodes.span(string));
  }
  [[gnu::noinline]] void scan_strict_octal_escape(NodeId string, Span sp);
  // Runs for every numeric literal: only a leading 0 followed by a digit
  // (a legacy form) goes on to the strictness test.
  void check_strict_numeric_literal(NodeId number) {
    // As above: strict code only, and the raw range from the payload; the
    // source bytes (cold) only for a literal of two characters or more.
    if (!(checks & CheckMask::StrictNumericLiteral) || default_reference_context.kind == ReferenceKind::Type ||
        !current_strict())
      return;
    const node::NumericLiteral lit = payload<node::NumericLiteral>(number);
    if (uint64_t(lit.raw_start) + 2 <= lit.raw_end && lit.raw_end <= source_len &&
        source_bytes[lit.raw_start] == '0' && uint8_t(source_bytes[lit.raw_start + 1] - '0') <= 9)
      report_strict_numeric_literal(number, ast.nodes.span(number));
  }
  [[gnu::noinline]] void report_strict_numeric_literal(NodeId number, Span sp);
  void check_regexp_literal(NodeId regexp, std::string_view pattern, Span pattern_span, std::string_view flags,
                            Span flags_span);
  // Runs for every identifier: only a name whose length and first byte
  // match one of the nine words goes on to the full comparison.
  void check_strict_reserved_word(std::string_view name, NodeId node, std::string_view role) {
    // The first and last bytes of the words of each length, read from a
    // table rather than through a jump on the (unpredictable) length: let;
    // yield; static, public; package, private; interface, protected;
    // implements. A length without words has zero bytes, which no name
    // holds (and the report compares whole words anyway). The last byte is
    // on the line the first one brought in: many names share a word's
    // length and first letter (`symbol`, `parent`), few its last one too.
    static constexpr char kEnds[16][2][2] = {{}, {}, {}, {{'l', 't'}, {'l', 't'}}, {}, {{'y', 'd'}, {'y', 'd'}},
                                             {{'s', 'c'}, {'p', 'c'}}, {{'p', 'e'}, {'p', 'e'}}, {},
                                             {{'i', 'e'}, {'p', 'd'}}, {{'i', 's'}, {'i', 's'}}};
    const size_t n = name.size();
    if (n - 1 >= 15) return;
    const char c = name[0];
    const char e = name[n - 1];
    if (((c == kEnds[n][0][0]) & (e == kEnds[n][0][1])) | ((c == kEnds[n][1][0]) & (e == kEnds[n][1][1])))
      report_strict_reserved_word(name, node, role);
  }
  [[gnu::noinline]] void report_strict_reserved_word(std::string_view name, NodeId node, std::string_view role);
  [[gnu::noinline]] void report_reserved_await(NodeId node, std::string_view message);
  [[gnu::noinline]] void check_duplicate_export_name(std::string_view name, NodeId node);
  [[gnu::noinline]] void check_module_item_position(NodeId node, std::string_view statement_text, std::string_view declaration_text);
  [[gnu::noinline]] void check_duplicate_import_attributes(ListRange attributes);
  [[gnu::noinline]] void check_export_assignment_expression(NodeId expression);
  [[gnu::noinline]] void check_private_in_expression(NodeId binary);
  [[gnu::noinline]] void check_delete_operand(NodeId unary);
  [[gnu::noinline]] void check_duplicate_proto(NodeId object);
  // Runs for every member expression: only `super.x` and `o.#x` go on.
  void check_member_expression(NodeId member) {
    const node::MemberExpression m = payload<node::MemberExpression>(member);
    if (kind(m.object) == NodeKind::Super || (!m.computed && kind(m.property) == NodeKind::PrivateIdentifier))
      report_member_expression(member);
  }
  [[gnu::noinline]] void report_member_expression(NodeId member);
  void check_super_call(NodeId call) {
    if (kind(payload<node::CallExpression>(call).callee) == NodeKind::Super) report_super_call(call);
  }
  [[gnu::noinline]] void report_super_call(NodeId call);
  [[gnu::noinline]] void check_await_expression(NodeId await);
  [[gnu::noinline]] void check_yield_expression(NodeId yield);
  // Runs for every assignment in strict code: only names and patterns go on.
  void check_pattern_eval_arguments(NodeId target) {
    static_assert(uint8_t(NodeKind::ObjectPattern) - uint8_t(NodeKind::AssignmentPattern) == 3);
    if (target == NO_NODE) return;
    const NodeKind k = kind(target);
    if (k == NodeKind::IdentifierReference ||
        uint8_t(uint8_t(k) - uint8_t(NodeKind::AssignmentPattern)) <= 3)  // defaults, rests, array and object patterns
      scan_pattern_eval_arguments(target);
  }
  [[gnu::noinline]] void scan_pattern_eval_arguments(NodeId target);
  [[gnu::noinline]] void check_for_in_of_declaration(NodeId left, bool is_for_in);
  [[gnu::noinline]] void check_for_await(NodeId for_of);
  [[gnu::noinline]] void check_with_statement(NodeId with);
  [[gnu::noinline]] void check_duplicate_default_clause(NodeId switch_statement);
  [[gnu::noinline]] void check_duplicate_label(NodeId labeled);
  [[gnu::noinline]] void check_break_target(NodeId break_statement);
  [[gnu::noinline]] void check_continue_target(NodeId continue_statement);
  [[gnu::noinline]] void check_class_body(NodeId class_node, NodeId body);
  [[gnu::noinline]] void visit_label_identifier(NodeId label);
  [[gnu::noinline]] void record_jsx_tag_reference(NodeId name);
  // Visitors of TypeScript types, signatures and namespaces: they walk their
  // children so that scopes and bindings beneath are right, nothing more yet.
  void visit_ts_type(NodeId n);
  void visit_ts_type_arguments(NodeId n);
  void check_tuple_optional_label(NodeId n);
  void check_tuple_rest_label(NodeId n);
  void visit_ts_entity_name(NodeId n);
  void visit_ts_function(NodeId n);
  void visit_ts_interface_declaration(NodeId n);
  void visit_ts_index_signature(NodeId n);
  void visit_ts_type_other(NodeId n);
  void visit_ts_type_spine(NodeId n);
  // One type kind each, out of line so that the dispatcher's frame stays small.
  [[gnu::noinline]] void visit_ts_type_reference(NodeId n);
  [[gnu::noinline]] void visit_ts_type_query(NodeId n);
  [[gnu::noinline]] void visit_ts_literal_type(NodeId n);
  [[gnu::noinline]] void visit_ts_template_literal_type(NodeId n);
  [[gnu::noinline]] void visit_ts_type_list(NodeId n);
  [[gnu::noinline]] void visit_ts_tuple_type(NodeId n);
  [[gnu::noinline]] void visit_ts_optional_type(NodeId n);
  [[gnu::noinline]] void visit_ts_rest_type(NodeId n);
  [[gnu::noinline]] void visit_ts_infer_type(NodeId n);
  [[gnu::noinline]] void visit_ts_type_predicate(NodeId n);
  [[gnu::noinline]] void visit_ts_type_literal(NodeId n);
  [[gnu::noinline]] void visit_ts_mapped_type(NodeId n);
  void visit_conditional_type_rest(NodeId n);
  void visit_ts_import_type(NodeId n);
  void visit_ts_signature(NodeId n, NodeId type_parameters, NodeId this_parameter, NodeId params, NodeId return_type);
  void visit_ts_this_parameter(NodeId n);
  void visit_ts_signature_key(NodeId key, bool computed);
  void install_signature_parameter_context(ScopeId scope);
  void visit_ts_signature_member(NodeId m);
  void visit_ts_method_signature(NodeId n);
  void walk_type_subtree(NodeId n);
  void visit_ts_module_declaration(NodeId n);
  [[gnu::noinline]] void bind_ts_module_declaration(NodeId n, bool string_name);
  [[gnu::noinline]] void check_ts_module_declaration_position(NodeId n, bool string_name);
  void visit_ts_module_block(NodeId n);

  // ---- namespaces (namespaces.cpp) ----
  // A body's declaring statements for one name, in statement order: a list
  // threaded through instance_declarers (1-based next, 0 ends).
  struct BodyNames {
    uint32_t head = 0;  // 0-based index of the first entry
    uint32_t tail = 0;
  };
  struct Declarer {
    NodeId statement;
    uint32_t next;
  };
  // A link of the chain of enclosing bodies, innermost first (next 1-based, 0 ends).
  struct ChainLink {
    NodeId body;
    uint32_t next;
  };
  struct InstanceMemo {
    uint8_t state;       // 0, 1, 2, or 255 while computed
    uint8_t clean;       // read no in-progress entry: valid for every binding
    uint32_t generation; // the binding that computed it
  };
  // One module declaration whose state is being computed, resumable where it
  // waits for another.
  struct InstanceFrame {
    enum Phase : uint8_t { Start, Statements };
    NodeId node = NO_NODE;
    uint32_t chain = 0;       // the node's chain; its body's once the statements are walked
    Phase phase = Start;
    bool tainted = false;     // read an in-progress or tainted entry
    uint8_t acc = 0;          // combined state of the statements so far
    ListRange statements{};
    uint32_t next_statement = 0;
    uint32_t need_chain = 0;  // chain of the declaration waited for
    // Export-list cursor: specifier, chain link, declaring statement.
    uint32_t spec = 0;
    bool spec_started = false;
    bool searching_program = false;
    bool body_found = false;
    uint32_t link = 0;
    uint32_t declarer = 0;    // 1-based into instance_declarers
    uint8_t body_acc = 0;
    uint8_t list_acc = 0;
    void reset_export_cursor() {
      spec = 0;
      spec_started = false;
      list_acc = 0;
    }
  };
  struct StepResult {
    bool done;
    uint8_t state;
    NodeId need;
    uint32_t need_chain;
  };
  struct PartRedeclaration {
    Name name;
    NodeId node;
    ScopeId scope;
    uint32_t flags;
    uint32_t excludes;
    SymbolId existing;
  };
  bool statement_declares_name(NodeId statement, std::string_view name) const;
  NameMap<BodyNames>* body_name_index(NodeId body);
  uint32_t extend_chain(NodeId body, uint32_t chain);
  bool memo_state(NodeId node, uint8_t& state, bool& tainted);
  InstanceState namespace_instance_state(NodeId node);
  InstanceState module_declaration_instance_state(NodeId node, uint32_t chain);
  StepResult instance_step(InstanceFrame& fr);
  bool statement_state(InstanceFrame& fr, NodeId statement, uint8_t& out, NodeId& need);
  bool export_list_state(InstanceFrame& fr, ListRange specifiers, uint8_t& out, NodeId& need);
  bool collect_qualified_name_parts(NodeId name, HeapVec<NodeId>& parts, NodeId& leftmost) const;
  bool namespace_exports_all(NodeId body) const;
  void set_instance_memo(NodeId node, InstanceMemo m) { instance_state_memo.find_or_insert(arena, node, m) = m; }
  void visit_jsx_element(NodeId n);
  void visit_jsx_fragment(NodeId n);
  void visit_jsx_child(NodeId n);
  void visit_jsx_name(NodeId name);

  // The alias pass and the reports of its findings (alias_pass.cpp).
  void run_alias_pass();
  void report_conflicting_export(NodeId specifier, NodeId other, bool duplicate);
  void report_type_only_import_alias(NodeId reference, NodeId specifier);

  void push_static(Span span, std::string_view message, DiagnosticExtras&& extras = {});
  void push_formatted(Span span, std::string_view tmpl, std::string_view arg, DiagnosticExtras&& extras = {});
  bool is_ts() const { return ts_lang; }
  // Checked reads of the node arrays through the builder's own copies of
  // their addresses (see node_kinds).
  NodeKind kind(NodeId n) const {
    if (n >= node_count) [[unlikely]]
      fatal("index out of bounds");
    return node_kinds[n];
  }
  template <NodePayload T>
  T payload(NodeId n) const {
    if (n >= node_count) [[unlikely]]
      fatal("index out of bounds");
    return T::decode(node_payloads[n]);
  }
  template <class B>
  B node_block(ExtraDataIndex at) const {
    return B::read(extra, at);
  }
  std::span<const NodeId> node_list(ListRange r) const { return list_view(extra, r); }
  Span span(NodeId n) const { return ast.span(n); }
  // The entry below the top of node_stack, or NO_NODE.
  NodeId parent_node(uint32_t depth = 1) const {
    return node_stack.size() > depth ? node_stack[node_stack.size() - 1 - depth] : NO_NODE;
  }

  // ---- state ----
  const Ast& ast;
  // The tree's dialect, kept here: asked per identifier, it would otherwise
  // cost a load through `ast` and three compares.
  const bool ts_lang;  // set by the constructor
  // The node arrays of the (unchanging) tree, kept here: read through `ast`,
  // every access would first load the tree's address again (after each
  // store the compiler cannot see past), one more load on the walk's
  // critical path of dependent reads.
  const NodeKind* const node_kinds = ast.nodes.kinds;
  const NodeData* const node_payloads = ast.nodes.data;
  const uint32_t node_count = ast.nodes.len;
  const ExtraData extra = ast.extra_data;  // a copy of the header, for the same reason
  const char* const source_bytes = ast.strings.source;  // the source text, for the same reason
  const uint64_t source_len = ast.strings.source_len;
  // The walk's own bump arena, released with the builder. Its one chunk is
  // sized from the tree and comes back from the thread's chunk cache on the
  // next call: appended to the tree's arena, the tables would take a fresh
  // block past the parse's last chunk, faulted in page by page on every call.
  Arena own_arena;
  Arena& arena;
  // Local export specifiers whose local names the entry checks after the
  // walk (statement visitor appends).
  HeapVec<NodeId> export_specifiers_to_check;
  // The only output, in the order pushed.
  DiagnosticList diagnostics;

  // Binder tables.
  HeapVec<NamespaceFrame> namespace_frames;          // namespace visitors push and pop
  bool has_source_module = false;                    // set once by the entry
  SourceModuleState source_module;                   // entry, then the default-export declarations
  ArenaVec<Symbol> symbols;                          // appended by the declaring steps
  IntMap<SymbolUnionNode> symbol_unions;             // union_symbols
  ArenaVec<Reference> references;                    // expression and statement visitors
  ArenaVec<Declaration> symbol_declarations;         // append_declaration
  IntMap<DeclarationList> merged_declarations;       // symbols with more than one declaration
  // What nodes opened or declared, as a sparse set: node_entity_index holds,
  // per node, the index of its entry in node_entity_slots, and an entry
  // counts only if the slot it names points back at the node. The index is
  // never cleared (the entry leaves it as the arena gives it, stale words of
  // an earlier call included), so the analysis touches no table line for the
  // many nodes that have no entity. A node set again takes a new slot: the
  // index names the newest, and the older one is never read.
  // Setting an entry only appends its slot: the index is brought up to date
  // on the first read after it (few nodes are ever read back), so each
  // binding and scope saves a store to a cold line of the index.
  // A scope's entry is its record itself (its node; its id from its
  // position), ordered among the slots by the slot count at its opening:
  // opening a scope appends nothing. An index word with kScopeEntry set
  // names a scope record instead of a slot.
  struct NodeEntitySlot {
    NodeId node;
    uint32_t word;
  };
  static constexpr uint32_t kScopeEntry = 0x80000000u;
  uint32_t* node_entity_index = nullptr;             // index_entity_slots indexes the new entries; never cleared
  ArenaVec<NodeEntitySlot> node_entity_slots;        // set_entity_word
  mutable uint32_t node_entity_indexed = 0;          // slots below it are in node_entity_index
  mutable uint32_t scope_entities_indexed = 0;       // scope records below it are in node_entity_index
  uint32_t entity_word(NodeId n) const {
    if (node_entity_indexed != node_entity_slots.len || scope_entities_indexed != scopes.len) [[unlikely]]
      index_entity_slots();
    const uint32_t i = node_entity_index[n];
    if (i & kScopeEntry) {
      const uint32_t s = i & ~kScopeEntry;
      if (s < scopes.len && scopes.data[s].node == n) return (uint32_t(NodeEntityKind::Scope) << 30) | (s + 1);
      return 0;
    }
    if (i < node_entity_slots.len && node_entity_slots.data[i].node == n) return node_entity_slots.data[i].word;
    return 0;
  }
  // Indexes the new slots and scope records in the order they were set, so
  // that a node's word names its newest entry.
  [[gnu::noinline]] void index_entity_slots() const {
    uint32_t i = node_entity_indexed;
    for (uint32_t s = scope_entities_indexed; s < scopes.len; ++s) {
      for (const uint32_t mark = scopes.data[s].entity_mark; i < mark; ++i)
        node_entity_index[node_entity_slots.data[i].node] = i;
      node_entity_index[scopes.data[s].node] = kScopeEntry | s;
    }
    for (; i < node_entity_slots.len; ++i) node_entity_index[node_entity_slots.data[i].node] = i;
    node_entity_indexed = node_entity_slots.len;
    scope_entities_indexed = scopes.len;
  }
  void set_entity_word(NodeId n, uint32_t w) { node_entity_slots.push(NodeEntitySlot{n, w}); }
  void set_entity_symbol(NodeId n, SymbolId s) { set_entity_word(n, (uint32_t(NodeEntityKind::Symbol) << 30) | s.index()); }
  ArenaVec<AnnexBCandidate> annex_b_candidates;      // function visitor
  NameMap<NameIndexEntry>* declaration_name_index_of(ScopeId s, bool create);
  IntMap<NameMap<NameIndexEntry>*> declaration_name_index;  // per scope
  ArenaVec<ExportTable> export_tables;               // export_table_for_symbol
  IntMap<ExportTableId> export_table_owners;         // export_table_for_symbol
  ArenaVec<ExportScope> export_scopes;               // entry, enum and global visitors
  ArenaVec<ScopeExportRange> scope_export_ranges;    // entry, enum visitor
  ArenaVec<PendingExportAlias> pending_export_aliases;  // export specifiers
  ArenaVec<ImportEqualsAlias> import_equals_aliases;    // import-equals visitor
  IntMap<SymbolId> type_parameter_redirects;         // type-parameter visitor
  IntMap<NameMap<SymbolId>*> redirected_type_parameters;  // declare_binding
  // Per (symbol, scope), TypeScript only: the meanings of its exported and of
  // its other declarations, and the merged flags and first node of all its
  // declarations there, kept up to date by append_declaration.
  struct ScopedDeclarations {
    uint8_t exported_meanings;
    uint8_t local_meanings;
    uint32_t flags;
    NodeId first_node;
  };
  IntMap<ScopedDeclarations> scoped_declarations;
  SymbolId global_augmentation_symbol;               // first global augmentation
  HeapVec<SymbolId> enum_owners;                     // enum visitor pushes and pops
  ArenaVec<MemberAssignment> member_assignments;     // assignment visitor, TypeScript only
  BindingContext binding_context;                    // declaring visitors, through BindingGuard

  PrivateNameTables private_names;    // PrivateNameFrame adds and takes back
  NameMap<NodeId> exported_names;     // check_duplicate_export_name: first exporting node
  NodeStack node_stack{own_arena};  // every visitor pushes its node and pops it
  ArenaVec<Scope> scopes;      // push_scope appends
  // The checks the analysis runs. A constant, so that every test of a check
  // folds away instead of loading the mask after each store the compiler
  // cannot see past.
  static constexpr uint64_t checks = DEFAULT_CHECK_MASK;
  ScopeId current_scope;       // moves with push_scope / pop_scopes_of_node
  uint32_t ts_module_block_depth = 0;  // namespace visitors
  ReferenceContext default_reference_context;  // type positions set and restore it
  ReferenceContext current_reference_context;  // reset by every visitor on entry
  uint8_t in_module_declaration_name = 0;

  uintptr_t stack_limit = 0;       // set by the constructor
  bool nesting_reported = false;   // the stack guard reports once
  // The parallel analysis this walk belongs to and where its hand-overs are
  // listed: MainWalk sets and clears them around the main walk, a job's
  // walk sets them for its fresh builder; null in a serial walk.
  ParallelWalk* parallel = nullptr;
  HeapVec<FunctionJob*>* handed_over = nullptr;
  int job_thread = 0;       // the walking thread's job store, set with them
  uint32_t job_level = 0;   // the nested jobs above this walk, set with them
  bool walked = false;             // run_walk has run
  HeapVec<uint64_t> type_work;     // the type walk's explicit stack, reused
  // Type argument lists of nested type references being visited (node << 32 |
  // next argument); set and emptied by visit_ts_type_reference.
  HeapVec<uint64_t> type_argument_work;
  // Signatures being visited along a chain of function-type return types,
  // with what their guards would restore; set and emptied by
  // visit_ts_signature.
  struct SignatureLevel {
    NodeId node;
    ReferenceContext type_saved;        // the type frame's saved default
    ReferenceContext annotation_saved;  // the return type annotation's saved default
    BindingContext binding_saved;
    bool has_annotation;  // the return type was entered in the loop
  };
  HeapVec<SignatureLevel> signature_work;

  // Namespace instance state (namespaces.cpp).
  IntMap<InstanceMemo> instance_state_memo;             // module_declaration_instance_state
  uint32_t instance_generation = 0;                     // bumped at each namespace binding
  IntMap<NameMap<BodyNames>*> instance_body_names;      // body_name_index, built once per body
  HeapVec<Declarer> instance_declarers;                 // body_name_index appends
  HeapVec<ChainLink> instance_chains;                   // extend_chain appends; links are lexical and kept
  IntMap<uint32_t> instance_body_links;                 // body -> its chain link from the namespace frames
  HeapVec<InstanceFrame> instance_frames;               // module_declaration_instance_state pushes and pops
  HeapVec<NodeId> name_parts;                           // dotted-name parts, visitor scratch
  HeapVec<SymbolId> part_symbols;                       // dotted-name part symbols, visitor scratch
  HeapVec<PartRedeclaration> namespace_redeclarations;  // dotted-name redeclarations, visitor scratch
};

inline std::string_view SymbolKeys::text(SymbolId s) const { return builder->symbol_name(s); }

}  // namespace ecma::sem
