// The literal check: flags, the second pass for named groups, the checks
// after the parse and the one diagnostic.
#include "regex_cases.h"

namespace ecma::regex_test {
namespace {

TEST(RegexLiteral, Flags) {
  expect_cases({
      {"a", "", true},
      {"a", "dgimsuy", true},
      {"a", "dgimsvy", true},
      {"a", "gg", false},
      {"a", "uv", false},
      {"a", "vu", false},
      {"a", "x", false},
      {"a", "G", false},
      {"a", "g\xC3\xA9", false},
      {"a", "c", false},  // inside 'd'..'y' but no flag
      // The pattern is not looked at when the flags are invalid, and is
      // checked under them when they are valid.
      {"(", "gg", false},
      {"\\p{L}", "", true},
      {"\\p{L}", "u", true},
      {"\\p{l}", "u", false},
      // Flags as the lexer cuts them: escapes and letters outside the set.
      {".", "\\u0069", false},
      {".", "\\u{69}", false},
      {".", "ii", false},
      {"[a-z]", "z", false},
      {".", "a", false},
  });
}

TEST(RegexLiteral, WholePatternAndLeftOverText) {
  expect_cases({
      {")", "", false},
      {"a)", "", false},
      {"(", "", false},
      {"(a", "u", false},
      {"(a))", "", false},
      {"", "", true},
  });
}

TEST(RegexLiteral, Backreferences) {
  expect_cases({
      {"(a)\\2", "u", false},
      {"(a)\\2", "", true},
      {"\\1(a)", "u", true},
      {"\\1", "", true},
      {"\\1", "u", false},
      {"(a)\\1", "v", true},
      {"()\\1234567890123456789012345", "u", false},  // saturates, still past the count
      {"()\\1234567890123456789012345", "", true},
  });
}

TEST(RegexLiteral, NamedGroupsSecondPass) {
  expect_cases({
      {"\\k<a>", "", true},  // no group name anywhere: one pass, identity escape
      {"\\k", "", true},
      {"\\k<a>(?<b>x)", "", false},
      {"\\k<a>(?<a>x)", "", true},
      {"(?<a>x)\\k<a>", "", true},
      {"(?<a>x)\\k", "", false},
      {"(?<a>x)[\\k]", "", false},
      {"\\k<a>", "u", false},
      {"\\k<a>(?<a>x)", "u", true},
      {"(?<a>x)|(?<a>y)", "", true},
      {"(?<a>x)(?<a>y)", "", false},
  });
}

TEST(RegexLiteral, OneDiagnosticAtTheLiteralSpan) {
  EXPECT_FALSE(validate_regexp_literal("a(?<n>x)", "g", Span{3, 15}).has_value());
  // Several faults (bad class, bad quantifier, duplicate name, flags fine)
  // still give one diagnostic, and so do bad flags.
  for (auto [pattern, flags] : {std::pair<std::string_view, std::string_view>{"[z-a]a**(?<n>.)(?<n>.)", "u"},
                                {"a", "gg"}}) {
    auto d = validate_regexp_literal(pattern, flags, Span{3, 40});
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->message.view(), "Invalid regular expression literal");
    EXPECT_TRUE(d->message.is_static());
    EXPECT_FALSE(d->help.has_text());
    EXPECT_TRUE(d->labels.empty());
    EXPECT_EQ(d->start, 3u);
    EXPECT_EQ(d->end, 40u);
    EXPECT_EQ(d->kind, 0);
  }
}

}  // namespace
}  // namespace ecma::regex_test
