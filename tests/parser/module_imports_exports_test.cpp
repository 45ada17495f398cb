// Import and export declarations: specifier runs, phases, attributes, the
// export forms, their spans and the module-syntax evidence at 'export'.
#include "tests/parser/module_helpers.h"

namespace ecma::test {
namespace {

// The module is fixed to 'm'. The rest argument replaces its default as a whole, so a row with
// attributes must repeat the phase, as in " attributes=[...] phase=255". An import without a phase
// word prints 255, a 'defer' import prints 1, and a 'source' import prints no phase and passes an
// empty string.
std::string import_of(const std::string& specifiers, const std::string& rest = " phase=255") {
  return "(ImportDeclaration [" + specifiers + "] { source=(StringLiteral 'm')" + rest + "})";
}

TEST(ModuleImports, Forms) {
  // 'source' and 'defer' are phase words only when a binding follows. 'import source from "m"'
  // binds the name source, while in 'import source from from "m"' the first 'from' is the binding
  // and the second the keyword. An empty 'with {}' prints attributes=[], which keeps it apart from
  // a missing clause, which prints nothing.
  const ModuleCase cases[] = {
      {"import \"m\";", import_of(""), {}},
      {"import \"m\" with { k: \"v\" }",
       import_of("", " attributes=[(ImportAttribute (IdentifierName 'k') (StringLiteral 'v'))] phase=255"), {}},
      {"import a, * as ns from \"m\"",
       import_of("(ImportDefaultSpecifier (BindingIdentifier 'a')) (ImportNamespaceSpecifier (BindingIdentifier 'ns'))"),
       {}},
      {"import a, { b } from \"m\"",
       import_of("(ImportDefaultSpecifier (BindingIdentifier 'a')) (ImportSpecifier (IdentifierName 'b') "
                 "(BindingIdentifier 'b'))"),
       {}},
      {"import { a as b, \"a\" as e, } from \"m\"",
       import_of("(ImportSpecifier (IdentifierName 'a') (BindingIdentifier 'b')) (ImportSpecifier (StringLiteral 'a') "
                 "(BindingIdentifier 'e'))"),
       {}},
      {"import { default as x, if as y } from \"m\"",
       import_of("(ImportSpecifier (IdentifierName 'default') (BindingIdentifier 'x')) (ImportSpecifier "
                 "(IdentifierName 'if') (BindingIdentifier 'y'))"),
       {}},
      {"import { default } from \"m\"",
       import_of("(ImportSpecifier (IdentifierName 'default') (BindingIdentifier 'default'))"),
       {"'default' is reserved and cannot be used as a binding identifier"}},
      {"import {} from \"m\"", import_of(""), {}},
      // Phase modifiers.
      {"import source from \"m\"", import_of("(ImportDefaultSpecifier (BindingIdentifier 'source'))"), {}},
      {"import source from from \"m\"", import_of("(ImportDefaultSpecifier (BindingIdentifier 'from'))", ""), {}},
      {"import source x from \"m\"", import_of("(ImportDefaultSpecifier (BindingIdentifier 'x'))", ""), {}},
      {"import defer * as ns from \"m\"", import_of("(ImportNamespaceSpecifier (BindingIdentifier 'ns'))", " phase=1"),
       {}},
      {"import defer from \"m\"", import_of("(ImportDefaultSpecifier (BindingIdentifier 'defer'))"), {}},
      // Attributes.
      {"import x from \"m\" assert { k: \"v\" }",
       import_of("(ImportDefaultSpecifier (BindingIdentifier 'x'))",
                 " attributes=[(ImportAttribute (IdentifierName 'k') (StringLiteral 'v'))] phase=255"),
       {}},
      {"import x from \"m\" with {}", import_of("(ImportDefaultSpecifier (BindingIdentifier 'x'))", " attributes=[] phase=255"),
       {}},
      {"import x from \"m\" with { \"k\": \"v\", k2: \"w\", }",
       import_of("(ImportDefaultSpecifier (BindingIdentifier 'x'))",
                 " attributes=[(ImportAttribute (StringLiteral 'k') (StringLiteral 'v')) (ImportAttribute "
                 "(IdentifierName 'k2') (StringLiteral 'w'))] phase=255"),
       {}},
      // Expression statements.
      {"import(x), y;",
       "(ExpressionStatement (SequenceExpression [(ImportExpression (IdentifierReference 'x') _ { phase=255}) "
       "(IdentifierReference 'y')]))",
       {}},
      {"import.meta.url;",
       "(ExpressionStatement (MemberExpression (MetaProperty (IdentifierName 'import') (IdentifierName 'meta')) "
       "(IdentifierName 'url')))",
       {}},
  };
  for (const ModuleCase& c : cases) check_case(c);
}

TEST(ModuleImports, Errors) {
  // Without TypeScript options 'type' is an ordinary name, so 'import type T' takes it as the
  // default binding and wants 'from' where T stands. A string cannot be a local name, so it needs
  // 'as' on the left and is refused on the right. In the attribute rows the second message shows
  // that the failing token was not consumed: after '{ k: 1' it is still '1'.
  const ModuleCase cases[] = {
      {"import { \"a\" } from \"m\"", "", {"String literal imports require an 'as' clause"}},
      {"import { a as \"b\" } from \"m\"", "", {"Import local binding must be an identifier"}},
      {"import x", "", {"Expected 'from' after import clause, but found 'end of file'"}},
      {"import type T from \"m\"", "", {"Expected 'from' after import clause, but found 'T'"}},
      {"import * from \"m\"", "", {"Expected 'as' after '*' in namespace import, but found 'from'"}},
      {"import { a b } from \"m\"", "", {"Expected '}' to close named imports, but found 'b'"}},
      {"import { a", "", {"Expected '}' to close named imports, but found 'end of file'"}},
      {"import x, y from \"m\"", "",
       {"Expected namespace import (* as name) or named imports ({...}) after ',', but found 'y'"}},
      {"import x from y", "", {"Expected module specifier, but found 'y'"}},
      {"import { + } from \"m\"", "", {"Expected identifier or string literal, but found '+'"}},
      {"import x from \"m\" y", "", {"Expected a semicolon or an implicit semicolon after a statement, but found 'y'"}},
      // An attribute failure is reported, then the terminator rule fails too.
      {"import x from \"m\" with { k: 1 }", "",
       {"Import attribute value must be a string literal",
        "Expected a semicolon or an implicit semicolon after a statement, but found '1'"}},
      {"import x from \"m\" with k", "",
       {"Expected '{' after 'with' in import attributes, but found 'k'",
        "Expected a semicolon or an implicit semicolon after a statement, but found 'k'"}},
      {"import x from \"m\" with { +", "",
       {"Expected identifier or string literal for attribute key, but found '+'",
        "Expected a semicolon or an implicit semicolon after a statement, but found '+'"}},
      {"import x from \"m\" with { k \"v\" }", "",
       {"Expected ':' in import attribute, but found '\"v\"'",
        "Expected a semicolon or an implicit semicolon after a statement, but found '\"v\"'"}},
      {"import x from \"m\" with { k: \"v\" x }", "",
       {"Expected '}' to close import attributes, but found 'x'",
        "Expected a semicolon or an implicit semicolon after a statement, but found 'x'"}},
  };
  for (const ModuleCase& c : cases) check_case(c);

  // The export name of a string specifier may not hold a lone surrogate;
  // the declaration still parses.
  Parsed r = parse("import { \"\\uD800\" as x } from \"m\"");
  // Unlike the rows above, this error does not cost the statement. The span covers the whole
  // string with its quotes, not just the escape.
  EXPECT_EQ(r.messages(), std::vector<std::string>{"An export name cannot include a unicode lone surrogate"});
  EXPECT_EQ(r.statements().size(), 1u);
  EXPECT_EQ(r.text(r.diagnostic_span(0)), "\"\\uD800\"");
}

// 'assert' opens attributes only on the line of the module specifier. Here a line break comes
// first, so the import ends by semicolon insertion and 'assert' starts an expression. The second
// line break ends nothing, since '(' continues the call, which makes two statements and not three.
TEST(ModuleImports, AssertOnANewLineIsANewStatement) {
  Parsed r = parse("import x from \"m\"\nassert\n({})");
  ASSERT_EQ(r.statements().size(), 2u);
  EXPECT_EQ(r.kind(r.statement(0)), NodeKind::ImportDeclaration);
  EXPECT_EQ(r.text(r.span(r.statement(0))), "import x from \"m\"");
  EXPECT_EQ(r.kind(r.statement(1)), NodeKind::ExpressionStatement);
}

// The token after 'import' is read once and stepped back from for the
// expressions: a comment in between is recorded once, with the anchor of the
// real scan (the start of the token after it).
TEST(ModuleImports, CommentBeforeAnImportCallIsRecordedOnce) {
  // Both sources share one layout: 'import ' fills offsets 0 to 6, the comment starts at 7 and is
  // seven characters long, and after one blank the next token stands at 15. One becomes an
  // expression and the other a declaration, yet both must give the same record.
  for (const char* source : {"import /* a */ (x);", "import /* a */ x from \"m\";"}) {
    SCOPED_TRACE(source);
    Parsed r = parse(source);
    EXPECT_EQ(r.messages(), std::vector<std::string>{});
    // Recording the comment again after the step back would make this 2.
    ASSERT_EQ(r.ast().comments.len, 1u);
    EXPECT_EQ(r.ast().comments.data[0].start, 7u);
    EXPECT_EQ(r.ast().comments.data[0].anchor, 15u);
  }
}

TEST(ModuleImports, SpansAndRuns) {
  Parsed r = parse("import a, { b as c, d } from \"m\";");
  NodeId decl = r.statement(0);
  EXPECT_EQ(r.text(r.span(decl)), "import a, { b as c, d } from \"m\";");
  auto specifiers = r.list(r.get<node::ImportDeclaration>(decl).specifiers);
  ASSERT_EQ(specifiers.size(), 3u);
  EXPECT_EQ(r.text(r.span(specifiers[0])), "a");
  EXPECT_EQ(r.text(r.span(specifiers[1])), "b as c");
  EXPECT_EQ(r.text(r.span(specifiers[2])), "d");
  // Without 'as' the local binding is a separate node over the same name.
  auto d = r.get<node::ImportSpecifier>(specifiers[2]);
  // The ids differ although both nodes cover the same d, so a span alone does not identify either
  // of them.
  EXPECT_NE(d.imported, d.local);
  EXPECT_EQ(r.kind(d.local), NodeKind::BindingIdentifier);
  EXPECT_EQ(r.span(d.imported), r.span(d.local));
  // The named list's own run stays behind in extra_data, just before the
  // declaration's run.
  ListRange run = r.get<node::ImportDeclaration>(decl).specifiers;
  // The declaration's run holds three ids: the default binding, 'b as c' and d. The last two also
  // stand in the words right before it. Code that walks extra_data must therefore take its bounds
  // from a ListRange and not expect each word to belong to a list in use.
  EXPECT_EQ(extra_word(r.ast().extra_data, run.start - 2), specifiers[1]);
  EXPECT_EQ(extra_word(r.ast().extra_data, run.start - 1), specifiers[2]);

  Parsed ns = parse("import * as ns from \"m\"\nimport x from \"m\"");
  auto nspec = ns.list(ns.get<node::ImportDeclaration>(ns.statement(0)).specifiers);
  EXPECT_EQ(ns.text(ns.span(nspec[0])), "* as ns");
  // Without a ';' the span stops at the module string and leaves out the line break.
  EXPECT_EQ(ns.text(ns.span(ns.statement(0))), "import * as ns from \"m\"");

  Parsed side = parse("import \"m\"");
  // {0, 0} means that nothing was written, here for the specifiers and below for the attributes.
  // The block exists even so, and its phase holds 255.
  EXPECT_EQ(side.get<node::ImportDeclaration>(side.statement(0)).specifiers, (ListRange{0, 0}));
  auto block = node::ImportDeclarationBlock::read(side.ast().extra_data,
                                                  side.get<node::ImportDeclaration>(side.statement(0)).block);
  EXPECT_EQ(block.attributes, (ListRange{0, 0}));
  EXPECT_EQ(block.phase, 255u);
}

// The first escape spells the name a where a name is read, so it passes. The second sits in a word
// the grammar needs as a keyword. It is reported but still accepted as 'from', so no second
// message about a missing 'from' follows.
TEST(ModuleImports, EscapedKeywords) {
  // 'from' and 'as' are keywords: escapes are reported; names are not.
  Parsed r = parse("import { \\u0061 as b } fr\\u006Fm \"m\"");
  EXPECT_EQ(r.messages(), std::vector<std::string>{"Keywords cannot contain escape characters"});
  EXPECT_EQ(r.text(r.diagnostic_span(0)), "fr\\u006Fm");
}

// The first '_' is the empty declaration slot, and source defaults to '_' for a list without
// 'from'. 'export {}' is written out in its row instead, because an empty list prints '{}' and not
// 'specifiers=[]'.
std::string export_list(const std::string& specifiers, const std::string& source = "_") {
  return "(ExportNamedDeclaration _ " + source + " { specifiers=[" + specifiers + "]})";
}

// Names in an export list refer to local bindings unless 'from' follows, and then to names of the
// other module. So 'default' or a string on the left is reported in the first case and fine in the
// second. As 'from' comes after the list, the decision has to wait until '}' is passed.
TEST(ModuleExports, Forms) {
  // A specifier without 'as' still has both slots filled, with the same name. Each refused name
  // gets its own message, so '{ yield, let, static }' expects three, while 'await' is accepted.
  const ModuleCase cases[] = {
      {"export { a as b, c }",
       export_list("(ExportSpecifier (IdentifierName 'a') (IdentifierName 'b')) (ExportSpecifier (IdentifierName 'c') "
                   "(IdentifierName 'c'))"),
       {}},
      {"export {}", "(ExportNamedDeclaration _ _ {})", {}},
      {"export { a, };", export_list("(ExportSpecifier (IdentifierName 'a') (IdentifierName 'a'))"), {}},
      {"export { default }", export_list("(ExportSpecifier (IdentifierName 'default') (IdentifierName 'default'))"),
       {"A reserved word cannot be used as an exported binding without 'from'"}},
      {"export { yield, let, static }", ANY,
       {"A reserved word cannot be used as an exported binding without 'from'",
        "A reserved word cannot be used as an exported binding without 'from'",
        "A reserved word cannot be used as an exported binding without 'from'"}},
      {"export { default } from \"m\"",
       export_list("(ExportSpecifier (IdentifierName 'default') (IdentifierName 'default'))", "(StringLiteral 'm')"),
       {}},
      {"export { \"a\" }", export_list("(ExportSpecifier (StringLiteral 'a') (StringLiteral 'a'))"),
       {"A string literal cannot be used as an exported binding without 'from'"}},
      {"export { await }", export_list("(ExportSpecifier (IdentifierName 'await') (IdentifierName 'await'))"), {}},
      {"export { a as default, b as \"c\" } from \"m\"",
       export_list("(ExportSpecifier (IdentifierName 'a') (IdentifierName 'default')) (ExportSpecifier "
                   "(IdentifierName 'b') (StringLiteral 'c'))",
                   "(StringLiteral 'm')"),
       {}},
      {"export * from \"m\"", "(ExportAllDeclaration _ (StringLiteral 'm') {})", {}},
      {"export * as \"a\" from \"m\"", "(ExportAllDeclaration (StringLiteral 'a') (StringLiteral 'm') {})", {}},
      {"export * from \"m\" with { type: \"json\" }",
       "(ExportAllDeclaration _ (StringLiteral 'm') { attributes=[(ImportAttribute (IdentifierName 'type') "
       "(StringLiteral 'json'))]})",
       {}},
      {"export let x = 1",
       "(ExportNamedDeclaration (VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ (NumericLiteral))] "
       "kind=1) _ {})",
       {}},
      {"export var a, b;",
       "(ExportNamedDeclaration (VariableDeclaration [(VariableDeclarator (BindingIdentifier 'a') _ _) "
       "(VariableDeclarator (BindingIdentifier 'b') _ _)]) _ {})",
       {}},
      {"export function f() {}",
       "(ExportNamedDeclaration (Function (BindingIdentifier 'f') _ { params=(FormalParameters [] _) "
       "body=(FunctionBody [] [])}) _ {})",
       {}},
      {"export async function f() {}",
       "(ExportNamedDeclaration (Function (BindingIdentifier 'f') _ :async { params=(FormalParameters [] _) "
       "body=(FunctionBody [] [])}) _ {})",
       {}},
      {"export class A {}", "(ExportNamedDeclaration (Class (BindingIdentifier 'A') _ { body=(ClassBody [])}) _ {})", {}},
  };
  for (const ModuleCase& c : cases) check_case(c);
}

// A function or class after 'default' is a declaration that may lack a name, so its dump can have
// '_' in that slot and carries no ':is_expression'. The other rows hold a single expression, after
// which the statement has to end.
TEST(ModuleExports, DefaultForms) {
  // The expression stops at a comma: '1, 2' fails there, while '(1, 2)' is a sequence within
  // parentheses. A line break does not end it when the next token can continue it, so x and '+y'
  // make one BinaryExpression. After 'async' the break does separate, and that row expects two
  // statements, one per line of the dump.
  const ModuleCase cases[] = {
      {"export default async function () {}",
       "(ExportDefaultDeclaration (Function _ _ :async { params=(FormalParameters [] _) body=(FunctionBody [] [])}))",
       {}},
      // With a line break 'async' is the default-exported expression.
      {"export default async\nfunction f() {}",
       "(ExportDefaultDeclaration (IdentifierReference 'async'))\n(Function (BindingIdentifier 'f') _ { params="
       "(FormalParameters [] _) body=(FunctionBody [] [])})",
       {}},
      {"export default function () {}",
       "(ExportDefaultDeclaration (Function _ _ { params=(FormalParameters [] _) body=(FunctionBody [] [])}))", {}},
      {"export default class A {}", "(ExportDefaultDeclaration (Class (BindingIdentifier 'A') _ { body=(ClassBody [])}))",
       {}},
      {"export default (1, 2)",
       "(ExportDefaultDeclaration (ParenthesizedExpression (SequenceExpression [(NumericLiteral) (NumericLiteral)])))",
       {}},
      {"export default type;", "(ExportDefaultDeclaration (IdentifierReference 'type'))", {}},
      {"export default x\n+y",
       "(ExportDefaultDeclaration (BinaryExpression (IdentifierReference 'x') (IdentifierReference 'y') "
       "operator_=8))",
       {}},
      {"export default 1, 2", "", {"Expected a semicolon or an implicit semicolon after a statement, but found ','"}},
  };
  for (const ModuleCase& c : cases) check_case(c);
}

TEST(ModuleExports, Errors) {
  // The token named in a message tells how far the parser had got. In 'export async x' the 'async'
  // was taken as the start of a function, so 'function' is expected at x. With a line break after
  // it, 'async' is not taken at all and is itself the token named.
  const ModuleCase cases[] = {
      {"export * as ns;", "", {"Expected 'from' after export *, but found ';'"}},
      {"export * from x", "", {"Expected module specifier, but found 'x'"}},
      {"export { a } from x", "", {"Expected module specifier, but found 'x'"}},
      {"export { a b }", "", {"Expected '}' to close export specifiers, but found 'b'"}},
      {"export { a", "", {"Expected '}' to close export specifiers, but found 'end of file'"}},
      {"export async x", "", {"Expected 'function' keyword, but found 'x'"}},
      {"export using x = y", "", {"Expected declaration after 'export', but found 'using'"}},
      {"export;", "", {"Expected declaration after 'export', but found ';'"}},
      // A line break between 'async' and 'function' is no declaration.
      {"export async\nfunction f() {}", "", {"Expected declaration after 'export', but found 'async'"}},
      {"export = foo;", "", {"Expected declaration after 'export', but found '='"}},
  };
  for (const ModuleCase& c : cases) check_case(c);
}

// The second 'export' is reported and passed over, but some declarations after it take its
// position as their start. The four sources show which: the variable declaration and the default
// class do, the two default expressions do not.
TEST(ModuleExports, DuplicateExportMovesTheDeclarationStart) {
  Parsed r = parse("export export const a = 1");
  EXPECT_EQ(r.messages(), std::vector<std::string>{"Duplicate export modifier"});
  EXPECT_EQ(r.text(r.diagnostic_span(0)), "export");
  // The text alone would match the first 'export' as well; offset 7 is the second one.
  EXPECT_EQ(r.diagnostic_span(0).start, 7u);
  NodeId decl = r.get<node::ExportNamedDeclaration>(r.statement(0)).declaration;
  EXPECT_EQ(r.text(r.span(decl)), "export const a = 1");

  Parsed lit = parse("export export default 1");
  NodeId one = lit.get<node::ExportDefaultDeclaration>(lit.statement(0)).declaration;
  EXPECT_EQ(lit.text(lit.span(one)), "1");

  Parsed cls = parse("export export default class {}");
  NodeId c = cls.get<node::ExportDefaultDeclaration>(cls.statement(0)).declaration;
  EXPECT_EQ(cls.text(cls.span(c)), "export default class {}");

  Parsed expr = parse("export export default (class {})");
  NodeId e = expr.get<node::ExportDefaultDeclaration>(expr.statement(0)).declaration;
  // The parentheses make this an expression, so its span starts at '(' although a class is inside.
  EXPECT_EQ(expr.text(expr.span(e)), "(class {})");
}

TEST(ModuleExports, Spans) {
  Parsed r = parse("export { a as b };\nexport * as ns from \"m\"\nexport default x;\nexport default class {}");
  auto s = r.statements();
  ASSERT_EQ(s.size(), 4u);
  // A ';' counts as part of the statement. Where it is missing, the span ends with the last token,
  // so the second statement below stops before its line break.
  EXPECT_EQ(r.text(r.span(s[0])), "export { a as b };");
  // An export keeps its specifier range in the extra_data block, unlike an import, where the range
  // is a field of the node itself.
  auto specifiers = r.list(node::ExportNamedDeclarationBlock::read(
                               r.ast().extra_data, r.get<node::ExportNamedDeclaration>(s[0]).block)
                               .specifiers);
  EXPECT_EQ(r.text(r.span(specifiers[0])), "a as b");
  EXPECT_EQ(r.text(r.span(s[1])), "export * as ns from \"m\"");
  EXPECT_EQ(r.text(r.span(s[2])), "export default x;");
  EXPECT_EQ(r.text(r.span(s[3])), "export default class {}");
}

// Whether a top-level 'return' is an error depends on the source type, which an unambiguous source
// settles only as it is parsed. The diagnostic for the 'return' therefore appears once the export
// after it has decided for a module.
TEST(ModuleExports, ModuleSyntaxEvidence) {
  const Options unambiguous{SourceType::Unambiguous};
  // The export decides for module even though the return came first.
  Parsed r = parse("return;\nexport {}", unambiguous);
  EXPECT_EQ(r.ast().source_type, SourceType::Module);
  EXPECT_EQ(r.messages(), std::vector<std::string>{"'return' statement is only valid inside a function"});
  EXPECT_EQ(r.text(r.diagnostic_span(0)), "return");

  // Even an export that fails to parse records module syntax.
  Parsed bad = parse("export +", unambiguous);
  // The evidence is tied to the 'export' keyword and not to a finished declaration, so the failure
  // at '+' does not undo it.
  EXPECT_EQ(bad.ast().source_type, SourceType::Module);

  // An import statement counts through the program loop; import() does not.
  EXPECT_EQ(parse("import x from \"m\"", unambiguous).ast().source_type, SourceType::Module);
  // A dynamic import is an expression that scripts may use too, so it proves nothing and the
  // source ends up as a script.
  EXPECT_EQ(parse("import(\"m\")", unambiguous).ast().source_type, SourceType::Script);
}

}  // namespace
}  // namespace ecma::test
