// Tokens inside JSX tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanner_harness.h"

namespace ecma {
namespace {

using K = TokenKind;

// lex_tag drives one source through either the fast or the full tag scanner, token by token, and
// gathers tokens, comments and the first error in a JsxRun. lex_tag_both does this twice, requires
// the two runs to match, and hands back the full scanner's run. The tests then check that run
// against kinds, offsets and comment anchors written by hand, so one expectation covers both
// scanners. Nothing switches modes on the way: braces, strings and names are all read in tag mode.
struct JsxRun {
  std::vector<Token> tokens;
  std::vector<Comment> comments;
  LexError error = LEX_OK;
  // Means something only when `error` is not LEX_OK; a clean run leaves it 0.
  uint32_t error_pos = 0;
};

// Tag-mode tokens from the start of `src` to end of input, through the
// fast part (next_jsx_tag_token) or the full scanner alone.
JsxRun lex_tag(const std::string& src, bool fast) {
  test::LexerFixture f(src);
  f.token = Token::make(TokenKind::Lt, 0, 0);  // as if just after the tag's '<'
  JsxRun run;
  // Bounds the run at one token per byte plus Eof, with one round spare, so a scanner that stops
  // advancing ends the loop instead of hanging the test. For "=" that is 3 rounds where 2 are
  // needed.
  for (size_t guard = 0; guard <= src.size() + 1; ++guard) {
    // Must be set before the scan overwrites the token: a trailing comment is anchored to this
    // offset.
    f.lx.prev_token_end = f.token.end;
    LexError e;
    if (fast) {
      e = next_jsx_tag_token(f.lx, f.token);
    } else {
      // The bare scan leaves comment attachment and prev_token_word to its caller. The fast call
      // gets no such follow-up, so the runs match only if it does both itself.
      e = scan_jsx_tag_token(f.lx, f.token);
      if (e == LEX_OK) {
        attach_pending_comments(f.lx, f.token);
        f.lx.prev_token_word = f.token.token_word();
      }
    }
    if (e != LEX_OK) {
      run.error = e;
      run.error_pos = f.lx.pos;
      // The failing token is not recorded, but comments collected before it are still copied
      // below.
      break;
    }
    run.tokens.push_back(f.token);
    if (f.token.is(TokenKind::Eof)) break;
  }
  run.comments.assign(f.lx.comments.begin(), f.lx.comments.end());
  return run;
}

// Stops at the shorter token list, so a length mismatch is reported without indexing past either
// vector.
JsxRun lex_tag_both(const std::string& src) {
  JsxRun fast = lex_tag(src, true);
  JsxRun full = lex_tag(src, false);
  EXPECT_EQ(fast.tokens.size(), full.tokens.size()) << src;
  for (size_t i = 0; i < fast.tokens.size() && i < full.tokens.size(); ++i) {
    EXPECT_EQ(fast.tokens[i].word, full.tokens[i].word) << src << " #" << i;
    EXPECT_EQ(fast.tokens[i].start, full.tokens[i].start) << src << " #" << i;
    EXPECT_EQ(fast.tokens[i].end, full.tokens[i].end) << src << " #" << i;
  }
  EXPECT_TRUE(test::same_comments(fast.comments, full.comments)) << src;
  EXPECT_EQ(fast.error, full.error) << src;
  EXPECT_EQ(fast.error_pos, full.error_pos) << src;
  return full;
}

// Names may be keywords, and `>>` stays two Gt tokens. In `'a\' b` the backslash escapes nothing,
// so the string ends at the second quote and `b` is a name.
TEST(JsxTest, TagTokens) {
  struct Case {
    std::string src;
    std::vector<TokenKind> kinds;
  } cases[] = {
      {"div data-value=\"x\">", {K::JsxIdentifier, K::JsxIdentifier, K::Eq, K::StringLiteral, K::Gt}},
      {"a class for if/>", {K::JsxIdentifier, K::JsxIdentifier, K::JsxIdentifier, K::JsxIdentifier,
                           K::Slash, K::Gt}},
      {"a:b.c>>", {K::JsxIdentifier, K::Colon, K::JsxIdentifier, K::Dot, K::JsxIdentifier, K::Gt, K::Gt}},
      {"a x={1} {...p}>", {K::JsxIdentifier, K::JsxIdentifier, K::Eq, K::LBrace, K::DecimalLiteral,
                          K::RBrace, K::LBrace, K::DotDotDot, K::JsxIdentifier, K::RBrace, K::Gt}},
      {"a x=1 y==2 z=>", {K::JsxIdentifier, K::JsxIdentifier, K::Eq, K::DecimalLiteral, K::JsxIdentifier,
                         K::EqEq, K::DecimalLiteral, K::JsxIdentifier, K::Arrow}},
      {"a x='a\\' b", {K::JsxIdentifier, K::JsxIdentifier, K::Eq, K::StringLiteral, K::JsxIdentifier}},
      {"a\n  x=\"line\nbreak\"\t/ >", {K::JsxIdentifier, K::JsxIdentifier, K::Eq, K::StringLiteral,
                                     K::Slash, K::Gt}},
      {"#a \xC3\xA9-x $b", {K::JsxIdentifier, K::JsxIdentifier, K::JsxIdentifier}},
      {"a /= `t`", {K::JsxIdentifier, K::SlashEq, K::NoSubstitutionTemplate}},
      {"/", {K::Slash}},
      {"=", {K::Eq}},
  };
  for (const Case& c : cases) {
    JsxRun run = lex_tag_both(c.src);
    ASSERT_EQ(run.error, LEX_OK) << c.src;
    std::vector<TokenKind> got;
    for (const Token& t : run.tokens) got.push_back(t.kind());
    std::vector<TokenKind> want = c.kinds;
    want.push_back(K::Eof);
    EXPECT_EQ(got, want) << c.src;
  }
  JsxRun run = lex_tag_both("data-value x");
  // The hyphen belongs to the name: all 10 bytes of `data-value` are one token.
  EXPECT_EQ(run.tokens[0].end, 10u);
  EXPECT_TRUE(run.tokens[0].is_trailing_comment_target());
  JsxRun nl = lex_tag_both("a\n  b");
  EXPECT_TRUE(nl.tokens[1].line_break_before());
}

// Unterminated strings and comments point at the end of the source (8 for `a x='abc`), while
// escapes and bad bytes point at the offending byte itself.
TEST(JsxTest, TagErrors) {
  struct Case {
    std::string src;
    LexError error;
    uint32_t pos;
  } cases[] = {
      {"a\\u0062", LexError::JsxTagNameEscape, 1},
      {"\\u0062", LexError::JsxTagNameBackslash, 0},
      {"a x='abc", LexError::UnterminatedString, 8},
      {"a /* x", LexError::UnterminatedComment, 6},
      {"a \xFF", LexError::InvalidUtf8, 2},
  };
  for (const Case& c : cases) {
    JsxRun run = lex_tag_both(c.src);
    EXPECT_EQ(run.error, c.error) << c.src;
    EXPECT_EQ(run.error_pos, c.pos) << c.src;
  }
}

TEST(JsxTest, CommentsInsideTags) {
  // On the name's line a block comment trails the name; on a line of its own
  // it leads the next name, which carries the line break.
  JsxRun run = lex_tag_both("a /* c */ b\n/* d */\nc");
  ASSERT_EQ(run.comments.size(), 2u);
  EXPECT_EQ(run.comments[0].trailing, 1);
  EXPECT_EQ(run.comments[0].anchor, 1u);
  EXPECT_EQ(run.comments[1].trailing, 0);
  // A leading comment is anchored to the start of the token after it: `c` is at byte 20.
  EXPECT_EQ(run.comments[1].anchor, 20u);
  EXPECT_TRUE(run.tokens[2].line_break_before());
  JsxRun str = lex_tag_both("x=\"v\" /* c */ y");
  ASSERT_EQ(str.comments.size(), 1u);
  // A closing quote can carry a trailing comment just as a name can.
  EXPECT_EQ(str.comments[0].trailing, 1);
}

}  // namespace
}  // namespace ecma
