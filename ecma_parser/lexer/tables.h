// Byte tables of the scanners: one load classifies the first byte of a token,
// single punctuators and one-byte operators take their word from a table,
// and name loops test one table entry per byte.
#pragma once

#include <cstdint>

#include "ecma_parser/lexer/token.h"

namespace ecma {

// Class of the first byte of a token on the fast path.
// Dot to Digit are contiguous: one byte is their whole token unless the
// next byte may continue it (FOLLOW_GROUPS, LONGER_IF).
enum class CharClass : uint8_t {
  Slow = 0,  // everything the fast path leaves to the full scanner
  IdentStart = 1,
  SinglePunct = 2,
  Dot = 3,
  Operator = 4,
  Slash = 5,
  Digit = 6,
  Quote = 7,
  Backquote = 8,
};
inline constexpr CharClass FIRST_SHORT_PUNCT = CharClass::Dot;
inline constexpr CharClass LAST_SHORT_PUNCT = CharClass::Digit;
static_assert(uint8_t(CharClass::Operator) - uint8_t(FIRST_SHORT_PUNCT) == 1 &&
              uint8_t(CharClass::Slash) - uint8_t(FIRST_SHORT_PUNCT) == 2 &&
              uint8_t(LAST_SHORT_PUNCT) - uint8_t(FIRST_SHORT_PUNCT) == 3);

namespace detail {
template <class T>
struct ByteTable {
  T v[256];
  constexpr T operator[](uint8_t i) const { return v[i]; }
};

constexpr bool is_ascii_letter(uint32_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
constexpr bool is_ascii_digit(uint32_t c) { return c >= '0' && c <= '9'; }
constexpr bool is_ident_ascii(uint32_t c) {
  return is_ascii_letter(c) || is_ascii_digit(c) || c == '$' || c == '_';
}
// A byte after a decimal integer that may go on with the number (or make it
// an error): the fast path leaves such a number to the full scanner.
constexpr bool may_continue_number(uint32_t c) { return is_ident_ascii(c) || c == '.' || c == '\\' || c >= 0x80; }

constexpr uint32_t single_punct_word(uint32_t c) {
  switch (c) {
    case '(': return token_word_of(TokenKind::LParen);
    case ')': return token_word_of(TokenKind::RParen);
    case ',': return token_word_of(TokenKind::Comma);
    case ':': return token_word_of(TokenKind::Colon);
    case ';': return token_word_of(TokenKind::Semicolon);
    case '@': return token_word_of(TokenKind::At);
    case '[': return token_word_of(TokenKind::LBracket);
    case ']': return token_word_of(TokenKind::RBracket);
    case '{': return token_word_of(TokenKind::LBrace);
    case '}': return token_word_of(TokenKind::RBrace);
    case '~': return token_word_of(TokenKind::Tilde);
    default: return EOF_WORD;
  }
}

constexpr uint32_t operator_word(uint32_t c) {
  switch (c) {
    case '!': return token_word_of(TokenKind::Bang);
    case '%': return token_word_of(TokenKind::Percent);
    case '&': return token_word_of(TokenKind::Amp);
    case '*': return token_word_of(TokenKind::Star);
    case '+': return token_word_of(TokenKind::Plus);
    case '-': return token_word_of(TokenKind::Minus);
    case '<': return token_word_of(TokenKind::Lt);
    case '=': return token_word_of(TokenKind::Eq);
    case '>': return token_word_of(TokenKind::Gt);
    case '?': return token_word_of(TokenKind::Question);
    case '^': return token_word_of(TokenKind::Caret);
    case '|': return token_word_of(TokenKind::Pipe);
    default: return EOF_WORD;
  }
}

constexpr CharClass token_start_class(uint32_t c) {
  if (is_ascii_letter(c) || c == '$' || c == '_') return CharClass::IdentStart;
  if (single_punct_word(c) != EOF_WORD) return CharClass::SinglePunct;
  if (is_ascii_digit(c)) return CharClass::Digit;
  if (c == '.') return CharClass::Dot;
  if (operator_word(c) != EOF_WORD) return CharClass::Operator;
  if (c == '"' || c == '\'') return CharClass::Quote;
  if (c == '/') return CharClass::Slash;
  if (c == '`') return CharClass::Backquote;
  return CharClass::Slow;
}

template <class T, class F>
constexpr ByteTable<T> make_table(F f) {
  ByteTable<T> t{};
  for (uint32_t c = 0; c < 256; ++c) t.v[c] = static_cast<T>(f(c));
  return t;
}
}  // namespace detail

inline constexpr auto TOKEN_START_CLASS = detail::make_table<CharClass>(detail::token_start_class);
// The one-byte token's word for a single punctuator, '.', '/', an operator
// or a digit; EOF_WORD for every other byte.
inline constexpr auto ONE_BYTE_TOKEN = detail::make_table<uint32_t>([](uint32_t c) {
  if (detail::is_ascii_digit(c)) return token_word_of(TokenKind::DecimalLiteral);
  if (c == '.') return token_word_of(TokenKind::Dot);
  if (c == '/') return token_word_of(TokenKind::Slash);
  if (detail::single_punct_word(c) != EOF_WORD) return detail::single_punct_word(c);
  return detail::operator_word(c);
});
inline constexpr auto SINGLE_PUNCT_TOKEN = detail::make_table<uint32_t>(detail::single_punct_word);
inline constexpr auto OPERATOR_TOKEN = detail::make_table<uint32_t>(detail::operator_word);
// Bit 0: the byte can be the second byte of an operator.
inline constexpr auto OPERATOR_CONTINUATION = detail::make_table<uint8_t>([](uint32_t c) {
  switch (c) {
    case '!': case '&': case '*': case '+': case '-': case '.': case '<': case '=':
    case '>': case '?': case '|':
      return 1;
    default:
      return 0;
  }
});
// Bit (class - Dot) set where a byte after a token start of that class may
// make a longer token: a digit or '.' after '.', an operator continuation
// after an operator, '*', '/' or '=' after '/', after a digit every byte
// that may go on with a number (or make it an error: a name byte, '.', '\\'
// or a non-ASCII byte). Bit FOLLOW_ALWAYS is set for every byte.
inline constexpr uint8_t FOLLOW_ALWAYS = 0x80;
inline constexpr auto FOLLOW_GROUPS = detail::make_table<uint8_t>([](uint32_t c) {
  uint8_t bits = FOLLOW_ALWAYS;
  if (detail::is_ascii_digit(c) || c == '.') bits |= 1u << (uint8_t(CharClass::Dot) - uint8_t(FIRST_SHORT_PUNCT));
  if (OPERATOR_CONTINUATION[uint8_t(c)])
    bits |= 1u << (uint8_t(CharClass::Operator) - uint8_t(FIRST_SHORT_PUNCT));
  if (c == '*' || c == '/' || c == '=') bits |= 1u << (uint8_t(CharClass::Slash) - uint8_t(FIRST_SHORT_PUNCT));
  if (detail::may_continue_number(c))
    bits |= 1u << (uint8_t(CharClass::Digit) - uint8_t(FIRST_SHORT_PUNCT));
  return bits;
});
// Per first byte, the FOLLOW_GROUPS bits that make the token longer than that
// byte: none for single punctuators (always one byte), the class's own bit for
// Dot to Digit, FOLLOW_ALWAYS for the classes that are never one byte by
// this test (quotes, backquotes, the slow bytes). So one test of
// FOLLOW_GROUPS[next] & LONGER_IF[first] sends every one-byte punctuator and
// one-digit number to ONE_BYTE_TOKEN and everything else on.
inline constexpr auto LONGER_IF = detail::make_table<uint8_t>([](uint32_t c) -> uint8_t {
  CharClass cls = detail::token_start_class(c);
  if (cls == CharClass::SinglePunct) return 0;
  if (cls >= FIRST_SHORT_PUNCT && cls <= LAST_SHORT_PUNCT) return uint8_t(1u << (uint8_t(cls) - uint8_t(FIRST_SHORT_PUNCT)));
  return FOLLOW_ALWAYS;
});
static_assert(uint8_t(LAST_SHORT_PUNCT) - uint8_t(FIRST_SHORT_PUNCT) < 7);
// 0 for the bytes that continue an ASCII name, 1 for every other byte.
inline constexpr auto IDENT_STOP =
    detail::make_table<uint8_t>([](uint32_t c) { return detail::is_ident_ascii(c) ? 0 : 1; });
// The same with '-' continuing a name (JSX tag names).
inline constexpr auto JSX_IDENT_STOP = detail::make_table<uint8_t>(
    [](uint32_t c) { return (detail::is_ident_ascii(c) || c == '-') ? 0 : 1; });

static_assert(TOKEN_START_CLASS['-'] == CharClass::Operator && TOKEN_START_CLASS['`'] == CharClass::Backquote &&
              TOKEN_START_CLASS['#'] == CharClass::Slow && TOKEN_START_CLASS[0x80] == CharClass::Slow);
static_assert(SINGLE_PUNCT_TOKEN['{'] == token_word_of(TokenKind::LBrace));

}  // namespace ecma
