// String literals, template spans and escape sequences: extents, flags and
// errors.
#include <gtest/gtest.h>

#include <string>

#include "scanner_harness.h"

namespace ecma {
namespace {

using test::lex_both;
using test::LexRun;

// Each source is one whole literal, so the run must be the string token plus Eof. Lone surrogates,
// legacy octal forms such as \101 and identity escapes such as \q all lex without error.
TEST(StringTest, StringForms) {
  struct Case {
    std::string src;
    // Set by any backslash in the literal, including a line continuation that adds no character to
    // the value. A raw U+2028 leaves it false.
    bool has_escape;
  } cases[] = {
      {"'abc'", false},
      {"\"it's\"", false},
      {"'\xE2\x80\xA8'", false},  // raw U+2028 is content
      {"'a\\nb'", true},
      {"'\\''", true},
      {"'\\\\'", true},
      {"'\\uD83D\\uDE00'", true},
      {"'\\uD800'", true},
      {"'\\uD800x'", true},
      {"'\\uD800\\u0041'", true},
      {"'\\uDC00'", true},
      {"'\\u{000000041}'", true},
      {"'\\x41\\101\\400\\08\\8\\9'", true},
      {"'a\\\nb'", true},
      {"'a\\\r\nb'", true},
      {"'a\\\rb'", true},
      {"'a\\\xE2\x80\xA9" "b'", true},  // line continuation with U+2029
      {"'\\\xC3\xA9'", true},  // identity escape of a multi-byte character
      {"'\\q'", true},
  };
  for (const Case& c : cases) {
    LexRun run = lex_both(c.src);
    ASSERT_EQ(run.error, LEX_OK) << c.src;
    // Must hold before tokens[0] is read. It also proves that the literal was not split and that
    // nothing but Eof follows it.
    ASSERT_EQ(run.tokens.size(), 2u) << c.src;
    EXPECT_EQ(run.tokens[0].kind(), TokenKind::StringLiteral) << c.src;
    EXPECT_EQ(run.tokens[0].end, c.src.size()) << c.src;
    EXPECT_EQ(run.tokens[0].has_escape(), c.has_escape) << c.src;
    EXPECT_FALSE(run.tokens[0].invalid_escape()) << c.src;
  }
}

TEST(StringTest, StringErrors) {
  struct Case {
    std::string src;
    LexError error;
    uint32_t pos;
  } cases[] = {
      {"'", LexError::UnterminatedString, 1},
      {"x '", LexError::UnterminatedString, 3},
      {"'abc", LexError::UnterminatedString, 4},
      {"'a\nb'", LexError::UnterminatedString, 2},
      {"'a\rb'", LexError::UnterminatedString, 2},
      {"'a\\", LexError::UnterminatedString, 3},
      {"'a\\n", LexError::UnterminatedString, 4},
      {"'a\\x41", LexError::UnterminatedString, 6},
      {"'\\x4'", LexError::InvalidHexEscape, 2},
      {"'\\x'", LexError::InvalidHexEscape, 2},
      {"'\\u{110000}'", LexError::InvalidUnicodeEscape, 2},
      {"'\\u{}'", LexError::InvalidUnicodeEscape, 2},
      {"'\\u12'", LexError::InvalidUnicodeEscape, 2},
      {"'\\uD800\\u12'", LexError::InvalidUnicodeEscape, 8},
  };
  for (const Case& c : cases) {
    LexRun run = lex_both(c.src);
    EXPECT_EQ(run.error, c.error) << c.src;
    EXPECT_EQ(run.error_pos, c.pos) << c.src;
  }
}

TEST(StringTest, TemplateSpans) {
  struct Case {
    std::string src;
    TokenKind kind;
    // One past the token's last byte. A head includes its "${", so `a${b ends at 4 and b is a
    // token of its own.
    uint32_t end;
    // Also true for a raw CRLF with no backslash, because template values normalize it to LF and
    // so differ from the source bytes. A plain LF leaves it false.
    bool has_escape;
    // A malformed or octal escape in a template is flagged on the token instead of failing the
    // scan, since tagged templates permit it. \0 alone is valid, but \01 is not.
    bool invalid_escape;
  } cases[] = {
      {"`abc`", TokenKind::NoSubstitutionTemplate, 5, false, false},
      {"`a$b$`", TokenKind::NoSubstitutionTemplate, 6, false, false},
      {"`a${b", TokenKind::TemplateHead, 4, false, false},
      {"`\\0`", TokenKind::NoSubstitutionTemplate, 4, true, false},
      {"`\\n\\``", TokenKind::NoSubstitutionTemplate, 6, true, false},
      {"`\\01`", TokenKind::NoSubstitutionTemplate, 5, true, true},
      {"`\\1`", TokenKind::NoSubstitutionTemplate, 4, true, true},
      {"`\\8`", TokenKind::NoSubstitutionTemplate, 4, true, true},
      {"`\\u{zz}`", TokenKind::NoSubstitutionTemplate, 8, true, true},
      {"`\\xg`", TokenKind::NoSubstitutionTemplate, 5, true, true},
      {"`\\u`", TokenKind::NoSubstitutionTemplate, 4, true, true},
      {"`a\r\nb`", TokenKind::NoSubstitutionTemplate, 6, true, false},
      {"`a\nb`", TokenKind::NoSubstitutionTemplate, 5, false, false},
      {"`\\\r\n`", TokenKind::NoSubstitutionTemplate, 5, true, false},
  };
  for (const Case& c : cases) {
    LexRun run = lex_both(c.src);
    // An unterminated template yields no token, so tokens[0] may only be read after this check.
    ASSERT_EQ(run.error, LEX_OK) << c.src;
    EXPECT_EQ(run.tokens[0].kind(), c.kind) << c.src;
    EXPECT_EQ(run.tokens[0].start, 0u) << c.src;
    EXPECT_EQ(run.tokens[0].end, c.end) << c.src;
    EXPECT_EQ(run.tokens[0].has_escape(), c.has_escape) << c.src;
    EXPECT_EQ(run.tokens[0].invalid_escape(), c.invalid_escape) << c.src;
  }
  for (std::string src : {"`abc", "`a${", "`a\\", "`\\u{", "`$"}) {
    LexRun run = lex_both(src);
    // The head is complete once "${" is read. The lexer does not track the open substitution, so
    // the missing '}' is no lexer error.
    if (src == "`a${") {
      EXPECT_EQ(run.error, LEX_OK);
      continue;
    }
    EXPECT_EQ(run.error, LexError::UnterminatedTemplate) << src;
    EXPECT_EQ(run.error_pos, src.size()) << src;
  }
}

// The parser continues a template after the '}' of a substitution.
TEST(StringTest, TemplateContinuation) {
  // Offsets: the first '}' is at 5, the second "${" ends at 9, the second '}' is at 18 and the
  // closing backtick at 20.
  test::LexerFixture f("`a${x}b${y /* c */}c`;");
  ASSERT_EQ(f.advance(), LEX_OK);
  EXPECT_TRUE(f.token.is(TokenKind::TemplateHead));
  ASSERT_EQ(f.advance(), LEX_OK);  // x
  ASSERT_EQ(f.advance(), LEX_OK);  // }
  ASSERT_TRUE(f.token.is(TokenKind::RBrace));
  // Replaces the '}' token in place with one that starts at that same brace, so the middle covers
  // "}b${", bytes 5 to 9.
  ASSERT_EQ(continue_template(f.lx, f.token), LEX_OK);
  EXPECT_TRUE(f.token.is(TokenKind::TemplateMiddle));
  EXPECT_EQ(f.token.start, 5u);
  EXPECT_EQ(f.token.end, 9u);
  EXPECT_EQ(f.lx.prev_token_word, token_word_of(TokenKind::TemplateMiddle));
  ASSERT_EQ(f.advance(), LEX_OK);  // y
  ASSERT_EQ(f.advance(), LEX_OK);  // }
  EXPECT_EQ(f.lx.comments.len, 1u);
  // Equal to the number of records, so no comment is left waiting for the tail that replaces this
  // brace.
  EXPECT_EQ(f.lx.first_pending_comment, 1u);  // attached to '}' already
  ASSERT_EQ(continue_template(f.lx, f.token), LEX_OK);
  EXPECT_TRUE(f.token.is(TokenKind::TemplateTail));
  EXPECT_EQ(f.token.start, 18u);
  EXPECT_EQ(f.token.end, 21u);
  // Scanning resumes right after the closing backtick, at offset 21.
  ASSERT_EQ(f.advance(), LEX_OK);
  EXPECT_TRUE(f.token.is(TokenKind::Semicolon));

  test::LexerFixture g("`a${x}b");
  ASSERT_EQ(g.advance(), LEX_OK);
  ASSERT_EQ(g.advance(), LEX_OK);
  ASSERT_EQ(g.advance(), LEX_OK);
  // Copied because continue_template writes to the token passed in when it succeeds.
  Token brace = g.token;
  EXPECT_EQ(continue_template(g.lx, g.token), LexError::UnterminatedTemplate);
  EXPECT_EQ(g.token.word, brace.word);  // unchanged: reported at the '}'
  EXPECT_EQ(g.token.start, brace.start);
}

}  // namespace
}  // namespace ecma
