// Word-at-a-time byte searches used by the scanners.
//
// Each search reads sixteen bytes per step with SSE2 (one compare per byte
// looked for, one movemask; few registers, so the scanners that inline them
// need no spills) and eight bytes per word otherwise, while the loads lie
// inside the source, and finishes the rest one at a time: the host's buffer
// has no padding, so no load may pass the end. The word form uses the exact
// zero-byte test (no borrow between lanes), so every lane's answer is exact
// and the lowest marked lane is the first match on a little-endian host.
// The block-comment search has no word form: without SSE2 it goes one byte
// at a time.
#pragma once

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ecma {

inline constexpr uint32_t NOT_FOUND = 0xFFFFFFFFu;

namespace search_detail {
inline constexpr uint64_t ONES = 0x0101010101010101ull;
inline constexpr uint64_t HIGHS = 0x8080808080808080ull;
inline constexpr uint64_t LOWS = 0x7F7F7F7F7F7F7F7Full;

[[gnu::always_inline]] inline uint64_t load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
// High bit of each lane set exactly where the lane of v equals byte b.
[[gnu::always_inline]] inline uint64_t eq_mask(uint64_t v, uint8_t b) {
  uint64_t x = v ^ (ONES * b);
  return ~(((x & LOWS) + LOWS) | x) & HIGHS;
}
[[gnu::always_inline]] inline uint32_t first_lane(uint64_t mask) {
  return uint32_t(__builtin_ctzll(mask)) >> 3;
}
}  // namespace search_detail

// Offset of the first byte in [from, len) equal to a, b or c, else NOT_FOUND.
[[gnu::always_inline]] inline uint32_t find_any_of_three_bytes(uint8_t a, uint8_t b, uint8_t c,
                                                               const uint8_t* s, uint32_t from,
                                                               uint32_t len) {
  using namespace search_detail;
  uint32_t i = from;
#if defined(__SSE2__)
  if (i < len) {
    const __m128i va = _mm_set1_epi8(char(a)), vb = _mm_set1_epi8(char(b)), vc = _mm_set1_epi8(char(c));
    while (len - i >= 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)), _mm_cmpeq_epi8(v, vc));
      if (uint32_t m = uint32_t(_mm_movemask_epi8(hit))) return i + uint32_t(__builtin_ctz(m));
      i += 16;
    }
  }
#else
  while (len - i >= 8 && i < len) {
    uint64_t v = load8(s + i);
    uint64_t m = eq_mask(v, a) | eq_mask(v, b) | eq_mask(v, c);
    if (m) return i + first_lane(m);
    i += 8;
  }
#endif
  for (; i < len; ++i)
    if (s[i] == a || s[i] == b || s[i] == c) return i;
  return NOT_FOUND;
}

// First byte of a string's body that needs attention: the quote, a
// backslash, LF or CR. NOT_FOUND when none is left.
[[gnu::always_inline]] inline uint32_t find_string_stop(uint8_t quote, const uint8_t* s,
                                                        uint32_t from, uint32_t len) {
  using namespace search_detail;
  uint32_t i = from;
#if defined(__SSE2__)
  if (i < len) {
    const __m128i vq = _mm_set1_epi8(char(quote)), vb = _mm_set1_epi8('\\');
    const __m128i vl = _mm_set1_epi8('\n'), vr = _mm_set1_epi8('\r');
    while (len - i >= 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, vq), _mm_cmpeq_epi8(v, vb)),
                                 _mm_or_si128(_mm_cmpeq_epi8(v, vl), _mm_cmpeq_epi8(v, vr)));
      if (uint32_t m = uint32_t(_mm_movemask_epi8(hit))) return i + uint32_t(__builtin_ctz(m));
      i += 16;
    }
  }
#else
  while (len - i >= 16 && i < len) {
    uint64_t v = load8(s + i), w = load8(s + i + 8);
    uint64_t m = eq_mask(v, quote) | eq_mask(v, '\\') | eq_mask(v, '\n') | eq_mask(v, '\r');
    if (m) return i + first_lane(m);
    uint64_t n = eq_mask(w, quote) | eq_mask(w, '\\') | eq_mask(w, '\n') | eq_mask(w, '\r');
    if (n) return i + 8 + first_lane(n);
    i += 16;
  }
#endif
  for (; i < len; ++i) {
    uint8_t c = s[i];
    if (c == quote || c == '\\' || c == '\n' || c == '\r') return i;
  }
  return NOT_FOUND;
}

