// Numeric literal scanning and values.
//
// The scanner is a single forward pass over bytes with a zero byte standing
// in for the end of the source, so every look at "the next byte" is bounded
// without a separate length test. Values: short texts are accumulated in one
// u64 (exact within the length limits used) and converted once, which the
// hardware rounds half to even; long decimal texts go to std::from_chars,
// which is correctly rounded at any length; long radix-2/8/16 texts are
// rounded here from their significant bits.
#include "ecma_parser/lexer/number.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

#include "allocator/fail.h"
#include "ecma_parser/lexer/util.h"

namespace ecma {

namespace {

struct Cursor {
  const uint8_t* src;
  uint32_t len;
  uint8_t at(uint32_t i) const { return i < len ? src[i] : 0; }
};

inline bool is_binary_digit(uint8_t b) { return b == '0' || b == '1'; }

inline bool ends_number_badly(uint8_t b) {
  return ((b | 0x20) >= 'a' && (b | 0x20) <= 'z') || b == '$' || b == '_' || b == '\\';
}

// A run of digits in which a single '_' may stand between two digits.
// Entered at a digit (callers reject a leading '_').
template <bool (*Digit)(uint8_t)>
LexError separated_digits(const Cursor& c, uint32_t& i) {
  for (;;) {
    uint8_t b = c.at(i);
    if (Digit(b)) {
      ++i;
      continue;
    }
    if (b == '_') {
      uint8_t n = c.at(i + 1);
      if (n == '_') {
        i = i + 1;
        return LexError::ConsecutiveSeparators;
      }
      if (!Digit(n)) return LexError::MisplacedSeparator;
      ++i;
      continue;
    }
    return LEX_OK;
  }
}

inline bool dec_digit(uint8_t b) { return is_decimal_digit(b); }
inline bool oct_digit(uint8_t b) { return is_octal_digit(b); }
inline bool bin_digit(uint8_t b) { return is_binary_digit(b); }
inline bool hex_digit(uint8_t b) { return is_hex_digit(b); }

inline NumberScan fail(LexError e, uint32_t pos) { return NumberScan{e, NumericKind::Decimal, pos}; }

// Steps 6 and 7: an optional BigInt suffix, then no identifier byte may
// follow directly.
inline NumberScan finish(const Cursor& c, uint32_t i, NumericKind kind, bool suffix_allowed,
                         bool has_point_or_exponent) {
  if (suffix_allowed && c.at(i) == 'n') {
    if (has_point_or_exponent) return fail(LexError::InvalidBigInt, i);
    ++i;
    kind = NumericKind::BigInt;
  }
  if (ends_number_badly(c.at(i))) return fail(LexError::IdentifierAfterNumber, i);
  return NumberScan{LEX_OK, kind, i};
}

}  // namespace

LexError scan_decimal_digits(const uint8_t* source, uint32_t len, uint32_t pos, uint32_t* end) {
  Cursor c{source, len};
  uint32_t i = pos;
  if (c.at(i) == '_') {
    *end = i;
    return LexError::MisplacedSeparator;
  }
  LexError e = separated_digits<dec_digit>(c, i);
  *end = i;
  return e;
}

NumberScan scan_numeric_literal(const uint8_t* source, uint32_t len, uint32_t start) {
  Cursor c{source, len};
  uint32_t i = start;
  uint8_t first = c.at(i);
  bool legacy_decimal = false;

  if (first == '0') {
    uint8_t x = c.at(i + 1) | 0x20;
    if (x == 'b' || x == 'o' || x == 'x') {
      LexError missing = x == 'b'   ? LexError::MissingBinaryDigits
                         : x == 'o' ? LexError::MissingOctalDigits
                                    : LexError::MissingHexDigits;
      NumericKind kind = x == 'b'   ? NumericKind::Binary
                         : x == 'o' ? NumericKind::Octal
                                    : NumericKind::Hex;
      uint32_t digits = i + 2;
      if (digits >= len) return fail(missing, len);
      uint8_t d = source[digits];
      if (d == '_') return fail(LexError::MisplacedSeparator, digits);
      bool (*pred)(uint8_t) = x == 'b' ? bin_digit : x == 'o' ? oct_digit : hex_digit;
      if (!pred(d)) return fail(missing, digits);
      uint32_t j = digits;
      LexError e = x == 'b'   ? separated_digits<bin_digit>(c, j)
                   : x == 'o' ? separated_digits<oct_digit>(c, j)
                              : separated_digits<hex_digit>(c, j);
      if (e != LEX_OK) return fail(e, j);
      return finish(c, j, kind, true, false);
    }
    if (is_decimal_digit(c.at(i + 1))) {
      uint32_t j = i + 1;
      bool octal = true;
      while (is_decimal_digit(c.at(j))) {
        octal &= is_octal_digit(source[j]);
        ++j;
      }
      if (octal) {
        if (ends_number_badly(c.at(j))) return fail(LexError::IdentifierAfterNumber, j);
        return NumberScan{LEX_OK, NumericKind::Octal, j};
      }
      legacy_decimal = true;
      i = j;
    } else {
      i = i + 1;
    }
  } else if (first != '.') {
    LexError e = separated_digits<dec_digit>(c, i);
    if (e != LEX_OK) return fail(e, i);
  }

  bool has_point = false;
  bool has_exponent = false;
  if (c.at(i) == '.') {
    ++i;
    has_point = true;
    if (i < len) {
      uint8_t b = source[i];
      if (b == '_') return fail(LexError::MisplacedSeparator, i);
      if (is_decimal_digit(b)) {
        LexError e = separated_digits<dec_digit>(c, i);
        if (e != LEX_OK) return fail(e, i);
      }
    }
  }
  if ((c.at(i) | 0x20) == 'e') {
    ++i;
    if (c.at(i) == '+' || c.at(i) == '-') ++i;
    if (i >= len) return fail(LexError::MissingExponentDigits, len);
    uint8_t b = source[i];
    if (b == '_') return fail(LexError::MisplacedSeparator, i);
    if (!is_decimal_digit(b)) return fail(LexError::MissingExponentDigits, i);
    LexError e = separated_digits<dec_digit>(c, i);
    if (e != LEX_OK) return fail(e, i);
    has_exponent = true;
  }
  return finish(c, i, NumericKind::Decimal, !legacy_decimal, has_point || has_exponent);
}

namespace {

[[gnu::noinline, gnu::cold]] void invalid_decimal() {
  fatal("the lexer only produces valid decimal numeric literals");
}

// The exponent after an 'e' at position i (separators skipped), saturated
// well past any double's range; i ends after it.
int64_t read_exponent(const uint8_t* t, uint32_t len, uint32_t& i) {
  int64_t exp = 0;
  if (i < len && (t[i] | 0x20) == 'e') {
    ++i;
    bool neg = false;
    if (i < len && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    for (; i < len; ++i) {
      if (t[i] == '_') continue;
      if (!is_decimal_digit(t[i])) invalid_decimal();
      if (exp < 1'000'000'000) exp = exp * 10 + (t[i] - '0');
    }
    if (neg) exp = -exp;
  }
  return exp;
}

// Decimal exponent of the leading significant digit of scanner-produced
// decimal text plus one (so 1 for "1", 0 for "0.5", -1 for "0.05"), the
// explicit exponent saturated well past any double's range. Only its sign
// matters: it tells overflow from underflow.
int64_t decimal_magnitude(const uint8_t* t, uint32_t len) {
  uint32_t i = 0;
  int64_t int_digits = 0;
  bool seen_nonzero = false;
  int64_t frac_zeros = 0;
  for (; i < len && (is_decimal_digit(t[i]) || t[i] == '_'); ++i) {
    if (t[i] == '_') continue;
    if (t[i] != '0') seen_nonzero = true;
    if (seen_nonzero) ++int_digits;
  }
  if (i < len && t[i] == '.') {
    for (++i; i < len && (is_decimal_digit(t[i]) || t[i] == '_'); ++i) {
      if (t[i] == '_') continue;
      if (t[i] != '0') seen_nonzero = true;
      if (!seen_nonzero) ++frac_zeros;
    }
  }
  int64_t exp = read_exponent(t, len, i);
  return (int_digits > 0 ? int_digits : -frac_zeros) + exp;
}

double convert_decimal(const char* first, const char* last, const uint8_t* text, uint32_t len) {
  double value = 0;
  auto r = std::from_chars(first, last, value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    return decimal_magnitude(text, len) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  if (r.ec != std::errc() || r.ptr != last) invalid_decimal();
  return value;
}

// Text with separators: rewritten without them into a fixed stack buffer as
// "<significant digits>e<exponent>". At most MAX_DIGITS significant digits are
// kept; a dropped non-zero digit is represented by one extra '1', which
// leaves the correctly rounded result unchanged (767 digits already decide
// every halfway case of a double).
[[gnu::noinline]] double parse_separated_decimal(const uint8_t* t, uint32_t len) {
  constexpr uint32_t MAX_DIGITS = 800;
  char buf[MAX_DIGITS + 32];
  uint32_t kept = 0;
  bool sticky = false;
  int64_t scale = 0;  // value = kept digits * 10^scale (before the exponent)
  bool in_fraction = false;
  uint32_t i = 0;
  for (; i < len; ++i) {
    uint8_t b = t[i];
    if (b == '_') continue;
    if (b == '.') {
      in_fraction = true;
      continue;
    }
    if (!is_decimal_digit(b)) break;
    if (kept == 0 && b == '0') {
      if (in_fraction) --scale;
      continue;
    }
    if (kept < MAX_DIGITS) {
      buf[kept++] = static_cast<char>(b);
      if (in_fraction) --scale;
    } else {
      sticky |= b != '0';
      if (!in_fraction) ++scale;
    }
  }
  if (kept == 0) return 0.0;
  if (sticky) {
    buf[kept++] = '1';
    --scale;
  }
  int64_t exp = read_exponent(t, len, i);
  if (i != len) invalid_decimal();
  int64_t e = scale + exp;
  if (e + int64_t(kept) > 400) return std::numeric_limits<double>::infinity();
  if (e + int64_t(kept) < -400) return 0.0;
  uint32_t n = kept;
  buf[n++] = 'e';
  auto r = std::to_chars(buf + n, buf + sizeof buf, e);
  return convert_decimal(buf, r.ptr, t, len);
}

template <uint32_t Radix>
inline double accumulate(const uint8_t* d, uint32_t n) {
  uint64_t v = 0;
  for (uint32_t i = 0; i < n; ++i) {
    if (d[i] == '_') continue;
    v = v * Radix + HEX_DIGIT_VALUE[d[i]];
  }
  return static_cast<double>(v);
}

}  // namespace

double parse_decimal_value(const uint8_t* text, uint32_t len, bool has_separators) {
  if (has_separators) return parse_separated_decimal(text, len);
  const char* first = reinterpret_cast<const char*>(text);
  return convert_decimal(first, first + len, text, len);
}

double parse_power_of_two_radix(const uint8_t* digits, uint32_t len, uint32_t radix,
                                bool has_separators) {
  const uint32_t bits_per_digit = radix == 16 ? 4 : radix == 8 ? 3 : 1;
  uint64_t m = 0;
  uint32_t d = 0;  // significant bits seen
  bool round = false, sticky = false;
  for (uint32_t i = 0; i < len; ++i) {
    uint8_t b = digits[i];
    if (b == '_') continue;
    uint32_t v = HEX_DIGIT_VALUE[b];
    if (d == 0 && v == 0) continue;
    uint32_t nbits = d == 0 ? static_cast<uint32_t>(std::bit_width(v)) : bits_per_digit;
    for (uint32_t k = nbits; k-- > 0;) {
      uint32_t bit = (v >> k) & 1;
      if (d < 53) {
        m = (m << 1) | bit;
      } else if (d == 53) {
        round = bit;
      } else {
        sticky |= bit != 0;
      }
      if (++d == 1025) return std::numeric_limits<double>::infinity();
    }
  }
  if (d == 0) return 0.0;
  if (d <= 53) return static_cast<double>(m);
  uint64_t e = d - 1;
  if (round && (sticky || (m & 1))) {
    ++m;
    if (m == (uint64_t(1) << 53)) {
      m = uint64_t(1) << 52;
      ++e;
    }
  }
  if (e >= 1024) return std::numeric_limits<double>::infinity();
  uint64_t word = ((e + 1023) << 52) | (m & ((uint64_t(1) << 52) - 1));
  return std::bit_cast<double>(word);
}

double numeric_literal_value(NumericKind kind, const uint8_t* t, uint32_t n) {
  switch (kind) {
    case NumericKind::Decimal: {
      if (n == 1) return t[0] - '0';
      if (n <= 19) {
        // One pass: a plain integer (digits and separators) is accumulated
        // as it is checked; any other byte sends the text to the full
        // conversion. Nineteen digits always fit in 64 bits.
        uint64_t v = 0;
        for (uint32_t i = 0; i < n; ++i) {
          uint32_t d = uint32_t(t[i]) - '0';
          if (d < 10) {
            v = v * 10 + d;
          } else if (t[i] != '_') {
            return parse_decimal_value(t, n, std::memchr(t, '_', n) != nullptr);
          }
        }
        return static_cast<double>(v);
      }
      return parse_decimal_value(t, n, std::memchr(t, '_', n) != nullptr);
    }
    case NumericKind::Hex:
    case NumericKind::Binary: {
      const uint8_t* d = t + 2;
      uint32_t len = n - 2;
      bool hex = kind == NumericKind::Hex;
      if (len <= (hex ? 16u : 64u)) return hex ? accumulate<16>(d, len) : accumulate<2>(d, len);
      return parse_power_of_two_radix(d, len, hex ? 16 : 2, std::memchr(d, '_', len) != nullptr);
    }
    case NumericKind::Octal: {
      uint32_t prefix = (n >= 2 && (t[1] | 0x20) == 'o') ? 2 : 1;
      const uint8_t* d = t + prefix;
      uint32_t len = n - prefix;
      if (len <= 21) return accumulate<8>(d, len);
      return parse_power_of_two_radix(d, len, 8, std::memchr(d, '_', len) != nullptr);
    }
    case NumericKind::BigInt:
      break;
  }
  fatal("internal error: entered unreachable code");
}

}  // namespace ecma
