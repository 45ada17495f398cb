// The fast path: the token shapes most source text is made of.
//
// One blank or an LF-and-indentation run, then an ASCII name or keyword, a
// punctuator, an operator, a numeric literal, a string or a template text
// without escapes, or comments that end in LF. Anything else gives up before
// a single field has changed, and the full scanner starts from the same
// place, so both paths always agree. The first byte is classified with one table load; the
// line-break state is a template parameter so that each shape has a plain
// and a line-break twin without a runtime test for the flag.
//
// With GCC on x86-64 the hottest scanners have a second copy built for
// AVX2 and BMI2 (the end of this file), picked once at load time when the
// processor has both: byte shuffles classify a name's bytes in half the
// instructions of the SSE2 range compares, a keyword's key is masked by
// bzhi, and comments go 32 and 64 bytes per step. Every advance calls the
// copy in use directly after a test of the choice (next_token_fast_word in
// lexer.h); the other shapes share the baseline scanners (the comment
// skipper is built for both).
#include "ecma_parser/lexer/keywords.h"
#include "ecma_parser/lexer/lexer_internal.h"
#include "ecma_parser/lexer/search.h"
#include "ecma_parser/lexer/number.h"

#include <cstddef>

#if ECMA_FAST_HAS_AVX2  // lexer.h
#include <immintrin.h>
#endif

namespace ecma {

using namespace lexer_detail;

namespace {

constexpr uint8_t flags_for(bool nl) { return nl ? TokenFlags::LineBreakBefore : 0; }

// Bytes right after an ASCII name that leave it to the full scanner: an
// escape or a non-ASCII character may continue it.
constexpr auto NAME_TAIL_SLOW =
    detail::make_table<uint8_t>([](uint32_t c) { return (c == '\\' || c >= 0x80) ? 1 : 0; });

// Bytes after a plain decimal integer that leave it to the full scanner
// (fractions, exponents, separators, suffixes, legacy octal, errors).
constexpr auto NUMBER_TAIL_SLOW =
    detail::make_table<uint8_t>([](uint32_t c) { return detail::may_continue_number(c) ? 1 : 0; });
// A digit is a token by itself exactly where fast_scan_digit would make it one.
constexpr bool one_digit_rule_agrees() {
  for (uint32_t c = 0; c < 256; ++c)
    if (bool(FOLLOW_GROUPS[uint8_t(c)] & LONGER_IF['7']) != bool(NUMBER_TAIL_SLOW[uint8_t(c)])) return false;
  return ONE_BYTE_TOKEN['0'] == token_word_of(TokenKind::DecimalLiteral);
}
static_assert(one_digit_rule_agrees());

// Every scanner of the fast path returns the finished token's word with its
// flags, or 0 when it declines. `word`: a token word (the upper half 0). The
// span is stored here, the word by next_token_fast (see lexer.h).
template <bool NL>
[[gnu::always_inline]] inline uint64_t finish(Lexer& lx, Token& token, uint64_t word, uint32_t start,
                                              uint32_t end) {
  token.start = start;
  token.end = end;
  lx.pos = end;
  return word | (uint64_t(flags_for(NL)) << 32);
}

template <bool NL>
[[gnu::noinline]] uint64_t fast_skip_comments(Lexer& lx, Token& token, uint32_t p);

#if ECMA_FAST_HAS_AVX2
template <bool NL>
[[gnu::noinline, gnu::target("avx2,bmi2")]] uint64_t wide_skip_comments(Lexer& lx, Token& token, uint32_t p);
#endif

// The comment skipper of the copy in use: called directly after a test of
// the choice, as the scan is (see next_token_fast_word).
template <bool NL>
[[gnu::always_inline]] inline uint64_t skip_comments(Lexer& lx, Token& token, uint32_t p) {
#if ECMA_FAST_HAS_AVX2
  if (fast_path_wide) [[likely]]
    return wide_skip_comments<NL>(lx, token, p);
#endif
  return fast_skip_comments<NL>(lx, token, p);
}

// Numbers other than a plain integer (fractions, exponents, radix prefixes,
// BigInts, separators, '.5'): the literal scanner is a pure function of the
// bytes, so any literal it accepts is the full scanner's token too; errors
// are left to the full scanner, which reports them.
template <bool NL>
[[gnu::noinline]] uint64_t fast_scan_number(Lexer& lx, Token& token, uint32_t p) {
  NumberScan r = scan_numeric_literal(lx.source, lx.len, p);
  if (r.error != LEX_OK) return 0;
  return finish<NL>(lx, token, token_word_of(static_cast<TokenKind>(r.kind)), p, r.pos);
}

// A template up to its closing backquote or its first '${'. Escapes and CRs
// (both make the token's text need cooking) and unterminated templates are
// the full scanner's.
template <bool NL>
[[gnu::noinline]] uint64_t fast_scan_template(Lexer& lx, Token& token, uint32_t p) {
  const uint8_t* s = lx.source;
  const uint32_t len = lx.len;
  uint32_t i = p + 1;
  uint32_t end;
  uint32_t word;
  for (;;) {
    uint32_t stop = find_any_of_three_bytes('\\', '`', '$', s, i, len);
    if (stop == NOT_FOUND || s[stop] == '\\') return 0;
    if (s[stop] == '`') {
      end = stop + 1;
      word = token_word_of(TokenKind::NoSubstitutionTemplate);
      break;
    }
    if (stop + 1 < len && s[stop + 1] == '{') {
      end = stop + 2;
      word = token_word_of(TokenKind::TemplateHead);
      break;
    }
    i = stop + 1;
  }
  if (std::memchr(s + p + 1, '\r', end - p - 1)) return 0;
  return finish<NL>(lx, token, word, p, end);
}

// A name of sixteen bytes or more from p (no keyword is that long). Out of
// line: its loop would keep the name test's constants in registers, which
// every other name would pay for in copies.
template <bool NL>
[[gnu::noinline]] uint64_t fast_scan_long_name(Lexer& lx, Token& token, uint32_t p) {
  const uint8_t* s = lx.source;
  const uint32_t len = lx.len;
  uint32_t q = p + 16;
#if defined(__SSE2__)
  // Most long names end within the next sixteen bytes: one step without
  // the loop's set-up.
  if (len - q >= 16) {
    uint32_t ends = ~ascii_name_lanes<false>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + q))) & 0xFFFF;
    if (ends) [[likely]] {
      uint32_t end = q + uint32_t(__builtin_ctz(ends));
      if (NAME_TAIL_SLOW[s[end]]) return 0;
      return finish<NL>(lx, token, IDENTIFIER_WORD, p, end);
    }
    q += 16;
  }