#if defined(__SSE2__)
// Bit k set where byte k of v is not a space, tab or LF.
[[gnu::always_inline]] inline uint32_t non_blank_lanes(__m128i v) {
  __m128i blank = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
  blank = _mm_or_si128(blank, _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
  return ~uint32_t(_mm_movemask_epi8(blank)) & 0xFFFFu;
}
#endif

// From an LF at `lf` (lf < len): the first later byte that is not a space,
// tab or LF, or NOT_FOUND when only such bytes remain. Blank lines and
// indentation sit before a large share of all tokens, so with SSE2 sixteen
// bytes are tested per compare-and-movemask step; the last < 16 bytes take
// one word test and then single bytes, so no load passes the end. Since
// i <= len throughout, `len - i` alone bounds the wide loads.
[[gnu::always_inline]] inline uint32_t skip_blank_lines(const uint8_t* s, uint32_t lf,
                                                        uint32_t len) {
  using namespace search_detail;
  uint32_t i = lf + 1;
#if defined(__SSE2__)
  while (len - i >= 16) {
    uint32_t other = non_blank_lanes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
    if (other) return i + uint32_t(__builtin_ctz(other));
    i += 16;
  }
#else
  while (len - i >= 16) {
    uint64_t v = load8(s + i), w = load8(s + i + 8);
    uint64_t m = ~(eq_mask(v, ' ') | eq_mask(v, '\t') | eq_mask(v, '\n')) & HIGHS;
    if (m) return i + first_lane(m);
    uint64_t n = ~(eq_mask(w, ' ') | eq_mask(w, '\t') | eq_mask(w, '\n')) & HIGHS;
    if (n) return i + 8 + first_lane(n);
    i += 16;
  }
#endif
  if (len - i >= 8) {
    uint64_t v = load8(s + i);
    uint64_t m = ~(eq_mask(v, ' ') | eq_mask(v, '\t') | eq_mask(v, '\n')) & HIGHS;
    if (m) return i + first_lane(m);
    i += 8;
  }
  for (; i < len; ++i) {
    uint8_t c = s[i];
    if (c != ' ' && c != '\t' && c != '\n') return i;
  }
  return NOT_FOUND;
}

// Whether a lane of `lanes` (bits over the bytes from `base`, each an LF,
// CR or 0xE2) is a line terminator: any LF or CR is; 0xE2 only as the lead
// byte of U+2028 / U+2029 (other characters of that block, such as dashes,
// are common in comments).
[[gnu::always_inline]] inline bool lanes_break_line(const uint8_t* s, uint32_t len, uint32_t base,
                                                    uint32_t lanes) {
  for (; lanes; lanes &= lanes - 1) {
    uint32_t j = base + uint32_t(__builtin_ctz(lanes));
    if (s[j] != 0xE2) return true;
    if (j + 2 < len && s[j + 1] == 0x80 && (s[j + 2] == 0xA8 || s[j + 2] == 0xA9)) return true;
  }
  return false;
}

// Searches from `from` (just after "/*") for the closing "*/": the offset
// just past it, or NOT_FOUND. Sets `line_break` when the comment crosses LF,
// CR, U+2028 or U+2029. One pass: with SSE2 each sixteen-byte step matches
// the pair directly (the '*' lanes of one load and the '/' lanes of the load
// one byte on, so the leading '*' of each line of a doc comment costs
// nothing) and, until a line break is known, the line-break lanes of the
// same load; once one is, only the pair is looked for.
[[gnu::always_inline]] inline uint32_t find_block_comment_end(const uint8_t* s, uint32_t from, uint32_t len,
                                       bool& line_break) {
  using namespace search_detail;
  uint32_t i = from;
#if defined(__SSE2__)
  if (i < len) {
    const __m128i star = _mm_set1_epi8('*'), slash = _mm_set1_epi8('/');
    auto pair_at = [&](uint32_t k) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
      __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k + 1));
      return _mm_and_si128(_mm_cmpeq_epi8(v, star), _mm_cmpeq_epi8(w, slash));
    };
    if (!line_break) {
      const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), e2 = _mm_set1_epi8(char(0xE2));
      while (len - i >= 17) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 1));
        uint32_t pair = uint32_t(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(v, star), _mm_cmpeq_epi8(w, slash))));
        __m128i brk = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)), _mm_cmpeq_epi8(v, e2));
        uint32_t breaks = uint32_t(_mm_movemask_epi8(brk));
        if (pair) {
          uint32_t k = uint32_t(__builtin_ctz(pair));
          uint32_t before = breaks & ((1u << k) - 1);
          if (before && lanes_break_line(s, len, i, before)) line_break = true;
          return i + k + 2;
        }
        i += 16;
        if (breaks && lanes_break_line(s, len, i - 16, breaks)) {
          line_break = true;
          break;
        }
      }
    }
    if (line_break) {
      // Long comments (documentation blocks) go 64 bytes per test and
      // branch; the block holding the end gives it from its four masks, so
      // no byte is tested twice.
      while (len - i >= 65) {
        __m128i p0 = pair_at(i), p1 = pair_at(i + 16), p2 = pair_at(i + 32), p3 = pair_at(i + 48);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(p0, p1), _mm_or_si128(p2, p3)))) {
          uint64_t m = uint64_t(uint32_t(_mm_movemask_epi8(p0))) | (uint64_t(uint32_t(_mm_movemask_epi8(p1))) << 16) |
                       (uint64_t(uint32_t(_mm_movemask_epi8(p2))) << 32) |
                       (uint64_t(uint32_t(_mm_movemask_epi8(p3))) << 48);
          return i + uint32_t(__builtin_ctzll(m)) + 2;
        }
        i += 64;
      }
      while (len - i >= 17) {
        if (uint32_t m = uint32_t(_mm_movemask_epi8(pair_at(i)))) return i + uint32_t(__builtin_ctz(m)) + 2;
        i += 16;
      }
    }
  }
#endif
  // The last bytes (everything without SSE2), one at a time.
  for (; i < len; ++i) {
    uint8_t c = s[i];
    if (c == '*') {
      if (i + 1 < len && s[i + 1] == '/') return i + 2;
    } else if (!line_break && (c == '\n' || c == '\r' || c == 0xE2)) {
      line_break = lanes_break_line(s, len, i, 1);
    }
  }
  return NOT_FOUND;
}

}  // namespace ecma
