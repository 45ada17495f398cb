// Errors, conversions, callbacks, the export list and environment records.
#include "js/napi/binding.h"

#include <dlfcn.h>

#include <cstring>
#include <mutex>

#include "allocator/fail.h"

namespace ecma::napi {

// Connects the module's functions to the host. Load-time constructors queue factories through
// add_export, and register_module later resolves the host's function table, records the
// environment and attaches what the factories build. Callbacks run inside run_callback, which
// turns a returned Error or a C++ exception into a pending JavaScript exception through
// throw_error. Host calls made through `api` depend on registration having filled that table
// first. Environment records are per thread and carry counts that EnvHandle and BorrowedBytes
// raise and lower, while the export list is shared by all threads under a mutex.
const char* status_code_name(uint32_t status) {
  switch (status) {
#define X(value, name) \
  case value:          \
    return #name;
#include "js/napi/statuses.def"
#undef X
    default:
      return "Unknown";
  }
}

void throw_error(napi_env env, const Error& error) {
  bool pending = false;
  // A pending exception is taken out and thrown again, and `error` is dropped. Clearing comes
  // first because Node-API refuses napi_throw while an exception is pending.
  if (api.napi_is_exception_pending(env, &pending) == napi_ok && pending) {
    napi_value exception;
    if (api.napi_get_and_clear_last_exception(env, &exception) == napi_ok) api.napi_throw(env, exception);
    return;
  }
  const char* code_text = status_code_name(error.status);
  napi_value code, message, value, status;
  if (api.napi_create_string_utf8(env, code_text, NAPI_AUTO_LENGTH, &code) != napi_ok) return;
  if (api.napi_create_string_utf8(env, error.message.data(), error.message.size(), &message) != napi_ok) return;
  if (api.napi_create_error(env, code, message, &value) != napi_ok) return;
  // The numeric status is an extra: if it cannot be created, the Error is still thrown with its
  // code and message.
  if (api.napi_create_uint32(env, error.status, &status) == napi_ok)
    api.napi_set_named_property(env, value, "status", status);
  api.napi_throw(env, value);
}

const char* value_type_name(napi_env env, napi_value value) {
  napi_valuetype type;
  if (api.napi_typeof(env, value, &type) != napi_ok) return "Unknown";
  switch (type) {
    case napi_undefined: return "Undefined";
    case napi_null: return "Null";
    case napi_boolean: return "Boolean";
    case napi_number: return "Number";
    case napi_string: return "String";
    case napi_symbol: return "Symbol";
    case napi_object: return "Object";
    case napi_function: return "Function";
    case napi_external: return "External";
    case napi_bigint: return "BigInt";
  }
  return "Unknown";
}

// Passing a string where a number is wanted gives "Failed to convert JavaScript value `String`
// into an unsigned 32-bit number".
static Error conversion_error(napi_env env, napi_value value, const char* target, napi_status status) {
  HeapString message("Failed to convert JavaScript value `");
  message += value_type_name(env, value);
  message += "` into ";
  message += target;
  return Error(std::move(message), status);
}

Result<uint32_t> get_value_u32(napi_env env, napi_value value) {
  uint32_t out = 0;
  napi_status status = api.napi_get_value_uint32(env, value, &out);
  if (status != napi_ok) return conversion_error(env, value, "an unsigned 32-bit number", status);
  return out;
}

Result<HeapString> get_value_string(napi_env env, napi_value value) {
  size_t len = 0;
  // With a null buffer the host only reports the length in bytes, without a NUL.
  napi_status status = api.napi_get_value_string_utf8(env, value, nullptr, 0, &len);
  if (status != napi_ok) return conversion_error(env, value, "a UTF-8 string", status);
  // The host writes a terminating NUL, so the buffer needs one byte more than the text. For "abc",
  // len is 3, the buffer holds 4, written comes back as 3 and the resize drops the NUL.
  HeapString text(len + 1, '\0');
  size_t written = 0;
  status = api.napi_get_value_string_utf8(env, value, text.data(), len + 1, &written);
  if (status != napi_ok) return conversion_error(env, value, "a UTF-8 string", status);
  text.resize(written);
  return text;
}

Result<napi_value> create_string_utf8(napi_env env, const char* bytes, size_t len) {
  napi_value out;
  napi_status status = api.napi_create_string_utf8(env, bytes, len, &out);
  if (status != napi_ok) return Error("Failed to create a JavaScript string from UTF-8 text", status);
  return out;
}

Result<napi_value> create_string_latin1(napi_env env, const char* bytes, size_t len) {
  napi_value out;
  napi_status status = api.napi_create_string_latin1(env, bytes, len, &out);
  if (status != napi_ok) return Error("Failed to create a JavaScript string from Latin-1 text", status);
  return out;
}

napi_value run_callback(napi_env env, napi_callback_info info, Body body) noexcept {
  try {
    Result<napi_value> r = body(env, info);
    if (r.ok()) return r.value();
    throw_error(env, r.error());
  } catch (const LimitError& limit) {
    // Reporting can itself throw, and an exception leaving this noexcept function would terminate
    // the process, so a second failure is swallowed and the host just gets nullptr.
    try {
      throw_error(env, Error(limit.message, napi_generic_failure));
    } catch (...) {
    }
  } catch (...) {
    try {
      throw_error(env, Error("internal error in the native parser module", napi_generic_failure));
    } catch (...) {
    }
  }
  return nullptr;
}

// ---- export list --------------------------------------------------------

namespace {

struct ExportEntry {
  const char* name;
  size_t len_with_nul;
  ExportFactory factory;
};

// Filled by load-time constructors before any environment exists; a fixed
// array keeps the constructors free of allocation.
constexpr size_t kMaxExports = 16;

struct ExportList {
  std::mutex lock;
  ExportEntry entries[kMaxExports];
  size_t len = 0;
};

// The function-local static is built on first use, so constructors in other source files can add
// exports whatever order static initialisation runs in.
ExportList& export_list() {
  static ExportList list;
  return list;
}

}  // namespace

void add_export(const char* name_with_nul, size_t len_with_nul, ExportFactory factory) {
  ExportList& list = export_list();
  std::lock_guard<std::mutex> guard(list.lock);
  if (list.len == kMaxExports) fatal("assertion failed: export list is full");
  // The zero test must come first, since 0 - 1 would wrap to a huge index.
  if (len_with_nul == 0 || name_with_nul[len_with_nul - 1] != '\0')
    fatal("assertion failed: export name is NUL-terminated");
  list.entries[list.len++] = ExportEntry{name_with_nul, len_with_nul, factory};
}

// ---- environment records ------------------------------------------------

namespace {

struct EnvRecords {
  // Holds pointers to separately allocated records, so inserting at the front moves the pointers
  // but not the records that handles point to. The records are freed when the thread ends.
  HeapVec<EnvRecord*> newest_first;
  ~EnvRecords() {
    for (EnvRecord* r : newest_first) mi_free(r);
  }
};

thread_local EnvRecords env_records;

void note_environment(napi_env env) {
  // Registering the same environment again on this thread keeps its record and the current counts.
  if (find_env_record(env)) return;
  auto* record = static_cast<EnvRecord*>(mi_malloc(sizeof(EnvRecord)));
  if (!record) fatal("out of memory");
  *record = EnvRecord{env, 0, 0};
  env_records.newest_first.insert(env_records.newest_first.begin(), record);
}

}  // namespace

EnvRecord* find_env_record(napi_env env) {
  for (EnvRecord* r : env_records.newest_first)
    if (r->env == env) return r;
  return nullptr;
}

EnvHandle::EnvHandle(napi_env env) : record_(find_env_record(env)) {
  if (record_) ++record_->handles;
}

EnvHandle& EnvHandle::operator=(EnvHandle&& other) noexcept {
  // Without this test a self-move would lower the count while still holding the record.
  if (this != &other) {
    if (record_) --record_->handles;
    // The count of the incoming record stays as it is, because its handle only changes owner.
    record_ = std::exchange(other.record_, nullptr);
  }
  return *this;
}

EnvHandle::~EnvHandle() {
  if (record_) --record_->handles;
}

// Keeps the pointer without copying, so the bytes must outlive this guard. An environment unknown
// on this thread is simply not counted.
BorrowedBytes::BorrowedBytes(napi_env env, const uint8_t* data, size_t len)
    : record_(find_env_record(env)), data_(data), len_(len) {
  if (record_) ++record_->borrowed_buffers;
}

BorrowedBytes::~BorrowedBytes() {
  if (record_) --record_->borrowed_buffers;
}

BufferRef::~BufferRef() {
  // `ref` is null after a move or hand_back, so each reference is deleted once.
  if (ref) api.napi_delete_reference(env, ref);
}

Result<napi_value> hand_back(BufferRef& buffer) {
  napi_value value;
  // The value is fetched before the reference goes, so that the local handle keeps the Buffer
  // alive from then on.
  napi_status status = api.napi_get_reference_value(buffer.env, buffer.ref, &value);
  // Cleared and deleted even when the fetch failed, leaving nothing for the destructor to delete.
  napi_ref ref = std::exchange(buffer.ref, nullptr);
  api.napi_delete_reference(buffer.env, ref);
  // Returns the environment handle now rather than when `buffer` is destroyed.
  buffer.env_handle = EnvHandle();
  if (status != napi_ok) return Error("Failed to get the value of a reference", status);
  return value;
}

// ---- registration -------------------------------------------------------

napi_value register_module(napi_env env, napi_value exports) noexcept {
  if (const char* missing = resolve_api()) {
    // Without the full table only a direct lookup of the simplest throw is
    // left; the pending exception makes the host's load fail.
    using ThrowError = decltype(&::napi_throw_error);
    // resolve_api fills `api` only when every name was found, so its pointers are still null here.
    if (auto throw_error_fn = reinterpret_cast<ThrowError>(dlsym(RTLD_DEFAULT, "napi_throw_error"))) {
      char message[160] = "the host does not provide the Node-API function ";
      // strncat adds its NUL beyond the given count, hence the - 1: the prefix has 48 characters,
      // leaving 160 - 48 - 1 = 111 for the name.
      std::strncat(message, missing, sizeof(message) - std::strlen(message) - 1);
      throw_error_fn(env, "GenericFailure", message);
    }
    return nullptr;
  }
  try {
    note_environment(env);
    ExportList& list = export_list();
    size_t count;
    ExportEntry entries[kMaxExports];
    {
      // The entries are copied so that the factories run without the lock; the mutex is not
      // recursive, and a factory that called add_export would otherwise lock it twice.
      std::lock_guard<std::mutex> guard(list.lock);
      count = list.len;
      for (size_t i = 0; i < count; ++i) entries[i] = list.entries[i];
    }
    for (size_t i = 0; i < count; ++i) {
      Result<napi_value> value = entries[i].factory(env);
      // The first failure ends the load; exports attached before it stay on the object, but
      // nullptr is returned.
      if (!value.ok()) {
        throw_error(env, value.error());
        return nullptr;
      }
      // The host takes the name without its NUL.
      napi_status status = api.napi_set_named_property(env, exports, entries[i].name, value.value());
      if (status != napi_ok) {
        throw_error(env, Error("Failed to attach an export", status));
        return nullptr;
      }
    }
    return exports;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace ecma::napi
