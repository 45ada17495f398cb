// Generic payload dispatch and child enumeration.
#include "ecma_ast/ast.h"
#include "ecma_ast/dump.h"

#include <gtest/gtest.h>

#include <vector>

namespace ecma {
namespace {

// Builds small syntax trees by hand and checks how they are walked, dispatched on and printed.
// Nodes name their children by id, either in their own payload or through lists and blocks kept in
// the extra data. Since an id exists only once its node is pushed, each tree is built from the
// leaves up, with lists and blocks pushed before the node that refers to them. This helper
// collects child ids in the order they are reported, so the tests can compare order as well as
// content.
std::vector<NodeId> children(const NodeStore& nodes, const ExtraData& extra, NodeId id) {
  std::vector<NodeId> out;
  for_each_child(nodes, extra, id, [&](NodeId c) { out.push_back(c); });
  return out;
}

TEST(Visit, ChildrenFromWordsListsAndBlocks) {
  Arena arena;
  NodeStore nodes = NodeStore::make(arena);
  ExtraData extra = ExtraData::make(arena);
  NodeId a = nodes.push(Span{0, 1}, node::IdentifierReference{.name = {0, 1}});
  NodeId b = nodes.push(Span{2, 3}, node::IdentifierReference{.name = {2, 3}});
  // NO_NODE stands for an array hole. It keeps its place in the list but is not reported as a
  // child, so three entries give {a, b}.
  const NodeId elems[] = {a, NO_NODE, b};
  NodeId arr = nodes.push(Span{}, node::ArrayExpression{.elements = push_list(extra, elems)});
  NodeId body = nodes.push(Span{}, node::ClassBody{});
  const NodeId decos[] = {b};
  ListRange deco_list = push_list(extra, decos);
  // The class node holds just the index of this block, so the decorator list must be pushed first,
  // then the block, then the node.
  ExtraDataIndex cb = node::ClassBlock{.decorators = deco_list, .super_class = a, .body = body}.push(extra);
  NodeId cls = nodes.push(Span{}, node::Class{.block = cb});
  const NodeId stmts[] = {cls, arr};
  ListRange stmt_list = push_list(extra, stmts);
  NodeId prog = nodes.push(Span{}, node::Program{.block = node::ProgramBlock{.statements = stmt_list}.push(extra)});

  EXPECT_EQ(children(nodes, extra, a), std::vector<NodeId>{});
  EXPECT_EQ(children(nodes, extra, arr), (std::vector<NodeId>{a, b}));
  // Children follow the block's fields: decorators, super class, body. Node b was pushed after a
  // but comes first here, so the order does not depend on ids.
  EXPECT_EQ(children(nodes, extra, cls), (std::vector<NodeId>{b, a, body}));
  EXPECT_EQ(children(nodes, extra, prog), (std::vector<NodeId>{cls, arr}));

  // Children come before their parents in a store built bottom-up.
  for (NodeId id = 0; id < nodes.len; ++id)
    for (NodeId c : children(nodes, extra, id)) EXPECT_LT(c, id);
}

TEST(Visit, WithPayloadDispatchesOnKind) {
  Arena arena;
  NodeStore nodes = NodeStore::make(arena);
  // Ids 1 and 2 need not name real nodes, because dispatch looks at the kind and payload of this
  // one node.
  NodeId bin = nodes.push(Span{}, node::BinaryExpression{.left = 1, .right = 2, .operator_ = 7});
  NodeId lit = nodes.push(Span{}, node::NumericLiteral{.value = 2.5});
  // The visitor is compiled for every payload type. The constexpr tests drop branches that use
  // fields a type lacks, and the fixed return type gives all kinds one result type.
  auto describe = [](const auto& p) -> uint32_t {
    using T = std::decay_t<decltype(p)>;
    if constexpr (std::is_same_v<T, node::BinaryExpression>) return p.operator_;
    if constexpr (std::is_same_v<T, node::NumericLiteral>) return uint32_t(p.value * 10);
    return 0;
  };
  EXPECT_EQ(with_payload(nodes.kind(bin), nodes.payload(bin), describe), 7u);
  EXPECT_EQ(with_payload(nodes.kind(lit), nodes.payload(lit), describe), 25u);
  // A kind value outside the enum must stop the process, since no payload type could be chosen for
  // it.
  EXPECT_DEATH((void)with_payload(NodeKind(200), NodeData{}, describe), "invalid node kind");
}

}  // namespace
}  // namespace ecma

