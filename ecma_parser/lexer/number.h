// Numeric literals: where a literal ends and what it is worth.
//
// `scan_numeric_literal` delimits one literal and reports its syntax errors
// without computing anything (the lexer's scan_number wraps it); the value is
// computed when the parser turns the token into a node (short decimal
// integers excepted: the fast path accumulates those with their digits). Short literals
// are accumulated in one 64-bit integer; long decimal texts go through a
// correctly rounded conversion and long power-of-two-radix texts are rounded
// here, half to even, at any length.
#pragma once

#include <cstdint>

#include "ecma_parser/lexer/lex_error.h"

namespace ecma {

// Kinds in the order and with the numbers of the numeric token kinds
// (DecimalLiteral = 1 ... BigIntLiteral = 5), so a token kind is the same byte.
enum class NumericKind : uint8_t {
  Decimal = 1,
  Hex = 2,
  Octal = 3,  // '0o' literals and legacy ones such as 017
  Binary = 4,
  BigInt = 5,  // any radix, with the trailing 'n'
};

struct NumberScan {
  LexError error;    // LEX_OK on success
  NumericKind kind;  // valid when error is LEX_OK
  uint32_t pos;      // after the literal on success; where the error points otherwise
};

// Scans the literal starting at `start`: a digit, or a '.' followed by a
// digit (the literal then has no integer part).
NumberScan scan_numeric_literal(const uint8_t* source, uint32_t len, uint32_t start);

// The digits after a '.', from `pos`: LEX_OK with the end in `*end`, or
// MisplacedSeparator / ConsecutiveSeparators with `*end` at the offending '_'.
LexError scan_decimal_digits(const uint8_t* source, uint32_t len, uint32_t pos, uint32_t* end);

// Value of a numeric token that is not a BigInt, from the token's text.
// Decimal, Hex, Octal, Binary only; any other kind is a caller bug.
double numeric_literal_value(NumericKind kind, const uint8_t* text, uint32_t len);

// Correctly rounded value of scanner-produced decimal text (leading zeros,
// '1.', '.5', exponents with sign). Overflow gives +Infinity, underflow 0.
double parse_decimal_value(const uint8_t* text, uint32_t len, bool has_separators);

// Value of the digits of a radix-2, -8 or -16 literal (without prefix), of any
// length, rounded half to even; +Infinity from 2^1024 up.
double parse_power_of_two_radix(const uint8_t* digits, uint32_t len, uint32_t radix,
                                bool has_separators);

}  // namespace ecma
