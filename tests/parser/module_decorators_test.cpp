// Decorators: the restricted expression shape, the lists before members and
// class expressions, and the statement form with 'export'.
#include "tests/parser/module_helpers.h"

namespace ecma::test {
namespace {

// The argument is one or more dumped Decorator nodes separated by single spaces; the dump lists
// them in the class's extra_data block ahead of body. The rest is fixed, so the rows using it
// differ only in their decorators.
std::string decorated_x(const std::string& decorators) {
  return "(Class (BindingIdentifier 'X') _ { decorators=[" + decorators + "] body=(ClassBody [])})";
}

// The rows show where a decorator expression stops. Property access, calls, template tags, '?.'
// and, under kModuleTs, '!' extend it. An operator does not: '@a + b class X {}' ends the
// decorator after a, and the parser then wants 'class' where '+' stands.
TEST(ModuleDecorators, ExpressionShapes) {
  // In '@(x[0])' the parentheses admit a computed access that would otherwise need a '?.' before
  // it. In '@a.1' the characters '.1' form one number token, so there is no '.' to continue the
  // decorator and the message names '.1'.
  const ModuleCase cases[] = {
      {"@a.b.c class X {}",
       decorated_x("(Decorator (MemberExpression (MemberExpression (IdentifierReference 'a') (IdentifierName 'b')) "
                   "(IdentifierName 'c')))"),
       {}},
      {"@a.b(1, ...c,) class X {}",
       decorated_x("(Decorator (CallExpression (MemberExpression (IdentifierReference 'a') (IdentifierName 'b')) _ "
                   "{ arguments=[(NumericLiteral) (SpreadElement (IdentifierReference 'c'))]}))"),
       {}},
      {"@dec(a)(b) class X {}",
       decorated_x("(Decorator (CallExpression (CallExpression (IdentifierReference 'dec') _ { arguments=["
                   "(IdentifierReference 'a')]}) _ { arguments=[(IdentifierReference 'b')]}))"),
       {}},
      {"@(x[0]) class X {}",
       decorated_x("(Decorator (ParenthesizedExpression (MemberExpression (IdentifierReference 'x') (NumericLiteral) "
                   ":computed)))"),
       {}},
      {"@a?.[0] class X {}",
       decorated_x("(Decorator (ChainExpression (MemberExpression (IdentifierReference 'a') (NumericLiteral) "
                   ":computed :optional)))"),
       {}},
      // Inside an optional chain a computed access continues the decorator.
      {"@a?.b[0] class X {}",
       decorated_x("(Decorator (ChainExpression (MemberExpression (MemberExpression (IdentifierReference 'a') "
                   "(IdentifierName 'b') :optional) (NumericLiteral) :computed)))"),
       {}},
      {"@a.default class X {}",
       decorated_x("(Decorator (MemberExpression (IdentifierReference 'a') (IdentifierName 'default')))"), {}},
      {"@a.d\\u0065fault class X {}",
       decorated_x("(Decorator (MemberExpression (IdentifierReference 'a') (IdentifierName 'default')))"), {}},
      {"@a`t` class X {}", ANY, {}},
      {"@dec! class X {}", decorated_x("(Decorator (TsNonNullExpression (IdentifierReference 'dec')))"), {},
       kModuleTs},
      // The decorator ends before an operator, which then fails the class.
      {"@a + b class X {}", "", {"Expected 'class' keyword, but found '+'"}},
      {"@a.1 class X {}", "", {"Expected 'class' keyword, but found '.1'"}},
      {"@a.+ class X {}", "", {"Expected property name after '.', but found '+'"}},
      {"@dec(1 class X {}", "", {"Expected ')' after function arguments, but found 'class'"}},
      {"@ +", "", {"Unexpected token '+'"}},
  };
  for (const ModuleCase& c : cases) check_case(c);
}

TEST(ModuleDecorators, MembersAndExpressions) {
  // Decorators sit in the block of the member they belong to. A method's list is therefore printed
  // after its key, but a field's list before it, since a field keeps its key in the block as well.
  // Several decorators stay in source order.
  const ModuleCase cases[] = {
      // '[' ends the decorator: the computed key belongs to the method.
      {"class A { @a[0]() {} }",
       "(Class (BindingIdentifier 'A') _ { body=(ClassBody [(MethodDefinition (NumericLiteral) kind=1 :computed { "
       "decorators=[(Decorator (IdentifierReference 'a'))] value=(Function _ _ :is_expression { params="
       "(FormalParameters [] _ kind=1) body=(FunctionBody [] [])})})])})",
       {}},
      {"class A { @d1 @d2 x = 1 }",
       "(Class (BindingIdentifier 'A') _ { body=(ClassBody [(PropertyDefinition { decorators=[(Decorator "
       "(IdentifierReference 'd1')) (Decorator (IdentifierReference 'd2'))] key=(IdentifierName 'x') "
       "value=(NumericLiteral)})])})",
       {}},
      {"(@dec class {})",
       "(ExpressionStatement (ParenthesizedExpression (Class _ _ :is_expression { decorators=[(Decorator "
       "(IdentifierReference 'dec'))] body=(ClassBody [])})))",
       {}},
      {"class A { #p; static { @a.#p class X {} } }",
       "(Class (BindingIdentifier 'A') _ { body=(ClassBody [(PropertyDefinition { key=(PrivateIdentifier 'p')}) "
       "(StaticBlock [(Class (BindingIdentifier 'X') _ { decorators=[(Decorator (MemberExpression "
       "(IdentifierReference 'a') (PrivateIdentifier 'p')))] body=(ClassBody [])})])])})",
       {}},
      // A decorated class declaration needs its name.
      {"@dec class {}", "(Class _ _ { decorators=[(Decorator (IdentifierReference 'dec'))] body=(ClassBody [])})",
       {"Class declaration requires a name"}},
  };
  for (const ModuleCase& c : cases) check_case(c);
}

// Wherever the decorators stand around 'export' and 'default', they end up on the Class and not on
// the export node. Two lists are joined in source order: '@a export @b class C {}' gives a, then
// b, and one message about the mix.
TEST(ModuleDecorators, AroundExport) {
  // The first two rows share this text, because the tree does not tell on which side of 'export'
  // the decorator stood. The spans do, as the Spans test below checks.
  const std::string cls_x = "(Class (BindingIdentifier 'X') _ { decorators=[(Decorator (IdentifierReference 'dec'))] "
                            "body=(ClassBody [])})";
  // Once a decorator has come first, 'export' must lead to a class, so an exported function, valid
  // by itself, fails at 'function' and leaves no tree.
  const ModuleCase cases[] = {
      {"@dec export class X {}", "(ExportNamedDeclaration " + cls_x + " _ {})", {}},
      {"export @dec class X {}", "(ExportNamedDeclaration " + cls_x + " _ {})", {}},
      {"@dec export default class {}",
       "(ExportDefaultDeclaration (Class _ _ { decorators=[(Decorator (IdentifierReference 'dec'))] "
       "body=(ClassBody [])}))",
       {}},
      {"export default @dec class {}",
       "(ExportDefaultDeclaration (Class _ _ { decorators=[(Decorator (IdentifierReference 'dec'))] "
       "body=(ClassBody [])}))",
       {}},
      {"@a export @b class C {}",
       "(ExportNamedDeclaration (Class (BindingIdentifier 'C') _ { decorators=[(Decorator (IdentifierReference 'a')) "
       "(Decorator (IdentifierReference 'b'))] body=(ClassBody [])}) _ {})",
       {"Decorators cannot appear both before and after export"}},
      {"export @dec default class {}",
       "(ExportDefaultDeclaration (Class _ _ { decorators=[(Decorator (IdentifierReference 'dec'))] "
       "body=(ClassBody [])}))",
       {"Decorators must follow the default keyword"}},
      {"export @a default @b class {}",
       "(ExportDefaultDeclaration (Class _ _ { decorators=[(Decorator (IdentifierReference 'a')) (Decorator "
       "(IdentifierReference 'b'))] body=(ClassBody [])}))",
       {"Decorators must follow the default keyword"}},
      {"@dec export function f() {}", "", {"Expected 'class' keyword, but found 'function'"}},
  };
  for (const ModuleCase& c : cases) check_case(c);
}

// The side of 'export' decides where spans start. Decorators before it lie outside both the class
// and the export declaration; directly after it, they become the start of the class.
TEST(ModuleDecorators, Spans) {
  Parsed before = parse("@dec export class A {}");
  NodeId cls = before.get<node::ExportNamedDeclaration>(before.statement(0)).declaration;
  EXPECT_EQ(before.text(before.span(cls)), "class A {}");
  EXPECT_EQ(before.text(before.span(before.statement(0))), "export class A {}");

  Parsed after = parse("export @dec class A {}");
  cls = after.get<node::ExportNamedDeclaration>(after.statement(0)).declaration;
  EXPECT_EQ(after.text(after.span(cls)), "@dec class A {}");

  Parsed both = parse("@a export @b @c class C {}");
  // The span covers the second list as a whole, from its first '@' to the end of its last
  // decorator.
  EXPECT_EQ(both.text(both.diagnostic_span(0)), "@b @c");

  Parsed dflt = parse("export @dec default class {}");
  // The span reaches from the misplaced decorator through the 'default' keyword.
  EXPECT_EQ(dflt.text(dflt.diagnostic_span(0)), "@dec default");
  cls = dflt.get<node::ExportDefaultDeclaration>(dflt.statement(0)).declaration;
  EXPECT_EQ(dflt.text(dflt.span(cls)), "class {}");
  // Decorators after that 'default' do not move the class start back.
  Parsed dflt_more = parse("export @a default @b class {}");
  cls = dflt_more.get<node::ExportDefaultDeclaration>(dflt_more.statement(0)).declaration;
  EXPECT_EQ(dflt_more.text(dflt_more.span(cls)), "class {}");

  Parsed call = parse("@a.b(1) class X {}");
  auto decorators = node::ClassBlock::read(call.ast().extra_data, call.get<node::Class>(call.statement(0)).block).decorators;
  NodeId d = call.list(decorators)[0];
  EXPECT_EQ(call.text(call.span(d)), "@a.b(1)");
  NodeId expression = call.get<node::Decorator>(d).expression;
  // The '@' belongs to the Decorator node, not to its expression.
  EXPECT_EQ(call.text(call.span(expression)), "a.b(1)");
  EXPECT_EQ(call.text(call.span(call.statement(0))), "@a.b(1) class X {}");

  Parsed unclosed = parse("@dec(1 class X {}");
  // The size is asserted before labels[0] is read. The label marks the '(' that was left open, at
  // offset 4, right behind '@dec'.
  ASSERT_EQ(unclosed.out.diagnostics[0].labels.size(), 1u);
  EXPECT_EQ(unclosed.out.diagnostics[0].labels[0].text.view(), "Opened here");
  EXPECT_EQ(unclosed.out.diagnostics[0].labels[0].start, 4u);
}

// The exporting statement begins with '@', so 'export' is not its first token, and the module
// evidence has to be recorded on this path too.
TEST(ModuleDecorators, ExportRecordsModuleSyntax) {
  // In an unambiguous source a decorated export is module syntax: the
  // recorded top-level return becomes an early error.
  Parsed r = parse("return;\n@dec export class X {}", Options{SourceType::Unambiguous});
  EXPECT_EQ(r.ast().source_type, SourceType::Module);
  EXPECT_EQ(r.messages(), std::vector<std::string>{"'return' statement is only valid inside a function"});
}

// Depth 2 gives x=@a(@a(class{})class{})class{}: the innermost argument is a bare class, and each
// ')' is followed by the class its decorator belongs to. Every level passes through a decorator, a
// call argument and a class expression, so the nesting limit must hold on this path as well, or
// the recursion would run out of stack.
TEST(ModuleDecorators, DeepNestingStops) {
  // Each decorator argument is a decorated class expression.
  for (size_t depth : {size_t(100000), size_t(1000000)}) {
    std::string src = "x=";
    for (size_t i = 0; i < depth; ++i) src += "@a(";
    src += "class{}";
    for (size_t i = 0; i < depth; ++i) src += ")class{}";
    Parsed r = parse(src);
    ASSERT_GE(r.diagnostic_count(), 1u);
    EXPECT_EQ(r.message(0), "Nesting is too deep");
  }
}

}  // namespace
}  // namespace ecma::test
