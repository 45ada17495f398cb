// The host's Node-API, reached through a table of function pointers.
//
// The module never links against Node-API symbols: the host process already
// carries them, so registration looks each one up by name (dlsym over the
// process's global scope) and fails cleanly when one is missing. Keeping the
// table explicit also lets the bridge library link into plain C++ test
// executables that have no host at all.
#pragma once

#ifndef NAPI_VERSION
#define NAPI_VERSION 8
#endif
#include <node_api.h>

namespace ecma::napi {

struct Api {
#define X(name) decltype(&::name) name = nullptr;
#include "js/napi/napi_functions.def"
#undef X
};

// The process-wide table; filled by resolve_api().
extern Api api;

// Looks up every function; returns the name of the first missing one, or
// nullptr when all were found. Idempotent.
const char* resolve_api();

}  // namespace ecma::napi
