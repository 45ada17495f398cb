// Lexer set-up and snapshots.
//
// A snapshot is a handful of scalars plus two list lengths, so a lookahead
// costs no allocation; restoring only ever shortens the comment lists, and
// anchors written meanwhile are simply written again by the real scan.
#include "allocator/fail.h"
#include "ecma_parser/lexer/lexer.h"

namespace ecma {

Token init_lexer(Lexer& lx, Arena& arena, const uint8_t* source, uint64_t len,
                 bool html_comments_allowed, bool record_comments) {
  if (len > 0xFFFFFFFFull) fatal("assertion failed: source length fits in u32");
  uint32_t n = uint32_t(len);
  lx.source = source;
  lx.len = n;
  lx.comments = (record_comments && n >= 0x200000) ? ArenaVec<Comment>::with_capacity(arena, n >> 8)
                                                   : ArenaVec<Comment>::make(arena);
  lx.legacy_comment_spans = ArenaVec<Span>::make(arena);

  // "#!" line: up to the first LF, CR, U+2028 or U+2029.
  uint32_t c = 0;
  lx.hashbang_present = 0;
  lx.hashbang_start = 0;
  lx.hashbang_len = 0;
  if (n >= 2 && source[0] == '#' && source[1] == '!') {
    c = 2;
    while (c < n) {
      uint8_t b = source[c];
      if (b == '\n' || b == '\r') break;
      if (b == 0xE2 && c + 2 < n && source[c + 1] == 0x80 && (source[c + 2] == 0xA8 || source[c + 2] == 0xA9))
        break;
      ++c;
    }
    lx.hashbang_present = 1;
    lx.hashbang_start = 2;
    lx.hashbang_len = c - 2;
  }

  lx.pos = c;
  lx.prev_token_word = NO_PREVIOUS_TOKEN;
  lx.prev_token_end = c;
  lx.first_pending_comment = 0;
  lx.scan_flags = 0;
  lx.html_comments_allowed = html_comments_allowed ? 1 : 0;
  lx.record_comments = record_comments ? 1 : 0;
  set_fast_path_enabled(lx, true);
  lx.decimal_span = ~uint64_t(0);  // an empty span: no literal has it
  lx.decimal_value = 0;
  return Token::make(TokenKind::Eof, c, c);
}

void lexer_restore(Lexer& lx, Token& token, const LexerSnapshot& s) {
  token = token_by_fields(s.token);
  lx.pos = s.pos;
  lx.first_pending_comment = s.first_pending_comment;
  lx.prev_token_word = s.prev_token_word;
  lx.prev_token_end = s.prev_token_end;
  lx.scan_flags = s.scan_flags;
  if (s.comments_len < lx.comments.len) lx.comments.len = s.comments_len;
  if (s.legacy_comment_spans_len < lx.legacy_comment_spans.len)
    lx.legacy_comment_spans.len = s.legacy_comment_spans_len;
}

}  // namespace ecma
