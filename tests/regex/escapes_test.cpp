// Character, identity and Unicode escapes, and group names.
#include "regex_cases.h"

namespace ecma::regex_test {
namespace {

TEST(RegexEscapes, UnicodeModeEscapes) {
  expect_cases({
      {"\\0", "u", true},
      {"\\00", "u", false},
      {"\\01", "u", false},
      {"\\0a", "u", true},
      {"\\8", "u", false},
      {"\\-", "u", false},
      {"[\\-]", "u", true},
      {"\\/", "u", true},
      {"\\]", "u", true},
      {"\\a", "u", false},
      {"\\x4", "u", false},
      {"\\x41", "u", true},
      {"\\u12", "u", false},
      {"\\u{}", "u", false},
      {"\\u{110000}", "u", false},
      {"\\u{10FFFF}", "u", true},
      {"\\u{000000041}", "u", true},
      {"\\u{41", "u", false},
      {"\\ud800", "u", true},         // a lone surrogate escape is a character
      {"\\ud800\\u0041", "u", true},  // not a trail: two characters
      {"\\cj\\cJ", "u", true},
      {"\\c1", "u", false},
      {"\\", "u", false},
      {"\\\xC3\xA9", "u", false},
  });
}

TEST(RegexEscapes, AnnexBEscapes) {
  expect_cases({
      {"\\a", "", true},
      {"\\x4", "", true},
      {"\\u12", "", true},
      {"\\u{41}", "", true},  // 'u', then a braced quantifier
      {"\\u{41", "", true},
      {"\\8", "", true},
      {"\\-", "", true},
      {"\\\xC3\xA9", "", true},
      {"\\", "", false},
      {"a\\", "", false},
      {"\\\n", "", false},
      {"\\\xE2\x80\xA9", "", false},
      {"[\\1-\\377]", "", true},
      {"[\\377-\\1]", "", false},
      {"[\\400-\\60]", "", true},  // \40 then '0'
      {"[\\x4-\\x3]", "", true},   // 'x','4','-','x','3'
      {"[\\cj-\\cJ]", "", true},
  });
}

TEST(RegexEscapes, GroupNames) {
  expect_mode_cases({
      {"(?<$x_1>a)", true, true, true},
      {"(?<\\u0061>a)", true, true, true},
      {"(?<\\u{61}>a)", true, true, true},
      {"(?<\\ud835\\udc9c>a)", true, true, true},
      {"(?<a\\u200Db>a)", true, true, true},
      {"(?<\xC3\xA9t\xC3\xA9>a)", true, true, true},
      {"(?<\xCD\xBA>a)", true, true, true},  // U+037A: ID_Start, not XID_Start
      {"(?<1a>a)", false, false, false},
      {"(?<a-b>a)", false, false, false},
      {"(?<\\ud800>a)", false, false, false},
      {"(?<a\\ud800>a)", false, false, false},
      {"(?<\\x61>a)", false, false, false},
      {"(?<>a)", false, false, false},
      {"(?<a", false, false, false},
      // The decoded and the plain spelling are one name.
      {"(?<a>x)(?<\\u0061>y)", false, false, false},
      {"(?<\\u{61}b>x)\\k<ab>", true, true, true},
      {"(?<ab>x)\\k<\\u0061b>", true, true, true},
      {"(?<ab>x)\\k<a>", false, false, false},
      {"\\k<a", true, false, false},  // no named group: identity escape 'k'
      {"(?<a>x)\\k<a", false, false, false},
  });
}

}  // namespace
}  // namespace ecma::regex_test
