// The full scanner and the fast path: token kinds and spans, identifiers and
// escapes, lexer errors and where they point, and the fast path's refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ecma_parser/lexer/number.h"
#include "scanner_harness.h"

namespace ecma {
namespace {

using test::kinds;
using test::lex_both;
using test::LexerFixture;
using test::LexRun;
using K = TokenKind;

// Every punctuator and operator, alone and between names.
TEST(ScannerTest, PunctuatorsAndOperators) {
  struct Case {
    const char* text;
    TokenKind kind;
  } cases[] = {
      {"+", K::Plus},          {"-", K::Minus},         {"*", K::Star},         {"/", K::Slash},
      {"%", K::Percent},       {"**", K::StarStar},     {"=", K::Eq},           {"+=", K::PlusEq},
      {"-=", K::MinusEq},      {"*=", K::StarEq},       {"/=", K::SlashEq},     {"%=", K::PercentEq},
      {"**=", K::StarStarEq},  {"++", K::PlusPlus},     {"--", K::MinusMinus},  {"==", K::EqEq},
      {"!=", K::NotEq},        {"===", K::EqEqEq},      {"!==", K::NotEqEq},    {"<", K::Lt},
      {">", K::Gt},            {"<=", K::LtEq},         {">=", K::GtEq},        {"&&", K::AmpAmp},
      {"||", K::PipePipe},     {"!", K::Bang},          {"&", K::Amp},          {"|", K::Pipe},
      {"^", K::Caret},         {"~", K::Tilde},         {"<<", K::LtLt},        {">>", K::GtGt},
      {">>>", K::GtGtGt},      {"&=", K::AmpEq},        {"|=", K::PipeEq},      {"^=", K::CaretEq},
      {"<<=", K::LtLtEq},      {">>=", K::GtGtEq},      {">>>=", K::GtGtGtEq},  {"??", K::QuestionQuestion},
      {"?\?=", K::QuestionQuestionEq}, {"&&=", K::AmpAmpEq}, {"||=", K::PipePipeEq}, {"?.", K::QuestionDot},
      {"(", K::LParen},        {")", K::RParen},        {"{", K::LBrace},       {"}", K::RBrace},
      {"[", K::LBracket},      {"]", K::RBracket},      {";", K::Semicolon},    {",", K::Comma},
      {".", K::Dot},           {"...", K::DotDotDot},   {"=>", K::Arrow},       {"?", K::Question},
      {":", K::Colon},         {"@", K::At},
  };
  for (const Case& c : cases) {
    uint32_t n = uint32_t(std::strlen(c.text));
    for (std::string src : {std::string(c.text), "a" + std::string(c.text) + "b",
                            "a " + std::string(c.text) + " b", "a\n  " + std::string(c.text) + "\tb"}) {
      LexRun run = lex_both(src);
      ASSERT_EQ(run.error, LEX_OK) << src;
      const Token* t = nullptr;
      for (const Token& x : run.tokens)
        if (x.start == src.find(c.text)) t = &x;
      ASSERT_NE(t, nullptr) << src;
      EXPECT_EQ(t->kind(), c.kind) << src;
      EXPECT_EQ(t->end - t->start, n) << src;
    }
  }
}

TEST(ScannerTest, LiteralsNamesAndSpans) {
  struct Case {
    const char* src;
    std::vector<TokenKind> kinds;
  } cases[] = {
      {"x = 'a' + \"b\";", {K::Identifier, K::Eq, K::StringLiteral, K::Plus, K::StringLiteral, K::Semicolon}},
      {"0 10 123", {K::DecimalLiteral, K::DecimalLiteral, K::DecimalLiteral}},
      {"0.5 01 1e3 1_0 1n 0x1F 0o7 0b1 .5 1.", {K::DecimalLiteral, K::OctalLiteral, K::DecimalLiteral,
                                               K::DecimalLiteral, K::BigIntLiteral, K::HexLiteral,
                                               K::OctalLiteral, K::BinaryLiteral, K::DecimalLiteral,
                                               K::DecimalLiteral}},
      {"..x", {K::Dot, K::Dot, K::Identifier}},
      {"..", {K::Dot, K::Dot}},
      {"a?.5:1", {K::Identifier, K::Question, K::DecimalLiteral, K::Colon, K::DecimalLiteral}},
      {"a?.b", {K::Identifier, K::QuestionDot, K::Identifier}},
      {"#if this.#x", {K::PrivateName, K::This, K::Dot, K::PrivateName}},
      {"`a` `b${", {K::NoSubstitutionTemplate, K::TemplateHead}},
      {"async of type constructors", {K::Async, K::Of, K::Type, K::Identifier}},
      {"x=>y", {K::Identifier, K::Arrow, K::Identifier}},
      {"a-->b", {K::Identifier, K::MinusMinus, K::Gt, K::Identifier}},
  };
  for (const Case& c : cases) {
    LexRun run = lex_both(c.src);
    ASSERT_EQ(run.error, LEX_OK) << c.src;
    std::vector<TokenKind> expect = c.kinds;
    expect.push_back(K::Eof);
    EXPECT_EQ(kinds(run), expect) << c.src;
  }
  LexRun run = lex_both("#if");
  EXPECT_EQ(run.tokens[0].start, 0u);
  EXPECT_EQ(run.tokens[0].end, 3u);
  // End of input sits at the source length.
  EXPECT_EQ(run.tokens[1].start, 3u);
  EXPECT_EQ(run.tokens[1].end, 3u);
}

TEST(ScannerTest, LineBreakFlag) {
  struct Case {
    const char* src;
    bool second_has_break;
  } cases[] = {
      {"a b", false},         {"a  b", false},   {"a\n\t\tb", true},  {"a\r\nb", true},
      {"a\rb", true},         {"a /* \n */ b", true}, {"a /* */ b", false}, {"a // c\nb", true},
      {"a\xE2\x80\xA8 b", true}, {"a\xC2\x85 b", false}, {"a\xC2\xA0\xEF\xBB\xBF b", false},
      {"a\v\fb", false},
  };
  for (const Case& c : cases) {
    LexRun run = lex_both(c.src);
    ASSERT_EQ(run.error, LEX_OK) << c.src;
    ASSERT_EQ(run.tokens.size(), 3u) << c.src;
    EXPECT_FALSE(run.tokens[0].line_break_before()) << c.src;
    EXPECT_EQ(run.tokens[1].line_break_before(), c.second_has_break) << c.src;
  }
}

TEST(ScannerTest, IdentifiersAndEscapes) {
  struct Case {
    const char* src;
    TokenKind kind;
    bool escaped;
  } cases[] = {
      {"i\\u0066", K::If, true},
      {"\\u{69}f", K::If, true},
      {"\\u0061sync", K::Async, true},
      {"\\u{000000069}f", K::If, true},
      {"constructor", K::Constructor, false},
      {"constructors", K::Identifier, false},
      {"\\u0063onstructors", K::Identifier, true},      // 12 characters
      {"i\\u{66}\\u00e9", K::Identifier, true},         // non-ASCII after decoding
      {"\xC3\xA9t\xC3\xA9", K::Identifier, false},      // U+00E9
      {"a\xC2\xB7", K::Identifier, false},             // U+00B7 continues
      {"\xE2\x84\x98", K::Identifier, false},          // U+2118 (ID_Start, not XID_Start)
      {"\xE3\x82\x9B", K::Identifier, false},          // U+309B
      {"a\xE2\x80\x8D", K::Identifier, false},         // ZWJ continues
      {"$_", K::Identifier, false},
      {"#\\u0061b", K::PrivateName, true},
      {"#\xC3\xA9", K::PrivateName, false},
  };
  for (const Case& c : cases) {
    LexRun run = lex_both(c.src);
    ASSERT_EQ(run.error, LEX_OK) << c.src;
    ASSERT_EQ(run.tokens.size(), 2u) << c.src;
    EXPECT_EQ(run.tokens[0].kind(), c.kind) << c.src;
    EXPECT_EQ(run.tokens[0].has_escape(), c.escaped) << c.src;
    EXPECT_EQ(run.tokens[0].end, std::strlen(c.src)) << c.src;
  }
  // An escaped keyword keeps the keyword's word and spelling.
  LexRun run = lex_both("i\\u0066");
  EXPECT_TRUE(run.tokens[0].is_escaped_keyword());
  EXPECT_STREQ(token_text(run.tokens[0].token_word()), "if");
}

// Errors of the full scanner and the offset `pos` is left at.
TEST(ScannerTest, ErrorsAndPositions) {
  struct Case {
    std::string src;
    LexError error;
    uint32_t pos;
  } cases[] = {
      {"#", LexError::InvalidIdentifierStart, 1},
      {"#1", LexError::InvalidIdentifierStart, 1},
      {"# a", LexError::InvalidIdentifierStart, 1},
      {"a\\u0020b", LexError::InvalidIdentifierChar, 2},
      {"a\\x41", LexError::InvalidUnicodeEscape, 2},
      {"a\\u00", LexError::InvalidUnicodeEscape, 2},
      {"a\\", LexError::InvalidUnicodeEscape, 2},
      {"\\u0031", LexError::InvalidIdentifierStart, 1},
      {"\\u{110000}", LexError::InvalidUnicodeEscape, 1},
      {"\\u{100000041}", LexError::InvalidUnicodeEscape, 1},
      {"x \xE2\x80\x8D", LexError::InvalidIdentifierStart, 2},  // lone ZWJ
      {"\xC2\xB7", LexError::InvalidIdentifierStart, 0},       // U+00B7 cannot start
      {"x \xFF", LexError::InvalidUtf8, 2},
      {"x \xC3\x28", LexError::InvalidUtf8, 2},
      {"x \xE2\x80", LexError::InvalidUtf8, 2},                // truncated
      {"a\xC3", LexError::InvalidUtf8, 1},                     // inside a name
      {"x \x01", LexError::InvalidIdentifierStart, 2},
      {"x \x7F", LexError::InvalidIdentifierStart, 2},
      {std::string("x \0", 3), LexError::InvalidIdentifierStart, 2},
      {"/* a", LexError::UnterminatedComment, 4},
      {"x /* a *", LexError::UnterminatedComment, 8},
      {"1.5n", LexError::InvalidBigInt, 3},
      {"0x", LexError::MissingHexDigits, 2},
      {"10px", LexError::IdentifierAfterNumber, 2},
      {"1__0", LexError::ConsecutiveSeparators, 2},
  };
  for (const Case& c : cases) {
    LexRun run = lex_both(c.src);
    EXPECT_EQ(run.error, c.error) << c.src << " got " << (run.error == LEX_OK ? "ok" : lex_error_name(run.error));
    EXPECT_EQ(run.error_pos, c.pos) << c.src;
  }
}

// The diagnostic the parser builds from an error: message, help and the
// span [pos, pos + width of the character there).
TEST(ScannerTest, ErrorDiagnosticSpans) {
  struct Case {
    std::string src;
    LexError error;
    uint32_t start, end;
  } cases[] = {
      {"x = 'abc", LexError::UnterminatedString, 8, 8},    // empty span at the end
      {"x = 'a\nb'", LexError::UnterminatedString, 6, 7},  // at the LF
      {"x \xC3\x28", LexError::InvalidUtf8, 2, 3},
      {"x \xC2\xB7", LexError::InvalidIdentifierStart, 2, 4},  // U+00B7: its two bytes
      {"`abc", LexError::UnterminatedTemplate, 4, 4},
      {"/* a", LexError::UnterminatedComment, 4, 4},
  };
  for (const Case& c : cases) {
    const std::string& src = c.src;
    LexRun run = lex_both(src);
    ASSERT_EQ(run.error, c.error) << src;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(src.data());
    uint32_t width = lex_error_span_width(bytes, uint32_t(src.size()), run.error_pos);
    EXPECT_EQ(run.error_pos, c.start) << src;
    EXPECT_EQ(run.error_pos + width, c.end) << src;
    EXPECT_NE(lex_error_message(c.error), nullptr);
    EXPECT_NE(lex_error_help(c.error), nullptr);
  }
  EXPECT_STREQ(lex_error_message(LexError::InvalidUtf8), "Invalid UTF-8 byte sequence");
}

// After a refusal the fast path has changed nothing but prev_token_end (set
// to the position), in either of its copies.
TEST(ScannerTest, FastPathDeclinesWithoutChanges) {
  const char* inputs[] = {
      "a  b",        "a\r\nb",         "a 0x",          "a 1__0",    "a 1_",    "a 1._5",
      "a .5_",       "a 10px",         "a 0b2",         "a<!--b",    "a\\u0061", "a \xC3\xA9",
      "a 'x\\n'",    "a 'x\ny'",       "a 'x",          "a\n-->b",   "a `t",    "a #x",
      "a `t\\n`",    "a `t\r`",        "a `t$",         "a `\\u{zz}`",
      "a // c\r\nb", "a // c",         "a /* c",        "a // c\n\n  \t",  "a /* c */ \r b",
      "a // \xE2\x80\xA8 b", "a\n\n",  "a ",
  };
  for (bool wide : {false, true})
  for (const char* src : inputs) {
    set_fast_path_vectors(wide);  // the baseline copy where AVX2 is missing
    LexerFixture f(src);
    ASSERT_EQ(f.advance(), LEX_OK) << src;  // the first name
    Lexer before = f.lx;
    Token token_before = f.token;
    f.lx.prev_token_end = UINT32_MAX;  // the scan stores the position there first
    bool took = next_token_fast(f.lx, f.token);
    EXPECT_FALSE(took) << src;
    EXPECT_EQ(f.lx.prev_token_end, before.pos) << src;
    EXPECT_EQ(f.lx.pos, before.pos) << src;
    EXPECT_EQ(f.lx.scan_flags, before.scan_flags) << src;
    EXPECT_EQ(f.lx.comments.len, before.comments.len) << src;
    EXPECT_EQ(f.lx.first_pending_comment, before.first_pending_comment) << src;
    EXPECT_EQ(f.token.word, token_before.word) << src;
    EXPECT_EQ(f.token.start, token_before.start) << src;
    lex_both(src);
  }
  set_fast_path_vectors(true);  // the default
  // A comment before the very first token always goes to the full scanner.
  LexerFixture first("/* c */ a");
  EXPECT_FALSE(next_token_fast(first.lx, first.token));
}

TEST(ScannerTest, FastPathTakesCommonShapes) {
  const char* inputs[] = {"a b", "a\n\t\tb", "a 0;", "a 123 ", "a 'str'", "a (", "a >>>=", "a >",
                          "a // c\nb", "a /* c */ b", "a /* c\n */ b", "a ?.b", "a ... b"};
  for (const char* src : inputs) {
    LexerFixture f(src);
    ASSERT_EQ(f.advance(), LEX_OK) << src;
    f.lx.prev_token_end = f.token.end;
    EXPECT_TRUE(next_token_fast(f.lx, f.token) || std::strstr(src, "...")) << src;
    lex_both(src);
  }
}

TEST(ScannerTest, SnapshotRestoreTruncatesComments) {
  LexerFixture f("a /* one */ b /* two */ c");
  ASSERT_EQ(f.advance(), LEX_OK);
  uint32_t comments_before = f.lx.comments.len;
  {
    LexerLookahead la(f.lx, f.token);
    ASSERT_TRUE(la.scan());
    EXPECT_TRUE(la.peek.is(TokenKind::Identifier));
    ASSERT_TRUE(la.scan());
    EXPECT_EQ(la.peek.start, 24u);
    EXPECT_EQ(f.lx.comments.len, comments_before + 2);
  }
  EXPECT_EQ(f.lx.comments.len, comments_before);
  EXPECT_EQ(f.token.start, 0u);
  EXPECT_EQ(f.lx.pos, 1u);
  // The real scan records the comment once.
  ASSERT_EQ(f.advance(), LEX_OK);
  EXPECT_EQ(f.token.start, 12u);
  EXPECT_EQ(f.lx.comments.len, comments_before + 1);
}

TEST(ScannerTest, InitLexerHashbang) {
  struct Case {
    std::string src;
    uint32_t first_pos;
    uint32_t hashbang_len;
  } cases[] = {
      {"#!", 2, 0},
      {"#!node\nx", 6, 4},
      {"#!a\xE2\x80\xA8x", 3, 1},
      {"#!a\xE2\x80", 5, 3},  // an E2 among the last two bytes does not end the line
      {"x", 0, 0},
  };
  for (const Case& c : cases) {
    Arena arena;
    Lexer lx{};
    Token t = init_lexer(lx, arena, reinterpret_cast<const uint8_t*>(c.src.data()), c.src.size(), true, true);
    EXPECT_EQ(lx.pos, c.first_pos) << c.src;
    EXPECT_EQ(lx.prev_token_end, c.first_pos) << c.src;
    EXPECT_EQ(t.start, c.first_pos) << c.src;
    EXPECT_TRUE(t.is(TokenKind::Eof));
    EXPECT_EQ(lx.hashbang_len, c.hashbang_len) << c.src;
    EXPECT_EQ(lx.hashbang_present, c.src.rfind("#!", 0) == 0 ? 1u : 0u) << c.src;
    EXPECT_EQ(lx.prev_token_word, NO_PREVIOUS_TOKEN);
  }
  // Large sources with comments collected reserve one record per 256 bytes.
  std::string big(3u << 20, ' ');
  Arena arena;
  Lexer lx{};
  init_lexer(lx, arena, reinterpret_cast<const uint8_t*>(big.data()), big.size(), true, true);
  EXPECT_EQ(lx.comments.cap, 12288u);
  init_lexer(lx, arena, reinterpret_cast<const uint8_t*>(big.data()), big.size(), true, false);
  EXPECT_EQ(lx.comments.cap, 0u);
}

// Sources that end in the middle of every construct never read past the end
// (ASan checks each prefix, copied into an exact-size heap block).
TEST(ScannerTest, EveryPrefixStaysInBounds) {
  const std::string samples[] = {
      "a = 'x\\u{1F600}\\uD83D\\uDE00\\x41\\101' + `t${b}\\u{zz}` /* c\n */ // d\n",
      "#!x\n<!-- h\n--> i\nx <<= y >>>= z ?? w?.v ... 0x1Fn 1e+5 1_000.5 .5",
      "\xE2\x80\xA8 \xEF\xBB\xBF \xC3\xA9t\xC3\xA9 \\u0061b #p i\\u{66} \xF0\x9F\x98\x80",
  };
  for (const std::string& sample : samples) {
    for (size_t n = 0; n <= sample.size(); ++n) {
      std::vector<uint8_t> exact(sample.begin(), sample.begin() + n);
      std::string src(exact.begin(), exact.end());
      lex_both(src);
      lex_both(src, {.fast = true, .html = false, .comments = false});
    }
  }
}

// Names of every length up to 40 before each kind of stop byte (a
// punctuator, an escape, a non-ASCII letter, the end), far from the end and
// near it: both scanners agree.
TEST(ScannerTest, NamesOfEveryLengthAgreeWithTheFullScanner) {
  for (uint32_t n = 1; n <= 40; ++n) {
    std::string name;
    for (uint32_t i = 0; i < n; ++i) name += char(i == 0 ? 'a' + i % 26 : (i % 7 == 3 ? '_' : 'a' + i % 26));
    for (const char* stop : {";", "\\u0061", "\xC3\xA9", ""}) {
      for (const char* tail : {"", " x; // padding to keep the name far from the end of the source"}) {
        lex_both("a " + name + stop + tail);
        lex_both("a\n  " + name + stop + tail);
      }
    }
  }
}

// Indentation of every width after an LF, far from the end and near it:
// one sixteen-byte step or the loop, and the token after it in either case.
TEST(ScannerTest, FastPathTakesEveryIndentWidth) {
  for (uint32_t width = 0; width <= 40; ++width) {
    for (const char* blank : {" ", "\t", "\n"}) {
      for (const char* tail : {"b;", "b; // padding to keep the token far from the end"}) {
        std::string indent;
        for (uint32_t i = 0; i < width; ++i) indent += blank;
        std::string src = std::string("a\n") + indent + tail;
        LexerFixture f(src);
        ASSERT_EQ(f.advance(), LEX_OK);
        f.lx.prev_token_end = f.token.end;
        ASSERT_TRUE(next_token_fast(f.lx, f.token)) << src;
        EXPECT_TRUE(f.token.is(TokenKind::Identifier)) << src;
        EXPECT_TRUE(f.token.line_break_before()) << src;
        EXPECT_EQ(f.token.start, 2 + width) << src;
        lex_both(src);
      }
    }
  }
}

// Every first byte of a token after an LF, with and without indentation,
// far from the end: the newline step tells names from the rest by its own
// lanes, which must agree with the first-byte table.
TEST(ScannerTest, EveryFirstByteAfterALineBreakAgrees) {
  for (uint32_t c = 0; c < 256; ++c)
    for (const char* indent : {"", "  ", "\t\t\t"})
      lex_both(std::string("a\n") + indent + char(c) + "b = c; // padding to keep the token far from the end");
}

// The value the fast path accumulates for short decimal integers is the one
// the parser would compute from the text, and it belongs to its span only.
TEST(ScannerTest, FastPathDecimalValuesMatchTheTextsValue) {
  std::mt19937_64 rng(11);
  std::vector<std::string> texts = {"0", "7", "10", "123", "999999999999999999", "9007199254740993",
                                    "1000000000000000000", "18446744073709551617"};
  for (int i = 0; i < 2000; ++i) {
    uint32_t n = 1 + static_cast<uint32_t>(rng() % 21);
    std::string t;
    for (uint32_t k = 0; k < n; ++k) t += static_cast<char>('0' + (k == 0 ? 1 + rng() % 9 : rng() % 10));
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    for (const char* after : {";", " ", "\n", ")"}) {
      std::string src = "a " + t + after + "b 55";
      LexerFixture f(src);
      ASSERT_EQ(f.advance(), LEX_OK);
      f.lx.prev_token_end = f.token.end;
      ASSERT_TRUE(next_token_fast(f.lx, f.token)) << src;
      ASSERT_TRUE(f.token.is(TokenKind::DecimalLiteral)) << src;
      Token number = f.token;
      double expected = numeric_literal_value(NumericKind::Decimal, f.bytes.get() + number.start,
                                              number.end - number.start);
      double value = -1;
      bool known = known_decimal_value(f.lx, number, value);
      EXPECT_EQ(known, t.size() <= 18) << src;
      if (known) {
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << src;
      }
      // Later numbers replace it; the earlier token's span no longer matches
      // (a one-digit number keeps its value: it is its digit).
      while (!f.token.is(TokenKind::Eof)) ASSERT_EQ(f.advance(), LEX_OK);
      EXPECT_EQ(known_decimal_value(f.lx, number, value), t.size() == 1) << src;
      if (t.size() == 1) {
        EXPECT_EQ(value, double(t[0] - '0')) << src;
      }
    }
  }
  // Numbers the full scanner or the general literal scan take carry no value.
  for (const char* src : {"a 08;", "a 1.5;", "a 1_0;", "a 017;", "a 0x1F;"}) {
    LexerFixture f(src);
    ASSERT_EQ(f.advance(), LEX_OK);
    ASSERT_EQ(f.advance(), LEX_OK);
    double value;
    EXPECT_FALSE(known_decimal_value(f.lx, f.token, value)) << src;
  }
}

}  // namespace
}  // namespace ecma
