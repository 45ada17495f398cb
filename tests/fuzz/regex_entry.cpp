// The call site of the regular-expression validator for its fuzzer.
//
// In the module the validator runs inside semantic analysis, once per
// RegExpLiteral node (the whole-call fuzzer reaches it that way, with
// semantic analysis on). This target calls it directly on a flags and
// pattern pair, so that the fuzzer spends every input on the pattern grammar.
#include "tests/fuzz/regex_entry.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "ecma_regex/regex.h"

namespace ecma::fuzz {

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "assertion failed: %s\n", what);
  std::abort();
}

}  // namespace

void fuzz_regex_entry(std::string_view flags, std::string_view pattern) {
  const Span span{0, uint32_t(pattern.size() + flags.size() + 2)};
  std::optional<Diagnostic> d = validate_regexp_literal(pattern, flags, span);
  // The record and the plain decision are the same validation.
  if (d.has_value() == is_valid_regexp_literal(pattern, flags)) fail("validator decisions agree");
  if (d && (d->start != span.start || d->end != span.end)) fail("diagnostic spans the literal");
}

}  // namespace ecma::fuzz
