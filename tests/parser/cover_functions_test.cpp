// Functions, function bodies and formal parameter lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/parser/core_helpers.h"

namespace ecma::test {
namespace {

// Feeds short function sources through the parser and checks the resulting tree, its spans and its
// diagnostics. The same kinds of snippet are run as plain code, script, TypeScript and declaration
// file, because the rules for names, bodies and parameters depend on that choice. A check usually
// starts at a statement, follows the node's block index into `extra_data`, and reads parameters,
// body or decorators from that record. `ok` separates errors the parser recovers from, 1, from
// those that end the parse, 0. The two option constants are read-only and the tests share no other
// state.
const Options kTs{SourceType::Module, Lang::Ts};
const Options kDts{SourceType::Module, Lang::Dts};

// Only for nodes of kind Function. A signature without a body becomes a TsFunction, a different
// node type, and the tests for those do not go through this helper.
node::FunctionBlock function_block(const Parsed& r, NodeId f) {
  return node::FunctionBlock::read(r.ast().extra_data, r.get<node::Function>(f).block);
}

TEST(CoverFunctions, DeclarationAndExpressionNames) {
  Parsed anonymous = parse("function () {}");
  EXPECT_EQ(anonymous.parts.ok, 1u);
  ASSERT_EQ(anonymous.messages(), Messages{"Function declaration requires a name"});
  EXPECT_EQ(anonymous.help(0), "Add a name after 'function', e.g. 'function myFunc() {}'.");
  // The error sits on the token found where the name should be, the `(` at 9 to 10.
  EXPECT_EQ(anonymous.diagnostic_span(0), (Span{9, 10}));
  NodeId f = anonymous.statement(0);
  ASSERT_EQ(anonymous.kind(f), NodeKind::Function);
  // The parser recovers with a full Function node whose id is empty, so code that walks
  // declarations must cope with a missing name.
  EXPECT_EQ(anonymous.get<node::Function>(f).id, NO_NODE);
  EXPECT_FALSE(anonymous.get<node::Function>(f).is_expression);

  Parsed expression = parse("(function () {});");
  EXPECT_EQ(expression.diagnostic_count(), 0u);
  // The parentheses put the function in expression position, where the name is optional. The node
  // is reached by unwrapping the statement and then the parentheses.
  EXPECT_TRUE(expression.get<node::Function>(
                  expression.get<node::ParenthesizedExpression>(
                      expression.get<node::ExpressionStatement>(expression.statement(0)).expression).expression)
                  .is_expression);
  Parsed exported = parse("export default function () {}");
  EXPECT_EQ(exported.diagnostic_count(), 0u);
  // A default export may also leave out the name, yet it still counts as a declaration.
  // `is_expression` therefore cannot be used to tell whether a name is required.
  EXPECT_FALSE(exported.get<node::Function>(exported.get<node::ExportDefaultDeclaration>(exported.statement(0)).declaration)
                   .is_expression);

  // An expression's name is read with its own generator rule.
  EXPECT_EQ(parse("(function* yield() {});").messages(),
            Messages{"'yield' is reserved in a generator context and cannot be used as a binding identifier"});
  // A declaration's name follows the rule of the code around it, not its own `*`, so at script
  // level `yield` is accepted here while the expression above rejects it.
  EXPECT_EQ(parse_script("function* yield() {}").diagnostic_count(), 0u);
  EXPECT_EQ(parse_script("function if() {}").messages(),
            Messages{"'if' is reserved and cannot be used as a binding identifier"});
}

TEST(CoverFunctions, NodeShape) {
  Parsed r = parse("async function* f(a) { yield a; }");
  NodeId f = r.statement(0);
  auto fn = r.get<node::Function>(f);
  EXPECT_TRUE(fn.generator);
  EXPECT_TRUE(fn.async);
  EXPECT_FALSE(fn.is_expression);
  // The span starts at `async` and runs to the closing brace, 0 to 33.
  EXPECT_EQ(r.span(f), (Span{0, 33}));
  auto block = function_block(r, f);
  EXPECT_EQ(block.this_parameter, NO_NODE);
  EXPECT_EQ(block.return_type, NO_NODE);
  EXPECT_EQ(dump(r, block.params), "(FormalParameters [(FormalParameter (BindingIdentifier 'a') _)] _)");
  // List and body spans include their delimiters: `(a)` is 17 to 20 and the braced body is 21 to
  // 33.
  EXPECT_EQ(r.span(block.params), (Span{17, 20}));
  EXPECT_EQ(r.span(block.body), (Span{21, 33}));
  EXPECT_EQ(dump(r, fn.id), "(BindingIdentifier 'f')");
}

TEST(CoverFunctions, BodyDirectives) {
  Parsed r = parse("function f() { \"use strict\"; 'a'; x; \"b\" }");
  ASSERT_EQ(r.parts.ok, 1u);
  auto body = r.get<node::FunctionBody>(function_block(r, r.statement(0)).body);
  // Only the leading strings are directives. `x` ends that run, so the later "b" is an ordinary
  // expression statement, giving two directives and two statements.
  EXPECT_EQ(body.directives.size(), 2u);
  // Both ranges sit side by side in one list, with the directives first. The end of one must equal
  // the start of the other.
  EXPECT_EQ(body.directives.end, body.statements.start);
  ASSERT_EQ(body.statements.size(), 2u);
  for (NodeId d : r.list(body.directives)) EXPECT_EQ(r.kind(d), NodeKind::Directive);
  for (NodeId s : r.list(body.statements)) EXPECT_EQ(r.kind(s), NodeKind::ExpressionStatement);
}

TEST(CoverFunctions, BodyErrors) {
  Parsed open = parse("function f();");
  EXPECT_EQ(open.parts.ok, 0u);
  // Plain code requires a body, so the semicolon is fatal here. The same source is accepted as a
  // signature under TypeScript below.
  ASSERT_EQ(open.messages(), Messages{"Expected '{' to start function body, but found ';'"});
  EXPECT_EQ(open.help(0), "Function bodies must be enclosed in braces: function name() { ... }");

  Parsed close = parse("function f() {");
  EXPECT_EQ(close.parts.ok, 0u);
  ASSERT_EQ(close.messages(), Messages{"Expected '}' to close function body, but found 'end of file'"});
  EXPECT_EQ(close.help(0), "Add a closing brace '}' to complete the function, or check for unbalanced braces inside.");
}

TEST(CoverFunctions, SingleStatementContexts) {
  Parsed async_fn = parse_script("if (x) async function f() {}");
  ASSERT_EQ(async_fn.messages(), Messages{"Async functions can only be declared at the top level or inside a block"});
  // The range covers the whole declaration, from `async` at 7 to the closing brace at 28.
  EXPECT_EQ(async_fn.diagnostic_span(0), (Span{7, 28}));

  Parsed generator = parse_script("l: function* g() {}");
  ASSERT_EQ(generator.messages(), Messages{"Generators can only be declared at the top level or inside a block"});
  // This range stops after the parameter list: `function* g()` is 3 to 16, and the body is left
  // out.
  EXPECT_EQ(generator.diagnostic_span(0), (Span{3, 16}));

  // A plain function directly under `if` is tolerated in scripts, so the restriction must look at
  // the async and generator flags and not at functions in general.
  EXPECT_EQ(parse_script("if (x) function f() {}").diagnostic_count(), 0u);
}

TEST(CoverFunctions, TypeScriptSignaturesWithoutBody) {
  Parsed semi = parse("function f();", kTs);
  NodeId f = semi.statement(0);
  ASSERT_EQ(semi.kind(f), NodeKind::TsFunction);
  // A written semicolon belongs to the signature, giving 0 to 13. When a line break ends it
  // instead, as in the next case, the span stops at the `)`, at 12.
  EXPECT_EQ(semi.span(f), (Span{0, 13}));
  EXPECT_EQ(semi.diagnostic_count(), 0u);

  Parsed line = parse("function f()\nlet x;", kTs);
  ASSERT_EQ(line.statements().size(), 2u);
  EXPECT_EQ(line.span(line.statement(0)), (Span{0, 12}));

  Parsed bad = parse("function f() x", kTs);
  EXPECT_EQ(bad.parts.ok, 0u);
  // `x` is on the same line, so no semicolon can be implied between the two and the parse fails.
  EXPECT_EQ(bad.messages(), Messages{"Expected a semicolon or an implicit semicolon after a statement, but found 'x'"});

  // In a declaration file a body is reported, parsed, and dropped.
  Parsed ambient = parse("function f() { x; }", kDts);
  ASSERT_EQ(ambient.messages(), Messages{"An implementation cannot be declared in ambient contexts"});
  // The error marks only the opening brace, 13 to 14.
  EXPECT_EQ(ambient.diagnostic_span(0), (Span{13, 14}));
  NodeId g = ambient.statement(0);
  ASSERT_EQ(ambient.kind(g), NodeKind::TsFunction);
  // The span still reaches 19, past the dropped body, although the node keeps no reference to it.
  EXPECT_EQ(ambient.span(g), (Span{0, 19}));
  // The flag stays false because the source has no `declare` keyword. Being in a declaration file
  // does not set it.
  EXPECT_FALSE(ambient.get<node::TsFunction>(g).declare);
}

TEST(CoverParameters, ListsAndTrailingCommas) {
  Parsed r = parse("function f(a, [b], {c} = d,) {}");
  ASSERT_EQ(r.parts.ok, 1u);
  auto block = function_block(r, r.statement(0));
  auto params = r.get<node::FormalParameters>(block.params);
  // The trailing comma adds no fourth item and no rest parameter.
  EXPECT_EQ(params.items.size(), 3u);
  EXPECT_EQ(params.rest, NO_NODE);
  EXPECT_EQ(params.kind, 0u);
  NodeId third = r.list(params.items)[2];
  // The parameter's span covers pattern and default, `{c} = d`, from 19 to 26.
  EXPECT_EQ(r.span(third), (Span{19, 26}));
  auto pb = node::FormalParameterBlock::read(r.ast().extra_data, r.get<node::FormalParameter>(third).block);
  EXPECT_EQ(dump(r, pb.initializer), "(IdentifierReference 'd')");

  // Plain names beside a default, a trailing comma and a method's list: each
  // parameter spans its name (and default) only.
  for (const char* source : {"function f(a, b = 1, c,) {}", "({ m(a, b = 1, c,) {} })"}) {
    Parsed mixed = parse(source);
    ASSERT_EQ(mixed.diagnostic_count(), 0u) << source;
    const std::string text(source);
    // One source is a declaration and the other an object method, so the list sits at different
    // depths. Scanning every node avoids two separate paths. The last match would win, but each
    // source contains just one list.
    NodeId list = NO_NODE;
    for (NodeId id = 0; id < mixed.nodes().len; ++id)
      if (mixed.kind(id) == NodeKind::FormalParameters) list = id;
    ASSERT_NE(list, NO_NODE) << source;
    auto items = mixed.list(mixed.get<node::FormalParameters>(list).items);
    ASSERT_EQ(items.size(), 3u) << source;
    // The needles include the character after the name so that they hit the parameter. A bare "c"
    // would match inside the word `function` first.
    const uint32_t a = uint32_t(text.find("a,")), b = uint32_t(text.find("b =")), c = uint32_t(text.find("c,"));
    EXPECT_EQ(mixed.span(items[0]), (Span{a, a + 1})) << source;
    // The default `b = 1` is five characters long, while its neighbours span one character each.
    EXPECT_EQ(mixed.span(items[1]), (Span{b, b + 5})) << source;
    EXPECT_EQ(mixed.span(items[2]), (Span{c, c + 1})) << source;
    for (size_t i = 0; i < 3; ++i) {
      auto pb = node::FormalParameterBlock::read(mixed.ast().extra_data, mixed.get<node::FormalParameter>(items[i]).block);
      // Only the middle parameter has a default. A value carried over from one parameter to the
      // next would show up here.
      EXPECT_EQ(pb.initializer != NO_NODE, i == 1) << source;
    }
  }

  Parsed rest = parse("function f(a, ...[b]) {}");
  auto rest_params = rest.get<node::FormalParameters>(function_block(rest, rest.statement(0)).params);
  EXPECT_EQ(dump(rest, rest_params.rest), "(FormalParameterRest [] (ArrayPattern [(BindingIdentifier 'b')] _) _)");
  // The rest parameter starts at its dots, so `...[b]` is 14 to 20.
  EXPECT_EQ(rest.span(rest_params.rest), (Span{14, 20}));
}

TEST(CoverParameters, Errors) {
  // Each row pairs a source with its full message list and the expected `ok`. Misused names such
  // as `await` or a late `this` are recoverable, while an unexpected token in the list is fatal.
  // Rows with no messages are accepted forms: `yield` as a default in a script generator, and a
  // comma after the rest parameter in a declaration file, which an arrow's list reports.
  struct {
    const char* source;
    Options options;
    Messages messages;
    uint32_t ok;
  } cases[] = {
      {"function f(a b) {}", {}, {"Expected ')' to close parameter list, but found 'b'"}, 0},
      {"function f(a?) {}", {}, {"Expected ')' to close parameter list, but found '?'"}, 0},
      {"function f(@d x) {}", {}, {"Unexpected token '@' in binding pattern"}, 0},
      {"function f(...a = 1) {}", {}, {"Expected ')' to close parameter list, but found '='"}, 0},
      {"async function f(await) {}", Options{SourceType::Script},
       {"'await' cannot be used as a binding identifier in this context"}, 1},
      {"function* g(a = yield) {}", Options{SourceType::Script}, {}, 1},
      {"function f(a, this) {}", kTs, {"'this' is reserved and cannot be used as a binding identifier"}, 1},
      {"function f(this a) {}", kTs, {"Expected ',' after this parameter, but found 'a'"}, 0},
      {"function f(...a,);", kDts, {}, 1},
      {"function f(a = 1);", kDts, {"A parameter initializer is only allowed in a function or constructor implementation"}, 1},
  };
  for (const auto& c : cases) {
    Parsed r = parse(c.source, c.options);
    // The whole list is compared, so an extra follow-on diagnostic fails the row just as a missing
    // one does.
    EXPECT_EQ(r.messages(), c.messages) << c.source;
    EXPECT_EQ(r.parts.ok, c.ok) << c.source;
  }
}

TEST(CoverParameters, TypeScriptThisAndOptional) {
  Parsed r = parse("function f(this, a?, b?) {}", kTs);
  ASSERT_EQ(r.parts.ok, 1u);
  EXPECT_EQ(r.diagnostic_count(), 0u);
  auto block = function_block(r, r.statement(0));
  // `this` is stored in the function's block and not in the list, so three written parameters give
  // two items.
  ASSERT_NE(block.this_parameter, NO_NODE);
  EXPECT_EQ(r.kind(block.this_parameter), NodeKind::TsThisParameter);
  EXPECT_EQ(r.span(block.this_parameter), (Span{11, 15}));
  auto params = r.get<node::FormalParameters>(block.params);
  ASSERT_EQ(params.items.size(), 2u);
  for (NodeId p : r.list(params.items)) EXPECT_TRUE(r.get<node::FormalParameter>(p).optional);

  Parsed alone = parse("function f(this) {}", kTs);
  EXPECT_EQ(alone.diagnostic_count(), 0u);
  // With `this` alone the list is empty, so an empty list does not prove that nothing was written
  // between the parentheses.
  EXPECT_TRUE(alone.get<node::FormalParameters>(function_block(alone, alone.statement(0)).params).items.empty());
}

TEST(CoverParameters, ParameterPropertiesAndDecorators) {
  // class A { constructor(...) {} }: the constructor's FormalParameters.
  auto constructor_params = [](const Parsed& r) {
    auto cls = r.get<node::Class>(r.statement(0));
    auto body = r.get<node::ClassBody>(node::ClassBlock::read(r.ast().extra_data, cls.block).body);
    // Takes the first member, so the constructor has to come first in any class source passed to
    // this helper.
    NodeId method = r.list(body.members)[0];
    // The method's value is an ordinary Function node, which is why `function_block` can read its
    // parameters.
    NodeId fn = node::MethodDefinitionBlock::read(r.ast().extra_data, r.get<node::MethodDefinition>(method).block).value;
    return r.get<node::FormalParameters>(function_block(r, fn).params);
  };
  Parsed r = parse("class A { constructor(private readonly x = 1, public public y, readonly) {} }", kTs);
  ASSERT_EQ(r.parts.ok, 1u);
  EXPECT_EQ(r.diagnostic_count(), 0u);
  auto items = r.list(constructor_params(r).items);
  ASSERT_EQ(items.size(), 3u);
  ASSERT_EQ(r.kind(items[0]), NodeKind::TsParameterProperty);
  auto prop = r.get<node::TsParameterProperty>(items[0]);
  // `private` is stored as 2 and `public` as 1. Repeating `public` on the second parameter brings
  // no diagnostic and leaves the value at 1.
  EXPECT_EQ(prop.accessibility, 2u);
  EXPECT_TRUE(prop.readonly);
  EXPECT_FALSE(prop.override);
  // The property's span begins at its first modifier, 22, while the parameter nested in it begins
  // at the name, 39. Both end at 44, after the default.
  EXPECT_EQ(r.span(items[0]), (Span{22, 44}));
  EXPECT_EQ(r.span(prop.parameter), (Span{39, 44}));
  EXPECT_EQ(r.get<node::TsParameterProperty>(items[1]).accessibility, 1u);
  // `readonly` before ')' is the parameter's name.
  EXPECT_EQ(dump(r, items[2]), "(FormalParameter (BindingIdentifier 'readonly') _)");

  Parsed not_here = parse("class A { constructor(this) {} }", kTs);
  // A `this` parameter in a constructor is reported without ending the parse, unlike in a plain
  // function, where it is valid.
  EXPECT_EQ(not_here.parts.ok, 1u);
  EXPECT_EQ(not_here.messages(), Messages{"A 'this' parameter is not allowed here"});

  Parsed decorated = parse("function f(@d x, @e ...y) {}", kTs);
  ASSERT_EQ(decorated.parts.ok, 1u);
  auto params = decorated.get<node::FormalParameters>(function_block(decorated, decorated.statement(0)).params);
  NodeId x = decorated.list(params.items)[0];
  auto block = node::FormalParameterBlock::read(decorated.ast().extra_data, decorated.get<node::FormalParameter>(x).block);
  ASSERT_EQ(block.decorators.size(), 1u);
  EXPECT_EQ(decorated.kind(decorated.list(block.decorators)[0]), NodeKind::Decorator);
  // The decorator counts towards the parameter's span, so `@d x` starts at 11 and not at the name,
  // 14.
  EXPECT_EQ(decorated.span(x), (Span{11, 15}));
  // An ordinary parameter keeps its decorators in its block, but the rest parameter holds the
  // range in the node itself.
  EXPECT_EQ(decorated.get<node::FormalParameterRest>(params.rest).decorators.size(), 1u);
}

}  // namespace
}  // namespace ecma::test
