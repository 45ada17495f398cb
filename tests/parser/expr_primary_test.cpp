// Primary expressions, literals, the regular-expression re-scan, and the
// cooking of strings and template elements.
#include <gtest/gtest.h>

#include <cstring>

#include "expr_helpers.h"

namespace ecma::test {
namespace {

// The statement at i must exist and be an expression statement, so callers with doubtful input
// check the statement count or the diagnostics first.
NodeId expression_of(const Parsed& p, size_t i = 0) {
  return p.get<node::ExpressionStatement>(p.statement(i)).expression;
}

// A string literal that starts a statement is a directive; read it as the
// right side of an assignment instead.
struct StringParse {
  // The literal holds offsets, not characters. They can be turned into text only through the parse
  // they came from, so the two are kept together.
  Parsed parsed;
  node::StringLiteral literal;
};
StringParse parse_string(std::string_view literal) {
  // The prefix is four characters long, so the literal starts at offset 4 and its content at 5.
  // The expected offsets in the string tests depend on this.
  StringParse r{parse("x = " + std::string(literal)), {}};
  // If nothing was parsed, the literal stays value-initialized; callers that care check the
  // diagnostic count before reading it.
  if (r.parsed.statements().empty()) return r;
  NodeId right = r.parsed.get<node::AssignmentExpression>(expression_of(r.parsed)).right;
  r.literal = r.parsed.get<node::StringLiteral>(right);
  return r;
}

TEST(ExprPrimary, KeywordLiterals) {
  Parsed p = parse("true; false; null; this; tru\\u0065");
  ASSERT_EQ(p.statements().size(), 5u);
  EXPECT_TRUE(p.get<node::BooleanLiteral>(expression_of(p, 0)).value);
  EXPECT_FALSE(p.get<node::BooleanLiteral>(expression_of(p, 1)).value);
  EXPECT_EQ(p.kind(expression_of(p, 2)), NodeKind::NullLiteral);
  EXPECT_EQ(p.kind(expression_of(p, 3)), NodeKind::ThisExpression);
  // An escaped keyword literal is still the literal, with the escape reported.
  EXPECT_EQ(p.kind(expression_of(p, 4)), NodeKind::BooleanLiteral);
  EXPECT_TRUE(p.get<node::BooleanLiteral>(expression_of(p, 4)).value);
  ASSERT_EQ(p.diagnostic_count(), 1u);
  EXPECT_EQ(p.message(0), "Keywords cannot contain escape characters");
  EXPECT_EQ(p.diagnostic_span(0), (Span{25, 34}));
}

TEST(ExprPrimary, NumericLiterals) {
  // 017 is legacy octal, 1 * 8 + 7 = 15, while 08 has a digit that is not octal and is read as
  // decimal. 1e400 overflows to infinity. 9007199254740993 is 2^53 + 1, which a double cannot
  // hold, and rounds to 2^53.
  const struct {
    const char* source;
    double value;
  } cases[] = {{"1.5", 1.5},       {"017", 15},  {"08", 8},           {"0x1F", 31},
               {"0b101", 5},       {"0o17", 15}, {"1_000_000", 1e6},  {"1e400", INFINITY},
               {".5", 0.5},        {"1.e5", 1e5}, {"9007199254740993", 9007199254740992.0}};
  for (auto c : cases) {
    Parsed p = parse(c.source);
    ASSERT_EQ(p.diagnostic_count(), 0u) << c.source;
    NodeId id = expression_of(p);
    ASSERT_EQ(p.kind(id), NodeKind::NumericLiteral) << c.source;
    auto n = p.get<node::NumericLiteral>(id);
    EXPECT_EQ(n.value, c.value) << c.source;
    EXPECT_EQ(n.raw_start, 0u);
    EXPECT_EQ(n.raw_end, std::strlen(c.source));
  }
  Parsed one = parse("1.5");
  const NodeData& d = one.nodes().payload(expression_of(one));
  // The double is split into two words, low half first: 1.5 has the bits 0x3FF8000000000000, so
  // w[0] is 0 and w[1] carries the upper half.
  EXPECT_EQ(d.w[0], 0u);
  EXPECT_EQ(d.w[1], 0x3FF80000u);
  Parsed big = parse("0x1Fn");
  auto b = big.get<node::BigIntLiteral>(expression_of(big));
  // The digits drop the n suffix but keep the 0x prefix, so a reader of this text must still
  // handle the radix.
  EXPECT_EQ(big.text(b.digits), "0x1F");
}

TEST(ExprPrimary, RegularExpressions) {
  // A slash inside a class does not end the literal, nor does an escaped one. In x = /=/ the
  // operand begins with the characters of the "/=" operator and must still become a pattern.
  // Pattern and flags are kept as written, with escapes undecoded.
  const struct {
    const char* source;
    const char* pattern;
    const char* flags;
  } cases[] = {{"/[/]/", "[/]", ""},        {"/a\\/b/g", "a\\/b", "g"}, {"x = /=/", "=", ""},
               {"/a/gimsuyd", "a", "gimsuyd"}, {"/a/\\u0067", "a", "\\u0067"}, {"f(/]/)", "]", ""}};
  for (auto c : cases) {
    Parsed p = parse(c.source);
    // The streamed message is evaluated only when the assertion fails, so message(0) is not asked
    // for when there is no diagnostic.
    ASSERT_EQ(p.diagnostic_count(), 0u) << c.source << ": " << p.message(0);
    NodeId re = NO_NODE;
    // The literal sits at different depths in these sources, so it is looked up by kind; each
    // source has just one.
    for (NodeId id = 0; id < p.nodes().size(); ++id)
      if (p.kind(id) == NodeKind::RegExpLiteral) re = id;
    ASSERT_NE(re, NO_NODE) << c.source;
    auto r = p.get<node::RegExpLiteral>(re);
    EXPECT_EQ(p.text(r.pattern), c.pattern) << c.source;
    EXPECT_EQ(p.text(r.flags), c.flags) << c.source;
    // This holds for empty flags too: their range must sit at the end of the literal, 5 for /[/]/,
    // and not be {0, 0}.
    EXPECT_EQ(p.span(re).end, r.flags.end);
    EXPECT_EQ(p.span(re).start + 1, r.pattern.start);
  }
  // A division stays a division.
  EXPECT_EQ(first_expression(parse("a / b / c")), "(/ (/ a b) c)");
}

TEST(ExprPrimary, RegularExpressionErrors) {
  // The span marks the token the literal began with, not the text up to the failure: one character
  // for "/", two for "/=". A backslash does not excuse a line break, and one at the very end of
  // the input leaves the literal unterminated.
  const struct {
    const char* source;
    const char* message;
    Span span;
  } cases[] = {{"/a\nb/", "Line terminator not allowed in regular expression literal", {0, 1}},
               {"/a\\\nb/", "Line terminator not allowed in regular expression literal", {0, 1}},
               {"x = /abc", "Unterminated regular expression literal", {4, 5}},
               {"x = /=abc", "Unterminated regular expression literal", {4, 6}},
               {"/a\\", "Unterminated regular expression literal", {0, 1}}};
  for (auto c : cases) {
    Parsed p = parse(c.source);
    ASSERT_EQ(p.diagnostic_count(), 1u) << c.source;
    EXPECT_EQ(p.message(0), c.message) << c.source;
    EXPECT_EQ(p.diagnostic_span(0), c.span) << c.source;
  }
}

TEST(ExprPrimary, RegexComments) {
  // A comment before the literal is anchored to the literal's start.
  Parsed p = parse("x = /* c */ /a/");
  ASSERT_EQ(p.diagnostic_count(), 0u);
  // A count of one also shows that scanning the slash again as a regular expression does not
  // record the comment twice.
  ASSERT_EQ(p.ast().comments.len, 1u);
  EXPECT_EQ(p.ast().comments.data[0].anchor, 12u);
}

TEST(ExprPrimary, Super) {
  Parsed ok = parse("function f() { super(x); super.x; super[x]; }");
  // Other complaints about super in a plain function are allowed here; only the one about a
  // missing call or property access must be absent.
  for (const std::string& m : ok.messages()) EXPECT_NE(m, "'super' must be followed by a call or property access");
  Parsed bad = parse("super;");
  ASSERT_GE(bad.diagnostic_count(), 1u);
  EXPECT_EQ(bad.message(0), "'super' must be followed by a call or property access");
  // The token after super is marked, here the semicolon at 5, while the node for super is still
  // built.
  EXPECT_EQ(bad.diagnostic_span(0), (Span{5, 6}));
  EXPECT_EQ(bad.kind(expression_of(bad)), NodeKind::Super);
}

TEST(ExprPrimary, PrivateNames) {
  Parsed alone = parse("#x");
  ASSERT_EQ(alone.diagnostic_count(), 1u);
  EXPECT_EQ(alone.message(0),
            "Private names are only valid in property accesses (`obj.#field`) or `in` expressions (`#field in obj`)");
  EXPECT_EQ(alone.diagnostic_span(0), (Span{0, 2}));
  // The same private name is accepted when "in" follows it, so the report depends on what comes
  // next.
  Parsed in = parse("#x in obj");
  EXPECT_EQ(in.diagnostic_count(), 0u);
  EXPECT_EQ(first_expression(in), "(in #x obj)");
}

// `async` reached through the primary dispatch (here the callee of `new`):
// spelled with escapes it is a valid name, and only the keyword of an async
// function is reported, exactly as at an ordinary operand.
TEST(ExprPrimary, EscapedAsyncInPrimaryPosition) {
  // The escaped word gives no diagnostic where it is a name and one where it introduces a
  // function. Both positions, after new and after "=", must agree.
  const struct {
    const char* source;
    const char* shape;
    size_t diagnostics;
  } cases[] = {
      {"new \\u0061sync;", "(new async)", 0},
      {"new \\u0061sync(x);", "(new async x)", 0},
      {"x = \\u0061sync;", "(= x async)", 0},
      {"new \\u0061sync function () {};", "(new (function))", 1},
      {"x = \\u0061sync function () {};", "(= x (function))", 1},
  };
  for (const auto& c : cases) {
    Parsed p = parse(c.source);
    EXPECT_EQ(first_expression(p), c.shape) << c.source;
    ASSERT_EQ(p.diagnostic_count(), c.diagnostics) << c.source;
    if (c.diagnostics) {
      EXPECT_EQ(p.message(0), "Keywords cannot contain escape characters") << c.source;
      Span s = p.diagnostic_span(0);
      // Cutting the source by the span shows that only the escaped word is marked, without the
      // function keyword after it.
      EXPECT_EQ(std::string_view(c.source).substr(s.start, s.end - s.start), "\\u0061sync") << c.source;
    }
  }
  // The name is the decoded text.
  Parsed n = parse("new \\u0061sync;");
  NodeId callee = n.get<node::NewExpression>(expression_of(n)).callee;
  EXPECT_EQ(n.text(n.get<node::IdentifierReference>(callee).name), "async");
}

TEST(ExprPrimary, UnexpectedTokenAtOperand) {
  Parsed p = parse("(]");
  // Only the first diagnostic is fixed here; the recovery from the unclosed parenthesis may add
  // more.
  ASSERT_GE(p.diagnostic_count(), 1u);
  EXPECT_EQ(p.message(0), "Unexpected token ']'");
  EXPECT_EQ(p.help(0), "Expected an expression");
  // '<' at an operand in plain JavaScript.
  Parsed lt = parse("<div/>");
  ASSERT_EQ(lt.diagnostic_count(), 1u);
  EXPECT_EQ(lt.message(0), "Unexpected token '<'");
}

// Cooked values: source ranges when nothing changes, interned texts when an
// escape or a line terminator had to be decoded.
TEST(ExprPrimary, StringCooking) {
  // The length is given separately because a cooked text may contain a zero byte, as for \08.
  // Octal escapes stop at 377, so \400 is \40, a space, followed by the digit 0. A surrogate pair
  // joins into one four-byte character, while a lone surrogate keeps its own three-byte form. An
  // escaped line break vanishes, and CR LF counts as one.
  const struct {
    const char* source;
    const char* cooked;
    size_t cooked_len;
  } cases[] = {
      {"'abc'", "abc", 3},
      {"'\\101'", "A", 1},
      {"'\\400'", " 0", 2},
      {"'\\08'", "\0" "8", 2},
      {"'\\xE9'", "\xC3\xA9", 2},
      {"'\\uD83D\\uDE00'", "\xF0\x9F\x98\x80", 4},
      {"'\\uD800'", "\xED\xA0\x80", 3},
      {"'a\\\nb'", "ab", 2},
      {"'\\n\\t\\''", "\n\t'", 3},
      {"'\\u{41}\\z'", "Az", 2},
      {"'\\1\\7\\47'", "\x01\x07'", 3},
      {"'\\377'", "\xC3\xBF", 2},
      {"'\\u{1F600}'", "\xF0\x9F\x98\x80", 4},
      {"'a\\\xE2\x80\xA8" "b'", "ab", 2},
      {"'\\\xC3\xA9'", "\xC3\xA9", 2},
      {"'\\\r\nx'", "x", 1},
  };
  for (auto c : cases) {
    StringParse p = parse_string(c.source);
    ASSERT_EQ(p.parsed.diagnostic_count(), 0u) << c.source;
    EXPECT_EQ(p.parsed.text(p.literal.value), std::string_view(c.cooked, c.cooked_len)) << c.source;
    EXPECT_EQ(p.literal.raw_start, 4u);
    EXPECT_EQ(p.literal.raw_end, 4 + std::strlen(c.source));
  }
  EXPECT_EQ(parse_string("'abc'").literal.value, (StringRef{5, 8}));  // a source range
  // A literal that cooks to nothing gets the range {0, 0} rather than an empty range inside the
  // source.
  EXPECT_EQ(parse_string("'\\\n'").literal.value, (StringRef{0, 0}));
  // The same cooked text twice is interned once.
  Parsed twice = parse("x = ['\\x41', '\\101']");
  ASSERT_EQ(twice.diagnostic_count(), 0u);
  auto array = twice.get<node::ArrayExpression>(twice.get<node::AssignmentExpression>(expression_of(twice)).right);
  auto items = twice.list(array.elements);
  ASSERT_EQ(items.size(), 2u);
  // This compares the ranges, not the texts: \x41 and \101 are both A, and equal ranges mean that
  // both literals share one stored copy.
  EXPECT_EQ(twice.get<node::StringLiteral>(items[0]).value, twice.get<node::StringLiteral>(items[1]).value);
  EXPECT_EQ(twice.ast().strings.extra.len, 1u);
}

}  // namespace
}  // namespace ecma::test
