// The module's entry point and its script-facing surface.
//
// Load-time constructors put the six exports on the binding layer's export
// list in a fixed order (functions first, then the enumerations); the host's
// call of napi_register_module_v1 then creates and attaches each of them. The
// path helpers live here because they are thin: read one string, answer one
// enumeration value.
#include <cstring>

#include "js/driver.h"
#include "js/napi/binding.h"
#include "js/path_helpers.h"

namespace ecma::bridge {
namespace {

using napi::Error;
using napi::HeapString;
using napi::Result;
using napi::api;

// The longest string on the short path has 1365 UTF-16 units, whose worst-case buffer in
// read_js_string is 3 * 1365 + 1 = 4096 bytes.
constexpr uint32_t STRING_ARG_FAST_LIMIT = 1365;

// A string argument as UTF-8. Short strings are copied straight into a buffer
// of the worst-case size; everything else takes the general conversion.
Result<HeapString> read_js_string(napi_env env, napi_value value) {
  size_t units = 0;
  // With a null buffer the host only reports the length in UTF-16 units, without a terminator. A
  // value that is not a string fails here and takes the general conversion below, as does a string
  // over the limit.
  if (api.napi_get_value_string_utf16(env, value, nullptr, 0, &units) == napi_ok && units <= STRING_ARG_FAST_LIMIT) {
    // One UTF-16 unit needs at most 3 bytes of UTF-8; a surrogate pair needs 4 for its two units.
    // The extra byte is for the NUL the host writes. For "a.ts", 4 units give a 13-byte buffer, of
    // which 4 bytes are kept.
    HeapString text(3 * units + 1, '\0');
    size_t written = 0;
    if (api.napi_get_value_string_utf8(env, value, text.data(), text.size(), &written) == napi_ok) {
      // The count the host returns leaves out the NUL, so this cuts off both the terminator and
      // the unused worst-case space.
      text.resize(written);
      return text;
    }
  }
  return napi::get_value_string(env, value);
}

// The host fills argument slots the script did not pass with undefined, so argv[0] is set even for
// a call without arguments; undefined then fails the string probe in read_js_string.
Result<HeapString> read_path_argument(napi_env env, napi_callback_info info) {
  size_t argc = 1;
  napi_value argv[1];
  napi_status status = api.napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr);
  if (status != napi_ok) return Error("Failed to initialize napi function call.", status);
  return read_js_string(env, argv[0]);
}

Result<napi_value> source_type_from_path(napi_env env, napi_callback_info info) {
  Result<HeapString> path = read_path_argument(env, info);
  if (!path.ok()) return std::move(path.error());
  // The qualifier matters: lookup in bridge finds the path helper declared directly there, while
  // the bare name would mean this callback in the unnamed namespace.
  SourceType st = bridge::source_type_from_path(path.value());
  HeapString().swap(path.value());  // the copy goes before the result is made
  // The enumerator's number is the index, so kSourceTypeValues must list its entries in the order
  // of SourceType.
  const EnumValue& v = kSourceTypeValues[uint8_t(st)];
  return napi::create_string_latin1(env, v.value, v.value_len);
}

Result<napi_value> lang_from_path(napi_env env, napi_callback_info info) {
  Result<HeapString> path = read_path_argument(env, info);
  if (!path.ok()) return std::move(path.error());
  Lang lang = bridge::lang_from_path(path.value());
  HeapString().swap(path.value());
  // As with the source types, kLangValues must keep the order of Lang.
  const EnumValue& v = kLangValues[uint8_t(lang)];
  return napi::create_string_latin1(env, v.value, v.value_len);
}

// Takes the source Buffer, its length in UTF-16 units and the options word, in that order. They
// are checked one after another, and the first that fails decides the error; parsing starts only
// when all three were read.
Result<napi_value> parse_sync(napi_env env, napi_callback_info info) {
  size_t argc = 4;
  napi_value argv[4];
  napi_status status = api.napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr);
  if (status != napi_ok) return Error("Failed to initialize napi function call.", status);
  void* data = nullptr;
  size_t len = 0;
  status = api.napi_get_buffer_info(env, argv[0], &data, &len);
  if (status != napi_ok) return Error("", status);
  Result<uint32_t> utf16_length = napi::get_value_u32(env, argv[1]);
  if (!utf16_length.ok()) return std::move(utf16_length.error());
  Result<uint32_t> options = napi::get_value_u32(env, argv[2]);
  if (!options.ok()) return std::move(options.error());
  // The lambda bounds the borrow of the source bytes: it ends when parse_to_buffer has returned,
  // on success and on error, and before the result is handed back to the host.
  Result<napi::BufferRef> buffer = [&]() -> Result<napi::BufferRef> {
    // An empty Buffer is passed on as a null pointer with length 0, whatever pointer the host
    // reported for it.
    napi::BorrowedBytes source(env, len ? static_cast<const uint8_t*>(data) : nullptr, len);
    return parse_to_buffer(env, std::span<const uint8_t>(source.data(), source.size()), utf16_length.value(),
                           options.value());
  }();
  if (!buffer.ok()) return std::move(buffer.error());
  return napi::hand_back(buffer.value());
}

