// Helpers shared by the scanner files of the lexer (not part of its API).
#pragma once

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ecma_parser/lexer/lexer.h"
#include "ecma_parser/lexer/tables.h"

namespace ecma::lexer_detail {

[[gnu::always_inline]] inline uint8_t byte_at(const Lexer& lx, uint32_t i) {
  return i < lx.len ? lx.source[i] : 0;
}

// Whether a comment that begins now trails the previous token (word w).
// `line_break`: a line terminator lies between that token and the comment.
// Line comments trail anything but a binary or logical operator; block
// comments only a trailing-comment target, or any token when ';' follows.
[[gnu::always_inline]] inline bool trailing_comment_rule(uint32_t w, bool line_break, CommentKind kind,
                                                         bool semicolon_follows = false) {
  if (line_break || w == NO_PREVIOUS_TOKEN) return false;
  if (kind == CommentKind::Line)
    return !(((w >> 8) & 0xFF) & (OperatorInfo::Binary | OperatorInfo::Logical));
  return semicolon_follows || (((w >> 16) & 0xFF) & TokenClass::TrailingCommentTarget);
}

// Appends a comment (when comments are collected). A trailing one gets its
// anchor now and never becomes pending; any other waits for the next token.
[[gnu::always_inline]] inline void record_comment(Lexer& lx, uint32_t start, uint32_t end,
                                                  CommentKind kind, bool trailing) {
  if (!lx.record_comments) return;
  if (trailing) {
    bool nothing_pending = lx.first_pending_comment == lx.comments.len;
    lx.comments.push(Comment{start, end, lx.prev_token_end, kind, 1});
    if (nothing_pending) lx.first_pending_comment = lx.comments.len;
  } else {
    lx.comments.push(Comment{start, end, 0, kind, 0});
  }
}

struct OperatorMatch {
  uint32_t word;
  uint32_t length;
};

// Longest match over the operator set for first byte c, `at(k)` giving the
// byte k after it (0 past the end); reads at most three bytes after c. The
// fast path's operator table is built from it at compile time.
template <class At>
constexpr OperatorMatch match_operator(uint8_t c, At at) {
  auto tk = [](TokenKind k, uint32_t n) { return OperatorMatch{token_word_of(k), n}; };
  switch (c) {
    case '<':
      if (at(1) == '=') return tk(TokenKind::LtEq, 2);
      if (at(1) == '<') return at(2) == '=' ? tk(TokenKind::LtLtEq, 3) : tk(TokenKind::LtLt, 2);
      return tk(TokenKind::Lt, 1);
    case '!':
      if (at(1) == '=') return at(2) == '=' ? tk(TokenKind::NotEqEq, 3) : tk(TokenKind::NotEq, 2);
      return tk(TokenKind::Bang, 1);
    case '%':
      return at(1) == '=' ? tk(TokenKind::PercentEq, 2) : tk(TokenKind::Percent, 1);
    case '&':
      if (at(1) == '&') return at(2) == '=' ? tk(TokenKind::AmpAmpEq, 3) : tk(TokenKind::AmpAmp, 2);
      return at(1) == '=' ? tk(TokenKind::AmpEq, 2) : tk(TokenKind::Amp, 1);
    case '*':
      if (at(1) == '*') return at(2) == '=' ? tk(TokenKind::StarStarEq, 3) : tk(TokenKind::StarStar, 2);
      return at(1) == '=' ? tk(TokenKind::StarEq, 2) : tk(TokenKind::Star, 1);
    case '+':
      if (at(1) == '+') return tk(TokenKind::PlusPlus, 2);
      return at(1) == '=' ? tk(TokenKind::PlusEq, 2) : tk(TokenKind::Plus, 1);
    case '-':
      if (at(1) == '-') return tk(TokenKind::MinusMinus, 2);
      return at(1) == '=' ? tk(TokenKind::MinusEq, 2) : tk(TokenKind::Minus, 1);
    case '/':
      return at(1) == '=' ? tk(TokenKind::SlashEq, 2) : tk(TokenKind::Slash, 1);
    case '=':
      if (at(1) == '=') return at(2) == '=' ? tk(TokenKind::EqEqEq, 3) : tk(TokenKind::EqEq, 2);
      return at(1) == '>' ? tk(TokenKind::Arrow, 2) : tk(TokenKind::Eq, 1);
    case '>':
      if (at(1) == '=') return tk(TokenKind::GtEq, 2);
      if (at(1) == '>') {
        if (at(2) == '>') return at(3) == '=' ? tk(TokenKind::GtGtGtEq, 4) : tk(TokenKind::GtGtGt, 3);
        return at(2) == '=' ? tk(TokenKind::GtGtEq, 3) : tk(TokenKind::GtGt, 2);
      }
      return tk(TokenKind::Gt, 1);
    case '?':
      if (at(1) == '.' && !detail::is_ascii_digit(at(2))) return tk(TokenKind::QuestionDot, 2);
      if (at(1) == '?') return at(2) == '=' ? tk(TokenKind::QuestionQuestionEq, 3)
                                            : tk(TokenKind::QuestionQuestion, 2);
      return tk(TokenKind::Question, 1);
    case '^':
      return at(1) == '=' ? tk(TokenKind::CaretEq, 2) : tk(TokenKind::Caret, 1);
    case '|':
      if (at(1) == '=') return tk(TokenKind::PipeEq, 2);
      if (at(1) == '|') return at(2) == '=' ? tk(TokenKind::PipePipeEq, 3) : tk(TokenKind::PipePipe, 2);
      return tk(TokenKind::Pipe, 1);
    default:
      return OperatorMatch{0, 0};
  }
}

// Longest match over the operator set at p (first byte c), never reading past
// the end. '<' followed by "!--" is plain '<' here; the fast path checks for
// that shape before it calls this.
inline OperatorMatch scan_operator(const Lexer& lx, uint32_t p, uint8_t c) {
  return match_operator(c, [&](uint32_t k) { return byte_at(lx, p + k); });
}

#if defined(__SSE2__)
// Bit k set where byte k of v continues an ASCII name ([0-9A-Za-z$_], and
// '-' for JSX names): letters and digits by biased signed range compares,
// the rest by equality.
template <bool Jsx>
[[gnu::always_inline]] inline uint32_t ascii_name_lanes(__m128i v) {
  const __m128i letter_bias = _mm_set1_epi8(char(0x80 - 'a'));
  const __m128i letter_limit = _mm_set1_epi8(char(-128 + 26));
  const __m128i digit_bias = _mm_set1_epi8(char(0x80 - '0'));
  const __m128i digit_limit = _mm_set1_epi8(char(-128 + 10));
  const __m128i lower = _mm_set1_epi8(0x20);
  __m128i letters = _mm_cmplt_epi8(_mm_add_epi8(_mm_or_si128(v, lower), letter_bias), letter_limit);
  __m128i digits = _mm_cmplt_epi8(_mm_add_epi8(v, digit_bias), digit_limit);
  __m128i extra = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('$')), _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
  if constexpr (Jsx) extra = _mm_or_si128(extra, _mm_cmpeq_epi8(v, _mm_set1_epi8('-')));
  return uint32_t(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letters, digits), extra)));
}

