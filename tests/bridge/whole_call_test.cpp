// The whole-call fuzzer's invariants (tests/fuzz/whole_call.h) on a table of
// sources, under every value of every option: a failure aborts with the
// invariant's message. Inputs the fuzzers found are kept here as fixtures.
#include <gtest/gtest.h>

#include <string>

#include "tests/fuzz/whole_call.h"

namespace ecma::fuzz {
namespace {

std::span<const uint8_t> bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

TEST(WholeCall, InvariantsHoldUnderEveryOption) {
  const std::string sources[] = {
      "",
      "let x = 1;",
      "#!/usr/bin/env node\n// c\nexport default function () {}",
      "x = '\xC3\xA9\xF0\x9F\x98\x80' /* \xE2\x80\xA8 */ + `a${b}c`;",
      "\xFF\xFE a \xED\xA0\x80",
      "function f( { return",
      "<a b=\"c\" {...d}>{e}</a>",
      "class A<T> extends B<T> implements C { private x?: T; m(): void {} }",
      "enum E { A = 1 } namespace N { export type T = keyof typeof x; }",
      "a ? (b) : (c) => d; (x) => {}; async (y) => await y",
      "for (let [a, {b = 1}] of c) label: { break label; }",
      "x = /[a-z]+\\/(?<n>.)/giu; y = a / b / c",
      "<!-- html\n--> comment\nx",
      "import x, {y as z} from 'm'; export * as ns from 'n';",
  };
  // Each field through all its values, the others at a second value.
  std::vector<uint16_t> selectors;
  for (uint16_t st = 0; st < 5; ++st) selectors.push_back(uint16_t(st | 2 << 3));
  for (uint16_t lang = 0; lang < 6; ++lang) selectors.push_back(uint16_t(1 | lang << 3 | 1 << 12));
  for (uint16_t v = 0; v < 3; ++v) selectors.push_back(uint16_t(4 | 4 << 3 | v << 6 | v << 8 | v << 10));
  for (const std::string& s : sources) {
    for (uint16_t selector : selectors) {
      SCOPED_TRACE(testing::PrintToString(s) + " selector " + std::to_string(selector));
      check_whole_call(bytes(s), call_options(selector));
    }
  }
}

// The checker is not vacuous: each broken tree stops it with its message.
struct HandTree {
  Arena arena;
  Ast ast;
  HandTree() {
    ast.arena = &arena;
    ast.nodes = NodeStore::make(arena);
    ast.extra_data = ExtraData::make(arena);
    ast.comments = ArenaVec<Comment>::make(arena);
    ast.strings = StringPool::make(arena, std::string_view("x = [1];"));
  }
  NodeId push(Span span, NodeKind kind, NodeData d = {}) { return ast.nodes.push_raw(span, kind, d); }
  // Program [statements] as the last node.
  void program(std::initializer_list<NodeId> statements) {
    std::vector<NodeId> ids(statements);
    ListRange list = push_list(ast.extra_data, ids);
    node::ProgramBlock block;
    block.statements = list;
    node::Program p;
    p.block = block.push(ast.extra_data);
    ast.root = ast.nodes.push(Span{0, 8}, p);
  }
};

TEST(WholeCallDeathTest, TheCheckerStopsOnEachBrokenTree) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  {
    HandTree t;
    NodeData d;
    d.w[0] = 1;  // the statement names the node after it
    t.push({0, 7}, NodeKind::ExpressionStatement, d);
    t.push({4, 7}, NodeKind::NullLiteral);
    t.program({0});
    EXPECT_DEATH(TreeChecker(t.ast).check_all(), "child comes before its parent");
  }
  {
    HandTree t;
    t.push({4, 9}, NodeKind::NullLiteral);  // ends past the 8-byte source
    t.program({0});
    EXPECT_DEATH(TreeChecker(t.ast).check_all(), "node span within the source");
  }
  {
    HandTree t;
    NodeData d;
    d.w[0] = 0, d.w[1] = 40;  // a list past extra_data
    t.push({4, 7}, NodeKind::ArrayExpression, d);
    t.program({0});
    EXPECT_DEATH(TreeChecker(t.ast).check_all(), "list within extra_data");
  }
  {
    HandTree t;
    t.push({4, 7}, NodeKind::NullLiteral);
    t.program({0});
    t.ast.comments.push(Comment{5, 9});
    EXPECT_DEATH(TreeChecker(t.ast).check_all(), "comment span within the source");
    HandTree ok;
    ok.push({4, 7}, NodeKind::NullLiteral);
    ok.program({0});
    TreeChecker(ok.ast).check_all();
  }
}

}  // namespace
}  // namespace ecma::fuzz