// name_len counts the name without its NUL, so it must be changed together with the literal.
// `failure` is the error message used when the host refuses to create the function.
Result<napi_value> create_function(napi_env env, const char* name, size_t name_len, napi_callback cb,
                                   const char* failure) {
  napi_value fn;
  napi_status status = api.napi_create_function(env, name, name_len, cb, nullptr, &fn);
  if (status != napi_ok) return Error(failure, status);
  return fn;
}

Result<napi_value> create_parse_sync_function(napi_env env) {
  return create_function(env, "parseSync", 9, napi::callback<parse_sync>, "Failed to register function `parse_sync`");
}

Result<napi_value> create_source_type_from_path_function(napi_env env) {
  return create_function(env, "sourceTypeFromPath", 18, napi::callback<source_type_from_path>,
                         "Failed to register function `__bridge_napi_source_type_from_path`");
}

Result<napi_value> create_lang_from_path_function(napi_env env) {
  return create_function(env, "langFromPath", 12, napi::callback<lang_from_path>,
                         "Failed to register function `__bridge_napi_lang_from_path`");
}

// N is deduced from the table, so a new member needs no change here. All value strings are made
// before the object, and a failure at any step returns at once.
template <size_t N>
Result<napi_value> create_enum_object(napi_env env, const EnumValue (&members)[N]) {
  napi_property_descriptor descriptors[N];
  for (size_t i = 0; i < N; ++i) {
    Result<napi_value> value = napi::create_string_utf8(env, members[i].value, members[i].value_len);
    if (!value.ok()) return std::move(value.error());
    // Each member becomes a plain data property: the method, getter and setter slots stay null,
    // and the attributes are those an ordinary assignment would give. The name is passed without a
    // length, so it must end in NUL.
    descriptors[i] = napi_property_descriptor{members[i].name, nullptr, nullptr, nullptr, nullptr, value.value(),
                                              napi_property_attributes(napi_writable | napi_enumerable | napi_configurable),
                                              nullptr};
  }
  napi_value object;
  napi_status status = api.napi_create_object(env, &object);
  if (status != napi_ok) return Error("Failed to create object", status);
  status = api.napi_define_properties(env, object, N, descriptors);
  if (status != napi_ok) return Error("Failed to define properties", status);
  return object;
}

Result<napi_value> create_comment_mode_enum(napi_env env) { return create_enum_object(env, kCommentModeValues); }
Result<napi_value> create_lang_enum(napi_env env) { return create_enum_object(env, kLangValues); }
Result<napi_value> create_source_type_enum(napi_env env) { return create_enum_object(env, kSourceTypeValues); }

// Load-time registration, in export order (static objects of one file are
// constructed in the order they are defined).
struct ExportRegistration {
  // This runs while the library loads, before the host has passed an environment; hence it takes a
  // factory to be called later and not a finished value.
  ExportRegistration(const char* name_with_nul, size_t len_with_nul, napi::ExportFactory factory) {
    napi::add_export(name_with_nul, len_with_nul, factory);
  }
};

// sizeof counts the literal's NUL, as add_export's parameter names ask: 10 here, against the 9
// given to create_function for the same name.
const ExportRegistration register_parse_sync("parseSync", sizeof("parseSync"), create_parse_sync_function);
const ExportRegistration register_source_type_from_path("sourceTypeFromPath", sizeof("sourceTypeFromPath"),
                                                        create_source_type_from_path_function);
const ExportRegistration register_lang_from_path("langFromPath", sizeof("langFromPath"),
                                                 create_lang_from_path_function);
const ExportRegistration register_comment_mode("CommentMode", sizeof("CommentMode"), create_comment_mode_enum);
const ExportRegistration register_lang("Lang", sizeof("Lang"), create_lang_enum);
const ExportRegistration register_source_type("SourceType", sizeof("SourceType"), create_source_type_enum);

}  // namespace
}  // namespace ecma::bridge

// The host looks this symbol up by its exact name, which needs C linkage and default visibility.
// The value returned becomes the module's exports.
extern "C" __attribute__((visibility("default"))) napi_value napi_register_module_v1(napi_env env,
                                                                                      napi_value exports) {
  return ecma::napi::register_module(env, exports);
}
