// The parallel walk reports exactly what the serial walk reports, in the
// same order. The limits are set so low that every function and arrow of a
// fixture is handed over (nested ones too), so each check that reads the
// walk's state across a function boundary meets a copied state.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ecma_semantic/parallel_walk.h"
#include "ecma_semantic/semantic.h"
#include "tests/semantic/semantic_helpers.h"

namespace ecma::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> described(const DiagnosticList& list) {
  std::vector<std::string> v;
  for (const Diagnostic& d : list) {
    std::string s = std::string(d.message.view()) + " @" + std::to_string(d.start) + "-" + std::to_string(d.end);
    for (const Label& l : d.labels)
      s += " | " + std::string(l.text.view()) + " @" + std::to_string(l.start) + "-" + std::to_string(l.end);
    if (d.help.has_text()) s += " ? " + std::string(d.help.view());
    v.push_back(std::move(s));
  }
  return v;
}

// Restores the default limits when a test ends.
class ParallelWalk : public ::testing::Test {
 protected:
  void TearDown() override { sem::set_parallel_walk_limits(sem::ParallelWalkLimits{}); }

  static void serial() { sem::set_parallel_walk_limits(sem::serial_walk_limits()); }
  static void everything() { sem::set_parallel_walk_limits(sem::ParallelWalkLimits{0, 1, UINT32_MAX, false}); }

  // The analysis of `source` as `o`, serially and with every function
  // handed over; returns the serial diagnostics.
  static std::vector<std::string> expect_same(const std::string& source, Options o, const std::string& what) {
    Parsed parsed;
    parse_into(parsed, source, o);
    serial();
    std::vector<std::string> one = described(run_semantic_analysis(parsed.ast()));
    everything();
    std::vector<std::string> all = described(run_semantic_analysis(parsed.ast()));
    EXPECT_EQ(one, all) << what;
    return one;
  }
};

TEST_F(ParallelWalk, ReportsWhatTheSerialWalkReports) {
  // Checks that look past a function's edge (labels, super, new.target,
  // await and yield, private names, strictness, class fields, parameter
  // and body bindings), reports before, inside, between and after nested
  // functions, and functions whose names bind inside or outside them.
  const char* const sources[] = {
      "let a; let a; function f() { let b; let b; function g() { let c; let c; } let d; let d; } let e; let e;",
      "L: { function f() { break L; } (() => { continue; })(); }",
      "while (1) { (function () { break; })(); (() => { L: { break L; } })(); }",
      "function f() { super.x; } ({ m() { return () => super.x; }, n() { function g() { super.y; } } });",
      "class A extends B { constructor() { super(); const f = () => super(); function g() { super(); } } }",
      "function f() { return () => new.target; } new.target; (() => new.target)();",
      "async function f() { await 1; const g = async () => { await 2; }; function h() { await 3; } }",
      "function* g() { yield 1; function* h(a = yield) {} const k = () => { yield 2; }; }",
      "class C { #x; m() { function f(o) { return o.#x + o.#y; } return () => this.#z; } }",
      "class C { #a; static { function f() { class D { #b; g() { return [this.#a, this.#b, this.#c]; } } } } }",
      "'use strict'; function f() { var eval; with (a) {} 010; } function g(arguments) {}",
      "function f() { 'use strict'; var interface; } function g() { var interface; with (b) {} }",
      "function f(a = 1) { 'use strict'; } const g = (b, b) => 1; function h(c, c) { 'use strict'; }",
      "function f(a) { let a; } function g() { let x; var x; } (function h() { let h; var h; })();",
      "class C { x = () => arguments; y = function () { return arguments; }; }",
      "{ function f() {} } if (a) function g() {} function h() { { function i() {} } let i; }",
      "export function f() { let x; let x; } export default function () { const y = 1; y; let z; let z; }",
      "export { missing }; function inner() { let missing; } export const v = () => { let w; let w; };",
      "function f() { return 'a' + function () { delete x; } + function () { 'use strict'; delete y; }; }",
      "var o = { get a() { function f() {} }, set b(v) { let v; }, m() { let q; { var q; } } };",
      "function outer() { function mid() { function inner() { label: label: ; } } let k; let k; } let k2; let k2;",
      "x = function f(f) { let f; }; y = (a, ...b) => { var a; let b; };",
      "function f() { for (let i of []) { var i; } try {} catch (e) { let e; } }",
      "function f() { /x/u; /(?<a>)(?<a>)/; return /[/; }",
      "function f() { import.meta; } function g() { return import('x'); }",
  };
  size_t reporting = 0;
  const uint64_t handed_before = sem::handed_over_functions();
  for (const char* src : sources) {
    for (SourceType st : {SourceType::Script, SourceType::Module, SourceType::CommonJs}) {
      const std::vector<std::string> d = expect_same(src, Options{st, Lang::Js}, src);
      reporting += !d.empty();
    }
    expect_same(src, Options{SourceType::Module, Lang::Jsx}, src);
  }
  // The fixtures are meant to report: an analysis that found nothing would
  // compare equal for the wrong reason.
  EXPECT_GT(reporting, 60u);
  EXPECT_GT(sem::handed_over_functions() - handed_before, 150u);
}

