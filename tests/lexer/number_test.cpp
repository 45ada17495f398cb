// Numeric literal scanning (extent, kind, errors and where they point) and
// the decoded values, including rounding at the edges of double precision.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "ecma_parser/lexer/number.h"

namespace ecma {
namespace {

// Literal text goes through scan, which reports error, kind and stopping offset, or through
// value_of, which scans and then converts the whole literal to a double. The scan tests check
// extents and error offsets; the value tests aim at places where rounding, overflow or a change of
// conversion path could go wrong. Some tests call the decimal and power-of-two converters
// directly, either on forms the scanner would split or to compare them with the short integer
// paths. The pointer returned here borrows from the string, which must outlive its use.
const uint8_t* bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The string's size is the source limit. The returned `pos` is an offset from the start of the
// source, not from `start`.
NumberScan scan(const std::string& s, uint32_t start = 0) {
  return scan_numeric_literal(bytes(s), static_cast<uint32_t>(s.size()), start);
}

// The text must be one complete literal: "017.5" would fail here, since the scan stops at 3. The
// scanned kind picks the conversion, and the end offset doubles as the length.
double value_of(const std::string& s) {
  NumberScan r = scan(s);
  EXPECT_EQ(r.error, LEX_OK) << s;
  EXPECT_EQ(r.pos, s.size()) << s;
  return numeric_literal_value(r.kind, bytes(s), r.pos);
}

struct ScanCase {
  const char* text;
  NumericKind kind;
  // Offset one past the literal's last byte, which can be short of the text's end.
  uint32_t end;
};

// A literal takes at most one point, so "1..toString" ends at 2 and leaves the second dot. A digit
// 8 or 9 after a leading zero makes the literal decimal, which is why "09.5" keeps its fraction.
TEST(NumberScan, ExtentsAndKinds) {
  const ScanCase cases[] = {
      {"0", NumericKind::Decimal, 1},
      {"123;", NumericKind::Decimal, 3},
      {"017", NumericKind::Octal, 3},
      {"017.5", NumericKind::Octal, 3},  // 017 then .5
      {"08", NumericKind::Decimal, 2},
      {"09.5", NumericKind::Decimal, 4},
      {"0.5", NumericKind::Decimal, 3},
      {"1.", NumericKind::Decimal, 2},
      {"1..toString", NumericKind::Decimal, 2},
      {"1.e5", NumericKind::Decimal, 4},
      {".5", NumericKind::Decimal, 2},
      {".5.5", NumericKind::Decimal, 2},
      {"1e3", NumericKind::Decimal, 3},
      {"1E-3", NumericKind::Decimal, 4},
      {"1e+3_0", NumericKind::Decimal, 6},
      {"1_000_000", NumericKind::Decimal, 9},
      {"1_000.5_5", NumericKind::Decimal, 9},
      {"0x1F", NumericKind::Hex, 4},
      {"0XaBc_D", NumericKind::Hex, 7},
      {"0o17", NumericKind::Octal, 4},
      {"0O7_7", NumericKind::Octal, 5},
      {"0b101", NumericKind::Binary, 5},
      {"0b12", NumericKind::Binary, 3},  // 0b1 then 2
      {"0o78", NumericKind::Octal, 3},
      {"1n", NumericKind::BigInt, 2},
      {"0n", NumericKind::BigInt, 2},
      {"0x1Fn", NumericKind::BigInt, 5},
      {"0b1n", NumericKind::BigInt, 4},
      {"1_0n", NumericKind::BigInt, 4},
      {"1\xC3\xA9", NumericKind::Decimal, 1},  // non-ASCII ends the literal
      {"1-", NumericKind::Decimal, 1},
      {"0.", NumericKind::Decimal, 2},
  };
  for (const auto& c : cases) {
    NumberScan r = scan(c.text);
    EXPECT_EQ(r.error, LEX_OK) << c.text;
    EXPECT_EQ(r.kind, c.kind) << c.text;
    EXPECT_EQ(r.pos, c.end) << c.text;
  }
}

struct ErrorCase {
  const char* text;
  LexError error;
  // Offset of the byte the error points at; it equals the text's length when the source ends too
  // early.
  uint32_t pos;
};

// Doubled separators point at the second one ("1__0" at 2), a misplaced one at itself ("1_" at 1),
// and missing digits at the place where the first was due ("1e+" at 3). After a plain leading zero
// a separator counts as a stray identifier, so "0_1" gives IdentifierAfterNumber at 1 rather than
// a separator error.
TEST(NumberScan, ErrorsAndWhereTheyPoint) {
  const ErrorCase cases[] = {
      {"017n", LexError::IdentifierAfterNumber, 3},
      {"08n", LexError::IdentifierAfterNumber, 2},
      {"07_1", LexError::IdentifierAfterNumber, 2},
      {"0_1", LexError::IdentifierAfterNumber, 1},
      {"08_1", LexError::IdentifierAfterNumber, 2},
      {"10px", LexError::IdentifierAfterNumber, 2},
      {"1$", LexError::IdentifierAfterNumber, 1},
      {"1\\u0041", LexError::IdentifierAfterNumber, 1},
      {"1.toString", LexError::IdentifierAfterNumber, 2},
      {"1nn", LexError::IdentifierAfterNumber, 2},
      {"0x1g", LexError::IdentifierAfterNumber, 3},
      {"1__0", LexError::ConsecutiveSeparators, 2},
      {"0x1__0", LexError::ConsecutiveSeparators, 4},
      {"1.0__1", LexError::ConsecutiveSeparators, 4},
      {"1_", LexError::MisplacedSeparator, 1},
      {"1_.5", LexError::MisplacedSeparator, 1},
      {"1._5", LexError::MisplacedSeparator, 2},
      {"1.5_", LexError::MisplacedSeparator, 3},
      {"0x_1", LexError::MisplacedSeparator, 2},
      {"0b1_", LexError::MisplacedSeparator, 3},
      {"1e_1", LexError::MisplacedSeparator, 2},
      {"1e+_1", LexError::MisplacedSeparator, 3},
      {"1e1_", LexError::MisplacedSeparator, 3},
      {".5_", LexError::MisplacedSeparator, 2},
      {"0x", LexError::MissingHexDigits, 2},
      {"0xg", LexError::MissingHexDigits, 2},
      {"0o", LexError::MissingOctalDigits, 2},
      {"0o8", LexError::MissingOctalDigits, 2},
      {"0b2", LexError::MissingBinaryDigits, 2},
      {"0B", LexError::MissingBinaryDigits, 2},
      {"1e", LexError::MissingExponentDigits, 2},
      {"1e+", LexError::MissingExponentDigits, 3},
      {"1ex", LexError::MissingExponentDigits, 2},
      {"1e-;", LexError::MissingExponentDigits, 3},
      {"1.5n", LexError::InvalidBigInt, 3},
      {"1e3n", LexError::InvalidBigInt, 3},
      {"1.n", LexError::InvalidBigInt, 2},
      {".5n", LexError::InvalidBigInt, 2},
  };
  for (const auto& c : cases) {
    NumberScan r = scan(c.text);
    EXPECT_EQ(r.error, c.error) << c.text;
    EXPECT_EQ(r.pos, c.pos) << c.text;
  }
}

TEST(NumberScan, StartsInsideTheSourceAndNeverReadsPastIt) {
  // The literal "12" sits at offset 2 of a buffer whose length cuts it off
  // right after the exponent sign; the scan must stop at the length.
  std::string s = "a=1e+5";
  // Length 5 leaves "a=1e+". The '5' is still in memory at index 5, so a scan that read past the
  // limit would succeed instead of failing.
  NumberScan r = scan_numeric_literal(bytes(s), 5, 2);
  EXPECT_EQ(r.error, LexError::MissingExponentDigits);
  EXPECT_EQ(r.pos, 5u);
  // One byte less drops the sign too, and the error moves to just after the 'e'.
  r = scan_numeric_literal(bytes(s), 4, 2);
  EXPECT_EQ(r.error, LexError::MissingExponentDigits);
  EXPECT_EQ(r.pos, 4u);
  std::string hex = "0x";
  r = scan_numeric_literal(bytes(hex), 2, 0);
  EXPECT_EQ(r.error, LexError::MissingHexDigits);
  EXPECT_EQ(r.pos, 2u);
}

TEST(NumberScan, DecimalDigitsAfterThePoint) {
  std::string s = "1.25_5x";
  uint32_t end = 0;
  // Starts at offset 2, after the point, and takes "25_5"; the 'x' at 6 ends the run without an
  // error, since checking what follows is not this function's job.
  EXPECT_EQ(scan_decimal_digits(bytes(s), 7, 2, &end), LEX_OK);
  EXPECT_EQ(end, 6u);
  std::string bad = "1._5";
  EXPECT_EQ(scan_decimal_digits(bytes(bad), 4, 2, &end), LexError::MisplacedSeparator);
  // The end offset is written on failure as well, and then marks the bad separator.
  EXPECT_EQ(end, 2u);
}

TEST(NumberValue, IntegerPathsAndSmallForms) {
  EXPECT_EQ(value_of("0"), 0.0);
  EXPECT_EQ(value_of("7"), 7.0);
  EXPECT_EQ(value_of("017"), 15.0);
  EXPECT_EQ(value_of("08"), 8.0);
  EXPECT_EQ(value_of("09.5"), 9.5);
  EXPECT_EQ(value_of("1_000_000"), 1000000.0);
  EXPECT_EQ(value_of("1_000.5"), 1000.5);
  EXPECT_EQ(value_of("1.e5"), 100000.0);
  EXPECT_EQ(value_of(".5"), 0.5);
  EXPECT_EQ(value_of("1."), 1.0);
  // The 8 makes this decimal despite two leading zeros, so the fraction is part of it.
  EXPECT_EQ(value_of("0089.5"), 89.5);
  // The conversion itself also takes forms the scanner splits (007.5 scans
  // as 007 then .5).
  const std::string lead = "007.5";
  // The last argument says whether the text holds separators; the length covers every byte,
  // separators included.
  EXPECT_EQ(parse_decimal_value(bytes(lead), 5, false), 7.5);
  const std::string lead_sep = "00_7.5";
  EXPECT_EQ(parse_decimal_value(bytes(lead_sep), 6, true), 7.5);
  EXPECT_EQ(value_of("0x1F"), 31.0);
  EXPECT_EQ(value_of("0XFF_FF"), 65535.0);
  EXPECT_EQ(value_of("0o17"), 15.0);
  EXPECT_EQ(value_of("0b1010"), 10.0);
  // Any 19-digit decimal fits in 64 bits. This one is 1 below 1e19, where doubles are 2048 apart,
  // so it rounds up.
  EXPECT_EQ(value_of("9999999999999999999"), 1e19);  // 19 digits, integer path
  // 2^64 - 1, the largest 64-bit value, has 20 digits and rounds up to 2^64. The hex, binary and
  // octal lines below spell the same number.
  EXPECT_EQ(value_of("18446744073709551615"), 18446744073709551616.0);
  EXPECT_EQ(value_of("0xFFFFFFFFFFFFFFFF"), 18446744073709551616.0);
  EXPECT_EQ(value_of("0b" + std::string(64, '1')), 18446744073709551616.0);
  EXPECT_EQ(value_of("0o1777777777777777777777"), 18446744073709551616.0);  // 22 digits
  EXPECT_EQ(value_of("0" + std::string(30, '0') + "17"), 15.0);            // long legacy octal
}

TEST(NumberValue, RoundsHalfToEven) {
  // 2^53 + 1 lies halfway between 2^53 and 2^53 + 2 and goes down to the even mantissa; 2^53 + 3
  // on the next line goes up to 2^53 + 4 for the same reason.
  EXPECT_EQ(value_of("9007199254740993"), 9007199254740992.0);
  EXPECT_EQ(value_of("9007199254740995"), 9007199254740996.0);
  EXPECT_EQ(value_of("0x20000000000001"), 9007199254740992.0);
  EXPECT_EQ(value_of("0x20000000000003"), 9007199254740996.0);
  // The same values through the long path (leading zeros push past 16 digits).
  EXPECT_EQ(value_of("0x00000020000000000001"), 9007199254740992.0);
  EXPECT_EQ(value_of("0x00000020000000000003"), 9007199254740996.0);
  // Just above halfway rounds up: a sticky bit far below the round bit.
  EXPECT_EQ(value_of("0x200000000000010000000001"), std::ldexp(9007199254740994.0, 40));
  // Mantissa overflow on rounding up carries into the exponent.
  EXPECT_EQ(value_of("0x3FFFFFFFFFFFFF8"), std::ldexp(1.0, 58));
  EXPECT_EQ(value_of("0x00003FFFFFFFFFFFFF8"), std::ldexp(1.0, 58));
  // This is 2^58 - 17. Doubles just below 2^58 are 32 apart, so 2^58 - 32 is 15 away and 2^58 is
  // 17 away: it must round down.
  EXPECT_EQ(value_of("0x00003FFFFFFFFFFFFEF"), std::ldexp(1.0, 58) - 32);
  // 2^54 - 1 is a tie between 2^54 - 2 and 2^54, and the even choice carries into a new exponent.
  EXPECT_EQ(value_of("0b" + std::string(54, '1')), std::ldexp(1.0, 54));
  EXPECT_EQ(value_of("0x1_0000_0000_0000_0001"), std::ldexp(1.0, 64));
  EXPECT_EQ(value_of("0o" + std::string(30, '7')), std::ldexp(1.0, 90));
  // Decimal through from_chars, with and without separators.
  EXPECT_EQ(value_of("9007199254740993.0"), 9007199254740992.0);
  EXPECT_EQ(value_of("9_007_199_254_740_993.0"), 9007199254740992.0);
  EXPECT_EQ(value_of("0.1"), 0.1);
  EXPECT_EQ(value_of("0.1_0"), 0.1);
}

TEST(NumberValue, OverflowAndUnderflow) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(value_of("1e400"), inf);
  EXPECT_EQ(value_of("1e-400"), 0.0);
  EXPECT_EQ(value_of("1_0e400"), inf);
  EXPECT_EQ(value_of("1_0e-400"), 0.0);
  // The exponent has more digits than a 64-bit integer holds, so it must not wrap round to a small
  // or opposite-signed value.
  EXPECT_EQ(value_of("1e99999999999999999999999"), inf);
  EXPECT_EQ(value_of("1e-99999999999999999999999"), 0.0);
  // A zero mantissa stays zero however large the exponent is.
  EXPECT_EQ(value_of("0e99999"), 0.0);
  EXPECT_EQ(value_of("0.000_0e99999"), 0.0);
  EXPECT_EQ(value_of("5e-324"), 4.9406564584124654e-324);
  // Just above half of the smallest subnormal, so it rounds up to that instead of to zero.
  EXPECT_EQ(value_of("2.4703282292062328e-324"), 4.9406564584124654e-324);
  EXPECT_EQ(value_of("1.7976931348623157e308"), 1.7976931348623157e308);
  // Past the midpoint between the largest double and 2^1024, hence infinity.
  EXPECT_EQ(value_of("1.7976931348623159e308"), inf);
  // Neither part decides alone: the digits give 1e-401 and the exponent brings it back to 0.1.
  // Judging overflow by the exponent only would give infinity.
  EXPECT_EQ(value_of("0." + std::string(400, '0') + "1e400"), 0.1);
  EXPECT_EQ(value_of("1" + std::string(400, '0')), inf);
  EXPECT_EQ(value_of("0b1" + std::string(1023, '0')), std::ldexp(1.0, 1023));
  EXPECT_EQ(value_of("0b1" + std::string(1024, '0')), inf);  // 1025 significant bits
  EXPECT_EQ(value_of("0b" + std::string(1024, '1')), inf);   // rounds up to 2^1024
  // Leading zeros add no magnitude, so 301 digits do not mean overflow.
  EXPECT_EQ(value_of("0x" + std::string(300, '0') + "1"), 1.0);
  EXPECT_EQ(value_of("0x" + std::string(300, '0')), 0.0);
}

// Long decimal text with separators goes through a bounded stack buffer; the
// result must still be correctly rounded, decided by a digit far past the
// buffer's worth of significant digits.
TEST(NumberValue, LongSeparatedDecimalStaysCorrect) {
  // 2^53 + 1 is exactly halfway between two doubles: ties to even (2^53).
  std::string half = "9007199254740993";
  std::string zeros(2000, '0');
  std::string plain_tie = half + "." + zeros;
  // The only nonzero fraction digit is the 2001st; dropping it without a trace would turn this
  // value back into the tie.
  std::string plain_above = half + "." + zeros + "1";
  // Puts a separator only between two digits, so none touches the point, the 'e' or an end and the
  // text stays a valid literal: "12345" becomes "12_345".
  auto separated = [](const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      out += s[i];
      bool digit_here = s[i] >= '0' && s[i] <= '9';
      bool digit_next = i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9';
      if (digit_here && digit_next && i % 3 == 1) out += '_';
    }
    return out;
  };
  // Without separators first, as the baseline the separated forms must match.
  EXPECT_EQ(value_of(plain_tie), 9007199254740992.0);
  EXPECT_EQ(value_of(plain_above), 9007199254740994.0);
  EXPECT_EQ(value_of(separated(plain_tie)), 9007199254740992.0);
  EXPECT_EQ(value_of(separated(plain_above)), 9007199254740994.0);
  // Integer digits dropped from the buffer still count as magnitude.
  std::string big = separated("1" + std::string(1000, '0') + "e-1000");
  EXPECT_EQ(value_of(big), 1.0);
  std::string big_tie = separated(half + std::string(1000, '0') + "e-1000");
  EXPECT_EQ(value_of(big_tie), 9007199254740992.0);
  // The extra digit is offset by one more power of ten, so the value is 2^53 + 1 plus a tiny
  // amount and must round up.
  std::string big_above = separated(half + std::string(1000, '0') + "1e-1001");
  EXPECT_EQ(value_of(big_above), 9007199254740994.0);
}

