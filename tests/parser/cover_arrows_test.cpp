// Parenthesized expressions, arrow functions and `async (...)` covers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/parser/core_helpers.h"

namespace ecma::test {
namespace {

// The expression of the first (expression) statement.
NodeId expression_of(const Parsed& r) { return r.get<node::ExpressionStatement>(r.statement(0)).expression; }

// The body is not held in the arrow node itself: `a.block` indexes a record in `extra_data`, and
// the body id is read from there. The id passed in must belong to an arrow function. An expression
// body dumps as the bare expression, as with `await x` below, while a braced body dumps as a
// FunctionBody.
std::string arrow_body(const Parsed& r, NodeId arrow) {
  auto a = r.get<node::ArrowFunctionExpression>(arrow);
  auto block = node::ArrowFunctionExpressionBlock::read(r.ast().extra_data, a.block);
  return dump(r, block.body);
}

TEST(CoverParentheses, ParenthesizedExpressions) {
  Parsed one = parse("(a);");
  EXPECT_EQ(dump(one, expression_of(one)), "(ParenthesizedExpression (IdentifierReference 'a'))");
  // Spans are half-open offsets into the source. The parentheses count and the semicolon does not,
  // so `(a)` is 0 to 3.
  EXPECT_EQ(one.span(expression_of(one)), (Span{0, 3}));

  Parsed seq = parse("(a, b);");
  NodeId paren = expression_of(seq);
  EXPECT_EQ(dump(seq, paren),
            "(ParenthesizedExpression (SequenceExpression [(IdentifierReference 'a') (IdentifierReference 'b')]))");
  // The sequence gets its own span inside the parentheses: `a, b` starts at 1 and ends at 5.
  EXPECT_EQ(seq.span(seq.get<node::ParenthesizedExpression>(paren).expression), (Span{1, 5}));

  Parsed trailing = parse("(a,);");
  // `ok` stays 1 when an error is reported but parsing goes on to produce a tree. The failures in
  // the next test leave it at 0.
  EXPECT_EQ(trailing.parts.ok, 1u);
  EXPECT_EQ(trailing.messages(), Messages{"Trailing comma is not allowed in parenthesized expression"});
  EXPECT_EQ(trailing.diagnostic_span(0), (Span{0, 4}));
}

TEST(CoverParentheses, Failures) {
  // After an element, a missing separator is reported at the token found, so `b` in `(a b);` gives
  // 3 to 4 and end of input gives the empty span 5 to 5. When input ends right after `(` or a
  // comma, the error instead starts at the opening parenthesis. For `(a,` it stops at 2, the end
  // of `a`, and leaves out the comma.
  struct {
    const char* source;
    const char* message;
    Span span;
  } cases[] = {
      {"();", "Empty parentheses are only valid as arrow function parameters", {0, 2}},
      {"(a, ...b);", "Rest element is not allowed in parenthesized expression", {4, 8}},
      {"(a b);", "Expected ',' or ')' in parenthesized expression, but found 'b'", {3, 4}},
      {"(a, b", "Expected ',' or ')' in parenthesized expression, but found 'end of file'", {5, 5}},
      {"(a,", "Unterminated parenthesized expression", {0, 2}},
      {"(", "Unterminated parenthesized expression", {0, 1}},
  };
  for (const auto& c : cases) {
    Parsed r = parse(c.source);
    EXPECT_EQ(r.parts.ok, 0u) << c.source;
    // The assertion must come before the span check, which reads diagnostic 0 and needs it to
    // exist.
    ASSERT_EQ(r.messages(), Messages{c.message}) << c.source;
    EXPECT_EQ(r.diagnostic_span(0), c.span) << c.source;
  }
  Parsed r = parse("(a,");
  // The diagnostic also carries a secondary label on the opening parenthesis alone, offsets 0 to
  // 1, separate from its main span of 0 to 2.
  ASSERT_EQ(r.out.diagnostics[0].labels.size(), 1u);
  EXPECT_EQ(r.out.diagnostics[0].labels[0].text.view(), "Opened here");
  EXPECT_EQ(r.out.diagnostics[0].labels[0].start, 0u);
  EXPECT_EQ(r.out.diagnostics[0].labels[0].end, 1u);
  EXPECT_EQ(r.help(0), "Add a closing ')' to complete the expression.");
}

TEST(CoverArrows, ParameterLists) {
  Parsed empty = parse("() => 1;");
  NodeId arrow = expression_of(empty);
  ASSERT_EQ(empty.kind(arrow), NodeKind::ArrowFunctionExpression);
  auto a = empty.get<node::ArrowFunctionExpression>(arrow);
  EXPECT_TRUE(a.expression_body);
  // In a dump `_` marks an empty slot, here the missing rest parameter. Arrow lists print
  // `kind=2`, while the list of an ordinary function has kind 0 and prints no kind.
  EXPECT_EQ(dump(empty, a.params), "(FormalParameters [] _ kind=2)");
  EXPECT_EQ(empty.span(a.params), (Span{0, 2}));
  EXPECT_EQ(empty.span(arrow), (Span{0, 7}));

  Parsed r = parse("(a, [b] = c, ...d) => {};");
  auto ar = r.get<node::ArrowFunctionExpression>(expression_of(r));
  EXPECT_FALSE(ar.expression_body);
  EXPECT_EQ(dump(r, ar.params),
            "(FormalParameters [(FormalParameter (BindingIdentifier 'a') _) (FormalParameter (ArrayPattern "
            "[(BindingIdentifier 'b')] _) _)] (FormalParameterRest [] (BindingIdentifier 'd') _) kind=2)");
  // The dump above shows `_` for the second parameter even though it has a default. The
  // initializer lives in the parameter's `extra_data` block, so it has to be read from there to be
  // checked.
  auto items = r.list(r.get<node::FormalParameters>(ar.params).items);
  auto second = r.get<node::FormalParameter>(items[1]);
  auto block = node::FormalParameterBlock::read(r.ast().extra_data, second.block);
  EXPECT_EQ(dump(r, block.initializer), "(IdentifierReference 'c')");
  EXPECT_EQ(block.decorators, (ListRange{0, 0}));
  // A parameter's span takes in its default: `[b] = c` begins at 4 and ends at 11.
  EXPECT_EQ(r.span(items[1]), (Span{4, 11}));
  EXPECT_EQ(arrow_body(r, expression_of(r)), "(FunctionBody [] [])");

  Parsed single = parse("x => x;");
  auto s = single.get<node::ArrowFunctionExpression>(expression_of(single));
  EXPECT_EQ(dump(single, s.params), "(FormalParameters [(FormalParameter (BindingIdentifier 'x') _)] _ kind=2)");
  // Without parentheses the list is as wide as the name itself, 0 to 1.
  EXPECT_EQ(single.span(s.params), (Span{0, 1}));
}

TEST(CoverArrows, ParameterDiagnostics) {
  // A parameter after the rest element ends the parse, and the span marks the rest element `...b`
  // at 1 to 5, not the `a` that follows it. A bare trailing comma after the rest, tested next, is
  // reported but recoverable.
  Parsed last = parse("(...b, a) => 0;");
  EXPECT_EQ(last.parts.ok, 0u);
  EXPECT_EQ(last.messages(), Messages{"Rest parameter must be last formal parameter"});
  EXPECT_EQ(last.diagnostic_span(0), (Span{1, 5}));

  Parsed trailing = parse("(...b,) => 0;");
  EXPECT_EQ(trailing.parts.ok, 1u);
  EXPECT_EQ(trailing.messages(), Messages{"A rest parameter cannot have a trailing comma"});

  // The same `(a,)` is an error when no arrow follows, as tested above, so the trailing comma can
  // only be judged once the parser knows whether `=>` comes next.
  EXPECT_EQ(parse("(a,) => 0;").diagnostic_count(), 0u);

  Parsed line = parse("(a)\n=> 0;");
  EXPECT_EQ(line.parts.ok, 1u);
  EXPECT_EQ(line.messages(), Messages{"A line terminator is not allowed before '=>'"});
  // The span covers the `=>` token on the second line, at 4 to 6, because the line break takes up
  // offset 3.
  EXPECT_EQ(line.diagnostic_span(0), (Span{4, 6}));

  Parsed rest_default = parse("(...a = 1) => 0;");
  EXPECT_EQ(rest_default.parts.ok, 0u);
  // Two messages are expected in this order: the specific reason first, then the general failure
  // of the parameter that contains it. The `a.b` case below has the same pair, while `((a))` and
  // `a + b` give a single message.
  EXPECT_EQ(rest_default.messages(),
            (Messages{"A rest element cannot have an initializer", "Invalid parameter binding"}));

  EXPECT_EQ(parse("(a.b) => 0;").messages(),
            (Messages{"Member expression is not allowed in binding pattern", "Invalid parameter binding"}));
  EXPECT_EQ(parse("((a)) => 0;").messages(), Messages{"Parentheses are not allowed in this binding pattern"});
  EXPECT_EQ(parse("(a + b) => 0;").messages(), Messages{"Invalid element in binding pattern"});
  EXPECT_EQ(parse("a.b => c;").messages(), Messages{"Unexpected '=>'"});
}

TEST(CoverArrows, ShorthandDefaultsAsParameters) {
  Parsed ok = parse("({ a = 1 }) => a;");
  EXPECT_EQ(ok.diagnostic_count(), 0u);
  auto a = ok.get<node::ArrowFunctionExpression>(expression_of(ok));
  EXPECT_EQ(dump(ok, a.params),
            "(FormalParameters [(FormalParameter (ObjectPattern [(BindingProperty (IdentifierName 'a') "
            "(AssignmentPattern (BindingIdentifier 'a') (NumericLiteral)) :shorthand)] _) _)] _ kind=2)");
  // The same braces without an arrow are an object literal, where `a = 1` is an error. The
  // diagnostic therefore has to wait until the parser sees whether the object turns into a
  // pattern.
  EXPECT_EQ(parse("({ a = 1 });").messages(),
            Messages{"Shorthand property cannot have a default value in object expression"});
}

TEST(CoverArrows, BodiesRunWithTheArrowsFlags) {
  // The body of a plain arrow inside a generator reads `yield` as a name.
  Parsed r = parse("function* g() { () => yield; }");
  EXPECT_EQ(r.parts.ok, 1u);
  EXPECT_EQ(r.diagnostic_count(), 0u);
  // An async arrow's body reads `await` as an operator.
  Parsed a = parse_script("async () => await x;");
  auto arrow = a.get<node::ArrowFunctionExpression>(expression_of(a));
  EXPECT_TRUE(arrow.async);
  // This source is parsed as a script because `await` is an ordinary name there outside async
  // code. `await x` can then only parse as an operator if the arrow switches the flag on for its
  // own body.
  EXPECT_EQ(arrow_body(a, expression_of(a)), "(AwaitExpression (IdentifierReference 'x'))");
  // Only ',' may follow an arrow function.
  Parsed seq = parse("x => 1, y;");
  // The body of `x => 1` ends at the comma, so the statement is a sequence of the arrow and `y`,
  // not an arrow whose body is `1, y`.
  EXPECT_EQ(seq.kind(expression_of(seq)), NodeKind::SequenceExpression);
}

TEST(CoverAsync, CallOrArrow) {
  Parsed call = parse("async (a, ...b);");
  EXPECT_EQ(dump(call, expression_of(call)),
            "(CallExpression (IdentifierReference 'async') _)");
  // The dump prints `_` where the arguments would be, so they are reached through the call's block
  // in `extra_data`. The spread must survive as a SpreadElement there, since a rest-like `...b` is
  // legal in a call.
  auto c = call.get<node::CallExpression>(expression_of(call));
  auto block = node::CallExpressionBlock::read(call.ast().extra_data, c.block);
  EXPECT_EQ(call.list(block.arguments).size(), 2u);
  EXPECT_EQ(call.kind(call.list(block.arguments)[1]), NodeKind::SpreadElement);
  EXPECT_EQ(call.span(expression_of(call)), (Span{0, 15}));
  EXPECT_EQ(block.arguments.end, c.block);  // the block follows the argument run

  Parsed arrow = parse("async (a) => a;");
  auto a = arrow.get<node::ArrowFunctionExpression>(expression_of(arrow));
  EXPECT_TRUE(a.async);
  // The arrow's span starts at `async`, not at the parameter list, and covers all 14 characters
  // before the semicolon.
  EXPECT_EQ(arrow.span(expression_of(arrow)), (Span{0, 14}));

  // Without '=>' after the list, a line break inside is no concern: a call.
  Parsed nested = parse("async (x, (y));");
  // `(y)` would be rejected as a parameter, just as `((a)) => 0` is above. With no arrow it is a
  // plain argument, so no parameter rule may be applied to it early.
  EXPECT_EQ(nested.kind(expression_of(nested)), NodeKind::CallExpression);
}

TEST(CoverAsync, AwaitInParameters) {
  // In a script `await` is a name; as an async arrow parameter it is an error
  // that does not stop the parse.
  Parsed r = parse_script("async (await) => 0;");
  EXPECT_EQ(r.parts.ok, 1u);
  ASSERT_EQ(r.messages(), Messages{"'await' cannot be used as an identifier in this context"});
  EXPECT_EQ(r.diagnostic_span(0), (Span{7, 12}));
  EXPECT_EQ(r.kind(expression_of(r)), NodeKind::ArrowFunctionExpression);
  // A call of `async` with an `await` argument is fine.
  EXPECT_EQ(parse_script("async (await);").diagnostic_count(), 0u);
}

TEST(CoverArrows, TypeScriptOptionalParameters) {
  // The `?` marker on a parameter is TypeScript syntax, so the language has to be set explicitly
  // for these sources.
  const Options ts{SourceType::Module, Lang::Ts};
  Parsed r = parse("(a?, b = 1, ...c) => 0;", ts);
  ASSERT_EQ(r.parts.ok, 1u);
  EXPECT_EQ(r.diagnostic_count(), 0u);
  auto params = r.get<node::FormalParameters>(r.get<node::ArrowFunctionExpression>(expression_of(r)).params);
  auto items = r.list(params.items);
  // Three parameters are written but only two are items, because the rest parameter has its own
  // field.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_TRUE(r.get<node::FormalParameter>(items[0]).optional);
  EXPECT_EQ(r.span(items[0]), (Span{1, 3}));  // ends with the annotation
  EXPECT_FALSE(r.get<node::FormalParameter>(items[1]).optional);
  EXPECT_NE(params.rest, NO_NODE);

  // '?' followed by an operand is a conditional expression.
  Parsed cond = parse("(a ? b : c); x ? (y) : z;", ts);
  // `x ? (y) : z` is a risky shape, since `(y) :` also begins a TypeScript arrow with a return
  // type. It has to stay a conditional with a parenthesized middle operand.
  EXPECT_EQ(cond.diagnostic_count(), 0u);
  EXPECT_EQ(cond.kind(cond.get<node::ParenthesizedExpression>(expression_of(cond)).expression),
            NodeKind::ConditionalExpression);

  // A nested typed list keeps its annotations to itself.
  Parsed nested = parse("(a = (b?) => 0, c?) => 1;", ts);
  ASSERT_EQ(nested.parts.ok, 1u);
  auto outer = nested.list(nested.get<node::FormalParameters>(
                             nested.get<node::ArrowFunctionExpression>(expression_of(nested)).params).items);
  ASSERT_EQ(outer.size(), 2u);
  // The first outer parameter `a` has a default that is itself an arrow with an optional `b`. If
  // the inner `?` leaked outwards, `a` would be marked optional here.
  EXPECT_FALSE(nested.get<node::FormalParameter>(outer[0]).optional);
  EXPECT_TRUE(nested.get<node::FormalParameter>(outer[1]).optional);

  Parsed no_arrow = parse("(a?);", ts);
  // In `(a?)` no operand follows the `?`, so the parser has already settled on a parameter list. A
  // missing `=>` is then fatal, and parsing does not fall back to a parenthesized expression.
  EXPECT_EQ(no_arrow.parts.ok, 0u);
  EXPECT_EQ(no_arrow.messages(), Messages{"Expected '=>' in arrow function, but found ';'"});

  Parsed rest = parse("(...a?) => 0;", ts);
  EXPECT_EQ(rest.parts.ok, 1u);
  EXPECT_EQ(rest.messages(), Messages{"A rest parameter cannot be optional or have an initializer"});
  // The span runs from the dots through the `?`, so `...a?` is 1 to 6.
  EXPECT_EQ(rest.diagnostic_span(0), (Span{1, 6}));
}

}  // namespace
}  // namespace ecma::test
