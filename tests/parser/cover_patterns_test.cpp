// Cover-grammar state, assignment targets, pattern conversion and binding
// patterns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/parser/core_helpers.h"

namespace ecma::test {
namespace {

// Checks how literals turn into assignment and binding patterns, and what becomes of a shorthand
// default such as `{ a = 1 }`, which is legal in a pattern but not in an expression. Such a
// default is held as a pending candidate until a conversion consumes it or the scope around it
// closes and it is reported. One test drives a parser by hand to show that rewinding undoes both
// outcomes; the others parse whole sources and compare messages, spans and, through this helper,
// the dump of the first statement.
std::string first(const Parsed& r) { return dump(r, r.statement(0)); }

// ---- Cover candidates ---------------------------------------------------------------

TEST(CoverCandidates, UnconsumedShorthandDefaultIsAnEarlyErrorAndParsingGoesOn) {
  Parsed r = parse("({ a = 1 }); b;");
  ASSERT_EQ(r.parts.ok, 1u);
  ASSERT_EQ(r.statements().size(), 2u);
  EXPECT_EQ(r.messages(), Messages{"Shorthand property cannot have a default value in object expression"});
  EXPECT_EQ(r.help(0), "Use '{ a: a = 1 }' syntax or this is only valid in destructuring patterns.");
  // The span is the property, from `a` at 3 to the end of `1` at 7, not the whole object.
  EXPECT_EQ(r.diagnostic_span(0), (Span{3, 8}));
}

TEST(CoverCandidates, ConsumedByAssignmentOrArrowConversion) {
  // In all of these the object ends up as a pattern, by assignment, arrow parameters, a loop head,
  // a declaration or a function parameter. Two of them nest the default one literal deeper, so the
  // conversion has to reach candidates inside inner literals too.
  for (const char* src : {"({ a = 1 } = x);", "({ a = 1 }) => a;", "[{ a = 1 }] = x;", "({ b: { a = 1 } } = x);",
                          "for ({ a = 1 } of x);", "let { a = 1 } = o;", "function f({ a = 1 }) {}"}) {
    Parsed r = parse(src);
    EXPECT_EQ(r.parts.ok, 1u) << src;
    // The first message is fetched only if there is one, so the failure text does not index an
    // empty list.
    EXPECT_EQ(r.diagnostic_count(), 0u) << src << ": " << (r.diagnostic_count() ? r.message(0) : "");
  }
}

TEST(CoverCandidates, SeveralReportsComeOutInSourceOrder) {
  Parsed r = parse("({ a = 1, b = 2 });");
  ASSERT_EQ(r.diagnostic_count(), 2u);
  // The two defaults are separate candidates with their own spans: 3 to 8 and, after the comma and
  // space, 10 to 15.
  EXPECT_EQ(r.diagnostic_span(0), (Span{3, 8}));
  EXPECT_EQ(r.diagnostic_span(1), (Span{10, 15}));
}

TEST(CoverCandidates, ReportedWhereTheirScopeCloses) {
  // The right side of an assignment closes its own scope, so an outer
  // conversion cannot consume the inner default any more.
  EXPECT_EQ(parse("x = { a = 1 };").diagnostic_count(), 1u);
  // The array does become a pattern, but `{ a = 1 }` is the default value of `x` and so remains an
  // expression, where its own default is an error.
  EXPECT_EQ(parse("[x = { a = 1 }] = y;").diagnostic_count(), 1u);
  // An array literal keeps its elements' candidates; the statement's end
  // settles them.
  EXPECT_EQ(parse("[{ a = 1 }];").diagnostic_count(), 1u);
  // The arguments of this call stay expressions, so nothing is left to consume the default.
  EXPECT_EQ(parse("f({ a = 1 });").diagnostic_count(), 1u);
}

TEST(CoverCandidates, RewindRestoresTablesAndDropsTheReport) {
  Arena arena;
  std::string src = "[{ a = 1 }, (b)]";
  Parser p = primed_parser(arena, src, Options{});
  // This entry point leaves the candidate open for the caller to settle. An entry that closed its
  // scope would report it here, and there would be nothing left to rewind.
  ParseResult r = p.parse_assignment_expression_keep_cover();
  ASSERT_TRUE(r.is_ok());
  ASSERT_EQ(p.cover_candidate_count(), 1u);
  EXPECT_EQ(p.cover_candidates[0].value.pending, 1u);

  // Closing inside a speculation reports; the rewind brings the candidate
  // back, pending, and removes the diagnostic.
  Checkpoint cp = p.checkpoint();
  // Closing from index 0 settles the whole table: the pending candidate is removed and turned into
  // a diagnostic.
  p.close_cover_name_scope(0);
  EXPECT_EQ(p.cover_candidate_count(), 0u);
  EXPECT_EQ(p.diagnostics.size(), 1u);
  // Finds `b` by hand: the array's element ids lie in the extra data, the one at `start + 1` is
  // the parenthesized expression, and its inner node is the target to mark.
  NodeId b = p.skip_parentheses(p.node_get<node::ParenthesizedExpression>(
      extra_word(p.ast.extra_data, p.node_get<node::ArrayExpression>(r.node).elements.start + 1)).expression);
  p.mark_parenthesized_target(b);
  // Marking the same node again must not write to the undo log, which is why the length below
  // grows by two and not three.
  p.mark_parenthesized_target(b);
  EXPECT_EQ(p.undo_log_length(), cp.undo_log_len + 2u);  // one close, one mark
  p.rewind_to_checkpoint(cp);
  ASSERT_EQ(p.cover_candidate_count(), 1u);
  EXPECT_EQ(p.cover_candidates[0].value.pending, 1u);
  EXPECT_EQ(p.diagnostics.size(), 0u);
  // The mark is kept outside the node, so it has to be undone by the log like the candidate table.
  EXPECT_FALSE(p.is_parenthesized_target(b));

  // Consuming, then rewinding, makes it pending again; a rewind to before
  // the literal leaves no candidate at all.
  Checkpoint cp2 = p.checkpoint();
  ParseResult pattern = p.to_assignment_target(r.node);
  ASSERT_TRUE(pattern.is_ok());
  // Consuming clears `pending` but leaves the entry in the table, unlike closing, which removes
  // it.
  EXPECT_EQ(p.cover_candidates[0].value.pending, 0u);
  p.rewind_to_checkpoint(cp2);
  EXPECT_EQ(p.cover_candidates[0].value.pending, 1u);
  // Replaying down to length 0 undoes everything logged so far, including the entry that added the
  // candidate.
  p.replay_undo_log(0);
  EXPECT_EQ(p.cover_candidate_count(), 0u);
}

// ---- Assignment targets and patterns ------------------------------------------------------

struct Case {
  // One source with what it should produce. An empty `messages` list is itself a check: the source
  // must parse without a report.
  const char* source;
  const char* tree;  // dump of the first statement, or "" when not checked
  Messages messages;
};

// Messages are compared for all cases, the tree only when one is given. With an empty `tree`,
// `parts.ok` is not looked at, so callers that care must test it themselves. A failed assertion
// leaves this helper alone, and the caller's loop goes on to the next case.
void check(const Case& c, Options o = {}) {
  Parsed r = parse(c.source, o);
  EXPECT_EQ(r.messages(), c.messages) << c.source;
  if (*c.tree) {
    ASSERT_EQ(r.parts.ok, 1u) << c.source;
    EXPECT_EQ(first(r), c.tree) << c.source;
  }
}

TEST(CoverConversion, AssignmentPatterns) {
  // The item after the bracketed list in a pattern dump is the rest element, `_` when there is
  // none. A misplaced rest is handled differently by the two kinds: `[...a, b]` keeps both among
  // the elements and leaves the rest slot empty, while `{...a, b}` keeps `a` as the rest and drops
  // `b`. Methods and accessors are reported and left out, so only `y` survives from `{ m() {}, get
  // x() {}, y }`. Parentheses around a simple target vanish from the tree.
  const Case cases[] = {
      {"[a, , b] = c;",
       "(ExpressionStatement (AssignmentExpression (ArrayPattern [(IdentifierReference 'a') _ "
       "(IdentifierReference 'b')] _) (IdentifierReference 'c')))",
       {}},
      {"[...a, b] = c;",
       "(ExpressionStatement (AssignmentExpression (ArrayPattern [(BindingRestElement (IdentifierReference 'a')) "
       "(IdentifierReference 'b')] _) (IdentifierReference 'c')))",
       {"Rest element must be the last element"}},
      {"({...a, b} = c);",
       "(ExpressionStatement (ParenthesizedExpression (AssignmentExpression (ObjectPattern [] "
       "(BindingRestElement (IdentifierReference 'a'))) (IdentifierReference 'c'))))",
       {"Rest element must be the last property"}},
      {"({ a, b: [c = 1], ...d } = e);",
       "(ExpressionStatement (ParenthesizedExpression (AssignmentExpression (ObjectPattern [(BindingProperty "
       "(IdentifierName 'a') (IdentifierReference 'a') :shorthand) (BindingProperty (IdentifierName 'b') "
       "(ArrayPattern [(AssignmentPattern (IdentifierReference 'c') (NumericLiteral))] _))] (BindingRestElement "
       "(IdentifierReference 'd'))) (IdentifierReference 'e'))))",
       {}},
      {"[...a,];", "", {}},
      {"[...a = 1] = b;", "", {"A rest element cannot have an initializer"}},
      {"({ ...{ a } } = b);", "", {"Object rest argument cannot be a destructuring pattern"}},
      {"({ m() {}, get x() {}, y } = a);",
       "(ExpressionStatement (ParenthesizedExpression (AssignmentExpression (ObjectPattern [(BindingProperty "
       "(IdentifierName 'y') (IdentifierReference 'y') :shorthand)] _) (IdentifierReference 'a'))))",
       {"Method cannot appear in destructuring pattern", "Getter/setter cannot appear in destructuring pattern"}},
      {"(a) = 1;", "(ExpressionStatement (AssignmentExpression (IdentifierReference 'a') (NumericLiteral)))", {}},
      {"[(a), (b.c)] = d;",
       "(ExpressionStatement (AssignmentExpression (ArrayPattern [(IdentifierReference 'a') (MemberExpression "
       "(IdentifierReference 'b') (IdentifierName 'c'))] _) (IdentifierReference 'd')))",
       {}},
      {"[a.b, f().x, a[0]] = c;", "", {}},
      {"({ [k]: v } = o);", "", {}},
  };
  for (const Case& c : cases) check(c);
}

TEST(CoverConversion, RestTrailingCommaIsReportedAtTheComma) {
  Parsed r = parse("[...a,] = b;");
  EXPECT_EQ(r.messages(), Messages{"Rest element cannot have a trailing comma in array destructuring."});
  // The comma is at 5, after `[...a`; in the object form the extra parenthesis moves it to 6.
  EXPECT_EQ(r.diagnostic_span(0), (Span{5, 6}));
  Parsed o = parse("({...a,} = b);");
  EXPECT_EQ(o.messages(), Messages{"Rest element cannot have a trailing comma in object destructuring."});
  EXPECT_EQ(o.diagnostic_span(0), (Span{6, 7}));
  // The same comma in a plain literal is legal, so it can be reported only once the literal is
  // known to be a pattern.
  EXPECT_EQ(parse("({...a,});").diagnostic_count(), 0u);
}

TEST(CoverConversion, InvalidTargetsFail) {
  const Case cases[] = {
      {"([a]) = 1;", "", {"Parenthesized expression in assignment pattern must be a simple assignment target"}},
      {"[(a + b)] = 1;", "", {"Parenthesized expression in assignment pattern must be a simple assignment target"}},
      {"[a?.b] = c;", "", {"Optional chaining is not allowed in assignment pattern"}},
      {"[a += 1] = b;", "", {"Invalid assignment operator in assignment pattern"}},
      {"[1] = a;", "", {"Invalid element in assignment pattern"}},
      {"1 = a;", "", {"Invalid assignment target"}},
      {"f() = a;", "", {"Invalid assignment target"}},
  };
  // `check` would skip `parts.ok` for these empty trees, so the loop tests it here: unlike the
  // recoverable reports above, these targets must end the parse.
  for (const Case& c : cases) {
    Parsed r = parse(c.source);
    EXPECT_EQ(r.parts.ok, 0u) << c.source;
    EXPECT_EQ(r.messages(), c.messages) << c.source;
  }
  Parsed r = parse("([a]) = 1;");
  // The span is the array inside the parentheses, 1 to 4, not the parentheses themselves.
  EXPECT_EQ(r.diagnostic_span(0), (Span{1, 4}));
  EXPECT_EQ(r.help(0),
            "Only identifiers or member expressions (without optional chaining) are allowed inside parentheses in "
            "assignment patterns.");
}

TEST(CoverConversion, TypeScriptNonNullTargets) {
  Options ts{SourceType::Module, Lang::Ts};
  // `x!` passes because the expression behind the assertion is a plain name; `f()!` fails below
  // because a call cannot be assigned to, with or without the assertion.
  check({"[x!] = a;", "", {}}, ts);
  Parsed r = parse("[f()!] = a;", ts);
  EXPECT_EQ(r.parts.ok, 0u);
  ASSERT_EQ(r.messages(), Messages{"Invalid assignment target"});
  EXPECT_EQ(r.help(0),
            "The expression behind a non-null or type assertion must itself be a simple assignment target, like an "
            "identifier or member access, not a call or other expression.");
  // Binding mode reports the wrapper and keeps it.
  check({"let [x!] = a;", "", {"TypeScript assertion is not allowed in binding pattern"}}, ts);
}

// ---- Binding patterns ------------------------------------------------------------------

TEST(BindingPatterns, DeclarationsConvertAtOnce) {
  // In binding mode names become binding identifiers, whereas assignment patterns keep references.
  // A member expression is reported but left in the tree unchanged, so a later pass can meet one
  // inside a declaration that had diagnostics. The last case nests a pattern with a default in
  // another and must pass.
  const Case cases[] = {
      {"let { a = 1 } = o;",
       "(VariableDeclaration [(VariableDeclarator (ObjectPattern [(BindingProperty (IdentifierName 'a') "
       "(AssignmentPattern (BindingIdentifier 'a') (NumericLiteral)) :shorthand)] _) _ (IdentifierReference 'o'))] "
       "kind=1)",
       {}},
      {"let [a, ...b] = c;",
       "(VariableDeclaration [(VariableDeclarator (ArrayPattern [(BindingIdentifier 'a')] (BindingRestElement "
       "(BindingIdentifier 'b'))) _ (IdentifierReference 'c'))] kind=1)",
       {}},
      {"let [a.b] = c;",
       "(VariableDeclaration [(VariableDeclarator (ArrayPattern [(MemberExpression (IdentifierReference 'a') "
       "(IdentifierName 'b'))] _) _ (IdentifierReference 'c'))] kind=1)",
       {"Member expression is not allowed in binding pattern"}},
      {"let [(a)] = b;", "", {"Parentheses are not allowed in this binding pattern"}},
      {"let [[a] = [1]] = b;", "", {}},
  };
  for (const Case& c : cases) check(c);
  Parsed r = parse("let [(a)] = b;");
  // The report points at the name at 6, not at the parenthesis before it.
  EXPECT_EQ(r.diagnostic_span(0), (Span{6, 7}));
}

TEST(BindingPatterns, UnexpectedTokenFails) {
  Parsed r = parse("var 1;");
  EXPECT_EQ(r.parts.ok, 0u);
  ASSERT_EQ(r.messages(), Messages{"Unexpected token '1' in binding pattern"});
  EXPECT_EQ(r.help(0), "Expected an identifier, array pattern ([a, b]), or object pattern ({a, b}).");
  EXPECT_EQ(r.diagnostic_span(0), (Span{4, 5}));
  // Inside brackets a bad element is described in the same words as for assignment patterns, with
  // `binding` in place of `assignment`; the message naming the token is for a declaration that
  // starts with something that cannot be a target.
  EXPECT_EQ(parse("let [a, 1] = b;").messages(), Messages{"Invalid element in binding pattern"});
  EXPECT_EQ(parse("let [a?.b] = c;").messages(), Messages{"Optional chaining is not allowed in binding pattern"});
  EXPECT_EQ(parse("let [a -= 1] = c;").messages(), Messages{"Invalid assignment operator in binding pattern"});
}

TEST(BindingPatterns, ParenthesizedParameters) {
  // One report is due for each parenthesized name: bare, with a default, and inside an array
  // pattern. The parse still succeeds, and the spans are the names at 12, 17 and 27.
  Parsed r = parse("function f((a), (b) = 1, [(c)] = d) {}");
  ASSERT_EQ(r.parts.ok, 1u);
  EXPECT_EQ(r.messages(), (Messages{"Parentheses are not allowed in this binding pattern",
                                    "Parentheses are not allowed in this binding pattern",
                                    "Parentheses are not allowed in this binding pattern"}));
  EXPECT_EQ(r.diagnostic_span(0), (Span{12, 13}));
  EXPECT_EQ(r.diagnostic_span(1), (Span{17, 18}));
  EXPECT_EQ(r.diagnostic_span(2), (Span{27, 28}));
}

TEST(BindingPatterns, RestParameterRules) {
  Parsed bad = parse("function f(...a, b) {}");
  EXPECT_EQ(bad.parts.ok, 0u);
  EXPECT_EQ(bad.messages(), Messages{"Rest parameter must be the last parameter"});
  // The span takes in the comma: the dots start at 11, `a` is at 14 and the comma at 15, so it
  // ends at 16. A parameter after the rest is fatal, while a lone trailing comma below is not.
  EXPECT_EQ(bad.diagnostic_span(0), (Span{11, 16}));
  Parsed trailing = parse("function f(...a,) {}");
  EXPECT_EQ(trailing.parts.ok, 1u);
  EXPECT_EQ(trailing.messages(), Messages{"A rest parameter cannot have a trailing comma"});
}

}  // namespace
}  // namespace ecma::test
