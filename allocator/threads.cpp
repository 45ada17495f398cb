// The threads inherit the creator's signal mask, so every signal is blocked
// around their creation and the creator's mask restored after.
#include "allocator/threads.h"

#include <sched.h>
#include <signal.h>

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

int affinity_cpus() {
  cpu_set_t cpus;
  if (pthread_getaffinity_np(pthread_self(), sizeof cpus, &cpus) != 0) return 0;
  return CPU_COUNT(&cpus);
}

}  // namespace ecma
