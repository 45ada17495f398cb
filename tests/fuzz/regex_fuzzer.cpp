// Fuzz target: the regular-expression validator alone. The input reads like
// a literal's body: everything after the last '/' is the flags (none when
// there is no '/'), everything before it the pattern.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "tests/fuzz/regex_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t cut = size;
  while (cut > 0 && data[cut - 1] != '/') --cut;
  const size_t pattern_len = cut ? cut - 1 : size;
  const size_t flags_at = cut ? cut : size;
  // Exact-size copies: the fuzzer's buffer would hide a read past the pattern.
  std::unique_ptr<char[]> pattern(new char[pattern_len ? pattern_len : 1]);
  std::unique_ptr<char[]> flags(new char[size - flags_at ? size - flags_at : 1]);
  if (pattern_len) std::memcpy(pattern.get(), data, pattern_len);
  if (size - flags_at) std::memcpy(flags.get(), data + flags_at, size - flags_at);
  ecma::fuzz::fuzz_regex_entry({flags.get(), size - flags_at}, {pattern.get(), pattern_len});
  return 0;
}