#endif
  uint32_t end = scan_ascii_name<false>(s, q, len);
  if (end < len && NAME_TAIL_SLOW[s[end]]) return 0;
  return finish<NL>(lx, token, IDENTIFIER_WORD, p, end);
}

// At least this many bytes from a token's first byte: its scan needs no
// bound test for the sixteen-byte name load or the byte after it.
constexpr uint32_t WIDE_MARGIN = 32;

[[gnu::always_inline]] inline bool wide_at(const Lexer& lx, uint32_t p) {
  return uint64_t(p) + WIDE_MARGIN <= lx.len;  // 64-bit: no wrap
}

// Step 4, a name whose first byte (an ASCII letter, '$' or '_') is at p.
// `Wide`: the caller knows that at least sixteen bytes lie from p to the
// end (from wide_at at the blank step before it), so the bound tests are
// known to pass.
template <bool NL, bool Wide>
[[gnu::always_inline]] inline uint64_t fast_scan_name(Lexer& lx, Token& token, uint32_t p) {
  const uint8_t* s = lx.source;
  const uint32_t len = lx.len;
#if defined(__SSE2__)
  // One load serves the name's end and the test of the byte after it; only
  // names of sixteen bytes or more loop.
  if (Wide || len - p >= 16) [[likely]] {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
    uint32_t ends = ~ascii_name_lanes<false>(v) & 0xFFFF;
    if (ends) [[likely]] {
      uint32_t n = uint32_t(__builtin_ctz(ends));
      // The byte after the name, loaded once its end is known: a branch
      // that is almost never taken need not wait for it, and it saves the
      // vector test of every lane.
      if (NAME_TAIL_SLOW[s[p + n]]) [[unlikely]] return 0;
      return finish<NL>(lx, token, keyword_lookup_prefix(s + p, n), p, p + n);
    }
    return fast_scan_long_name<NL>(lx, token, p);
  }
#endif
  uint32_t end = scan_ascii_name<false>(s, p + 1, len);
  if (end < len && NAME_TAIL_SLOW[s[end]]) return 0;
  uint32_t word = len - p >= 8 ? keyword_lookup_wide(s + p, end - p) : keyword_lookup(s + p, end - p);
  return finish<NL>(lx, token, word, p, end);
}

// The scanner of a token whose first byte c may begin more than a one-byte
// punctuator, one per class (see OTHER_SCANNERS); `at` holds c and the two
// bytes after it in its low three bytes (0 past the end), as the callers'
// registers hold them: loads of them here waited for the position.
using OtherScan = uint64_t (*)(Lexer& lx, Token& token, uint32_t p, uint32_t at);

// The operator match by table: which operator starts with c is as random as
// the source, so a switch on c (and on the bytes after it) mispredicted on
// most operators. match_operator tells apart only the bytes of
// OPERATOR_FOLLOW_BYTES ('0' stands for every digit) and treats every other
// byte as it treats 0, so the two bytes after c are reduced to codes and
// the entry for c and both codes is the operator.
constexpr char OPERATOR_FIRST_BYTES[] = "!%&*+-<=>?^|";
constexpr char OPERATOR_FOLLOW_BYTES[] = "=<>&*+-|?.!0";
constexpr uint32_t OPERATOR_CODES = sizeof(OPERATOR_FOLLOW_BYTES);  // and code 0
constexpr uint32_t OPERATOR_ROWS = sizeof(OPERATOR_FIRST_BYTES) - 1;

constexpr uint32_t operator_code(uint32_t b) {
  if (detail::is_ascii_digit(b)) b = '0';
  for (uint32_t i = 0; i + 1 < OPERATOR_CODES; ++i)
    if (uint8_t(OPERATOR_FOLLOW_BYTES[i]) == b) return i + 1;
  return 0;
}
// Per byte after c its code times OPERATOR_CODES, per second byte after c its
// code, per operator byte c the start of its entries.
constexpr auto OPERATOR_NEXT_CODE =
    detail::make_table<uint16_t>([](uint32_t b) { return operator_code(b) * OPERATOR_CODES; });
constexpr auto OPERATOR_THIRD_CODE = detail::make_table<uint8_t>(operator_code);
constexpr auto OPERATOR_ROW = detail::make_table<uint16_t>([](uint32_t c) -> uint32_t {
  for (uint32_t i = 0; i < OPERATOR_ROWS; ++i)
    if (uint8_t(OPERATOR_FIRST_BYTES[i]) == c) return i * OPERATOR_CODES * OPERATOR_CODES;
  return 0;
});

// `length` 0: a shape fast_scan_operator_rare decides ('<!', '-->', '>>>'
// and '>>>=', which need a fourth byte).
struct OperatorEntry {
  uint32_t word;
  uint32_t length;
};
struct OperatorTable {
  OperatorEntry v[OPERATOR_ROWS * OPERATOR_CODES * OPERATOR_CODES];
};
constexpr OperatorTable make_operator_table() {
  OperatorTable t{};
  auto byte_of = [](uint32_t code) -> uint8_t { return code == 0 ? ' ' : uint8_t(OPERATOR_FOLLOW_BYTES[code - 1]); };
  for (uint32_t i = 0; i < OPERATOR_ROWS; ++i)
    for (uint32_t a = 0; a < OPERATOR_CODES; ++a)
      for (uint32_t b = 0; b < OPERATOR_CODES; ++b) {
        const uint8_t c = uint8_t(OPERATOR_FIRST_BYTES[i]);
        const uint8_t bytes[3] = {byte_of(a), byte_of(b), ' '};
        OperatorMatch m = match_operator(c, [&](uint32_t k) { return bytes[k - 1]; });
        bool rare = (c == '<' && bytes[0] == '!') || (c == '-' && bytes[0] == '-' && bytes[1] == '>') ||
                    (c == '>' && bytes[0] == '>' && bytes[1] == '>');
        t.v[(i * OPERATOR_CODES + a) * OPERATOR_CODES + b] = OperatorEntry{m.word, rare ? 0 : m.length};
      }
  return t;
}
constexpr OperatorTable OPERATOR_MATCH = make_operator_table();
static_assert(OPERATOR_MATCH.v[OPERATOR_ROW['='] + OPERATOR_NEXT_CODE['='] + OPERATOR_THIRD_CODE['=']].length == 3);
static_assert(OPERATOR_MATCH.v[OPERATOR_ROW['?'] + OPERATOR_NEXT_CODE['.'] + OPERATOR_THIRD_CODE['5']].length == 1);

