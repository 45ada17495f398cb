// Statements, variable declarations and for heads: tree shapes, spans and the
// diagnostics each form pushes (and whether the parse goes on).
#include <gtest/gtest.h>

#include "tests/parser/core_helpers.h"

namespace ecma::test {
namespace {

// One row of a table test. Both the tree and the messages are compared in full, so a row with an
// empty message list also claims that the source parses without any diagnostic.
struct Case {
  const char* source;
  // Statements are separated by a newline and `_` stands for an absent child. An empty string
  // means no statements, which is what a failed parse leaves.
  const char* tree;                   // dump_statements of the result
  std::vector<std::string> messages;  // in sorted order
  // Rows that leave this out use the default options, under which top-level `await using` is
  // accepted and `return` is not.
  Options options = {};
};

// Uses non-fatal expectations, so a row that fails does not stop the rest of the table, and the
// trace names the source that failed.
void check(const Case& c) {
  Parsed r = parse(c.source, c.options);
  SCOPED_TRACE(c.source);
  EXPECT_EQ(dump_statements(r), c.tree);
  EXPECT_EQ(r.messages(), c.messages);
}

// Script rows are needed where `let` or `yield` serves as a name or where `with` is used, since
// module code is strict and forbids these.
const Options kScript{SourceType::Script};
// Used for TypeScript syntax such as the `!` behind a declared name.
const Options kTs{SourceType::Module, Lang::Ts};

// Rows that have both a tree and a message show errors the parser recovers from: it reports them
// and still builds the statement. `throw` before a newline, for instance, keeps `e` as its
// argument, and `try {}` without a handler lets the following `x;` parse as usual.
TEST(CoreStatements, SimpleStatements) {
  // A line break after `break` ends the statement, so `foo` becomes a statement of its own and not
  // a label. A name followed by `:` is a label even if it is `async`, whereas the `:` in `a ? b :
  // c` belongs to the conditional. An escaped `if` still parses as an if statement, with one
  // message about the escape.
  const Case cases[] = {
      {"if (a) b; else c;",
       "(IfStatement (IdentifierReference 'a') (ExpressionStatement (IdentifierReference 'b')) "
       "(ExpressionStatement (IdentifierReference 'c')))",
       {}},
      {"while (x) y;", "(WhileStatement (IdentifierReference 'x') (ExpressionStatement (IdentifierReference 'y')))", {}},
      {"do x(); while (y) z()",
       "(DoWhileStatement (ExpressionStatement (CallExpression (IdentifierReference 'x') _)) (IdentifierReference 'y'))\n"
       "(ExpressionStatement (CallExpression (IdentifierReference 'z') _))",
       {}},
      {"with (o) {}", "(WithStatement (IdentifierReference 'o') (BlockStatement []))", {}, kScript},
      {"debugger;", "(DebuggerStatement)", {}},
      {";", "(EmptyStatement)", {}},
      {"{ a; { b } }",
       "(BlockStatement [(ExpressionStatement (IdentifierReference 'a')) "
       "(BlockStatement [(ExpressionStatement (IdentifierReference 'b'))])])",
       {}},
      {"break\nfoo", "(BreakStatement _)\n(ExpressionStatement (IdentifierReference 'foo'))", {}},
      {"continue l;", "(ContinueStatement (LabelIdentifier 'l'))", {}},
      {"break if;", "(BreakStatement (LabelIdentifier 'if'))", {"'if' is reserved and cannot be used as a label"}},
      {"throw\ne;", "(ThrowStatement (IdentifierReference 'e'))", {"Illegal newline after throw"}},
      {"try {}\nx;", "(TryStatement (BlockStatement []) _ _)\n(ExpressionStatement (IdentifierReference 'x'))",
       {"Try statement requires catch or finally clause"}},
      {"try {} catch {}", "(TryStatement (BlockStatement []) (CatchClause _ _ (BlockStatement [])) _)", {}},
      {"try {} catch (e) {} finally {}",
       "(TryStatement (BlockStatement []) (CatchClause (BindingIdentifier 'e') _ (BlockStatement [])) "
       "(BlockStatement []))",
       {}},
      {"try {} finally {}", "(TryStatement (BlockStatement []) _ (BlockStatement []))", {}},
      {"a: b: c;",
       "(LabeledStatement (LabelIdentifier 'a') (LabeledStatement (LabelIdentifier 'b') "
       "(ExpressionStatement (IdentifierReference 'c'))))",
       {}},
      {"yield: x", "(LabeledStatement (LabelIdentifier 'yield') (ExpressionStatement (IdentifierReference 'x')))", {},
       kScript},
      {"async: x", "(LabeledStatement (LabelIdentifier 'async') (ExpressionStatement (IdentifierReference 'x')))", {}},
      {"a ? b : c;",
       "(ExpressionStatement (ConditionalExpression (IdentifierReference 'a') (IdentifierReference 'b') "
       "(IdentifierReference 'c')))",
       {}},
      {"i\\u0066 (a) b", "(IfStatement (IdentifierReference 'a') (ExpressionStatement (IdentifierReference 'b')) _)",
       {"Keywords cannot contain escape characters"}},
  };
  for (const Case& c : cases) check(c);
}

// `let` advances to the next token at once and steps back when it is a name:
// a comment in between is recorded once, anchored by the real scan.
TEST(CoreStatements, LetAsANameKeepsItsCommentOnce) {
  // In both sources the comment starts at 4 and the next token at 12. `=` makes `let` a plain name
  // and forces the step back, while `x` makes it a declaration and needs none.
  for (const char* source : {"let /* c */ = 1", "let /* c */ x = 1"}) {
    SCOPED_TRACE(source);
    Parsed r = parse(source, kScript);
    EXPECT_EQ(r.messages(), std::vector<std::string>{});
    // Scanning the comment twice without undoing the first record would give two entries here.
    ASSERT_EQ(r.ast().comments.len, 1u);
    EXPECT_EQ(r.ast().comments.data[0].start, 4u);
    EXPECT_EQ(r.ast().comments.data[0].anchor, 12u);
  }
}

// After these errors the parser stops, so the tree is empty even where part of the source was
// complete. One message per row shows that the stop sets off no further errors.
TEST(CoreStatements, FatalStatementErrors) {
  // The message names the token where the parser stood, or 'end of file' when the input has run
  // out. A switch body takes nothing but clauses, so `foo` is reported as a missing '}'. `(a)` is
  // not a bare name and cannot be a label, which leaves the ':' unexpected.
  const Case cases[] = {
      {"{ a", "", {"Expected '}' to close block statement, but found 'end of file'"}},
      {"return 1 2", "",
       {"Expected a semicolon or an implicit semicolon after a statement, but found '2'"},
       Options{SourceType::CommonJs}},
      {"if x", "", {"Expected '(' after 'if', but found 'x'"}},
      {"if (a b", "", {"Expected ')' after if condition, but found 'b'"}},
      {"do ; until", "", {"Expected 'while' after do statement body, but found 'until'"}},
      {"with x", "", {"Expected '(' after 'with', but found 'x'"}, kScript},
      {"switch (x) { foo(); }", "", {"Expected '}' to close switch body, but found 'foo'"}},
      {"switch (x) { case 1 }", "", {"Expected ':' after case, but found '}'"}},
      {"switch x", "", {"Expected '(' after 'switch', but found 'x'"}},
      {"try {} catch (e {}", "", {"Expected ')' after catch parameter, but found '{'"}},
      {"try x", "", {"Expected '{' to start block statement, but found 'x'"}},
      {"(a): b;", "", {"Expected a semicolon or an implicit semicolon after a statement, but found ':'"}},
      {"x = 1 y", "", {"Expected a semicolon or an implicit semicolon after a statement, but found 'y'"}},
  };
  for (const Case& c : cases) check(c);
}

// A statement that ends at ';' is pushed before the ';' is passed: when the
// scan after it fails, the statement must be taken back, as if never built.
TEST(CoreStatements, LexerErrorAfterTheSemicolonLeavesNoStatement) {
  const struct {
    const char* source;
    NodeKind statement;
    // Children stay in the store when their statement is taken back. `x;` leaves the identifier
    // and Program, so 2; `var a = 1;` leaves the name, the literal, the declarator and Program, so
    // 4; two such declarators make 7. The two function rows differ by one, the literal that
    // `return 1` has as its argument.
    uint32_t nodes;  // what is left, then Program
  } cases[] = {
      {"x; 'a", NodeKind::ExpressionStatement, 2},
      {"var a = 1; 'a", NodeKind::VariableDeclaration, 4},
      {"const a = 1, b = 2; 'a", NodeKind::VariableDeclaration, 7},
      {"function f() { return 1; 'a", NodeKind::ReturnStatement, 4},
      {"function f() { return; 'a", NodeKind::ReturnStatement, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    Parsed r = parse(c.source, kScript);
    EXPECT_EQ(r.parts.ok, 0u);
    EXPECT_EQ(r.messages(), Messages{"Unterminated string literal"});
    EXPECT_EQ(r.nodes().len, c.nodes);
    // The count alone could hide a statement left in place of some other node, so the kinds are
    // checked as well.
    for (NodeId id = 0; id < r.nodes().len; ++id) EXPECT_NE(r.kind(id), c.statement);
  }
}

TEST(CoreStatements, HelpTextsAndSpans) {
  Parsed r = parse("{ a");
  ASSERT_EQ(r.diagnostic_count(), 1u);
  EXPECT_EQ(r.help(0),
            "Add a closing brace '}' to complete the block statement, or check for unbalanced braces inside.");
  // At the end of the input there is no token text to mark, so the span is empty and sits at the
  // source length, 3.
  EXPECT_EQ(r.diagnostic_span(0), (Span{3, 3}));
  Parsed s = parse("x = 1 y");
  EXPECT_EQ(s.help(0), "Try inserting a semicolon here");
  // The span covers `y`, the token found where the semicolon was expected, and not the gap before
  // it.
  EXPECT_EQ(s.diagnostic_span(0), (Span{6, 7}));
  EXPECT_EQ(s.nodes().len, 4u);  // three expression nodes left behind, then Program
}

// A statement's span includes its own semicolon, and an `if` ends where its body ends. Where the
// semicolon is implied by a line break, the span stops at the last token.
TEST(CoreStatements, SpansEndAtTheTerminator) {
  Parsed r = parse("if (a) b;\ndo x(); while (y);\nreturn\nx", Options{SourceType::CommonJs});
  auto s = r.statements();
  // The fourth statement is `x`: the line break after `return` ends that statement, so `x` is not
  // its argument.
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(r.text(r.span(s[0])), "if (a) b;");
  EXPECT_EQ(r.text(r.span(s[1])), "do x(); while (y);");
  EXPECT_EQ(r.text(r.span(s[2])), "return");
  EXPECT_EQ(r.get<node::ReturnStatement>(s[2]).argument, NO_NODE);
}

// A leading string is a directive only if it forms the whole statement. The parser therefore has
// to look past the literal: an operator or a member access makes it the start of an ordinary
// expression.
TEST(CoreStatements, DirectivesAndPrologue) {
  Parsed r = parse("'use strict'\n'b'\nx");
  // Line breaks are enough to end a directive, so the prologue goes on over both strings and stops
  // at `x`.
  ASSERT_EQ(r.directives().size(), 2u);
  ASSERT_EQ(r.statements().size(), 1u);
  NodeId d = r.directives()[0];
  EXPECT_EQ(r.kind(d), NodeKind::Directive);
  EXPECT_EQ(r.text(r.get<node::Directive>(d).raw), "use strict");
  // The span of 12 includes both quotes around the 10 characters of text, unlike the raw value.
  EXPECT_EQ(r.span(d), (Span{0, 12}));

  Parsed member = parse("'use strict'.x");
  EXPECT_TRUE(member.directives().empty());
  EXPECT_EQ(dump_statements(member),
            "(ExpressionStatement (MemberExpression (StringLiteral 'use strict') (IdentifierName 'x')))");

  Parsed plus = parse("'a' + 1; 'b';");
  EXPECT_TRUE(plus.directives().empty());
  // The first statement that is not a directive closes the prologue for good, so `'b';` counts as
  // a statement although it is a lone string.
  EXPECT_EQ(plus.statements().size(), 2u);

  // The raw text of an escaped directive is its source, quotes excluded.
  Parsed escaped = parse("'use\\x20strict';");
  ASSERT_EQ(escaped.directives().size(), 1u);
  EXPECT_EQ(escaped.text(escaped.get<node::Directive>(escaped.directives()[0]).raw), "use\\x20strict");
  // The 16 bytes are 13 of raw text, two quotes and the semicolon. The escape counts as the four
  // characters written, not as the one space it stands for.
  EXPECT_EQ(escaped.span(escaped.directives()[0]), (Span{0, 16}));

  // A directive needs a terminator like other statements, and `b` on the same line gives neither a
  // semicolon nor a line break, so the parse fails.
  Parsed missing = parse("'a' b");
  EXPECT_EQ(missing.parts.ok, 0u);
  EXPECT_EQ(missing.messages(),
            std::vector<std::string>{"Expected a semicolon or an implicit semicolon after a statement, but found 'b'"});
}

TEST(CoreStatements, SemicolonRecovery) {
  // An arrow with a block body refuses '(' after it: the statement is kept
  // and the parenthesized expression starts the next one.
  Parsed r = parse("x = () => {} (y)");
  EXPECT_EQ(r.parts.ok, 1u);
  ASSERT_EQ(r.statements().size(), 2u);
  EXPECT_EQ(r.messages(),
            std::vector<std::string>{"Expected a semicolon or an implicit semicolon after a statement, but found '('"});
  // The first statement ends behind `}` at 12; the blank and the `(` at 13 are not part of it.
  EXPECT_EQ(r.span(r.statement(0)), (Span{0, 12}));

  // The same recovery works when the arrow function is the whole statement and not the right side
  // of an assignment.
  Parsed bare = parse("() => {} (y)");
  EXPECT_EQ(bare.parts.ok, 1u);
  ASSERT_EQ(bare.statements().size(), 2u);
  EXPECT_EQ(bare.kind(bare.get<node::ExpressionStatement>(bare.statement(1)).expression),
            NodeKind::ParenthesizedExpression);

  // The same as a single-statement body stops.
  Parsed body = parse("if (a) x = () => {} (y)");
  EXPECT_EQ(body.parts.ok, 0u);

  // A closed expression followed by a template on the same line.
  Parsed update = parse("a++ `x`");
  EXPECT_EQ(update.parts.ok, 1u);
  EXPECT_EQ(update.statements().size(), 2u);
  Parsed paren = parse("a++ (y)");
  EXPECT_EQ(paren.parts.ok, 1u);
  EXPECT_EQ(dump_statements(paren),
            "(ExpressionStatement (UpdateExpression (IdentifierReference 'a')))\n"
            "(ExpressionStatement (ParenthesizedExpression (IdentifierReference 'y')))");
}

// Clauses are kept in source order, and one without statements still gets its own node, which is
// how `case 1:` falling through to `case 2:` appears in the tree.
TEST(CoreStatements, SwitchClauses) {
  Parsed r = parse("switch (x) { case 1: case 2: f(); default: }");
  NodeId sw = r.statement(0);
  auto cases = r.list(r.get<node::SwitchStatement>(sw).cases);
  ASSERT_EQ(cases.size(), 3u);
  // An empty clause ends at its colon; one with statements ends with the last of them, as `case 2:
  // f();` does.
  EXPECT_EQ(r.text(r.span(cases[0])), "case 1:");
  EXPECT_TRUE(r.list(r.get<node::SwitchCase>(cases[0]).consequent).empty());
  EXPECT_EQ(r.text(r.span(cases[1])), "case 2: f();");
  // `default` is a SwitchCase without a test, so code that walks the cases has to check for
  // NO_NODE before it reads the test.
  EXPECT_EQ(r.get<node::SwitchCase>(cases[2]).test, NO_NODE);

  Parsed seq = parse("switch (x) { case a, b: }");
  NodeId c0 = seq.list(seq.get<node::SwitchStatement>(seq.statement(0)).cases)[0];
  // The test is a full expression, so a comma makes a sequence and does not separate two tests.
  EXPECT_EQ(seq.kind(seq.get<node::SwitchCase>(c0).test), NodeKind::SequenceExpression);

  Parsed empty = parse("switch (x) {}");
  EXPECT_TRUE(empty.list(empty.get<node::SwitchStatement>(empty.statement(0)).cases).empty());

  // `using` straight inside a clause is reported, yet the declaration stays in the tree; a block
  // around it makes it legal. In the dump the consequent list comes before the test, and the case
  // list before the discriminant.
  const Case cases2[] = {
      {"switch (x) { case 1: using r = f(); }",
       "(SwitchStatement [(SwitchCase [(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'r') _ "
       "(CallExpression (IdentifierReference 'f') _))] kind=3)] (NumericLiteral))] (IdentifierReference 'x'))",
       {"Using declaration cannot appear in the bare case statement."}},
      {"switch (x) { case 1: { using r = f(); } }",
       "(SwitchStatement [(SwitchCase [(BlockStatement [(VariableDeclaration [(VariableDeclarator "
       "(BindingIdentifier 'r') _ (CallExpression (IdentifierReference 'f') _))] kind=3)])] (NumericLiteral))] "
       "(IdentifierReference 'x'))",
       {}},
  };
  for (const Case& c : cases2) check(c);
}

// These words are keywords or plain names depending on what follows, and the rules differ from
// word to word, so the rows come in near pairs that change just the next token, a line break or
// the source type.
TEST(CoreStatements, AsyncAwaitUsingLetStarts) {
  // A line break after `using` makes it a name, so `x = 1` stands alone, but `let` may be followed
  // by one and still declares. `using[0]` is an index, whereas `let [` starts a declaration even
  // as an `if` body, where it is reported. In a script `if (a) let x;` reads `let` as the body's
  // expression and stops at `x`. An escaped `let` before a line break is a name as well.
  const Case cases[] = {
      {"using\nx = 1",
       "(ExpressionStatement (IdentifierReference 'using'))\n"
       "(ExpressionStatement (AssignmentExpression (IdentifierReference 'x') (NumericLiteral)))",
       {}},
      {"using[0] = 1",
       "(ExpressionStatement (AssignmentExpression (MemberExpression (IdentifierReference 'using') "
       "(NumericLiteral) :computed) (NumericLiteral)))",
       {}},
      {"using x = f()",
       "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ (CallExpression "
       "(IdentifierReference 'f') _))] kind=3)",
       {}},
      {"let\nx = 1", "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ (NumericLiteral))] kind=1)",
       {}},
      {"let = 1", "(ExpressionStatement (AssignmentExpression (IdentifierReference 'let') (NumericLiteral)))", {},
       kScript},
      {"let(1)", "(ExpressionStatement (CallExpression (IdentifierReference 'let') _))", {}, kScript},
      {"if (a) let [x] = y;",
       "(IfStatement (IdentifierReference 'a') (VariableDeclaration [(VariableDeclarator (ArrayPattern "
       "[(BindingIdentifier 'x')] _) _ (IdentifierReference 'y'))] kind=1) _)",
       {"Lexical declaration cannot appear in a single-statement context"}},
      {"if (a) let x;", "",
       {"Expected a semicolon or an implicit semicolon after a statement, but found 'x'"}, kScript},
      {"l\\u0065t\nx", "(ExpressionStatement (IdentifierReference 'let'))\n(ExpressionStatement (IdentifierReference 'x'))",
       {}, kScript},
      {"await using x = f()",
       "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ (CallExpression "
       "(IdentifierReference 'f') _))] kind=4)",
       {}},
      {"await using x = f()",
       "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ (CallExpression "
       "(IdentifierReference 'f') _))] kind=4)",
       {"'await using' is only valid in async functions or at the top level of modules"}, kScript},
  };
  for (const Case& c : cases) check(c);
}

// Missing initializers, reserved names and patterns under `using` are reported without stopping
// the parse, so their rows keep a full declaration. In the dump `kind` is left out for `var` and
// is 1 for `let`, 2 for `const`, 3 for `using` and 4 for `await using`.
TEST(CoreStatements, VariableDeclarations) {
  // A comma before `;` is reported and the list ends there. A comma before `2` gives that message
  // and then the fatal missing semicolon, because `2` cannot end the statement. `let x` and `!y`
  // on separate lines are two statements, since the definite mark must follow on the same line.
  // The declaration-file row takes `const a;` without a message.
  const Case cases[] = {
      {"var a = 1, b;",
       "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'a') _ (NumericLiteral)) "
       "(VariableDeclarator (BindingIdentifier 'b') _ _)])",
       {}},
      {"const a;", "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'a') _ _)] kind=2)",
       {"'const' declarations must be initialized"}},
      {"let [a, b];",
       "(VariableDeclaration [(VariableDeclarator (ArrayPattern [(BindingIdentifier 'a') (BindingIdentifier 'b')] _) "
       "_ _)] kind=1)",
       {"Destructuring declaration must have an initializer"}},
      {"using x;", "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ _)] kind=3)",
       {"'using' declarations must be initialized"}},
      {"await using x;", "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ _)] kind=4)",
       {"'await using' declarations must be initialized"}},
      {"using {a} = b;",
       "(VariableDeclaration [(VariableDeclarator (ObjectPattern [(BindingProperty (IdentifierName 'a') "
       "(BindingIdentifier 'a') :shorthand)] _) _ (IdentifierReference 'b'))] kind=3)",
       {"Using declaration cannot have destructuring patterns."}},
      {"var a = 1,;", "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'a') _ (NumericLiteral))])",
       {"Expected a variable declarator after ',', but found ';'"}},
      {"var a = 1, 2;", "",
       {"Expected a variable declarator after ',', but found '2'",
        "Expected a semicolon or an implicit semicolon after a statement, but found '2'"}},
      {"var if = 1;", "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'if') _ (NumericLiteral))])",
       {"'if' is reserved and cannot be used as a binding identifier"}},
      {"if (a) var b = 1;",
       "(IfStatement (IdentifierReference 'a') (VariableDeclaration [(VariableDeclarator (BindingIdentifier 'b') _ "
       "(NumericLiteral))]) _)",
       {}},
      {"label: const x = 1;",
       "(LabeledStatement (LabelIdentifier 'label') (VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') "
       "_ (NumericLiteral))] kind=2))",
       {"Lexical declaration cannot appear in a single-statement context"}},
      {"var a = b in c;",
       "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'a') _ (BinaryExpression (IdentifierReference "
       "'b') (IdentifierReference 'c') operator_=20))])",
       {}},
      {"let x! = 1;", "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ (NumericLiteral) :definite)] kind=1)",
       {}, kTs},
      {"let [a]! = b;",
       "(VariableDeclaration [(VariableDeclarator (ArrayPattern [(BindingIdentifier 'a')] _) _ (IdentifierReference "
       "'b') :definite)] kind=1)",
       {"A definite assignment assertion is not permitted in this context"}, kTs},
      {"let x\n!y",
       "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ _)] kind=1)\n"
       "(ExpressionStatement (UnaryExpression (IdentifierReference 'y') operator_=2))",
       {}, kTs},
      {"const a;", "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'a') _ _)] kind=2)", {},
       Options{SourceType::Module, Lang::Dts}},
      // TypeScript reads `const` with a fast-scanned look at the next token,
      // else with a peek (two blanks send the scan to the full scanner).
      {"const x = 1;", "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ (NumericLiteral))] kind=2)",
       {}, kTs},
      {"const  x = 1;", "(VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ (NumericLiteral))] kind=2)",
       {}, kTs},
  };
  for (const Case& c : cases) check(c);

  Parsed r = parse("var a = 1, b;");
  // The span takes in the whole list and its semicolon, 13 bytes, not just the first declarator.
  EXPECT_EQ(r.span(r.statement(0)), (Span{0, 13}));
  Parsed bang = parse("let [a]! = b;", kTs);
  // The `!` itself is marked at 7, not the pattern in front of it.
  EXPECT_EQ(bang.diagnostic_span(0), (Span{7, 8}));
  Parsed c = parse("const a;");
  EXPECT_EQ(c.help(0), "Add '= value' to initialize the constant, or use 'let' if you need to assign it later.");
  // The span is that of the name `a`, so the keyword at 0 is not marked.
  EXPECT_EQ(c.diagnostic_span(0), (Span{6, 7}));
}

// The parser reads the start of a head before it knows which loop it has; `;`, `in` or `of`
// decides. Checks that depend on the loop, such as a required initializer, have to wait for that:
// `const x` is fine before `of` and reported before `;`.
TEST(CoreStatements, ForStatements) {
  // In the first part of a head `in` ends the expression, so `var a = b in c` gives `a` the
  // initializer `b` and loops over `c`; in the condition it is an operator again. The right side
  // of `in` may be a sequence, but that of `of` may not. The pattern `{a = 1}` is legal as a loop
  // target and reported once `;` makes it an object expression.
  const Case cases[] = {
      {"for (;;) x;", "(ForStatement _ _ _ (ExpressionStatement (IdentifierReference 'x')))", {}},
      {"for (var i = 0; k in o; i++) {}",
       "(ForStatement (VariableDeclaration [(VariableDeclarator (BindingIdentifier 'i') _ (NumericLiteral))]) "
       "(BinaryExpression (IdentifierReference 'k') (IdentifierReference 'o') operator_=20) (UpdateExpression "
       "(IdentifierReference 'i')) (BlockStatement []))",
       {}},
      {"for (var a = b in c) {}",
       "(ForInStatement (VariableDeclaration [(VariableDeclarator (BindingIdentifier 'a') _ (IdentifierReference "
       "'b'))]) (IdentifierReference 'c') (BlockStatement []))",
       {}},
      {"for (const x of xs);",
       "(ForOfStatement (VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ _)] kind=2) "
       "(IdentifierReference 'xs') (EmptyStatement))",
       {}},
      {"for (const x; ;);", "(ForStatement (VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ _)] kind=2) _ _ (EmptyStatement))",
       {"'const' declarations in for loop initializer must be initialized"}},
      {"for (let [a]; ;);",
       "(ForStatement (VariableDeclaration [(VariableDeclarator (ArrayPattern [(BindingIdentifier 'a')] _) _ _)] "
       "kind=1) _ _ (EmptyStatement))",
       {"Destructuring declaration in for loop initializer must be initialized"}},
      {"for (var x; ;);", "(ForStatement (VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ _)]) _ _ (EmptyStatement))", {}},
      {"for (using x in o);",
       "(ForInStatement (VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ _)] kind=3) "
       "(IdentifierReference 'o') (EmptyStatement))",
       {"The left-hand side of a for...in statement cannot be an using declaration."}},
      {"for await (x of y);", "(ForOfStatement (IdentifierReference 'x') (IdentifierReference 'y') (EmptyStatement) :await)",
       {}},
      {"for await (x in y);", "", {"'for await' requires 'of', not 'in'"}},
      {"for await (;;);", "", {"'for await' is only valid with for-of loops"}},
      {"for await (x of y);", "(ForOfStatement (IdentifierReference 'x') (IdentifierReference 'y') (EmptyStatement) :await)",
       {"'for await' is only valid in async functions or at the top level of modules"}, kScript},
      {"for (let.x of y);",
       "(ForOfStatement (MemberExpression (IdentifierReference 'let') (IdentifierName 'x')) (IdentifierReference 'y') "
       "(EmptyStatement))",
       {"The left-hand side of a for-of statement may not start with 'let'"}, kScript},
      {"for ((let).x of y);",
       "(ForOfStatement (MemberExpression (ParenthesizedExpression (IdentifierReference 'let')) (IdentifierName 'x')) "
       "(IdentifierReference 'y') (EmptyStatement))",
       {}, kScript},
      {"for (l\\u0065t.x of y);",
       "(ForOfStatement (MemberExpression (IdentifierReference 'let') (IdentifierName 'x')) (IdentifierReference 'y') "
       "(EmptyStatement))",
       {}, kScript},
      {"for (let in o);", "(ForInStatement (IdentifierReference 'let') (IdentifierReference 'o') (EmptyStatement))", {},
       kScript},
      {"for (async of xs);", "(ForOfStatement (IdentifierReference 'async') (IdentifierReference 'xs') (EmptyStatement))",
       {"'for (async of ...)' is not allowed, it is ambiguous with 'for await'"}},
      {"for await (async of xs);",
       "(ForOfStatement (IdentifierReference 'async') (IdentifierReference 'xs') (EmptyStatement) :await)", {}},
      {"for (using of xs);", "(ForOfStatement (IdentifierReference 'using') (IdentifierReference 'xs') (EmptyStatement))",
       {}},
      {"for (using of = f(); ;);",
       "(ForStatement (VariableDeclaration [(VariableDeclarator (BindingIdentifier 'of') _ (CallExpression "
       "(IdentifierReference 'f') _))] kind=3) _ _ (EmptyStatement))",
       {}},
      {"for (using of;;);", "(ForStatement (VariableDeclaration [(VariableDeclarator (BindingIdentifier 'of') _ _)] kind=3) _ _ (EmptyStatement))",
       {"'using' declarations must be initialized"}},
      {"for (x in y, z);",
       "(ForInStatement (IdentifierReference 'x') (SequenceExpression [(IdentifierReference 'y') (IdentifierReference "
       "'z')]) (EmptyStatement))",
       {}},
      {"for (x of y, z);", "", {"Expected ')' after for-of expression, but found ','"}},
      {"for ({a = 1} of xs);",
       "(ForOfStatement (ObjectPattern [(BindingProperty (IdentifierName 'a') (AssignmentPattern (IdentifierReference "
       "'a') (NumericLiteral)) :shorthand)] _) (IdentifierReference 'xs') (EmptyStatement))",
       {}},
      {"for ({a = 1}; ;);",
       "(ForStatement (ObjectExpression [(ObjectProperty (IdentifierName 'a') (AssignmentExpression "
       "(IdentifierReference 'a') (NumericLiteral)) :shorthand)]) _ _ (EmptyStatement))",
       {"Shorthand property cannot have a default value in object expression"}},
      {"for (let x! of y);",
       "(ForOfStatement (VariableDeclaration [(VariableDeclarator (BindingIdentifier 'x') _ _ :definite)] kind=1) "
       "(IdentifierReference 'y') (EmptyStatement))",
       {"A definite assignment assertion is not permitted in this context"}, kTs},
      {"for x", "", {"Expected '(' after 'for', but found 'x'"}},
      {"for await x", "", {"Expected '(' after 'for await', but found 'x'"}},
      {"for (x y", "", {"Expected ';' after for-loop init, but found 'y'"}},
      {"for (;x y", "", {"Expected ';' after for-loop condition, but found 'y'"}},
      {"for (;;x y", "", {"Expected ')' after for-loop update, but found 'y'"}},
      {"for (x in y z", "", {"Expected ')' after for-in expression, but found 'z'"}},
  };
  // The rows that start with `let` test the written form: parentheses or an escape lift the ban on
  // `let` before `of`. `async of` is refused unless `await` stands in front of it, and `using of`
  // is a name followed by `of` or a declaration of `of`, depending on the token after it.
  for (const Case& c : cases) check(c);

  Parsed r = parse("for (;;) x;");
  // The loop ends with its body, semicolon included, which makes 11 bytes.
  EXPECT_EQ(r.span(r.statement(0)), (Span{0, 11}));
}

// A declarator list inside an argument list shares the list scratch stack
// with it: the declarators must be gone before the next argument is pushed.
TEST(CoreStatements, DeclaratorListsInsideArgumentsLeaveNoScratch) {
  // The declarations sit in an arrow function, a function expression, a class static block and a
  // nested call, so the list is closed inside different kinds of bodies before the outer argument
  // list goes on.
  for (const char* src : {"f(() => { var a, b; }, c)", "f(function () { let a, b, d; }, c)",
                          "f(class { static { const a = 1, b = 2; } }, c)", "f(g(() => { var a, b; }), c)"}) {
    SCOPED_TRACE(src);
    Parsed r = parse(src);
    // A diagnostic would mean that the source took another path, and the argument count below
    // would then prove nothing.
    ASSERT_EQ(r.diagnostic_count(), 0u);
    NodeId call = r.get<node::ExpressionStatement>(r.statement(0)).expression;
    auto c = r.get<node::CallExpression>(call);
    // The argument range is not in the call node itself; it is read from the block in extra_data
    // to which the node points.
    auto args = r.list(node::CallExpressionBlock::read(r.ast().extra_data, c.block).arguments);
    // A declarator left on the stack would be taken as an extra argument and raise this count
    // above 2.
    ASSERT_EQ(args.size(), 2u);
    // The last argument is the plain name `c`; a declarator in its place would show here by its
    // kind, even if the count were right.
    EXPECT_EQ(r.kind(args[1]), NodeKind::IdentifierReference);
  }
}

}  // namespace
}  // namespace ecma::test
