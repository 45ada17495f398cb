// The full scanner: every input, every token kind the lexer produces.
//
// next_token skips trivia, dispatches on the first byte and delegates to the
// sub-scanners; punctuators and operators are scanned inline. Plain ASCII
// names stay in a table-driven loop and go through the perfect-hash keyword
// lookup; only names with escapes or non-ASCII characters take the general
// identifier scanner. On an error the token passed in is left untouched and
// `pos` marks where the problem is to be shown.
#include "ecma_parser/lexer/keywords.h"
#include "ecma_parser/lexer/lexer_internal.h"
#include "ecma_parser/lexer/number.h"
#include "ecma_parser/lexer/unicode_tables.h"
#include "ecma_parser/lexer/util.h"

namespace ecma {

using namespace lexer_detail;

namespace {

// Keyword word of a name that contains `\u` escapes: the decoded name is
// looked up when it is 2 to 11 ASCII characters; anything else is a plain
// identifier. The escapes were validated by the scan.
uint32_t escaped_name_word(const uint8_t* s, uint32_t start, uint32_t end, uint32_t len) {
  // Room for the longest name worth looking up. The n == 11 test runs before each store, so a
  // twelfth character returns early instead of writing past the buffer.
  uint8_t buf[11];
  uint32_t n = 0;
  uint32_t i = start;
  while (i < end) {
    uint32_t c;
    if (s[i] == '\\') {
      std::optional<UnicodeEscape> e = parse_unicode_escape_digits(s, len, i + 2);
      if (!e) return IDENTIFIER_WORD;
      c = e->code_point;
      i = e->end;
    } else {
      c = s[i++];
    }
    if (c >= 0x80 || n == 11) return IDENTIFIER_WORD;
    buf[n++] = uint8_t(c);
  }
  return keyword_lookup(buf, n);
}

}  // namespace

IdentifierRest scan_identifier_rest(Lexer& lx, bool jsx_mode) {
  const uint8_t* s = lx.source;
  const uint32_t len = lx.len;
  uint32_t p = lx.pos;
  bool saw_escape = false;
  for (;;) {
    p = jsx_mode ? scan_ascii_name<true>(s, p, len) : scan_ascii_name<false>(s, p, len);
    if (p >= len) break;
    uint8_t c = s[p];
    if (c == '\\') {
      if (jsx_mode) {
        lx.pos = p;
        return {LexError::JsxTagNameEscape, false};
      }
      // Set before the escape is parsed, so all three errors below point just after the backslash.
      lx.pos = p + 1;
      if (p + 1 >= len || s[p + 1] != 'u') return {LexError::InvalidUnicodeEscape, false};
      std::optional<UnicodeEscape> e = parse_unicode_escape_digits(s, len, p + 2);
      if (!e) return {LexError::InvalidUnicodeEscape, false};
      lx.scan_flags |= TokenFlags::HasEscape;
      if (!is_identifier_part(e->code_point)) return {LexError::InvalidIdentifierChar, false};
      p = e->end;
      saw_escape = true;
      continue;
    }
    if (c >= 0x80) {
      std::optional<Utf8Char> ch = decode_utf8_char_at(s, len, p);
      if (!ch) {
        lx.pos = p;
        return {LexError::InvalidUtf8, false};
      }
      // A valid character that cannot continue a name is no error here: the name ends before it,
      // and its bytes are left for the next token.
      if (!is_identifier_part(ch->code_point)) break;
      p += ch->width;
      continue;
    }
    break;
  }
  lx.pos = p;
  return {LEX_OK, saw_escape};
}

// Scans a whole name, first character included. fail_outcome receives only the error code, so
// lx.pos must already mark the problem at every failing return.
ScanOutcome scan_identifier(Lexer& lx, bool jsx_mode) {
  const uint8_t* s = lx.source;
  const uint32_t len = lx.len;
  const uint32_t start = lx.pos;
  uint32_t p = start;
  bool private_name = false;
  if (p < len && s[p] == '#') {
    private_name = true;
    // Errors after a '#' point past it, while `start` stays on it, so the token's span includes
    // the '#'.
    lx.pos = ++p;
  }
  if (p >= len) return fail_outcome(LexError::InvalidIdentifierStart);
  uint8_t c = s[p];
  bool escaped = false;
  if (c >= 0x80) {
    std::optional<Utf8Char> ch = decode_utf8_char_at(s, len, p);
    if (!ch) return fail_outcome(LexError::InvalidUtf8);
    if (!is_identifier_start(ch->code_point)) return fail_outcome(LexError::InvalidIdentifierStart);
    lx.pos = p + ch->width;
  } else if (c == '\\') {
    if (jsx_mode) return fail_outcome(LexError::JsxTagNameBackslash);
    lx.pos = p + 1;
    if (p + 1 >= len || s[p + 1] != 'u') return fail_outcome(LexError::InvalidUnicodeEscape);
    lx.scan_flags |= TokenFlags::HasEscape;
    std::optional<UnicodeEscape> e = parse_unicode_escape_digits(s, len, p + 2);
    if (!e) return fail_outcome(LexError::InvalidUnicodeEscape);
    if (!is_identifier_start(e->code_point)) return fail_outcome(LexError::InvalidIdentifierStart);
    lx.pos = e->end;
    // Needed because scan_identifier_rest reports only the escapes it meets itself; the two
    // results are merged below.
    escaped = true;
  } else if (IDENT_PART_ASCII[c] && !detail::is_ascii_digit(c)) {
    lx.pos = p + 1;
  } else {
    return fail_outcome(LexError::InvalidIdentifierStart);
  }
  IdentifierRest rest = scan_identifier_rest(lx, jsx_mode);
  if (rest.error != LEX_OK) return fail_outcome(rest.error);
  escaped |= rest.saw_escape;
  uint32_t end = lx.pos;
  uint32_t word;
  // The order matters: JSX and private names never reach the keyword lookup, so `#if` is a
  // PrivateName. An escaped name must be decoded first, because its raw bytes would not match a
  // keyword.
  if (jsx_mode)
    word = token_word_of(TokenKind::JsxIdentifier);
  else if (private_name)
    word = token_word_of(TokenKind::PrivateName);
  else if (escaped)
    word = escaped_name_word(s, start, end, len);
  else
    word = keyword_lookup(s + start, end - start);
  return ok_outcome(lx, word, start, end);
}

ScanOutcome scan_dot(Lexer& lx) {
  const uint8_t* s = lx.source;
  uint32_t p = lx.pos;
  // Tested first so that `.5` becomes a number; lx.pos is still on the '.', where scan_number has
  // to start.
  if (p + 1 < lx.len && detail::is_ascii_digit(s[p + 1])) return scan_number(lx);
  // Two dots without a third fall through to a one-byte Dot, and the second dot is scanned by the
  // next call.
  if (p + 2 < lx.len && s[p + 1] == '.' && s[p + 2] == '.') {
    lx.pos = p + 3;
    return ok_outcome(lx, token_word_of(TokenKind::DotDotDot), p, p + 3);
  }
  lx.pos = p + 1;
  return ok_outcome(lx, token_word_of(TokenKind::Dot), p, p + 1);
}

ScanOutcome scan_number(Lexer& lx) {
  uint32_t start = lx.pos;
  NumberScan r = scan_numeric_literal(lx.source, lx.len, start);
  // Right in both cases: pos is the end of the literal on success and the error position on
  // failure.
  lx.pos = r.pos;
  if (r.error != LEX_OK) return fail_outcome(r.error);
  return ok_outcome(lx, token_word_of(static_cast<TokenKind>(r.kind)), start, r.pos);
}

LexError next_token(Lexer& lx, Token& token) {
  // Must run before the token is overwritten. init_lexer hands out an Eof token, so skipping Eof
  // keeps NO_PREVIOUS_TOKEN in place while the first real token is scanned.
  if (!token.is(TokenKind::Eof)) lx.prev_token_word = token.token_word();
  lx.scan_flags = 0;
  LexError e = skip_trivia(lx);
  if (e != LEX_OK) return e;

  const uint8_t* s = lx.source;
  const uint32_t len = lx.len;
  const uint32_t p = lx.pos;
  if (p >= len) return commit_outcome(lx, ok_outcome(lx, EOF_WORD, p, p), token);

  uint8_t c = s[p];
  ScanOutcome r;
  switch (c) {
    case 'A' ... 'Z':
    case 'a' ... 'z':
    case '$':
    case '_': {
      uint32_t end = scan_ascii_name<false>(s, p + 1, len);
      // lx.pos has not moved yet, so scan_identifier rescans the name from its first byte.
      if (end < len && (s[end] == '\\' || s[end] >= 0x80)) {
        r = scan_identifier(lx, false);
        break;
      }
      lx.pos = end;
      // The test counts the source bytes left from p, not the length of the name: `if` followed by
      // six more bytes takes the wide lookup, `if` at the very end does not.
      uint32_t word = len - p >= 8 ? keyword_lookup_wide(s + p, end - p) : keyword_lookup(s + p, end - p);
      r = ok_outcome(lx, word, p, end);
      break;
    }
    case '"':
    case '\'':
      r = scan_string(lx);
      break;
    case '(': case ')': case ',': case ':': case ';': case '@': case '[': case ']': case '{':
    case '}': case '~':
      lx.pos = p + 1;
      r = ok_outcome(lx, SINGLE_PUNCT_TOKEN[c], p, p + 1);
      break;
    case '.':
      r = scan_dot(lx);
      break;
    case '0' ... '9':
      r = scan_number(lx);
      break;
    case '`':
      // The span search starts at lx.pos, so it must be past the opening backquote, which would
      // otherwise be taken for the closing one. Passing p separately keeps that backquote inside
      // the token.
      lx.pos = p + 1;
      r = scan_template_span(lx, p, token_word_of(TokenKind::NoSubstitutionTemplate),
                             token_word_of(TokenKind::TemplateHead));
      break;
    case '!': case '%': case '&': case '*': case '+': case '-': case '/': case '<': case '=':
    case '>': case '?': case '^': case '|': {
      OperatorMatch m = scan_operator(lx, p, c);
      lx.pos = p + m.length;
      r = ok_outcome(lx, m.word, p, p + m.length);
      break;
    }
    default:  // control bytes, '#', '\\', 0x7F and everything non-ASCII
      // A byte that cannot begin a name, such as a control byte, comes back from here as
      // InvalidIdentifierStart with lx.pos still on it.
      r = scan_identifier(lx, false);
      break;
  }
  return commit_outcome(lx, r, token);
}

}  // namespace ecma
