// Comment records: kinds, spans, trailing decisions and anchors, HTML-like
// comments and their legacy spans.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanner_harness.h"

namespace ecma {
namespace {

using test::lex_both;
using test::LexRun;

struct Expect {
  uint32_t start, end, anchor;
  CommentKind kind;
  uint16_t trailing;
};

void expect_comments(const std::string& src, const std::vector<Expect>& want, test::LexOptions o = {}) {
  LexRun run = lex_both(src, o);
  ASSERT_EQ(run.error, LEX_OK) << src;
  ASSERT_EQ(run.comments.size(), want.size()) << src;
  for (size_t i = 0; i < want.size(); ++i) {
    const Comment& c = run.comments[i];
    EXPECT_EQ(c.start, want[i].start) << src << " #" << i;
    EXPECT_EQ(c.end, want[i].end) << src << " #" << i;
    EXPECT_EQ(c.anchor, want[i].anchor) << src << " #" << i;
    EXPECT_EQ(c.kind, want[i].kind) << src << " #" << i;
    EXPECT_EQ(c.trailing, want[i].trailing) << src << " #" << i;
  }
}

constexpr CommentKind L = CommentKind::Line;
constexpr CommentKind B = CommentKind::Block;

TEST(CommentTest, TrailingAndLeading) {
  // After ';' a line comment trails; y then carries the line break.
  expect_comments("x; // c\ny", {{3, 7, 2, L, 1}});
  // After a binary operator it does not trail: pending, anchored to y.
  expect_comments("x + // c\ny", {{4, 8, 9, L, 0}});
  expect_comments("x && // c\ny", {{5, 9, 10, L, 0}});
  // '(' is no trailing target and ';' does not follow: anchored to x.
  expect_comments("f(/* a */ x)", {{2, 9, 10, B, 0}});
  expect_comments("x /* a */;", {{2, 9, 1, B, 1}});
  expect_comments("x = /* a */ /* b */;", {{4, 11, 19, B, 0}, {12, 19, 3, B, 1}});
  // A multi-line block comment after a token on its line still trails it.
  expect_comments("x /* a\n */ y", {{2, 10, 1, B, 1}});
  // On a line of its own a comment leads the next token.
  expect_comments("x\n// c\ny", {{2, 6, 7, L, 0}});
  expect_comments("x\n/* c */ y", {{2, 9, 10, B, 0}});
  // Several comments in a row, mixed.
  expect_comments("a // one\n/* two */ // three\nb",
                  {{2, 8, 1, L, 1}, {9, 18, 28, B, 0}, {19, 27, 28, L, 0}});
  // Line comments ended by CR, U+2028 and the end of the source.
  expect_comments("a // c\r\nb", {{2, 6, 1, L, 1}});
  expect_comments("a // c\xE2\x80\xA8 b", {{2, 6, 1, L, 1}});
  expect_comments("a // c\xE2\x80\xA0\nb", {{2, 9, 1, L, 1}});  // E2 80 A0 is comment text
  expect_comments("a // c", {{2, 6, 1, L, 1}});
}

TEST(CommentTest, FirstTokenAndEndOfInput) {
  // Before the first token nothing trails.
  expect_comments("/* c */ a", {{0, 7, 8, B, 0}});
  expect_comments("// c\na", {{0, 4, 5, L, 0}});
  // A file of comments only: anchored at end of input to prev_token_end (0).
  expect_comments("// a\n/* b */", {{0, 4, 0, L, 0}, {5, 12, 0, B, 0}});
  // With a hashbang line prev_token_end is its end: the comment trails it.
  expect_comments("#!x\n// a", {{4, 8, 3, L, 1}});
  // Pending comments at the end of a source with tokens trail the last token.
  expect_comments("a\n// c", {{2, 6, 1, L, 1}});
}

TEST(CommentTest, HtmlLikeComments) {
  // Script: '<!--' opens a comment anywhere; '-->' only at a line start.
  {
    LexRun run = lex_both("x <!-- y\nz");
    ASSERT_EQ(run.comments.size(), 1u);
    EXPECT_EQ(run.comments[0].start, 2u);
    EXPECT_EQ(run.comments[0].end, 8u);
    EXPECT_EQ(run.comments[0].kind, CommentKind::Line);
    EXPECT_EQ(run.comments[0].trailing, 1);
    ASSERT_EQ(run.legacy.size(), 1u);
    EXPECT_EQ(run.legacy[0], (Span{2, 8}));
    EXPECT_EQ(run.tokens.size(), 3u);  // x z Eof
  }
  {
    LexRun run = lex_both("x --> y");
    EXPECT_EQ(run.comments.size(), 0u);
    std::vector<TokenKind> want = {TokenKind::Identifier, TokenKind::MinusMinus, TokenKind::Gt,
                                   TokenKind::Identifier, TokenKind::Eof};
    EXPECT_EQ(test::kinds(run), want);
  }
  expect_comments("x\n--> y\nz", {{2, 7, 8, L, 0}});
  expect_comments("  /* a */ --> y\nz", {{2, 9, 16, B, 0}, {10, 15, 16, L, 0}});
  expect_comments("--> y", {{0, 5, 0, L, 0}});
  // Module: both are operators.
  {
    LexRun run = lex_both("x <!-- y", {.html = false});
    EXPECT_EQ(run.comments.size(), 0u);
    EXPECT_EQ(run.legacy.size(), 0u);
    std::vector<TokenKind> want = {TokenKind::Identifier, TokenKind::Lt, TokenKind::Bang,
                                   TokenKind::MinusMinus, TokenKind::Identifier, TokenKind::Eof};
    EXPECT_EQ(test::kinds(run), want);
  }
  // Comments off: nothing recorded, but the legacy span still is.
  {
    LexRun run = lex_both("x <!-- y\n/* z */ a", {.comments = false});
    EXPECT_EQ(run.comments.size(), 0u);
    EXPECT_EQ(run.legacy.size(), 1u);
  }
}

// A lookahead over a comment leaves no record behind; the real scan records
// it once, and an HTML-like comment's legacy span disappears as well.
TEST(CommentTest, LookaheadLeavesNoRecords) {
  test::LexerFixture f("a <!-- h\n/* c */ b");
  ASSERT_EQ(f.advance(), LEX_OK);
  {
    LexerLookahead la(f.lx, f.token);
    ASSERT_TRUE(la.scan());
    EXPECT_EQ(la.peek.start, 17u);
    EXPECT_EQ(f.lx.comments.len, 2u);
    EXPECT_EQ(f.lx.legacy_comment_spans.len, 1u);
  }
  EXPECT_EQ(f.lx.comments.len, 0u);
  EXPECT_EQ(f.lx.legacy_comment_spans.len, 0u);
  EXPECT_EQ(f.lx.first_pending_comment, 0u);
  ASSERT_EQ(f.advance(), LEX_OK);
  EXPECT_EQ(f.lx.comments.len, 2u);
  EXPECT_EQ(f.lx.comments[1].anchor, 17u);
}

}  // namespace
}  // namespace ecma
