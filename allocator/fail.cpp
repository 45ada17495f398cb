// Out-of-line so that the cold paths cost callers one call instruction.
#include "allocator/fail.h"

#include <cstdio>
#include <cstdlib>

namespace ecma {

void fatal(const char* message) {
  std::fputs(message, stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::abort();
}

void throw_limit(const char* message) { throw LimitError{message}; }

}  // namespace ecma
