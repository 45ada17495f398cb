// Shared table form of the validator tests: a pattern, its flags and whether
// the literal is valid.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ecma_regex/regex.h"

namespace ecma::regex_test {

struct Case {
  std::string_view pattern;
  std::string_view flags;
  bool valid;
};

inline void expect_cases(std::initializer_list<Case> cases) {
  for (const Case& c : cases)
    EXPECT_EQ(is_valid_regexp_literal(c.pattern, c.flags), c.valid)
        << "/" << c.pattern << "/" << c.flags << " should be " << (c.valid ? "valid" : "invalid");
}

// The same pattern in each flag set: Annex B (no flags), u and v.
struct ModeCase {
  std::string_view pattern;
  bool annex_b;
  bool unicode;
  bool unicode_sets;
};

inline void expect_mode_cases(std::initializer_list<ModeCase> cases) {
  for (const ModeCase& c : cases) {
    EXPECT_EQ(is_valid_regexp_literal(c.pattern, ""), c.annex_b) << "/" << c.pattern << "/";
    EXPECT_EQ(is_valid_regexp_literal(c.pattern, "u"), c.unicode) << "/" << c.pattern << "/u";
    EXPECT_EQ(is_valid_regexp_literal(c.pattern, "v"), c.unicode_sets) << "/" << c.pattern << "/v";
  }
}

inline std::string repeat(std::string_view s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace ecma::regex_test
