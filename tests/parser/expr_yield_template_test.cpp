// yield and await, and template literals.
#include <gtest/gtest.h>

#include "expr_helpers.h"

namespace ecma::test {
namespace {

// The expression statements of the body of the first function, rendered.
std::vector<std::string> body_shapes(const Parsed& p) {
  std::vector<std::string> out;
  Dumper dump(p);
  // Bodies are taken in node id order and the search stops at the first, so the helper suits
  // sources with a single function, as in these tests.
  for (NodeId id = 0; id < p.nodes().size(); ++id)
    if (p.kind(id) == NodeKind::FunctionBody) {
      auto body = p.get<node::FunctionBody>(id);
      for (NodeId s : p.list(body.statements)) out.push_back(dump(s));
      break;
    }
  return out;
}

TEST(ExprYield, InGenerators) {
  // A line break ends yield, so the x after it is a statement of its own and seven shapes come
  // out. A closing parenthesis or bracket also leaves yield without an operand.
  Parsed p = parse("function* g() { yield; yield\nx; yield x; yield* g(); f(yield); [yield]; }");
  ASSERT_EQ(p.diagnostic_count(), 0u) << p.message(0);
  std::vector<std::string> expected = {"(yield _)",          "(yield _)",        "x",
                                       "(yield x)",          "(yield* (call g))", "(call f (yield _))",
                                       "(array (yield _))"};
  EXPECT_EQ(body_shapes(p), expected);
}

TEST(ExprYield, YieldDiagnostics) {
  Parsed star = parse("function* g() { f(yield*) }");
  ASSERT_GE(star.diagnostic_count(), 1u);
  EXPECT_EQ(star.message(0), "Expected expression after 'yield*', but found ')'");
  // Unlike a plain yield, yield* needs an operand. The error is reported, but the node is kept
  // with "_" in the operand's place.
  EXPECT_EQ(body_shapes(star), std::vector<std::string>{"(call f (yield* _))"});

  // `a + yield b` in a generator: `yield` is read as an identifier there,
  // which the identifier rules reject.
  Parsed mid = parse("function* g() { a + yield b }");
  ASSERT_GE(mid.diagnostic_count(), 1u);
  EXPECT_EQ(mid.message(0), "'yield' is reserved in a generator context and cannot be used as an identifier");

  // Outside a generator the operand decides: yield x is reported yet still built as a yield
  // expression, while yield alone is an ordinary name in a script.
  Parsed outside = parse_script("yield x");
  ASSERT_EQ(outside.diagnostic_count(), 1u);
  EXPECT_EQ(outside.message(0), "A yield expression is only allowed in a generator body");
  EXPECT_EQ(outside.diagnostic_span(0), (Span{0, 7}));
  EXPECT_EQ(first_expression(outside), "(yield x)");
  Parsed name = parse_script("yield");
  EXPECT_EQ(name.diagnostic_count(), 0u);
  EXPECT_EQ(first_expression(name), "yield");
}

TEST(ExprAwait, InAsyncFunctions) {
  Parsed p = parse("async function f() { await x.y(); await a + b; -await x; }");
  ASSERT_EQ(p.diagnostic_count(), 0u) << p.message(0);
  // await binds tighter than a binary operator, so await a + b adds b to the awaited a. It can
  // also be the operand of a unary minus.
  std::vector<std::string> expected = {"(await (call (. x y)))", "(+ (await a) b)", "(- (await x))"};
  EXPECT_EQ(body_shapes(p), expected);
  // As with unary operators, an await expression must be in parentheses to be the base of "**".
  Parsed exp = parse("async function f() { await x ** 2 }");
  ASSERT_EQ(exp.diagnostic_count(), 1u);
  EXPECT_EQ(exp.message(0), "The left-hand side of '**' cannot be an unparenthesized await expression");
}

TEST(ExprAwait, OutsideAsync) {
  Parsed a = parse_script("await x;");
  ASSERT_EQ(a.diagnostic_count(), 1u);
  EXPECT_EQ(a.message(0), "Await expressions are only allowed within async functions and at the top level of modules");
  // The span runs from the keyword to the end of the operand and leaves out the semicolon at 7.
  EXPECT_EQ(a.diagnostic_span(0), (Span{0, 7}));
  EXPECT_EQ(first_expression(a), "(await x)");
  // '(' and '[' after it: a call and a computed member of the name `await`.
  EXPECT_EQ(first_expression(parse_script("await (x)")), "(call await x)");
  EXPECT_EQ(first_expression(parse_script("await [x]")), "(.[] await x)");
  // The line break separates the two words, so await is a name in one statement and x is another;
  // without the break the same words are reported, as above.
  Parsed line = parse_script("await\nx");
  EXPECT_EQ(line.diagnostic_count(), 0u);
  EXPECT_EQ(first_expression(line), "await");
  // Module top level: an operator.
  Parsed module = parse("await x");
  EXPECT_EQ(module.diagnostic_count(), 0u);
  EXPECT_EQ(first_expression(module), "(await x)");
}

TEST(ExprAwait, TopLevelAwaitDecidesModule) {
  // Before an operand such as x, await can only be the operator, so it settles the open source
  // type as a module and is not reported.
  Parsed p = parse("await x;", Options{SourceType::Unambiguous});
  EXPECT_EQ(p.diagnostic_count(), 0u);
  EXPECT_EQ(p.out.ast.source_type, SourceType::Module);
  // An earlier error must not prevent that decision. The stray return is the only diagnostic, so
  // the later await is still accepted as a module's.
  Parsed r = parse("return;\nawait x;", Options{SourceType::Unambiguous});
  ASSERT_EQ(r.diagnostic_count(), 1u);
  EXPECT_EQ(r.message(0), "'return' statement is only valid inside a function");
  EXPECT_EQ(r.out.ast.source_type, SourceType::Module);
  // An ambiguous operand ('(') leaves the decision to the script reading.
  Parsed call = parse("await(x);", Options{SourceType::Unambiguous});
  EXPECT_EQ(call.diagnostic_count(), 0u);
  EXPECT_EQ(call.out.ast.source_type, SourceType::Script);
}

TEST(ExprTemplate, Shapes) {
  // Each closing brace must resume the right template: the one at 27 belongs to the inner
  // template, whose tail is empty, and the one at 29 to the outer.
  Parsed p = parse("x = `a${b}c${d, e}f${`in${g}`}h`");
  ASSERT_EQ(p.diagnostic_count(), 0u) << p.message(0);
  NodeId assign = p.get<node::ExpressionStatement>(p.statement(0)).expression;
  NodeId tpl = p.get<node::AssignmentExpression>(assign).right;
  EXPECT_EQ(Dumper(p)(tpl), "(tpl `a` b `c` (seq d e) `f` (tpl `in` g ``) `h`)");
  auto t = p.get<node::TemplateLiteral>(tpl);
  EXPECT_EQ(t.quasis.size(), 4u);
  EXPECT_EQ(t.expressions.size(), 3u);
  // The two runs lie side by side in the list storage, the texts first and then the expressions.
  EXPECT_EQ(t.quasis.end, t.expressions.start);
  EXPECT_EQ(p.span(tpl), (Span{4, 32}));
  // Element spans exclude the delimiters; the last element is the tail.
  auto q = p.list(t.quasis);
  EXPECT_EQ(p.span(q[0]), (Span{5, 6}));
  EXPECT_EQ(p.span(q[3]), (Span{30, 31}));
  EXPECT_TRUE(p.get<node::TemplateElement>(q[3]).tail);
  EXPECT_FALSE(p.get<node::TemplateElement>(q[0]).tail);

  Parsed plain = parse("x = `abc`");
  NodeId ptpl = plain.get<node::AssignmentExpression>(plain.get<node::ExpressionStatement>(plain.statement(0)).expression).right;
  auto pt = plain.get<node::TemplateLiteral>(ptpl);
  EXPECT_EQ(pt.quasis.size(), 1u);
  EXPECT_EQ(pt.expressions, (ListRange{0, 0}));
  auto el = plain.get<node::TemplateElement>(plain.list(pt.quasis)[0]);
  // Nothing had to be decoded, so the cooked and the raw text are the same source range, the three
  // characters after the backtick at 4.
  EXPECT_EQ(el.cooked, (StringRef{5, 8}));
  EXPECT_EQ(node::TemplateElementBlock::read(plain.ast().extra_data, el.block).raw, (StringRef{5, 8}));

  // `in` is an operator inside a substitution, even in a for-init.
  Parsed in = parse("for (x = `${a in b}`;;);");
  EXPECT_EQ(in.diagnostic_count(), 0u);
}

TEST(ExprTemplate, CookingAndEscapes) {
  Parsed crlf = parse("x = `a\r\nb`");
  ASSERT_EQ(crlf.diagnostic_count(), 0u);
  NodeId el = NO_NODE;
  for (NodeId id = 0; id < crlf.nodes().size(); ++id)
    if (crlf.kind(id) == NodeKind::TemplateElement) el = id;
  auto e = crlf.get<node::TemplateElement>(el);
  // A CR LF in a template becomes a single LF in the raw text as well as in the cooked one, so
  // neither can be a plain source range.
  EXPECT_EQ(crlf.text(e.cooked), "a\nb");
  auto raw = node::TemplateElementBlock::read(crlf.ast().extra_data, e.block).raw;
  EXPECT_EQ(crlf.text(raw), "a\nb");
  EXPECT_EQ(raw, e.cooked);  // interned once

  Parsed bad = parse("x = `\\unicode`");
  ASSERT_EQ(bad.diagnostic_count(), 1u);
  EXPECT_EQ(bad.message(0), "Bad escape sequence in untagged template literal");
  // The whole text of the element is marked, from 5 to 13, without the backticks.
  EXPECT_EQ(bad.diagnostic_span(0), (Span{5, 13}));
  Parsed tagged = parse("x = tag`\\unicode`");
  EXPECT_EQ(tagged.diagnostic_count(), 0u);
  for (NodeId id = 0; id < tagged.nodes().size(); ++id)
    if (tagged.kind(id) == NodeKind::TemplateElement) {
      auto t = tagged.get<node::TemplateElement>(id);
      // A tagged template may hold an escape that cannot be cooked. The flag has to say so,
      // because the range {0, 0} alone would look like an empty text.
      EXPECT_TRUE(t.cooked_invalid);
      EXPECT_EQ(t.cooked, (StringRef{0, 0}));
    }
}

TEST(ExprTemplate, Errors) {
  Parsed close = parse("x = `a${b)`");
  ASSERT_EQ(close.diagnostic_count(), 1u);
  EXPECT_EQ(close.message(0), "Expected '}' to close template expression, but found ')'");
  EXPECT_EQ(close.help(0), "Template expressions must be closed with '}'");
  Parsed unterminated = parse("x = `a${b}c");
  ASSERT_EQ(unterminated.diagnostic_count(), 1u);
  EXPECT_EQ(unterminated.message(0), "Unterminated template literal");
  // The mark is on the brace at 9 that resumed the template, not on the opening backtick at 4,
  // since the unfinished piece starts there.
  EXPECT_EQ(unterminated.diagnostic_span(0), (Span{9, 10}));
}

TEST(ExprTemplate, CommentInSubstitution) {
  Parsed p = parse("x = `a${ /* c */ b }c`");
  ASSERT_EQ(p.diagnostic_count(), 0u);
  // The comment trails the template head (a trailing-comment target).
  ASSERT_EQ(p.ast().comments.len, 1u);
  // The head `a${ runs from 4 to 8, so the anchor is its end offset.
  EXPECT_EQ(p.ast().comments.data[0].anchor, 8u);
  EXPECT_EQ(p.ast().comments.data[0].trailing, 1u);
  // One pending before the closing '}' is anchored to that '}'; nothing is
  // left pending when the template continues.
  Parsed q = parse("x = `a${ f() /* c */ }c` + 1");
  ASSERT_EQ(q.ast().comments.len, 1u);
  EXPECT_EQ(q.ast().comments.data[0].anchor, 21u);
  EXPECT_EQ(q.ast().comments.data[0].trailing, 0u);
}

}  // namespace
}  // namespace ecma::test
