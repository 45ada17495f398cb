// Namespaces: the instance state as the flags of the namespace name, dotted
// names and their export tables, and the placement diagnostics.
#include <gtest/gtest.h>

#include <string>

#include "tests/semantic/semantic_helpers.h"

namespace ecma::test {
namespace {

using namespace ecma::sem;

// The flags of the first symbol of that name, in whatever scope.
uint32_t flags_of(Analysed& a, std::string_view name) {
  for (uint32_t i = 0; i < a.b().symbol_count(); ++i)
    if (a.b().symbol_name(SymbolId::of_index(i)) == name) return a.b().symbol(SymbolId::of_index(i)).flags;
  ADD_FAILURE() << name;
  return 0;
}

TEST(SemanticNamespaces, InstanceStateGivesTheNameFlags) {
  struct Case {
    const char* source;
    uint32_t flags;
  };
  const Case cases[] = {
      {"namespace N { interface I {} type T = number; }", 0x400},
      {"namespace N {}", 0x400},
      {"namespace N { 'use strict'; }", 0x440},
      {"namespace N { const enum E { A } }", 0x200440},
      {"namespace N { const enum E { A } export function f() {} }", 0x440},
      {"namespace N { import x = M.y; }", 0x400},
      {"namespace N { export import x = M.y; }", 0x440},
      {"namespace N { namespace M { export const a = 1; } }", 0x440},
      {"namespace N { namespace M { type T = 1; } }", 0x400},
      {"namespace N { declare module 'm' { const a: 1; } }", 0x440},
      {"namespace N { declare module 'm' { type T = 1; } }", 0x400},
      {"namespace N { export default interface I {} }", 0x400},
      // Export lists look the names up in the enclosing bodies, then the file.
      {"interface a {} namespace N { export { a } }", 0x400},
      {"namespace N { export { a } }", 0x440},
      {"namespace O { import a = M.b; namespace N { export { a } } }", 0x440},
      {"const enum a { X } namespace N { export { a } }", 0x200440},
      {"namespace a { type T = 1 } namespace N { export { a } }", 0x400},
      {"namespace a { export const v = 1 } namespace N { export { a } }", 0x440},
      // Two namespaces naming each other end at the cycle as non-instantiated.
      {"namespace N { export { M } } namespace M { export { N } }", 0x400},
      {"declare namespace N {}", 0x4400},
  };
  for (const Case& c : cases) {
    Analysed a = analyse(c.source, Options{SourceType::Script, Lang::Ts});
    EXPECT_EQ(a.parsed_result().diagnostic_count(), 0u) << c.source;
    EXPECT_EQ(flags_of(a, "N"), c.flags) << c.source;
  }
}

TEST(SemanticNamespaces, OuterStateSeesTheChainInstantiated) {
  // import a = M.b in an enclosing namespace makes the export list instantiated.
  Analysed a = analyse("namespace O { import a = M.b; export namespace N { export { a } } }",
                       Options{SourceType::Script, Lang::Ts});
  EXPECT_EQ(flags_of(a, "O"), 0x440u);
}

TEST(SemanticNamespaces, DottedNamesDeclareExportedParts) {
  Analysed a = analyse("namespace A.B.C { export const x = 1; }", Options{SourceType::Script, Lang::Ts});
  EXPECT_EQ(flags_of(a, "A"), 0x440u);
  // A, B and C: one symbol each, the parts exported members of their owners.
  uint32_t exported = 0;
  for (uint32_t i = 0; i < a.b().symbol_count(); ++i) {
    const Symbol& s = a.b().symbol(SymbolId::of_index(i));
    if (s.flags & SymbolFlags::Exported) ++exported;
  }
  EXPECT_EQ(exported, 3u);  // B, C and x
  EXPECT_EQ(a.diagnostics().size(), 0u);
}

TEST(SemanticNamespaces, PlacementDiagnostics) {
  struct Case {
    const char* source;
    SourceType type;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"function f() { namespace N { let a; let a; } }", SourceType::Module,
       {"Identifier 'a' has already been declared @40-41 | 'a' was first declared as a variable here @33-34 | cannot be redeclared here @40-41",
        "A namespace declaration is only allowed at the top level of a namespace or module @15-44"}},
      {"{ declare module 'm' {} }", SourceType::Module,
       {"An ambient module declaration is only allowed at the top level in a file @2-23"}},
      {"declare module 'a' { declare module 'b' {} }", SourceType::Script, {}},
      {"declare module 'a' { declare module 'b' {} } export {}", SourceType::Module,
       {"Ambient modules cannot be nested in other modules or namespaces @36-39"}},
      {"namespace A { namespace B {} export namespace C {} }", SourceType::Module, {}},
  };
  for (const Case& c : cases) {
    Analysed a = analyse(c.source, Options{c.type, Lang::Ts});
    EXPECT_EQ(a.parsed_result().diagnostic_count(), 0u) << c.source;
    std::vector<std::string> got;
    for (size_t i = 0; i < a.diagnostics().size(); ++i) got.push_back(a.describe(i, false));
    EXPECT_EQ(got, c.expected) << c.source;
  }
}

}  // namespace
}  // namespace ecma::test
