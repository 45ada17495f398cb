// Fuzz target: the lexer alone. Bit 0 of the first byte allows HTML-like
// comments (a script), the rest is the source; the fast path and the full
// scanner must agree token for token (the differential test's comparison).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/lexer/differential_compare.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool html_comments_allowed = data[0] & 1;
  const std::string source(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string difference = ecma::lexdiff::differ(source, html_comments_allowed);
  if (!difference.empty()) {
    std::fprintf(stderr, "assertion failed: fast path and full scanner agree: %s\n", difference.c_str());
    std::abort();
  }
  return 0;
}