TEST_F(ParallelWalk, LargeTreeWithDefaultLimits) {
  // A module large enough for the default limits, with reports inside
  // handed-over functions and between them.
  std::string src;
  for (int i = 0; i < 400; ++i) {
    src += "function f" + std::to_string(i) + "(a, b) {\n";
    for (int j = 0; j < 12; ++j) src += "  const v" + std::to_string(j) + " = a.b(c, d[e + " + std::to_string(j) + "]) || (() => b)();\n";
    if (i % 37 == 0) src += "  let dup; let dup;\n";
    if (i % 53 == 0) src += "  function inner() { var x; let x; }\n";
    src += "}\n";
    if (i % 41 == 0) src += "let top" + std::to_string(i) + "; let top" + std::to_string(i) + ";\n";
  }
  Parsed parsed;
  parse_into(parsed, src, Options{SourceType::Module, Lang::Js});
  ASSERT_GE(parsed.nodes().len, sem::ParallelWalkLimits{}.min_tree);
  serial();
  const std::vector<std::string> one = described(run_semantic_analysis(parsed.ast()));
  TearDown();
  const uint64_t handed_before = sem::handed_over_functions();
  const std::vector<std::string> all = described(run_semantic_analysis(parsed.ast()));
  EXPECT_GT(sem::handed_over_functions() - handed_before, 0u);
  EXPECT_EQ(one, all);
  EXPECT_EQ(one.size(), 11u + 8u + 10u);
}

TEST_F(ParallelWalk, StackGuardSendsTheAnalysisBackToTheSerialWalk) {
  // On a small stack the guard fires inside a handed-over function (or in
  // the main walk): the analysis is redone serially and reports once.
  auto blocks = [](size_t n) { return "function f() { let a; " + nested("{", "let b;", "}", n) + " let a; }"; };
  // The deepest the parser takes (less under the sanitizers), at most 20,000.
  size_t depth = 20000;
  for (Parsed p; depth > 1000; depth -= 1000) {
    parse_into(p, blocks(depth), Options{});
    if (p.diagnostic_count() == 0) break;
  }
  Parsed parsed;
  parse_into(parsed, blocks(depth), Options{});
  ASSERT_EQ(parsed.diagnostic_count(), 0u);
  on_small_stack(256 * 1024, [&] {
    serial();
    const std::vector<std::string> one = described(run_semantic_analysis(parsed.ast()));
    everything();
    const std::vector<std::string> all = described(run_semantic_analysis(parsed.ast()));
    EXPECT_EQ(one, all);
    ASSERT_FALSE(one.empty());
    EXPECT_NE(one[0].find("Nesting is too deep"), std::string::npos);
  });
}

// Every file of the conformance suite and of the corpus, with every function
// handed over. Skipped without them.
TEST_F(ParallelWalk, ConformanceSuiteAndCorpus) {
  const fs::path root = fs::path(ECMA_TEST_DATA).parent_path().parent_path();
  const fs::path suite = root / "node_modules" / "test262-parser-tests";
  size_t files = 0;
  auto run = [&](const fs::path& file, SourceType st) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    expect_same(ss.str(), Options{st, Lang::Js}, file.string());
    ++files;
  };
  if (fs::exists(suite)) {
    for (const char* dir : {"pass", "pass-explicit", "fail", "early"}) {
      for (const auto& e : fs::directory_iterator(suite / dir)) {
        const std::string name = e.path().filename().string();
        run(e.path(), name.find(".module.js") != std::string::npos ? SourceType::Module : SourceType::Script);
      }
    }
  }
  const fs::path corpus = corpus_dir();
  if (fs::exists(corpus)) {
    for (const auto& e : fs::directory_iterator(corpus)) {
      const std::string ext = e.path().extension().string();
      if (ext == ".js" || ext == ".cjs" || ext == ".mjs")
        run(e.path(), ext == ".cjs" ? SourceType::CommonJs : ext == ".mjs" ? SourceType::Module : SourceType::Script);
    }
  }
  if (files == 0) GTEST_SKIP() << "no conformance suite and no corpus";
}

}  // namespace
}  // namespace ecma::test
