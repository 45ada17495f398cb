// Lexer error codes and their texts.
//
// A scanner reports a problem as one byte and leaves `pos` where the problem
// is to be shown; it never builds a message. The parser turns the byte into a
// syntax diagnostic with the texts below. Codes, names, messages and help
// texts come from one X-macro list (lex_error.def) so they cannot drift.
#pragma once

#include <cstdint>

namespace ecma {

enum class LexError : uint8_t {
#define LEX_ERROR(name, message, help) name,
#include "ecma_parser/lexer/lex_error.def"
#undef LEX_ERROR
};

// Returned by every scanner that produced a token.
inline constexpr LexError LEX_OK = static_cast<LexError>(255);

inline constexpr uint32_t LEX_ERROR_COUNT = 0
#define LEX_ERROR(name, message, help) +1
#include "ecma_parser/lexer/lex_error.def"
#undef LEX_ERROR
    ;
static_assert(LEX_ERROR_COUNT == 21, "the lexer has 21 error codes");
static_assert(static_cast<uint8_t>(LexError::JsxTagNameBackslash) == 20);

namespace detail {
inline constexpr const char* LEX_ERROR_MESSAGES[LEX_ERROR_COUNT] = {
#define LEX_ERROR(name, message, help) message,
#include "ecma_parser/lexer/lex_error.def"
#undef LEX_ERROR
};
inline constexpr const char* LEX_ERROR_HELPS[LEX_ERROR_COUNT] = {
#define LEX_ERROR(name, message, help) help,
#include "ecma_parser/lexer/lex_error.def"
#undef LEX_ERROR
};
inline constexpr const char* LEX_ERROR_NAMES[LEX_ERROR_COUNT] = {
#define LEX_ERROR(name, message, help) #name,
#include "ecma_parser/lexer/lex_error.def"
#undef LEX_ERROR
};
}  // namespace detail

// Static message of an error code (0..20). Any other byte is a caller bug.
const char* lex_error_message(LexError code);
// Static help text of an error code (0..20); every code has one.
const char* lex_error_help(LexError code);
// Enumerator name ("UnterminatedString"), for tests and debugging output.
const char* lex_error_name(LexError code);

// Width of the diagnostic span that starts at `pos` on the normal advance
// path: the byte length of the well-formed UTF-8 character at `pos`, 1 when
// the byte there does not start one, 0 at (or past) the end of the source.
uint32_t lex_error_span_width(const uint8_t* source, uint32_t len, uint32_t pos);

}  // namespace ecma