// The shapes of OperatorEntry length 0. The operator match is inlined here
// (flatten), so that whether this function saves registers around a call
// does not depend on how the compiler laid out the helper.
template <bool NL>
[[gnu::noinline, gnu::flatten]] uint64_t fast_scan_operator_rare(Lexer& lx, Token& token, uint32_t p, uint8_t c) {
  const uint8_t* s = lx.source;
  const uint32_t len = lx.len;
  if (c == '<' && len - p >= 4 && s[p + 1] == '!' && s[p + 2] == '-' && s[p + 3] == '-')
    return 0;  // maybe an HTML-like comment: the full scanner decides
  // '-->' first on a line or at the very start is a comment in scripts.
  if (c == '-' && (NL || lx.pos == 0) && lx.html_comments_allowed && len - p >= 3 && s[p + 1] == '-' &&
      s[p + 2] == '>')
    return 0;
  OperatorMatch m = scan_operator(lx, p, c);
  return finish<NL>(lx, token, m.word, p, p + m.length);
}

// An operator whose next byte may continue it.
template <bool NL>
[[gnu::noinline]] uint64_t fast_scan_operator(Lexer& lx, Token& token, uint32_t p, uint32_t at) {
  const uint8_t c = uint8_t(at);
  const OperatorEntry e =
      OPERATOR_MATCH.v[OPERATOR_ROW[c] + OPERATOR_NEXT_CODE[uint8_t(at >> 8)] + OPERATOR_THIRD_CODE[uint8_t(at >> 16)]];
  if (e.length == 0) [[unlikely]]
    return fast_scan_operator_rare<NL>(lx, token, p, c);
  return finish<NL>(lx, token, e.word, p, p + e.length);
}

// A decimal integer, or any other number through fast_scan_number.
template <bool NL>
[[gnu::noinline]] uint64_t fast_scan_digit(Lexer& lx, Token& token, uint32_t p, uint32_t at) {
  const uint8_t c = uint8_t(at);
  const uint8_t* s = lx.source;
  const uint32_t len = lx.len;
  uint32_t end = p + 1;
  uint64_t value = c - '0';  // wraps past 19 digits; only up to 18 are kept
  if (c != '0')
    while (end < len && detail::is_ascii_digit(s[end])) value = value * 10 + (s[end++] - '0');
  if (end < len && NUMBER_TAIL_SLOW[s[end]]) return fast_scan_number<NL>(lx, token, p);
  // Below 10^18 < 2^63 the signed conversion rounds as the parser's own would.
  lx.decimal_span = end - p <= 18 ? uint64_t(p) | (uint64_t(end) << 32) : ~uint64_t(0);
  lx.decimal_value = double(int64_t(value));
  return finish<NL>(lx, token, token_word_of(TokenKind::DecimalLiteral), p, end);
}

// '...' or a number such as '.5' ('.' alone never comes here).
template <bool NL>
[[gnu::noinline]] uint64_t fast_scan_dot(Lexer& lx, Token& token, uint32_t p, uint32_t at) {
  const uint8_t n = uint8_t(at >> 8);
  const uint8_t* s = lx.source;
  const uint32_t len = lx.len;
  if (detail::is_ascii_digit(n)) return fast_scan_number<NL>(lx, token, p);
  if (n == '.' && p + 2 < len && s[p + 2] == '.')
    return finish<NL>(lx, token, token_word_of(TokenKind::DotDotDot), p, p + 3);
  return finish<NL>(lx, token, token_word_of(TokenKind::Dot), p, p + 1);
}

// A string without escapes on one line.
template <bool NL>
[[gnu::noinline]] uint64_t fast_scan_quote(Lexer& lx, Token& token, uint32_t p, uint32_t at) {
  const uint8_t c = uint8_t(at);
  const uint8_t* s = lx.source;
  uint32_t stop = find_string_stop(c, s, p + 1, lx.len);
  if (stop == NOT_FOUND || s[stop] != c) return 0;
  return finish<NL>(lx, token, token_word_of(TokenKind::StringLiteral), p, stop + 1);
}

// Comments, or '/=' ('/' alone never comes here).
template <bool NL>
[[gnu::noinline]] uint64_t fast_scan_slash(Lexer& lx, Token& token, uint32_t p, uint32_t at) {
  const uint8_t n = uint8_t(at >> 8);
  if (n == '*' || n == '/') return skip_comments<NL>(lx, token, p);
  if (n == '=') return finish<NL>(lx, token, token_word_of(TokenKind::SlashEq), p, p + 2);
  return finish<NL>(lx, token, token_word_of(TokenKind::Slash), p, p + 1);
}

template <bool NL>
[[gnu::noinline]] uint64_t fast_scan_backquote(Lexer& lx, Token& token, uint32_t p, uint32_t) {
  return fast_scan_template<NL>(lx, token, p);
}

// Bytes the fast path leaves to the full scanner.
uint64_t fast_decline(Lexer&, Token&, uint32_t, uint32_t) { return 0; }

// Per first byte, the scanner of its class (Digit to Backquote; the rest
// decline: names and single punctuators never come here).
template <bool NL>
constexpr auto make_other_scanners() {
  struct Table {
    OtherScan v[256];
  } t{};
  for (uint32_t c = 0; c < 256; ++c) {
    switch (detail::token_start_class(c)) {
      case CharClass::Digit: t.v[c] = fast_scan_digit<NL>; break;
      case CharClass::Dot: t.v[c] = fast_scan_dot<NL>; break;
      case CharClass::Operator: t.v[c] = fast_scan_operator<NL>; break;
      case CharClass::Quote: t.v[c] = fast_scan_quote<NL>; break;
      case CharClass::Slash: t.v[c] = fast_scan_slash<NL>; break;
      case CharClass::Backquote: t.v[c] = fast_scan_backquote<NL>; break;
      case CharClass::IdentStart:
      case CharClass::SinglePunct:
      case CharClass::Slow: t.v[c] = fast_decline; break;
    }
  }
  return t;
}
template <bool NL>
constexpr auto OTHER_SCANNERS = make_other_scanners<NL>();