TEST(NumberValue, PowerOfTwoRadixDirect) {
  const std::string d = "1_0";
  // Takes bare digits with no prefix. "10" in any radix equals the radix, and the length 3 counts
  // the separator.
  EXPECT_EQ(parse_power_of_two_radix(bytes(d), 3, 16, true), 16.0);
  EXPECT_EQ(parse_power_of_two_radix(bytes(d), 3, 8, true), 8.0);
  EXPECT_EQ(parse_power_of_two_radix(bytes(d), 3, 2, true), 2.0);
  const std::string z = "000";
  EXPECT_EQ(parse_power_of_two_radix(bytes(z), 3, 16, false), 0.0);
  // Largest finite double: 53 ones then 971 zeros.
  std::string max_bits = std::string(53, '1') + std::string(971, '0');
  EXPECT_EQ(parse_power_of_two_radix(bytes(max_bits), 1024, 2, false),
            std::numeric_limits<double>::max());
  // One more set bit right below the mantissa rounds up to 2^1024.
  std::string over = std::string(54, '1') + std::string(970, '0');
  // 54 ones put the value exactly between the largest double and 2^1024; the tie goes to even,
  // which is the overflow.
  EXPECT_EQ(parse_power_of_two_radix(bytes(over), 1024, 2, false),
            std::numeric_limits<double>::infinity());
}

