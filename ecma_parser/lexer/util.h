// Text decoding shared by the scanners and the parser's cooking of strings,
// templates and escaped identifiers.
//
// Everything here is a pure function over bytes with an explicit length: the
// source has no padding, so no helper reads past `len`. Decoded texts are
// WTF-8 (generalised UTF-8 that keeps lone surrogates), and cooking writes
// into a caller-owned buffer because a cooked text is never longer than its
// source text; nothing here allocates.
#pragma once

#include <cstdint>
#include <optional>

namespace ecma {

// Value of a hex digit ('0'-'9', 'a'-'f', 'A'-'F'), 0xFF for any other byte.
inline constexpr auto HEX_DIGIT_VALUE = [] {
  struct Table {
    uint8_t v[256];
    constexpr uint8_t operator[](uint8_t b) const { return v[b]; }
  } t{};
  for (int i = 0; i < 256; ++i) t.v[i] = 0xFF;
  for (int i = 0; i < 10; ++i) t.v['0' + i] = static_cast<uint8_t>(i);
  for (int i = 0; i < 6; ++i) {
    t.v['a' + i] = static_cast<uint8_t>(10 + i);
    t.v['A' + i] = static_cast<uint8_t>(10 + i);
  }
  return t;
}();

inline constexpr bool is_hex_digit(uint8_t b) { return HEX_DIGIT_VALUE[b] != 0xFF; }
inline constexpr bool is_octal_digit(uint8_t b) { return b >= '0' && b <= '7'; }
inline constexpr bool is_decimal_digit(uint8_t b) { return b >= '0' && b <= '9'; }

struct Utf8Char {
  uint32_t code_point;
  uint32_t width;  // 1 to 4 bytes
};

// Strict decoding of the one UTF-8 character at `offset` (< len): no overlong
// form, no surrogate, nothing above U+10FFFF, every byte present. Absent when
// the bytes are not such a character.
std::optional<Utf8Char> decode_utf8_char_at(const uint8_t* bytes, uint32_t len, uint32_t offset);

// Byte length of the well-formed character at `offset`; 1 when the byte there
// does not start one; 0 at or past the end.
uint32_t utf8_char_width_at(const uint8_t* bytes, uint32_t len, uint32_t offset);

struct UnicodeEscape {
  uint32_t end;         // offset just after the escape
  uint32_t code_point;  // surrogates are returned as they are
};

// The digits of a `\u` escape, starting at `offset` (just after the 'u'):
// '{' hex+ '}' with a value of at most 0x10FFFF (any number of leading zeros),
// or exactly four hex digits. Absent when neither form is there.
std::optional<UnicodeEscape> parse_unicode_escape_digits(const uint8_t* bytes, uint32_t len,
                                                         uint32_t offset);

// Encodes `c` (<= 0x10FFFF, surrogates allowed) in generalised UTF-8 into
// `out`, returning the byte count (1 to 4).
inline uint32_t encode_wtf8(uint32_t c, uint8_t* out) {
  if (c < 0x80) {
    out[0] = static_cast<uint8_t>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<uint8_t>(0xC0 | (c >> 6));
    out[1] = static_cast<uint8_t>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<uint8_t>(0xE0 | (c >> 12));
    out[1] = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<uint8_t>(0xF0 | (c >> 18));
  out[1] = static_cast<uint8_t>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<uint8_t>(0x80 | (c & 0x3F));
  return 4;
}

// Appends `c` in WTF-8 to `out` whose first `*out_len` bytes are written: a
// trail surrogate right after the three-byte form of a lead surrogate joins it
// into one four-byte character. Needs room for 4 more bytes.
void push_wtf8_code_point(uint8_t* out, uint32_t* out_len, uint32_t c);

// Same for a growable byte buffer (size(), resize(), data()), e.g. HeapVec.
template <class Buffer>
void push_wtf8_code_point(Buffer& buffer, uint32_t c) {
  uint32_t n = static_cast<uint32_t>(buffer.size());
  buffer.resize(n + 4);
  push_wtf8_code_point(reinterpret_cast<uint8_t*>(buffer.data()), &n, c);
  buffer.resize(n);
}

// Copies an identifier's bytes into `dst`, replacing each `\u` escape by the
// UTF-8 of its code point. Absent when an escape is invalid or a surrogate, or
// when the next character does not fit into `capacity` bytes.
std::optional<uint32_t> decode_identifier_escapes(const uint8_t* src, uint32_t len, uint8_t* dst,
                                                  uint32_t capacity);

// Cooks the body of a string literal or the content of a template element:
// resolves escapes and line continuations and turns CR LF and lone CR into LF.
// `out` must have room for `len` bytes (a cooked text is never longer than
// its source); returns the cooked length.
uint32_t cook_escaped_text(const uint8_t* text, uint32_t len, uint8_t* out);

// The raw text of a template element: CR LF and lone CR become LF, nothing
// else changes. `out` needs `len` bytes; returns the written length.
uint32_t normalize_line_endings(const uint8_t* text, uint32_t len, uint8_t* out);

// True when [text, text + len) holds a CR byte.
bool contains_cr(const uint8_t* text, uint32_t len);

}  // namespace ecma
