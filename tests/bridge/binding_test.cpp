// Error values of the binding layer: status folding and code names.
#include "js/napi/binding.h"

#include <gtest/gtest.h>

namespace ecma::napi {
namespace {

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

}  // namespace
}  // namespace ecma::napi
