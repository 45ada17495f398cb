// Deep trees: the walk never runs out of native stack. Chains the parser
// builds in loops are walked without a frame per link; for everything else
// the stack guard is a backstop that must not fire on a tree the parser
// finished, so each of the parser's deep inputs is analysed at the largest
// depth the parser accepts.
#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/semantic/semantic_helpers.h"

namespace ecma::test {
namespace {

bool parses(const std::string& src, Options o) {
  Parsed p = parse(src, o);
  return p.parts.ok && p.diagnostic_count() == 0;
}

// The largest n for which make(n) parses cleanly (0 when none does).
size_t deepest_accepted(const std::function<std::string(size_t)>& make, Options o) {
  size_t lo = 0, hi = 1 << 21;
  while (lo + 1 < hi) {
    size_t mid = lo + (hi - lo) / 2;
    if (parses(make(mid), o))
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

void expect_clean(const std::string& src, Options o, const char* what) {
  Analysed a = analyse(src, o);
  ASSERT_TRUE(a.parsed_result().parts.ok) << what;
  EXPECT_EQ(a.parsed_result().diagnostic_count(), 0u) << what;
  EXPECT_TRUE(a.diagnostics().empty()) << what << ": " << (a.diagnostics().empty() ? "" : a.describe(0));
  // Every scope the walk opened was closed again.
  EXPECT_EQ(a.b().current(), o.source_type == SourceType::Module ? sem::MODULE_SCOPE : sem::ROOT_SCOPE) << what;
}

TEST(SemanticNesting, ParserDeepestInputsAnalyseCleanly) {
  const Options js{};
  const struct {
    const char* what;
    std::function<std::string(size_t)> make;
  } shapes[] = {
      {"arrays", [](size_t n) { return nested("[", "", "]", n); }},
      {"objects", [](size_t n) { return nested("({a:", "1", "})", n); }},
      {"parentheses", [](size_t n) { return nested("(", "a", ")", n); }},
      {"arrows", [](size_t n) { return repeat("a => ", n) + "a"; }},
      {"parenthesized arrows", [](size_t n) { return repeat("(a) => ", n) + "a"; }},
      {"parameter defaults", [](size_t n) { return nested("function f(a = ", "b", ") {}", n); }},
      {"function expressions", [](size_t n) { return nested("(function () {", "", "})", n); }},
      {"assignment patterns", [](size_t n) { return nested("[", "a", "] = x", n); }},
      {"binding patterns", [](size_t n) { return "let " + nested("[", "a", "]", n) + " = x;"; }},
      {"parameter patterns", [](size_t n) { return "function f(" + nested("{a:", "b", "}", n) + ") {}"; }},
      {"blocks", [](size_t n) { return nested("{", "", "}", n); }},
      {"if statements", [](size_t n) { return repeat("if (a) ", n) + ";"; }},
      {"if blocks", [](size_t n) { return nested("if (a) {", "", "}", n); }},
      {"call arguments", [](size_t n) { return nested("f(", "a", ")", n); }},
      {"member arguments", [](size_t n) { return nested("a.b(c[", "d", "])", n); }},
      {"unary operators", [](size_t n) { return repeat("!", n) + "a"; }},
  };
  // On a thread of 5 MiB the parser's budget stays 4 MiB while the walk's
  // shrinks to under 5: the walk must need at most a fifth more stack per
  // level than the parser, whatever the shape.
  for (size_t stack : {size_t(0), size_t(5) << 20}) {
    auto run = [&] {
      for (const auto& s : shapes) {
        size_t depth = deepest_accepted(s.make, js);
        ASSERT_GT(depth, 100u) << s.what;
        expect_clean(s.make(depth), js, s.what);
      }
    };
    if (stack == 0)
      run();
    else
      on_small_stack(stack, run);
  }
}

TEST(SemanticNesting, MillionLinkChainsCostNoStack) {
  constexpr size_t N = 1000000;
  const struct {
    const char* what;
    std::string source;
    Options options;
  } chains[] = {
      {"member", "a" + repeat(".b", N) + ";", {}},
      {"computed member", "a" + repeat("[0]", N) + ";", {}},
      {"call", "a" + repeat("()", N) + ";", {}},
      {"optional", "a" + repeat("?.b", N) + ";", {}},
      {"tagged template", "a" + repeat("``", N) + ";", {}},
      {"binary", "a" + repeat(" + a", N) + ";", {}},
      {"logical", "a" + repeat(" || a", N) + ";", {}},
      {"member assignment", "a" + repeat(".b", N) + " = 1;", {}},
      {"jsx member tag", "<a" + repeat(".b", N) + " />;", {SourceType::Module, Lang::Jsx}},
  };
  for (const auto& c : chains) expect_clean(c.source, c.options, c.what);
}

TEST(SemanticNesting, TypeScriptChainsWhenTheParserBuildsThem) {
  constexpr size_t N = 1000000;
  // Type arguments after an expression nest without a native frame per level
  // in the parser, so the walk must take them at any depth too.
  constexpr size_t DEEP = 100000;
  const Options ts{SourceType::Module, Lang::Ts};
  const struct {
    const char* what;
    std::string source;
  } chains[] = {
      {"non-null", "a" + repeat("!", N) + ";"},
      {"as", "a" + repeat(" as T", N) + ";"},
      {"satisfies", "a" + repeat(" satisfies T", N) + ";"},
      {"qualified name", "let x: a" + repeat(".b", N) + ";"},
      {"array type", "let x: T" + repeat("[]", N) + ";"},
      {"indexed access type", "let x: T" + repeat("[K]", N) + ";"},
      {"nested type arguments", "f<" + repeat("A<", DEEP) + "T" + repeat(">", DEEP) + ">(x);"},
      {"nested last type arguments", "f<" + repeat("A<B, ", DEEP) + "T" + repeat(">", DEEP) + ">(x);"},
  };
  for (const auto& c : chains) {
    ASSERT_TRUE(parses(c.source, ts)) << c.what;
    expect_clean(c.source, ts, c.what);
  }
}

TEST(SemanticNesting, StackGuardReportsOnceAndStaysBalanced) {
  // Parsed on the main stack, analysed on a thread whose stack is far too
  // small for the tree: the backstop reports once and the walk unwinds with
  // scopes and node_stack balanced.
  auto blocks = [](size_t n) { return "let a; " + nested("{", "let b;", "}", n) + " let c;"; };
  Parsed parsed = parse(blocks(std::min<size_t>(20000, deepest_accepted(blocks, Options{}))));
  ASSERT_EQ(parsed.diagnostic_count(), 0u);
  on_small_stack(256 * 1024, [&] {
    sem::SemanticBuilder b(parsed.ast());
    b.run_walk();
    ASSERT_EQ(b.diagnostic_list().size(), 1u);
    EXPECT_EQ(b.diagnostic_list()[0].message.view(), "Nesting is too deep");
    EXPECT_TRUE(b.diagnostic_list()[0].labels.empty());
    EXPECT_FALSE(b.diagnostic_list()[0].help.has_text());
    EXPECT_EQ(b.current(), sem::MODULE_SCOPE);
    EXPECT_TRUE(b.scope_symbol(sem::MODULE_SCOPE, "a"));
    EXPECT_TRUE(b.scope_symbol(sem::MODULE_SCOPE, "c"));
  });
}

TEST(SemanticNesting, ParserDeepestTypeScriptInputsAnalyseCleanly) {
  const Options ts{SourceType::Module, Lang::Ts};
  const struct {
    const char* what;
    std::function<std::string(size_t)> make;
  } shapes[] = {
      {"conditional types", [](size_t n) { return "type T = " + repeat("A extends B ? C : ", n) + "D;"; }},
      {"type operators", [](size_t n) { return "type T = " + repeat("keyof ", n) + "D;"; }},
      {"parenthesized types", [](size_t n) { return "type T = " + nested("(", "D", ")", n) + ";"; }},
      {"function types", [](size_t n) { return "type T = " + repeat("(a: A) => ", n) + "D;"; }},
      {"type arguments", [](size_t n) { return "type T = " + nested("A<", "D", ">", n) + ";"; }},
      {"type literals", [](size_t n) { return "type T = " + nested("{ a: ", "D", " }", n) + ";"; }},
      {"mapped types", [](size_t n) { return "type T = " + nested("{ [K in A]: ", "K", " }", n) + ";"; }},
      {"namespaces", [](size_t n) { return nested("namespace A { ", "export const v = 1;", " }", n); }},
      {"parenthesized unions", [](size_t n) { return "type T = " + nested("(A | ", "D", ")", n) + ";"; }},
      {"tuples", [](size_t n) { return "type T = " + nested("[", "D", "]", n) + ";"; }},
      {"parameter types", [](size_t n) { return "type T = " + nested("(a: ", "D", ") => D", n) + ";"; }},
      {"check types", [](size_t n) { return "type T = " + nested("(", "A", " extends B ? C : D)", n) + ";"; }},
      {"template types", [](size_t n) { return "type T = " + nested("`a${", "D", "}`", n) + ";"; }},
      {"interface members", [](size_t n) { return "interface I " + nested("{ m(): ", "D", " }", n); }},
      {"typeof arguments", [](size_t n) { return "type T = " + nested("typeof a<", "D", ">", n) + ";"; }},
  };
  for (size_t stack : {size_t(0), size_t(5) << 20}) {
    auto run = [&] {
      for (const auto& s : shapes) {
        const size_t depth = deepest_accepted(s.make, ts);
        ASSERT_GT(depth, 100u) << s.what;
        expect_clean(s.make(depth), ts, s.what);
      }
    };
    if (stack == 0)
      run();
    else
      on_small_stack(stack, run);
  }
}

}  // namespace
}  // namespace ecma::test
