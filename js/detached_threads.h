// Starting the bridge's own parked threads (the result pool's copy helpers
// and the writer thread).
#pragma once

#include <cstddef>

namespace ecma::bridge {

// Starts up to `count` detached threads running fn(arg) on stacks of
// `stack_bytes`; returns how many started. They take no signals: a signal
// sent to the process goes to one of the host's own threads.
int start_detached_threads(int count, size_t stack_bytes, void* (*fn)(void*), void* arg);

}  // namespace ecma::bridge
