// Per-thread cache of the native stack's bounds (see stack_bounds.h).
#include "allocator/stack_bounds.h"

#include <pthread.h>

namespace ecma {

StackBounds thread_stack_bounds() {
  thread_local StackBounds bounds;
  thread_local bool known = false;
  if (!known) {
    // Set before the query, so a failed one is not retried: the bounds then stay zero for the
    // thread's life.
    known = true;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      void* addr = nullptr;
      size_t size = 0;
      if (pthread_attr_getstack(&attr, &addr, &size) == 0 && size != 0 &&
          uintptr_t(addr) <= UINTPTR_MAX - size)
        bounds = StackBounds{uintptr_t(addr), uintptr_t(addr) + size};
      pthread_attr_destroy(&attr);
    }
  }
  return bounds;
}

uintptr_t stack_limit_below(uintptr_t sp, uintptr_t margin, uintptr_t max_budget) {
  constexpr uintptr_t kFallbackBudget = 1024 * 1024;
  uintptr_t budget = kFallbackBudget;
  const StackBounds b = thread_stack_bounds();
  if (b.low != 0 && sp > b.low && sp <= b.high) {
    // With `sp` 100 KiB above `low` and a 64 KiB margin the budget is 36 KiB; inside the margin it
    // is 0, so the limit is `sp` itself.
    budget = sp - b.low > margin ? sp - b.low - margin : 0;
    if (budget > max_budget) budget = max_budget;
  }
  // A budget of `sp` or more gives 0 instead of wrapping.
  return sp > budget ? sp - budget : 0;
}

}  // namespace ecma
