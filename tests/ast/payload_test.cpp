// Payload layouts: each family encoded against words worked out by hand from
// the output format, decoded back, and pushed through the store.
#include "ecma_ast/ast.h"

#include <gtest/gtest.h>

#include <vector>

namespace ecma {
namespace {

// Stands for an absent child in the expected words. It cannot be 0, because 0 is the id of the
// first node.
constexpr uint32_t N = NO_NODE;

NodeData words(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) { return NodeData{{w0, w1, w2, w3}}; }

// Encodes, compares with the expected words, decodes and re-encodes, and
// checks the store keeps kind and payload.
template <class T>
void expect_layout(const T& payload, NodeData want) {
  // All failures are reported from the lines of this helper, so the trace adds the kind that was
  // being checked.
  SCOPED_TRACE(std::string(node_kind_name(T::KIND)));
  EXPECT_EQ(payload.encode(), want);
  // Comparing the words after a second encode covers every encoded field without needing equality
  // on the payload structs. A field that decode drops shows up as a differing word.
  EXPECT_EQ(T::decode(want).encode(), want);
  Arena arena;
  NodeStore s = NodeStore::make(arena);
  NodeId id = s.push(Span{1, 2}, payload);
  EXPECT_EQ(s.kind(id), T::KIND);
  EXPECT_EQ(s.payload(id), want);
  EXPECT_EQ(s.get<T>(id).encode(), want);
}

TEST(Payload, Literals) {
  // A double is stored low half first. 1.5 has the bits 0x3FF8000000000000, so word 0 is 0 and
  // word 1 is 0x3FF80000; the raw range follows.
  expect_layout(node::NumericLiteral{.value = 1.5, .raw_start = 4, .raw_end = 7}, words(0, 0x3FF80000u, 4, 7));
  // Negative zero differs from zero in the sign bit alone, the top bit of word 1. Comparing
  // doubles would call them equal; comparing words does not.
  expect_layout(node::NumericLiteral{.value = -0.0}, words(0, 0x80000000u, 0, 0));
  // The value range, 11 to 14, lies inside the raw range, 10 to 15, which includes the quotes.
  expect_layout(node::StringLiteral{.value = {11, 14}, .raw_start = 10, .raw_end = 15}, words(11, 14, 10, 15));
  expect_layout(node::BigIntLiteral{.digits = {0, 4}}, words(0, 4, 0, 0));
  expect_layout(node::BooleanLiteral{.value = true}, words(1, 0, 0, 0));
  expect_layout(node::RegExpLiteral{.pattern = {1, 4}, .flags = {5, 7}}, words(1, 4, 5, 7));
  expect_layout(node::NullLiteral{}, words(0, 0, 0, 0));
  expect_layout(node::TemplateLiteral{.quasis = {3, 5}, .expressions = {5, 6}}, words(3, 5, 5, 6));
  expect_layout(node::TemplateElement{.cooked = {0, 0}, .tail = true, .cooked_invalid = true, .block = 9},
                words(0, 0, 0x0101, 9));
  // Decoding is checked directly as well, because a matching error in encode and decode would
  // cancel out in a round trip.
  EXPECT_EQ(node::NumericLiteral::decode(words(0, 0x3FF80000u, 0, 0)).value, 1.5);
}

TEST(Payload, NamesAndOperators) {
  expect_layout(node::IdentifierReference{.name = {3, 6}}, words(3, 6, 0, 0));
  expect_layout(node::JsxIdentifier{.name = {20, 30}}, words(20, 30, 0, 0));
  expect_layout(node::BinaryExpression{.left = 1, .right = 2, .operator_ = 20}, words(1, 2, 20, 0));
  expect_layout(node::AssignmentExpression{.left = 1, .right = 2}, words(1, 2, 0, 0));
  expect_layout(node::UnaryExpression{.argument = 7, .operator_ = 6}, words(7, 6, 0, 0));
  // The operator and the prefix flag share word 1, one byte each, giving 0x0101.
  expect_layout(node::UpdateExpression{.argument = 7, .operator_ = 1, .prefix = true}, words(7, 0x0101, 0, 0));
  // A yield without an argument stores N and still keeps its delegate flag in the next word.
  expect_layout(node::YieldExpression{.argument = N, .delegate = true}, words(N, 1, 0, 0));
  expect_layout(node::TsTypeOperator{.type = 3, .operator_ = 2}, words(3, 2, 0, 0));
  expect_layout(node::TsJsDocNullableType{.type = 3, .postfix = true}, words(3, 1, 0, 0));
}

TEST(Payload, StatementsAndDeclarations) {
  // Kind 4 is the low byte and declare the byte above it: 4 + 0x100 = 0x0104.
  expect_layout(node::VariableDeclaration{.declarators = {0, 2}, .kind = 4, .declare = true}, words(0, 2, 0x0104, 0));
  // The type annotation was left out, and its word sits between id and init as N. An unset child
  // defaults to N and not to 0, which would name a real node.
  expect_layout(node::VariableDeclarator{.id = 1, .init = 2, .definite = true}, words(1, N, 2, 1));
  expect_layout(node::IfStatement{.test = 1, .consequent = 2}, words(1, 2, N, 0));
  expect_layout(node::ForStatement{.body = 4}, words(N, N, N, 4));
  expect_layout(node::ForOfStatement{.left = 1, .right = 2, .body = 3, .await = true}, words(1, 2, 3, 1));
  // An empty list keeps its position as equal start and end, here 4 and 4. The test comes after
  // the list in the words, and N there means the case has none.
  expect_layout(node::SwitchCase{.consequent = {4, 4}}, words(4, 4, N, 0));
  expect_layout(node::TryStatement{.block = 5, .finalizer = 6}, words(5, N, 6, 0));
  expect_layout(node::FunctionBody{.directives = {1, 2}, .statements = {2, 5}}, words(1, 2, 2, 5));
  expect_layout(node::FormalParameters{.items = {0, 1}, .kind = 2}, words(0, 1, N, 2));
  // The expression is node 0, a valid child, so its word is 0 and must not be read as absent.
  expect_layout(node::Directive{.raw = {1, 11}, .expression = 0}, words(1, 11, 0, 0));
  expect_layout(node::ExportSpecifier{.local = 3, .exported = 3, .type_only = true}, words(3, 3, 1, 0));
  expect_layout(node::Hashbang{.value = {2, 9}}, words(2, 9, 0, 0));
}

// Byte numbers in the comments below count from the start of the payload, four to a word and
// lowest byte first, so b4 is the low byte of word 1. For the first case, word 1 is kind 2 plus
// three flags in the bytes above it: 0x01010102.
TEST(Payload, ClassMembersPackBytes) {
  // b4 kind, b5 computed, b6 static, b7 override | b8 optional, b9 abstract, b10 accessibility
  expect_layout(node::MethodDefinition{.key = 1, .kind = 2, .computed = true, .static_ = true, .override = true,
                                       .optional = true, .abstract = true, .accessibility = 3, .block = 8},
                words(1, 0x01010102u, 0x00030101u, 8));
  // Kind 3 fills the low byte and static is two bytes higher, giving 0x00010003. The byte between
  // them belongs to another flag and must stay 0.
  expect_layout(node::TsMethodDefinition{.key = 1, .kind = 3, .static_ = true, .block = 2},
                words(1, 0x00010003u, 0, 2));
  // b0 computed, b1 static, b2 accessor, b3 declare | b4 override ... b7 readonly | b8 abstract, b9 accessibility
  expect_layout(node::PropertyDefinition{.computed = true, .accessor = true, .override = true, .readonly = true,
                                         .abstract = true, .accessibility = 2, .block = 5},
                words(0x00010001u, 0x01000001u, 0x0201u, 5));
  // The two flags set here land in bytes 0 and 2 of word 2; the zero between them shows that an
  // unset flag keeps its place.
  expect_layout(node::Class{.id = N, .type_parameters = N, .is_expression = true, .declare = true, .block = 3},
                words(N, N, 0x010001u, 3));
  // Generator and async sit in bytes 1 and 2 of word 2, above a zero low byte.
  expect_layout(node::Function{.id = 0, .type_parameters = N, .generator = true, .async = true, .block = 1},
                words(0, N, 0x010100u, 1));
  // The same two flags lie one byte lower than in Function, so masks or shifts written for one
  // kind give wrong answers for the other.
  expect_layout(node::TsFunction{.id = 0, .generator = true, .async = true, .block = 1}, words(0, N, 0x0101u, 1));
  expect_layout(node::ArrowFunctionExpression{.params = 2, .expression_body = true, .async = true, .block = 0},
                words(N, 2, 0x0101u, 0));
}

TEST(Payload, TypeScriptFlags) {
  // In, out and const take bytes 0, 1 and 2 of the last word. This case sets the outer two,
  // 0x010001, and the next sets the middle one, 0x0100.
  expect_layout(node::TsTypeParameter{.name = 1, .in = true, .const_ = true}, words(1, N, N, 0x010001u));
  expect_layout(node::TsTypeParameter{.name = 1, .out = true}, words(1, N, N, 0x0100u));
  expect_layout(node::TsModuleDeclaration{.name = 1, .body = 2, .module_keyword = true, .declare = true},
                words(1, N, 2, 0x0101u));
  // Static is the second byte of word 3, not the first, so the expected value is 0x0100.
  expect_layout(node::TsIndexSignature{.params = {0, 0}, .type_annotation = 4, .static_ = true}, words(0, 0, 4, 0x0100u));
  expect_layout(node::TsParameterProperty{.decorators = {0, 0}, .parameter = 3, .readonly = true, .accessibility = 1},
                words(0, 0, 3, 0x010100u));
  // Both modifiers hold small numbers and not plain flags: optional 3 in the low byte and readonly
  // 2 above it make 0x0203.
  expect_layout(node::TsMappedType{.key = 1, .constraint = 2, .optional = 3, .readonly = 2, .block = 7},
                words(1, 2, 0x0203u, 7));
  expect_layout(node::TsEnumDeclaration{.name = 1, .body = 2, .const_ = true}, words(1, 2, 1, 0));
  expect_layout(node::TsConstructorType{.params = 1, .return_type = 2, .abstract = true}, words(N, 1, 2, 1));
  expect_layout(node::TsTypeAliasDeclaration{.name = 1, .type = 2, .declare = true}, words(1, N, 2, 1));
  expect_layout(node::TsTemplateLiteralType{.quasis = {0, 2}, .types = {2, 3}}, words(0, 2, 2, 3));
  expect_layout(node::TsTypeAssertion{.type = 1, .expression = 2}, words(1, 2, 0, 0));
  // An element type of node 0 encodes to four zero words, just as a null literal does. A payload
  // therefore means nothing without the kind stored beside it.
  expect_layout(node::TsArrayType{.element_type = 0}, words(0, 0, 0, 0));
}

TEST(Payload, Jsx) {
  // A self-closing element: no children, no closing element.
  expect_layout(node::JsxElement{.opening = 4}, words(0, 0, 4, N));
  // The type arguments are absent, and the block index in word 3 leads to the attribute list.
  expect_layout(node::JsxOpeningElement{.name = 1, .self_closing = true, .block = 2}, words(1, N, 1, 2));
  expect_layout(node::JsxAttribute{.name = 1}, words(1, N, 0, 0));
  expect_layout(node::JsxNamespacedName{.namespace_ = 1, .name = 2}, words(1, 2, 0, 0));
  expect_layout(node::JsxText{.value = {5, 9}}, words(5, 9, 0, 0));
  // A fragment opening has no fields, so its words are all zero.
  expect_layout(node::JsxOpeningFragment{}, words(0, 0, 0, 0));
}

TEST(Payload, CallsImportsExportsAndSignatures) {
  // Word orders that differ between related kinds, and the module forms.
  expect_layout(node::CallExpression{.callee = 1, .type_arguments = N, .optional = true, .block = 6}, words(1, N, 1, 6));
  // A new expression keeps its argument range in words 0 and 1 and its callee in word 2. A call
  // has its callee in word 0 and its arguments in a separate block, so the two cannot share a
  // reader.
  expect_layout(node::NewExpression{.arguments = {0, 0}, .callee = 3}, words(0, 0, 3, N));
  // Optional is the second byte of word 2 here, 0x0100, while in a call it is the low byte, 1.
  expect_layout(node::MemberExpression{.object = 1, .property = 2, .optional = true}, words(1, 2, 0x0100u, 0));
  expect_layout(node::TaggedTemplateExpression{.tag = 1, .quasi = 2}, words(1, N, 2, 0));
  expect_layout(node::ImportExpression{.source = 1, .sync = true, .block = 4}, words(1, N, 1, 4));
  expect_layout(node::ImportDeclaration{.specifiers = {0, 0}, .type_only = true, .block = 2}, words(0, 0, 1, 2));
  expect_layout(node::ImportSpecifier{.imported = 1, .local = 2, .type_only = true}, words(1, 2, 1, 0));
  expect_layout(node::ExportNamedDeclaration{.declaration = N, .source = N, .block = 3}, words(N, N, 0, 3));
  expect_layout(node::ExportAllDeclaration{.exported = N, .source = 1, .block = 0}, words(N, 1, 0, 0));
  // A shorthand property uses one node as both key and value. Kind 2 is the low byte of word 2,
  // and the three flags fill the bytes above it.
  expect_layout(node::ObjectProperty{.key = 1, .value = 1, .kind = 2, .method = true, .shorthand = true, .computed = true},
                words(1, 1, 0x01010102u, 0));
  expect_layout(node::BindingProperty{.key = 1, .value = 2, .shorthand = true}, words(1, 2, 1, 0));
  expect_layout(node::FormalParameter{.pattern = 1, .optional = true, .block = 5}, words(1, N, 1, 5));
  // The decorator range comes first, then the argument; the missing type annotation is N in the
  // last word.
  expect_layout(node::FormalParameterRest{.decorators = {2, 3}, .argument = 4}, words(2, 3, 4, N));
  expect_layout(node::TsPropertySignature{.key = 1, .optional = true, .readonly = true}, words(1, N, 0x010100u, 0));
  // Kind 2 is the low byte and optional is byte 2, hence 0x010002.
  expect_layout(node::TsMethodSignature{.key = 1, .kind = 2, .optional = true, .block = 3}, words(1, N, 0x010002u, 3));
  expect_layout(node::TsInterfaceDeclaration{.name = 1, .declare = true, .block = 2}, words(1, N, 1, 2));
  expect_layout(node::TsImportType{.argument = 1, .qualifier = 2}, words(1, N, 2, N));
  expect_layout(node::TsTypePredicate{.subject = 1, .asserts = true}, words(1, N, 1, 0));
  expect_layout(node::TsNamedTupleMember{.label = 1, .type = 2, .optional = true}, words(1, 2, 1, 0));
  expect_layout(node::TsGlobalDeclaration{.name = 1, .body = 2, .declare = true}, words(1, 2, 1, 0));
  expect_layout(node::TsImportEqualsDeclaration{.id = 1, .module_reference = 2, .type_only = true}, words(1, 2, 1, 0));
}

TEST(Blocks, WordOrders) {
  // Each fixed block against its words, in catalogue order.
  Arena arena;
  ExtraData extra = ExtraData::make(arena);
  // Returns everything from the given index to the end of the array, so it shows one block alone
  // only if that block was pushed last. Passing the push as the argument ensures this, since it
  // finishes before the body reads the end.
  auto block_words = [&](ExtraDataIndex at) { return std::vector<uint32_t>(extra.begin() + at, extra.end()); };
  using W = std::vector<uint32_t>;
  EXPECT_EQ(block_words(node::ProgramBlock{.statements = {3, 5}}.push(extra)), (W{3, 5}));
  EXPECT_EQ(block_words(node::MethodDefinitionBlock{.decorators = {1, 2}, .value = 7}.push(extra)), (W{1, 2, 7}));
  EXPECT_EQ(block_words(node::PropertyDefinitionBlock{.decorators = {0, 0}, .key = 4, .value = 5}.push(extra)),
            (W{0, 0, 4, N, 5}));
  // Absent children keep their word as N, so each field of a block has a fixed offset whether its
  // neighbours are set or not.
  EXPECT_EQ(block_words(node::FunctionBlock{.params = 2, .body = 3}.push(extra)), (W{N, 2, N, 3}));
  EXPECT_EQ(block_words(node::FormalParameterBlock{.decorators = {0, 0}, .initializer = 9}.push(extra)), (W{0, 0, 9}));
  EXPECT_EQ(block_words(node::ArrowFunctionExpressionBlock{.body = 8}.push(extra)), (W{N, 8}));
  EXPECT_EQ(block_words(node::CallExpressionBlock{.arguments = {4, 6}}.push(extra)), (W{4, 6}));
  // Small values such as the phase are not packed into bytes in a block; each takes a whole word.
  EXPECT_EQ(block_words(node::ImportExpressionBlock{.phase = 1}.push(extra)), (W{1}));
  EXPECT_EQ(block_words(node::ExportNamedDeclarationBlock{.specifiers = {1, 3}, .attributes = {0, 0}}.push(extra)),
            (W{1, 3, 0, 0}));
  EXPECT_EQ(block_words(node::ExportAllDeclarationBlock{.attributes = {2, 4}}.push(extra)), (W{2, 4}));
  EXPECT_EQ(block_words(node::TsFunctionBlock{.params = 5}.push(extra)), (W{N, 5, N}));
  EXPECT_EQ(block_words(node::TsMethodDefinitionBlock{.decorators = {0, 0}, .value = 6}.push(extra)), (W{0, 0, 6}));
  EXPECT_EQ(block_words(node::TsMappedTypeBlock{.value_type = 3}.push(extra)), (W{N, 3}));
  EXPECT_EQ(block_words(node::TsMethodSignatureBlock{.this_parameter = 1, .params = 2}.push(extra)), (W{1, 2, N}));
  EXPECT_EQ(block_words(node::TsInterfaceDeclarationBlock{.heritage = {0, 0}, .body = 4}.push(extra)), (W{0, 0, 4}));
  EXPECT_EQ(block_words(node::JsxOpeningElementBlock{.attributes = {7, 9}}.push(extra)), (W{7, 9}));
}

TEST(Payload, EveryKindHasAPayloadStruct) {
  // The structs cover all kinds in number order (a missing struct would not
  // compile); zero payloads survive a decode/encode round trip.
  std::vector<NodeKind> kinds;
// The list file expands this macro for each kind it names. Every expansion records the kind's
// number and tests a zero payload, and #name puts the kind into the failure text.
#define ECMA_NODE(name, number, category, expr)                               \
  kinds.push_back(node::name::KIND);                                           \
  EXPECT_EQ(node::name::decode(NodeData{}).encode(), NodeData{}) << #name;
#include "ecma_ast/node_kinds.def"
  ASSERT_EQ(kinds.size(), 176u);
  // Position must equal number, so a new entry in the list file has to go where its number
  // belongs.
  for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(uint8_t(kinds[i]), i);
}

TEST(Blocks, PushAndReadBack) {
  Arena arena;
  ExtraData extra = ExtraData::make(arena);
  // The word in front moves the block to index 1, so a push or read that assumed index 0 would
  // fail.
  extra.push(77);  // blocks start wherever extra_data ends
  node::ClassBlock cb{.decorators = {1, 1}, .super_class = 9, .implements = {0, 0}, .body = 12};
  ExtraDataIndex at = cb.push(extra);
  EXPECT_EQ(at, 1u);
  std::vector<uint32_t> got(extra.begin() + at, extra.end());
  // Seven words: the decorator range, the super class, its absent type arguments as N, the empty
  // implements range, and the body.
  EXPECT_EQ(got, (std::vector<uint32_t>{1, 1, 9, N, 0, 0, 12}));
  node::ClassBlock back = node::ClassBlock::read(extra, at);
  EXPECT_EQ(back.super_class, 9u);
  EXPECT_EQ(back.super_type_arguments, N);
  EXPECT_EQ(back.body, 12u);

  ExtraDataIndex ib = node::ImportDeclarationBlock{.source = 3, .attributes = {5, 5}, .phase = 255}.push(extra);
  EXPECT_EQ(std::vector<uint32_t>(extra.begin() + ib, extra.end()), (std::vector<uint32_t>{3, 5, 5, 255}));
  ExtraDataIndex te = node::TemplateElementBlock{.raw = {40, 44}}.push(extra);
  EXPECT_EQ(node::TemplateElementBlock::read(extra, te).raw, (StringRef{40, 44}));
  // Declaration form of an export: a block of four zero words.
  ExtraDataIndex en = node::ExportNamedDeclarationBlock{}.push(extra);
  // Unset ranges default to 0 and 0, an empty list, unlike unset child nodes, which default to N.
  EXPECT_EQ(std::vector<uint32_t>(extra.begin() + en, extra.end()), (std::vector<uint32_t>{0, 0, 0, 0}));
  // One loose word, then blocks of 7, 4, 2 and 4 words: 18 in all, with no padding between them.
  EXPECT_EQ(extra.len, 1u + 7 + 4 + 2 + 4);
  static_assert(node::ProgramBlock::WORDS == 2 && node::FunctionBlock::WORDS == 4 && node::ClassBlock::WORDS == 7);
  static_assert(node::MethodDefinitionBlock::WORDS == 3 && node::PropertyDefinitionBlock::WORDS == 5);
}

TEST(Lists, PushAndView) {
  Arena arena;
  ExtraData extra = ExtraData::make(arena);
  // The absent id in the middle must survive, because position in the list carries meaning.
  // Readers have to expect N among the elements.
  const NodeId ids[] = {4, N, 6};
  ListRange r = push_list(extra, ids);
  EXPECT_EQ(r, (ListRange{0, 3}));
  auto v = list_view(extra, r);
  EXPECT_EQ(std::vector<NodeId>(v.begin(), v.end()), (std::vector<NodeId>{4, N, 6}));
  ListRange empty = push_list(extra, {});
  // An empty list writes nothing but still records the current end, 3, as both start and end.
  EXPECT_EQ(empty, (ListRange{3, 3}));
  EXPECT_TRUE(list_view(extra, empty).empty());
  // The last index is the end minus one, so the range 0 to 3 gives 2.
  EXPECT_EQ(extra_data_last(r), 2u);
  EXPECT_EQ(extra_data_offset(5, 7), 12u);
}

using ExtraDataDeathTest = ::testing::Test;

TEST(ExtraDataDeathTest, BadIndexesStop) {
  Arena arena;
  ExtraData extra = ExtraData::make(arena);
  extra.push(1);
  // The array holds one word, and the range ends at 2.
  EXPECT_DEATH((void)list_view(extra, ListRange{0, 2}), "index out of bounds");
  // A range whose start lies after its end stops as well, before its length could wrap around to a
  // huge count.
  EXPECT_DEATH((void)list_view(extra, ListRange{1, 0}), "index out of bounds");
  // The index itself is valid, but a function block needs four words and just one is there.
  EXPECT_DEATH((void)node::FunctionBlock::read(extra, 0), "index out of bounds");
  // An empty range has no last element; subtracting one from an end of 0 would wrap.
  EXPECT_DEATH((void)extra_data_last(ListRange{0, 0}), "index_vec index overflow");
  // The sum is one past the largest 32-bit index and would wrap to 0, a valid position.
  EXPECT_DEATH((void)extra_data_offset(0xFFFFFFFFu, 1), "index_vec index overflow");
}

TEST(KindRanges, Ranges) {
  int ts = 0, jsx = 0, lit = 0, ident = 0, kw = 0;
  // The loop runs over every byte value, so a range check that reaches past the last kind, 175,
  // would raise its count.
  for (int k = 0; k < 256; ++k) {
    ts += is_typescript_kind(NodeKind(k));
    jsx += is_jsx_kind(NodeKind(k));
    lit += is_literal_kind(NodeKind(k));
    ident += is_identifier_kind(NodeKind(k));
    kw += is_ts_keyword_type_kind(NodeKind(k));
  }
  // The TypeScript kinds run from 87 to 160, which makes 74, and the JSX kinds from 161 to 175,
  // which makes 15.
  EXPECT_EQ(ts, 74);
  EXPECT_EQ(jsx, 15);
  EXPECT_EQ(lit, 6);
  EXPECT_EQ(ident, 5);
  EXPECT_EQ(kw, 13);
  EXPECT_FALSE(is_typescript_kind(NodeKind::Program));
  EXPECT_TRUE(is_jsx_kind(NodeKind::JsxSpreadChild));
}

}  // namespace
}  // namespace ecma
