// The expression chain and the operator expressions: precedence,
// associativity, stop rules and the operator diagnostics.
#include <gtest/gtest.h>

#include "expr_helpers.h"

namespace ecma::test {
namespace {

// Parses short expression sources and compares a compact prefix form of the tree, in which `a - b
// - c` reads `(- (- a b) c)`, so grouping and associativity show directly. Tables of sources cover
// precedence, contextual names and assignment targets; a second table pins the operator
// diagnostics with their spans. Further tests read payload bytes, check where an expression must
// stop, and nest forms deeply enough to hit the depth limit. TypeScript's non-null operator has a
// group of its own at the end.
struct ShapeCase {
  const char* source;
  const char* shape;
};

// Any diagnostic replaces the tree with `diag: ` and the first message. A table entry that expects
// a tree therefore also demands a parse without reports, and one that expects `diag:` says nothing
// about the tree.
std::string shape_of(std::string_view src, Options o = {}) {
  Parsed p = parse(src, o);
  if (p.diagnostic_count()) return "diag: " + p.message(0);
  return first_expression(p);
}

TEST(ExprChain, PrecedenceAndAssociativity) {
  const ShapeCase cases[] = {
      {"a - b - c", "(- (- a b) c)"},
      {"a ** b ** c", "(** a (** b c))"},
      {"a = b = c", "(= a (= b c))"},
      {"a || b && c", "(|| a (&& b c))"},
      {"a + b * c", "(+ a (* b c))"},
      {"a * b + c", "(+ (* a b) c)"},
      {"a | b ^ c & d", "(| a (^ b (& c d)))"},
      {"a == b < c << d", "(== a (< b (<< c d)))"},
      {"a < b in c instanceof d", "(instanceof (in (< a b) c) d)"},
      {"a ? b : c ? d : e", "(? a b (? c d e))"},
      {"a, b, c", "(seq a b c)"},
      {"a = 1, b", "(seq (= a 1) b)"},
      {"2 ** -x", "(** 2 (- x))"},
      {"-x++", "(- (post++ x))"},
      {"++a.b", "(pre++ (. a b))"},
      {"typeof a.b(c)", "(typeof (call (. a b) c))"},
      {"!a || b", "(|| (! a) b)"},
      {"a += b -= c", "(+= a (-= b c))"},
      {"a ?\?= b", "(?\?= a b)"},
      {"(a) += 1", "(+= a 1)"},
      {"a.b -= 1", "(-= (. a b) 1)"},
      {"x ? y = 1 : z", "(? x (= y 1) z)"},
      {"a ?? b ?? c", "(?? (?? a b) c)"},
      {"void 0, delete a[b]", "(seq (void 0) (delete (.[] a b)))"},
      {"a++ + ++b", "(+ (post++ a) (pre++ b))"},
  };
  for (const ShapeCase& c : cases) EXPECT_EQ(shape_of(c.source), c.shape) << c.source;
}

TEST(ExprChain, StopRules) {
  // `a\n++b`: the postfix '++' needs the same line, so the statement ends
  // after `a` and `++b` is the next statement.
  Parsed p = parse("a\n++b");
  ASSERT_EQ(p.diagnostic_count(), 0u);
  ASSERT_EQ(p.statements().size(), 2u);
  EXPECT_EQ(Dumper(p)(p.statement(1)), "(pre++ b)");
  // After a closed expression only ',' or the low operators continue.
  EXPECT_EQ(shape_of("a++(b)"), "diag: Expected a semicolon or an implicit semicolon after a statement, but found '('");
  EXPECT_EQ(shape_of("-a.b"), "(- (. a b))");
  // An escaped `in` starting a line ends the expression; on the same line it
  // is the operator (its escape reported).
  Parsed escaped = parse("a \\u0069n b");
  // The tree is asked for directly, since `shape_of` would return the diagnostic in its place. The
  // report does not stop the parse, so both can be checked on one result.
  EXPECT_EQ(first_expression(escaped), "(in a b)");
  ASSERT_EQ(escaped.diagnostic_count(), 1u);
  EXPECT_EQ(escaped.message(0), "Keywords cannot contain escape characters");
  // In JavaScript '!' after an operand never continues it.
  EXPECT_EQ(shape_of("a ! b"), "diag: Expected a semicolon or an implicit semicolon after a statement, but found '!'");
}

TEST(ExprChain, ForHeadStopsAtIn) {
  Parsed p = parse("for (a in b);");
  ASSERT_EQ(p.diagnostic_count(), 0u);
  // Were `in` taken as an operator here, `a in b` would be one expression and the head would not
  // make a for-in loop.
  EXPECT_EQ(p.kind(p.statement(0)), NodeKind::ForInStatement);
  // Inside brackets and conditional consequents `in` is an operator again.
  Parsed q = parse("for (x = y ? a in b : c;;);");
  // The streamed message is evaluated only when the assertion fails, and then there is a
  // diagnostic to read.
  ASSERT_EQ(q.diagnostic_count(), 0u) << q.message(0);
  EXPECT_EQ(q.kind(q.statement(0)), NodeKind::ForStatement);
  Parsed r = parse("for (x of f(a in b));");
  EXPECT_EQ(r.diagnostic_count(), 0u);
}

TEST(ExprChain, SpansAndPayloadBytes) {
  Parsed p = parse("(a) = b + 1");
  ASSERT_EQ(p.diagnostic_count(), 0u);
  NodeId assign = p.get<node::ExpressionStatement>(p.statement(0)).expression;
  // The assignment starts at the parenthesis, at 0, although its left side is the bare identifier
  // with the parentheses taken off.
  EXPECT_EQ(p.span(assign), (Span{0, 11}));
  auto a = p.get<node::AssignmentExpression>(assign);
  EXPECT_EQ(p.kind(a.left), NodeKind::IdentifierReference);
  EXPECT_EQ(p.span(a.right), (Span{6, 11}));
  // Reads the raw payload to pin the layout: binary and assignment nodes keep the operator in byte
  // 8, update nodes in byte 4. Moving a field breaks these checks even if the typed accessors
  // still agree with each other.
  EXPECT_EQ(p.nodes().payload(a.right).b(8), uint8_t(BinaryOperator::Addition));

  Parsed q = parse("x >>>= 1; y &&= 2; z--");
  ASSERT_EQ(q.diagnostic_count(), 0u);
  auto op = [&](size_t i) {
    return q.nodes().payload(q.get<node::ExpressionStatement>(q.statement(i)).expression);
  };
  EXPECT_EQ(op(0).b(8), uint8_t(AssignmentOperator::ShiftRightZeroFillAssign));
  EXPECT_EQ(op(1).b(8), uint8_t(AssignmentOperator::LogicalAndAssign));
  EXPECT_EQ(op(2).b(4), uint8_t(UpdateOperator::Decrement));
  // Byte 5 is 0 for the postfix `z--`.
  EXPECT_EQ(op(2).b(5), 0);
  NodeId update = q.get<node::ExpressionStatement>(q.statement(2)).expression;
  // `z` is at 19 and the two minus signs at 20 and 21, so the span ends at 22.
  EXPECT_EQ(q.span(update), (Span{19, 22}));
}

struct DiagnosticCase {
  const char* source;
  const char* message;
  // Where the first diagnostic must lie, as half-open offsets into `source`.
  Span span;
  size_t count;  // diagnostics in all
};

TEST(ExprChain, OperatorDiagnostics) {
  const DiagnosticCase cases[] = {
      {"-x ** 2", "The left-hand side of '**' cannot be an unparenthesized unary expression", {0, 2}, 1},
      {"a ?? b || c", "Logical expressions and nullish coalescing cannot be mixed", {0, 11}, 1},
      {"a || b ?? c", "Logical expressions and nullish coalescing cannot be mixed", {0, 11}, 1},
      {"a && b ?? c", "Logical expressions and nullish coalescing cannot be mixed", {0, 11}, 1},
      {"a ?? b && c", "Logical expressions and nullish coalescing cannot be mixed", {0, 11}, 1},
      {"a?.b += 1", "Invalid assignment target", {0, 4}, 1},
      {"a?.b.c = 1", "Invalid assignment target", {0, 6}, 1},
      {"a.b?.c -= 1", "Invalid assignment target", {0, 6}, 1},
      {"f?.().a = 1", "Invalid assignment target", {0, 7}, 1},
      {"x = a ? b : enum", "'enum' is reserved and cannot be used as an identifier", {12, 16}, 1},
      {"f() += 1", "Invalid assignment target", {0, 3}, 1},
      {"[a] += 1", "Invalid assignment target", {0, 3}, 1},
      {"1++", "Invalid operand for increment/decrement operator", {0, 1}, 1},
      {"a?.b++", "Invalid operand for increment/decrement operator", {0, 4}, 1},
      {"++f()", "Invalid operand for increment/decrement operator", {2, 5}, 1},
      {"a.b => c", "Unexpected '=>'", {0, 3}, 1},
      {"c || (a) => b", "Unexpected '=>'", {0, 8}, 1},
      {"a ? b", "Expected ':' after conditional expression consequent, but found 'end of file'", {5, 5}, 1},
      {"a as T", "Unexpected token 'as' in expression", {2, 4}, 1},
  };
  for (const DiagnosticCase& c : cases) {
    Parsed p = parse(c.source);
    // An exact count guards against a second report for the same mistake, such as one for the
    // operand and another for the operator.
    ASSERT_EQ(p.diagnostic_count(), c.count) << c.source;
    EXPECT_EQ(p.message(0), c.message) << c.source;
    EXPECT_EQ(p.diagnostic_span(0), c.span) << c.source;
  }
  // Parentheses settle the grouping, so the same operators that are rejected above must pass
  // without a report.
  Parsed ok = parse("(a ?? b) || c; (-x) ** 2; a ?? (b || c)");
  EXPECT_EQ(ok.diagnostic_count(), 0u);
  Parsed help = parse("-x ** 2");
  EXPECT_EQ(help.help(0), "Add parentheses to make precedence explicit, for example `(-x) ** y` or `-(x ** y)`.");
  // The unary '**' diagnostic does not stop the parse.
  EXPECT_EQ(first_expression(help), "(** (- x) 2)");
}

TEST(ExprChain, UnexpectedTokens) {
  Parsed p = parse("a = )");
  ASSERT_EQ(p.diagnostic_count(), 1u);
  EXPECT_EQ(p.message(0), "Unexpected token ')'");
  EXPECT_EQ(p.help(0), "Expected an expression");
  // The span is the offending token at 4, not the assignment that lacks its right side.
  EXPECT_EQ(p.diagnostic_span(0), (Span{4, 5}));
  Parsed eof = parse("a +");
  ASSERT_EQ(eof.diagnostic_count(), 1u);
  EXPECT_EQ(eof.message(0), "Unexpected token 'end of file'");
}

TEST(ExprChain, ArrowsThroughTheLoop) {
  Parsed p = parse("x => y");
  ASSERT_EQ(p.diagnostic_count(), 0u);
  EXPECT_EQ(first_expression(p), "(arrow)");
  // Only ',' may follow an arrow function.
  EXPECT_EQ(shape_of("x => {} + 1"),
            "diag: Expected a semicolon or an implicit semicolon after a statement, but found '+'");
  // `async` becomes an arrow's prefix only if `=>` turns up; without it, `async(x)` is a call to a
  // function of that name.
  EXPECT_EQ(shape_of("async x => x"), "(arrow)");
  EXPECT_EQ(shape_of("async (x) => x"), "(arrow)");
  EXPECT_EQ(shape_of("async(x)"), "(call async x)");
  Parsed line = parse("async\n(x)");
  // A line break after `async` does not end the expression before `(`, so this is still one call.
  ASSERT_EQ(line.diagnostic_count(), 0u);
  EXPECT_EQ(first_expression(line), "(call async x)");
}

// Contextual words where the chain builds names itself (`new` callees, the
// operand entry) and member accesses as assignment targets: the same trees
// as through the general roads (their diagnostics are in the table above).
TEST(ExprChain, ContextualNamesAndMemberTargets) {
  // `of`, `type`, `async`, `let`, `set` and `undefined` are plain names here. In `new undefined.b`
  // the member access belongs to the callee. The last case is allowed because the parentheses
  // close the optional chain before `.c`, whereas `a?.b.c = 1` is rejected.
  const ShapeCase cases[] = {
      {"a === undefined", "(=== a undefined)"},
      {"x || of.y(z)", "(|| x (call (. of y) z))"},
      {"a = type", "(= a type)"},
      {"a + async", "(+ a async)"},
      {"new of(a)", "(new of a)"},
      {"new undefined.b", "(new (. undefined b))"},
      {"let + set", "(+ let set)"},
      {"a.b.c = d", "(= (. (. a b) c) d)"},
      {"a[b].c ||= d", "(||= (. (.[] a b) c) d)"},
      {"f().a += 1", "(+= (. (call f) a) 1)"},
      {"(a?.b).c = 1", "(= (. (paren (chain (?. a b))) c) 1)"},
  };
  for (const ShapeCase& c : cases) EXPECT_EQ(shape_of(c.source), c.shape) << c.source;
}

// Deep nesting ends with one fatal diagnostic instead of exhausting the
// native stack.
TEST(ExprChain, DeepNesting) {
  // Each form repeats its `open` part around a single `0`; prefix forms have nothing to close.
  // `f(1+` alternates calls with a binary operator, so the limit must also hold when two kinds of
  // nesting take turns.
  const struct {
    const char* open;
    const char* close;
  } forms[] = {{"(", ")"}, {"-", ""}, {"!", ""}, {"a[", "]"}, {"f(", ")"}, {"`${", "}`"}, {"new ", ""},
               {"typeof ", ""}, {"x = ", ""}, {"a ? ", " : b"}, {"[", "]"}, {"x => ", ""},
               {"({a: ", "})"}, {"async () => ", ""}, {"a?.[", "]"}, {"await ", ""}, {"f(1+", ")"}};
  for (auto f : forms) {
    for (size_t depth : {100000u, 1000000u}) {
      std::string src;
      src.reserve(depth * 8);
      for (size_t i = 0; i < depth; ++i) src += f.open;
      src += "0";
      for (size_t i = 0; i < depth; ++i) src += f.close;
      Parsed p = parse(src);
      ASSERT_GE(p.diagnostic_count(), 1u) << f.open;
      // Only the first message is checked, so running out of depth has to be reported before
      // anything else.
      EXPECT_EQ(p.message(0), "Nesting is too deep") << f.open;
    }
  }
}

}  // namespace
}  // namespace ecma::test

