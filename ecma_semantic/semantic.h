// Semantic analysis entry: one walk over a finished tree that reports early
// errors and module export problems as diagnostics.
//
// Only the diagnostics leave it; the tables it builds live in the tree's
// arena and die with the call. The walk itself is not written yet: the entry
// point exists so that the parse driver's semantic switch is wired end to
// end, and it reports nothing.
#pragma once

#include "ecma_ast/ast.h"

namespace ecma {

// Diagnostics in the order the analysis finds them (not sorted).
DiagnosticList run_semantic_analysis(const Ast& ast);

}  // namespace ecma
