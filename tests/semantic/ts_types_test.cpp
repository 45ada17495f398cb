// The TypeScript type visitor and signature members: the references types
// record (name and kind, in walk order), the scopes they land in, and the
// names types declare.
#include <gtest/gtest.h>

#include <string>

#include "tests/semantic/semantic_helpers.h"

namespace ecma::test {
namespace {

using namespace ecma::sem;

std::string kind_name(ReferenceKind k) {
  switch (k) {
    case ReferenceKind::Value: return "value";
    case ReferenceKind::Type: return "type";
    case ReferenceKind::Namespace: return "namespace";
    case ReferenceKind::TypeQuery: return "query";
    default: return "any";
  }
}

std::vector<std::string> references_of(const char* source) {
  Analysed a = analyse(source, Options{SourceType::Module, Lang::Ts});
  EXPECT_EQ(a.parsed_result().diagnostic_count(), 0u) << source;
  std::vector<std::string> out;
  for (const Reference& r : a.b().reference_list())
    out.push_back(std::string(a.b().reference_name(r)) + ":" + kind_name(r.kind()));
  return out;
}

TEST(SemanticTypes, ReferenceKindsByPosition) {
  const struct {
    const char* source;
    std::vector<std::string> expected;
  } cases[] = {
      {"let a: A.B.C;", {"A:namespace"}},
      {"let b: typeof c.d;", {"c:query"}},
      {"let e: typeof this.f;", {}},
      {"let g: import('m').H<I>;", {"I:type"}},
      {"let x: T[][];", {"T:type"}},
      {"let x: T[K][L];", {"T:type", "K:type", "L:type"}},
      {"let x: A | B & C;", {"A:type", "B:type", "C:type"}},
      {"type M = { [K in keyof K]: K };", {"K:type", "K:type"}},
      {"type T<U> = U extends infer V ? V : W;", {"U:type", "V:type", "W:type"}},
      {"let f: (x: number) => x is string;", {"x:query"}},
      {"function g(y: any): x is string;", {}},
      {"interface A { [k]: string }", {"k:query"}},
      {"interface A extends B.C<D> {}", {"B:namespace", "D:type"}},
      {"let t: [a: T, ...b: U[]];", {"T:type", "U:type"}},
      {"let n: -1 | -1n;", {}},
      {"function g(a = b): void;", {"b:query"}},
      {"let o: { m(p: P): R; new (q: Q): S; (r: typeof v): void; [key: string]: T };",
       {"P:type", "R:type", "Q:type", "S:type", "v:query", "T:type"}},
  };
  for (const auto& c : cases) EXPECT_EQ(references_of(c.source), c.expected) << c.source;
}

TEST(SemanticTypes, BodylessFunctions) {
  // Names in the parameters of a body-less function are neither read nor written.
  Analysed a = analyse("function g(a = b): void;", Options{SourceType::Module, Lang::Ts});
  ASSERT_EQ(a.b().reference_list().size(), 1u);
  EXPECT_EQ(a.b().reference_list()[0].flags(), 0);
  // An overload merges with its implementation.
  Analysed o = analyse("function f(a: string): void; function f(a: any) {}", Options{SourceType::Module, Lang::Ts});
  EXPECT_EQ(o.diagnostics().size(), 0u);
  // export default function (): void; declares the module's default export.
  Analysed d = analyse("export default function (): void;", Options{SourceType::Module, Lang::Ts});
  ASSERT_NE(d.b().source_module_state(), nullptr);
  const SymbolId s = d.b().source_module_state()->default_export_symbol;
  ASSERT_TRUE(bool(s));
  EXPECT_EQ(d.b().symbol(s).flags, 0x64004u);
}

TEST(SemanticTypes, ConditionalScopes) {
  // The infer parameter lives in the conditional's Block scope; the true
  // branch sees it there, the false branch is recorded outside.
  Analysed a = analyse("type T<U> = U extends infer V ? V : V;", Options{SourceType::Module, Lang::Ts});
  const auto refs = a.b().reference_list();
  ASSERT_EQ(refs.size(), 3u);
  const ScopeId check = refs[0].scope(), true_branch = refs[1].scope(), false_branch = refs[2].scope();
  EXPECT_EQ(a.b().scope(true_branch).kind, ScopeKind::Block);
  EXPECT_EQ(check, false_branch);
  EXPECT_TRUE(bool(a.b().scope_symbol(true_branch, "V")));
  EXPECT_FALSE(bool(a.b().scope_symbol(false_branch, "V")));
}

TEST(SemanticTypes, SignatureParametersAreDeclared) {
  // Duplicate parameters of a function type are a redeclaration in strict code.
  Analysed a = analyse("type F = (a: number, a: string) => void;", Options{SourceType::Module, Lang::Ts});
  ASSERT_EQ(a.diagnostics().size(), 1u);
  EXPECT_EQ(a.describe(0, false),
            "Identifier 'a' has already been declared @21-22 | 'a' was first declared as a parameter here @10-11 | "
            "cannot be redeclared here @21-22");
}


TEST(SemanticTypes, ChainedFunctionTypes) {
  // Return types that are function or constructor types are walked in a
  // loop: each link still gets its Block scope inside the ReturnType scope
  // of the link before it, and its parameters are declared there.
  Analysed a = analyse("type F = (a: A) => new (b: typeof a) => (c: C, c: C) => R;", Options{SourceType::Module, Lang::Ts});
  ASSERT_EQ(a.parsed_result().diagnostic_count(), 0u);
  const auto refs = a.b().reference_list();
  std::vector<std::string> names;
  for (const Reference& r : refs) names.push_back(std::string(a.b().reference_name(r)) + ":" + kind_name(r.kind()));
  EXPECT_EQ(names, (std::vector<std::string>{"A:type", "a:query", "C:type", "C:type", "R:type"}));
  ASSERT_EQ(refs.size(), 5u);
  // Each reference's scope chain out to the module, innermost first:
  // parameters (P) in their link's Block (B), which lies in the ReturnType
  // scope (R) of the link before it; the alias has its own Block.
  auto chain = [&](ScopeId s) {
    std::string out;
    for (; s != MODULE_SCOPE; s = a.b().scope(s).parent) {
      const ScopeKind k = a.b().scope(s).kind;
      out += k == ScopeKind::Parameters ? 'P' : k == ScopeKind::Block ? 'B' : k == ScopeKind::ReturnType ? 'R' : '?';
    }
    return out;
  };
  const char* expected[] = {"PBB", "PBRBB", "PBRBRBB", "PBRBRBB", "RBRBRBB"};
  for (size_t i = 0; i < refs.size(); ++i) EXPECT_EQ(chain(refs[i].scope()), expected[i]) << i;
  // Each link's parameter is declared in its own Block.
  const char* params[] = {"a", "b", "c"};
  for (size_t i = 0; i < 3; ++i) {
    const ScopeId link = a.b().scope(refs[i].scope()).parent;
    EXPECT_TRUE(bool(a.b().scope_symbol(link, params[i]))) << i;
  }
  // The innermost link's duplicate parameter is reported as at any depth.
  ASSERT_EQ(a.diagnostics().size(), 1u);
  EXPECT_NE(a.describe(0, false).find("Identifier 'c' has already been declared"), std::string::npos);
  EXPECT_EQ(a.b().current(), MODULE_SCOPE);
}

}  // namespace
}  // namespace ecma::test
