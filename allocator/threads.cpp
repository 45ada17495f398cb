// The threads inherit the creator's signal mask, so every signal is blocked
// around their creation and the creator's mask restored after.
#include "allocator/threads.h"

#include <sched.h>
#include <signal.h>

#include <algorithm>

namespace ecma {

int start_detached_threads(int count, size_t stack_bytes, void* (*fn)(void*), void* arg) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return 0;
  pthread_attr_setstacksize(&attr, stack_bytes);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  sigset_t all, old;
  sigfillset(&all);
  const bool masked = pthread_sigmask(SIG_SETMASK, &all, &old) == 0;
  int started = 0;
  pthread_t thread;
  while (started < count && pthread_create(&thread, &attr, fn, arg) == 0) ++started;
  if (masked) pthread_sigmask(SIG_SETMASK, &old, nullptr);
  pthread_attr_destroy(&attr);
  return started;
}

int helper_threads_for(int want) {
  // Asked through the thread call, which lies among the thread code the host
  // already runs: sched_getaffinity sits in a part of the C library that
  // nothing else maps (64 KiB of its code resident per process).
  cpu_set_t cpus;
  if (pthread_getaffinity_np(pthread_self(), sizeof cpus, &cpus) != 0) return want;
  return std::min(want, CPU_COUNT(&cpus) - 1);
}

}  // namespace ecma
