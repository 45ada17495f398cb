// Tokens inside a JSX tag (between '<' and '>').
//
// Names may contain '-' and are never keywords, attribute strings have no
// escapes and may span lines, and '>' always stands alone so that the tag
// can close right before child text. A fast part takes the common shapes
// (a name, a string, '=', '/', '>', '{' after blanks) and leaves everything
// else, comments included, to the full tag scanner.
#include "ecma_parser/lexer/lexer_internal.h"
#include "ecma_parser/lexer/search.h"

namespace ecma {

using namespace lexer_detail;

// Produces the next token inside a JSX tag and advances the shared lexer state. next_jsx_tag_token
// tries the common shapes on local copies of the position, and commits to the lexer only once it
// has a whole token. Otherwise scan_jsx_tag_token starts again from the unchanged lx.pos, skips
// trivia and dispatches on the first byte, using scan_jsx_string for quotes. A string ends at the
// next byte equal to its opening quote, backslash or not; without one, lx.pos moves to the end of
// the source and the scan fails.
ScanOutcome scan_jsx_string(Lexer& lx) {
  const uint32_t start = lx.pos;
  const uint8_t q = lx.source[start];
  const void* close =
      start + 1 < lx.len ? std::memchr(lx.source + start + 1, q, lx.len - start - 1) : nullptr;
  if (!close) {
    lx.pos = lx.len;
    return fail_outcome(LexError::UnterminatedString);
  }
  uint32_t end = uint32_t(static_cast<const uint8_t*>(close) - lx.source) + 1;
  lx.pos = end;
  return ok_outcome(lx, token_word_of(TokenKind::StringLiteral), start, end);
}

LexError scan_jsx_tag_token(Lexer& lx, Token& token) {
  // The caller's token still holds the previous token here, so its word is saved before the token
  // is overwritten. An Eof token leaves the saved word as it was.
  if (!token.is(TokenKind::Eof)) lx.prev_token_word = token.token_word();
  lx.scan_flags = 0;
  LexError e = skip_trivia(lx);
  if (e != LEX_OK) return e;
  const uint32_t p = lx.pos;
  if (p >= lx.len) {
    token = Token::make(EOF_WORD, p, p, lx.scan_flags);
    lx.scan_flags = 0;
    return LEX_OK;
  }
  uint8_t c = lx.source[p];
  ScanOutcome r;
  switch (c) {
    case '0' ... '9':
      r = scan_number(lx);
      break;
    case '"':
    case '\'':
      r = scan_jsx_string(lx);
      break;
    case '(': case ')': case ',': case ':': case ';': case '@': case '[': case ']': case '{':
    case '}': case '~':
      lx.pos = p + 1;
      r = ok_outcome(lx, SINGLE_PUNCT_TOKEN[c], p, p + 1);
      break;
    case '.':
      r = scan_dot(lx);
      break;
    case '`':
      lx.pos = p + 1;
      r = scan_template_span(lx, p, token_word_of(TokenKind::NoSubstitutionTemplate),
                             token_word_of(TokenKind::TemplateHead));
      break;
    case '>':
      lx.pos = p + 1;
      r = ok_outcome(lx, token_word_of(TokenKind::Gt), p, p + 1);
      break;
    case '!': case '%': case '&': case '*': case '+': case '-': case '/': case '<': case '=':
    case '?': case '^': case '|': {
      OperatorMatch m = scan_operator(lx, p, c);
      lx.pos = p + m.length;
      r = ok_outcome(lx, m.word, p, p + m.length);
      break;
    }
    default:  // letters, '$', '_', '\\', '#', control bytes and non-ASCII
      r = scan_identifier(lx, true);
      break;
  }
  // On failure the token keeps its old value, and lx.pos stays where the failing scanner left it.
  if (r.failed()) return r.error;
  token = r.token();
  return LEX_OK;
}

LexError next_jsx_tag_token(Lexer& lx, Token& token) {
  const uint8_t* s = lx.source;
  const uint32_t len = lx.len;
  uint32_t i = lx.pos;
  bool nl = false;
  while (i < len && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i < len && s[i] == '\n') {
    nl = true;
    i = skip_blank_lines(s, i, len);
  }
  // The fast part never attaches comments, so it runs only when none are pending.
  if (i < len && lx.first_pending_comment == lx.comments.len) {
    uint8_t c = s[i];
    uint32_t word = 0;
    uint32_t end = 0;
    if (detail::is_ascii_letter(c) || c == '$' || c == '_') {
      end = scan_ascii_name<true>(s, i + 1, len);
      // A backslash or non-ASCII byte may continue the name, so word stays 0 and the full scanner
      // reads it from its start.
      if (!(end < len && (s[end] == '\\' || s[end] >= 0x80))) word = token_word_of(TokenKind::JsxIdentifier);
    } else if (c == '"' || c == '\'') {
      const void* close = i + 1 < len ? std::memchr(s + i + 1, c, len - i - 1) : nullptr;
      if (close) {
        end = uint32_t(static_cast<const uint8_t*>(close) - s) + 1;
        word = token_word_of(TokenKind::StringLiteral);
      }
    } else if (c == '/') {
      uint8_t n = i + 1 < len ? s[i + 1] : 0;
      // A '/' as the last byte of the source also goes to the full scanner.
      if (i + 1 < len && n != '*' && n != '/' && n != '=') {
        word = token_word_of(TokenKind::Slash);
        end = i + 1;
      }
    } else if (c == '=') {
      uint8_t n = i + 1 < len ? s[i + 1] : 0;
      // At the end of the source n is 0, so a final '=' is still taken here; '==' and '=>' are
      // not.
      if (n != '=' && n != '>') {
        word = token_word_of(TokenKind::Eq);
        end = i + 1;
      }
    } else if (c == '>') {
      word = token_word_of(TokenKind::Gt);
      end = i + 1;
    } else if (c == '{') {
      word = token_word_of(TokenKind::LBrace);
      end = i + 1;
    }
    if (word) {
      token = Token::make(word, i, end, nl ? TokenFlags::LineBreakBefore : 0);
      lx.pos = end;
      lx.scan_flags = 0;
      return LEX_OK;
    }
  }
  // An unterminated string also arrives here, and scan_jsx_string then reports it.
  LexError e = scan_jsx_tag_token(lx, token);
  if (e != LEX_OK) return e;
  attach_pending_comments(lx, token);
  // Replaces the older word that scan_jsx_tag_token stored on entry with that of the token just
  // read.
  lx.prev_token_word = token.token_word();
  return LEX_OK;
}

}  // namespace ecma