// The short-literal integer paths and the general conversions must agree on
// every input both accept: random digit strings through both.
TEST(NumberValue, IntegerPathsAgreeWithGeneralConversions) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937_64 rng(7);
  const char hex[] = "0123456789abcdef";
  for (int round = 0; round < 20000; ++round) {
    // 19 is the longest length at which every decimal string fits in 64 bits; likewise 16 hex
    // digits and 64 binary digits below.
    uint32_t n = 1 + static_cast<uint32_t>(rng() % 19);
    std::string dec;
    // The first digit is never 0, so all n digits are significant.
    for (uint32_t i = 0; i < n; ++i) dec += static_cast<char>('0' + (i == 0 ? 1 + rng() % 9 : rng() % 10));
    EXPECT_EQ(numeric_literal_value(NumericKind::Decimal, bytes(dec), n),
              parse_decimal_value(bytes(dec), n, false))
        << dec;
    uint32_t h = 1 + static_cast<uint32_t>(rng() % 16);
    std::string digits;
    for (uint32_t i = 0; i < h; ++i) digits += hex[rng() % 16];
    std::string lit = "0x" + digits;
    // The first call takes the whole literal, hence h + 2 for the "0x"; the general conversion
    // gets the digits alone.
    EXPECT_EQ(numeric_literal_value(NumericKind::Hex, bytes(lit), h + 2),
              parse_power_of_two_radix(bytes(digits), h, 16, false))
        << lit;
    uint32_t b = 1 + static_cast<uint32_t>(rng() % 64);
    std::string bits;
    // Leading zeros are allowed here, so the number of significant bits varies below b.
    for (uint32_t i = 0; i < b; ++i) bits += static_cast<char>('0' + (rng() & 1));
    std::string bin = "0b" + bits;
    EXPECT_EQ(numeric_literal_value(NumericKind::Binary, bytes(bin), b + 2),
              parse_power_of_two_radix(bytes(bits), b, 2, false))
        << bin;
  }
}

}  // namespace
}  // namespace ecma
