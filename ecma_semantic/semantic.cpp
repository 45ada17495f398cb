// Semantic analysis entry (no checks yet: see semantic.h).
#include "ecma_semantic/semantic.h"

namespace ecma {

DiagnosticList run_semantic_analysis(const Ast& ast) {
  (void)ast;
  return DiagnosticList();
}

}  // namespace ecma
