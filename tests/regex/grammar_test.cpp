// Disjunctions, assertions, quantifiers, groups, modifiers and group-name
// conflicts across alternatives.
#include "regex_cases.h"

namespace ecma::regex_test {
namespace {

// Bounds must compare by value at any length. Leading zeros do not count, so {001,1} is 1 to 1 and
// {0010,9} is 10 to 9, which is out of order.
TEST(RegexGrammar, QuantifierBounds) {
  // 25 digits overflow a 64-bit integer, which holds at most 20, so a bound that wrapped around
  // could reverse the outcome of the two patterns built from this.
  const std::string digits25 = "1234567890123456789012345";
  const std::string big_max = "a{1," + digits25 + "}";
  const std::string big_min = "a{" + digits25 + ",1}";
  expect_mode_cases({
      {"a{2,1}", false, false, false},
      {"a{1,2}", true, true, true},
      {"a{1}", true, true, true},
      {"a{1,}", true, true, true},
      {"a{001,1}", true, true, true},
      {"a{0010,9}", false, false, false},
      {big_max, true, true, true},
      {big_min, false, false, false},
      {"a{2}?", true, true, true},
      {"a*?", true, true, true},
      {"a**", false, false, false},
      {"a*??", false, false, false},
      {"a{1}{2}", false, false, false},
  });
}

// Without flags a brace is literal only while it does not form a complete quantifier. "a{1" and
// "a{,5}" are therefore plain text, but "{1}" is a quantifier with nothing to repeat and fails in
// every mode. A literal brace can itself be repeated, as in "{*".
TEST(RegexGrammar, AnnexBBraces) {
  expect_mode_cases({
      {"{", true, false, false},
      {"}", true, false, false},
      {"]", true, false, false},
      {"a{", true, false, false},
      {"a{1", true, false, false},
      {"a{1,", true, false, false},
      {"a{,5}", true, false, false},
      {"x{1,2", true, false, false},
      {"{1}", false, false, false},
      {"a|{1}", false, false, false},
      {"^{1}", false, false, false},
      {"{a}", true, false, false},
      {"a{1}*", false, false, false},
      {"*", false, false, false},
      {"a|*", false, false, false},
      {"{*", true, false, false},
      {"}?", true, false, false},
      {"(?!.){0,}?", true, false, false},
  });
}

// Annex B makes only lookaheads quantifiable; lookbehinds, \b, \B, ^ and $ refuse a quantifier
// even without flags.
TEST(RegexGrammar, Assertions) {
  expect_mode_cases({
      {"(?=a)*", true, false, false},
      {"(?!a){2}", true, false, false},
      {"(?<=a)*", false, false, false},
      {"(?<!a)+", false, false, false},
      {"\\b*", false, false, false},
      {"\\B{1}", false, false, false},
      {"^*", false, false, false},
      {"$+", false, false, false},
      {"^a$|\\bb\\B", true, true, true},
      {"(?<=a)b(?<!c)", true, true, true},
      {"(?=a", false, false, false},
      {"\\b{", true, false, false},  // Annex B: a literal brace after the assertion
  });
}

// Either side of the modifier hyphen may be empty but not both, so "(?ims-:a)" passes and "(?-:a)"
// fails. A letter may occur once across both sides, which rejects "ii" and "i-i" alike, and the
// colon is required.
TEST(RegexGrammar, GroupsAndModifiers) {
  expect_mode_cases({
      {"()", true, true, true},
      {"(?:)", true, true, true},
      {"a||b", true, true, true},
      {"(?i:a)", true, true, true},
      {"(?-i:a)", true, true, true},
      {"(?i-m:a)", true, true, true},
      {"(?ims-:a)", true, true, true},
      {"(?-:a)", false, false, false},
      {"(?ii:a)", false, false, false},
      {"(?i-i:a)", false, false, false},
      {"(?i)a", false, false, false},
      {"(?x:a)", false, false, false},
      {"(?", false, false, false},
      {"(?<a>x)+", true, true, true},
      {"(?<a-b>x)", false, false, false},
      {"(?<>x)", false, false, false},
  });
}

// Raw line terminators are refused in every mode. The first literal is split before "b" because a
// hex escape takes every hex digit that follows, and \xA8b would be one oversized escape.
TEST(RegexGrammar, PatternCharacters) {
  expect_mode_cases({
      {"a\xE2\x80\xA8" "b", false, false, false},  // U+2028
      {"a\nb", false, false, false},
      {"\xC3\xA9\xF0\x9F\x98\x80.", true, true, true},
      {"\\c1", true, false, false},
      {"\\cA*", true, true, true},
      {"\\c", true, false, false},
  });
}

// A name may repeat only if its groups sit in different alternatives of some disjunction, so that
// both cannot take part in one match. In "((?<a>x)|(?<a>y))(?<a>z)" the first two are exclusive,
// but the third follows either of them and conflicts. A reference is not bound by this: \k<a> may
// name a group from another alternative.
TEST(RegexGrammar, GroupNameConflicts) {
  expect_cases({
      {"(?<a>x)(?<a>y)", "", false},
      {"(?<a>x)|(?<a>y)", "", true},
      {"(?:(?<a>x)|y)|(?<a>z)", "", true},
      {"((?<a>x)|(?<a>y))(?<a>z)", "", false},
      {"(?<a>x)(?:(?<a>y)|z)", "", false},
      {"(?:(?<a>x))(?:(?<a>y))", "u", false},
      {"(?:(?<a>x))|(?:(?<a>y))", "u", true},
      {"(?<a>(?<a>x))", "", false},
      {"(?<a>x)|(?<a>y)|(?<a>z)", "", true},
      {"(?:(?<a>x)|(?<a>y))|(?:(?<a>z)|(?<a>w))", "", true},
      // Compared with the latest definition only.
      {"(?:(?<a>x)|(?<a>y)(?<b>p))|(?<b>q)(?<a>z)", "", true},
      {"(?<a>x)|(?:(?<a>y)|z)(?<a>w)", "", false},
      {"(?<a>.)|\\k<a>", "u", true},
  });
}

}  // namespace
}  // namespace ecma::regex_test
