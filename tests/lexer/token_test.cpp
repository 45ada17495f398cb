// Token words, spellings, class bits and keyword recognition.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ecma_parser/lexer/keywords.h"
#include "ecma_parser/lexer/token.h"
#include "scanner_harness.h"

namespace ecma {
namespace {

// Pins the packed token representation and the lookups built on it. Token::make combines the
// static word of a kind with flags and source offsets, and the accessors read those fields back.
// token_text goes from a word or bare kind to its spelling, while the keyword lookups go from
// bytes to a word, so the last test feeds each keyword's text back through them. Three lookup
// forms must agree there, and both scanners must then produce the same kind from real source. The
// expected numbers are fixed constants, so a change to the token table has to be matched here.
TEST(TokenTest, WordLayoutAndAccessors) {
  Token t = Token::make(TokenKind::Instanceof, 7, 17, TokenFlags::LineBreakBefore | TokenFlags::HasEscape);
  EXPECT_EQ(t.token_word(), 0x2C4C76u);
  // The flags fill the upper half of the 64-bit word, so comparing the 32-bit token_word() ignores
  // line breaks and escapes.
  EXPECT_EQ(t.word >> 32, 0x5u);
  EXPECT_EQ(t.kind(), TokenKind::Instanceof);
  EXPECT_EQ(t.binding_power(), 12);
  EXPECT_TRUE(t.is_binary());
  EXPECT_FALSE(t.is_logical());
  EXPECT_TRUE(t.is_reserved() && t.is_keyword() && t.is_identifier_name());
  EXPECT_TRUE(t.line_break_before() && t.has_escape() && !t.invalid_escape());
  EXPECT_TRUE(t.is_escaped_keyword());
  uint64_t words[2];
  std::memcpy(words, &t, 16);
  // The second eight bytes hold both offsets, start in the low half and end in the high half: 7
  // and 17 for the ten letters of instanceof. The memcpy pins this layout in memory, not just the
  // accessor results.
  EXPECT_EQ(words[1], (uint64_t(17) << 32) | 7);
}

// In these words the low byte is the kind and bits 8 to 12 are the binding power. For
// QuestionQuestion, 0x008636 has kind 0x36 and power 0x86 & 0x1F = 6.
TEST(TokenTest, SelectedWordsAndMarks) {
  struct Case {
    TokenKind kind;
    uint32_t word;
    uint8_t power;
  } cases[] = {
      {TokenKind::DecimalLiteral, 0x402001, 0}, {TokenKind::NoSubstitutionTemplate, 0x001408, 20},
      {TokenKind::TemplateHead, 0x401409, 20},  {TokenKind::Bang, 0x011128, 17},
      {TokenKind::QuestionQuestion, 0x008636, 6}, {TokenKind::As, 0xA40C6A, 12},
      {TokenKind::Satisfies, 0xA40C8D, 12},     {TokenKind::Arrow, 0x000345, 3},
      {TokenKind::Comma, 0x000142, 1},          {TokenKind::Identifier, 0xC4007D, 0},
      {TokenKind::PrivateName, 0x00007E, 0},    {TokenKind::Eof, 0x00009F, 0},
      {TokenKind::Accessor, 0x840081, 0},       {TokenKind::Yield, 0xB40057, 0},
  };
  for (const Case& c : cases) {
    Token t = Token::make(c.kind, 0, 0);
    EXPECT_EQ(t.token_word(), c.word) << token_kind_name(c.kind);
    EXPECT_EQ(t.binding_power(), c.power) << token_kind_name(c.kind);
  }
  // as/satisfies bind like relational operators but are not binary operators.
  EXPECT_FALSE(Token::make(TokenKind::As, 0, 0).is_binary());
  // Contextual keywords are identifier-like but never equal the Identifier word.
  for (TokenKind k : {TokenKind::Async, TokenKind::Of, TokenKind::Type, TokenKind::Let}) {
    // Comparing a word with IDENTIFIER_WORD therefore misses names such as async or of;
    // is_identifier_like() is the test that accepts them.
    Token t = Token::make(k, 0, 0);
    EXPECT_NE(t.token_word(), IDENTIFIER_WORD);
    EXPECT_TRUE(t.is_identifier_like());
  }
  EXPECT_FALSE(Token::make(TokenKind::Accessor, 0, 0).is_keyword());
  EXPECT_FALSE(Token::make(TokenKind::Constructor, 0, 0).is_keyword());
}

// A null result means the kind has no fixed spelling, because its text differs from token to token
// or, for end of file, does not exist.
TEST(TokenTest, TokenText) {
  EXPECT_EQ(token_text(EOF_WORD), nullptr);
  for (TokenKind k : {TokenKind::Identifier, TokenKind::PrivateName, TokenKind::StringLiteral,
                      TokenKind::RegExpLiteral, TokenKind::TemplateTail, TokenKind::JsxText,
                      TokenKind::JsxIdentifier, TokenKind::BigIntLiteral})
    EXPECT_EQ(token_text(token_word_of(k)), nullptr) << token_kind_name(k);
  struct Case {
    TokenKind kind;
    const char* text;
  } cases[] = {{TokenKind::Instanceof, "instanceof"}, {TokenKind::Satisfies, "satisfies"},
               {TokenKind::Constructor, "constructor"}, {TokenKind::GtGtGtEq, ">>>="},
               {TokenKind::QuestionQuestionEq, "?\?="}, {TokenKind::QuestionDot, "?."},
               {TokenKind::DotDotDot, "..."},        {TokenKind::PipePipeEq, "||="},
               {TokenKind::If, "if"}};
  for (const Case& c : cases) EXPECT_STREQ(token_text(token_word_of(c.kind)), c.text);
  uint32_t none = 0;
  // Here token_text receives bare kinds instead of full words, so it must depend on the low byte
  // alone. Of the 159 kinds, 16 have no spelling; adding a kind without text changes that count.
  for (uint32_t k = 1; k <= 0x9F; ++k) none += token_text(k) == nullptr;
  EXPECT_EQ(none, 16u);
}

// Every keyword spelling maps to its own kind; its neighbours do not.
TEST(TokenTest, KeywordLookupCoversEveryKeyword) {
  uint32_t found = 0;
  for (uint32_t k = 1; k <= 0x9F; ++k) {
    auto kind = static_cast<TokenKind>(k);
    if (!is_keyword_kind(kind)) continue;
    ++found;
    std::string name = token_text(k);
    auto lookup = [](const std::string& s) {
      return keyword_lookup(reinterpret_cast<const uint8_t*>(s.data()), uint32_t(s.size()));
    };
    EXPECT_EQ(lookup(name), token_word_of(kind)) << name;
    EXPECT_EQ(lookup(name + "x"), IDENTIFIER_WORD) << name;
    // Only the keyword's own kind is ruled out, so a shortened name that happens to be another
    // keyword would still pass.
    EXPECT_EQ(lookup(name.substr(0, name.size() - 1)) == token_word_of(kind), false) << name;
    std::string upper = name;
    // Subtracting 32 turns an ASCII lower-case letter into its capital, which relies on keyword
    // spellings starting with a lower-case letter.
    upper[0] = char(upper[0] - 32);
    EXPECT_EQ(lookup(upper), IDENTIFIER_WORD) << name;
    // The masked single-load form agrees when bytes follow the name.
    for (std::string tail : {"", "x", "(", "12345678"}) {
      std::string padded = name + tail + "        ";
      auto wide = [&](uint32_t n) { return keyword_lookup_wide(reinterpret_cast<const uint8_t*>(padded.data()), n); };
      // Only the tail "x" becomes part of the name. For if, the lookup gets length 3 and must see
      // ifx as an identifier; with "(" it gets length 2 and must ignore the byte that follows.
      std::string prefix = padded.substr(0, name.size() + (tail == "x" ? 1 : 0));
      EXPECT_EQ(wide(uint32_t(prefix.size())), lookup(prefix)) << prefix;
      // The extra sixteen spaces keep the fixed twelve-byte read inside the string even for a
      // two-letter keyword.
      std::string head = padded + std::string(16, ' ');
      EXPECT_EQ(keyword_lookup_prefix(reinterpret_cast<const uint8_t*>(head.data()), uint32_t(prefix.size())),
                lookup(prefix))
          << prefix;
    }
    // Every keyword is scanned as such by both scanners, at the end of the
    // source and with bytes after it.
    for (std::string src : {name, name + " ;        "}) {
      test::LexRun run = test::lex_both(src);
      // The end-of-file token counts here, since a source holding just the keyword has no other
      // second token.
      ASSERT_GE(run.tokens.size(), 2u);
      EXPECT_EQ(run.tokens[0].kind(), kind) << src;
    }
  }
  EXPECT_EQ(found, 85u);
  auto lookup = [](const char* s) {
    return keyword_lookup(reinterpret_cast<const uint8_t*>(s), uint32_t(std::strlen(s)));
  };
  EXPECT_EQ(lookup("constructors"), IDENTIFIER_WORD);
  // The single-load form on names of every length 1..24 with bytes after.
  std::string long_text = "constructorconstructor__          ";
  // Every prefix of the text starts like a keyword, so the length has to decide: 5 gives const, 11
  // gives constructor, and 22, the word written twice, is a plain identifier.
  for (uint32_t n = 1; n <= 24; ++n) {
    auto bytes = reinterpret_cast<const uint8_t*>(long_text.data());
    uint32_t want = n == 5    ? token_word_of(TokenKind::Const)
                    : n == 11 ? token_word_of(TokenKind::Constructor)
                              : IDENTIFIER_WORD;
    EXPECT_EQ(keyword_lookup_wide(bytes, n), want) << n;
    EXPECT_EQ(keyword_lookup(bytes, n), want) << n;
    // The masked form reads twelve bytes and sees only the first n.
    EXPECT_EQ(keyword_lookup_prefix(bytes, n < 16 ? n : 16), want) << n;
  }
  EXPECT_EQ(lookup("i"), IDENTIFIER_WORD);
  EXPECT_EQ(lookup(""), IDENTIFIER_WORD);
  // Length 8: the high half of the key is zero.
  EXPECT_EQ(lookup("debugger"), token_word_of(TokenKind::Debugger));
  // Differs from debugger in the eighth byte alone, so a comparison that dropped the last byte
  // would accept it.
  EXPECT_EQ(lookup("debuggex"), IDENTIFIER_WORD);
}

}  // namespace
}  // namespace ecma
