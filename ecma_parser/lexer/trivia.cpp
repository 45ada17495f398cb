// Trivia: whitespace, line terminators and comments between tokens.
//
// The loop handles the ASCII blanks with one shift and two mask tests and
// sends only '<', '-' and non-ASCII bytes to the slow helper, so ordinary
// indentation costs a few instructions per byte. Each comment's trailing
// decision is made as soon as it is seen (it depends only on the token
// before it and what follows its end); non-trailing comments stay pending
// until the next token is known and are then anchored to that token.
#include "ecma_parser/lexer/lexer_internal.h"
#include "ecma_parser/lexer/search.h"
#include "ecma_parser/lexer/util.h"

namespace ecma {

using namespace lexer_detail;

namespace {

// Bytes below '!' that are skipped, and those among them that break lines.
constexpr uint64_t BLANK_MASK = (1ull << '\t') | (1ull << 0x0B) | (1ull << 0x0C) | (1ull << ' ');
constexpr uint64_t NEWLINE_MASK = (1ull << '\n') | (1ull << '\r');

enum class Special : uint8_t { NotConsumed, Consumed, Error };

bool is_unicode_whitespace(uint32_t c) {
  switch (c) {
    case 0x85: case 0xA0: case 0x1680: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

// End of a line-like comment body from `from`: the next LF, CR, U+2028,
// U+2029 or the end of the source.
uint32_t line_end(const Lexer& lx, uint32_t from) {
  const uint8_t* s = lx.source;
  uint32_t i = from;
  for (;;) {
    uint32_t j = find_any_of_three_bytes('\n', '\r', 0xE2, s, i, lx.len);
    if (j == NOT_FOUND) return lx.len;
    if (s[j] != 0xE2) return j;
    if (j + 2 < lx.len && s[j + 1] == 0x80 && (s[j + 2] == 0xA8 || s[j + 2] == 0xA9)) return j;
    i = j + 1;
  }
}

// '<!--' (open) or '-->' (close) and the rest of its line.
void skip_html_comment(Lexer& lx, uint32_t marker_len) {
  uint32_t p = lx.pos;
  bool trails = trailing_comment_rule(lx.prev_token_word,
                                      lx.scan_flags & TokenFlags::LineBreakBefore, CommentKind::Line);
  uint32_t end = line_end(lx, p + marker_len);
  record_comment(lx, p, end, CommentKind::Line, trails);
  lx.legacy_comment_spans.push(Span{p, end});
  lx.pos = end;
}
void skip_html_open_comment(Lexer& lx) { skip_html_comment(lx, 4); }
void skip_html_close_comment(Lexer& lx) { skip_html_comment(lx, 3); }

[[gnu::noinline]] Special skip_special_trivia(Lexer& lx, bool at_start, LexError& error) {
  const uint8_t* s = lx.source;
  uint32_t p = lx.pos;
  uint8_t c = s[p];
  if (c == '<') {
    if (lx.html_comments_allowed && lx.len - p >= 4 && s[p + 1] == '!' && s[p + 2] == '-' &&
        s[p + 3] == '-') {
      skip_html_open_comment(lx);
      return Special::Consumed;
    }
    return Special::NotConsumed;
  }
  if (c == '-') {
    if (lx.html_comments_allowed && (at_start || (lx.scan_flags & TokenFlags::LineBreakBefore)) &&
        lx.len - p >= 3 && s[p + 1] == '-' && s[p + 2] == '>') {
      skip_html_close_comment(lx);
      return Special::Consumed;
    }
    return Special::NotConsumed;
  }
  // c >= 0x80
  if (c == 0xE2 && lx.len - p >= 3 && s[p + 1] == 0x80 && (s[p + 2] == 0xA8 || s[p + 2] == 0xA9)) {
    lx.scan_flags |= TokenFlags::LineBreakBefore;
    lx.pos = p + 3;
    return Special::Consumed;
  }
  std::optional<Utf8Char> ch = decode_utf8_char_at(s, lx.len, p);
  if (!ch) {
    error = LexError::InvalidUtf8;
    return Special::Error;
  }
  if (is_unicode_whitespace(ch->code_point)) {
    lx.pos = p + ch->width;
    return Special::Consumed;
  }
  return Special::NotConsumed;
}

}  // namespace

LexError skip_trivia(Lexer& lx) {
  const uint8_t* s = lx.source;
  const uint32_t len = lx.len;
  const bool at_start = lx.pos == 0;
  uint32_t p = lx.pos;
  while (p < len) {
    uint8_t c = s[p];
    if (c < '!') {
      uint64_t bit = 1ull << c;
      if (bit & BLANK_MASK) {
        ++p;
        continue;
      }
      if (bit & NEWLINE_MASK) {
        lx.scan_flags |= TokenFlags::LineBreakBefore;
        ++p;
        continue;
      }
      break;  // another control byte starts the (invalid) next token
    }
    if (c == '/') {
      uint8_t n = p + 1 < len ? s[p + 1] : 0;
      if (n == '/') {
        bool trails = trailing_comment_rule(
            lx.prev_token_word, lx.scan_flags & TokenFlags::LineBreakBefore, CommentKind::Line);
        lx.pos = p;
        uint32_t end = line_end(lx, p + 2);
        record_comment(lx, p, end, CommentKind::Line, trails);
        p = end;
        continue;
      }
      if (n == '*') {
        bool line_break_before = lx.scan_flags & TokenFlags::LineBreakBefore;
        bool inside = false;
        uint32_t end = find_block_comment_end(s, p + 2, len, inside);
        if (end == NOT_FOUND) {
          lx.pos = len;
          return LexError::UnterminatedComment;
        }
        bool trails = trailing_comment_rule(lx.prev_token_word, line_break_before, CommentKind::Block,
                                            end < len && s[end] == ';');
        record_comment(lx, p, end, CommentKind::Block, trails);
        if (inside) lx.scan_flags |= TokenFlags::LineBreakBefore;
        p = end;
        continue;
      }
      break;
    }
    if (c == '<' || c == '-' || c >= 0x80) {
      lx.pos = p;
      LexError error = LEX_OK;
      Special r = skip_special_trivia(lx, at_start, error);
      if (r == Special::Error) return error;
      if (r == Special::NotConsumed) break;
      p = lx.pos;
      continue;
    }
    break;
  }
  lx.pos = p;
  return LEX_OK;
}

void attach_pending_comments(Lexer& lx, const Token& token) {
  uint32_t n = lx.comments.len;
  if (lx.first_pending_comment >= n) {
    lx.first_pending_comment = n;
    return;
  }
  bool at_eof = token.is(TokenKind::Eof);
  for (uint32_t i = lx.first_pending_comment; i < n; ++i) {
    Comment& c = lx.comments[i];
    if (c.trailing) continue;
    if (at_eof) {
      c.anchor = lx.prev_token_end;
      c.trailing = lx.prev_token_end != 0 ? 1 : 0;
    } else {
      c.anchor = token.start;
    }
  }
  lx.first_pending_comment = n;
}

}  // namespace ecma