namespace ecma {
namespace {

TEST(Dump, PrintsFieldsBlocksAndLists) {
  Arena arena;
  // The C++ escape leaves a real backslash in the source, so the literal has 7 bytes, quotes
  // included, and spans [16, 23).
  std::string src = "a = [b, , 1.5]; 'q\\x22'";
  Ast ast;
  ast.arena = &arena;
  ast.nodes = NodeStore::make(arena);
  ast.extra_data = ExtraData::make(arena);
  ast.strings = StringPool::make(arena, src);
  NodeStore& n = ast.nodes;
  NodeId a = n.push(Span{0, 1}, node::IdentifierReference{.name = {0, 1}});
  NodeId b = n.push(Span{5, 6}, node::IdentifierReference{.name = {5, 6}});
  NodeId num = n.push(Span{10, 13}, node::NumericLiteral{.value = 1.5, .raw_start = 10, .raw_end = 13});
  const NodeId elems[] = {b, NO_NODE, num};
  NodeId arr = n.push(Span{4, 14}, node::ArrayExpression{.elements = push_list(ast.extra_data, elems)});
  NodeId asg = n.push(Span{0, 14}, node::AssignmentExpression{.left = a, .right = arr});
  NodeId st1 = n.push(Span{0, 15}, node::ExpressionStatement{.expression = asg});
  // The value is set by hand and has a newline that the literal lacks, so the dump must show two
  // escapes: \" for the quote and \x0A for the newline.
  StringRef cooked = string_pool_intern(ast.strings, "q\"\n");
  NodeId str = n.push(Span{16, 23}, node::StringLiteral{.value = cooked, .raw_start = 16, .raw_end = 23});
  NodeId st2 = n.push(Span{16, 23}, node::ExpressionStatement{.expression = str});
  const NodeId stmts[] = {st1, st2};
  ListRange body = push_list(ast.extra_data, stmts);
  ast.root = n.push(Span{0, 23}, node::Program{.block = node::ProgramBlock{.statements = body}.push(ast.extra_data)});

  // The hole prints as "-", which keeps the later elements in their visible positions. With spans
  // off, raw_start and raw_end still print because they are payload fields.
  EXPECT_EQ(dump_node(ast, asg, {.spans = false}),
            "(AssignmentExpression left=(IdentifierReference name=\"a\") right=(ArrayExpression "
            "elements=[(IdentifierReference name=\"b\") - (NumericLiteral value=1.5 raw_start=10 raw_end=13)]))");
  EXPECT_EQ(dump_node(ast, st2), "(ExpressionStatement 16..23 expression=(StringLiteral 16..23 "
                                 "value=\"q\\\"\\x0A\" raw_start=16 raw_end=23))");
  HeapString whole = dump_node(ast, ast.root, {.spans = false});
  // The block's statements print directly under Program, with no level for the block itself.
  EXPECT_EQ(whole.substr(0, 45), "(Program statements=[(ExpressionStatement exp");
  EXPECT_EQ(whole.back(), ')');
}

TEST(Dump, DeepTreesNeedNoRecursion) {
  Arena arena;
  NodeStore nodes = NodeStore::make(arena);
  ExtraData extra = ExtraData::make(arena);
  StringPool strings = StringPool::make(arena, "");
  NodeId id = nodes.push(Span{}, node::ThisExpression{});
  // Each step wraps the previous node, giving a chain 200000 levels deep. A printer that called
  // itself per level could run out of stack.
  for (int i = 0; i < 200000; ++i) id = nodes.push(Span{}, node::UnaryExpression{.argument = id, .operator_ = 1});
  HeapString s = dump_node(nodes, extra, strings, id, {.spans = false});
  // Each level adds 39 characters and the innermost node 16, so the text must be exactly 200000 *
  // 39 + 16 = 7800016 long.
  EXPECT_EQ(s.size(), 200000 * std::string_view("(UnaryExpression argument= operator_=1)").size() +
                          std::string_view("(ThisExpression)").size());
}

}  // namespace
}  // namespace ecma
