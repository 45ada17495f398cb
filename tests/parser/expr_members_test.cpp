// Member, call and optional chains; new, import() and meta properties.
#include <gtest/gtest.h>

#include <algorithm>

#include "expr_helpers.h"

namespace ecma::test {
namespace {

// A diagnostic replaces the shape in the result. A matching row therefore also proves that the
// source parsed without complaint, and a failing one shows the parser's message.
std::string shape_of(std::string_view src, Options o = {}) {
  Parsed p = parse(src, o);
  if (p.diagnostic_count()) return "diag: " + p.message(0);
  return first_expression(p);
}

TEST(ExprMembers, ChainShapes) {
  // The last access in the source is the outermost node. A single chain node wraps a whole
  // optional chain, even with two "?." in it, while a chain inside an argument gets its own. In
  // new A()() the first parentheses belong to new and the second call its result; in new new A()()
  // each new takes one pair.
  const struct {
    const char* source;
    const char* shape;
  } cases[] = {
      {"a.b.c(d)[e]", "(.[] (call (. (. a b) c) d) e)"},
      {"a?.b.c()", "(chain (call (. (?. a b) c)))"},
      {"a?.[0]", "(chain (?.[] a 0))"},
      {"a?.(x)", "(chain (?call a x))"},
      {"a?.b?.c.d(e)[f]", "(chain (.[] (call (. (?. (?. a b) c) d) e) f))"},
      {"f(a?.b).c?.d", "(chain (?. (. (call f (chain (?. a b))) c) d))"},
      {"a.if.class.\\u0069f", "(. (. (. a if) class) if)"},
      {"f(a, ...b,)", "(call f a (... b))"},
      {"f()", "(call f)"},
      {"f(a, b, c, d)", "(call f a b c d)"},
      {"f(a, b, c, d, e, ...g, h(i, j, k, l, m))", "(call f a b c d e (... g) (call h i j k l m))"},
      {"a[b, c]", "(.[] a (seq b c))"},
      {"a`x${b}y`", "(tag a (tpl `x` b `y`))"},
      {"new A", "(new A)"},
      {"new A()", "(new A)"},
      {"new A(x, ...y,)", "(new A x (... y))"},
      {"new A.b.c(x)", "(new (. (. A b) c) x)"},
      {"new A()()", "(call (new A))"},
      {"new new A()()", "(new (new A))"},
      {"new async function () {}", "(new (function))"},
      {"new (a.b)()", "(new (paren (. a b)))"},
      {"a.b++", "(post++ (. a b))"},
  };
  for (auto c : cases) EXPECT_EQ(shape_of(c.source), c.shape) << c.source;
}

TEST(ExprMembers, SpansAndBlocks) {
  Parsed p = parse("f(a, b)");
  ASSERT_EQ(p.diagnostic_count(), 0u);
  NodeId call = p.get<node::ExpressionStatement>(p.statement(0)).expression;
  // Spans are half open: the seven characters of f(a, b) give 0 to 7, closing parenthesis
  // included.
  EXPECT_EQ(p.span(call), (Span{0, 7}));
  auto c = p.get<node::CallExpression>(call);
  EXPECT_EQ(c.type_arguments, NO_NODE);
  // The argument run comes directly before the call's block.
  auto block = node::CallExpressionBlock::read(p.ast().extra_data, c.block);
  // Both values are positions in extra_data, so they can be compared directly.
  EXPECT_EQ(block.arguments.end, c.block);
  EXPECT_EQ(block.arguments.size(), 2u);

  Parsed n = parse("new A");
  NodeId ne = n.get<node::ExpressionStatement>(n.statement(0)).expression;
  auto nn = n.get<node::NewExpression>(ne);
  // Without parentheses the argument range is exactly {0, 0}, not an empty range at some other
  // position, and the node ends where the callee ends.
  EXPECT_EQ(nn.arguments, (ListRange{0, 0}));
  EXPECT_EQ(n.span(ne), (Span{0, 5}));

  Parsed spread = parse("f(...xs)");
  NodeId sc = spread.get<node::ExpressionStatement>(spread.statement(0)).expression;
  auto args = spread.list(node::CallExpressionBlock::read(spread.ast().extra_data,
                                                          spread.get<node::CallExpression>(sc).block)
                              .arguments);
  ASSERT_EQ(args.size(), 1u);
  // The spread element starts at its dots, not at the operand: "..." is at 2 to 5 and xs at 5 to
  // 7.
  EXPECT_EQ(spread.span(args[0]), (Span{2, 7}));

  Parsed chain = parse("a?.b");
  NodeId ce = chain.get<node::ExpressionStatement>(chain.statement(0)).expression;
  // The chain node is the outermost one, so it is what the statement points to, and it covers the
  // whole source from a to b.
  EXPECT_EQ(chain.kind(ce), NodeKind::ChainExpression);
  EXPECT_EQ(chain.span(ce), (Span{0, 4}));
}

// A lexer error on the token after a name (an operand, a '.' property, an
// argument, a property key, a declared or parameter name) stops the parse
// with no node left for that name or for a member access ending in it,
// whatever was built before the advance.
TEST(ExprMembers, LexerErrorAfterANameLeavesNoNodeOfIt) {
  // Each source ends with a name, a space and an unterminated string. The bad token is met only
  // when the parser advances past that name.
  for (std::string_view source : {"a \"x", "x.y \"x", "f(a, b \"x", "f(a, b, c, d, e \"x", "(a.b \"x", "({a \"x",
                                  "var a \"x", "let a = 1, b \"x", "function f \"x", "(function g \"x",
                                  "function f(a \"x", "function f(a, b \"x", "class C { m(a \"x"}) {
    Parsed p = parse(source);
    EXPECT_EQ(p.messages(), Messages{"Unterminated string literal"}) << source;
    // The last space directly follows the name, so its offset is the name's end. In f(a, b "x that
    // is 6, the end of b; the earlier a ends at 3 and may keep its node.
    const uint32_t name_end = uint32_t(source.rfind(' '));
    // The scan goes over the node storage and not the tree, so it also finds a node that was
    // created but never linked to a parent.
    for (NodeId id = 0; id < p.nodes().len; ++id) {
      const NodeKind k = p.kind(id);
      if (k == NodeKind::IdentifierReference || k == NodeKind::IdentifierName || k == NodeKind::MemberExpression ||
          k == NodeKind::BindingIdentifier) {
        // A member access ends where its property ends, so the same offset catches both x.y and
        // its y.
        EXPECT_NE(p.span(id).end, name_end) << source;
      }
    }
  }
}

TEST(ExprMembers, Diagnostics) {
  // The span is that of the token found instead; at the end of the input it is empty, as {2, 2}
  // for "f(". The labelled rows are those with an unclosed bracket, where a label points back to
  // the opening one.
  const struct {
    const char* source;
    const char* message;
    Span span;
    bool labelled;
  } cases[] = {
      {"a.(b)", "Expected property name after '.', but found '('", {2, 3}, false},
      {"f(a b)", "Expected ')' after function arguments, but found 'b'", {4, 5}, true},
      {"f(", "Expected ')' after function arguments, but found 'end of file'", {2, 2}, true},
      {"a[b", "Expected ']' after computed property, but found 'end of file'", {3, 3}, true},
      {"a?.;", "Expected property name, '[', or '(' after '?.', but found ';'", {3, 4}, false},
      {"new A(b c)", "Expected ')' after constructor arguments, but found 'c'", {8, 9}, true},
  };
  for (auto c : cases) {
    Parsed p = parse(c.source);
    // Exactly one diagnostic is required, so a follow-up error from the recovery fails the row.
    // The assertion also protects the indexing of diagnostics[0] below.
    ASSERT_EQ(p.diagnostic_count(), 1u) << c.source;
    EXPECT_EQ(p.message(0), c.message) << c.source;
    EXPECT_EQ(p.diagnostic_span(0), c.span) << c.source;
    const Diagnostic& d = p.out.diagnostics[0];
    if (c.labelled) {
      ASSERT_EQ(d.labels.size(), 1u) << c.source;
      EXPECT_EQ(d.labels[0].text.view(), "Opened here");
    } else {
      EXPECT_TRUE(d.labels.empty()) << c.source;
    }
  }
  Parsed call = parse("f(a b)");
  // Offset 1 is the opening parenthesis of the call, not the start of the callee.
  EXPECT_EQ(call.out.diagnostics[0].labels[0].start, 1u);
  EXPECT_EQ(call.help(0), "Function calls must end with ')'. Check for missing commas or unclosed parentheses.");

  Parsed tagged = parse("a?.b`x`");
  ASSERT_EQ(tagged.diagnostic_count(), 1u);
  EXPECT_EQ(tagged.message(0), "Tagged template expressions are not permitted in an optional chain");
  // Only the template is marked, from its backtick at 4 to the end at 7. The error does not stop
  // the parse, so the tagged node still ends up inside the chain.
  EXPECT_EQ(tagged.diagnostic_span(0), (Span{4, 7}));
  EXPECT_EQ(first_expression(tagged), "(chain (tag (?. a b) (tpl `x`)))");
}

TEST(ExprMembers, NewChecks) {
  Parsed opt = parse("new a?.b()");
  ASSERT_EQ(opt.diagnostic_count(), 1u);
  EXPECT_EQ(opt.message(0), "Optional chaining is not allowed in new expression");
  // The span covers just the "?." token at 5 to 7. In the recovered tree the parentheses are the
  // arguments of new, so the chain ends before them and holds no call.
  EXPECT_EQ(opt.diagnostic_span(0), (Span{5, 7}));
  EXPECT_EQ(first_expression(opt), "(new (chain (?. a b)))");

  Parsed sup = parse("function f() { new super(); new super.x(); }");
  std::vector<std::string> m = sup.messages();
  // Of the two uses only super() is a wrong target; super.x is a member access. Counting this one
  // message keeps the check independent of other complaints about super in a plain function.
  EXPECT_EQ(std::count(m.begin(), m.end(), "'super' cannot be used as the target of 'new'"), 1);

  Parsed imp = parse("new import('m')");
  ASSERT_GE(imp.diagnostic_count(), 1u);
  EXPECT_EQ(imp.message(0), "Dynamic import cannot be used as the target of 'new'");
  // Parentheses make the import call an ordinary operand, so the restriction applies only to a
  // bare import directly after new.
  EXPECT_EQ(parse("new (import('m'))").diagnostic_count(), 0u);

  Parsed meta = parse("new.foo");
  ASSERT_GE(meta.diagnostic_count(), 1u);
  EXPECT_EQ(meta.message(0), "The only valid meta property for 'new' is 'new.target'");
  // The wrong name alone is marked, and the meta property is still built with it.
  EXPECT_EQ(meta.diagnostic_span(0), (Span{4, 7}));
  EXPECT_EQ(first_expression(meta), "(meta new foo)");

  EXPECT_EQ(parse("function f() { new.target }").diagnostic_count(), 0u);
  // The same expression is accepted within a function just above; at the top level of a script the
  // whole of it, 0 to 10, is reported.
  Parsed top = parse_script("new.target");
  ASSERT_EQ(top.diagnostic_count(), 1u);
  EXPECT_EQ(top.message(0), "'new.target' is only valid inside functions, class field initializers, or static blocks");
  EXPECT_EQ(top.diagnostic_span(0), (Span{0, 10}));
}

TEST(ExprMembers, ImportForms) {
  // The "_" is the missing options operand. The next case fills it and also has a trailing comma
  // after the second argument.
  EXPECT_EQ(shape_of("import('m')"), "(import255 'm' _)");
  EXPECT_EQ(shape_of("import('m', { with: {} },)"), "(import255 'm' (object))");
  EXPECT_EQ(shape_of("import.source('m')"), "(import0 'm' _)");
  EXPECT_EQ(shape_of("import.defer('m')"), "(import1 'm' _)");
  EXPECT_EQ(shape_of("import.sync('m')"), "(import255sync 'm' _)");
  EXPECT_EQ(shape_of("import.meta.url"), "(. (meta import meta) url)");

  Parsed empty = parse("import()");
  ASSERT_EQ(empty.diagnostic_count(), 1u);
  EXPECT_EQ(empty.message(0), "Unexpected token ')'");

  Parsed script = parse_script("import.meta");
  ASSERT_EQ(script.diagnostic_count(), 1u);
  EXPECT_EQ(script.message(0), "'import.meta' is only valid in module code");
  // Only the import keyword is marked, not the whole meta property. The error leaves the source
  // type as Script.
  EXPECT_EQ(script.diagnostic_span(0), (Span{0, 6}));
  EXPECT_EQ(script.out.ast.source_type, SourceType::Script);

  // With the source type left open, the text rejected above is accepted, and import.meta itself
  // settles the file as a module.
  Parsed unambiguous = parse("import.meta", Options{SourceType::Unambiguous});
  EXPECT_EQ(unambiguous.diagnostic_count(), 0u);
  EXPECT_EQ(unambiguous.out.ast.source_type, SourceType::Module);

  Parsed source = parse("import.source;");
  ASSERT_EQ(source.diagnostic_count(), 1u);
  EXPECT_EQ(source.message(0), "Expected '(' after import, but found ';'");
  // When no call follows, the node built is a meta property rather than an import expression, so
  // the tree keeps the name that was read.
  EXPECT_EQ(first_expression(source), "(meta import source)");

  Parsed foo = parse("import.foo");
  ASSERT_EQ(foo.diagnostic_count(), 1u);
  EXPECT_EQ(foo.message(0), "Expected 'import.meta', 'import.source()', 'import.defer()', or 'import.sync()'");
  EXPECT_EQ(first_expression(foo), "(meta import foo)");

  Parsed unclosed = parse("import('m' 'n')");
  ASSERT_EQ(unclosed.diagnostic_count(), 1u);
  // The doubled quotes are expected: the message puts quotes around the token's source text, and a
  // string token brings its own.
  EXPECT_EQ(unclosed.message(0), "Expected ')' after import(), but found ''n''");
  EXPECT_EQ(unclosed.help(0), "Dynamic import call must end with ')'");
}

}  // namespace
}  // namespace ecma::test
