// TypeScript declarations, where today's parser builds them (its TypeScript
// grammar is partial: a source it cannot parse is skipped, not failed).
#include <gtest/gtest.h>

#include "tests/semantic/semantic_helpers.h"

namespace ecma::test {
namespace {

// Each row is analysed on its own as a module, so names reused between rows cannot clash. The
// expected result is the whole list of messages in order, not just the presence of one.
TEST(SemanticTypeScript, DeclarationsWhenParsed) {
  struct Row {
    const char* source;
    // Chosen per row because the dialect changes the grammar: in TSX a bare `<T>` would open an
    // element, so the generic arrow row needs the comma in `<T,>`.
    Lang lang;
    // Empty means the source must report nothing.
    std::vector<std::string> messages;
  } rows[] = {
      {"enum E { A = 1, B = A }", Lang::Ts, {}},
      {"enum E { A } enum E { B }", Lang::Ts, {}},
      {"const enum E { A } enum E { B }", Lang::Ts, {"Identifier 'E' has already been declared"}},
      {"type T = string; let T = 1;", Lang::Ts, {}},
      {"type T = string; type T = number;", Lang::Ts, {"Identifier 'T' has already been declared"}},
      {"interface I {} interface I {}", Lang::Ts, {}},
      {"export interface I {} interface I {}", Lang::Ts, {"Identifier 'I' has already been declared"}},
      {"var v; function v() {}", Lang::Ts, {"Identifier 'v' has already been declared"}},
      {"function f() {} class f {}", Lang::Ts, {"Identifier 'f' has already been declared"}},
      {"import x = require('y');", Lang::Ts, {}},
      {"namespace N { export const x = 1; }", Lang::Ts, {}},
      {"declare global { }", Lang::Ts, {}},
      {"global { }", Lang::Ts,
       {"Augmentations for the global scope should have 'declare' modifier unless they appear in already ambient context"}},
      {"function f(this: any, a: number): void {}", Lang::Ts, {}},
      {"class C { constructor(private constructor: number) {} }", Lang::Ts,
       {"A parameter property cannot be named 'constructor'"}},
      {"class C { constructor(private {a}: any) {} }", Lang::Ts, {"A parameter property must use an identifier binding"}},
      {"let x: Array<string> = [];", Lang::Ts, {}},
      {"let a = <T,>(x: T) => x;", Lang::Tsx, {}},
  };
  for (const Row& r : rows) {
    Analysed a = analyse(r.source, Options{SourceType::Module, r.lang});
    // A row with any parse diagnostic is passed over before its expectations are compared, so only
    // the semantic messages of cleanly parsed sources are checked.
    if (!a.parsed_result().parts.ok || a.parsed_result().diagnostic_count()) continue;
    EXPECT_EQ(a.messages(), r.messages) << r.source;
    // Scopes opened for enums, classes, functions or namespaces must all be closed again, leaving
    // the module scope current.
    EXPECT_EQ(a.b().current(), sem::MODULE_SCOPE) << r.source;
  }
}

TEST(SemanticTypeScript, ExportedConstGoesThroughTheModuleTable) {
  Analysed a = analyse("export const c = 1; export const c = 2;", Options{SourceType::Module, Lang::Ts});
  if (!a.parsed_result().parts.ok || a.parsed_result().diagnostic_count()) GTEST_SKIP() << "not parsed yet";
  // The exported name must not appear among the module scope's own symbols, yet the second
  // declaration must still be caught as a duplicate.
  EXPECT_FALSE(a.b().scope_symbol(sem::MODULE_SCOPE, "c"));
  EXPECT_EQ(a.messages(), std::vector<std::string>{"Identifier 'c' has already been declared"});
}

TEST(SemanticTypeScript, ManyMergedExportsStayLinear) {
  // Ten thousand exported declarations joining one symbol through the module
  // table: the exported-local rule answers from its running summary, never by
  // rescanning the declarations made so far.
  std::string src;
  // `var` may be redeclared, so every line adds to the same `v` without a conflict. Rescanning
  // earlier declarations would take about 50 million steps (10000 * 9999 / 2); no time limit is
  // asserted, so that would show only as a slow run.
  for (int i = 0; i < 10000; ++i) src += "export var v;\n";
  Analysed a = analyse(src, Options{SourceType::Module, Lang::Ts});
  ASSERT_EQ(a.parsed_result().diagnostic_count(), 0u);
  EXPECT_TRUE(a.diagnostics().empty());
  // A local declaration after them is the exported-local conflict.
  Analysed b = analyse(src + "var v;\n", Options{SourceType::Module, Lang::Ts});
  ASSERT_EQ(b.parsed_result().diagnostic_count(), 0u);
  // One message is expected for the single local declaration, not one for each of the ten thousand
  // exports it conflicts with.
  EXPECT_EQ(b.messages(), std::vector<std::string>{"Identifier 'v' has already been declared"});
}

}  // namespace
}  // namespace ecma::test