namespace ecma::test {
namespace {

// TypeScript continuations that need no type grammar: the non-null '!'.
TEST(ExprChainTs, NonNullAssertion) {
  Options ts{SourceType::Module, Lang::Ts};
  // The dump prints the non-null node as its bare kind without the operand, so `a!!` shows one tag
  // for two nested nodes. The span check below looks at the node behind the tag.
  const ShapeCase cases[] = {
      {"a!.b", "(. <TsNonNullExpression> b)"},
      {"a! += 1", "(+= <TsNonNullExpression> 1)"},
      {"a!++", "(post++ <TsNonNullExpression>)"},
      {"a!!", "<TsNonNullExpression>"},
  };
  for (const ShapeCase& c : cases) EXPECT_EQ(shape_of(c.source, ts), c.shape) << c.source;
  Parsed p = parse("a!.b", ts);
  NodeId member = p.get<node::ExpressionStatement>(p.statement(0)).expression;
  NodeId non_null = p.get<node::MemberExpression>(member).object;
  // The node includes its `!`: `a` at 0 and the mark at 1.
  EXPECT_EQ(p.span(non_null), (Span{0, 2}));
  // On a new line '!' is a prefix operator of the next statement.
  Parsed line = parse("a\n!b", ts);
  ASSERT_EQ(line.diagnostic_count(), 0u);
  ASSERT_EQ(line.statements().size(), 2u);
  EXPECT_EQ(Dumper(line)(line.statement(1)), "(! b)");
  // `x\nas` ends the expression before `as`.
  Parsed as = parse("x\nas", ts);
  EXPECT_EQ(as.diagnostic_count(), 0u);
  // The two statements are the names `x` and `as`; had `as` continued the first line, a type would
  // have had to follow it.
  EXPECT_EQ(as.statements().size(), 2u);
}

}  // namespace
}  // namespace ecma::test
