// Lookups over the lexer error table generated from lex_error.def.
#include "ecma_parser/lexer/lex_error.h"

#include "allocator/fail.h"
#include "ecma_parser/lexer/util.h"

namespace ecma {

namespace {
// Turns a lexer error code into its static message, help text or name by indexing parallel tables.
// Each lookup goes through checked_index, which calls fatal for values of 21 and above, including
// LEX_OK (255). Span widths come from the UTF-8 helper instead.
inline uint32_t checked_index(LexError code) {
  uint32_t i = static_cast<uint8_t>(code);
  if (i >= LEX_ERROR_COUNT) fatal("assertion failed: lexer error code out of range");
  return i;
}
}  // namespace

const char* lex_error_message(LexError code) { return detail::LEX_ERROR_MESSAGES[checked_index(code)]; }

const char* lex_error_help(LexError code) { return detail::LEX_ERROR_HELPS[checked_index(code)]; }

const char* lex_error_name(LexError code) { return detail::LEX_ERROR_NAMES[checked_index(code)]; }

uint32_t lex_error_span_width(const uint8_t* source, uint32_t len, uint32_t pos) {
  return utf8_char_width_at(source, len, pos);
}

}  // namespace ecma
