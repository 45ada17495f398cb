// The module's own Node-API binding layer.
//
// What every script-facing function needs from the host, in one place: error
// values {message, status} and their conversion into a thrown JavaScript
// Error (or the rethrow of an exception already pending), argument
// conversions, the load-time export list, and the per-thread records of the
// environments the module was registered in. Callbacks are wrapped so that no
// C++ exception ever crosses into the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "allocator/heap.h"
#include "js/napi/api.h"

namespace ecma::napi {

using HeapString = std::basic_string<char, std::char_traits<char>, HeapAllocator<char>>;

// Statuses the binding layer reports: the host's value when it is one of the
// known ones (below 23), otherwise this.
inline constexpr uint32_t kUnknownStatus = 1024;

constexpr uint32_t normalize_status(uint32_t status) { return status < 23 ? status : kUnknownStatus; }

// CamelCase name of a normalised status ("InvalidArg", ..., "Unknown").
const char* status_code_name(uint32_t status);

struct Error {
  HeapString message;
  uint32_t status;  // always normalised

  Error(HeapString m, uint32_t s) : message(std::move(m)), status(normalize_status(s)) {}
  Error(const char* m, uint32_t s) : message(m), status(normalize_status(s)) {}
};

template <class T>
class Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}
  bool ok() const { return v_.index() == 0; }
  T& value() { return std::get<0>(v_); }
  Error& error() { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

// Throws `error` into the host as a JavaScript Error with `code` (the status
// name) and `status` (the number); when an exception is already pending it is
// rethrown instead, since it explains the failure better than our message.
void throw_error(napi_env env, const Error& error);

// ---- conversions --------------------------------------------------------

Result<uint32_t> get_value_u32(napi_env env, napi_value value);
// The general string conversion: the whole string as UTF-8.
Result<HeapString> get_value_string(napi_env env, napi_value value);
Result<napi_value> create_string_utf8(napi_env env, const char* bytes, size_t len);
Result<napi_value> create_string_latin1(napi_env env, const char* bytes, size_t len);

// Name of a value's JavaScript type for conversion messages ("String", ...).
const char* value_type_name(napi_env env, napi_value value);

// ---- callbacks ----------------------------------------------------------

using Body = Result<napi_value> (*)(napi_env env, napi_callback_info info);

// Runs a callback body and turns its Err, or any C++ exception, into a thrown
// Error; the host sees nullptr then.
napi_value run_callback(napi_env env, napi_callback_info info, Body body) noexcept;

template <Body body>
napi_value callback(napi_env env, napi_callback_info info) noexcept {
  return run_callback(env, info, body);
}

// ---- export list --------------------------------------------------------

using ExportFactory = Result<napi_value> (*)(napi_env env);

// Called by load-time constructors. `name_with_nul` is NUL-terminated and
// `len_with_nul` counts the NUL.
void add_export(const char* name_with_nul, size_t len_with_nul, ExportFactory factory);

// The body of napi_register_module_v1: resolves the host functions, records
// the environment and attaches every export. Returns `exports`, or nullptr
// (with an Error thrown where possible) when the load fails.
napi_value register_module(napi_env env, napi_value exports) noexcept;

// ---- environment records ------------------------------------------------

struct EnvRecord {
  napi_env env;
  uint32_t handles;           // counted handles given out and not yet returned
  uint32_t borrowed_buffers;  // argument Buffers whose bytes a call is reading
};

// A counted handle on the calling environment's record; empty when the
// environment is unknown on this thread.
class [[nodiscard]] EnvHandle {
 public:
  EnvHandle() = default;
  explicit EnvHandle(napi_env env);
  EnvHandle(EnvHandle&& other) noexcept : record_(std::exchange(other.record_, nullptr)) {}
  EnvHandle& operator=(EnvHandle&& other) noexcept;
  EnvHandle(const EnvHandle&) = delete;
  EnvHandle& operator=(const EnvHandle&) = delete;
  ~EnvHandle();
  EnvRecord* record() const { return record_; }

 private:
  EnvRecord* record_ = nullptr;
};

// Marks an argument Buffer's bytes as borrowed for the guard's lifetime.
class [[nodiscard]] BorrowedBytes {
 public:
  BorrowedBytes(napi_env env, const uint8_t* data, size_t len);
  BorrowedBytes(const BorrowedBytes&) = delete;
  BorrowedBytes& operator=(const BorrowedBytes&) = delete;
  ~BorrowedBytes();
  const uint8_t* data() const { return data_; }
  size_t size() const { return len_; }

 private:
  EnvRecord* record_;
  const uint8_t* data_;
  size_t len_;
};

// Looks up the record for `env` on this thread (newest first); nullptr if none.
EnvRecord* find_env_record(napi_env env);

// ---- buffers handed back ------------------------------------------------

// A host Buffer held by one reference while the module writes it. A
// reference not handed back (a failure after the Buffer was made) is deleted
// with the record so the Buffer is not kept alive.
struct BufferRef {
  napi_env env = nullptr;
  napi_ref ref = nullptr;
  uint8_t* data = nullptr;
  size_t len = 0;
  size_t cap = 0;
  EnvHandle env_handle;

  BufferRef() = default;
  BufferRef(BufferRef&& o) noexcept
      : env(o.env), ref(std::exchange(o.ref, nullptr)), data(o.data), len(o.len), cap(o.cap),
        env_handle(std::move(o.env_handle)) {}
  BufferRef& operator=(BufferRef&&) = delete;
  BufferRef(const BufferRef&) = delete;
  ~BufferRef();
};

// Turns the reference into the value to return and deletes the reference.
Result<napi_value> hand_back(BufferRef& buffer);

}  // namespace ecma::napi
