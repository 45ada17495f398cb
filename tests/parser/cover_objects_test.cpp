// Property keys, object and array literals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/parser/core_helpers.h"

namespace ecma::test {
namespace {

// `(<literal>);` -> the literal node.
NodeId literal_of(const Parsed& r) {
  // Statement 0 must be an expression statement. One pair of parentheses is taken off, so `({});`
  // and `[];` both yield the literal; a second pair would be returned as it stands.
  NodeId e = r.get<node::ExpressionStatement>(r.statement(0)).expression;
  if (r.kind(e) == NodeKind::ParenthesizedExpression) e = r.get<node::ParenthesizedExpression>(e).expression;
  return e;
}

std::vector<NodeId> members(const Parsed& r) {
  NodeId lit = literal_of(r);
  // Whatever is not an object expression is read as an array expression, so the first statement
  // must hold one of these two literals.
  ListRange run = r.kind(lit) == NodeKind::ObjectExpression ? r.get<node::ObjectExpression>(lit).properties
                                                            : r.get<node::ArrayExpression>(lit).elements;
  auto v = r.list(run);
  // The ids are copied into a vector of their own, which callers can index after the list view is
  // gone.
  return {v.begin(), v.end()};
}

TEST(CoverArrays, ElementsAndHoles) {
  // A dump shows a hole as `_`. A comma with no element before it makes a hole, while the comma
  // after the last element adds nothing: `[,]` has one hole, `[a,]` has just `a`.
  struct {
    const char* source;
    const char* tree;
  } cases[] = {
      {"[];", "(ArrayExpression [])"},
      {"[,];", "(ArrayExpression [_])"},
      {"[a,,b];", "(ArrayExpression [(IdentifierReference 'a') _ (IdentifierReference 'b')])"},
      {"[a,];", "(ArrayExpression [(IdentifierReference 'a')])"},
      {"[, ...a];", "(ArrayExpression [_ (SpreadElement (IdentifierReference 'a'))])"},
  };
  for (const auto& c : cases) {
    Parsed r = parse(c.source);
    EXPECT_EQ(r.diagnostic_count(), 0u) << c.source;
    EXPECT_EQ(dump(r, literal_of(r)), c.tree) << c.source;
  }
  Parsed r = parse("[ a, ...b ];");
  // Spans are half-open offsets into the source. The `]` stands at 10, so the array ends at 11;
  // the spread starts at its first dot, 5, and ends after `b` at 8, leaving out the space before
  // the bracket.
  EXPECT_EQ(r.span(literal_of(r)), (Span{0, 11}));
  EXPECT_EQ(r.span(members(r)[1]), (Span{5, 9}));
}

TEST(CoverArrays, Errors) {
  Parsed open = parse("[a, , ");
  EXPECT_EQ(open.parts.ok, 0u);
  ASSERT_EQ(open.messages(), Messages{"Unterminated array"});
  EXPECT_EQ(open.help(0), "Add a closing ']' to complete the array.");
  // The span runs from the bracket to the end of the last real element, `a` at 1, and not to the
  // end of the input.
  EXPECT_EQ(open.diagnostic_span(0), (Span{0, 2}));  // holes do not count
  ASSERT_EQ(open.out.diagnostics[0].labels.size(), 1u);
  // The label covers the opening bracket alone, 0 to 1, even though the diagnostic's own span goes
  // on to 2.
  EXPECT_EQ(open.out.diagnostics[0].labels[0].start, 0u);
  EXPECT_EQ(open.out.diagnostics[0].labels[0].end, 1u);

  Parsed sep = parse("[a b];");
  EXPECT_EQ(sep.messages(), Messages{"Expected ',' or ']' in array, but found 'b'"});
  EXPECT_EQ(sep.help(0), "Add a comma between elements or close the array with ']'.");
}

TEST(CoverObjects, KeysAndValues) {
  Parsed r = parse("({ a, b: 1, [c]: 2, \"d\": 3, 4: 5, if: 6, class: 7 });");
  EXPECT_EQ(r.diagnostic_count(), 0u);
  auto m = members(r);
  ASSERT_EQ(m.size(), 7u);
  // Shorthand gives two nodes for one word: a name as the key and a reference as the value.
  EXPECT_EQ(dump(r, m[0]), "(ObjectProperty (IdentifierName 'a') (IdentifierReference 'a') :shorthand)");
  EXPECT_EQ(dump(r, m[1]), "(ObjectProperty (IdentifierName 'b') (NumericLiteral))");
  // The key in brackets is an expression, so `c` is a reference here, where the plain key `b` is a
  // name.
  EXPECT_EQ(dump(r, m[2]), "(ObjectProperty (IdentifierReference 'c') (NumericLiteral) :computed)");
  EXPECT_EQ(dump(r, m[3]), "(ObjectProperty (StringLiteral 'd') (NumericLiteral))");
  EXPECT_EQ(r.kind(r.get<node::ObjectProperty>(m[4]).key), NodeKind::NumericLiteral);
  // Reserved words are ordinary names in key position as long as a value follows; `{ if }` alone
  // is reported in NonFatalKeyReports.
  EXPECT_EQ(dump(r, r.get<node::ObjectProperty>(m[5]).key), "(IdentifierName 'if')");
  EXPECT_EQ(dump(r, r.get<node::ObjectProperty>(m[6]).key), "(IdentifierName 'class')");
  EXPECT_EQ(r.span(m[1]), (Span{6, 10}));
}

TEST(CoverObjects, PrefixWords) {
  // `async`, `get` and `set` act as prefixes only when another key follows. Before `,`, `:` or `(`
  // they are the key itself, which gives three shorthands, one plain property and two methods
  // here.
  Parsed words = parse("({ async, get, set, get: 1, set() {}, async() {} });");
  EXPECT_EQ(words.diagnostic_count(), 0u);
  auto m = members(words);
  ASSERT_EQ(m.size(), 6u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(words.get<node::ObjectProperty>(m[i]).shorthand);
  EXPECT_EQ(dump(words, words.get<node::ObjectProperty>(m[3]).key), "(IdentifierName 'get')");
  EXPECT_TRUE(words.get<node::ObjectProperty>(m[4]).method);
  EXPECT_EQ(dump(words, words.get<node::ObjectProperty>(m[5]).key), "(IdentifierName 'async')");

  Parsed methods = parse("({ async *m() {}, get x() {}, set x(v) {}, m() {}, *g() {}, async 'n'() {} });");
  EXPECT_EQ(methods.diagnostic_count(), 0u);
  auto mm = members(methods);
  ASSERT_EQ(mm.size(), 6u);
  // Goes from a property to the function stored as its value, so it fits methods and accessors but
  // not shorthands or plain values.
  auto fn = [&](NodeId p) { return methods.get<node::Function>(methods.get<node::ObjectProperty>(p).value); };
  EXPECT_TRUE(fn(mm[0]).async && fn(mm[0]).generator);
  // `kind` tells the accessors apart: 1 for a getter, 2 for a setter, 0 for a plain method. The
  // `method` flag is not set on the getter, so code looking for functions in an object must check
  // both fields.
  EXPECT_EQ(methods.get<node::ObjectProperty>(mm[1]).kind, 1u);
  EXPECT_FALSE(methods.get<node::ObjectProperty>(mm[1]).method);
  EXPECT_EQ(methods.get<node::ObjectProperty>(mm[2]).kind, 2u);
  EXPECT_EQ(methods.get<node::ObjectProperty>(mm[3]).kind, 0u);
  EXPECT_TRUE(methods.get<node::ObjectProperty>(mm[3]).method);
  EXPECT_TRUE(fn(mm[4]).generator);
  EXPECT_TRUE(fn(mm[5]).async);
  EXPECT_TRUE(fn(mm[3]).is_expression);
  // The method's Function spans from '(' to the body's end; the property
  // from its first token.
  NodeId m3 = methods.get<node::ObjectProperty>(mm[3]).value;
  // `m` stands at 43 and its `(` at 44; the closing brace at 48 ends both spans at 49.
  EXPECT_EQ(methods.span(m3), (Span{44, 49}));
  EXPECT_EQ(methods.span(mm[3]), (Span{43, 49}));
  // The parameters are reached in two steps: the function's `block` locates a record in the tree's
  // extra data, and that record's `params` is the parameter list node.
  auto block = node::FunctionBlock::read(methods.ast().extra_data, methods.get<node::Function>(m3).block);
  EXPECT_EQ(methods.get<node::FormalParameters>(block.params).kind, 1u);
}

TEST(CoverObjects, AccessorParameterCounts) {
  struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"({ get x(a) {} });", "Getter must have no parameters"},
      {"({ get x(...a) {} });", "Getter must have no parameters"},
      {"({ set x() {} });", "Setter must have exactly one parameter"},
      {"({ set x(a, b) {} });", "Setter must have exactly one parameter"},
      {"({ set x(a, ...b) {} });", "Setter must have exactly one parameter"},
      {"({ set x(...a) {} });", "Setter parameter cannot be a rest parameter"},
  };
  // A rest parameter counts like any other: `get x(...a)` has one too many, and `set x(a, ...b)`
  // has two. The setter with a lone rest passes the count and gets a message of its own. The parse
  // succeeds in all six cases, with one report apiece.
  for (const auto& c : cases) {
    Parsed r = parse(c.source);
    EXPECT_EQ(r.parts.ok, 1u) << c.source;
    EXPECT_EQ(r.messages(), Messages{c.message}) << c.source;
  }
  Parsed r = parse("({ get x(a) {} });");
  // The report covers the parameter list with its parentheses: `(` at 8, `a` at 9, `)` at 10.
  EXPECT_EQ(r.diagnostic_span(0), (Span{8, 11}));
}

TEST(CoverObjects, Errors) {
  // These errors end the parse. A line break after `async` stops it from being a prefix, so it
  // becomes a shorthand property and the `m` at 10 is met where a comma or brace was due. On one
  // line, `async x` commits to a method and the missing `(` is reported at the brace. For `[a]`
  // without a value the span is the inner expression, 4 to 5, not the brackets.
  struct {
    const char* source;
    const char* message;
    Span span;
  } cases[] = {
      {"({ async\n m() {} });", "Expected ',' or '}' in object, but found 'm'", {10, 11}},
      {"({ a: 1 b: 2 });", "Expected ',' or '}' in object, but found 'b'", {8, 9}},
      {"({ async x });", "Expected '(' for method definition, but found '}'", {11, 12}},
      {"({ get x });", "Expected '(' for method definition, but found '}'", {9, 10}},
      {"({ \"a\" });", "Shorthand property must be an identifier", {3, 6}},
      {"({ [a] });", "Shorthand property must be an identifier", {4, 5}},
      {"({ [a });", "Expected ']' after computed property key, but found '}'", {6, 7}},
      {"({ +: 1 });", "Unexpected token '+' as property key", {3, 4}},
      {"({ a: 1", "Unterminated object", {1, 7}},
      {"({", "Unterminated object", {1, 2}},
  };
  for (const auto& c : cases) {
    Parsed r = parse(c.source);
    EXPECT_EQ(r.parts.ok, 0u) << c.source;
    // Matching the whole message list first makes sure that diagnostic 0 exists before its span is
    // read.
    ASSERT_EQ(r.messages(), Messages{c.message}) << c.source;
    EXPECT_EQ(r.diagnostic_span(0), c.span) << c.source;
  }
  Parsed r = parse("({ a: 1");
  ASSERT_EQ(r.out.diagnostics[0].labels.size(), 1u);
  EXPECT_EQ(r.out.diagnostics[0].labels[0].text.view(), "Opened here");
  // The label marks just the brace, 1 to 2, while the diagnostic's span covers the unfinished
  // literal from 1 to 7.
  EXPECT_EQ(r.out.diagnostics[0].labels[0].start, 1u);
  EXPECT_EQ(r.out.diagnostics[0].labels[0].end, 2u);
  EXPECT_EQ(parse("({ +: 1 });").help(0),
            "Property keys must be identifiers, strings, numbers, or computed expressions [expr].");
}

TEST(CoverObjects, NonFatalKeyReports) {
  Parsed reserved = parse("({ if });");
  // As a shorthand, `if` would also have to be a reference, which a reserved word cannot be. The
  // report does not stop the parse, and the property is still built with its shorthand flag.
  EXPECT_EQ(reserved.parts.ok, 1u);
  EXPECT_EQ(reserved.messages(), Messages{"'if' is reserved and cannot be used as an identifier"});
  EXPECT_TRUE(reserved.get<node::ObjectProperty>(members(reserved)[0]).shorthand);

  Parsed priv = parse("({ #x: 1 });");
  EXPECT_EQ(priv.parts.ok, 1u);
  ASSERT_EQ(priv.messages(), Messages{"Private property names are only allowed in class members"});
  NodeId key = priv.get<node::ObjectProperty>(members(priv)[0]).key;
  EXPECT_EQ(dump(priv, key), "(PrivateIdentifier 'x')");
  // The span includes the `#` at 3, but the stored name is `x` without it.
  EXPECT_EQ(priv.span(key), (Span{3, 5}));

  Parsed comma = parse("({ [a, b]: 1 });");
  EXPECT_EQ(comma.parts.ok, 1u);
  ASSERT_EQ(comma.messages(), Messages{"A comma expression in a computed property key must be parenthesized"});
  // The report points at the comma, at 5, while the key keeps the whole sequence expression.
  EXPECT_EQ(comma.diagnostic_span(0), (Span{5, 6}));
  EXPECT_EQ(dump(comma, comma.get<node::ObjectProperty>(members(comma)[0]).key),
            "(SequenceExpression [(IdentifierReference 'a') (IdentifierReference 'b')])");

  // `in` is an operator inside a computed key even in a for-statement head.
  Parsed in_head = parse("for (x = { [a in b]: 1 };;);");
  EXPECT_EQ(in_head.parts.ok, 1u);
  EXPECT_EQ(in_head.diagnostic_count(), 0u);
}

// A keyword spelled with escapes is a valid key: only the `async` / `get` /
// `set` prefixes and shorthand references are reported.
TEST(CoverObjects, EscapedKeywordKeys) {
  struct {
    const char* source;
    Messages messages;
  } cases[] = {
      {"({ \\u0069f: 1 });", {}},
      {"({ get \\u0069f() {} });", {}},
      {"({ \\u0063lass() {} });", {}},
      {"({ \\u0061sync: 1, \\u0067et: 2 });", {}},
      {"({ \\u0069f });", {"'if' is reserved and cannot be used as an identifier"}},
      {"({ \\u0061sync m() {} });", {"Keywords cannot contain escape characters"}},
  };
  for (const auto& c : cases) {
    Parsed r = parse(c.source);
    EXPECT_EQ(r.parts.ok, 1u) << c.source;
    EXPECT_EQ(r.messages(), c.messages) << c.source;
  }
  Parsed r = parse("({ \\u0069f: 1 });");
  EXPECT_EQ(dump(r, r.get<node::ObjectProperty>(members(r)[0]).key), "(IdentifierName 'if')");
  // Escaped and plain names side by side: each key keeps its own text.
  Parsed names = parse("({ \\u0061b: 1, cd: 2, e\\u0066 });");
  ASSERT_EQ(names.diagnostic_count(), 0u);
  EXPECT_EQ(dump(names, names.get<node::ObjectProperty>(members(names)[0]).key), "(IdentifierName 'ab')");
  EXPECT_EQ(dump(names, names.get<node::ObjectProperty>(members(names)[1]).key), "(IdentifierName 'cd')");
  EXPECT_EQ(dump(names, names.get<node::ObjectProperty>(members(names)[2]).key), "(IdentifierName 'ef')");
}

TEST(CoverObjects, SpreadTrailingCommaAndShorthandDefault) {
  // The comma after a spread is fine as long as the object stays a literal; converting it to a
  // pattern makes the same comma an error.
  EXPECT_EQ(parse("({ ...a, });").diagnostic_count(), 0u);
  // Diagnostics are not checked here, because a default that no pattern takes up is reported. This
  // test looks at the node alone.
  Parsed d = parse("({ a = 1 });");
  auto m = members(d);
  // Until a conversion happens, the default is kept as an assignment expression in the value slot,
  // next to the shorthand flag.
  EXPECT_EQ(dump(d, m[0]),
            "(ObjectProperty (IdentifierName 'a') (AssignmentExpression (IdentifierReference 'a') (NumericLiteral)) "
            ":shorthand)");
  EXPECT_EQ(d.span(m[0]), (Span{3, 8}));
}

TEST(CoverKeys, ComputedKeyMemo) {
  Arena arena;
  // Three keys for three outcomes: one that parses without a report, one that parses with a
  // diagnostic, and one that fails. The parser is driven by hand, so the test steps over each `;`
  // itself.
  std::string src = "[a + b]; [a ?? b || c]; [a +];";
  Parser p = primed_parser(arena, src, Options{});
  // The memo is used while this is nonzero; the test sets it directly and clears it at the end.
  p.computed_key_memo_active = 1;
  Checkpoint cp = p.checkpoint();
  ParseResult first = p.parse_property_key(Parser::KeyContext::Property);
  ASSERT_TRUE(first.is_ok());
  EXPECT_EQ(p.node_kind(first.node), NodeKind::BinaryExpression);
  const Token after = p.token;
  // The rewind takes the lexer back to the `[` but must leave the memo alone, or the second visit
  // would parse the key afresh.
  p.rewind_to_checkpoint(cp);

  // Second visit at the same place and context: a placeholder with the
  // key's span and an empty name, the lexer after the key.
  ParseResult again = p.parse_property_key(Parser::KeyContext::Property);
  ASSERT_TRUE(again.is_ok());
  EXPECT_EQ(p.node_kind(again.node), NodeKind::IdentifierReference);
  // The span is that of the inner expression: `a` at 1 to the end of `b` at 5, without the
  // brackets.
  EXPECT_EQ(p.node_span(again.node), (Span{1, 6}));
  EXPECT_TRUE(p.node_get<node::IdentifierReference>(again.node).name.empty());
  EXPECT_EQ(p.token.word, after.word);
  EXPECT_EQ(p.token.start, after.start);

  // A different context is a different key.
  p.rewind_to_checkpoint(cp);
  {
    // Flipping the bit gives a different context whichever way it was set, so the remembered key
    // must not match and a real binary expression comes back.
    SavedValue<uint8_t> in(p.grammar_flags, uint8_t(p.grammar_flags ^ GrammarFlags::AWAIT));
    ParseResult other = p.parse_property_key(Parser::KeyContext::Property);
    EXPECT_EQ(p.node_kind(other.node), NodeKind::BinaryExpression);
  }

  // A key whose parse pushed a diagnostic is remembered with it: the second
  // visit is a placeholder that pushes the same diagnostic again, so the
  // lookahead that asks decides as it did the first time.
  ASSERT_TRUE(p.bump_token());  // ';'
  Checkpoint cp2 = p.checkpoint();
  for (int visit = 0; visit < 2; ++visit) {
    ParseResult r = p.parse_property_key(Parser::KeyContext::Property);
    ASSERT_TRUE(r.is_ok());
    EXPECT_EQ(p.node_kind(r.node), visit == 0 ? NodeKind::LogicalExpression : NodeKind::IdentifierReference);
    // The count is 1 on both visits because the rewind at the end of the first removes its
    // diagnostic; a visit that pushed nothing would leave 0.
    ASSERT_EQ(p.diagnostics.size(), 1u);
    EXPECT_EQ(p.diagnostics[0].cls, DiagnosticClass::Syntax);
    EXPECT_TRUE(p.at(TokenKind::Semicolon));
    p.rewind_to_checkpoint(cp2);
  }

  // A key that fails is remembered as a failure, which the second visit
  // returns at once.
  ASSERT_TRUE(p.parse_property_key(Parser::KeyContext::Property).is_ok());
  ASSERT_TRUE(p.bump_token());  // ';'
  Checkpoint cp3 = p.checkpoint();
  const size_t before = p.diagnostics.size();
  EXPECT_FALSE(p.parse_property_key(Parser::KeyContext::Property).is_ok());
  EXPECT_GT(p.diagnostics.size(), before);
  p.rewind_to_checkpoint(cp3);
  EXPECT_FALSE(p.parse_property_key(Parser::KeyContext::Property).is_ok());
  // Unlike a key that parsed with a report, a remembered failure adds no diagnostic when it is
  // returned again.
  EXPECT_EQ(p.diagnostics.size(), before);
  p.computed_key_memo_active = 0;
}

}  // namespace
}  // namespace ecma::test
