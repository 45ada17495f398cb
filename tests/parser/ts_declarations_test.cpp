// TypeScript declarations: the declaration-start test, 'declare' and the
// other prefixes, enums, interfaces and heritage lists, namespaces and
// module blocks, import-equals, and the TypeScript forms of classes,
// imports and exports. Trees, messages and the spans the forms decide.
#include "tests/parser/module_helpers.h"

namespace ecma::test {
namespace {

// The default for nearly every row below: ts() stores it in the case and check_spans falls back to
// it. Since it fixes the module goal, strict-mode and top-level-await rules are already in force
// for the plain rows.
const Options kTs{SourceType::Module, Lang::Ts};
// With this source kind no 'declare' is needed for ambient rules: a plain 'function f() {}'
// already draws the implementation error, and its node carries no :declare flag.
const Options kDts{SourceType::Module, Lang::Dts};
// Used where a test reads ast().source_type after parsing. The parser itself has to settle on
// Script or Module from what the source contains, so these tests pin which constructs count as
// module syntax.
const Options kUnambiguousTs{SourceType::Unambiguous, Lang::Ts};

// Builds a row with the options fixed to kTs. Rows written as bare braces skip this helper so that
// they can name other options, or leave them out to get the default of ModuleCase, which is how
// the plain JavaScript rows are made.
ModuleCase ts(const char* source, std::string tree, std::vector<std::string> messages = {}) {
  return ModuleCase{source, std::move(tree), std::move(messages), kTs};
}

// The source text of the first node of `kind` in the store.
std::string_view first_text(const Parsed& r, NodeKind kind) {
  // Walks the store by ascending id, so "first" means lowest id, not outermost or leftmost. For
  // 'namespace A.B.C {}' the first TsQualifiedName is the inner 'A.B', since that node has a lower
  // id than the one for 'A.B.C'. The result is a view that owns nothing, and callers use it while
  // their Parsed is still in scope.
  for (NodeId id = 0; id < r.nodes().size(); ++id)
    if (r.kind(id) == kind) return r.text(r.span(id));
  // A kind that is absent yields this marker instead of an empty view, so a failed comparison
  // shows that the node was missing rather than that its span was empty.
  return "<none>";
}

// One row for check_spans. A row says nothing about messages, because check_spans demands that
// there be none; a source that reports an error needs its own check, as the last row in
// ImportEquals has.
struct SpanCase {
  const char* source;
  // Choose a source in which the wanted node has the lowest id of its kind, because later nodes of
  // the same kind are not looked at.
  NodeKind kind;
  const char* text;  // the first node of `kind` spans exactly this
};

// Takes a pointer range instead of a whole array so that a caller can pass part of a table;
// ImportEquals hands over four of its five rows.
void check_spans(const SpanCase* begin, const SpanCase* end, const Options& o = kTs) {
  for (const SpanCase* c = begin; c != end; ++c) {
    Parsed r = parse(c->source, o);
    // Ties any failure in this iteration to its source text. The trace ends with the loop body, so
    // it does not leak into the next row.
    SCOPED_TRACE(c->source);
    // A span is only worth pinning on a clean parse here, so the message list must be empty before
    // the text is compared.
    EXPECT_EQ(r.messages(), std::vector<std::string>{});
    EXPECT_EQ(first_text(r, c->kind), c->text);
  }
}

// The tail of an expected Class tree. It closes the ClassBody, the brace group and the Class
// itself, so the text before it must have opened '(Class ... { '. Being a std::string, it also
// lets a plain literal be joined to it with '+'. When the class sits inside another node, the row
// adds the extra ')' itself, as 'export default abstract class {}' does.
const std::string EMPTY_CLASS_BODY = "body=(ClassBody [])})";

// A contextual word such as 'type' or 'abstract' opens a declaration only if the right token
// follows on the same line; otherwise it is an ordinary identifier. 'enum' is reserved, so a line
// break after it changes nothing, and 'global' may also have its '{' on the next line. Where a row
// expects "Expected a semicolon", the word was read as an expression statement and the error falls
// on the token after it.
TEST(TsDeclarations, DeclarationStart) {
  // Take 'namespace\nN {}': the break makes 'namespace' a statement, 'N' becomes a second one, and
  // the '{' on the same line as 'N' is the error. In 'declare async\nfunction f() {}' the test for
  // 'declare' looks past 'async' to the line break and gives up, so 'async' is the token reported.
  // In the trees '_' marks an absent child, and a variable declaration prints kind=2 for const,
  // kind=1 for let and no kind for var.
  const ModuleCase cases[] = {
      ts("type = 1", "(ExpressionStatement (AssignmentExpression (IdentifierReference 'type') (NumericLiteral)))"),
      ts("type\nFoo = 1",
         "(ExpressionStatement (IdentifierReference 'type'))\n"
         "(ExpressionStatement (AssignmentExpression (IdentifierReference 'Foo') (NumericLiteral)))"),
      ts("type if = 1", "", {"Expected a semicolon or an implicit semicolon after a statement, but found 'if'"}),
      ts("enum\nE {}", "(TsEnumDeclaration (BindingIdentifier 'E') (TsEnumBody []))"),
      ts("namespace\nN {}", "", {"Expected a semicolon or an implicit semicolon after a statement, but found '{'"}),
      ts("global\n{}", "(TsGlobalDeclaration (IdentifierName 'global') (TsModuleBlock [] []))"),
      ts("declare global {}", "(TsGlobalDeclaration (IdentifierName 'global') (TsModuleBlock [] []) :declare)"),
      ts("declare\nconst x = 1",
         "(ExpressionStatement (IdentifierReference 'declare'))\n"
         "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ (NumericLiteral))] kind=2)"),
      ts("declare let x; declare var y",
         "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ _)] kind=1 :declare)\n"
         "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'y') _ _)] :declare)"),
      ts("declare abstract class A {}", "(Class (BindingIdentifier 'A') _ :abstract :declare { " + EMPTY_CLASS_BODY),
      ts("abstract\nclass A {}",
         "(ExpressionStatement (IdentifierReference 'abstract'))\n(Class (BindingIdentifier 'A') _ { " +
             EMPTY_CLASS_BODY),
      ts("declare async function f();",
         "(TsFunction (BindingIdentifier 'f') _ :async :declare { params=(FormalParameters [] _)})"),
      ts("declare async\nfunction f() {}", "",
         {"Expected a semicolon or an implicit semicolon after a statement, but found 'async'"}),
      ts("declare function f() {}", "(TsFunction (BindingIdentifier 'f') _ :declare { params=(FormalParameters [] _)})",
         {"An implementation cannot be declared in ambient contexts"}),
      ts("declare using x = y", "", {"Expected a semicolon or an implicit semicolon after a statement, but found 'using'"}),
      ts("declare declare const x = 1", "",
         {"Expected a semicolon or an implicit semicolon after a statement, but found 'declare'"}),
      ts("declare import x from \"m\"", "",
         {"Expected a semicolon or an implicit semicolon after a statement, but found 'import'"}),
      // Told from the bytes after the word, or by a scan: capital, '_' and
      // '$' names, a word that only starts like a keyword, a tab.
      ts("type _T = 1; interface $I {} enum \t E {} global \t{}",
         "(TsTypeAliasDeclaration (BindingIdentifier '_T') _ (TsLiteralType (NumericLiteral)))\n"
         "(TsInterfaceDeclaration (BindingIdentifier '$I') _ { body=(TsInterfaceBody [])})\n"
         "(TsEnumDeclaration (BindingIdentifier 'E') (TsEnumBody []))\n"
         "(TsGlobalDeclaration (IdentifierName 'global') (TsModuleBlock [] []))"),
      ts("declare varx", "", {"Expected a semicolon or an implicit semicolon after a statement, but found 'varx'"}),
      ts("declare\tvar x; declare  function\tf();",
         "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ _)] :declare)\n"
         "(TsFunction (BindingIdentifier 'f') _ :declare { params=(FormalParameters [] _)})"),
      // JavaScript has none of these declarations.
      {"enum E {}", "", {"'enum' is reserved and cannot be used as an identifier",
                         "Expected a semicolon or an implicit semicolon after a statement, but found 'E'"}},
  };
  for (const ModuleCase& c : cases) check_case(c);
}

// An ambient function with a body is reported but still yields a tree: the node is a TsFunction
// without its body. The last row shows the context being restored, as 'f' inside the declared
// namespace is a TsFunction with an error, while 'g' after the closing brace is a normal Function
// with a body and no second message.
TEST(TsDeclarations, AmbientContext) {
  // A .d.ts source is ambient throughout; 'declare' makes the declaration
  // ambient and the bit is back afterwards.
  const ModuleCase cases[] = {
      {"function f() {}", "(TsFunction (BindingIdentifier 'f') _ { params=(FormalParameters [] _)})",
       {"An implementation cannot be declared in ambient contexts"}, kDts},
      {"declare const x", "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ _)] kind=2 :declare)", {},
       kDts},
      {"declare module \"m\" { export function f(): void; }",
       "(TsModuleDeclaration (StringLiteral 'm') _ (TsModuleBlock [] [(ExportNamedDeclaration (TsFunction "
       "(BindingIdentifier 'f') _ { params=(FormalParameters [] _) return_type=(TsTypeAnnotation (TsVoidKeyword))}) _ "
       "{})]) :module_keyword :declare)",
       {}, kDts},
      {"enum E { A } const x = <div />", ANY, {}, kModuleTsx},
      ts("declare namespace N { function f() {} } function g() {}",
         "(TsModuleDeclaration (BindingIdentifier 'N') _ (TsModuleBlock [] [(TsFunction (BindingIdentifier 'f') _ { "
         "params=(FormalParameters [] _)})]) :declare)\n"
         "(Function (BindingIdentifier 'g') _ { params=(FormalParameters [] _) body=(FunctionBody [] [])})",
         {"An implementation cannot be declared in ambient contexts"}),
  };
  for (const ModuleCase& c : cases) check_case(c);
}

// 'intrinsic' is a keyword type unless a '.' follows, in which case it is the start of a qualified
// name. Followed by '|' it stays the keyword, and the union is still built, but the missing
// semicolon is reported. An alias must end with a semicolon, a line break or the end of input, so
// 'type T = 1 x' fails at 'x'.
TEST(TsDeclarations, TypeAliases) {
  // In 'export type T = U' the :type_only flag belongs to the export node, not to the alias inside
  // it. In 'export default type T = U' the word 'type' is taken as the exported expression, which
  // is why the error names 'T'.
  const ModuleCase cases[] = {
      ts("type T = intrinsic;", "(TsTypeAliasDeclaration (BindingIdentifier 'T') _ (TsIntrinsicKeyword))"),
      ts("type T = intrinsic.Foo",
         "(TsTypeAliasDeclaration (BindingIdentifier 'T') _ (TsTypeReference (TsQualifiedName (IdentifierReference "
         "'intrinsic') (IdentifierName 'Foo')) _))"),
      ts("type T = intrinsic | string",
         "(TsTypeAliasDeclaration (BindingIdentifier 'T') _ (TsUnionType [(TsIntrinsicKeyword) (TsStringKeyword)]))",
         {"Expected a semicolon after an intrinsic type, but found '|'"}),
      ts("type T<U> = U[]",
         "(TsTypeAliasDeclaration (BindingIdentifier 'T') (TsTypeParameterDeclaration [(TsTypeParameter "
         "(BindingIdentifier 'U') _ _)]) (TsArrayType (TsTypeReference (IdentifierReference 'U') _)))"),
      ts("type T U", "", {"Expected '=' in type alias declaration, but found 'U'"}),
      ts("type yield = 1", "(TsTypeAliasDeclaration (BindingIdentifier 'yield') _ (TsLiteralType (NumericLiteral)))"),
      ts("type T = 1 x", "", {"Expected a semicolon or an implicit semicolon after a statement, but found 'x'"}),
      ts("declare type T = 1", "(TsTypeAliasDeclaration (BindingIdentifier 'T') _ (TsLiteralType (NumericLiteral)) :declare)"),
      ts("export type T = U",
         "(ExportNamedDeclaration (TsTypeAliasDeclaration (BindingIdentifier 'T') _ (TsTypeReference "
         "(IdentifierReference 'U') _)) _ :type_only {})"),
      // After 'export default' no declaration but interface and class is recognised.
      ts("export default type T = U", "", {"Expected a semicolon or an implicit semicolon after a statement, but found 'T'"}),
      ts("declare const x: number;",
         "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') (TsTypeAnnotation (TsNumberKeyword)) _)] "
         "kind=2 :declare)"),
  };
  for (const ModuleCase& c : cases) check_case(c);
  // The span takes in a leading 'declare' and a written semicolon. When a line break ends the
  // alias instead, the span stops at the last token, so the break is left out.
  const SpanCase spans[] = {
      {"declare type T = 1;", NodeKind::TsTypeAliasDeclaration, "declare type T = 1;"},
      {"type T = intrinsic\nx", NodeKind::TsTypeAliasDeclaration, "type T = intrinsic"},
  };
  check_spans(std::begin(spans), std::end(spans));
}

TEST(TsDeclarations, ModuleAttributes) {
  // The first member that is not a plain `key: "string"` is reported at the
  // node that breaks the rule, and testing stops there.
  struct Case {
    // Pasted into the source as it stands and also compared with the span of the TsTypeLiteral, so
    // it must include both braces and use the exact spacing.
    const char* attributes;
    // The source text under the diagnostic, not the message, which is the same for each failing
    // row.
    const char* reported;  // "" for none
  };
  // A bad value is reported at the value, a bad key at the key, and a member of the wrong shape
  // (readonly, optional, method) as a whole. The "resolution-mode" key is reported whether its
  // value is a string or 1, so the key is tested ahead of the value. For a computed key the span
  // is 'k' without the brackets. In the last row 'b: 1' is reported and 'c: 2' is not, because
  // testing has already stopped.
  const Case cases[] = {
      {"{ kind: \"x\" }", ""},
      {"{}", ""},
      {"{ \"resolution-mode\": \"x\" }", "\"resolution-mode\""},
      {"{ \"resolution-mode\": 1 }", "\"resolution-mode\""},
      {"{ kind: 1 }", "1"},
      {"{ kind: string }", "string"},
      {"{ readonly kind: \"x\" }", "readonly kind: \"x\""},
      {"{ kind?: \"x\" }", "kind?: \"x\""},
      {"{ [k]: \"x\" }", "k"},
      {"{ 1: \"x\" }", "1"},
      {"{ m(): void }", "m(): void"},
      {"{ a: \"x\", b: 1, c: 2 }", "1"},
  };
  for (const Case& c : cases) {
    // The first piece is made a std::string so that the pointers after it can be appended. The
    // variable is declared before r and so outlives it, which keeps the text valid for the views
    // taken below.
    std::string source = std::string("declare module \"m\" with ") + c.attributes + " {}";
    Parsed r = parse(source, kTs);
    SCOPED_TRACE(source);
    // Makes sure the first type literal is the attribute block itself before anything is concluded
    // from the diagnostics. Being an ASSERT, a failure leaves the whole test and the remaining
    // rows are not run.
    ASSERT_EQ(first_text(r, NodeKind::TsTypeLiteral), c.attributes);
    // Tests the first character, so a row without an error needs an empty string here, not a null
    // pointer.
    if (*c.reported == 0) {
      EXPECT_EQ(r.messages(), std::vector<std::string>{});
      // Skips the span check, since with no diagnostics there is no entry 0 to ask for.
      continue;
    }
    // An ASSERT because the next line reads diagnostic 0, which must exist. Comparing with a
    // one-element list also proves that a literal with several bad members gives a single report.
    ASSERT_EQ(r.messages(), std::vector<std::string>{"Invalid import attribute in module declaration"});
    EXPECT_EQ(r.text(r.diagnostic_span(0)), c.reported);
  }
}

// A member name is an identifier, a string or a template, and inside brackets only a string or a
// template: '[x]' and '1' are refused outright. A template without brackets is milder, as the
// member is kept and only a message is added. A missing comma, as in 'A B', is seen as a missing
// '}', because after a member the parser accepts just ',' or the end of the body.
TEST(TsDeclarations, Enums) {
  // 'const' and 'declare' set separate flags and may be combined. The 'if' row shows that a
  // reserved word as the enum name is reported while the declaration is still built, whereas
  // 'const enum {}' has no name token at all and fails. In the 'await' row the initializer is a
  // plain identifier reference; read as a top-level await of the module it would lack an operand.
  const ModuleCase cases[] = {
      ts("enum E { A, B = A + 1, \"c\" = 2, [\"d\"] }",
         "(TsEnumDeclaration (BindingIdentifier 'E') (TsEnumBody [(TsEnumMember (IdentifierName 'A') _) "
         "(TsEnumMember (IdentifierName 'B') (BinaryExpression (IdentifierReference 'A') (NumericLiteral) operator_=8)) "
         "(TsEnumMember (StringLiteral 'c') (NumericLiteral)) (TsEnumMember (StringLiteral 'd') _ :computed)]))"),
      ts("const enum E { A, }",
         "(TsEnumDeclaration (BindingIdentifier 'E') (TsEnumBody [(TsEnumMember (IdentifierName 'A') _)]) :const_)"),
      ts("declare const enum E {}", "(TsEnumDeclaration (BindingIdentifier 'E') (TsEnumBody []) :const_ :declare)"),
      ts("declare enum E {}", "(TsEnumDeclaration (BindingIdentifier 'E') (TsEnumBody []) :declare)"),
      ts("enum E { `t`, [`u`] }",
         "(TsEnumDeclaration (BindingIdentifier 'E') (TsEnumBody [(TsEnumMember (TemplateLiteral [(TemplateElement "
         "'t' :tail { raw='t'})] []) _) (TsEnumMember (TemplateLiteral [(TemplateElement 'u' :tail { raw='u'})] []) _ "
         ":computed)]))",
         {"Template literal enum member names must be computed"}),
      ts("enum E { A = 1 } x",
         "(TsEnumDeclaration (BindingIdentifier 'E') (TsEnumBody [(TsEnumMember (IdentifierName 'A') (NumericLiteral))]))"
         "\n(ExpressionStatement (IdentifierReference 'x'))"),
      ts("enum E { [x] }", "", {"Unexpected token 'x' as enum member name"}),
      ts("enum E { 1 }", "", {"Unexpected token '1' as enum member name"}),
      ts("enum E { A B }", "", {"Expected '}' to close an enum body, but found 'B'"}),
      ts("enum E { [\"a\" }", "", {"Expected ']' to close a computed enum member name, but found '}'"}),
      ts("enum E ;", "", {"Expected '{' to start an enum body, but found ';'"}),
      ts("const enum if {}", "(TsEnumDeclaration (BindingIdentifier 'if') (TsEnumBody []) :const_)",
         {"'if' is reserved and cannot be used as a binding identifier"}),
      ts("const enum {}", "", {"Expected an identifier, but found '{'"}),
      // Initializers are read outside the enclosing generator or async function.
      ts("function* g() { enum E { A = yield } }",
         "(Function (BindingIdentifier 'g') _ :generator { params=(FormalParameters [] _) body=(FunctionBody [] "
         "[(TsEnumDeclaration (BindingIdentifier 'E') (TsEnumBody [(TsEnumMember (IdentifierName 'A') "
         "(IdentifierReference 'yield'))]))])})"),
      ts("enum E { A = await }",
         "(TsEnumDeclaration (BindingIdentifier 'E') (TsEnumBody [(TsEnumMember (IdentifierName 'A') "
         "(IdentifierReference 'await'))]))"),
  };
  for (const ModuleCase& c : cases) check_case(c);
  // A declaration span starts at its first prefix, 'const' or 'declare'. A computed member starts
  // at the string inside the brackets, not at '[', yet its end covers the ']' and the initializer:
  // for '["d"] = 1' the text is '"d"] = 1'.
  const SpanCase spans[] = {
      {"const enum E { A }", NodeKind::TsEnumDeclaration, "const enum E { A }"},
      {"declare enum E {}", NodeKind::TsEnumDeclaration, "declare enum E {}"},
      {"enum E { [\"d\"] = 1 }", NodeKind::TsEnumMember, "\"d\"] = 1"},
      {"enum E { [\"d\"] }", NodeKind::TsEnumMember, "\"d\"]"},
  };
  check_spans(std::begin(spans), std::end(spans));
}

// Each heritage entry is a dotted name followed by optional type arguments, and the arguments end
// it, so 'A<B>.C' stops at the '.'. A trailing comma is forgiven with a message and the list keeps
// what it had, but a list with no first entry fails with "Expected an identifier". The names are
// built from IdentifierReference and MemberExpression nodes, unlike the TsQualifiedName used for
// namespaces and import-equals.
TEST(TsDeclarations, InterfacesAndHeritage) {
  // A line break before '<' does not end an interface entry, so 'A\n<T>' still has type arguments.
  // Class 'implements' lists follow the same shape with TsClassImplements nodes. In 'class
  // implements I {}' the word 'implements' opens the list and is not taken as the class name,
  // hence the message about a missing name.
  const ModuleCase cases[] = {
      ts("interface I {}", "(TsInterfaceDeclaration (BindingIdentifier 'I') _ { body=(TsInterfaceBody [])})"),
      ts("interface I extends A, B.C {}",
         "(TsInterfaceDeclaration (BindingIdentifier 'I') _ { heritage=[(TsInterfaceHeritage (IdentifierReference 'A') "
         "_) (TsInterfaceHeritage (MemberExpression (IdentifierReference 'B') (IdentifierName 'C')) _)] "
         "body=(TsInterfaceBody [])})"),
      ts("interface I extends A, {}",
         "(TsInterfaceDeclaration (BindingIdentifier 'I') _ { heritage=[(TsInterfaceHeritage (IdentifierReference 'A') "
         "_)] body=(TsInterfaceBody [])})",
         {"Expected a heritage type after ',', but found '{'"}),
      ts("interface I extends {}", "", {"Expected an identifier, but found '{'"}),
      ts("interface I extends A.#b {}",
         "(TsInterfaceDeclaration (BindingIdentifier 'I') _ { heritage=[(TsInterfaceHeritage (MemberExpression "
         "(IdentifierReference 'A') (PrivateIdentifier 'b')) _)] body=(TsInterfaceBody [])})"),
      ts("interface I extends A. {}", "", {"Expected property name after '.', but found '{'"}),
      ts("interface I<T> extends A<T>, B.C { x: number; m(): void }",
         "(TsInterfaceDeclaration (BindingIdentifier 'I') (TsTypeParameterDeclaration [(TsTypeParameter "
         "(BindingIdentifier 'T') _ _)]) { heritage=[(TsInterfaceHeritage (IdentifierReference 'A') "
         "(TsTypeParameterInstantiation [(TsTypeReference (IdentifierReference 'T') _)])) (TsInterfaceHeritage "
         "(MemberExpression (IdentifierReference 'B') (IdentifierName 'C')) _)] body=(TsInterfaceBody "
         "[(TsPropertySignature (IdentifierName 'x') (TsTypeAnnotation (TsNumberKeyword))) (TsMethodSignature "
         "(IdentifierName 'm') _ { params=(FormalParameters [] _ kind=3) return_type=(TsTypeAnnotation "
         "(TsVoidKeyword))})])})"),
      // Dotted names come before type arguments only.
      ts("interface I extends A<B>.C {}", "", {"Expected '{' to start an interface body, but found '.'"}),
      ts("interface I extends A\n<T> {}",
         "(TsInterfaceDeclaration (BindingIdentifier 'I') _ { heritage=[(TsInterfaceHeritage (IdentifierReference 'A') "
         "(TsTypeParameterInstantiation [(TsTypeReference (IdentifierReference 'T') _)]))] body=(TsInterfaceBody [])})"),
      ts("class C implements B<T> {}",
         "(Class (BindingIdentifier 'C') _ { implements=[(TsClassImplements (IdentifierReference 'B') "
         "(TsTypeParameterInstantiation [(TsTypeReference (IdentifierReference 'T') _)]))] " + EMPTY_CLASS_BODY),
      ts("interface I ;", "", {"Expected '{' to start an interface body, but found ';'"}),
      ts("declare interface I {}", "(TsInterfaceDeclaration (BindingIdentifier 'I') _ :declare { body=(TsInterfaceBody [])})"),
      ts("export default interface I {}",
         "(ExportDefaultDeclaration (TsInterfaceDeclaration (BindingIdentifier 'I') _ { body=(TsInterfaceBody [])}))"),
      ts("class C extends B implements I, J.K {}",
         "(Class (BindingIdentifier 'C') _ { super_class=(IdentifierReference 'B') implements=[(TsClassImplements "
         "(IdentifierReference 'I') _) (TsClassImplements (MemberExpression (IdentifierReference 'J') (IdentifierName "
         "'K')) _)] " + EMPTY_CLASS_BODY),
      ts("class implements I {}",
         "(Class _ _ { implements=[(TsClassImplements (IdentifierReference 'I') _)] " + EMPTY_CLASS_BODY,
         {"Class declaration requires a name"}),
      ts("class C implements {}", "", {"Expected an identifier, but found '{'"}),
  };
  for (const ModuleCase& c : cases) check_case(c);
  // A heritage span covers the name and its type arguments but not 'extends', and a body span
  // includes its braces.
  const SpanCase spans[] = {
      {"declare interface I {}", NodeKind::TsInterfaceDeclaration, "declare interface I {}"},
      {"interface I extends A.B {}", NodeKind::TsInterfaceHeritage, "A.B"},
      {"interface I extends A<T> {}", NodeKind::TsInterfaceHeritage, "A<T>"},
      {"interface I { x: T }", NodeKind::TsInterfaceBody, "{ x: T }"},
  };
  check_spans(std::begin(spans), std::end(spans));
}

// A dotted name nests to the left: 'A.B.C' is ((A, B), C), and only the root 'A' is a binding. The
// flag :module_keyword records that 'module' was written instead of 'namespace'. A module with a
// string name may go without a body if a semicolon or line break follows; one with an identifier
// name may not, so in 'namespace N;' the body is reported as missing and the ';' is left over as
// an EmptyStatement.
TEST(TsDeclarations, NamespacesAndModules) {
  // A TsModuleBlock prints two lists, first the directives and then the statements, so "use
  // strict" at the start of a block goes into the first. In 'with {} {}' the first pair of braces
  // is the attribute type literal and the second is the body. After 'namespace N' the word 'with'
  // is left for the next statement, which then fails as a 'with' statement lacking '('; that is
  // where the second message comes from.
  const ModuleCase cases[] = {
      ts("namespace A.B.C {}",
         "(TsModuleDeclaration (TsQualifiedName (TsQualifiedName (BindingIdentifier 'A') (IdentifierName 'B')) "
         "(IdentifierName 'C')) _ (TsModuleBlock [] []))"),
      ts("declare module \"m\";", "(TsModuleDeclaration (StringLiteral 'm') _ _ :module_keyword :declare)"),
      ts("declare module \"m\"\nx",
         "(TsModuleDeclaration (StringLiteral 'm') _ _ :module_keyword :declare)\n"
         "(ExpressionStatement (IdentifierReference 'x'))"),
      ts("declare module \"m\" x", "", {"Expected a semicolon or an implicit semicolon after a statement, but found 'x'"}),
      ts("module \"m\" {}", "(TsModuleDeclaration (StringLiteral 'm') _ (TsModuleBlock [] []) :module_keyword)"),
      ts("module M {}", "(TsModuleDeclaration (BindingIdentifier 'M') _ (TsModuleBlock [] []) :module_keyword)"),
      ts("module\n\"m\" {}", "", {"Expected a semicolon or an implicit semicolon after a statement, but found '{'"}),
      ts("namespace N;", "(TsModuleDeclaration (BindingIdentifier 'N') _ _)\n(EmptyStatement)",
         {"Expected '{' to start a module body, but found ';'"}),
      // 'with' after an identifier name is no attribute block.
      ts("namespace N with { }", "",
         {"Expected '{' to start a module body, but found 'with'", "Expected '(' after 'with', but found '{'"}),
      ts("namespace N { export const x = 1 }",
         "(TsModuleDeclaration (BindingIdentifier 'N') _ (TsModuleBlock [] [(ExportNamedDeclaration (VariableDeclaration "
         "[(VariableDeclarator (BindingIdentifier 'x') _ (NumericLiteral))] kind=2) _ {})]))"),
      ts("namespace N { \"use strict\"; f() }",
         "(TsModuleDeclaration (BindingIdentifier 'N') _ (TsModuleBlock [(Directive 'use strict' (StringLiteral 'use "
         "strict'))] [(ExpressionStatement (CallExpression (IdentifierReference 'f') _ {}))]))"),
      ts("namespace N {", "", {"Expected '}' to close a module body, but found 'end of file'"}),
      ts("namespace N { namespace M { } }",
         "(TsModuleDeclaration (BindingIdentifier 'N') _ (TsModuleBlock [] [(TsModuleDeclaration (BindingIdentifier "
         "'M') _ (TsModuleBlock [] []))]))"),
      ts("declare module \"m\" with {} {}",
         "(TsModuleDeclaration (StringLiteral 'm') (TsTypeLiteral []) (TsModuleBlock [] []) :module_keyword :declare)"),
      ts("declare module \"m\" with x", "", {"Expected '{' after 'with' in module attributes, but found 'x'"}),
  };
  for (const ModuleCase& c : cases) check_case(c);
  // The qualified-name row expects 'A.B' because the search returns the lowest id, which is the
  // inner of the two nested nodes.
  const SpanCase spans[] = {
      {"declare module \"m\";", NodeKind::TsModuleDeclaration, "declare module \"m\";"},
      {"namespace A.B.C {}", NodeKind::TsQualifiedName, "A.B"},
      {"declare global { }", NodeKind::TsGlobalDeclaration, "declare global { }"},
  };
  check_spans(std::begin(spans), std::end(spans));
  // 'export' inside a namespace is no module syntax; one at the top level is.
  EXPECT_EQ(parse("namespace N { export const x = 1 }", kUnambiguousTs).ast().source_type, SourceType::Script);
  // The same namespace as in the check above with a top-level 'export {}' added, so the change
  // from Script to Module can come only from that line.
  EXPECT_EQ(parse("namespace N { export const x = 1 }\nexport {}", kUnambiguousTs).ast().source_type,
            SourceType::Module);
}

TEST(TsDeclarations, NamespaceAwaitAndYield) {
  // A namespace silences the yield/await context errors of its own block,
  // not those of the functions, arrows and classes inside it.
  const char* await_error = "Await expressions are only allowed within async functions and at the top level of modules";
  // 'await x' directly in a namespace block parses as an AwaitExpression with no message, and 'let
  // await = 1' there is accepted too. One level down, in a function, arrow, class method or object
  // method that is not async, both uses are reported again. The last row nests a namespace in an
  // async function and stays free of messages.
  const ModuleCase cases[] = {
      ts("namespace N { await g(); }",
         "(TsModuleDeclaration (BindingIdentifier 'N') _ (TsModuleBlock [] [(ExpressionStatement (AwaitExpression "
         "(CallExpression (IdentifierReference 'g') _ {})))]))"),
      ts("namespace N { let await = 1; }", ANY),
      ts("namespace N { function f() { await g(); } }", ANY, {await_error}),
      ts("namespace N { function f() { let await = 1; } }", ANY,
         {"'await' cannot be used as a binding identifier in this context"}),
      ts("namespace N { const f = () => await x }", ANY, {await_error}),
      ts("namespace N { class C { m() { await x } } }", ANY, {await_error}),
      ts("namespace N { ({ m() { await x } }) }", ANY, {await_error}),
      ts("async function f() { namespace N { await x } }", ANY),
  };
  for (const ModuleCase& c : cases) check_case(c);
  // These are grammar errors: an unambiguous source stays a module with them.
  Parsed r = parse("namespace N { function f() { await g(); } }", kUnambiguousTs);
  // The source has no import or export. A namespace holding only an 'export const' ends as Script
  // under the same options, so it is not the namespace that makes this one a Module.
  EXPECT_EQ(r.ast().source_type, SourceType::Module);
  // The list must hold exactly one entry, so the error may be neither dropped nor reported twice.
  EXPECT_EQ(r.messages(), std::vector<std::string>{await_error});
}

// 'require' gives the external form only when a '(' follows, even on the next line. Without it the
// word is an ordinary name, which may stand alone or begin a dotted one such as 'require.x'. The
// argument must be a string literal, so 'require(y)' fails at 'y'.
TEST(TsDeclarations, ImportEquals) {
  // Dotted targets nest to the left, as namespace names do, but their root is an
  // IdentifierReference because it refers to something instead of declaring it. A reserved word
  // after the dot, as in 'A.if', is reported and the node is still built. A leading 'declare' is
  // accepted here without leaving a flag in the tree, while DeclarationStart shows it refused
  // before 'import x from'.
  const ModuleCase cases[] = {
      ts("import fs = require(\"fs\");",
         "(TsImportEqualsDeclaration (BindingIdentifier 'fs') (TsExternalModuleReference (StringLiteral 'fs')))"),
      ts("import A = B.C.D",
         "(TsImportEqualsDeclaration (BindingIdentifier 'A') (TsQualifiedName (TsQualifiedName (IdentifierReference "
         "'B') (IdentifierName 'C')) (IdentifierName 'D')))"),
      ts("import r = require;", "(TsImportEqualsDeclaration (BindingIdentifier 'r') (IdentifierReference 'require'))"),
      ts("import r = require.x",
         "(TsImportEqualsDeclaration (BindingIdentifier 'r') (TsQualifiedName (IdentifierReference 'require') "
         "(IdentifierName 'x')))"),
      ts("import r = require\n(\"m\")",
         "(TsImportEqualsDeclaration (BindingIdentifier 'r') (TsExternalModuleReference (StringLiteral 'm')))"),
      ts("import x = require(y)", "", {"Expected a string literal, but found 'y'"}),
      ts("import x = require(\"m\"", "", {"Expected ')' to close 'require', but found 'end of file'"}),
      ts("import type T = require(\"m\")",
         "(TsImportEqualsDeclaration (BindingIdentifier 'T') (TsExternalModuleReference (StringLiteral 'm')) :type_only)"),
      ts("declare import x = require(\"m\")",
         "(TsImportEqualsDeclaration (BindingIdentifier 'x') (TsExternalModuleReference (StringLiteral 'm')))"),
      ts("import x = 1", "", {"Expected an identifier, but found '1'"}),
      ts("import x = A.", "", {"Expected an identifier, but found 'end of file'"}),
      ts("import x = A.if", "(TsImportEqualsDeclaration (BindingIdentifier 'x') (TsQualifiedName (IdentifierReference "
                            "'A') (IdentifierName 'if')))",
         {"'if' is reserved and cannot be used as an identifier"}),
      ts("import x = require(\"m\") y", "",
         {"Expected a semicolon or an implicit semicolon after a statement, but found 'y'"}),
      ts("import x = require(\"m\")\ny",
         "(TsImportEqualsDeclaration (BindingIdentifier 'x') (TsExternalModuleReference (StringLiteral 'm')))\n"
         "(ExpressionStatement (IdentifierReference 'y'))"),
  };
  for (const ModuleCase& c : cases) check_case(c);
  // 'declare' and 'public' belong to the import-equals span, but 'export' does not, since an
  // ExportNamedDeclaration wraps the node. The last row has no such wrapper: it becomes a plain
  // ImportDeclaration whose span starts at 'export' itself.
  const SpanCase spans[] = {
      {"declare import x = require(\"m\");", NodeKind::TsImportEqualsDeclaration, "declare import x = require(\"m\");"},
      {"import A = B.C.D", NodeKind::TsQualifiedName, "B.C"},
      {"import x = require(\"m\")", NodeKind::TsExternalModuleReference, "require(\"m\")"},
      {"export public import A = B", NodeKind::TsImportEqualsDeclaration, "public import A = B"},
      {"export import a from \"m\"", NodeKind::ImportDeclaration, "export import a from \"m\""},
  };
  // Stops before the fifth row, whose source reports an error that check_spans would reject. The 4
  // here and the index in the last check of this test must move together when rows are added or
  // reordered.
  check_spans(std::begin(spans), std::begin(spans) + 4);
  // The external form counts as module syntax in an unambiguous source, the
  // entity form does not.
  EXPECT_EQ(parse("import fs = require(\"fs\")", kUnambiguousTs).ast().source_type, SourceType::Module);
  // No 'require(...)' and no other import or export, so an entity alias alone leaves the source a
  // Script.
  EXPECT_EQ(parse("import A = B.C", kUnambiguousTs).ast().source_type, SourceType::Script);
  // Parsed by hand so that only the span is compared; the message this source produces is pinned
  // in TypeScriptExports.
  Parsed r = parse(spans[4].source, kTs);
  EXPECT_EQ(first_text(r, spans[4].kind), spans[4].text);
}

// The export node is :type_only for interfaces, type aliases and anything with 'declare', but not
// for enums, const enums or import-equals. 'export const' must look ahead for 'enum' as a whole
// word: a tab before it is fine, while 'enumeration' is a variable name. Of the access modifiers
// tried before 'import', 'public' is accepted and 'protected' is refused.
TEST(TsDeclarations, TypeScriptExports) {
  // 'export =' takes a single expression that stops at a comma, so 'a, b' fails there. An ordinary
  // import after 'export' is still parsed in full and kept as an ImportDeclaration, with a
  // message. In 'export default abstract\nclass {}' the break makes 'abstract' the exported value,
  // and the class becomes a separate statement that lacks the name it needs.
  const ModuleCase cases[] = {
      ts("export = foo;", "(TsExportAssignment (IdentifierReference 'foo'))"),
      ts("export = a, b", "", {"Expected a semicolon or an implicit semicolon after a statement, but found ','"}),
      ts("export as namespace Lib;", "(TsNamespaceExportDeclaration (IdentifierName 'Lib'))"),
      ts("export as Lib", "", {"Expected 'namespace' after 'export as', but found 'Lib'"}),
      ts("export type { T }",
         "(ExportNamedDeclaration _ _ :type_only { specifiers=[(ExportSpecifier (IdentifierName 'T') (IdentifierName "
         "'T'))]})"),
      ts("export type * from \"m\"", "(ExportAllDeclaration _ (StringLiteral 'm') :type_only {})"),
      ts("export interface I {}",
         "(ExportNamedDeclaration (TsInterfaceDeclaration (BindingIdentifier 'I') _ { body=(TsInterfaceBody [])}) _ "
         ":type_only {})"),
      ts("export enum E {}", "(ExportNamedDeclaration (TsEnumDeclaration (BindingIdentifier 'E') (TsEnumBody [])) _ {})"),
      ts("export const enum E {}",
         "(ExportNamedDeclaration (TsEnumDeclaration (BindingIdentifier 'E') (TsEnumBody []) :const_) _ {})"),
      ts("export const\tenum E {}",
         "(ExportNamedDeclaration (TsEnumDeclaration (BindingIdentifier 'E') (TsEnumBody []) :const_) _ {})"),
      ts("export const enumeration = 1",
         "(ExportNamedDeclaration (VariableDeclaration [(VariableDeclarator (BindingIdentifier 'enumeration') _ "
         "(NumericLiteral))] kind=2) _ {})"),
      ts("export declare const x",
         "(ExportNamedDeclaration (VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ _)] kind=2 "
         ":declare) _ :type_only {})"),
      ts("export declare namespace N {}",
         "(ExportNamedDeclaration (TsModuleDeclaration (BindingIdentifier 'N') _ (TsModuleBlock [] []) :declare) _ "
         ":type_only {})"),
      ts("export import A = B.C",
         "(ExportNamedDeclaration (TsImportEqualsDeclaration (BindingIdentifier 'A') (TsQualifiedName "
         "(IdentifierReference 'B') (IdentifierName 'C'))) _ {})"),
      ts("export import a from \"m\"",
         "(ImportDeclaration [(ImportDefaultSpecifier (BindingIdentifier 'a'))] { source=(StringLiteral 'm') "
         "phase=255})",
         {"expected an import-equals declaration after 'export'"}),
      ts("export public import A = B",
         "(ExportNamedDeclaration (TsImportEqualsDeclaration (BindingIdentifier 'A') (IdentifierReference 'B')) _ {})"),
      ts("export public import a from \"m\"", ANY, {"expected an import-equals declaration after 'export'"}),
      ts("export protected import A = B", "", {"Expected declaration after 'export', but found 'protected'"}),
      ts("export default abstract class {}", "(ExportDefaultDeclaration (Class _ _ :abstract { " + EMPTY_CLASS_BODY + ")"),
      ts("export default abstract\nclass {}",
         "(ExportDefaultDeclaration (IdentifierReference 'abstract'))\n(Class _ _ { " + EMPTY_CLASS_BODY,
         {"Class declaration requires a name"}),
  };
  for (const ModuleCase& c : cases) check_case(c);
}

// 'type' in a specifier or after 'import' is either the modifier or a name, depending on what
// follows. 'import type from "m"' binds a default import called 'type', while 'import type from
// from "m"' is type-only and binds 'from'. Before a comma or a closing brace it is a plain name.
TEST(TsDeclarations, TypeOnlySpecifiers) {
  // Builds the expected tree for an export with one specifier. The flag is appended directly after
  // a ')', so it must bring its own leading space: ("X", "Y", " :type_only") ends in
  // "(IdentifierName 'Y') :type_only)]})".
  auto exported = [](const char* local, const char* exported, const char* flag = "") {
    // Starting from a std::string is what makes the chain compile, since two C string pointers
    // cannot be added.
    return std::string("(ExportNamedDeclaration _ _ { specifiers=[(ExportSpecifier (IdentifierName '") + local +
           "') (IdentifierName '" + exported + "')" + flag + ")]})";
  };
  // The rows from '{ type as }' on add one word at a time. 'type as' is a type-only export of
  // 'as'; 'type as x' renames 'type' to 'x'; 'type as as' renames 'type' to 'as'; 'type as as x'
  // is type-only again and renames 'as' to 'x'. A reserved word is refused as the local name
  // unless 'from' follows, but is fine as the exported name, as in 'type as if'.
  const ModuleCase cases[] = {
      ts("export { type }", exported("type", "type")),
      ts("export { type X }", exported("X", "X", " :type_only")),
      ts("export { type X as Y }", exported("X", "Y", " :type_only")),
      ts("export { type as }", exported("as", "as", " :type_only")),
      ts("export { type as x }", exported("type", "x")),
      ts("export { type as as }", exported("type", "as")),
      ts("export { type as as x }", exported("as", "x", " :type_only")),
      // Without 'from' the local name's own token is tested.
      ts("export { type default };", exported("default", "default", " :type_only"),
         {"A reserved word cannot be used as an exported binding without 'from'"}),
      ts("export { type default } from \"m\";", ANY),
      ts("export { type as if };", exported("type", "if")),
      {"export { type default };", "", {"Expected '}' to close export specifiers, but found 'default'"}},
      ts("import { type x, type as y, type } from \"m\"",
         "(ImportDeclaration [(ImportSpecifier (IdentifierName 'x') (BindingIdentifier 'x') :type_only) "
         "(ImportSpecifier (IdentifierName 'type') (BindingIdentifier 'y')) (ImportSpecifier (IdentifierName 'type') "
         "(BindingIdentifier 'type'))] { source=(StringLiteral 'm') phase=255})"),
      ts("import type from \"m\"",
         "(ImportDeclaration [(ImportDefaultSpecifier (BindingIdentifier 'type'))] { source=(StringLiteral 'm') "
         "phase=255})"),
      ts("import type, { a } from \"m\"", ANY),
      ts("import type X from \"m\"",
         "(ImportDeclaration [(ImportDefaultSpecifier (BindingIdentifier 'X'))] :type_only { source=(StringLiteral 'm') "
         "phase=255})"),
      ts("import type * as ns from \"m\"",
         "(ImportDeclaration [(ImportNamespaceSpecifier (BindingIdentifier 'ns'))] :type_only { source=(StringLiteral "
         "'m') phase=255})"),
      ts("import type from from \"m\"",
         "(ImportDeclaration [(ImportDefaultSpecifier (BindingIdentifier 'from'))] :type_only { source=(StringLiteral "
         "'m') phase=255})"),
  };
  for (const ModuleCase& c : cases) check_case(c);
}

// A bad modifier costs a message, not the member: 'const x = 1' in a class remains a property with
// its value. A modifier word with nothing after it, as in '{ readonly }', is the property name.
// Decorators may precede 'declare' or 'abstract' on a class declaration, but the line-break rule
// after 'declare' still holds, and a decorated class expression cannot be abstract.
TEST(TsDeclarations, ClassModifiers) {
  // In the first row y is public and prints accessibility=1, and q is protected and prints 3. The
  // 2 on x is therefore private, so for 'public private x' the later modifier wins and the pair is
  // reported once. The abstract method becomes a TsMethodDefinition whose value is a TsFunction
  // without a body. In the JavaScript row 'public' is itself a field name, so the parser wants a
  // ';' before 'x'.
  const ModuleCase cases[] = {
      ts("class A { public private x; readonly public y; declare z; abstract m(); protected static q; }",
         "(Class (BindingIdentifier 'A') _ { body=(ClassBody [(PropertyDefinition accessibility=2 { key=(IdentifierName "
         "'x')}) (PropertyDefinition :readonly accessibility=1 { key=(IdentifierName 'y')}) (PropertyDefinition "
         ":declare { key=(IdentifierName 'z')}) (TsMethodDefinition (IdentifierName 'm') kind=1 :abstract { "
         "value=(TsFunction _ _ { params=(FormalParameters [] _ kind=1)})}) (PropertyDefinition :static_ "
         "accessibility=3 { key=(IdentifierName 'q')})])})",
         {"Duplicate or incompatible class member modifier"}),
      ts("class A { override\nx }", ANY),
      ts("class A { const x = 1; }",
         "(Class (BindingIdentifier 'A') _ { body=(ClassBody [(PropertyDefinition { key=(IdentifierName 'x') "
         "value=(NumericLiteral)})])})",
         {"Invalid class member modifier"}),
      ts("class A { export y }", ANY, {"Invalid class member modifier"}),
      ts("class A { readonly }",
         "(Class (BindingIdentifier 'A') _ { body=(ClassBody [(PropertyDefinition { key=(IdentifierName "
         "'readonly')})])})"),
      ts("@dec declare class X {}",
         "(Class (BindingIdentifier 'X') _ :declare { decorators=[(Decorator (IdentifierReference 'dec'))] " +
             EMPTY_CLASS_BODY),
      ts("@dec declare abstract class X {}", ANY),
      ts("@dec declare\nclass X {}", "", {"Expected 'class' keyword, but found 'declare'"}),
      ts("@dec abstract class X {}",
         "(Class (BindingIdentifier 'X') _ :abstract { decorators=[(Decorator (IdentifierReference 'dec'))] " +
             EMPTY_CLASS_BODY),
      ts("(@dec abstract class {})", "", {"Expected 'class' keyword, but found 'abstract'"}),
      {"class A { public x }", "", {"Expected ';' after class field, but found 'x'"}},
  };
  for (const ModuleCase& c : cases) check_case(c);
  // A class span begins at its decorator or first prefix, but 'export default' stays outside it. A
  // bodiless function includes its semicolon if one is written and otherwise ends with the return
  // type, before the line break.
  const SpanCase spans[] = {
      {"@dec declare class X {}", NodeKind::Class, "@dec declare class X {}"},
      {"declare abstract class A {}", NodeKind::Class, "declare abstract class A {}"},
      {"declare async function f(): void;", NodeKind::TsFunction, "declare async function f(): void;"},
      {"declare function f(): void\nx", NodeKind::TsFunction, "declare function f(): void"},
      {"declare const x: number;", NodeKind::VariableDeclaration, "declare const x: number;"},
      {"export default abstract class {}", NodeKind::Class, "abstract class {}"},
  };
  check_spans(std::begin(spans), std::end(spans));
}

}  // namespace
}  // namespace ecma::test
