// Function bodies walked on parked threads beside the main walk.
//
// The analysis' only output is its diagnostics, and what a function's
// parameters and body report depends on the subtree and on a little of the
// walk's state where the function starts: the node stack, the chain of
// enclosing scopes (their kinds and strictness; a JavaScript body never
// reads or declares names outside its own function), the binding and
// reference contexts and the private names of enclosing class bodies. So
// the main walk hands large functions of JavaScript trees, that state
// copied, to a crew of parked threads, and goes on past them; each thread
// walks its functions with a builder of its own, and the main walk splices
// their diagnostics in where it would have reported them. If any walk's
// stack guard fires (the trees where serial and parallel depths could
// differ) or a thread fails, the whole analysis runs again serially.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "allocator/heap.h"
#include "ecma_ast/ast.h"

namespace ecma::sem {

class SemanticBuilder;

// One function handed over, with the walk's state at its parameters.
struct FunctionJob {
  // A scope of the enclosing chain; parent and var_scope are 1-based
  // positions in the chain (outermost first), 0 for none.
  struct ScopeCopy {
    NodeId node;
    uint32_t parent;
    uint32_t var_scope;
    uint8_t kind;
    uint8_t strict;
    uint8_t non_arrow_function;
    uint8_t present;
  };
  NodeId function = NO_NODE;
  bool declare_name = false;  // the function's name binds in its own scope
  uint32_t level = 0;         // the handing walk's level: 0 for the main walk
  uint32_t nodes = 0;         // the function's subtree, for its builder's tables
  HeapVec<NodeId> node_stack;  // the function on top
  HeapVec<ScopeCopy> scopes;   // the function's own scope last
  uint32_t binding_scope = 0;  // the binding context's scope, as a chain position
  uint32_t binding_includes = 0;
  uint32_t binding_excludes = 0;
  uint8_t binding_ambient = 0;
  uint8_t binding_export_context = 0;
  uint16_t current_context = 0;  // reference contexts, as context_word gives them
  uint16_t default_context = 0;
  uint8_t in_module_declaration_name = 0;
  uint32_t ts_module_block_depth = 0;
  HeapVec<std::string_view> private_names;  // the open class bodies' names, innermost last
  uintptr_t stack_budget = 0;  // the handing walk's native stack left before its guard
  // The diagnostic count of the walk that handed it over, when it did.
  size_t splice_at = 0;
  // Set by the walk that ran it: its diagnostics, the functions it handed
  // over in turn (in walk order), and whether the analysis must be redone.
  DiagnosticList diagnostics;
  HeapVec<FunctionJob*> handed_over;
  bool redo = false;
};

// What makes a tree and a function worth the hand-over, in nodes. The tests
// set them low to send every function through the crew.
struct ParallelWalkLimits {
  uint32_t min_tree = 65536;
  uint32_t min_function = 128;
  // Jobs hand over inner functions down to this many levels: enough for a
  // bundle's wrapper, a giant function in it and the functions in that.
  uint32_t max_levels = 4;
  // Whether a function must be large beside the state copied for it (see
  // worth_handing_over); the tests hand over small functions too.
  bool bounded_copies = true;
};
// Limits under which every tree stays on the calling thread.
inline ParallelWalkLimits serial_walk_limits() {
  ParallelWalkLimits l;
  l.min_tree = UINT32_MAX;
  return l;
}
ParallelWalkLimits parallel_walk_limits();
void set_parallel_walk_limits(ParallelWalkLimits limits);
// The functions handed over so far in this process (for the tests).
uint64_t handed_over_functions();

}  // namespace ecma::sem
