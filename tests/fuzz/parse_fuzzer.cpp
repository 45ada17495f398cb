// Fuzz target: the whole parseSync call (options from the first two bytes,
// then the source) through the driver, with the invariants of whole_call.h.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/whole_call.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ecma::fuzz::check_whole_call_input(data, size);
  return 0;
}
