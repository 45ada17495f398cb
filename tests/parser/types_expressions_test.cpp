// TypeScript in expressions and declarations: type arguments after
// expressions, assertions, generic and return-typed arrows, annotations on
// JavaScript constructs, and the speculation machinery (memos, prescan,
// exact rewinds, the deep-nesting guard).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/parser/types_helpers.h"

namespace ecma::test {
namespace {

// Parses short TypeScript and Tsx sources and compares the printed tree and the full list of
// diagnostics with expected text. Table cases go through expect_expressions, which looks at the
// first statement and wants no messages. What the printed shape leaves out, such as an arrow's
// return type, is read afterwards from the node's block in the AST's extra data. The later tests
// drive a Parser by hand to check recorded positions and rewinds, then feed the parser generated
// input that is deeply nested or very long.
struct ExpressionCase {
  const char* source;
  const char* shape;
};

// The checks are EXPECT and not ASSERT, so one wrong case does not hide those after it. The source
// is streamed because the failing line number is the same for the whole table. Only the first
// statement is compared, so tests that care about where a statement ends count the statements
// themselves.
void expect_expressions(const std::vector<ExpressionCase>& cases, Lang lang = Lang::Ts) {
  for (const ExpressionCase& c : cases) {
    Parsed p = parse_lang(c.source, lang);
    EXPECT_EQ(first_statement_shape(p), c.shape) << c.source;
    EXPECT_EQ(p.messages(), Messages{}) << c.source;
  }
}

// What follows the closing '>' decides the reading. `f<T>(x)` is a call with type arguments, `f<T>
// y` falls back to two comparisons because an operand follows, and a bare `f<T>` stays an
// instantiation expression. A '>>' is either shared by two lists, as in `f<A<(x: T) => U>>(y)`, or
// kept whole as a shift, as in `a<b>>c`, where `b>>c` becomes the right side of the '<'.
TEST(TsExpressions, TypeArgumentsAfterExpressions) {
  expect_expressions({
      {"f<T>(x);", "(CallExpression f (TypeParameterInstantiation [T]))"},
      {"f<T> y;", "(BinaryExpression (BinaryExpression f T operator_=4) y operator_=6)"},
      {"f<T>;", "(InstantiationExpression f (TypeParameterInstantiation [T]))"},
      {"f<T>= x;", "(BinaryExpression (BinaryExpression f T operator_=4) x operator_=7)"},
      {"a<b>>c;", "(BinaryExpression a (BinaryExpression b c operator_=18) operator_=4)"},
      {"a < b > c;", "(BinaryExpression (BinaryExpression a b operator_=4) c operator_=6)"},
      {"new A<T>();", "(NewExpression [] A (TypeParameterInstantiation [T]))"},
      {"new A<T>;", "(NewExpression [] A (TypeParameterInstantiation [T]))"},
      {"f<T>`x`;", "(TaggedTemplateExpression f (TypeParameterInstantiation [T]) (TemplateLiteral [(TemplateElement :tail)] []))"},
      {"a?.b<T>();", "(ChainExpression (CallExpression (MemberExpression a b :optional) (TypeParameterInstantiation [T])))"},
      {"f<A<B<C>>>(x);",
       "(CallExpression f (TypeParameterInstantiation [(TypeReference A (TypeParameterInstantiation [(TypeReference B (TypeParameterInstantiation [C]))]))]))"},
      {"f<A<(x: T) => U>>(y);",
       "(CallExpression f (TypeParameterInstantiation [(TypeReference A (TypeParameterInstantiation [(FunctionType _ _ (FormalParameters [(FormalParameter x (TypeAnnotation T))] _ kind=3) (TypeAnnotation U))]))]))"},
      {"f<A<B>[], C | D<E>>(x);",
       "(CallExpression f (TypeParameterInstantiation [(ArrayType (TypeReference A (TypeParameterInstantiation [B]))) (UnionType [C (TypeReference D (TypeParameterInstantiation [E]))])]))"},
      {"f<<T>() => T>(x);",
       "(CallExpression f (TypeParameterInstantiation [(FunctionType (TypeParameterDeclaration [(TypeParameter T _ _)]) _ (FormalParameters [] _ kind=3) (TypeAnnotation T))]))"},
      {"x as T;", "(AsExpression x T)"},
      {"x satisfies T as U;", "(AsExpression (SatisfiesExpression x T) U)"},
      {"x!.y!;", "(NonNullExpression (MemberExpression (NonNullExpression x) y))"},
  });
  // After a line break an instantiation expression ends the statement.
  Parsed instantiation = parse_ts("f<T>\ny");
  // On one line `y` would be an operand and give the comparison `f<T> y` from the table. The line
  // break alone turns it into a second statement.
  EXPECT_EQ(first_statement_shape(instantiation), "(InstantiationExpression f (TypeParameterInstantiation [T]))");
  EXPECT_EQ(instantiation.statements().size(), 2u);
  Parsed member = parse_ts("a<b>?.c;");
  // A '?.' after the '>' does not send the parser back to comparisons. The type arguments are
  // accepted first and the access is then reported.
  EXPECT_EQ(member.messages(), Messages{"An instantiation expression cannot be followed by property access"});
}

// An assertion covers a unary operand with all its suffixes, so `<T>x.y(z)` wraps the whole call
// and `<T>x++` the update. Binary operators and `as` stay outside: `<T>x + y` adds y to the
// finished assertion.
TEST(TsExpressions, TypeAssertions) {
  expect_expressions({
      {"<T>x;", "(TypeAssertion T x)"},
      {"<T>x.y(z);", "(TypeAssertion T (CallExpression (MemberExpression x y) _))"},
      {"<T>x++;", "(TypeAssertion T (UpdateExpression x))"},
      {"<T>x!;", "(TypeAssertion T (NonNullExpression x))"},
      {"<T>x + y;", "(BinaryExpression (TypeAssertion T x) y operator_=8)"},
      {"<T>x as U;", "(AsExpression (TypeAssertion T x) U)"},
      {"<Array<T>>x;", "(TypeAssertion (TypeReference Array (TypeParameterInstantiation [T])) x)"},
  });
  Parsed assign = parse_ts("<T>x = y;");
  // The assignment is still built around the assertion, so the message is a recovery and does not
  // end the parse.
  EXPECT_EQ(first_statement_shape(assign), "(AssignmentExpression (TypeAssertion T x) y)");
  EXPECT_EQ(assign.messages(), Messages{"An unparenthesized type assertion cannot be an assignment target"});
  // The four characters `<T>x` run from 0 to 4 with the end excluded, so the report marks the
  // target and not the `=`.
  EXPECT_EQ(assign.diagnostic_span(0), (Span{0, 4}));
  EXPECT_EQ(assign.help(0), "Wrap the assertion in parentheses, for example `(x as T) = y`.");
  // Compound operators have to pass through the same target check as a plain `=`.
  EXPECT_EQ(parse_ts("<T>x += 1;").messages(), Messages{"An unparenthesized type assertion cannot be an assignment target"});
  // The inner list of `<Array<T>>x` above can take one '>' out of '>>', but the assertion's own
  // end is not split off that way, so the message names the whole token.
  EXPECT_EQ(parse_ts("<T>>x;").messages(), Messages{"Expected '>' to close a type assertion, but found '>>'"});
  EXPECT_EQ(parse_ts("<T x;").messages(), Messages{"Expected '>' to close a type assertion, but found 'x'"});
  // In Tsx the same text is an element, and a tag may take type arguments.
  Parsed tag = parse_lang("let a = <C<string> prop />;", Lang::Tsx);
  EXPECT_EQ(tag.messages(), Messages{});
  NodeId element = tag.get<node::VariableDeclarator>(first_declarator(tag)).init;
  // A tag's type arguments belong to the opening element, which is reached from the declarator's
  // initializer through the JsxElement.
  EXPECT_EQ(type_shape(tag, tag.get<node::JsxOpeningElement>(tag.get<node::JsxElement>(element).opening).type_arguments),
            "(TypeParameterInstantiation [string])");
  Parsed tsx = parse_lang("let a = <T>x</T>;", Lang::Tsx);
  EXPECT_EQ(tsx.messages(), Messages{});
  EXPECT_EQ(tsx.kind(tsx.get<node::VariableDeclarator>(first_declarator(tsx)).init), NodeKind::JsxElement);
}

// In `x ? (y) : z` the ':' belongs to the conditional, but in `x ? (y): T => z : w` it opens a
// return type, and this shows only at the `=>` further on. `<T>x` likewise starts like a generic
// arrow and has to end up as an assertion once no parameter list follows.
TEST(TsExpressions, GenericAndReturnTypedArrows) {
  expect_expressions({
      {"<T>(x: T) => x;",
       "(ArrowFunctionExpression (TypeParameterDeclaration [(TypeParameter T _ _)]) (FormalParameters [(FormalParameter x (TypeAnnotation T))] _ kind=2) :expression_body)"},
      {"<T,>(x) => x;",
       "(ArrowFunctionExpression (TypeParameterDeclaration [(TypeParameter T _ _)]) (FormalParameters [(FormalParameter x _)] _ kind=2) :expression_body)"},
      {"async <T>(x: T) => x;",
       "(ArrowFunctionExpression (TypeParameterDeclaration [(TypeParameter T _ _)]) (FormalParameters [(FormalParameter x (TypeAnnotation T))] _ kind=2) :expression_body :async)"},
      {"f(), <T>(x: T) => x;",
       "(SequenceExpression [(CallExpression f _) (ArrowFunctionExpression (TypeParameterDeclaration [(TypeParameter T _ _)]) (FormalParameters [(FormalParameter x (TypeAnnotation T))] _ kind=2) :expression_body)])"},
      {"(a: number, b?: string) => 0;",
       "(ArrowFunctionExpression _ (FormalParameters [(FormalParameter a (TypeAnnotation number)) (FormalParameter b (TypeAnnotation string) :optional)] _ kind=2) :expression_body)"},
      {"x ? (y) : z;", "(ConditionalExpression x (ParenthesizedExpression y) z)"},
      {"x ? (y): T => z : w;",
       "(ConditionalExpression x (ArrowFunctionExpression _ (FormalParameters [(FormalParameter y _)] _ kind=2) :expression_body) w)"},
      {"x ? <T>(y): T => z : w;",
       "(ConditionalExpression x (ArrowFunctionExpression (TypeParameterDeclaration [(TypeParameter T _ _)]) (FormalParameters [(FormalParameter y _)] _ kind=2) :expression_body) w)"},
      {"<T>x;", "(TypeAssertion T x)"},
  });
  // The return type sits in the arrow's block.
  Parsed typed = parse_ts("(a): string => a;");
  // The printed arrow has no return type, so the test walks from the statement to its expression
  // to the arrow, then reads the block that the arrow refers to out of extra_data.
  auto arrow = typed.get<node::ArrowFunctionExpression>(typed.get<node::ExpressionStatement>(typed.statement(0)).expression);
  auto block = node::ArrowFunctionExpressionBlock::read(typed.ast().extra_data, arrow.block);
  EXPECT_EQ(type_shape(typed, block.return_type), "(TypeAnnotation string)");
  // The annotation commits the parser to an arrow. With `a: number` inside, the parentheses can no
  // longer be an expression, so the complaint is about the `=>` and not about the ':'.
  EXPECT_EQ(parse_ts("(a: number);").messages(), Messages{"Expected '=>' in arrow function, but found ';'"});
  // Where no arrow may stand, '<' is an assertion (so these fail).
  EXPECT_NE(parse_ts("a || <T>(x: T) => x;").messages(), Messages{});
  // Only the presence of some message is required, so the wording of this failure is free to
  // change.
  EXPECT_NE(parse_ts("void <T>() => 1;").messages(), Messages{});
  // `return` takes a full expression, so an arrow may stand here, unlike after `||` or `void`.
  Parsed returned = parse_ts("function f() { return <T>(x: T) => x; }");
  EXPECT_EQ(returned.messages(), Messages{});
}

TEST(TsExpressions, AnnotationsOnJavaScriptConstructs) {
  struct Case {
    const char* source;
    const char* shape;
  };
  // For the first source the shape shows only the name and the type parameters. Its `this`,
  // optional and rest parameters and its `asserts` return type are covered here just by the empty
  // message list.
  for (const Case& c : std::vector<Case>{
           {"function f<T extends U = V>(this: X, a?: T, ...r: T[]): asserts a is T {}",
            "(Function f (TypeParameterDeclaration [(TypeParameter T U V)]))"},
           {"let x!: number;", "(VariableDeclaration [(VariableDeclarator x (TypeAnnotation number) _ :definite)] kind=1)"},
           {"try {} catch (e: unknown) {}",
            "(TryStatement (BlockStatement []) (CatchClause e (TypeAnnotation unknown) (BlockStatement [])) _)"},
       }) {
    Parsed p = parse_ts(c.source);
    EXPECT_EQ(first_statement_shape(p), c.shape) << c.source;
    EXPECT_EQ(p.messages(), Messages{}) << c.source;
  }
  // Return types and predicates.
  Parsed predicate = parse_ts("function f(): x is string {}");
  auto f = predicate.get<node::Function>(predicate.statement(0));
  auto fb = node::FunctionBlock::read(predicate.ast().extra_data, f.block);
  EXPECT_EQ(type_shape(predicate, fb.return_type), "(TypeAnnotation (TypePredicate x (TypeAnnotation string)))");
  NodeId pred = predicate.get<node::TsTypeAnnotation>(fb.return_type).type;
  NodeId pred_type = predicate.get<node::TsTypePredicate>(pred).type_annotation;
  // The annotation inside a predicate has no ':' of its own, so its span must start at the type.
  // In `function f(): x is string {}` the word `string` runs from 19 to 25.
  EXPECT_EQ(predicate.span(pred_type), (Span{19, 25}));
  // `asserts` is a modifier only when a parameter name comes after it. In `asserts is string` it
  // is itself the parameter and the flag is absent. In `asserts x` the flag is set and no type
  // follows, which prints as `_`.
  for (auto [source, shape] : std::vector<std::pair<const char*, const char*>>{
           {"function f(): asserts is string {}", "(TypeAnnotation (TypePredicate asserts (TypeAnnotation string)))"},
           {"function f(): asserts x is string {}", "(TypeAnnotation (TypePredicate x (TypeAnnotation string) :asserts))"},
           {"function f(): asserts x {}", "(TypeAnnotation (TypePredicate x _ :asserts))"},
           {"function f(): this is T {}", "(TypeAnnotation (TypePredicate this (TypeAnnotation T)))"},
       }) {
    Parsed p = parse_ts(source);
    auto fn = p.get<node::Function>(p.statement(0));
    auto block = node::FunctionBlock::read(p.ast().extra_data, fn.block);
    EXPECT_EQ(type_shape(p, block.return_type), shape) << source;
  }
  // 'is' on the next line ends the return type (a body-less overload here).
  Parsed next_line = parse_ts("function f(): x\nis;");
  // The two statements are the overload `function f(): x` and the expression `is;`. Had `is` been
  // taken as a predicate, the ';' would have stood where its type belongs.
  EXPECT_EQ(next_line.statements().size(), 2u);
  EXPECT_EQ(next_line.kind(next_line.statement(0)), NodeKind::TsFunction);
  // No predicate in a variable annotation: 'is' is left for the caller.
  EXPECT_EQ(parse_ts("let v: x is string;").messages(),
            Messages{"Expected a semicolon or an implicit semicolon after a statement, but found 'is'"});
  // Type parameters of object-literal methods.
  Parsed method = parse_ts("({ m<T>(x: T): T { return x; } });");
  // The tree is not compared. The case shows only that a '<' after a method name opens type
  // parameters without a complaint.
  EXPECT_EQ(method.messages(), Messages{});
}

TEST(TsExpressions, TypeParameterLists) {
  Parsed empty = parse_ts("function f<>() {}");
  EXPECT_EQ(empty.messages(), Messages{"A type parameter list cannot be empty"});
  // The report sits on the '>' at 11, where a parameter was due, and not on the '<' at 10.
  EXPECT_EQ(empty.diagnostic_span(0), (Span{11, 12}));
  EXPECT_EQ(parse_ts("function f<T,>() {}").messages(), Messages{});
  // `in` and `out` are modifiers only if a name follows, so the last two entries are parameters
  // with those names. A misplaced or repeated modifier is reported but still sets its flag: X ends
  // up with both, Y with `in`, and the list is parsed to its end.
  Parsed modifiers = parse_ts("function f<in T, out U, in out V, const W, out in X, in in Y, out, in>() {}");
  EXPECT_EQ(first_statement_shape(modifiers),
            "(Function f (TypeParameterDeclaration [(TypeParameter T _ _ :in) (TypeParameter U _ _ :out) (TypeParameter V _ _ :in :out) (TypeParameter W _ _ :const_) (TypeParameter X _ _ :in :out) (TypeParameter Y _ _ :in) (TypeParameter out _ _) (TypeParameter in _ _)]))");
  // The messages come in source order, from X, then Y, then the last entry. `in` is a reserved
  // word and `out` is not, so only one of the two names is reported.
  EXPECT_EQ(modifiers.messages(),
            (Messages{"'in' modifier must precede 'out' modifier.", "Duplicate 'in' modifier on type parameter",
                      "'in' is reserved and cannot be used as a binding identifier"}));
  // A modifier needs its name on the same line.
  EXPECT_EQ(parse_ts("function f<in\nT>() {}").messages(),
            (Messages{"'in' is reserved and cannot be used as a binding identifier",
                      "Expected '>' to close a type parameter list, but found 'T'"}));
  Parsed conditional_default = parse_ts("function f<T = A extends B ? C : D>() {}");
  EXPECT_EQ(conditional_default.messages(), Messages{});
}

// ---- Speculation --------------------------------------------------------------------------

TEST(TsSpeculation, RewindsAreExact) {
  // A rejected reading leaves the tree the JavaScript parse builds.
  for (const char* s : {"a < b > c;", "a < b >= c;", "a < (b) > c;", "x ? (y) : z;", "a<b<c;", "f(a < b, c > d);"}) {
    // Both modes read the same text. The JavaScript parse can serve as the reference because none
    // of these sources turns out to hold type syntax.
    Parsed ts = parse_ts(s);
    Parsed js = parse(s);
    EXPECT_EQ(dump_statements(ts), dump_statements(js)) << s;
    // A node left by a rejected reading need not hang on any statement, so the dumps could agree
    // without the rewind being exact. The length of the node store shows such leftovers.
    EXPECT_EQ(ts.nodes().len, js.nodes().len) << s;
    EXPECT_EQ(ts.messages(), js.messages()) << s;
  }
  // A lexer error that a rewind removed still explains the failure.
  EXPECT_EQ(parse_ts("let x: ([a]) 'abc").messages(), Messages{"Unterminated string literal"});
}

TEST(TsSpeculation, MemoAndPrescan) {
  Arena arena;
  std::string src = "a < b; c;";
  Parser p = primed_parser(arena, src, Options{SourceType::Module, Lang::Ts});
  // The parser starts on `a`, so one step lands on the '<' at offset 2, where the prescan has to
  // begin. ASSERT is used because the checks below depend on that position.
  ASSERT_TRUE(p.bump_token());  // at '<'
  EXPECT_FALSE(p.prescan_type_arguments());  // ';' outside brackets
  // Answers are stored under the source offset of the '<', here 2.
  EXPECT_TRUE(p.type_argument_no_positions.contains(2));
  EXPECT_EQ(p.token.start, 2u);  // the lexer is where it was

  std::string nested = "a < b < c > > (d);";
  Parser q = primed_parser(arena, nested, Options{SourceType::Module, Lang::Ts});
  ASSERT_TRUE(q.bump_token());
  EXPECT_TRUE(q.prescan_type_arguments());
  EXPECT_TRUE(q.type_argument_yes_positions.contains(2));
  // The prescan was asked about the '<' at 2 but settles the one at 6 on the way. The '>' tokens
  // at 10 and 12 close them in that order, inner first.
  EXPECT_TRUE(q.type_argument_yes_positions.contains(6));

  // In Tsx a '<' inside brackets settles the question at once.
  std::string tsx = "a < (b < c);";
  Parser t = primed_parser(arena, tsx, Options{SourceType::Module, Lang::Tsx});
  ASSERT_TRUE(t.bump_token());
  // A yes is only leave to make the full attempt. This text has no '>' at all, so it cannot hold a
  // type argument list, and the prescan still answers true.
  EXPECT_TRUE(t.prescan_type_arguments());

  // A failed attempt is remembered: the second try answers at once.
  std::string cmp = "f < T > y;";
  Parser m = primed_parser(arena, cmp, Options{SourceType::Module, Lang::Ts});
  ASSERT_TRUE(m.bump_token());
  const uint32_t nodes = m.ast.nodes.len;
  // `< T >` reads as a list until the `y` after it. Result 0 says that no list was taken, and the
  // node count below must then be back at its old value.
  EXPECT_EQ(m.try_type_arguments_after_expression().result, 0);
  EXPECT_EQ(m.ast.nodes.len, nodes);
  // The key is computed after the failed attempt, so the lookup can hit only if the rewind
  // restored the state from which the key is made.
  EXPECT_TRUE(m.speculation_memo_failed(m.speculation_memo_key(),
                                        Parser::SpeculationFailure::TYPE_ARGUMENTS_AFTER_EXPRESSION));
  EXPECT_EQ(m.try_type_arguments_after_expression().result, 0);
}

TEST(TsSpeculation, FunctionTypeLookahead) {
  struct Case {
    const char* type;
    bool function;
  };
  // The start of the text does not settle these. `([a])[]` is an array of a parenthesized tuple
  // while `([a]) => U` is a function with a pattern parameter, and the two differ only after the
  // ')'.
  for (const Case& c : std::vector<Case>{{"() => T", true},      {"(...a) => T", true}, {"(string)", false},
                                         {"(a: T) => U", true},  {"(a, b) => U", true}, {"(a?) => U", true},
                                         {"(a = 1) => U", true}, {"(a)", false},        {"([a]) => U", true},
                                         {"({ a }: T) => U", true}, {"([a])[]", false}, {"({ a = 1 }) => U", true},
                                         {"(this) => U", true}}) {
    AnnotatedType a = annotation_of(c.type);
    // With a start of 0, rfind can match only at index 0, so this is a prefix test. A function
    // type deeper in the shape does not count.
    EXPECT_EQ(a.shape.rfind("(FunctionType", 0) == 0, c.function) << c.type << " " << a.shape;
    EXPECT_EQ(a.messages, Messages{}) << c.type;
  }
  // The lookahead leaves no trace behind.
  EXPECT_EQ(annotation_of("([a])[]").parsed.nodes().len, annotation_of("[a][]").parsed.nodes().len + 1);
}

// Type assertions whose parenthesized types open object patterns with
// computed keys nest one function-type lookahead inside the key of the next.
// Keys that fail, or succeed with an error, were parsed again by every
// lookahead (twice the work per level): found by fuzzing as a hang at 40
// levels. They are remembered now, and the results are those of the long way.
TEST(TsSpeculation, NestedLookaheadsOverKeysStayLinear) {
  auto repeat = [](const char* s, int k) {
    std::string r;
    for (int i = 0; i < k; ++i) r += s;
    return r;
  };
  // At twice the work per level, 60 levels would need about 2^60 steps, so a lost memo shows as a
  // test that does not end. The depth also stays under the nesting guard, as the ordinary messages
  // below show.
  const int n = 60;
  // The text stops inside the innermost key, so no level can complete its key.
  Parsed open = parse_lang(repeat("<({ [", n), Lang::Ts);
  ASSERT_GT(open.diagnostic_count(), 0u);
  EXPECT_EQ(open.message(0), "Unexpected token 'end of file'");
  Parsed closed = parse_lang(repeat("<({ [", n) + "({a = 1})" + repeat("]: y })>z", n), Lang::Ts);
  // The key `({a = 1})` parses but leaves an error behind. However many lookaheads pass over it,
  // the error must reach the list once, hence the exact count.
  ASSERT_EQ(closed.diagnostic_count(), 1u);
  EXPECT_EQ(closed.message(0), "Shorthand property cannot have a default value in object expression");
  // `[x,` fails in a third way: the key begins like an index signature and then lacks the ':'
  // after its parameter name.
  Parsed comma = parse_lang(repeat("<({ [", n) + "x," + repeat("]: y })>z", n), Lang::Ts);
  ASSERT_GT(comma.diagnostic_count(), 0u);
  EXPECT_EQ(comma.message(0), "Expected ':' after index signature parameter name, but found ','");
}

TEST(TsSpeculation, DeepNesting) {
  // Without the guard, 100,000 nested calls could use up the call stack and crash the whole test
  // program instead of failing one case.
  constexpr int n = 100000;
  auto repeat = [](const char* s, int k) {
    std::string r;
    for (int i = 0; i < k; ++i) r += s;
    return r;
  };
  const Messages too_deep{"Nesting is too deep"};
  // The strings nest different constructs, and some put the depth where the parser has to try a
  // reading first, such as `f<[[…` and `x ? (y): ((…`. There the guard's error has to survive the
  // rewind and not give way to another message.
  for (const std::string& s : {"let x: " + repeat("Array<", n) + "T" + repeat(">", n) + ";",
                               "let x: " + repeat("[", n) + repeat("]", n) + ";",
                               "let x: " + repeat("(", n) + "T" + repeat(")", n) + ";",
                               "let x: " + repeat("A extends B ? ", n) + "C" + repeat(" : D", n) + ";",
                               "let x: " + repeat("{ a: ", n) + "T" + repeat(" }", n) + ";",
                               "let x: " + repeat("{ [K in ", n) + "T" + repeat("]: V }", n) + ";",
                               "let x: " + repeat("`${", n) + "T" + repeat("}`", n) + ";",
                               "f<" + repeat("[", n) + repeat("]", n) + ">(x);",
                               "let x: (" + repeat("[", n) + repeat("]", n) + ") => T;",
                               "let x: infer U extends " + repeat("(", n) + "T" + repeat(")", n) + ";",
                               "x ? (y): " + repeat("(", n) + "T" + repeat(")", n) + " => z : w;",
                               "let x: " + repeat("(a: ", n) + "T" + repeat(") => T", n) + ";",
                               "<T>(x: " + repeat("(", n) + "T" + repeat(")", n) + ") => x;"}) {
    Parsed p = parse_ts(s);
    // Only 30 characters are printed because the `Array<` input alone is about 700,000 characters
    // long.
    EXPECT_EQ(p.parts.ok, 0u) << s.substr(0, 30);
    // Exactly one message is allowed, so the levels left on the way out must not add their own
    // 'Expected a type'.
    EXPECT_EQ(p.messages(), too_deep) << s.substr(0, 30);
  }
  // Loops and the explicit frame stack take any length.
  std::string unions = "let x: A";
  // This gives 100,001 members side by side, which is length and not depth.
  for (int i = 0; i < n; ++i) unions += " | A";
  // `f<A<A<…` is accepted at the same depth at which the `Array<` annotation above is refused. In
  // the last two inputs each '<' could open a list, so a fresh scan to the end for each of them
  // would cost quadratic time.
  for (const std::string& s : {"let x: T" + repeat("[]", n) + ";", unions + ";",
                               "f<" + repeat("A<", n) + "T" + repeat(">", n) + ">(x);", "a" + repeat("<b", n) + ";",
                               "a" + repeat(" < b > c", n) + ";"}) {
    Parsed p = parse_ts(s);
    EXPECT_EQ(p.parts.ok, 1u) << s.substr(0, 30);
    EXPECT_EQ(p.messages(), Messages{}) << s.substr(0, 30);
  }
}

}  // namespace
}  // namespace ecma::test
