// Character classes: ClassRanges with the Annex B relaxations, and the
// class-set grammar of flag v.
#include "regex_cases.h"
#include "ecma_regex/regex_impl.h"

namespace ecma::regex_test {
namespace {

// The three flags after a pattern are whether it parses with no flag, with u and with v, so true,
// false, false marks an Annex B relaxation. In "[a--b]" the modes read different things: without v
// it is a range from 'a' (0x61) down to '-' (0x2D), which is out of order, while v reads a
// subtraction. "[\\p{L}-~]" passes without flags because \p is then a plain 'p' and the range runs
// from '}' (0x7D) to '~' (0x7E); under u a property escape cannot end a range.
TEST(RegexClasses, Ranges) {
  expect_mode_cases({
      {"[]", true, true, true},
      {"[^]", true, true, true},
      {"[", false, false, false},
      {"[a", false, false, false},
      {"[a-", false, false, false},
      {"[^", false, false, false},
      {"[a-]", true, true, false},
      {"[-a]", true, true, false},
      {"[a-z]", true, true, true},
      {"[z-a]", false, false, false},
      {"[a--b]", false, false, true},
      {"[\\d-z]", true, false, false},
      {"[a-\\d]", true, false, false},
      {"[\\d-\\w]", true, false, false},
      {"[\\-]", true, true, true},
      {"[\\B]", true, false, false},
      {"[\\b]", true, true, true},
      {"[a\nb]", false, false, false},
      {"[\\c1]", true, false, false},
      {"[\\c_]", true, false, false},
      {"[\\c*]", true, false, false},
      {"[\\cA]", true, true, true},
      {"[\\p{L}]", true, true, true},
      {"[\\p{L}-a]", false, false, false},  // Annex B: '}' to 'a' is out of order
      {"[\\p{L}-~]", true, false, false},
      {"[]]", true, false, false},  // Annex B: an empty class, then a literal ']'
  });
}

// Without u or v a class holds code units, so U+1F600 supplies two atoms and a range written after
// it starts at the trail DE00: up to DE00 is in order, up to DDFF is not. With u it is one code
// point, above FFFF, so the first pattern flips to an error.
TEST(RegexClasses, SurrogateSplitOutsideUnicodeMode) {
  // U+1F600 is D83D DE00 in code units.
  expect_cases({
      {"[\xF0\x9F\x98\x80-\\uFFFF]", "", true},
      {"[\xF0\x9F\x98\x80-\\uFFFF]", "u", false},
      {"[\xF0\x9F\x98\x80-\\uDE00]", "", true},
      {"[\xF0\x9F\x98\x80-\\uDDFF]", "", false},
      {"[\\uD83C-\xF0\x9F\x98\x80]", "", true},  // D83C <= D83D
      {"[\\uD83E-\xF0\x9F\x98\x80]", "", false},
      // The trail of a split right end is the left end of the next range.
      {"[a-\xF0\x9F\x98\x80-\\uDF00]", "", true},
      {"[a-\xF0\x9F\x98\x80-\\uDD00]", "", false},
      {"[\xF0\x9F\x98\x80-\xF0\x9F\x98\x81]", "u", true},
      {"[\xF0\x9F\x98\x81-\xF0\x9F\x98\x80]", "u", false},
  });
}

// One class level uses a single operator, and a range cannot be an operand unless nested:
// "[a-z&&b]" fails where "[[a-z]--[aeiou]]" passes. Negation needs single characters, so
// "[^\\q{a}]" passes, but "[^\\q{ab}]" and the empty string in "[^\\q{}]" do not.
TEST(RegexClasses, ClassSets) {
  expect_cases({
      {"[a&&b]", "v", true},
      {"[a--b]", "v", true},
      {"[\\w--\\d]", "v", true},
      {"[[a-z]--[aeiou]]", "v", true},
      {"[\\q{abc|d}]", "v", true},
      {"[a&b]", "v", true},
      {"[\\(]", "v", true},
      {"[\\&]", "v", true},
      {"[^\\q{a}]", "v", true},
      {"[a&&b&&c]", "v", true},
      {"[a--b--c]", "v", true},
      {"[[a]&&[b]]", "v", true},
      {"[a-z\\d[x]]", "v", true},
      {"[[]]", "v", true},
      {"[\\q{}]", "v", true},
      {"[a-z&&b]", "v", false},
      {"[a&&b--c]", "v", false},
      {"[a--b&&c]", "v", false},
      {"[a&&&b]", "v", false},
      {"[ab--c]", "v", false},
      {"[a!!b]", "v", false},
      {"[(]", "v", false},
      {"[a-]", "v", false},
      {"[^\\q{ab}]", "v", false},
      {"[^\\q{}]", "v", false},
      {"[a&&]", "v", false},
      {"[a&&b", "v", false},
      {"[a-\\q{b}]", "v", false},
      {"[z-a]", "v", false},
      {"[\\q{a]", "v", false},
      {"[a&&b-c]", "v", false},
      {"[[a]-b]", "v", false},
      {"[a\nb]", "v", false},
      {"[\\q{a\xE2\x80\xA8}]", "v", false},
  });
}

// Negation is refused according to what the operands may hold: a union counts if one operand has
// strings, an intersection only if both do, and a subtraction follows its left side. Hence
// RGI_Emoji&&ASCII can be negated and RGI_Emoji--ASCII cannot.
TEST(RegexClasses, StringsAndNegation) {
  expect_cases({
      {"[\\p{RGI_Emoji}]", "v", true},
      {"[^\\p{RGI_Emoji}]", "v", false},
      {"[^[\\p{RGI_Emoji}]]", "v", false},
      {"[^\\p{RGI_Emoji}&&\\p{ASCII}]", "v", true},
      {"[^\\p{RGI_Emoji}--\\p{ASCII}]", "v", false},
      {"[^\\p{ASCII}--\\p{RGI_Emoji}]", "v", true},
      {"[^a\\q{bc}]", "v", false},
      {"[^[^a]]", "v", true},
      {"[^[a\\q{bc}]&&a]", "v", true},
  });
}

}  // namespace
}  // namespace ecma::regex_test

