// The call site of the regular-expression validator for its fuzzer.
#include "tests/fuzz/regex_entry.h"

namespace ecma::fuzz {

void fuzz_regex_entry(std::string_view flags, std::string_view pattern) {
  // INTEGRATOR: call the validator's entry here with `flags` and `pattern`
  // (and an arena or diagnostic list if it takes one); its diagnostics are
  // dropped, only crashes, leaks, hangs and sanitizer reports count.
  (void)flags;
  (void)pattern;
}

}  // namespace ecma::fuzz
