// The regular-expression fuzzer's one call into the validator, kept apart so
// that naming the validator's entry touches a single small file.
#pragma once

#include <string_view>

namespace ecma::fuzz {

// Validates `pattern` (the text between the slashes) under `flags`. Both
// views point at exact-size heap copies, so a read past either end is caught.
void fuzz_regex_entry(std::string_view flags, std::string_view pattern);

}  // namespace ecma::fuzz