// Bit k set where byte k of v may start an ASCII name ([A-Za-z$_]): the
// lanes TOKEN_START_CLASS puts in IdentStart.
[[gnu::always_inline]] inline uint32_t ascii_name_start_lanes(__m128i v) {
  const __m128i letter_bias = _mm_set1_epi8(char(0x80 - 'a'));
  const __m128i letter_limit = _mm_set1_epi8(char(-128 + 26));
  __m128i letters = _mm_cmplt_epi8(_mm_add_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), letter_bias), letter_limit);
  __m128i extra = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('$')), _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
  return uint32_t(_mm_movemask_epi8(_mm_or_si128(letters, extra)));
}
#endif

// ASCII name loop from `q` while IDENT_STOP (or the JSX table) is 0. With
// SSE2 sixteen bytes are classified per step, so a name costs one
// predictable branch instead of one per byte; otherwise 32 table tests per
// unrolled turn. Wide loads only while they lie inside the source.
template <bool Jsx>
[[gnu::always_inline]] inline uint32_t scan_ascii_name(const uint8_t* s, uint32_t q, uint32_t len) {
  const auto& stop = Jsx ? JSX_IDENT_STOP : IDENT_STOP;
#if defined(__SSE2__)
  while (len - q >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + q));
    uint32_t ends = ~ascii_name_lanes<Jsx>(v) & 0xFFFF;
    if (ends) return q + uint32_t(__builtin_ctz(ends));
    q += 16;
  }
#else
  while (len - q >= 32) {
#pragma GCC unroll 32
    for (int k = 0; k < 32; ++k) {
      if (stop[s[q]]) return q;
      ++q;
    }
  }
#endif
  while (q < len && !stop[s[q]]) ++q;
  return q;
}

// A finished token: its word takes the gathered flags, which are cleared.
[[gnu::always_inline]] inline ScanOutcome ok_outcome(Lexer& lx, uint32_t word, uint32_t start,
                                                     uint32_t end) {
  uint64_t w = uint64_t(word) | (uint64_t(lx.scan_flags) << 32);
  lx.scan_flags = 0;
  return ScanOutcome{w, start, end, LEX_OK};
}
inline ScanOutcome fail_outcome(LexError e) { return ScanOutcome{0, 0, 0, e}; }

// The end of every full scan: a failure is returned as it is; a token gets
// the pending comments, becomes the previous token and is stored.
inline LexError commit_outcome(Lexer& lx, const ScanOutcome& r, Token& token) {
  if (r.failed()) return r.error;
  Token t = r.token();
  attach_pending_comments(lx, t);
  lx.prev_token_word = t.token_word();
  token = t;
  return LEX_OK;
}

}  // namespace ecma::lexer_detail