// Step 4 for every other first byte c at p. One-byte punctuators ('.', '/'
// and operators too, when the next byte cannot continue them) are decided
// here, with one branch for all of them, from the next byte (0 at the end:
// no continuation); the other classes go to their own scanners, out of
// line, through one indirect jump on the first byte, so that the common
// tokens need no saved registers.
// `at`: c and the two bytes after it in its low three bytes.
template <bool NL>
[[gnu::always_inline]] inline uint64_t fast_scan_punct_before(Lexer& lx, Token& token, uint32_t p, uint32_t at) {
  const uint8_t c = uint8_t(at);
  if (!(FOLLOW_GROUPS[uint8_t(at >> 8)] & LONGER_IF[c])) return finish<NL>(lx, token, ONE_BYTE_TOKEN[c], p, p + 1);
  return OTHER_SCANNERS<NL>.v[c](lx, token, p, at);
}
template <bool NL, bool Wide>
[[gnu::always_inline]] inline uint64_t fast_scan_punct(Lexer& lx, Token& token, uint32_t p, uint8_t c) {
  const uint8_t* s = lx.source;
  uint32_t at;
  if (Wide) {
    std::memcpy(&at, s + p, 4);
  } else {
    at = c | (uint32_t(byte_at(lx, p + 1)) << 8) | (uint32_t(byte_at(lx, p + 2)) << 16);
  }
  return fast_scan_punct_before<NL>(lx, token, p, at);
}

// Step 4: the token whose first byte c is at p. Names are the most common
// tokens: they are tested for before anything else.
template <bool NL, bool Wide>
[[gnu::always_inline]] inline uint64_t fast_scan_at(Lexer& lx, Token& token, uint32_t p, uint8_t c) {
  if (TOKEN_START_CLASS[c] == CharClass::IdentStart) [[likely]]
    return fast_scan_name<NL, Wide>(lx, token, p);
  return fast_scan_punct<NL, Wide>(lx, token, p, c);
}

// Drops the comments recorded since construction unless committed, so every
// way the fast path gives up leaves the comment list as it found it.
class [[nodiscard]] CommentRollback {
 public:
  explicit CommentRollback(Lexer& lx) : lx_(lx), saved_(lx.comments.len) {}
  ~CommentRollback() {
    if (committed_) return;
    lx_.comments.len = saved_;
    lx_.first_pending_comment = saved_;
  }
  CommentRollback(const CommentRollback&) = delete;
  CommentRollback& operator=(const CommentRollback&) = delete;
  uint32_t saved() const { return saved_; }
  void commit() { committed_ = true; }

 private:
  Lexer& lx_;
  uint32_t saved_;
  bool committed_ = false;
};

#define ECMA_SKIP_COMMENTS fast_skip_comments
#define ECMA_SKIP_COMMENTS_WIDE 0
#include "ecma_parser/lexer/fast_comments.inc"
#undef ECMA_SKIP_COMMENTS_WIDE
#undef ECMA_SKIP_COMMENTS

// The token after an LF and its indentation.
[[gnu::noinline]] uint64_t fast_after_newline(Lexer& lx, Token& token, uint32_t p) {
  p = skip_blank_lines(lx.source, p, lx.len);
  // NOT_FOUND is never wide_at, so the common case needs only that test.
  if (wide_at(lx, p)) [[likely]]
    return fast_scan_at<true, true>(lx, token, p, lx.source[p]);
  if (p == NOT_FOUND) return 0;
  return fast_scan_at<true, false>(lx, token, p, lx.source[p]);
}

// The same when wide_at(lf) holds, which covers the sixteen bytes after the
// LF: indentation shorter than that needs neither a loop nor a bound test,
// and the token after it still has sixteen bytes.
[[gnu::noinline]] uint64_t fast_after_newline_wide(Lexer& lx, Token& token, uint32_t lf) {
#if defined(__SSE2__)
  static_assert(WIDE_MARGIN >= 32);
  const uint8_t* s = lx.source;
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + lf + 1));
  uint32_t other = non_blank_lanes(v);
  if (other) [[likely]] {
    uint32_t k = uint32_t(__builtin_ctz(other));
    uint32_t p = lf + 1 + k;
    // Whether the token is a name comes from the lanes already loaded, not
    // from a load of its first byte and a table load after it.
    if ((ascii_name_start_lanes(v) >> k) & 1) return fast_scan_name<true, true>(lx, token, p);
    return fast_scan_punct<true, true>(lx, token, p, s[p]);
  }
#endif
  return fast_after_newline(lx, token, lf);
}

// next_token_fast within WIDE_MARGIN bytes of the end: every bound tested.
// Also the whole fast path when it is switched off.
[[gnu::noinline]] uint64_t fast_near_end(Lexer& lx, Token& token, uint32_t p) {
  const uint8_t* s = lx.source;
  const uint32_t len = lx.len;
  if (p >= lx.fast_path_len) return 0;
  uint8_t b = s[p];
  if (b == '\n') return fast_after_newline(lx, token, p);
  p += b == ' ';
  if (p >= len) return 0;
  return fast_scan_at<false, false>(lx, token, p, s[p]);
}

#if ECMA_FAST_HAS_AVX2
// ---- The AVX2 copy ---------------------------------------------------------

// 32-byte constants (both 16-byte halves alike: byte shuffles look up
// within each half). A byte b continues an ASCII name exactly when
// name_lo[b & 15] & name_hi[b >> 4] is not 0: name_hi has one bit per high
// nibble 0..7, name_lo the bits of the high nibbles whose byte with that
// low nibble is a name byte. Bytes from 0x80 find 0 (the shuffle gives 0 for
// an index with its top bit set, and name_hi is 0 from nibble 8 on).
struct alignas(32) WideConstants {
  uint8_t name_lo[32];
  uint8_t name_hi[32];
  uint8_t nibble[32];
  uint8_t lf[32];
  uint8_t space[32];
  uint8_t tab[32];
  uint8_t cr[32];
  uint8_t e2[32];  // lead byte of U+2028 and U+2029
  uint8_t star[32];
  uint8_t slash[32];
  uint8_t not_digit[32];  // name_hi bits but the digits' (high nibble 3)
  uint8_t rbrace[32];
};

