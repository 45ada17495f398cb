// Inputs that break naive validators: deep nesting (the native stack must not
// grow with it), many group names in deep alternatives (work must stay
// linear), ill-formed UTF-8, and patterns that end in the middle of a form
// (nothing may be read past the end; the pattern is copied into a buffer of
// exactly its size so that the sanitizer build sees any overread).
#include <cstring>
#include <memory>

#include "regex_cases.h"

namespace ecma::regex_test {
namespace {

bool valid_exact(std::string_view pattern, std::string_view flags) {
  auto buf = std::make_unique<char[]>(pattern.size() + 1);
  std::memcpy(buf.get() + 1, pattern.data(), pattern.size());
  // Data at the very end of the allocation; one byte of slack before it.
  return is_valid_regexp_literal(std::string_view(buf.get() + 1, pattern.size()), flags);
}

constexpr size_t kDeep = 500000;

TEST(RegexLimits, DeepGroupsAndLookarounds) {
  EXPECT_TRUE(is_valid_regexp_literal(repeat("(", kDeep) + "a" + repeat(")", kDeep), ""));
  EXPECT_TRUE(is_valid_regexp_literal(repeat("(?:", kDeep) + repeat(")", kDeep), "u"));
  EXPECT_TRUE(is_valid_regexp_literal(repeat("(?=", kDeep) + repeat(")", kDeep), ""));
  EXPECT_TRUE(is_valid_regexp_literal(repeat("(?<=a|", kDeep) + repeat(")", kDeep), "v"));
  EXPECT_FALSE(is_valid_regexp_literal(repeat("(", kDeep) + repeat(")", kDeep - 1), ""));
  EXPECT_FALSE(is_valid_regexp_literal(repeat("(", kDeep - 1) + repeat(")", kDeep), ""));
  // Backreferences within the (large) group count.
  EXPECT_TRUE(is_valid_regexp_literal(repeat("(", kDeep) + repeat(")", kDeep) + "\\500000", "u"));
  EXPECT_FALSE(is_valid_regexp_literal(repeat("(", kDeep) + repeat(")", kDeep) + "\\500001", "u"));
}

TEST(RegexLimits, DeepNestedClassSets) {
  EXPECT_TRUE(is_valid_regexp_literal(repeat("[", kDeep) + repeat("]", kDeep), "v"));
  EXPECT_TRUE(is_valid_regexp_literal(repeat("[a&&", kDeep) + "a" + repeat("]", kDeep), "v"));
  EXPECT_TRUE(is_valid_regexp_literal(repeat("[^[", kDeep) + repeat("]]", kDeep), "v"));
  EXPECT_FALSE(is_valid_regexp_literal(repeat("[", kDeep) + repeat("]", kDeep - 1), "v"));
  // Strings deep inside reach the negated outermost class.
  EXPECT_FALSE(is_valid_regexp_literal("[^" + repeat("[", kDeep) + "\\q{ab}" + repeat("]", kDeep) + "]", "v"));
  // Without v the inner '[' are characters and the first ']' ends the class.
  EXPECT_FALSE(is_valid_regexp_literal(repeat("[", 1000) + repeat("]", 1000), "u"));
}

TEST(RegexLimits, GroupNamesInDeepAlternatives) {
  const size_t depth = 10000, names = 10000;
  std::string alternatives;
  for (size_t i = 0; i < names; ++i) alternatives += (i ? "|(?<a" : "(?<a") + std::to_string(i) + ">x)";
  const std::string open = repeat("(?:", depth), close = repeat(")", depth);
  EXPECT_TRUE(is_valid_regexp_literal(open + alternatives + close, ""));
  EXPECT_TRUE(is_valid_regexp_literal(open + alternatives + close + "\\k<a9999>", ""));
  EXPECT_FALSE(is_valid_regexp_literal(open + alternatives + close + "(?<a5000>y)", "u"));
  // One name redefined in every alternative, deep down: no conflict.
  EXPECT_TRUE(is_valid_regexp_literal(open + repeat("(?<n>x)|", names) + "(?<n>y)" + close, "u"));
  // Many names deep in one branch, all redefined deep in a sibling branch of
  // the top Disjunction, then once more at the top.
  std::string defs;
  for (size_t i = 0; i < names; ++i) defs += "(?<b" + std::to_string(i) + ">x)";
  const std::string branches = open + defs + close + "|" + open + defs + close;
  EXPECT_TRUE(is_valid_regexp_literal(branches, ""));
  EXPECT_FALSE(is_valid_regexp_literal("(?:" + branches + ")(?<b77>z)", ""));
}

TEST(RegexLimits, IllFormedUtf8) {
  for (std::string_view bad : {"\x80", "a\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF0\x9F\x98",
                               "\xFF"}) {
    for (std::string_view wrap : {"%", "[%]", "\\%", "(?<%>x)", "[\\q{%}]", "\\p{%}"}) {
      std::string pattern(wrap);
      pattern.replace(pattern.find('%'), 1, bad);
      EXPECT_FALSE(valid_exact(pattern, "")) << pattern;
      EXPECT_FALSE(valid_exact(pattern, "v")) << pattern;
    }
  }
}

TEST(RegexLimits, TruncatedForms) {
  // Every prefix of forms that read ahead must decide without overreading.
  for (std::string_view whole : {"(?<name>x)\\k<name>", "a{12,34}?", "(?<=a)(?<!b)(?=c)(?!d)", "\\u{10FFFF}",
                                 "\\ud835\\udc9c", "\\x41\\cA\\0\\377", "[\\q{ab|c}&&\\p{gc=Lu}--[a-z]]",
                                 "\\p{Script_Extensions=Latn}", "(?i-m:a)", "[\\c_\\c1\\b\\-]",
                                 "\xF0\x9F\x98\x80[\xF0\x9F\x98\x80-\xF0\x9F\x98\x81]"}) {
    for (size_t n = 0; n <= whole.size(); ++n) {
      for (std::string_view flags : {"", "u", "v"}) (void)valid_exact(whole.substr(0, n), flags);
    }
  }
  SUCCEED();
}

TEST(RegexLimits, RandomPatternsStayInBounds) {
  // Seeded random texts over the bytes the grammar looks at, in every mode:
  // only memory safety and termination are checked here (the sanitizer build
  // reports any read past the exact-size buffer).
  static constexpr std::string_view kPieces[] = {
      "(", ")", "[", "]", "{", "}", "|", "\\", "^", "$", "*", "+", "?", ".", "-", "&", "!", ":", "=", "<", ">",
      ",", "0", "1", "7", "9", "a", "b", "c", "d", "k", "p", "P", "q", "u", "x", "B", "_", "L", "\xC3\xA9",
      "\xF0\x9F\x98\x80", "\xE2\x80\xA8", "\xC3", "(?<", "\\k<", "\\u{", "\\p{", "\\q{", "[^", "&&", "--"};
  uint64_t state = 0x5eed;
  auto next = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t(state >> 33);
  };
  uint32_t valid = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string pattern;
    for (uint32_t n = next() % 16; n > 0; --n) pattern += kPieces[next() % std::size(kPieces)];
    for (std::string_view flags : {"", "u", "v"}) valid += valid_exact(pattern, flags);
  }
  EXPECT_GT(valid, 0u);
}

}  // namespace
}  // namespace ecma::regex_test
