// The lexer error table: codes, texts byte for byte, and the span width rule
// used when a code becomes a diagnostic.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ecma_parser/lexer/lex_error.h"

namespace ecma {
namespace {

TEST(LexErrorTable, CodesAndTexts) {
  struct Row {
    LexError code;
    uint8_t value;
    const char* message;
    const char* help;
  };
  // Spot checks of codes whose texts carry quotes, backticks and backslashes.
  const Row rows[] = {
      {LexError::UnterminatedString, 0, "Unterminated string literal",
       "Try adding a closing quote here to complete the string"},
      {LexError::UnterminatedTemplate, 1, "Unterminated template literal",
       "Try adding a closing backtick (`) here to complete the template"},
      {LexError::InvalidUnicodeEscape, 7, "Invalid Unicode escape sequence",
       "Try using \\uHHHH (4 hex digits) or \\u{HHHHHH} (1-6 hex digits) here"},
      {LexError::InvalidHexEscape, 8, "Invalid hexadecimal escape sequence",
       "Try adding two hexadecimal digits here (e.g., \\x41 for 'A')"},
      {LexError::InvalidOctalEscape, 9, "Invalid octal escape sequence",
       "Try using a valid octal sequence here (\\0-7, \\00-77, or \\000-377)"},
      {LexError::MisplacedSeparator, 14, "Numeric separators must appear between digits",
       "Remove the separator or place it between two digits"},
      {LexError::InvalidUtf8, 18, "Invalid UTF-8 byte sequence",
       "The source file contains invalid UTF-8 encoding. Ensure the file is saved with valid "
       "UTF-8 encoding"},
      {LexError::JsxTagNameBackslash, 20, "JSX tag names cannot start with a backslash",
       "JSX tag names must be plain identifiers without escape sequences"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(static_cast<uint8_t>(r.code), r.value);
    EXPECT_STREQ(lex_error_message(r.code), r.message);
    EXPECT_STREQ(lex_error_help(r.code), r.help);
  }
  EXPECT_EQ(static_cast<uint8_t>(LEX_OK), 255);
  // Every code has a distinct, non-empty message and a help text; the help
  // backslashes are single characters.
  for (uint32_t i = 0; i < LEX_ERROR_COUNT; ++i) {
    auto code = static_cast<LexError>(i);
    ASSERT_NE(lex_error_message(code), nullptr);
    EXPECT_GT(std::strlen(lex_error_message(code)), 0u);
    EXPECT_GT(std::strlen(lex_error_help(code)), 0u);
    EXPECT_EQ(std::strstr(lex_error_help(code), "\\\\"), nullptr);
    for (uint32_t j = 0; j < i; ++j)
      EXPECT_STRNE(lex_error_message(code), lex_error_message(static_cast<LexError>(j)));
  }
  EXPECT_STREQ(lex_error_name(LexError::IdentifierAfterNumber), "IdentifierAfterNumber");
}

TEST(LexErrorTable, SpanWidth) {
  const std::string s = "a\xC3\xA9\xC3\x28\xE2\x82\xAC\xF0\x9F\x98\x80\xFF\xE2\x82";
  auto w = [&](uint32_t pos) {
    return lex_error_span_width(reinterpret_cast<const uint8_t*>(s.data()),
                                static_cast<uint32_t>(s.size()), pos);
  };
  EXPECT_EQ(w(0), 1u);   // 'a'
  EXPECT_EQ(w(1), 2u);   // U+00E9
  EXPECT_EQ(w(3), 1u);   // C3 28: malformed, one byte
  EXPECT_EQ(w(5), 3u);   // U+20AC
  EXPECT_EQ(w(8), 4u);   // U+1F600
  EXPECT_EQ(w(12), 1u);  // FF
  EXPECT_EQ(w(13), 1u);  // truncated at the end of the source
  EXPECT_EQ(w(15), 0u);  // end of the source
  EXPECT_EQ(w(99), 0u);
}

}  // namespace
}  // namespace ecma
