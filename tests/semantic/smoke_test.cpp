/*
 * Prints what the walk produces for a few small sources, first their diagnostics and then the
 * declaration and scope tables of one of them, for reading by eye; no output is compared with an
 * expected value.
 */
#include <gtest/gtest.h>
#include "tests/semantic/semantic_helpers.h"
namespace ecma::test {
TEST(SemSmoke, Basic) {
  for (const char* src : {"{ f((j, i) => 1); let i = j; }", "const p = function (a, b = null) {}; let x; const y = function(){ let x; }",
                          "class A {} export { A };", "f(function (a) {}); let a;", "const p = function (a) {}; let a;", "(function (a) {}); let a;", "f((a) => 1); let a;"}) {
    Analysed a = analyse(src);
    printf("== %s\n", src);
    for (auto& s : a.described()) printf("%s\n", s.c_str());
  }
}
}
namespace ecma::test {
TEST(SemSmoke, Debug) {
  Analysed a = analyse("(function (a) {}); let a;");
  auto& b = a.b();
  // Declarations are addressed by an index from 0, whereas the scope ids below run from 1 up to
  // and including the count.
  for (uint32_t i = 0; i < b.declaration_count(); ++i) {
    auto d = b.declaration(sem::DeclarationId::of_index(i));
    printf("decl %u sym %u scope %u node %u flags %x\n", i, d.symbol.index(), d.scope.raw, d.node, d.flags);
  }
  for (uint32_t i = 1; i <= b.scope_count(); ++i) printf("scope %u kind %d parent %u node %u\n", i, int(b.scope(sem::ScopeId{i}).kind), b.scope(sem::ScopeId{i}).parent.raw, b.scope(sem::ScopeId{i}).node);
}
}
