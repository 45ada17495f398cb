// The platform's threads as this project's parked helpers use them: starting
// detached threads that take no signals, the CPUs a thread may run on, and
// the one fact a fork child must know about threads its parent started.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstddef>

namespace ecma {

// Starts up to `count` detached threads running fn(arg) on stacks of
// `stack_bytes`; returns how many started. They take no signals: a signal
// sent to the process goes to one of the host's own threads.
int start_detached_threads(int count, size_t stack_bytes, void* (*fn)(void*), void* arg);

// How many of `want` helper threads are worth running beside the calling
// thread: at most one fewer than the CPUs it may run on (on one CPU a helper
// would only take turns with it), all of them when the system does not say.
int helper_threads_for(int want);

// Per kind of parked threads: whether this process is the child of a fork
// made after the kind was first asked about. The child has none of the
// parent's threads, so it must not wait for them. Each kind keeps its own
// flag: a child may still start threads of a kind its parent never had.
template <class Kind>
class ForkedFlag {
 public:
  static bool in_child() {
    static const bool registered = pthread_atfork(nullptr, nullptr, &ForkedFlag::set) == 0;
    (void)registered;
    return flag_.load(std::memory_order_relaxed);
  }

 private:
  static void set() { flag_.store(true, std::memory_order_relaxed); }
  static inline std::atomic<bool> flag_{false};
};

}  // namespace ecma