constexpr WideConstants make_wide_constants() {
  WideConstants t{};
  for (uint32_t i = 0; i < 32; ++i) {
    uint32_t n = i & 15;
    t.name_hi[i] = n < 8 ? uint8_t(1u << n) : 0;
    t.nibble[i] = 0x0F;
    t.lf[i] = '\n';
    t.space[i] = ' ';
    t.tab[i] = '\t';
    t.cr[i] = '\r';
    t.e2[i] = 0xE2;
    t.star[i] = '*';
    t.slash[i] = '/';
    t.not_digit[i] = uint8_t(~(1u << 3));
    t.rbrace[i] = '}';
  }
  for (uint32_t b = 0; b < 0x80; ++b)
    if (detail::is_ident_ascii(b)) {
      t.name_lo[b & 15] |= uint8_t(1u << (b >> 4));
      t.name_lo[16 + (b & 15)] |= uint8_t(1u << (b >> 4));
    }
  return t;
}
constexpr WideConstants WIDE_CONSTANTS = make_wide_constants();

// The constants through a pointer the compiler cannot see through: for
// AVX2 it would otherwise rebuild every splat vector from an immediate
// (three instructions each) instead of loading it.
[[gnu::always_inline]] inline const WideConstants* wide_constants() {
  const WideConstants* k = &WIDE_CONSTANTS;
  __asm__("" : "+r"(k));
  return k;
}

template <class V>
[[gnu::always_inline, gnu::target("avx2,bmi2")]] inline V wide_load(const uint8_t* p) {
  if constexpr (sizeof(V) == 16)
    return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
  else
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
}

// Bit k set where byte k of v does not continue an ASCII name.
[[gnu::always_inline, gnu::target("avx2,bmi2")]] inline uint32_t wide_name_end_lanes(__m128i v,
                                                                                 const WideConstants* k) {
  __m128i lo = _mm_shuffle_epi8(wide_load<__m128i>(k->name_lo), v);
  __m128i hi = _mm_shuffle_epi8(wide_load<__m128i>(k->name_hi),
                                _mm_and_si128(_mm_srli_epi16(v, 4), wide_load<__m128i>(k->nibble)));
  return uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(lo, hi), _mm_setzero_si128())));
}
[[gnu::always_inline, gnu::target("avx2,bmi2")]] inline uint32_t wide_name_end_lanes(__m256i v,
                                                                                 const WideConstants* k) {
  __m256i lo = _mm256_shuffle_epi8(wide_load<__m256i>(k->name_lo), v);
  __m256i hi = _mm256_shuffle_epi8(wide_load<__m256i>(k->name_hi),
                                   _mm256_and_si256(_mm256_srli_epi16(v, 4), wide_load<__m256i>(k->nibble)));
  return uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(lo, hi), _mm256_setzero_si256())));
}

// A name from p whose bytes before q continue it: 32 bytes per step, the
// last ones one at a time.
template <bool NL>
[[gnu::noinline, gnu::target("avx2,bmi2")]] uint64_t wide_scan_long_name(Lexer& lx, Token& token, uint32_t p,
                                                                        uint32_t q) {
  const uint8_t* s = lx.source;
  const uint32_t len = lx.len;
  const WideConstants* k = wide_constants();
  uint32_t end = NOT_FOUND;
  for (; len - q >= 32; q += 32) {
    uint32_t ends = wide_name_end_lanes(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + q)), k);
    if (ends) {
      end = q + uint32_t(__builtin_ctz(ends));
      break;
    }
  }
  if (end == NOT_FOUND) {
    while (q < len && !IDENT_STOP[s[q]]) ++q;
    end = q;
  }
  if (end < len && NAME_TAIL_SLOW[s[end]]) return 0;
  return finish<NL>(lx, token, IDENTIFIER_WORD, p, end);
}

// keyword_lookup_prefix for a name of n bytes (1 <= n <= 31) with the key's
// length masks made by bzhi instead of loaded from the table by the length:
// that load sat between the name's end and its word, which the parser's
// next branch waits for.
[[gnu::always_inline, gnu::target("avx2,bmi2")]] inline uint64_t wide_keyword_word(const uint8_t* name, uint32_t n) {
  uint64_t low = _bzhi_u64(detail::load_le(name, 8), 8 * n);
  // Bytes 8 to n - 1; all four from n = 12 on (a count past 31 keeps all).
  uint32_t high = _bzhi_u32(uint32_t(detail::load_le(name + 8, 4)), n > 8 ? 8 * n - 64 : 0);
  return detail::keyword_probe(low, high);
}

// fast_scan_name for a name at p with sixteen bytes from p to the end; `k`
// from wide_constants.
template <bool NL>
[[gnu::always_inline, gnu::target("avx2,bmi2")]] inline uint64_t wide_scan_name(Lexer& lx, Token& token, uint32_t p,
                                                                         const WideConstants* k) {
  const uint8_t* s = lx.source;
  uint32_t ends = wide_name_end_lanes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p)), k);
  if (ends) [[likely]] {
    uint32_t n = uint32_t(__builtin_ctz(ends));
    if (NAME_TAIL_SLOW[s[p + n]]) [[unlikely]] return 0;
    return finish<NL>(lx, token, wide_keyword_word(s + p, n), p, p + n);
  }
  return wide_scan_long_name<NL>(lx, token, p, p + 16);
}

