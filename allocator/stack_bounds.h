// The bounds of the calling thread's native stack, for the recursion guards
// of the parser and of semantic analysis. Asking the platform reads /proc on
// the main thread (tens of microseconds, more than a small parse), and a
// thread's stack never moves while it lives, so the answer is kept per thread.
#pragma once

#include <cstdint>

namespace ecma {

struct StackBounds {
  uintptr_t low = 0;   // 0 when the platform did not tell
  uintptr_t high = 0;
};

StackBounds thread_stack_bounds();

}  // namespace ecma
