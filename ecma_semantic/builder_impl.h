// PROVISIONAL: the subset of the semantic builder that the early checks
// read, until the semantic core lands on this branch (then this file is
// replaced by the core's own).
#pragma once

#include <cstdint>
#include <string_view>

#include <tsl/robin_map.h>

#include "allocator/hash.h"
#include "allocator/heap.h"
#include "ecma_ast/ast.h"
#include "ecma_semantic/private_names.h"

namespace ecma::sem {

// Carries the state that the early checks share while they walk a syntax tree: the tree itself,
// the set of enabled checks, the scope table, the private-name tables and the diagnostics they
// append to. Each enumerator here is a bit position in the builder's 64-bit check set, not a mask,
// so values must stay below 64. A check asks for its bit first, then reads the tree and reports
// into the shared list.
enum class CheckMask : uint8_t {
  StrictOctalEscape = 0,
  StrictNumericLiteral = 1,
  RegExpLiteral = 2,
  StrictReservedWord = 3,
  ArgumentsInClassInitializer = 4,
  StrictEvalArgumentsBinding = 5,
  LetLexicalName = 6,
  Redeclaration = 7,
  PrivateNameIn = 8,
  StrictDeleteIdentifier = 9,
  DeletePrivate = 10,
  StrictEvalArgumentsAssignment = 11,
  DuplicateProto = 12,
  SuperAndPrivateMember = 13,
  SuperCall = 14,
  AwaitExpression = 15,
  YieldExpression = 16,
  UsingDeclaration = 19,
  DuplicateDefaultClause = 20,
  ForInOfDeclaration = 21,
  ForAwaitInStaticBlock = 22,
  BreakTarget = 23,
  ContinueTarget = 24,
  DuplicateLabel = 25,
  StrictWith = 26,
  FunctionDeclarationPosition = 27,
  UseStrictNonSimpleParameters = 28,
  DuplicateConstructor = 29,
  DuplicatePrivateName = 30,
  UndefinedExport = 31,
  ModuleItemPosition = 32,
  DuplicateImportAttribute = 33,
  DuplicateExport = 34,
  AbstractMethodBody = 35,
  ExportAssignmentExpression = 45,
  AwaitIdentifier = 46,
  StaticPrototype = 48,
};

enum class ReferenceKind : uint8_t { Value = 0, Type = 1, Namespace = 2, TypeQuery = 3, AnyMeaning = 4 };
struct ReferenceContext {
  ReferenceKind kind = ReferenceKind::Value;
  uint8_t flags = 1;
};

inline constexpr uint32_t SYMBOL_AMBIENT = 0x4000;

struct BindingContext {
  uint32_t scope = 1;
  uint32_t includes = 0;
  uint32_t excludes = 0;
  uint8_t ambient = 0;
  uint8_t export_context = 0;
};

struct Scope {
  NodeId node = NO_NODE;
  // Scope ids start at 1, so 0 can stand for no parent.
  uint32_t parent = 0;
  uint32_t link = 0;
  uint32_t var_scope = 0;
  uint8_t kind = 0;
  uint8_t strict = 0;
  uint8_t non_arrow_function = 0;
  uint8_t present = 1;
};

using ExportedNames = tsl::robin_map<std::string_view, NodeId, BytesHash, std::equal_to<std::string_view>,
                                     HeapAllocator<std::pair<std::string_view, NodeId>>>;

struct SemanticBuilder {
  const Ast& ast;
  DiagnosticList diagnostics;
  BindingContext binding_context;
  HeapVec<NodeId> node_stack;
  // Keys are views that do not own their bytes, so the text behind them must outlive the map.
  ExportedNames exported_names;
  // The open-name counts span nested class bodies and need paired enter and leave calls; the
  // per-category table is cleared for each body checked.
  PrivateNameTables private_names;
  HeapVec<Scope> scopes;  // index = ScopeId - 1
  // Zero leaves every check off, and check_class_body then returns before looking at members.
  uint64_t checks = 0;
  uint32_t current_scope = 1;
  uint32_t ts_module_block_depth = 0;
  ReferenceContext default_reference_context;
  ReferenceContext current_reference_context;

  explicit SemanticBuilder(const Ast& a) : ast(a) {}
  // DuplicateConstructor is 29, so this shifts bit 29 down to bit 0 and tests it.
  bool has_check(CheckMask bit) const { return (checks >> unsigned(bit)) & 1; }
  // Needs a scope already pushed: current_scope starts at 1, which reads index 0, while the table
  // starts empty.
  bool current_strict() const { return scopes[current_scope - 1].strict != 0; }
  bool in_ambient_context() const { return false; }
};

}  // namespace ecma::sem
