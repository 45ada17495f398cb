// Names of the token kinds, generated from token.def (tests and debugging).
#include "ecma_parser/lexer/token.h"

namespace ecma {

namespace {
constexpr auto KIND_NAMES = [] {
  struct Table {
    const char* v[256];
  } t{};
  for (auto& name : t.v) name = "<invalid>";
#define TOKEN(name, kind, spelling, word, power, marks, classes) t.v[kind] = #name;
#include "ecma_parser/lexer/token.def"
#undef TOKEN
  return t;
}();
}  // namespace

const char* token_kind_name(TokenKind kind) { return KIND_NAMES.v[static_cast<uint8_t>(kind)]; }

}  // namespace ecma
