// Guessing a language and a source type from a file name.
//
// Plain byte-wise, case-sensitive suffix tests in a fixed order; the answers
// index the value tables of the enumerations so that the strings handed to
// scripts are the enumeration values themselves.
#pragma once

#include <cstdint>
#include <string_view>

#include "js/options.h"

namespace ecma::bridge {

struct EnumValue {
  const char* name;
  const char* value;
  uint32_t value_len;
};

inline constexpr EnumValue kCommentModeValues[] = {
#define COMMENT_MODE(m, v) {#m, v, sizeof(v) - 1},
#include "js/enums.def"
};
inline constexpr EnumValue kLangValues[] = {
#define LANG(m, v) {#m, v, sizeof(v) - 1},
#include "js/enums.def"
};
inline constexpr EnumValue kSourceTypeValues[] = {
#define SOURCE_TYPE(m, v) {#m, v, sizeof(v) - 1},
#include "js/enums.def"
};

static_assert(std::size(kCommentModeValues) == 2 && std::size(kLangValues) == 5 && std::size(kSourceTypeValues) == 4);
static_assert(std::string_view(kLangValues[uint8_t(Lang::Dts)].value) == "dts");
static_assert(std::string_view(kSourceTypeValues[uint8_t(SourceType::CommonJs)].value) == "commonjs");

Lang lang_from_path(std::string_view path);
// Module, CommonJs or Unambiguous; never Script.
SourceType source_type_from_path(std::string_view path);

}  // namespace ecma::bridge
