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

// The lowest frame address a recursion starting at frame `sp` may reach:
// `margin` above the bottom of the thread's stack, at most `max_budget` below
// `sp`; 1 MiB below `sp` when the bounds are unknown or `sp` lies outside
// them (a fiber or an alternate signal stack).
uintptr_t stack_limit_below(uintptr_t sp, uintptr_t margin, uintptr_t max_budget);

}  // namespace ecma
