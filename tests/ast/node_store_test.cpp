// Growth, layout, bounds and kind queries of the node store.
#include "ecma_ast/ast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ecma {
namespace {

TEST(NodeStore, ReserveGrowthRule) {
  struct Case {
    uint32_t start_cap;
    uint64_t required;
    uint32_t want;
  };
  // When the request exceeds the capacity, the new capacity is the largest of the request, twice
  // the old capacity and 4. From 64, a request for 100 gives 128 and one for 200 gives 200; from
  // 0, a request for 3 gives 4 and one for 9 gives 9. A request that already fits changes nothing.
  const Case cases[] = {
      {0, 3, 4}, {0, 0, 0}, {0, 1, 4}, {0, 9, 9}, {64, 100, 128}, {64, 200, 200}, {64, 64, 64}, {64, 10, 64},
  };
  for (const Case& c : cases) {
    Arena arena;
    NodeStore s = NodeStore::make(arena);
    if (c.start_cap) s.reserve_nodes(c.start_cap);
    ASSERT_EQ(s.cap, c.start_cap);
    // A row with a required count of 0 skips the call and so checks just the starting capacity.
    if (c.required) s.reserve_nodes(c.required);
    EXPECT_EQ(s.cap, c.want) << "cap " << c.start_cap << " required " << c.required;
  }
}

TEST(NodeStore, PushesGrowFromFourAndKeepContents) {
  Arena arena;
  NodeStore s = NodeStore::make(arena);
  EXPECT_EQ(s.cap, 0u);
  EXPECT_TRUE(s.span_array().empty());
  std::vector<uint32_t> caps;
  for (uint32_t i = 0; i < 9; ++i) {
    NodeId id = s.push(Span{i, i + 1}, node::NumericLiteral{.value = double(i), .raw_start = i, .raw_end = i + 1});
    EXPECT_EQ(id, i);
    caps.push_back(s.cap);
  }
  // The first push allocates four slots, the fifth doubles to 8 and the ninth to 16. The loop
  // below then proves that both moves carried spans, kinds and payloads along.
  EXPECT_EQ(caps, (std::vector<uint32_t>{4, 4, 4, 4, 8, 8, 8, 8, 16}));
  for (uint32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(s.span(i), (Span{i, i + 1}));
    EXPECT_EQ(s.kind(i), NodeKind::NumericLiteral);
    EXPECT_EQ(s.get<node::NumericLiteral>(i).value, double(i));
  }
}

TEST(NodeStore, ArraysShareOneBlock) {
  // Capacities 5 and 7 are here because they need padding. At 5, the spans take 40 bytes, the
  // kinds end at 45, and the payloads start at 48. At 64 the kinds end at 576, already a multiple
  // of 8, so no gap appears.
  for (uint32_t cap : {4u, 5u, 7u, 64u}) {
    Arena arena;
    NodeStore s = NodeStore::make(arena);
    s.reserve_nodes(cap);
    ASSERT_EQ(s.cap, cap);
    auto base = reinterpret_cast<uintptr_t>(s.spans);
    EXPECT_EQ(base % 8, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(s.kinds), base + cap * 8);
    // Each node takes 8 bytes of span and 1 byte of kind before the payloads, hence cap * 9,
    // rounded up to the next multiple of 8.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(s.data), base + ((cap * 9 + 7) & ~7u));
  }
}

TEST(NodeStore, TooManyNodesIsALimit) {
  Arena arena;
  NodeStore s = NodeStore::make(arena);
  try {
    // One more than a 32-bit count can hold. The parameter is 64 bits wide, so the value arrives
    // whole and is refused instead of wrapping to 0.
    s.reserve_nodes(0x100000000ull);
    FAIL() << "expected a limit error";
  } catch (const LimitError& e) {
    EXPECT_STREQ(e.message, "capacity exceeds index type range");
  }
  EXPECT_EQ(s.cap, 0u);
}

TEST(NodeStore, RewritesAndTruncate) {
  Arena arena;
  NodeStore s = NodeStore::make(arena);
  NodeId a = s.push(Span{0, 1}, node::IdentifierReference{.name = {0, 1}});
  NodeId p = s.push(Span{0, 3}, node::ParenthesizedExpression{.expression = a});
  // The destination comes first. Kind, span and payload of the parenthesized node are all replaced
  // by those of its inner expression, and its id stays valid for whoever refers to it.
  s.copy_node(p, a);
  EXPECT_EQ(s.kind(p), NodeKind::IdentifierReference);
  EXPECT_EQ(s.span(p), (Span{0, 1}));
  s.set_span(p, Span{1, 2});
  s.set(p, node::ThisExpression{});
  EXPECT_EQ(s.kind(p), NodeKind::ThisExpression);
  // A node without fields encodes to zero words, so nothing of the copied name may linger in the
  // slot.
  EXPECT_EQ(s.payload(p), NodeData{});
  s.truncate(1);
  // Truncating gives up nodes but keeps the slots, so later pushes can reuse them.
  EXPECT_EQ(s.len, 1u);
  EXPECT_EQ(s.cap, 4u);
}

using NodeStoreDeathTest = ::testing::Test;

TEST(NodeStoreDeathTest, ReadPastLengthStops) {
  Arena arena;
  NodeStore s = NodeStore::make(arena);
  s.push(Span{}, node::Super{});
  // Each death statement runs in a child process, so the store in this process still has its one
  // node at the end. The bound is the length, 1, and not the capacity: slot 1 is allocated but
  // holds no node.
  EXPECT_DEATH((void)s.kind(1), "index out of bounds");
  // NO_NODE gets no special treatment; it is simply an index past the end. Callers must test for a
  // missing child before they read it.
  EXPECT_DEATH((void)s.span(NO_NODE), "index out of bounds");
  EXPECT_DEATH((void)s.get<node::Super>(5), "index out of bounds");
  EXPECT_DEATH(s.truncate(2), "truncate beyond length");
  // The index is valid here, and the kind check is what stops the read.
  EXPECT_DEATH((void)s.as<node::ThisExpression>(0), "not of the expected kind");
  EXPECT_EQ(s.as<node::Super>(0).encode(), NodeData{});
}

TEST(NodeKinds, NamesAndNumbers) {
  // These pairs pin the borders of the number ranges: 87 to 160 for TypeScript kinds and 161 to
  // 175 for JSX kinds. Inserting a kind in the middle would shift the ones after it and fail here.
  EXPECT_EQ(uint8_t(NodeKind::Program), 0);
  EXPECT_EQ(uint8_t(NodeKind::Hashbang), 86);
  EXPECT_EQ(uint8_t(NodeKind::TsFunction), 87);
  EXPECT_EQ(uint8_t(NodeKind::TsIndexSignatureParameter), 160);
  EXPECT_EQ(uint8_t(NodeKind::JsxElement), 161);
  EXPECT_EQ(uint8_t(NodeKind::JsxSpreadChild), 175);
  EXPECT_EQ(node_kind_name(NodeKind::Program), "Program");
  EXPECT_EQ(node_kind_name(NodeKind::TsTypeParameterInstantiation), "TsTypeParameterInstantiation");
  EXPECT_EQ(node_kind_name(NodeKind::JsxSpreadChild), "JsxSpreadChild");
  EXPECT_EQ(node_kind_name(NodeKind(176)), "<invalid node kind>");
  char buf[4];
  // The return value is the full length of the name, 7, even though just four bytes fit. The
  // buffer has no terminator in that case, which is why the string below is built with an explicit
  // length.
  EXPECT_EQ(write_node_kind_name(NodeKind::Program, buf, sizeof buf), 7u);
  EXPECT_EQ(std::string(buf, 4), "Prog");
}

TEST(NodeKinds, ExpressionTest) {
  std::vector<int> expr_kinds;
  for (int k = 0; k < 256; ++k)
    if (is_expression_kind(NodeKind(k), NodeData{})) expr_kinds.push_back(k);
  std::vector<int> want;
  for (int k = 1; k <= 9; ++k) want.push_back(k);
  want.insert(want.end(), {11, 12});
  for (int k = 21; k <= 26; ++k) want.push_back(k);
  want.insert(want.end(), {61, 62});
  for (int k = 65; k <= 76; ++k) want.push_back(k);
  for (int k = 151; k <= 155; ++k) want.push_back(k);
  want.insert(want.end(), {161, 164});
  EXPECT_EQ(expr_kinds, want);

  Arena arena;
  NodeStore s = NodeStore::make(arena);
  NodeId fe = s.push(Span{}, node::Function{.is_expression = true});
  // Functions and classes exist as expressions and as declarations under one kind, so the answer
  // depends on the payload flag. Other flags are set on the two declarations to show that they do
  // not count.
  NodeId fd = s.push(Span{}, node::Function{.is_expression = false, .generator = true, .async = true});
  NodeId ce = s.push(Span{}, node::Class{.is_expression = true});
  NodeId cd = s.push(Span{}, node::Class{.abstract = true});
  EXPECT_TRUE(is_expression_node(s, fe));
  EXPECT_FALSE(is_expression_node(s, fd));
  EXPECT_TRUE(is_expression_node(s, ce));
  EXPECT_FALSE(is_expression_node(s, cd));
}

TEST(NodeKinds, StatementCategories) {
  struct Case {
    NodeKind kind;
    StatementCategory want;
  };
  using K = NodeKind;
  using C = StatementCategory;
  const Case cases[] = {
      {K::BlockStatement, C::Block},
      {K::BreakStatement, C::Break},
      {K::ContinueStatement, C::Continue},
      {K::DebuggerStatement, C::Debugger},
      {K::DoWhileStatement, C::DoWhile},
      {K::EmptyStatement, C::Empty},
      {K::ExpressionStatement, C::Expression},
      {K::ForInStatement, C::ForIn},
      {K::ForOfStatement, C::ForOf},
      {K::ForStatement, C::For},
      {K::IfStatement, C::If},
      {K::LabeledStatement, C::Labeled},
      {K::ReturnStatement, C::Return},
      {K::SwitchStatement, C::Switch},
      {K::ThrowStatement, C::Throw},
      {K::TryStatement, C::Try},
      {K::WhileStatement, C::While},
      {K::WithStatement, C::With},
      {K::VariableDeclaration, C::Declaration},
      {K::Class, C::Declaration},
      {K::Function, C::Declaration},
      {K::TsFunction, C::Declaration},
      {K::TsTypeAliasDeclaration, C::Declaration},
      {K::TsInterfaceDeclaration, C::Declaration},
      {K::TsEnumDeclaration, C::Declaration},
      {K::TsModuleDeclaration, C::Declaration},
      {K::TsGlobalDeclaration, C::Declaration},
      {K::TsImportEqualsDeclaration, C::Declaration},
      {K::ImportDeclaration, C::Import},
      {K::ExportNamedDeclaration, C::ExportNamed},
      {K::ExportDefaultDeclaration, C::ExportDefault},
      {K::ExportAllDeclaration, C::ExportAll},
      {K::TsExportAssignment, C::TsExportAssignment},
      {K::TsNamespaceExportDeclaration, C::TsNamespaceExport},
  };
  int non_other = 0;
  for (int k = 0; k < 256; ++k)
    if (statement_category_of(NodeKind(k)) != C::Other) ++non_other;
  // Counting over every possible byte catches a kind that gained a category but is not in the
  // table. The loop below checks the opposite direction.
  EXPECT_EQ(non_other, int(std::size(cases)));
  for (const Case& c : cases) EXPECT_EQ(statement_category_of(c.kind), c.want) << node_kind_name(c.kind);
  EXPECT_EQ(statement_category_of(K::TsMethodDefinition), C::Other);
  EXPECT_EQ(statement_category_of(K::Program), C::Other);
}

using AstDeathTest = ::testing::Test;

TEST(AstDeathTest, RootAssertion) {
  Arena arena;
  Ast ast;
  ast.arena = &arena;
  ast.nodes = NodeStore::make(arena);
  // A fresh Ast has no root, and that case has its own message, checked before any node is looked
  // up.
  EXPECT_DEATH(assert_root_is_program(ast), "AST has no root");
  NodeId e = ast.nodes.push(Span{}, node::EmptyStatement{});
  ast.root = e;
  // The message may span lines, so the pattern allows newlines between its parts. The kind found
  // must come before the kind expected.
  EXPECT_DEATH(assert_root_is_program(ast), "AST root is not a program(.|\n)*EmptyStatement(.|\n)*Program");
  ast.root = ast.nodes.push(Span{}, node::Program{});
  assert_root_is_program(ast);
}

}  // namespace
}  // namespace ecma
