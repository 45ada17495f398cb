// Error values of the binding layer: status folding and code names, and the
// callback boundary against a recording stand-in for the host: Errors carry
// message, code and status, a pending exception is rethrown unchanged, and
// no C++ exception gets past a callback.
#include "js/napi/binding.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "allocator/fail.h"

namespace ecma::napi {
namespace {

// Checks how failures in native callbacks reach the host. The fixture points the global function
// table `api` at fakes that write into a FakeHost, run_callback runs a body that returns or
// throws, and the test then reads what was created and thrown. Table and host pointer are global
// state, so they must be set before a callback runs and put back afterwards. This first test needs
// no host: it covers folding, where 22 is kept but 23 becomes kUnknownStatus, and the code names.
TEST(Binding, StatusesFoldAndNameTheirCode) {
  EXPECT_EQ(Error("m", 22).status, 22u);
  EXPECT_EQ(Error("m", 23).status, kUnknownStatus);
  EXPECT_EQ(Error("m", 0x7FFFFFFF).status, kUnknownStatus);
  const std::pair<uint32_t, const char*> names[] = {
      {1, "InvalidArg"},       {3, "StringExpected"},      {6, "NumberExpected"},
      {9, "GenericFailure"},   {10, "PendingException"},   {19, "ArraybufferExpected"},
      {20, "DetachableArraybufferExpected"}, {22, "NoExternalBuffersAllowed"}, {1024, "Unknown"},
  };
  for (auto [status, name] : names) EXPECT_STREQ(status_code_name(status), name) << status;
}

// The host as far as throwing goes. Values are indexes into `strings` (plus
// one, so that no value is null); an Error is the index of its record.
struct FakeHost {
  // has_status is kept apart from status so that a property never set can be told from one set to
  // 0.
  struct ThrownError {
    std::string code, message;
    uint32_t status = 0;
    bool has_status = false;
  };
  std::vector<std::string> strings;
  std::vector<ThrownError> errors;
  // The test sets these two to play a host with an exception already waiting. fake_throw does not
  // change them; it just records the value.
  bool pending = false;
  napi_value pending_value = nullptr;
  std::vector<napi_value> thrown;
  std::vector<uint32_t> uints;
};

// The fakes are plain functions with no object of their own, so they find their state here. It is
// null outside the BindingBoundary tests.
FakeHost* host = nullptr;

// A handle is just a number stored in a pointer. It must never be dereferenced, only turned back
// with tag_of.
napi_value as_value(size_t tag) { return reinterpret_cast<napi_value>(tag); }
size_t tag_of(napi_value v) { return reinterpret_cast<size_t>(v); }

// Strings get tags 1.., errors 0x10000.., numbers 0x20000...
napi_status fake_create_string_utf8(napi_env, const char* s, size_t len, napi_value* out) {
  // NAPI_AUTO_LENGTH means the text ends at its NUL, so the length has to be measured. The tag is
  // the size after the push, hence the first string gets 1.
  host->strings.emplace_back(s, len == NAPI_AUTO_LENGTH ? std::char_traits<char>::length(s) : len);
  *out = as_value(host->strings.size());
  return napi_ok;
}
napi_status fake_create_error(napi_env, napi_value code, napi_value msg, napi_value* out) {
  // String tags start at 1, so 1 is taken off to get the index. The checked at() throws on a tag
  // that belongs to no recorded string.
  host->errors.push_back({host->strings.at(tag_of(code) - 1), host->strings.at(tag_of(msg) - 1)});
  *out = as_value(0x10000 + host->errors.size() - 1);
  return napi_ok;
}
napi_status fake_create_uint32(napi_env, uint32_t v, napi_value* out) {
  host->uints.push_back(v);
  *out = as_value(0x20000 + host->uints.size() - 1);
  return napi_ok;
}
napi_status fake_set_named_property(napi_env, napi_value object, const char* name, napi_value value) {
  // Only "status" on an error is accepted. String tags stay below 0x10000, so a string passed as
  // the object is refused.
  if (std::string(name) != "status" || tag_of(object) < 0x10000) return napi_invalid_arg;
  FakeHost::ThrownError& e = host->errors.at(tag_of(object) - 0x10000);
  e.status = host->uints.at(tag_of(value) - 0x20000);
  e.has_status = true;
  return napi_ok;
}
napi_status fake_is_exception_pending(napi_env, bool* out) {
  *out = host->pending;
  return napi_ok;
}
napi_status fake_get_and_clear_last_exception(napi_env, napi_value* out) {
  *out = host->pending_value;
  host->pending = false;
  return napi_ok;
}
napi_status fake_throw(napi_env, napi_value v) {
  host->thrown.push_back(v);
  return napi_ok;
}

// Replaces seven entries of the table for each test and leaves the others as they were.
class BindingBoundary : public testing::Test {
 protected:
  void SetUp() override {
    // The copy must be taken before the first entry is overwritten, or TearDown would put fakes
    // back.
    saved_ = api;
    host = &fake_;
    api.napi_create_string_utf8 = fake_create_string_utf8;
    api.napi_create_error = fake_create_error;
    api.napi_create_uint32 = fake_create_uint32;
    api.napi_set_named_property = fake_set_named_property;
    api.napi_is_exception_pending = fake_is_exception_pending;
    api.napi_get_and_clear_last_exception = fake_get_and_clear_last_exception;
    api.napi_throw = fake_throw;
  }
  void TearDown() override {
    api = saved_;
    host = nullptr;
  }
  // The one Error thrown by the last callback.
  const FakeHost::ThrownError& thrown_error() {
    // These checks do not end the test when they fail. The at(0) below then throws on an empty
    // list instead of reading past it.
    EXPECT_EQ(fake_.thrown.size(), 1u);
    EXPECT_EQ(fake_.errors.size(), 1u);
    return fake_.errors.at(0);
  }

