// The alias pass through the full semantic run: export alias findings,
// import alias findings, and their order after the walk's diagnostics.
#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <string>

#include "ecma_semantic/alias_pass.h"
#include "tests/semantic/semantic_helpers.h"

namespace ecma::test {
namespace {

using namespace ecma::sem;

// One source with the full list of texts it must produce. The list is compared whole and in order,
// so an extra, missing or moved finding fails the case, and an empty list asserts silence.
struct Case {
  const char* source;
  SourceType type;
  std::vector<std::string> expected;
};

// Parses the source, runs the whole semantic analysis through run() and turns the returned
// diagnostics into text. The language defaults to TypeScript because the sources use namespaces,
// import aliases and type exports.
std::vector<std::string> run_all(const char* source, SourceType type, Lang lang = Lang::Ts) {
  Analysed a = analyse(source, Options{type, lang});
  // The sources must parse cleanly, or a parser error could be the real reason for what the
  // semantic run reports or leaves out. The check is not fatal, so the comparison in the caller
  // still shows its result.
  EXPECT_EQ(a.parsed_result().diagnostic_count(), 0u) << source;
  const DiagnosticList all = a.b().run();
  std::vector<std::string> got;
  for (const Diagnostic& d : all) {
    // Spans are zero-based with an exclusive end: in "export { a };" the name gives "@9-10".
    // Labels follow in their stored order, each after " | " with its own span, so the expected
    // texts fix that order too.
    std::string s = std::string(d.message.view()) + " @" + std::to_string(d.start) + "-" + std::to_string(d.end);
    for (const Label& l : d.labels)
      s += " | " + std::string(l.text.view()) + " @" + std::to_string(l.start) + "-" + std::to_string(l.end);
    got.push_back(s);
  }
  return got;
}

TEST(SemanticAliasPass, ExportAliasFindings) {
  // An undefined export is reported over its whole specifier: "{ a }" gives 9-10, while "{ x as y
  // }" gives 9-15. Exported names are no local bindings, so in "{ a as b, b as a }" neither
  // specifier defines the other and both are reported. An undefined name is reported again for
  // each specifier that uses it, and "export type { T }" stays silent even with no T declared.
  const std::vector<Case> cases = {
      {"export { a };", SourceType::Module, {"Export 'a' is not defined @9-10"}},
      {"export { x as y };", SourceType::Module, {"Export 'x' is not defined @9-15"}},
      {"const a = 1, b = 2; export { a as x, b as x };", SourceType::Module,
       {"Export 'x' has already been declared @37-43 | the existing export is declared here @29-35 | this export "
        "conflicts with it @37-43"}},
      {"export const x = 1; export { x };", SourceType::Module,
       {"Export declaration conflicts with exported declaration of 'x' @29-30 | the existing export is declared here "
        "@13-14 | this export conflicts with it @29-30"}},
      {"const a = 1; export { a };", SourceType::Module, {}},
      {"export { a as b, b as a };", SourceType::Module,
       {"Export 'a' is not defined @9-15", "Export 'b' is not defined @17-23"}},
      {"export type { T };", SourceType::Module, {}},
      {"interface T {} export type { T };", SourceType::Module, {}},
      {"export { x }; export { x as y };", SourceType::Module,
       {"Export 'x' is not defined @9-10", "Export 'x' is not defined @23-29"}},
      // A namespace body: the names come from the body, then outward.
      {"namespace N { const a = 1; export { a }; }", SourceType::Module, {}},
      // A plain namespace always uses its own alias entry: an outer name meets
      // the specifier itself, in progress, and ends undefined.
      {"const a = 1; namespace N { export { a }; } export {};", SourceType::Module, {"Export 'a' is not defined @36-37"}},
      {"namespace N { export { q }; } export {};", SourceType::Module, {"Export 'q' is not defined @23-24"}},
      // Chains of specifiers inside a namespace follow one another.
      {"namespace N { const a = 1; export { a as b }; export { b as c }; } export {};", SourceType::Module, {}},
      // The global scope of a script is no local declaration of a namespace body.
      {"declare var g: number; declare namespace N { export { g }; }", SourceType::Script,
       {"Cannot export 'g'. Only local declarations can be exported from a module @54-55"}},
      {"function f() {} declare namespace N { export { f }; }", SourceType::Script,
       {"Cannot export 'f'. Only local declarations can be exported from a module @47-48"}},
  };
  for (const Case& c : cases) EXPECT_EQ(run_all(c.source, c.type), c.expected) << c.source;
}

TEST(SemanticAliasPass, ImportAliasFindings) {
  // A conflict with a later let serves as the probe for whether an alias became a value. With
  // "static y" the alias x = C.y clashes with "let x"; with "static z" the member y does not
  // exist, so the same let passes. The error sits on the import and its "first declared" label on
  // the let, although the let comes later in the source. Two aliases that name each other must end
  // quietly, without a finding or an endless loop.
  const std::vector<Case> cases = {
      {"namespace N { export namespace M {} } import x = N.M; export {};", SourceType::Module, {}},
      {"import x = require('m'); export {};", SourceType::Module, {}},
      {"import a = b; import b = a; export {};", SourceType::Module, {}},
      {"namespace N { export class C {} } import x = N.C; let x = 1; export {};", SourceType::Module,
       {"Identifier 'x' has already been declared @41-42 | 'x' was first declared as a variable here @54-55 | "
        "cannot be redeclared here @41-42"}},
      // Members known from a class's statics or a function's assignments make
      // the alias a value, which the later let then redeclares.
      {"class C { static y = 1 } namespace C {} import x = C.y; let x = 1; export {};", SourceType::Module,
       {"Identifier 'x' has already been declared @47-48 | 'x' was first declared as a variable here @60-61 | "
        "cannot be redeclared here @47-48"}},
      {"class C { static z = 1 } namespace C {} import x = C.y; let x = 1; export {};", SourceType::Module, {}},
      {"function f() {} namespace f {} f.p = 1; import x = f.p; let x = 1; export {};", SourceType::Module,
       {"Identifier 'x' has already been declared @47-48 | 'x' was first declared as a variable here @60-61 | "
        "cannot be redeclared here @47-48"}},
      // A plain class has no namespace meaning: the alias resolves to nothing.
      {"class C { static y = 1 } import x = C.y; let x = 1; export {};", SourceType::Module, {}},
      {"namespace N { class C {} export type { C }; } import x = N.C; export {};", SourceType::Module,
       {"An import alias cannot reference a declaration that was exported using 'export type' @57-60 | the "
        "declaration was exported as type-only here @39-40 | this import alias references it here @57-60"}},
  };
  for (const Case& c : cases) EXPECT_EQ(run_all(c.source, c.type), c.expected) << c.source;
}

TEST(SemanticAliasPass, WalkDiagnosticsComeFirst) {
  // The undefined export stands at 9-10, before the redeclaration at 25-26, yet it is expected
  // second. The list follows the order of the passes and is not sorted by position, so sorting it
  // would break this test.
  EXPECT_EQ(run_all("export { a }; let b; let b;", SourceType::Module),
            (std::vector<std::string>{"Identifier 'b' has already been declared @25-26 | 'b' was first declared as a "
                                      "variable here @18-19 | cannot be redeclared here @25-26",
                                      "Export 'a' is not defined @9-10"}));
}

// These checks share run_all but concern tuple syntax that the parser accepts. The span shows
// which part is at fault: a misplaced '?' or '...' marks the type alone (13-20 for "string?"),
// while a member that is both rest and optional is marked whole (10-25). The last source mixes the
// permitted forms and must stay silent.
TEST(SemanticTypes, LabeledTupleChecks) {
  const std::vector<Case> cases = {
      {"type T = [a: string?];", SourceType::Module,
       {"A labeled tuple element is declared as optional with '?' after the name and before the colon, rather than "
        "after the type @13-20"}},
      {"type T = [...a?: string[]];", SourceType::Module, {"A tuple member cannot be both optional and rest @10-25"}},
      {"type T = [a: ...string[]];", SourceType::Module,
       {"A labeled tuple element is declared as rest with '...' before the name, rather than before the type @13-24"}},
      {"type T = [...a: string[], b?: number, string?];", SourceType::Module, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(run_all(c.source, c.type), c.expected) << c.source;
}

TEST(SemanticAliasPass, LongChainsCostNoStack) {
  // Chains written last link first, so that every alias waits on the next;
  // the instance states of sibling namespaces chain through export lists.
  constexpr size_t N = 100000;
  // The first specifier written is "a99999 as a100000" and the last is "a0 as a1", so resolving
  // the first one leads through all the others before it reaches the const a0.
  std::string reexports = "namespace N { const a0 = 1;\n";
  for (size_t i = N; i >= 1; --i) reexports += "export { a" + std::to_string(i - 1) + " as a" + std::to_string(i) + " };\n";
  reexports += "}\nexport {};";
  // The same shape with import aliases: "import a100000 = a99999" comes first, and only a0, a
  // namespace, is a real declaration.
  std::string imports = "namespace a0 { export const v = 1; }\n";
  for (size_t i = N; i >= 1; --i) imports += "import a" + std::to_string(i) + " = a" + std::to_string(i - 1) + ";\n";
  imports += "export {};";
  // Builds the name A1.A2 up to A100000 and uses it twice: as a namespace nested that deep, and as
  // the qualified name of one import, which ends in the exported v.
  std::string dotted;
  for (size_t i = 1; i <= N; ++i) dotted += (i > 1 ? ".A" : "A") + std::to_string(i);
  dotted = "namespace " + dotted + " { export const v = 1; }\nimport x = " + dotted + ".v;\nexport {};";
  // Each S namespace exports only its next sibling, so whether S0 is instantiated depends on
  // S100000, the single one that holds a value.
  std::string lists;
  for (size_t i = 0; i < N; ++i)
    lists += "declare namespace S" + std::to_string(i) + " { export { S" + std::to_string(i + 1) + " } }\n";
  lists += "namespace S" + std::to_string(N) + " { export const v = 1; }\nexport {};";
  for (const std::string* source : {&reexports, &imports, &dotted, &lists}) {
    Analysed a = analyse(*source, Options{SourceType::Module, Lang::Ts});
    ASSERT_EQ(a.parsed_result().diagnostic_count(), 0u);
    // Only run() is put on the small stack; parsing and the walk have finished by then. 256 KiB
    // over 100000 links leaves under 3 bytes a link, so one native call per link would overflow.
    on_small_stack(256 * 1024, [&] { EXPECT_EQ(a.b().run().size(), 0u); });
  }
  // The chained export lists make the first namespace instantiated.
  Analysed a = analyse(lists, Options{SourceType::Module, Lang::Ts});
  // This analysis is made afresh because those in the loop are gone, and run() is not called on
  // it: the flags must already be right after analyse().
  const SymbolId s0 = a.b().scope_symbol(MODULE_SCOPE, "S0");
  ASSERT_TRUE(bool(s0));
  // Masking and comparing with the full mask requires both bits; a plain nonzero test would pass
  // with just one of them.
  EXPECT_EQ(a.b().symbol(s0).flags & 0x440u, 0x440u);
}

TEST(SemanticAliasPass, NumberKeysAsJavaScriptPrintsThem) {
  // The pairs straddle the points where JavaScript changes notation: 1e20 is still written out and
  // 1e21 takes an exponent, 1e-6 is a decimal and 1e-7 takes an exponent. A positive exponent
  // carries its plus sign.
  const std::pair<double, const char*> cases[] = {
      {1e21, "1e+21"}, {1e20, "100000000000000000000"}, {1.5, "1.5"}, {1e-7, "1e-7"}, {1e-6, "0.000001"},
      {123.456, "123.456"}, {0, "0"}, {-2, "-2"}, {1.2e-10, "1.2e-10"}, {2.5e25, "2.5e+25"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(number_to_js_string(v), text) << text;
}

TEST(SemanticAliasPass, MeaningsPropagateAlongEdges) {
  std::vector<uint8_t> bytes = {3, 0, 0, 4};
  // 0 -> 1 -> 2, 3 -> 2: aliases inherit their targets' meanings.
  propagate_alias_meanings(bytes, {{0, 1}, {1, 2}, {3, 2}});
  // The first index of a pair gives its bits to the second. Node 0 passes 3 to node 1, which
  // passes it on to node 2, where it joins the 4 from node 3: 3 | 4 = 7. Nodes 0 and 3 receive
  // nothing and keep their values.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{3, 3, 7, 4}));
}

}  // namespace
}  // namespace ecma::test
