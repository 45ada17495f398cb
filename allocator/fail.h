// Two ways out of a call that cannot go on.
//
// A broken invariant (a bug, never a reaction to input) stops the process at
// once: the message goes to stderr and the process aborts. A limit that input
// can reach (a table past 32 bits) must not take the host down, so it is
// thrown as LimitError and turned into a JavaScript Error by the bridge; every
// table it can leave half-built lives in the call's arena or in RAII owners.
#pragma once

namespace ecma {

[[noreturn, gnu::cold, gnu::noinline]] void fatal(const char* message);

struct LimitError {
  const char* message;  // static text, the Error's message
};

[[noreturn, gnu::cold, gnu::noinline]] void throw_limit(const char* message);

}  // namespace ecma
