// Resolution of the host's Node-API functions by name.
//
// Done once per process: every environment (main thread and workers) sees
// the same host, and a one-time initialisation keeps registrations on
// several threads from writing the table concurrently.
#include "js/napi/api.h"

#include <dlfcn.h>

namespace ecma::napi {

Api api;

static const char* resolve_once() {
  Api found;
#define X(name)                                                                  \
  found.name = reinterpret_cast<decltype(&::name)>(dlsym(RTLD_DEFAULT, #name)); \
  if (found.name == nullptr) return #name;
#include "js/napi/napi_functions.def"
#undef X
  api = found;
  return nullptr;
}

const char* resolve_api() {
  static const char* const missing = resolve_once();
  return missing;
}

}  // namespace ecma::napi
