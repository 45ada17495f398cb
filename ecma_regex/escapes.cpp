// Escapes that denote one character (control, NUL, legacy octal, `\x`, `\u`
// and identity escapes) and the names of capturing groups.
//
// Every escape yields its code point because class ranges compare their
// ends. Group names use the lexer's identifier tables so that a name and an
// identifier accept the same characters; a name is kept as the pattern's own
// bytes unless it holds a `\u` escape, and only then decoded into the
// state's scratch buffer.
#include "ecma_parser/lexer/unicode_tables.h"
#include "ecma_parser/lexer/util.h"
#include "ecma_regex/regex_impl.h"

namespace ecma::regex_detail {

namespace {

// "^$\.*+?()[]{}|" and '/': what a `\` may escape in unicode_mode.
constexpr auto UNICODE_IDENTITY_ESCAPES = [] {
  struct Table {
    bool v[128];
  } t{};
  for (char c : std::string_view("^$\\.*+?()[]{}|/")) t.v[uint8_t(c)] = true;
  return t;
}();

// Values of \f \n \r \t \v; 0 for the other letters from 'f' to 'v'.
constexpr auto CONTROL_ESCAPE_VALUES = [] {
  struct Table {
    uint8_t v['v' - 'f' + 1];
  } t{};
  t.v['f' - 'f'] = 12;
  t.v['n' - 'f'] = 10;
  t.v['r' - 'f'] = 13;
  t.v['t' - 'f'] = 9;
  t.v['v' - 'f'] = 11;
  return t;
}();

bool is_octal(int c) { return c >= '0' && c <= '7'; }

}  // namespace

// CharacterEscape, after the backslash.
bool PatternParser::parse_character_escape(uint32_t& value) {
  if (at_end()) return false;
  const int c = peek();
  const bool unicode = modes_.unicode_mode;
  if (c >= 'f' && c <= 'v' && CONTROL_ESCAPE_VALUES.v[c - 'f']) {
    value = CONTROL_ESCAPE_VALUES.v[c - 'f'];
    ++pos_;
    return true;
  }
  switch (c) {
    case 'c':
      // The Annex B fallbacks for `\c` without a letter are taken by the callers.
      ++pos_;
      if (!is_ascii_letter(peek())) return false;
      value = uint32_t(peek()) & 0x1F;
      ++pos_;
      return true;
    case 'u': {
      {
        auto mark = checkpoint();
        if (parse_unicode_escape_sequence(unicode, value)) {
          mark.commit();
          return true;
        }
      }
      // Annex B: back at the 'u', which is an identity escape.
      return !unicode && parse_identity_escape(value);
    }
    case 'x': {
      // Past the end peek() is -1, which is no hex digit as a byte (0xFF).
      const uint8_t h1 = uint8_t(peek(1)), h2 = uint8_t(peek(2));
      if (is_hex_digit(h1) && is_hex_digit(h2)) {
        value = uint32_t(HEX_DIGIT_VALUE[h1]) * 16 + HEX_DIGIT_VALUE[h2];
        pos_ += 3;
        return true;
      }
      // Annex B: the 'x' alone is an identity escape.
      return !unicode && parse_identity_escape(value);
    }
    default:
      break;
  }
  if (is_octal(c)) {
    if (unicode) {
      // Only \0, and not before a digit; \1 to \7 are no identity escapes either.
      if (c != '0') return false;
      ++pos_;
      value = 0;
      return !is_ascii_digit(peek());
    }
    // Legacy octal: up to three digits, at most \377.
    uint32_t d1 = 0, d2 = 0, d3 = 0;
    parse_octal_digit(d1);
    value = d1;
    if (parse_octal_digit(d2)) {
      value = d1 * 8 + d2;
      if (d1 <= 3 && parse_octal_digit(d3)) value = value * 8 + d3;
    }
    return true;
  }
  return parse_identity_escape(value);
}

bool PatternParser::parse_identity_escape(uint32_t& value) {
  if (at_end()) return false;
  if (modes_.unicode_mode) {
    const int c = peek();
    if (c >= 0x80 || !UNICODE_IDENTITY_ESCAPES.v[c]) return false;
    value = uint32_t(c);
    ++pos_;
    return true;
  }
  uint32_t c;
  if (!next_char(c)) return false;
  if (c == 'c' || (c == 'k' && modes_.named_groups) || is_line_terminator(c)) return false;
  value = c;
  return true;
}

bool PatternParser::parse_octal_digit(uint32_t& value) {
  if (!is_octal(peek())) return false;
  value = uint32_t(peek() - '0');
  ++pos_;
  return true;
}

bool PatternParser::parse_four_hex_digits(uint32_t& value) {
  if (len_ - pos_ < 4) return false;
  uint32_t v = 0;
  for (uint32_t k = 0; k < 4; ++k) {
    uint8_t d = HEX_DIGIT_VALUE[text_[pos_ + k]];
    if (d == 0xFF) return false;
    v = v * 16 + d;
  }
  value = v;
  pos_ += 4;
  return true;
}

// Four hex digits in U+DC00..U+DFFF; the caller rewinds on failure.
bool PatternParser::parse_trail_surrogate(uint32_t& value) {
  return parse_four_hex_digits(value) && (value & 0xFC00) == 0xDC00;
}

// RegExpUnicodeEscapeSequence at the 'u'. `unicode_form` allows `u{...}`
// and joins a lead and a trail surrogate escape into one code point.
bool PatternParser::parse_unicode_escape_sequence(bool unicode_form, uint32_t& value) {
  if (!eat('u')) return false;
  if (unicode_form && peek() == '{') {
    auto escape = parse_unicode_escape_digits(text_, len_, pos_);
    if (!escape) return false;
    pos_ = escape->end;
    value = escape->code_point;
    return true;
  }
  if (!parse_four_hex_digits(value)) return false;
  if (unicode_form && (value & 0xFC00) == 0xD800 && peek() == '\\' && peek(1) == 'u') {
    // Without a trail the lead stands alone, just after its four digits.
    auto mark = checkpoint();
    pos_ += 2;
    uint32_t trail;
    if (parse_trail_surrogate(trail)) {
      mark.commit();
      value = (value - 0xD800) * 0x400 + (trail - 0xDC00) + 0x10000;
    }
  }
  return true;
}

// GroupName :: '<' RegExpIdentifierName '>'.
bool PatternParser::parse_group_name(GroupName& name) {
  return eat('<') && parse_regexp_identifier_name(name) && eat('>');
}

// RegExpIdentifierName: an identifier start, then identifier parts, each a
// plain character or a `\u` escape (braced form allowed in every mode).
bool PatternParser::parse_regexp_identifier_name(GroupName& name) {
  name = GroupName{pos_, pos_, false};
  HeapVec<char>& decoded = state_.name_scratch;
  for (bool first = true;; first = false) {
    auto mark = checkpoint();  // the first character that does not qualify ends the name
    const uint32_t char_start = mark.position();
    uint32_t c = 0;
    bool escape = peek() == '\\';
    bool ok = escape ? (++pos_, parse_unicode_escape_sequence(true, c)) : next_char(c);
    // The identifier tests reject surrogates and values past U+10FFFF.
    ok = ok && (first ? is_identifier_start(c) : is_identifier_part(c));
    if (!ok) {
      if (first) return false;
      break;
    }
    mark.commit();
    if (escape && !name.escaped) {
      name.escaped = true;
      decoded.assign(reinterpret_cast<const char*>(text_) + name.start,
                     reinterpret_cast<const char*>(text_) + char_start);
    }
    if (name.escaped) {
      uint8_t buf[4];
      uint32_t n = encode_wtf8(c, buf);
      decoded.insert(decoded.end(), buf, buf + n);
    }
  }
  name.end = pos_;
  return true;
}

}  // namespace ecma::regex_detail
