// The parser's diagnostic texts, gathered into one enumeration.
//
// Each area of the parser keeps its own X-macro list (messages_core.def,
// messages_expr.def, messages_cover.def, messages_module.def,
// messages_decl.def, messages_types.def) so that no two
// people edit one file; this header joins them into one `ParserText` enum and
// one table of static strings, so a text exists exactly once and a push site
// names it instead of spelling it. Templates carry "{}" holes that
// `format_parser_text` fills in order.
#pragma once

#include <cstdint>
#include <string_view>

namespace ecma {

enum class ParserText : uint16_t {
#define PARSER_TEXT(name, text) name,
#include "ecma_parser/parser/messages_core.def"
#include "ecma_parser/parser/messages_expr.def"
#include "ecma_parser/parser/messages_cover.def"
#include "ecma_parser/parser/messages_module.def"
#include "ecma_parser/parser/messages_decl.def"
#include "ecma_parser/parser/messages_types.def"
#undef PARSER_TEXT
  Count_
};

namespace detail {
inline constexpr std::string_view PARSER_TEXTS[] = {
#define PARSER_TEXT(name, text) std::string_view(text),
#include "ecma_parser/parser/messages_core.def"
#include "ecma_parser/parser/messages_expr.def"
#include "ecma_parser/parser/messages_cover.def"
#include "ecma_parser/parser/messages_module.def"
#include "ecma_parser/parser/messages_decl.def"
#include "ecma_parser/parser/messages_types.def"
#undef PARSER_TEXT
};
static_assert(sizeof(PARSER_TEXTS) / sizeof(PARSER_TEXTS[0]) == size_t(ParserText::Count_));
}  // namespace detail

// "No help text" where a pusher takes an optional help.
inline constexpr ParserText NO_HELP = ParserText::Count_;

// The static text (a literal of the program: referencing it costs nothing).
constexpr std::string_view parser_text(ParserText t) { return detail::PARSER_TEXTS[size_t(t)]; }

}  // namespace ecma