// For the scan after the one-blank step (the name's first byte at p = pos
// or pos + 1): bit j set where byte pos + j does not continue an ASCII name.
// The lanes come from the position, so that their load, and the name's end,
// do not wait for the head and the blank test; 32 of them, so that names of
// 16 to 30 bytes (one in five in typescript.js) need no long-name scan and
// no mispredicted branch to it. One asm block, as in the newline step: GCC
// sees no 256-bit value and sets up no frame. (An earlier try of lanes from
// the position left the scan a register short, saved on every token; with
// the class scanners' bytes in one register, OtherScan, none is.)
[[gnu::always_inline, gnu::target("avx2,bmi2")]] inline uint32_t wide_name_lanes_at(const uint8_t* s, uint32_t pos) {
  uintptr_t lanes = reinterpret_cast<uintptr_t>(wide_constants());  // in: the constants; out: the lanes
  __asm__(
      "vmovdqu (%[s],%[pos],1), %%ymm0\n\t"
      "vpsrlw $4, %%ymm0, %%ymm1\n\t"
      "vpand %c[nib](%[l]), %%ymm1, %%ymm1\n\t"
      "vmovdqa %c[hi](%[l]), %%ymm2\n\t"
      "vpshufb %%ymm1, %%ymm2, %%ymm1\n\t"
      "vmovdqa %c[lo](%[l]), %%ymm2\n\t"
      "vpshufb %%ymm0, %%ymm2, %%ymm0\n\t"
      "vpand %%ymm1, %%ymm0, %%ymm0\n\t"
      "vpxor %%xmm1, %%xmm1, %%xmm1\n\t"
      "vpcmpeqb %%ymm1, %%ymm0, %%ymm0\n\t"
      "vpmovmskb %%ymm0, %k[l]\n\t"
      "vzeroupper"
      : [l] "+r"(lanes)
      : [s] "r"(s), [pos] "r"(uint64_t(pos)), [nib] "i"(offsetof(WideConstants, nibble)),
        [hi] "i"(offsetof(WideConstants, name_hi)), [lo] "i"(offsetof(WideConstants, name_lo))
      // The asm reads the source and the constants: "memory" says so
      // (operands for the two cost GCC registers it did not have).
      : "xmm0", "xmm1", "xmm2", "memory");
  static_assert(WIDE_MARGIN >= 32);  // the caller's wide_at(pos)
  return uint32_t(lanes);
}

// The name at p = pos or pos + 1 after the one-blank step, `lanes` from
// wide_name_lanes_at(pos): lane 0 is the blank or the name's first byte,
// never its end.
[[gnu::always_inline, gnu::target("avx2,bmi2")]] inline uint64_t wide_scan_name_after(Lexer& lx, Token& token,
                                                                               uint32_t pos, uint32_t p,
                                                                               uint32_t lanes) {
  const uint8_t* s = lx.source;
  const uint32_t ends = lanes & ~1u;
  if (ends) [[likely]] {
    uint32_t end = pos + uint32_t(__builtin_ctz(ends));
    if (NAME_TAIL_SLOW[s[end]]) [[unlikely]] return 0;
    return finish<false>(lx, token, wide_keyword_word(s + p, end - p), p, end);
  }
  return wide_scan_long_name<false>(lx, token, p, pos + 32);
}

// The source is read once, front to back, and the wide steps' loads often
// waited for the bytes of the next lines: the steps at each LF and in the
// comment searches start loading the bytes some lines ahead (the distance
// is not critical: 256 to 640 bytes timed alike). A prefetch never faults;
// the address is formed as an integer, so that one past the source's end
// is no pointer beyond its array.
[[gnu::always_inline]] inline void prefetch_source_ahead(const uint8_t* s, uint32_t at) {
  __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(s) + at + 384));
}

// The bytes of the blank run after an LF that the newline step takes from
// its own lanes: the token then starts at most this far after the LF, so
// its key (twelve bytes) and the byte after a one-byte token lie inside the
// WIDE_MARGIN bytes from the LF.
constexpr uint32_t NEWLINE_WINDOW_START = 20;
static_assert(NEWLINE_WINDOW_START + 12 <= WIDE_MARGIN && NEWLINE_WINDOW_START < 32);

// The 32 bytes at `at` in one load: bit j of `blank` set where byte j is an
// LF, a space or a tab, of `ends` where it does not continue an ASCII name
// (as wide_name_end_lanes), of `not_start` where it cannot start one (the
// name bytes but digits: the digits are name_hi's bit 3), of `rbrace` where
// it is '}' (a line's first token one time in six). Written as asm so
// that GCC sees no 256-bit value: with one it set up a frame pointer and
// saved three registers in the newline step. The upper halves are cleared
// before the parser's SSE code runs again.
[[gnu::always_inline]] inline void wide_newline_lanes(const uint8_t* at, const WideConstants* k, uint32_t& blank,
                                                      uint32_t& ends, uint32_t& not_start, uint32_t& rbrace) {
  // The '}' mask takes the register of the address and `not_start` that of
  // the constants, each written after the last read of its input: two
  // registers less while the asm runs, none saved around it.
  uintptr_t at_reg = reinterpret_cast<uintptr_t>(at);
  uintptr_t k_reg = reinterpret_cast<uintptr_t>(k);
  __asm__(
      "vmovdqu (%[rbo]), %%ymm0\n\t"
      "vpcmpeqb %c[rb](%[k]), %%ymm0, %%ymm3\n\t"
      "vpmovmskb %%ymm3, %k[rbo]\n\t"
      "vpcmpeqb %c[lf](%[k]), %%ymm0, %%ymm1\n\t"
      "vpcmpeqb %c[sp](%[k]), %%ymm0, %%ymm2\n\t"
      "vpor %%ymm2, %%ymm1, %%ymm1\n\t"
      "vpcmpeqb %c[tab](%[k]), %%ymm0, %%ymm2\n\t"
      "vpor %%ymm2, %%ymm1, %%ymm1\n\t"
      "vpmovmskb %%ymm1, %[blank]\n\t"
      "vpsrlw $4, %%ymm0, %%ymm1\n\t"
      "vpand %c[nib](%[k]), %%ymm1, %%ymm1\n\t"
      "vmovdqa %c[hi](%[k]), %%ymm2\n\t"
      "vpshufb %%ymm1, %%ymm2, %%ymm1\n\t"
      "vmovdqa %c[lo](%[k]), %%ymm2\n\t"
      "vpshufb %%ymm0, %%ymm2, %%ymm0\n\t"
      "vpand %%ymm1, %%ymm0, %%ymm0\n\t"
      "vpxor %%xmm1, %%xmm1, %%xmm1\n\t"
      "vpand %c[nd](%[k]), %%ymm0, %%ymm2\n\t"
      "vpcmpeqb %%ymm1, %%ymm0, %%ymm0\n\t"
      "vpcmpeqb %%ymm1, %%ymm2, %%ymm2\n\t"
      "vpmovmskb %%ymm0, %[ends]\n\t"
      "vpmovmskb %%ymm2, %k[k]\n\t"
      "vzeroupper"
      : [blank] "=&r"(blank), [ends] "=&r"(ends), [k] "+r"(k_reg), [rbo] "+r"(at_reg)
      : [lf] "i"(offsetof(WideConstants, lf)), [sp] "i"(offsetof(WideConstants, space)),
        [tab] "i"(offsetof(WideConstants, tab)), [nib] "i"(offsetof(WideConstants, nibble)),
        [hi] "i"(offsetof(WideConstants, name_hi)), [lo] "i"(offsetof(WideConstants, name_lo)),
        [nd] "i"(offsetof(WideConstants, not_digit)), [rb] "i"(offsetof(WideConstants, rbrace)), "m"(*k),
        "m"(*reinterpret_cast<const uint8_t(*)[32]>(at))
      : "xmm0", "xmm1", "xmm2", "xmm3");
  rbrace = uint32_t(at_reg);
  not_start = uint32_t(k_reg);
}

