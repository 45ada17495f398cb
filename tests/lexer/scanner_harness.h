// Runs the lexer over a whole source the way the parser's advance does and
// collects what it produced, so tests can compare token streams, comment
// records and errors (and check that the fast path and the full scanner
// agree on every input they are given).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "allocator/arena.h"
#include "ecma_parser/lexer/lexer.h"

namespace ecma::test {

struct LexOptions {
  bool fast = true;
  bool html = true;      // html_comments_allowed (not a module)
  bool comments = true;  // record_comments
};

struct LexRun {
  std::vector<Token> tokens;  // up to and including Eof, unless an error came first
  std::vector<Comment> comments;
  std::vector<Span> legacy;
  LexError error = LEX_OK;
  uint32_t error_pos = 0;
};

inline bool same_comment(const Comment& a, const Comment& b) {
  return a.start == b.start && a.end == b.end && a.anchor == b.anchor && a.kind == b.kind &&
         a.trailing == b.trailing;
}
inline bool same_comments(const std::vector<Comment>& a, const std::vector<Comment>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!same_comment(a[i], b[i])) return false;
  return true;
}

struct LexerFixture {
  Arena arena;
  // An exact-size heap copy: no terminator or slack after the last byte, so
  // the sanitizers catch any read past the end.
  std::unique_ptr<uint8_t[]> bytes;
  Lexer lx{};
  Token token{};

  explicit LexerFixture(std::string_view src, LexOptions o = {})
      : bytes(new uint8_t[src.size()]) {
    if (!src.empty()) std::memcpy(bytes.get(), src.data(), src.size());
    token = init_lexer(lx, arena, bytes.get(), src.size(), o.html, o.comments);
    set_fast_path_enabled(lx, o.fast);
  }
  // One advance: prev_token_end, then fast path, else full scanner.
  LexError advance() {
    lx.prev_token_end = token.end;
    return lex_next(lx, token);
  }
};

inline LexRun lex_all(std::string_view src, LexOptions o = {}) {
  LexerFixture f(src, o);
  LexRun run;
  for (size_t guard = 0; guard <= src.size() + 1; ++guard) {
    LexError e = f.advance();
    if (e != LEX_OK) {
      run.error = e;
      run.error_pos = f.lx.pos;
      break;
    }
    run.tokens.push_back(f.token);
    if (f.token.is(TokenKind::Eof)) break;
  }
  run.comments.assign(f.lx.comments.begin(), f.lx.comments.end());
  run.legacy.assign(f.lx.legacy_comment_spans.begin(), f.lx.legacy_comment_spans.end());
  return run;
}

// Lexes with the fast path on and off and checks that both agree.
inline LexRun lex_both(std::string_view src, LexOptions o = {}) {
  o.fast = true;
  LexRun fast = lex_all(src, o);
  o.fast = false;
  LexRun full = lex_all(src, o);
  EXPECT_EQ(fast.tokens.size(), full.tokens.size()) << src;
  for (size_t i = 0; i < fast.tokens.size() && i < full.tokens.size(); ++i) {
    EXPECT_EQ(fast.tokens[i].word, full.tokens[i].word) << src << " token " << i;
    EXPECT_EQ(fast.tokens[i].start, full.tokens[i].start) << src << " token " << i;
    EXPECT_EQ(fast.tokens[i].end, full.tokens[i].end) << src << " token " << i;
  }
  EXPECT_TRUE(same_comments(fast.comments, full.comments)) << src;
  EXPECT_EQ(fast.error, full.error) << src;
  EXPECT_EQ(fast.error_pos, full.error_pos) << src;
  return full;
}

inline std::vector<TokenKind> kinds(const LexRun& run) {
  std::vector<TokenKind> out;
  for (const Token& t : run.tokens) out.push_back(t.kind());
  return out;
}

}  // namespace ecma::test
