// Classes and class members: tree shapes (blocks included), spans, and which
// diagnostics each form pushes while parsing goes on or stops.
#include "tests/parser/module_helpers.h"

namespace ecma::test {
namespace {

// The dump of a method's function with no parameters and an empty body. Its opening brace starts
// the MethodDefinition's extra_data block, so it goes after the key and flags. Async and generator
// methods cannot use it, because those flags are printed inside the Function, ahead of its block.
constexpr const char* EMPTY_METHOD = "{ value=(Function _ _ :is_expression { params=(FormalParameters [] _ kind=1) "
                                     "body=(FunctionBody [] [])})}";

// The key is an already dumped node, not source text, and the flags are pasted behind it
// unchanged, so they must bring their own leading space. With " kind=2" the result reads
// "(MethodDefinition (IdentifierName 'x') kind=2 { value=...})". Constructors pass an empty
// string, since their dump shows no kind.
std::string method(const std::string& key, const std::string& flags = " kind=1") {
  return "(MethodDefinition " + key + flags + " " + EMPTY_METHOD + ")";
}

// The members are pasted between the list brackets unchanged, so the caller puts one space between
// them; an empty string gives ClassBody []. The head has no superclass and no decorators, and rows
// with another head write out the whole Class.
std::string class_a(const std::string& members) {
  return "(Class (BindingIdentifier 'A') _ { body=(ClassBody [" + members + "])})";
}

// The rows separate two outcomes. Where the parser can go on, the message comes with a tree:
// 'class {}' reports the missing name and still yields a Class with '_' in the name slot. Where it
// cannot, the expected tree is empty, as for 'class A x'.
TEST(ModuleClasses, HeadsAndBodies) {
  // A missing name is reported for a plain declaration, but neither for a class in parentheses nor
  // after 'export default'. Some sources appear twice because the options change the result:
  // 'class A extends B, {}' stops at the comma by default and keeps its tree under kModuleTs.
  const ModuleCase cases[] = {
      {"class {}", "(Class _ _ { body=(ClassBody [])})", {"Class declaration requires a name"}},
      {"(class {})", "(ExpressionStatement (ParenthesizedExpression (Class _ _ :is_expression { body=(ClassBody [])})))",
       {}},
      {"export default class {}", "(ExportDefaultDeclaration (Class _ _ { body=(ClassBody [])}))", {}},
      {"if (x) class C {}", "(IfStatement (IdentifierReference 'x') (Class (BindingIdentifier 'C') _ { body=(ClassBody [])}) _)",
       {"Class declarations are not allowed in single-statement contexts"}},
      {"class A { ; ; }", class_a(""), {}},
      {"class A extends (B) {}",
       "(Class (BindingIdentifier 'A') _ { super_class=(ParenthesizedExpression (IdentifierReference 'B')) "
       "body=(ClassBody [])})",
       {}},
      {"class A extends B.c() {}",
       "(Class (BindingIdentifier 'A') _ { super_class=(CallExpression (MemberExpression (IdentifierReference 'B') "
       "(IdentifierName 'c')) _ {}) body=(ClassBody [])})",
       {}},
      // The trailing-comma recovery is TypeScript's; JavaScript fails at ','.
      {"class A extends B, {}", "", {"Expected '{' to start class body, but found ','"}},
      {"class A extends B, C {}", "", {"Expected '{' to start class body, but found ','"}},
      {"class A { x = 1", "", {"Expected '}' to close class body, but found 'end of file'"}},
      {"class A x", "", {"Expected '{' to start class body, but found 'x'"}},
      {"class if {}", "(Class (BindingIdentifier 'if') _ { body=(ClassBody [])})",
       {"'if' is reserved and cannot be used as a binding identifier"}},
      // TypeScript skips a comma before the body and reports it.
      {"class A extends B, {}",
       "(Class (BindingIdentifier 'A') _ { super_class=(IdentifierReference 'B') body=(ClassBody [])})",
       {"A class extends clause cannot have a trailing comma"}, kModuleTs},
      {"class A extends B, C {}", "", {"Expected '{' to start class body, but found ','"}, kModuleTs},
      {"class implements {}", "(Class (BindingIdentifier 'implements') _ { body=(ClassBody [])})", {}, kModuleTs},
      {"class extends B {}", "(Class _ _ { super_class=(IdentifierReference 'B') body=(ClassBody [])})",
       {"Class declaration requires a name"}},
  };
  for (const ModuleCase& c : cases) check_case(c);
}

// The token after a word decides whether the word is a modifier or the key. In 'static() {}' the
// '(' makes it a key, in 'static {}' the brace opens a block, and in 'static static() {}' the
// first is the modifier and the second the name.
TEST(ModuleClasses, ModifiersAndKeys) {
  // A word read as a key can end a member early: in 'get *x() {}' the word 'get' becomes a field,
  // and '*' cannot follow it. Flags in the expected text must keep the dump's order, so
  // ':computed' comes before ':static_' although 'static' is written first.
  const ModuleCase cases[] = {
      {"class A { static() {} get = 1; async; accessor() {} static {} static static() {} }",
       class_a(method("(IdentifierName 'static')") +
               " (PropertyDefinition { key=(IdentifierName 'get') value=(NumericLiteral)})"
               " (PropertyDefinition { key=(IdentifierName 'async')}) " +
               method("(IdentifierName 'accessor')") + " (StaticBlock []) " +
               method("(IdentifierName 'static')", " kind=1 :static_"))
           ,
       {}},
      // get/set/static may be followed by a line break; the other words not.
      {"class A { get\n x() {} static\n x = 1 }",
       class_a(method("(IdentifierName 'x')", " kind=2") +
               " (PropertyDefinition :static_ { key=(IdentifierName 'x') value=(NumericLiteral)})")
           ,
       {}},
      {"class A { async\n x() {} }",
       class_a("(PropertyDefinition { key=(IdentifierName 'async')}) " + method("(IdentifierName 'x')")), {}},
      {"class A { get *x() {} }", "", {"Expected ';' after class field, but found '*'"}},
      {"class A { async get x() {} }",
       class_a("(MethodDefinition (IdentifierName 'x') kind=2 { value=(Function _ _ :is_expression :async "
               "{ params=(FormalParameters [] _ kind=1) body=(FunctionBody [] [])})})")
           ,
       {"Duplicate or incompatible class member modifier"}},
      {"class A { static static x }", class_a("(PropertyDefinition :static_ { key=(IdentifierName 'x')})"),
       {"Duplicate or incompatible class member modifier"}},
      // A duplicate followed by a line break is the key.
      {"class A { static static\n x }",
       class_a("(PropertyDefinition :static_ { key=(IdentifierName 'static')}) (PropertyDefinition { key=(IdentifierName 'x')})")
           ,
       {}},
      {"class A { public x }", "", {"Expected ';' after class field, but found 'x'"}},
      // The word after a modifier told from its bytes or by a scan.
      {"class A { static\tx\\u0079() {} static  aMethodNameLongerThanSixteen() {} }",
       class_a(method("(IdentifierName 'xy')", " kind=1 :static_") + " " +
               method("(IdentifierName 'aMethodNameLongerThanSixteen')", " kind=1 :static_")),
       {}},
      {"class A { [a]() {} [b] = 1; 1() {} 'x' = 2 }",
       class_a(method("(IdentifierReference 'a')", " kind=1 :computed") +
               " (PropertyDefinition :computed { key=(IdentifierReference 'b') value=(NumericLiteral)}) " +
               method("(NumericLiteral)") + " (PropertyDefinition { key=(StringLiteral 'x') value=(NumericLiteral)})")
           ,
       {}},
      {"class A { async *gen() {} static async *[x]() {} }",
       class_a("(MethodDefinition (IdentifierName 'gen') kind=1 { value=(Function _ _ :is_expression :generator :async "
               "{ params=(FormalParameters [] _ kind=1) body=(FunctionBody [] [])})}) "
               "(MethodDefinition (IdentifierReference 'x') kind=1 :computed :static_ { value=(Function _ _ "
               ":is_expression :generator :async { params=(FormalParameters [] _ kind=1) body=(FunctionBody [] [])})})")
           ,
       {}},
      // Escaped keywords are plain names as keys.
      {"class A { \\u0069f() {} }", class_a(method("(IdentifierName 'if')")), {}},
      {"class A { + }", "", {"Unexpected token '+' as class element key"}},
      {"class A { [a }", "", {"Expected ']' after computed property key, but found '}'"}},
      {"class A { static async x }", "", {"Expected '(' for method definition, but found '}'"}},
      {"class A { get x }", "", {"Expected '(' for getter/setter definition, but found '}'"}},
      {"class A { x = 1 y = 2 }", "", {"Expected ';' after class field, but found 'y'"}},
      {"class A { x = 1\n y = 2 }",
       class_a("(PropertyDefinition { key=(IdentifierName 'x') value=(NumericLiteral)}) "
               "(PropertyDefinition { key=(IdentifierName 'y') value=(NumericLiteral)})")
           ,
       {}},
      {"class A { accessor x() {} }", "", {"Accessor properties cannot be methods"}},
      {"class A { accessor x = 1 }",
       class_a("(PropertyDefinition :accessor { key=(IdentifierName 'x') value=(NumericLiteral)})"), {}},
  };
  for (const ModuleCase& c : cases) check_case(c);
}

// A constructor is a method whose key is spelled 'constructor', as identifier or string, and is
// neither static nor computed. Those are expected without a kind, while the static and the
// bracketed one print kind=1 like ordinary methods.
TEST(ModuleClasses, ConstructorsAndAccessors) {
  // For fields 'static' makes no difference, so the row with two fields expects the message twice.
  // In setters the count message wins over the rest message: '(...a)' gets the latter, '(a, ...b)'
  // the former alone.
  const ModuleCase cases[] = {
      {"class A { constructor() {} static constructor() {} ['constructor']() {} 'constructor'() {} }",
       class_a(method("(IdentifierName 'constructor')", "") + " " +
               method("(IdentifierName 'constructor')", " kind=1 :static_") + " " +
               method("(StringLiteral 'constructor')", " kind=1 :computed") + " " +
               method("(StringLiteral 'constructor')", ""))
           ,
       {}},
      {"class A { get constructor() {} }", class_a(method("(IdentifierName 'constructor')", " kind=2")),
       {"Constructor can't have get/set modifier"}},
      {"class A { constructor = 1; static constructor = 1 }", ANY,
       {"Classes may not have a field named 'constructor'", "Classes may not have a field named 'constructor'"}},
      {"class A { #constructor() {} }", class_a(method("(PrivateIdentifier 'constructor')")),
       {"Classes can't have a private field named '#constructor'"}},
      {"class A { async constructor() {} *constructor() {} }", ANY,
       {"Constructor cannot be async", "Constructor cannot be a generator"}},
      {"class A { set x() {} }", ANY, {"Setter must have exactly one parameter"}},
      {"class A { set x(...a) {} }", ANY, {"Setter parameter cannot be a rest parameter"}},
      {"class A { set x(a, ...b) {} }", ANY, {"Setter must have exactly one parameter"}},
      {"class A { set x(a, b) {} }", ANY, {"Setter must have exactly one parameter"}},
      {"class A { get x(a) {} }", ANY, {"Getter must have no parameters"}},
      {"class A { set x(a) {} get y() {} }", ANY, {}},
      {"class A { m(): void; }", "", {"Expected '{' to start method body, but found ':'"}},
  };
  for (const ModuleCase& c : cases) check_case(c);
}

// A missing body changes the node types: the member becomes a TsMethodDefinition and its value a
// TsFunction whose block holds params and no body. With a body it stays a MethodDefinition under
// kModuleTs too, so those rows can use method().
TEST(ModuleClasses, TypeScriptMembers) {
  // The signature 'n()' needs no ';' because a line break and '}' follow, whereas 'm() x' has
  // nothing to end it. The '!' is reported on a method and leaves no flag there, but sets
  // ':definite' on a field.
  const ModuleCase cases[] = {
      // A TypeScript method without a body.
      {"class A { m(); n()\n}",
       class_a("(TsMethodDefinition (IdentifierName 'm') kind=1 { value=(TsFunction _ _ { params=(FormalParameters [] _ "
               "kind=1)})}) (TsMethodDefinition (IdentifierName 'n') kind=1 { value=(TsFunction _ _ { params="
               "(FormalParameters [] _ kind=1)})})")
           ,
       {}, kModuleTs},
      {"class A { m() x }", "", {"Expected a semicolon or an implicit semicolon after a statement, but found 'x'"},
       kModuleTs},
      {"class A { x?() {} }", class_a(method("(IdentifierName 'x')", " kind=1 :optional")), {}, kModuleTs},
      {"class A { x!() {} }", class_a(method("(IdentifierName 'x')")),
       {"Method cannot have a definite assignment assertion"}, kModuleTs},
      {"class A { x! = 1 }",
       class_a("(PropertyDefinition :definite { key=(IdentifierName 'x') value=(NumericLiteral)})"), {},
       kModuleTs},
  };
  for (const ModuleCase& c : cases) check_case(c);
}

TEST(ModuleClasses, StaticBlocks) {
  // Decorators and modifiers before a static block are reported and then left out of the tree, so
  // both rows expect a bare StaticBlock.
  const ModuleCase cases[] = {
      {"class A { static { this.x = 1; } }",
       class_a("(StaticBlock [(ExpressionStatement (AssignmentExpression (MemberExpression (ThisExpression) "
               "(IdentifierName 'x')) (NumericLiteral)))])")
           ,
       {}},
      {"class A { @dec static {} }", class_a("(StaticBlock [])"), {"Decorators cannot be applied to static blocks"}},
      {"class A { async static {} }", class_a("(StaticBlock [])"), {"Static blocks cannot have modifiers"}},
      {"class A { static { x", "", {"Expected '}' to close static block, but found 'end of file'"}},
      // `await` is an operator inside a static block.
      {"class A { static { await; } }", ANY, {"Unexpected token ';'"}, kModuleScript},
  };
  // This loop compares messages more loosely than check_case: the listed texts have to match the
  // start of the first diagnostics, and more diagnostics may follow them.
  for (const ModuleCase& c : cases) {
    Parsed r = parse(c.source, c.options);
    SCOPED_TRACE(c.source);
    if (c.tree != ANY) {
      EXPECT_EQ(dump_deep_statements(r), c.tree);
    }
    // message(i) is indexed below, so the count is asserted first. A failure here returns from the
    // whole test and leaves the later rows unchecked.
    ASSERT_GE(r.diagnostic_count(), c.messages.size());
    // rfind with position 0 can match at the very start and nowhere else, so a result of 0 means
    // that the message begins with the expected text.
    for (size_t i = 0; i < c.messages.size(); ++i) EXPECT_EQ(r.message(i).rfind(c.messages[i], 0), 0u) << r.message(i);
  }
}

// The three members begin with a decorator, a misplaced modifier and a plain key. Each span starts
// at that first token and runs through the closing ';' or '}'.
TEST(ModuleClasses, Spans) {
  Parsed r = parse("@d class A extends B {\n  @e static x = 1;\n  async static {}\n  m() {}\n}");
  ASSERT_EQ(r.diagnostic_count(), 1u);  // the modified static block
  NodeId cls = r.statement(0);
  EXPECT_EQ(r.text(r.span(cls)).substr(0, 9), "@d class ");
  auto block = node::ClassBlock::read(r.ast().extra_data, r.get<node::Class>(cls).block);
  EXPECT_EQ(r.text(r.span(block.body)).front(), '{');
  auto members = r.list(r.get<node::ClassBody>(block.body).members);
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(r.text(r.span(members[0])), "@e static x = 1;");
  EXPECT_EQ(r.text(r.span(members[1])), "async static {}");
  // The span runs from the modifier to the start of 'static', so it takes in the blank between
  // them.
  EXPECT_EQ(r.text(r.diagnostic_span(0)), "async ");
  EXPECT_EQ(r.text(r.span(members[2])), "m() {}");
  auto m = r.get<node::MethodDefinition>(members[2]);
  auto value = node::MethodDefinitionBlock::read(r.ast().extra_data, m.block).value;
  // The function inside a method starts at its parameter list and leaves out the key.
  EXPECT_EQ(r.text(r.span(value)), "() {}");

  // A TypeScript signature's function ends at its ';'.
  Parsed ts = parse("class A { m(a); }", kModuleTs);
  auto body = node::ClassBlock::read(ts.ast().extra_data, ts.get<node::Class>(ts.statement(0)).block).body;
  NodeId sig = ts.list(ts.get<node::ClassBody>(body).members)[0];
  EXPECT_EQ(ts.text(ts.span(sig)), "m(a);");
  auto fn = node::TsMethodDefinitionBlock::read(ts.ast().extra_data, ts.get<node::TsMethodDefinition>(sig).block).value;
  EXPECT_EQ(ts.text(ts.span(fn)), "(a);");

  Parsed single = parse("if (x) class C {}");
  EXPECT_EQ(single.text(single.diagnostic_span(0)), "class C");
}

// The rows run as scripts, where 'yield' and 'await' can be ordinary names. A leaked flag then
// shows up as a message: 'var yield' would be refused if YIELD were still set, and 'await 1' would
// not parse if AWAIT stayed cleared.
TEST(ModuleClasses, FlagBytesAreRestored) {
  // A generator method's YIELD and a field initializer's cleared AWAIT do not
  // leak into what follows the class.
  const ModuleCase cases[] = {
      {"function* g() { class A { m() { yield; } } }", ANY, {}, kModuleScript},
      {"async function f() { class A { x = await; } await 1; }", ANY, {}, kModuleScript},
      {"class A { *m() { yield 1; } }; var yield;", ANY, {}, kModuleScript},
  };
  for (const ModuleCase& c : cases) check_case(c);
}

// Each level puts a class into the field initializer of the one around it; depth 2 would be
// x=class{static x=class{static x=1}}. At 16 characters a level, the larger depth makes about 16
// million characters. Recursion without a limit would exhaust the call stack, so the parser has to
// give up with a diagnostic.
TEST(ModuleClasses, DeepNestingStops) {
  for (size_t depth : {size_t(100000), size_t(1000000)}) {
    std::string src;
    for (size_t i = 0; i < depth; ++i) src += "class{static x=";
    src += "1";
    for (size_t i = 0; i < depth; ++i) src += "}";
    Parsed r = parse("x=" + src);
    ASSERT_GE(r.diagnostic_count(), 1u);
    EXPECT_EQ(r.message(0), "Nesting is too deep");
  }
}

}  // namespace
}  // namespace ecma::test