// fast_after_newline_wide over the 32 bytes from the LF (lane 0 is the LF, a
// blank): the blank run's end, whether a name starts there and where it ends
// come from one load, so neither the name test nor the name waits for a
// load at the token's start (which waited for the indentation's end), and
// names that end within the 32 bytes need no long-name scan.
[[gnu::noinline, gnu::target("avx2,bmi2")]] uint64_t wide_after_newline(Lexer& lx, Token& token, uint32_t lf) {
  static_assert(WIDE_MARGIN >= 32);
  const uint8_t* s = lx.source;
  uint32_t blank, ends, not_start, rbrace;
  prefetch_source_ahead(s, lf);
  wide_newline_lanes(s + lf, wide_constants(), blank, ends, not_start, rbrace);
  uint32_t other = ~blank;
  if (other & ((2u << NEWLINE_WINDOW_START) - 1)) [[likely]] {
    uint32_t at = uint32_t(__builtin_ctz(other));
    uint32_t p = lf + at;
    // '}' (always one byte) takes its word from the lanes too, not from a
    // load of its byte and the one-byte test after it.
    if ((rbrace >> at) & 1) return finish<true>(lx, token, ONE_BYTE_TOKEN['}'], p, p + 1);
    if ((not_start >> at) & 1) return fast_scan_punct<true, true>(lx, token, p, s[p]);
    uint32_t rest = ends >> at;
    if (!rest) return wide_scan_long_name<true>(lx, token, p, lf + 32);
    uint32_t n = uint32_t(__builtin_ctz(rest));
    if (NAME_TAIL_SLOW[s[p + n]]) [[unlikely]] return 0;
    return finish<true>(lx, token, wide_keyword_word(s + p, n), p, p + n);
  }
  return fast_after_newline(lx, token, lf);
}

// fast_scan_at<NL, true> with the name scan above.
template <bool NL>
[[gnu::always_inline, gnu::target("avx2,bmi2")]] inline uint64_t wide_scan_at(Lexer& lx, Token& token, uint32_t p,
                                                                       uint8_t c) {
  if (TOKEN_START_CLASS[c] == CharClass::IdentStart) [[likely]]
    return wide_scan_name<NL>(lx, token, p, wide_constants());
  return fast_scan_punct<NL, true>(lx, token, p, c);
}

[[gnu::always_inline, gnu::target("avx2,bmi2")]] inline __m256i wide_eq(__m256i v, const uint8_t* splat) {
  return _mm256_cmpeq_epi8(v, wide_load<__m256i>(splat));
}
[[gnu::always_inline, gnu::target("avx2,bmi2")]] inline __m256i wide_loadu(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
// Bit j set where a "*/" starts at byte i + j (reads s[i, i + 33)).
[[gnu::always_inline, gnu::target("avx2,bmi2")]] inline uint32_t wide_pair_lanes(const uint8_t* s, uint32_t i,
                                                                          const WideConstants* k) {
  return uint32_t(_mm256_movemask_epi8(_mm256_and_si256(wide_eq(wide_loadu(s + i), k->star),
                                                        wide_eq(wide_loadu(s + i + 1), k->slash))));
}

// find_block_comment_end in 32-byte steps while no line break is known and
// 64-byte steps after; the last bytes go to the baseline search. Each step
// prefetches ahead (long doc comments of declaration files waited on them).
[[gnu::always_inline, gnu::target("avx2,bmi2")]] inline uint32_t wide_find_block_comment_end(
    const uint8_t* s, uint32_t from, uint32_t len, bool& line_break, const WideConstants* k) {
  uint32_t i = from;
  if (!line_break) {
    while (len - i >= 33 && i < len) {
      prefetch_source_ahead(s, i);
      __m256i v = wide_loadu(s + i);
      uint32_t pair = uint32_t(
          _mm256_movemask_epi8(_mm256_and_si256(wide_eq(v, k->star), wide_eq(wide_loadu(s + i + 1), k->slash))));
      uint32_t breaks = uint32_t(_mm256_movemask_epi8(
          _mm256_or_si256(_mm256_or_si256(wide_eq(v, k->lf), wide_eq(v, k->cr)), wide_eq(v, k->e2))));
      if (pair) {
        uint32_t j = uint32_t(__builtin_ctz(pair));
        uint32_t before = breaks & ((1u << j) - 1);
        if (before && lanes_break_line(s, len, i, before)) line_break = true;
        return i + j + 2;
      }
      i += 32;
      if (breaks && lanes_break_line(s, len, i - 32, breaks)) {
        line_break = true;
        break;
      }
    }
  }
  if (line_break) {
    while (len - i >= 65 && i < len) {
      prefetch_source_ahead(s, i);
      uint64_t m = uint64_t(wide_pair_lanes(s, i, k)) | (uint64_t(wide_pair_lanes(s, i + 32, k)) << 32);
      if (m) return i + uint32_t(__builtin_ctzll(m)) + 2;
      i += 64;
    }
  }
  return find_block_comment_end(s, i, len, line_break);
}

// The first LF, CR or 0xE2 in [from, len), or NOT_FOUND (a line comment's
// end, as find_any_of_three_bytes finds it); prefetching as above.
[[gnu::always_inline, gnu::target("avx2,bmi2")]] inline uint32_t wide_find_line_end(const uint8_t* s, uint32_t from,
                                                                             uint32_t len, const WideConstants* k) {
  uint32_t i = from;
  while (len - i >= 32 && i < len) {
    prefetch_source_ahead(s, i);
    __m256i v = wide_loadu(s + i);
    uint32_t m = uint32_t(_mm256_movemask_epi8(
        _mm256_or_si256(_mm256_or_si256(wide_eq(v, k->lf), wide_eq(v, k->cr)), wide_eq(v, k->e2))));
    if (m) return i + uint32_t(__builtin_ctz(m));
    i += 32;
  }
  for (; i < len; ++i)
    if (s[i] == '\n' || s[i] == '\r' || s[i] == 0xE2) return i;
  return NOT_FOUND;
}

// skip_blank_lines in 32-byte steps; the last bytes go to the baseline one.
[[gnu::always_inline, gnu::target("avx2,bmi2")]] inline uint32_t wide_skip_blank_lines(const uint8_t* s, uint32_t lf,
                                                                                uint32_t len, const WideConstants* k) {
  uint32_t i = lf + 1;
  while (len - i >= 32) {
    __m256i v = wide_loadu(s + i);
    uint32_t other = ~uint32_t(_mm256_movemask_epi8(
        _mm256_or_si256(_mm256_or_si256(wide_eq(v, k->lf), wide_eq(v, k->space)), wide_eq(v, k->tab))));
    if (other) return i + uint32_t(__builtin_ctz(other));
    i += 32;
  }
  return skip_blank_lines(s, i - 1, len);
}

#pragma GCC push_options
#pragma GCC target("avx2,bmi2")
#define ECMA_SKIP_COMMENTS wide_skip_comments
#define ECMA_SKIP_COMMENTS_WIDE 1
#include "ecma_parser/lexer/fast_comments.inc"
#undef ECMA_SKIP_COMMENTS_WIDE
#undef ECMA_SKIP_COMMENTS
#pragma GCC pop_options

}  // namespace

