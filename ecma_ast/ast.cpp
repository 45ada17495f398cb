// The root assertion of the Ast.
#include "ecma_ast/ast.h"

#include <cstring>

namespace ecma {

void assert_root_is_program(const Ast& ast) {
  NodeKind k = ast.nodes.kind(ast.root_id());
  if (k == NodeKind::Program) [[likely]]
    return;
  // "AST root is not a program" with both kind names, built on the stack:
  // the process is about to stop and must not allocate.
  char msg[160];
  size_t n = 0;
  auto put = [&](std::string_view s) {
    size_t m = s.size() < sizeof(msg) - 1 - n ? s.size() : sizeof(msg) - 1 - n;
    std::memcpy(msg + n, s.data(), m);
    n += m;
  };
  put("AST root is not a program\n  left: ");
  put(node_kind_name(k));
  put("\n right: ");
  put(node_kind_name(NodeKind::Program));
  msg[n] = 0;
  fatal(msg);
}

}  // namespace ecma
