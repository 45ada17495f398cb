// Deeply nested literals, parentheses, patterns, arrows and functions stop
// with one "Nesting is too deep" instead of exhausting the native stack.
#include <gtest/gtest.h>

#include <string>

#include "tests/parser/core_helpers.h"

namespace ecma::test {
namespace {

// Feeds the parser sources nested far past its depth limit and requires failure with a single
// fixed diagnostic, then sources 200 levels deep that must still convert to patterns without a
// report. The deep cases share this helper, which cuts a failing source to its first 40
// characters, since the whole text can run to megabytes.
void expect_too_deep(const std::string& src) {
  Parsed r = parse(src);
  EXPECT_EQ(r.parts.ok, 0u);
  ASSERT_EQ(r.diagnostic_count(), 1u) << src.substr(0, 40);
  EXPECT_EQ(r.message(0), "Nesting is too deep");
}

TEST(CoverNesting, DeepInputStopsCleanly) {
  // Longer units get a smaller share of `n`: the function forms repeat `n / 10` times, so 10000
  // levels is the shallowest depth here that has to be refused.
  for (size_t n : {size_t(100000), size_t(1000000)}) {
    expect_too_deep(nested("[", "", "]", n));
    expect_too_deep(nested("({a:", "1", "})", n / 4));
    expect_too_deep(nested("(", "a", ")", n));
    expect_too_deep(repeat("a => ", n) + "a");
    expect_too_deep(repeat("(a) => ", n) + "a");
    expect_too_deep(nested("function f(a = ", "b", ") {}", n / 10));
    expect_too_deep(nested("(function () {", "", "})", n / 10));
    expect_too_deep(nested("[", "a", "] = x", n / 2));
    expect_too_deep("let " + nested("[", "a", "]", n) + " = x;");
    expect_too_deep("function f(" + nested("{a:", "b", "}", n / 2) + ") {}");
  }
}

TEST(CoverNesting, ModerateDepthConvertsPatterns) {
  Parsed assign = parse(nested("[", "a", "]", 200) + " = x;");
  EXPECT_EQ(assign.parts.ok, 1u);
  EXPECT_EQ(assign.diagnostic_count(), 0u);
  Parsed binding = parse("let " + nested("{a:", "b", "}", 200) + " = x;");
  EXPECT_EQ(binding.parts.ok, 1u);
  EXPECT_EQ(binding.diagnostic_count(), 0u);
  Parsed arrow = parse("(" + nested("[", "a", "]", 200) + ") => a;");
  EXPECT_EQ(arrow.parts.ok, 1u);
  EXPECT_EQ(arrow.diagnostic_count(), 0u);
}

}  // namespace
}  // namespace ecma::test