// next_token_fast_word with the scanners above.
[[gnu::target("avx2,bmi2")]] uint64_t fast_scan_wide(Lexer& lx, Token& token) {
  const uint8_t* s = lx.source;
  uint32_t p = lx.pos;
  lx.prev_token_end = p;  // see next_token_fast
  if (p >= lx.fast_path_wide_end) [[unlikely]]
    return fast_near_end(lx, token, p);
  // The token's first byte and the one after it come from the four bytes at
  // the position, picked by a select on the blank, not from loads at the
  // new position: one load less between the position and a one-byte
  // token's word, which the parser's next branch waits for (a load again
  // was two instructions fewer, and slower).
  uint32_t head;
  std::memcpy(&head, s + p, 4);
  const uint8_t b = uint8_t(head);
  if (b == '\n') return wide_after_newline(lx, token, p);
  const uint32_t blank = b == ' ';
  const uint32_t pos = p;
  p += blank;
  // Opaque to GCC, which otherwise keeps `blank` for a name's length (its
  // end's lane less the blank) and runs a register short.
  __asm__("" : "+r"(p));
  const uint32_t at = blank ? head >> 8 : head;
  const uint8_t c = uint8_t(at);
  if (TOKEN_START_CLASS[c] == CharClass::IdentStart) [[likely]]
    return wide_scan_name_after(lx, token, pos, p, wide_name_lanes_at(s, pos));
  return fast_scan_punct_before<false>(lx, token, p, at);
}

namespace {
#endif

bool avx2_available() {
#if ECMA_FAST_HAS_AVX2
  __builtin_cpu_init();  // this may run among the static initialisers
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
#else
  return false;
#endif
}

void use_copy(bool wide) {
#if ECMA_FAST_HAS_AVX2
  fast_path_wide = wide;
#else
  (void)wide;
#endif
}

// Picks once at load time.
const bool copy_picked = (use_copy(avx2_available()), true);

}  // namespace

#if ECMA_FAST_HAS_AVX2
// The baseline copy until the initialiser above (or set_fast_path_vectors)
// picks.
bool fast_path_wide = false;
#endif

void set_fast_path_enabled(Lexer& lx, bool enabled) {
  lx.fast_path_len = enabled ? lx.len : 0;
  lx.fast_path_wide_end = enabled && lx.len >= WIDE_MARGIN ? lx.len - (WIDE_MARGIN - 1) : 0;
}

bool set_fast_path_vectors(bool wide) {
  bool ok = !wide || avx2_available();
  use_copy(wide && ok);
  return ok;
}

uint64_t fast_scan_baseline(Lexer& lx, Token& token) {
  const uint8_t* s = lx.source;
  uint32_t p = lx.pos;
  lx.prev_token_end = p;  // see next_token_fast
  // One test for the whole token: far from the end (all but the last few
  // tokens) neither the blank step nor the token's scan below tests a bound.
  // A switched-off fast path has bounds of 0, so it fails here too.
  if (p >= lx.fast_path_wide_end) [[unlikely]]
    return fast_near_end(lx, token, p);
  // The first four bytes in one load: after a blank the token's first byte
  // and the one after it (all a punctuator needs) are taken from it, not
  // loaded again once the new position is known.
  uint32_t head;
  std::memcpy(&head, s + p, 4);
  uint8_t b = uint8_t(head);
  if (b == '\n') return fast_after_newline_wide(lx, token, p);
  // One blank is stepped over without a branch (whether one is there is
  // the least predictable fact about a token); WIDE_MARGIN - 1 bytes stay.
  // (A select, not a shift by 8 * blank: the shift waits for the count.)
  uint32_t blank = b == ' ';
  p += blank;
  head = blank ? head >> 8 : head;
  const uint8_t c = uint8_t(head);
  if (TOKEN_START_CLASS[c] == CharClass::IdentStart) [[likely]]
    return fast_scan_name<false, true>(lx, token, p);
  return fast_scan_punct_before<false>(lx, token, p, head);
}

}  // namespace ecma
