// The call site of the regular-expression validator for its fuzzer.
//
// In the module the validator runs inside semantic analysis, once per
// RegExpLiteral node (the whole-call fuzzer reaches it that way, with
// semantic analysis on). This target calls it directly on a flags and
// pattern pair, so that the fuzzer spends every input on the pattern grammar.
#include "tests/fuzz/regex_entry.h"

namespace ecma::fuzz {

void fuzz_regex_entry(std::string_view flags, std::string_view pattern) {
  // INTEGRATOR: call the validator's standalone entry here with `flags` and
  // `pattern` (with the arena or diagnostic list it takes). A literal yields
  // at most one diagnostic: abort with "assertion failed: ..." when more
  // come back; otherwise only crashes, leaks, hangs and sanitizer reports
  // count.
  (void)flags;
  (void)pattern;
}

}  // namespace ecma::fuzz