namespace ecma::regex_test {
namespace {

// Checks the computed flag directly, where the negation cases see it only through acceptance. It
// comes from the operands' flags and not their contents: RGI_Emoji&&\q{ab} gives 1 although the
// two share no string.
TEST(RegexClasses, MayContainStrings) {
  using regex_detail::ClassAtomValue;
  using regex_detail::PatternParser;
  const regex_detail::RegexModes v{1, 1, 1};
  struct StringsCase {
    std::string_view text;
    int strings;  // -1: not one class
  };
  for (StringsCase c : std::initializer_list<StringsCase>{
           {"[a]", 0},
           {"[\\q{ab}]", 1},
           {"[\\q{a|b}]", 0},
           {"[\\q{}]", 1},
           {"[a\\q{bc}]", 1},
           {"[\\p{RGI_Emoji}&&a]", 0},
           {"[\\p{RGI_Emoji}&&\\q{ab}]", 1},
           {"[[\\q{ab}]--a]", 1},
           {"[a--[\\q{ab}]]", 0},
           {"[[[\\q{ab}]]]", 1},
           {"[]", 0},
           {"[a]b", -1},
           {"[a", -1},
       }) {
    ClassAtomValue value = PatternParser::parse_whole_class(c.text, v);
    // A negative count expects failure, either for text left after the closing bracket or for a
    // class that never closes.
    if (c.strings < 0) {
      EXPECT_TRUE(value.failed()) << c.text;
    } else {
      EXPECT_EQ(value.kind, ClassAtomValue::CLASS) << c.text;
      EXPECT_EQ(value.may_contain_strings, c.strings) << c.text;
    }
  }
}

}  // namespace
}  // namespace ecma::regex_test
