// Text decoding helpers: strict UTF-8, `\u` escape digits, WTF-8 output and
// the cooking of escaped string and template text. All reads are bounded by
// the given length because the source carries no padding.
#include "ecma_parser/lexer/util.h"

#include "ecma_parser/lexer/search.h"

#include <cstring>

namespace ecma {

std::optional<Utf8Char> decode_utf8_char_at(const uint8_t* bytes, uint32_t len, uint32_t offset) {
  if (offset >= len) return std::nullopt;
  const uint8_t* p = bytes + offset;
  uint32_t avail = len - offset;
  uint8_t b0 = p[0];
  if (b0 < 0x80) return Utf8Char{b0, 1};
  // Second-byte bounds by lead byte exclude overlong forms, surrogates and
  // values above U+10FFFF; later bytes are plain continuation bytes.
  uint8_t lo = 0x80, hi = 0xBF;
  uint32_t width;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    width = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    width = 3;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    width = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return std::nullopt;
  }
  if (avail < width) return std::nullopt;
  if (p[1] < lo || p[1] > hi) return std::nullopt;
  for (uint32_t i = 2; i < width; ++i)
    if ((p[i] & 0xC0) != 0x80) return std::nullopt;
  uint32_t c;
  if (width == 2) {
    c = (uint32_t(b0 & 0x1F) << 6) | (p[1] & 0x3F);
  } else if (width == 3) {
    c = (uint32_t(b0 & 0x0F) << 12) | (uint32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
  } else {
    c = (uint32_t(b0 & 0x07) << 18) | (uint32_t(p[1] & 0x3F) << 12) | (uint32_t(p[2] & 0x3F) << 6) |
        (p[3] & 0x3F);
  }
  return Utf8Char{c, width};
}

uint32_t utf8_char_width_at(const uint8_t* bytes, uint32_t len, uint32_t offset) {
  if (offset >= len) return 0;
  auto ch = decode_utf8_char_at(bytes, len, offset);
  return ch ? ch->width : 1;
}

std::optional<UnicodeEscape> parse_unicode_escape_digits(const uint8_t* bytes, uint32_t len,
                                                         uint32_t offset) {
  if (offset >= len) return std::nullopt;
  if (bytes[offset] == '{') {
    uint32_t i = offset + 1;
    uint32_t value = 0;
    bool too_large = false;  // latched: once past U+10FFFF no digit can help
    uint32_t start = i;
    while (i < len && is_hex_digit(bytes[i])) {
      if (!too_large) {
        value = value * 16 + HEX_DIGIT_VALUE[bytes[i]];
        if (value > 0x10FFFF) too_large = true;
      }
      ++i;
    }
    if (i == start || i >= len || bytes[i] != '}' || too_large) return std::nullopt;
    return UnicodeEscape{i + 1, value};
  }
  if (len - offset < 4) return std::nullopt;
  uint32_t value = 0;
  for (uint32_t k = 0; k < 4; ++k) {
    uint8_t d = HEX_DIGIT_VALUE[bytes[offset + k]];
    if (d == 0xFF) return std::nullopt;
    value = value * 16 + d;
  }
  return UnicodeEscape{offset + 4, value};
}

void push_wtf8_code_point(uint8_t* out, uint32_t* out_len, uint32_t c) {
  uint32_t n = *out_len;
  if (c >= 0xDC00 && c <= 0xDFFF && n >= 3 && out[n - 3] == 0xED && out[n - 2] >= 0xA0 &&
      out[n - 2] <= 0xAF) {
    uint32_t lead = 0xD000 | (uint32_t(out[n - 2] & 0x3F) << 6) | (out[n - 1] & 0x3F);
    uint32_t combined = 0x10000 + ((lead - 0xD800) << 10) + (c - 0xDC00);
    *out_len = n - 3 + encode_wtf8(combined, out + n - 3);
    return;
  }
  *out_len = n + encode_wtf8(c, out + n);
}

std::optional<uint32_t> decode_identifier_escapes(const uint8_t* src, uint32_t len, uint8_t* dst,
                                                  uint32_t capacity) {
  uint32_t o = 0;
  uint32_t i = 0;
  while (i < len) {
    if (src[i] == '\\' && i + 1 < len && src[i + 1] == 'u') {
      auto esc = parse_unicode_escape_digits(src, len, i + 2);
      if (!esc || (esc->code_point >= 0xD800 && esc->code_point <= 0xDFFF)) return std::nullopt;
      uint8_t tmp[4];
      uint32_t w = encode_wtf8(esc->code_point, tmp);
      if (capacity - o < w) return std::nullopt;
      std::memcpy(dst + o, tmp, w);
      o += w;
      i = esc->end;
      continue;
    }
    if (o == capacity) return std::nullopt;
    dst[o++] = src[i++];
  }
  return o;
}

namespace {

// Offset of the first CR or backslash at or after `i`, or `len`. Long escaped
// strings (shader sources, markup) are copied between such stops, so the
// shared byte search takes sixteen bytes per step.
inline uint32_t find_cr_or_backslash(const uint8_t* text, uint32_t len, uint32_t i) {
  const uint32_t at = find_any_of_three_bytes('\r', '\\', '\\', text, i, len);
  return at == NOT_FOUND ? len : at;
}

constexpr auto SIMPLE_ESCAPE = [] {
  struct Table {
    uint8_t v[256];
  } t{};
  t.v['b'] = 0x08;
  t.v['f'] = 0x0C;
  t.v['n'] = 0x0A;
  t.v['r'] = 0x0D;
  t.v['t'] = 0x09;
  t.v['v'] = 0x0B;
  return t;
}();

}  // namespace

uint32_t cook_escaped_text(const uint8_t* text, uint32_t len, uint8_t* out) {
  uint32_t o = 0;
  uint32_t i = 0;
  while (i < len) {
    uint32_t stop = find_cr_or_backslash(text, len, i);
    std::memcpy(out + o, text + i, stop - i);
    o += stop - i;
    i = stop;
    if (i >= len) break;
    if (text[i] == '\r') {
      out[o++] = '\n';
      i += (i + 1 < len && text[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    // A backslash; one that ends the text is dropped.
    if (i + 1 >= len) break;
    uint8_t c = text[i + 1];
    if (c == '\n') {
      i += 2;
    } else if (c == '\r') {
      i += (i + 2 < len && text[i + 2] == '\n') ? 3 : 2;
    } else if (c == 0xE2 && i + 3 < len && text[i + 2] == 0x80 &&
               (text[i + 3] == 0xA8 || text[i + 3] == 0xA9)) {
      i += 4;
    } else if (SIMPLE_ESCAPE.v[c] != 0) {
      out[o++] = SIMPLE_ESCAPE.v[c];
      i += 2;
    } else if (c >= '0' && c <= '7') {
      uint32_t j = i + 2;
      uint32_t value = c - '0';
      if (j < len && is_octal_digit(text[j])) {
        value = value * 8 + (text[j] - '0');
        ++j;
        if (c <= '3' && j < len && is_octal_digit(text[j])) {
          value = value * 8 + (text[j] - '0');
          ++j;
        }
      }
      // '\0' before '8' or '9' is NUL; the digit stays ordinary text.
      push_wtf8_code_point(out, &o, value);
      i = j;
    } else if (c == 'x') {
      if (i + 3 < len && is_hex_digit(text[i + 2]) && is_hex_digit(text[i + 3])) {
        push_wtf8_code_point(out, &o,
                             HEX_DIGIT_VALUE[text[i + 2]] * 16u + HEX_DIGIT_VALUE[text[i + 3]]);
        i += 4;
      } else {
        out[o++] = 'x';
        i += 2;
      }
    } else if (c == 'u') {
      auto esc = parse_unicode_escape_digits(text, len, i + 2);
      if (esc) {
        push_wtf8_code_point(out, &o, esc->code_point);
        i = esc->end;
      } else {
        out[o++] = 'u';
        i += 2;
      }
    } else {
      // Identity escape; the rest of a multi-byte character follows as
      // ordinary text.
      out[o++] = c;
      i += 2;
    }
  }
  return o;
}

uint32_t normalize_line_endings(const uint8_t* text, uint32_t len, uint8_t* out) {
  uint32_t o = 0;
  for (uint32_t i = 0; i < len; ++i) {
    uint8_t b = text[i];
    if (b == '\r') {
      out[o++] = '\n';
      if (i + 1 < len && text[i + 1] == '\n') ++i;
    } else {
      out[o++] = b;
    }
  }
  return o;
}

bool contains_cr(const uint8_t* text, uint32_t len) {
  return len != 0 && std::memchr(text, '\r', len) != nullptr;
}

}  // namespace ecma
