// The three per-call enumerations shared by the bridge, the parser and
// semantic analysis. Their numbering is visible in the options word and in the
// result header, so members keep their order.
#pragma once

#include <cstdint>

namespace ecma {

enum class SourceType : uint8_t { Module = 0, Script = 1, CommonJs = 2, Unambiguous = 3 };
enum class Lang : uint8_t { Js = 0, Ts = 1, Jsx = 2, Tsx = 3, Dts = 4 };
enum class CommentMode : uint8_t { All = 0, None = 1 };

// One bit test of a mask of the TypeScript languages (every parse routine
// that branches on the dialect asks).
inline constexpr bool lang_is_typescript(Lang l) {
  constexpr uint32_t mask = 1u << uint8_t(Lang::Ts) | 1u << uint8_t(Lang::Tsx) | 1u << uint8_t(Lang::Dts);
  return uint8_t(l) < 32 && ((mask >> uint8_t(l)) & 1u);
}
inline constexpr bool lang_has_jsx(Lang l) { return l == Lang::Jsx || l == Lang::Tsx; }

}  // namespace ecma