  FakeHost fake_;
  Api saved_;
};

// The fakes ignore their env argument, so any non-null number will do.
napi_env env() { return reinterpret_cast<napi_env>(0x1234); }

TEST_F(BindingBoundary, ErrValuesBecomeErrorsWithCodeAndStatus) {
  struct Case {
    Body body;
    const char* message;
    const char* code;
    uint32_t status;
  };
  // A status of 23 arrives as 1024 with the code "Unknown". A limit error keeps its own message,
  // while the text "x" of another exception is replaced by a general one; both arrive as
  // GenericFailure, 9.
  const Case cases[] = {
      {[](napi_env, napi_callback_info) -> Result<napi_value> { return Error("invalid bridge value for `options`", 1); },
       "invalid bridge value for `options`", "InvalidArg", 1},
      {[](napi_env, napi_callback_info) -> Result<napi_value> { return Error("", 3); }, "", "StringExpected", 3},
      {[](napi_env, napi_callback_info) -> Result<napi_value> { return Error("late", 23); }, "late", "Unknown", 1024},
      // Limits that input can reach end the call, not the process.
      {[](napi_env, napi_callback_info) -> Result<napi_value> { throw_limit("string pool offset overflow"); },
       "string pool offset overflow", "GenericFailure", 9},
      {[](napi_env, napi_callback_info) -> Result<napi_value> { throw std::runtime_error("x"); },
       "internal error in the native parser module", "GenericFailure", 9},
  };
  for (const Case& c : cases) {
    // Resetting in place keeps `host` valid and clears the counts, so each case again expects one
    // error and the tag 0x10000.
    fake_ = FakeHost();
    EXPECT_EQ(run_callback(env(), nullptr, c.body), nullptr);
    const FakeHost::ThrownError& e = thrown_error();
    EXPECT_EQ(e.message, c.message);
    EXPECT_EQ(e.code, c.code);
    EXPECT_TRUE(e.has_status);
    EXPECT_EQ(e.status, c.status) << c.message;
    // The value thrown must be the very error that was built, the first record.
    EXPECT_EQ(fake_.thrown.at(0), as_value(0x10000));
  }
}

TEST_F(BindingBoundary, PendingExceptionIsRethrownUnchanged) {
  fake_.pending = true;
  // 0x777 is below the error tags, so it cannot be mistaken for an Error built during the call.
  fake_.pending_value = as_value(0x777);
  Body failing = [](napi_env, napi_callback_info) -> Result<napi_value> { return Error("ours", 9); };
  EXPECT_EQ(run_callback(env(), nullptr, failing), nullptr);
  // The body's own error "ours" is dropped: no Error is created, and the waiting exception is the
  // single value thrown.
  EXPECT_TRUE(fake_.errors.empty());
  ASSERT_EQ(fake_.thrown.size(), 1u);
  EXPECT_EQ(fake_.thrown[0], as_value(0x777));
  // The flag goes down only in fake_get_and_clear_last_exception, so this shows the exception was
  // taken from the host before being thrown again.
  EXPECT_FALSE(fake_.pending);
}

TEST_F(BindingBoundary, OkValuesPassThroughWithoutThrowing) {
  // 0x42 is an arbitrary handle; the callback must return it as it is.
  Body ok = [](napi_env, napi_callback_info) -> Result<napi_value> { return as_value(0x42); };
  EXPECT_EQ(run_callback(env(), nullptr, ok), as_value(0x42));
  EXPECT_TRUE(fake_.thrown.empty());
}

}  // namespace
}  // namespace ecma::napi
