// Semantic analysis entry: one walk over a finished tree that builds scopes,
// symbols, declarations and references and reports early errors and module
// export problems as diagnostics.
//
// Only the diagnostics leave it; the tables it builds live in the tree's
// arena and die with the call.
#pragma once

#include "ecma_ast/ast.h"

namespace ecma {

// Diagnostics in the order the analysis finds them (not sorted).
DiagnosticList run_semantic_analysis(const Ast& ast);

}  // namespace ecma
