// Strings, templates and escape sequences: where they end, nothing more.
//
// The scanners only delimit the literal and set HasEscape (the text must be
// cooked) or InvalidEscape (a template holds an escape with no cooked value);
// the value is computed later, only for literals that become nodes. Runs of
// plain content are skipped with word-at-a-time searches. Strings fail on a
// bad escape; templates record it as a flag because a tagged template may
// hold any escape.
#include "ecma_parser/lexer/lexer_internal.h"
#include "ecma_parser/lexer/search.h"
#include "ecma_parser/lexer/util.h"

namespace ecma {

using namespace lexer_detail;

namespace {

bool is_simple_escape(uint8_t c) {
  switch (c) {
    case 'b': case 'f': case 'n': case 'r': case 't': case 'v': case '\'': case '"': case '\\':
      return true;
    default:
      return false;
  }
}

}  // namespace

LexError scan_legacy_octal_escape(Lexer& lx) {
  const uint8_t* s = lx.source;
  uint32_t p = lx.pos;
  uint8_t first = s[p++];
  if (p < lx.len && is_octal_digit(s[p])) {
    ++p;
    if (first <= '3' && p < lx.len && is_octal_digit(s[p])) ++p;
  }
  lx.pos = p;
  return LEX_OK;
}

LexError scan_escape_sequence(Lexer& lx, bool template_mode) {
  const uint8_t* s = lx.source;
  const uint32_t len = lx.len;
  const uint32_t d = lx.pos;
  lx.pos = d + 1;
  lx.scan_flags |= TokenFlags::HasEscape;
  if (d + 1 >= len) return LexError::UnterminatedString;
  uint8_t c = s[d + 1];
  switch (c) {
    case '\r':
      lx.pos = (d + 2 < len && s[d + 2] == '\n') ? d + 3 : d + 2;
      return LEX_OK;
    case '0':
      if (d + 2 < len && is_decimal_digit(s[d + 2])) {
        if (template_mode) return LexError::InvalidOctalEscape;
        return scan_legacy_octal_escape(lx);
      }
      lx.pos = d + 2;
      return LEX_OK;
    case '1': case '2': case '3': case '4': case '5': case '6': case '7':
      if (template_mode) return LexError::InvalidOctalEscape;
      return scan_legacy_octal_escape(lx);
    case '8': case '9':
      if (template_mode) return LexError::InvalidOctalEscape;
      lx.pos = d + 2;
      return LEX_OK;
    case 'x':
      if (d + 3 < len && is_hex_digit(s[d + 2]) && is_hex_digit(s[d + 3])) {
        lx.pos = d + 4;
        return LEX_OK;
      }
      return LexError::InvalidHexEscape;
    case 'u': {
      std::optional<UnicodeEscape> e = parse_unicode_escape_digits(s, len, d + 2);
      if (!e) return LexError::InvalidUnicodeEscape;
      lx.pos = e->end;
      uint32_t cp = e->code_point;
      // A lead surrogate directly followed by another `\u` escape takes that
      // escape too: the pair (or whatever follows) is one step. Lone
      // surrogates are accepted; cooking keeps them.
      if (cp >= 0xD800 && cp <= 0xDBFF && e->end + 1 < len && s[e->end] == '\\' && s[e->end + 1] == 'u') {
        lx.pos = e->end + 1;
        std::optional<UnicodeEscape> t = parse_unicode_escape_digits(s, len, e->end + 2);
        if (!t) return LexError::InvalidUnicodeEscape;
        lx.pos = t->end;
      }
      return LEX_OK;
    }
    case 0xE2:
      // U+2028 / U+2029 continue the line like LF; any other character is an
      // identity escape whose remaining bytes are read as content.
      if (d + 3 < len && s[d + 2] == 0x80 && (s[d + 3] == 0xA8 || s[d + 3] == 0xA9)) {
        lx.pos = d + 4;
        return LEX_OK;
      }
      lx.pos = d + 2;
      return LEX_OK;
    default:  // LF continues the line; anything else is an identity escape
      lx.pos = d + 2;
      return LEX_OK;
  }
}

ScanOutcome scan_string(Lexer& lx) {
  const uint8_t* s = lx.source;
  const uint32_t len = lx.len;
  const uint32_t start = lx.pos;
  const uint8_t q = s[start];
  if (start + 1 >= len) {
    lx.pos = start + 1;
    return fail_outcome(LexError::UnterminatedString);
  }
  uint32_t p = start + 1;
  for (;;) {
    uint32_t stop = find_string_stop(q, s, p, len);
    if (stop == NOT_FOUND) {
      lx.pos = len;
      return fail_outcome(LexError::UnterminatedString);
    }
    uint8_t c = s[stop];
    if (c == q) {
      lx.pos = stop + 1;
      return ok_outcome(lx, token_word_of(TokenKind::StringLiteral), start, stop + 1);
    }
    if (c != '\\') {  // raw LF or CR
      lx.pos = stop;
      return fail_outcome(LexError::UnterminatedString);
    }
    if (stop + 1 < len && is_simple_escape(s[stop + 1])) {
      lx.scan_flags |= TokenFlags::HasEscape;
      p = stop + 2;
      if (p >= len) {
        lx.pos = len;
        return fail_outcome(LexError::UnterminatedString);
      }
      continue;
    }
    lx.pos = stop;
    LexError e = scan_escape_sequence(lx, false);
    if (e != LEX_OK) return fail_outcome(e);
    if (lx.pos >= len) return fail_outcome(LexError::UnterminatedString);
    p = lx.pos;
  }
}

ScanOutcome scan_template_span(Lexer& lx, uint32_t start, uint32_t word_at_backquote,
                               uint32_t word_at_dollar_brace) {
  const uint8_t* s = lx.source;
  const uint32_t len = lx.len;
  uint32_t p = lx.pos;
  for (;;) {
    uint32_t stop = find_any_of_three_bytes('\\', '`', '$', s, p, len);
    uint32_t skipped_end = stop == NOT_FOUND ? len : stop;
    // A CR in a template is normalised when cooked, so the text must be cooked.
    if (!(lx.scan_flags & TokenFlags::HasEscape) && p < skipped_end &&
        std::memchr(s + p, '\r', skipped_end - p))
      lx.scan_flags |= TokenFlags::HasEscape;
    if (stop == NOT_FOUND) {
      lx.pos = len;
      return fail_outcome(LexError::UnterminatedTemplate);
    }
    uint8_t c = s[stop];
    if (c == '$') {
      if (stop + 1 < len && s[stop + 1] == '{') {
        lx.pos = stop + 2;
        return ok_outcome(lx, word_at_dollar_brace, start, stop + 2);
      }
      p = stop + 1;
      continue;
    }
    if (c == '`') {
      lx.pos = stop + 1;
      return ok_outcome(lx, word_at_backquote, start, stop + 1);
    }
    // Backslash.
    if (stop + 1 < len && is_simple_escape(s[stop + 1])) {
      lx.scan_flags |= TokenFlags::HasEscape;
      p = stop + 2;
      continue;
    }
    lx.pos = stop;
    if (scan_escape_sequence(lx, true) != LEX_OK) {
      lx.scan_flags |= TokenFlags::InvalidEscape;
      if (lx.pos < len) ++lx.pos;
    }
    p = lx.pos;
  }
}

LexError continue_template(Lexer& lx, Token& token) {
  lx.scan_flags = 0;
  lx.pos = token.start + 1;
  ScanOutcome r = scan_template_span(lx, token.start, token_word_of(TokenKind::TemplateTail),
                                     token_word_of(TokenKind::TemplateMiddle));
  return commit_outcome(lx, r, token);
}

}  // namespace ecma
