// Program, directives, source-type evidence and the finish step.
#include <gtest/gtest.h>

#include "tests/parser/core_helpers.h"

namespace ecma::test {
namespace {

// Program is pushed even when the source is empty, so it is both node 0 and the root. The parse
// still counts as successful, with a zero-width span and no diagnostic.
TEST(CoreProgram, EmptySourceIsOneProgramNode) {
  Parsed r = parse("");
  ASSERT_EQ(r.nodes().len, 1u);
  EXPECT_EQ(r.ast().root, 0u);
  EXPECT_EQ(r.kind(0), NodeKind::Program);
  EXPECT_EQ(r.span(0), (Span{0, 0}));
  EXPECT_EQ(r.parts.ok, 1u);
  EXPECT_EQ(r.parts.directives_start, r.parts.directives_end);
  EXPECT_EQ(r.parts.statements_start, r.parts.statements_end);
  // The directive run and the statement run lie side by side in extra_data, so the end of the
  // first equals the start of the second even when both are empty.
  EXPECT_EQ(r.parts.directives_end, r.parts.statements_start);
  EXPECT_TRUE(r.directives().empty());
  EXPECT_TRUE(r.statements().empty());
  EXPECT_EQ(r.program().hashbang, NO_NODE);
  EXPECT_EQ(r.diagnostic_count(), 0u);
}

// The Hashbang node is pushed before Program, which moves the root from id 0 to id 1. Both spans
// cover 19 bytes: two for `#!` and 17 for the text that the value keeps.
TEST(CoreProgram, HashbangOnlySource) {
  Parsed r = parse("#!/usr/bin/env node");
  ASSERT_EQ(r.nodes().len, 2u);
  EXPECT_EQ(r.kind(0), NodeKind::Hashbang);
  EXPECT_EQ(r.span(0), (Span{0, 19}));
  EXPECT_EQ(r.text(r.get<node::Hashbang>(0).value), "/usr/bin/env node");
  // Here 0 is a real node id, so a missing hashbang has to be NO_NODE; a test against zero would
  // lose this one.
  EXPECT_EQ(r.program().hashbang, 0u);
  EXPECT_EQ(r.span(1), (Span{0, 19}));
}

// With nothing after `#!` the node still exists, and its value is an empty range placed at offset
// 2, behind the marker.
TEST(CoreProgram, EmptyHashbang) {
  Parsed r = parse("#!");
  ASSERT_EQ(r.kind(0), NodeKind::Hashbang);
  EXPECT_EQ(r.get<node::Hashbang>(0).value, (StringRef{2, 2}));
}


// Node ids in push order, list runs in extra_data in creation order, the
// Program block last.
TEST(CoreProgram, StoreLayoutOfASmallProgram) {
  Parsed r = parse("\"use strict\"; var a = 1, b; { c } switch (a) { case 1: d; }");
  // Children get lower ids than their parent: `a` is 2 and `1` is 3, their declarator is 4, and
  // the declaration is 7, after both declarators. In the switch, the discriminant is 11, the case
  // test 12, the SwitchCase 15 and the SwitchStatement 16.
  const NodeKind kinds[] = {
      NodeKind::StringLiteral,       NodeKind::Directive,          NodeKind::BindingIdentifier,
      NodeKind::NumericLiteral,      NodeKind::VariableDeclarator, NodeKind::BindingIdentifier,
      NodeKind::VariableDeclarator,  NodeKind::VariableDeclaration, NodeKind::IdentifierReference,
      NodeKind::ExpressionStatement, NodeKind::BlockStatement,     NodeKind::IdentifierReference,
      NodeKind::NumericLiteral,      NodeKind::IdentifierReference, NodeKind::ExpressionStatement,
      NodeKind::SwitchCase,          NodeKind::SwitchStatement,    NodeKind::Program};
  ASSERT_EQ(r.nodes().len, std::size(kinds));
  for (NodeId i = 0; i < std::size(kinds); ++i) EXPECT_EQ(r.kind(i), kinds[i]) << i;
  std::vector<uint32_t> extra(r.ast().extra_data.begin(), r.ast().extra_data.end());
  // Words 0 and 1 are the declarators 4 and 6, word 2 the block's statement 9, word 3 the case's
  // statement 14, word 4 the switch's case 15, word 5 the directive 1, and words 6 to 8 the
  // top-level statements 7, 10 and 16. Words 9 and 10 are the Program block, which holds the
  // statement range 6 to 9.
  EXPECT_EQ(extra, (std::vector<uint32_t>{4, 6, 9, 14, 15, 1, 7, 10, 16, 6, 9}));
  // The raw text runs from 1 to 11, inside the quotes of a literal that spans 0 to 12.
  EXPECT_EQ(r.nodes().payload(1), (NodeData{{1, 11, 0, 0}}));           // Directive raw and literal
  EXPECT_EQ(r.nodes().payload(7), (NodeData{{0, 2, 0, 0}}));            // VariableDeclaration, Var
  EXPECT_EQ(r.nodes().payload(6), (NodeData{{5, NO_NODE, NO_NODE, 0}}));  // declarator without init
  // The consequent is the extra_data range 3 to 4, which holds statement 14, and 12 is the node id
  // of the test.
  EXPECT_EQ(r.nodes().payload(15), (NodeData{{3, 4, 12, 0}}));          // SwitchCase
  // The directive range is 5 to 6, NO_NODE stands for no hashbang, and 9 is the index of the
  // Program block that holds the statement range.
  EXPECT_EQ(r.nodes().payload(17), (NodeData{{5, 6, NO_NODE, 9}}));     // Program
  EXPECT_EQ(r.span(7), (Span{14, 27}));
  // The case ends behind `d;` at 57, not at the switch's closing brace, which starts at 58.
  EXPECT_EQ(r.span(15), (Span{47, 57}));
  EXPECT_EQ(r.span(17), (Span{0, 59}));
}

const Options kUnambiguous{SourceType::Unambiguous};

// A top-level `return` is legal in CommonJS and an error in a module, so its diagnostic must wait
// until the source type is known. The rows put module syntax before the return, after it, or
// nowhere, and the message appears just where the type ends as Module.
TEST(CoreEvidence, UnambiguousChoices) {
  struct Case {
    const char* source;
    SourceType type;
    // This is separate from the type: `x = 1` ends as Script although the module attempt is kept,
    // since that tree needs no second parse. ScriptReparse marks the rows where the source was
    // parsed again.
    KeptAttempt kept;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"return", SourceType::CommonJs, KeptAttempt::ModuleAttempt, {}},
      {"new.target", SourceType::CommonJs, KeptAttempt::ModuleAttempt, {}},
      {"x = 1", SourceType::Script, KeptAttempt::ModuleAttempt, {}},
      {"return; export {}", SourceType::Module, KeptAttempt::ModuleAttempt,
       {"'return' statement is only valid inside a function"}},
      {"import x from 'm'; return", SourceType::Module, KeptAttempt::ModuleAttempt,
       {"'return' statement is only valid inside a function"}},
      {"return; import.meta", SourceType::Module, KeptAttempt::ModuleAttempt,
       {"'return' statement is only valid inside a function"}},
      {"return; await using x = f()", SourceType::Module, KeptAttempt::ModuleAttempt,
       {"'return' statement is only valid inside a function"}},
      {"for await (x of y);", SourceType::Module, KeptAttempt::ModuleAttempt, {}},
      {"await x", SourceType::Module, KeptAttempt::ModuleAttempt, {}},
      // A call of a function named await is possible: parsed again as a script.
      {"await (x)", SourceType::Script, KeptAttempt::ScriptReparse, {}},
      {"<!-- c\nimport.meta", SourceType::Module, KeptAttempt::ModuleAttempt,
       {"Legacy comments cannot be used in module code"}},
      {"<!-- c\nx", SourceType::Script, KeptAttempt::ModuleAttempt, {}},
      // The module attempt fails on grammar; the script attempt stands.
      {"var await = 1; return", SourceType::CommonJs, KeptAttempt::ScriptReparse, {}},
      {"var await = 1; import.meta", SourceType::Module, KeptAttempt::ModuleAttempt,
       {"'await' cannot be used as a binding identifier in this context"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Parsed r = parse(c.source, kUnambiguous);
    EXPECT_EQ(r.ast().source_type, c.type);
    EXPECT_EQ(r.kept, c.kept);
    EXPECT_EQ(r.messages(), c.messages);
  }
  Parsed r = parse("return; import.meta", kUnambiguous);
  // The span is that of `return`, although `import.meta` further on is what makes the source a
  // module. The delayed diagnostic uses the recorded position, not the place of the decision.
  EXPECT_EQ(r.diagnostic_span(0), (Span{0, 6}));
  EXPECT_EQ(r.help(0), "Remove the 'return' statement or wrap the code in a function.");
}

// Here the source type is fixed from the start, so the same `return` is either reported or
// accepted without waiting for evidence.
TEST(CoreEvidence, TopLevelReturnOutsideUnambiguous) {
  Parsed module = parse("return");
  EXPECT_EQ(module.messages(), std::vector<std::string>{"'return' statement is only valid inside a function"});
  Parsed cjs = parse("return", Options{SourceType::CommonJs});
  EXPECT_EQ(cjs.diagnostic_count(), 0u);
}

// The steps share one parser and depend on their order: a return is recorded first, then an
// ambiguous await leaves that record alone, and a certain await turns the source into a module.
TEST(CoreEvidence, StateMachine) {
  Arena arena;
  std::string src = "x";
  Parser p = primed_parser(arena, src, kUnambiguous);
  ASSERT_EQ(p.source_type_evidence.state, EvidenceState::Undecided);
  p.report_outside_function(0, 3, 9);
  EXPECT_EQ(p.source_type_evidence.state, EvidenceState::ReturnSeen);
  p.report_outside_function(1, 20, 30);  // the first record stands
  EXPECT_EQ(p.source_type_evidence.start, 3u);
  // A return seen while the type is open is kept as evidence, and no diagnostic exists yet.
  EXPECT_TRUE(p.diagnostics.empty());
  // An ambiguous await only sets the flag.
  SourceTypeEvidence none = p.note_top_level_await(true);
  // NotTracked in the returned value tells the caller that this await settled nothing and that no
  // recorded return has to be handled.
  EXPECT_EQ(none.state, EvidenceState::NotTracked);
  EXPECT_TRUE(p.source_type_evidence.flags & SourceTypeEvidence::AMBIGUOUS_TOP_LEVEL_AWAIT);
  EXPECT_EQ(p.source_type_evidence.state, EvidenceState::ReturnSeen);
  // The call returns the evidence as it was before the change, so the caller still gets the return
  // at offset 3 after the parser's own state has moved on to ModuleSyntaxSeen.
  SourceTypeEvidence recorded = p.note_top_level_await(false);
  EXPECT_EQ(recorded.state, EvidenceState::ReturnSeen);
  EXPECT_EQ(recorded.start, 3u);
  EXPECT_EQ(p.source_type_evidence.state, EvidenceState::ModuleSyntaxSeen);
  // Once a module, a later top-level return is reported at once (Early).
  p.report_outside_function(0, 40, 46);
  // One entry in total shows that the certain await did not push the recorded return itself; it
  // handed it back.
  ASSERT_EQ(p.diagnostics.size(), 1u);
  EXPECT_EQ(p.diagnostics[0].cls, DiagnosticClass::Early);
}

// The source holds just what follows `await`. A token is ambiguous when it could also continue an
// expression in which `await` is a plain name, as in a call, an index, a tagged template, a
// division or a sum. A name or number on the same line could not follow such a name.
TEST(CoreEvidence, AwaitOperandAmbiguity) {
  struct Case {
    const char* after_await;
    bool ambiguous;
  };
  const Case cases[] = {{"(x)", true}, {"[x]", true}, {"`t`", true}, {"/x/", true}, {"+x", true}, {"-x", true},
                        {"!x", true},  {"\nx", true}, {"of", true},  {"in", true},  {"x", false}, {"{}", false},
                        {"as", false}, {"1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after_await);
    Arena arena;
    std::string src = c.after_await;
    Parser p = primed_parser(arena, src, kUnambiguous);
    EXPECT_EQ(p.await_operand_is_ambiguous(), c.ambiguous);
  }
  Arena arena;
  std::string src = "as";
  Parser ts = primed_parser(arena, src, Options{SourceType::Unambiguous, Lang::Ts});
  // In TypeScript `await as T` can be a type assertion on a name, so `as` changes from clear to
  // ambiguous with the language.
  EXPECT_TRUE(ts.await_operand_is_ambiguous());
}

TEST(CoreFinish, ParenthesesRemovedOrKept) {
  Options drop;
  drop.preserve_parens = false;
  Parsed r = parse("x = ((a));", drop);
  NodeId assign = r.get<node::ExpressionStatement>(r.statement(0)).expression;
  NodeId right = r.get<node::AssignmentExpression>(assign).right;
  // The assignment still refers to the id of the outer wrapper; that slot now has the identifier's
  // kind, so no parent had to be rewritten.
  EXPECT_EQ(r.kind(right), NodeKind::IdentifierReference);
  // Both wrapper slots hold copies of the identifier.
  int copies = 0;
  for (NodeId id = 0; id < r.nodes().len; ++id)
    if (r.kind(id) == NodeKind::IdentifierReference && r.text(r.span(id)) == "a") ++copies;
  // The three are the original node and the two overwritten wrappers. The text test keeps `x`,
  // also an IdentifierReference, out of the count, and the node list does not shrink.
  EXPECT_EQ(copies, 3);

  Parsed kept = parse("x = ((a));");
  NodeId right2 = kept.get<node::AssignmentExpression>(kept.get<node::ExpressionStatement>(kept.statement(0)).expression).right;
  EXPECT_EQ(dump(kept, right2), "(ParenthesizedExpression (ParenthesizedExpression (IdentifierReference 'a')))");
}

// An anchor is a source offset at the edge of a node. When a parenthesis goes away, an anchor on
// its edge has to move to the inner expression, or it would match no node left in the tree.
TEST(CoreFinish, CommentsFollowRemovedParentheses) {
  Options drop;
  drop.preserve_parens = false;
  Parsed inner = parse("x = ( /* c */ a);", drop);
  ASSERT_EQ(inner.ast().comments.len, 1u);
  EXPECT_EQ(inner.ast().comments[0].anchor, 14u);  // the start of `a`, unchanged
  Parsed before = parse("x = /* c */ (a);", drop);
  ASSERT_EQ(before.ast().comments.len, 1u);
  EXPECT_EQ(before.ast().comments[0].anchor, 13u);  // moved from '(' to `a`
  Parsed trailing = parse("x = (a) /* c */;", drop);
  ASSERT_EQ(trailing.ast().comments.len, 1u);
  EXPECT_EQ(trailing.ast().comments[0].trailing, 1u);
  EXPECT_EQ(trailing.ast().comments[0].anchor, 6u);  // moved from ')' end to `a` end
  Parsed kept = parse("x = /* c */ (a);");
  EXPECT_EQ(kept.ast().comments[0].anchor, 12u);
  Options none;
  none.collect_comments = false;
  EXPECT_EQ(parse("x = /* c */ (a);", none).ast().comments.len, 0u);
}

TEST(CoreFinish, DiagnosticsSortedStably) {
  // The cover-name scope reports its candidates newest first.
  Parsed r = parse("for ({a = 1, b = 2}; ;);");
  // The candidate for `b` at 13 is pushed before the one for `a` at 6, so source order here comes
  // from the sort in the finish step.
  ASSERT_EQ(r.diagnostic_count(), 2u);
  EXPECT_EQ(r.diagnostic_span(0), (Span{6, 11}));
  EXPECT_EQ(r.diagnostic_span(1), (Span{13, 18}));
}

TEST(CoreFinish, FailedParseWithoutDiagnosticReportsInvalidStatement) {
  Arena arena;
  std::string src = "a b";
  Parser p = primed_parser(arena, src, Options{});
  // Default parts stand for a parse that did not succeed, and the parser has pushed nothing, so
  // the finish step has to supply a diagnostic. It takes the span of the current token, `a`.
  ParseOutput out = finish_parse(std::move(p), ProgramParts{});
  ASSERT_EQ(out.diagnostics.size(), 1u);
  EXPECT_EQ(out.diagnostics[0].message.view(), "Invalid statement");
  EXPECT_EQ(out.diagnostics[0].start, 0u);
  EXPECT_EQ(out.diagnostics[0].end, 1u);
  EXPECT_FALSE(out.diagnostics[0].help.has_text());
  // Program spans to the end of the current token, with empty lists.
  NodeId root = out.ast.root_id();
  EXPECT_EQ(out.ast.nodes.span(root), (Span{0, 1}));
}

TEST(CoreFinish, LookaheadLexerErrorExplainsTheStop) {
  // A lookahead meets the lexer error silently; when the item then fails with
  // nothing pushed after it, that error (message, help, span) explains the
  // stop instead of "Invalid statement". Diagnostics pushed before the
  // lookahead do not hide it; one pushed after it does.
  struct Case {
    const char* source;
    std::vector<std::string> messages;
    Span last_span;
  };
  const std::string unterminated = "Unterminated string literal";
  const Case cases[] = {
      {"async 'abc", {unterminated}, {10, 10}},
      {"x;\nlet 'abc", {unterminated}, {11, 11}},
      {"for (using of 'x", {unterminated}, {16, 16}},
      {"x; await using 'x", {unterminated}, {17, 17}},
      {"var if = async 'abc", {"'if' is reserved and cannot be used as a binding identifier", unterminated}, {19, 19}},
      {"try {} x; async 'a", {"Try statement requires catch or finally clause", unterminated}, {18, 18}},
      {"let \\u00", {"Invalid Unicode escape sequence"}, {5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Parsed r = parse(c.source);
    EXPECT_EQ(r.parts.ok, 0u);
    EXPECT_EQ(r.messages(), c.messages);
    ASSERT_FALSE(r.messages().empty());
    // The lexer error lies furthest along in the source, so it is last after sorting, also in the
    // rows where an earlier diagnostic was pushed before the lookahead.
    EXPECT_EQ(r.diagnostic_span(r.diagnostic_count() - 1), c.last_span);
    EXPECT_TRUE(r.out.diagnostics.back().help.has_text());
  }
  Parsed l = parse("x;\nlet 'abc");
  // The statement `x;` was complete before the failure, yet a failed parse gives an empty
  // statement list.
  EXPECT_TRUE(l.statements().empty());
}

}  // namespace
}  // namespace ecma::test
