#include <gtest/gtest.h>
#include "tests/semantic/semantic_helpers.h"
namespace ecma::test {
TEST(SemSmoke, Basic) {
  Analysed a = analyse("let a; let a; var b; var b; function f(x, x) {} const g = (y, y) => 1;");
  for (auto& s : a.described()) printf("%s\n", s.c_str());
}
}
