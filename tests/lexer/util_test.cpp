// Text decoding helpers: strict UTF-8, `\u` escape digits, WTF-8 output,
// identifier escape decoding and cooking of string/template text; the byte
// searches of the scanners against one-byte-at-a-time references.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ecma_parser/lexer/search.h"
#include "ecma_parser/lexer/util.h"

namespace ecma {
namespace {

// Exercises the text helpers under the scanners, from single characters up to whole strings.
// Decoding one UTF-8 character and parsing the digits of an escape come first, then the WTF-8
// writer, then the routines that decode identifiers and cook string text. The search test compares
// each fast byte search with a plain loop over random input. Helpers take a pointer and a length,
// and the tests cover input cut off by that length, which must not be read past. Failures show up
// as an empty optional or NOT_FOUND.
const uint8_t* bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
uint32_t size(const std::string& s) { return static_cast<uint32_t>(s.size()); }

// The good rows sit at the edges of each width. ED 9F BF gives 0xD000 + 0x7C0 + 0x3F = U+D7FF, the
// last value before the surrogates, and the next sequence, ED A0 80, is among the malformed rows.
TEST(Utf8Decode, WellFormedAndMalformed) {
  struct Case {
    std::string text;
    uint32_t code_point;  // 0xFFFFFFFF: malformed
    uint32_t width;
  };
  // Lies above U+10FFFF, so it cannot collide with a decodable character.
  const uint32_t BAD = 0xFFFFFFFF;
  const Case cases[] = {
      {"A", 'A', 1},
      {"\x7F", 0x7F, 1},
      {"\xC2\x80", 0x80, 2},
      {"\xDF\xBF", 0x7FF, 2},
      {"\xE0\xA0\x80", 0x800, 3},
      {"\xED\x9F\xBF", 0xD7FF, 3},
      {"\xEE\x80\x80", 0xE000, 3},
      {"\xEF\xBF\xBF", 0xFFFF, 3},
      {"\xF0\x90\x80\x80", 0x10000, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"\x80", BAD, 0},              // lone continuation byte
      {"\xC0\x80", BAD, 0},          // overlong
      {"\xC1\xBF", BAD, 0},          // overlong
      {"\xE0\x9F\xBF", BAD, 0},      // overlong
      {"\xED\xA0\x80", BAD, 0},      // surrogate
      {"\xF0\x8F\xBF\xBF", BAD, 0},  // overlong
      {"\xF4\x90\x80\x80", BAD, 0},  // above U+10FFFF
      {"\xF5\x80\x80\x80", BAD, 0},
      {"\xFF", BAD, 0},
      {"\xC3\x28", BAD, 0},
      {"\xE2\x82", BAD, 0},  // truncated by the end
      {"\xF0\x9F\x98", BAD, 0},
      {"\xE2\x28\xA1", BAD, 0},
  };
  for (const auto& c : cases) {
    auto r = decode_utf8_char_at(bytes(c.text), size(c.text), 0);
    if (c.code_point == BAD) {
      EXPECT_FALSE(r.has_value()) << testing::PrintToString(c.text);
    } else {
      // Stops the test on an empty result, since the next two lines dereference it.
      ASSERT_TRUE(r.has_value()) << testing::PrintToString(c.text);
      EXPECT_EQ(r->code_point, c.code_point);
      EXPECT_EQ(r->width, c.width);
    }
  }
  // The length bounds the read even when the buffer goes on.
  std::string euro = "\xE2\x82\xAC";
  EXPECT_FALSE(decode_utf8_char_at(bytes(euro), 2, 0).has_value());
  // A position equal to the length is a valid call that yields nothing, not a read of the byte
  // there.
  EXPECT_FALSE(decode_utf8_char_at(bytes(euro), 3, 3).has_value());
}

TEST(UnicodeEscapeDigits, Forms) {
  struct Case {
    const char* text;  // what follows "\u"
    bool valid;
    uint32_t code_point;
    uint32_t end;
  };
  const Case cases[] = {
      {"0041", true, 0x41, 4},
      {"00e9x", true, 0xE9, 4},
      {"D800", true, 0xD800, 4},
      {"{41}", true, 0x41, 4},
      {"{000000041}", true, 0x41, 11},
      {"{10FFFF}", true, 0x10FFFF, 8},
      {"{0}", true, 0, 3},
      {"{110000}", false, 0, 0},
      {"{100000041}", false, 0, 0},  // would wrap in 32 bits
      {"{FFFFFFFF00000041}", false, 0, 0},
      {"{}", false, 0, 0},
      {"{41", false, 0, 0},
      {"{4g}", false, 0, 0},
      {"{", false, 0, 0},
      {"004", false, 0, 0},
      {"00g0", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    std::string s = c.text;
    auto r = parse_unicode_escape_digits(bytes(s), size(s), 0);
    EXPECT_EQ(r.has_value(), c.valid) << c.text;
    // Rows marked invalid carry zeros that are not expectations, and the check on r avoids
    // dereferencing an empty optional after a failed comparison.
    if (r && c.valid) {
      EXPECT_EQ(r->code_point, c.code_point) << c.text;
      EXPECT_EQ(r->end, c.end) << c.text;
    }
  }
  // Four digits cut off by the length are not an escape.
  std::string s = "0041";
  EXPECT_FALSE(parse_unicode_escape_digits(bytes(s), 3, 0).has_value());
}

// All code points go into one buffer, one call each, because a trail surrogate can join its lead
// only by way of the bytes already written there.
std::string wtf8(const std::vector<uint32_t>& code_points) {
  std::vector<uint8_t> buf;
  for (uint32_t c : code_points) push_wtf8_code_point(buf, c);
  return std::string(buf.begin(), buf.end());
}

TEST(Wtf8, PairsJoinLoneSurrogatesStay) {
  EXPECT_EQ(wtf8({0x41, 0xE9, 0x20AC, 0x1F600}), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  // The pair combines as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, so the three bytes of the lead
  // give way to one four-byte sequence.
  EXPECT_EQ(wtf8({0xD83D, 0xDE00}), "\xF0\x9F\x98\x80");
  EXPECT_EQ(wtf8({0xD800}), "\xED\xA0\x80");
  EXPECT_EQ(wtf8({0xDC00}), "\xED\xB0\x80");
  EXPECT_EQ(wtf8({0xDC00, 0xD800}), "\xED\xB0\x80\xED\xA0\x80");  // trail then lead: no pair
  // Only the lead directly before the trail joins; the first D800 stays as its own three bytes.
  EXPECT_EQ(wtf8({0xD800, 0xD800, 0xDC00}), "\xED\xA0\x80\xF0\x90\x80\x80");
  EXPECT_EQ(wtf8({0xDBFF, 0xDFFF}), "\xF4\x8F\xBF\xBF");
  // The literal is split because a hex escape takes every hex digit that follows, and the A would
  // otherwise be read as part of it.
  EXPECT_EQ(wtf8({0xD800, 0x41, 0xDC00}), "\xED\xA0\x80" "A\xED\xB0\x80");
}

// The capacity is passed apart from the buffer, so a case may claim less than 64 bytes but must
// not claim more.
TEST(IdentifierEscapes, Decode) {
  auto decode = [](const std::string& s, uint32_t capacity) -> std::optional<std::string> {
    uint8_t out[64];
    auto n = decode_identifier_escapes(bytes(s), size(s), out, capacity);
    if (!n) return std::nullopt;
    return std::string(out, out + *n);
  };
  EXPECT_EQ(decode("a\\u0062c", 64), "abc");
  EXPECT_EQ(decode("\\u{69}f", 64), "if");
  EXPECT_EQ(decode("caf\\u00e9", 64), "caf\xC3\xA9");
  EXPECT_EQ(decode("\\u{1D49C}", 64), "\xF0\x9D\x92\x9C");
  // Empty input succeeds with zero bytes, which is different from the empty optional of a failure.
  EXPECT_EQ(decode("", 64), "");
  EXPECT_EQ(decode("plain\xC3\xA9", 64), "plain\xC3\xA9");
  EXPECT_EQ(decode("\\uD800", 64), std::nullopt);
  EXPECT_EQ(decode("\\u00", 64), std::nullopt);
  // The capacity limits plain bytes too, not just decoded escapes.
  EXPECT_EQ(decode("abc", 2), std::nullopt);
  EXPECT_EQ(decode("ab\\u00e9", 3), std::nullopt);  // the two-byte character does not fit
  EXPECT_EQ(decode("ab\\u00e9", 4), "ab\xC3\xA9");
}

// The output buffer is only as long as the raw text, so cooking must never lengthen it. The
// tight-looking cases still shrink: the four bytes of \377 become the two bytes C3 BF.
std::string cook(const std::string& s) {
  std::string out(s.size(), '\0');
  uint32_t n = cook_escaped_text(bytes(s), size(s), reinterpret_cast<uint8_t*>(out.data()));
  EXPECT_LE(n, s.size());
  out.resize(n);
  return out;
}

TEST(Cooking, EscapeTable) {
  struct Case {
    std::string raw;
    std::string cooked;
  };
  const Case cases[] = {
      {"plain text", "plain text"},
      {"", ""},
      {"a\\\nb", "ab"},
      {"a\\\r\nb", "ab"},
      {"a\\\rb", "ab"},
      {"a\\\xE2\x80\xA8" "b", "ab"},
      {"a\\\xE2\x80\xA9" "b", "ab"},
      {"\\b\\f\\n\\r\\t\\v", "\x08\x0C\x0A\x0D\x09\x0B"},
      {"\\0", std::string(1, '\0')},
      {"\\0x", std::string(1, '\0') + "x"},
      {"\\08", std::string(1, '\0') + "8"},
      {"\\09", std::string(1, '\0') + "9"},
      {"\\101", "A"},
      {"\\0101", std::string("\x08") + "1"},
      {"\\377", "\xC3\xBF"},
      {"\\400", " 0"},
      {"\\47", "'"},
      {"\\7", "\x07"},
      {"\\18", std::string("\x01") + "8"},
      {"\\8\\9", "89"},
      {"\\x41", "A"},
      {"\\xE9", "\xC3\xA9"},
      {"\\x4", "x4"},
      {"\\xg0", "xg0"},
      {"\\u0041", "A"},
      {"\\u{1F600}", "\xF0\x9F\x98\x80"},
      {"\\uD83D\\uDE00", "\xF0\x9F\x98\x80"},
      {"\\uD800", "\xED\xA0\x80"},
      {"\\uDE00\\uD83D", "\xED\xB8\x80\xED\xA0\xBD"},
      {"\\unicode", "unicode"},
      {"\\u{zz}", "u{zz}"},
      {"\\'\\\"\\\\\\$\\`", "'\"\\$`"},
      {"\\\\n", "\\n"},
      {"\\\xC3\xA9", "\xC3\xA9"},
      {"\\a", "a"},
      {"a\r\nb\rc\n", "a\nb\nc\n"},
      {"trailing\\", "trailing"},
  };
  for (const auto& c : cases) EXPECT_EQ(cook(c.raw), c.cooked) << testing::PrintToString(c.raw);
}

TEST(Cooking, LongTextTakesTheWideSearch) {
  std::string head(100, 'x');
  std::string tail(40, 'y');
  EXPECT_EQ(cook(head + "\\n" + tail + "\r\n" + head), head + "\n" + tail + "\n" + head);
  EXPECT_EQ(cook(head + "\\"), head);
  // Runs of 0 to 49 letters move the escapes through many alignments, including one at the very
  // start and some with hardly any text between them.
  std::string many;
  std::string want;
  for (int i = 0; i < 50; ++i) {
    many += std::string(i, 'a') + "\\t";
    want += std::string(i, 'a') + "\t";
  }
  EXPECT_EQ(cook(many), want);
}

// Unlike cooking, this only rewrites line endings. The backslash before the final CRLF survives,
// where cook would drop it together with the line break.
TEST(Cooking, RawLineEndings) {
  auto raw = [](const std::string& s) {
    std::string out(s.size(), '\0');
    out.resize(normalize_line_endings(bytes(s), size(s), reinterpret_cast<uint8_t*>(out.data())));
    return out;
  };
  EXPECT_EQ(raw("a\r\nb\rc\nd\\\r\n"), "a\nb\nc\nd\\\n");
  EXPECT_EQ(raw(""), "");
  EXPECT_TRUE(contains_cr(bytes(std::string("ab\rc")), 4));
  EXPECT_FALSE(contains_cr(bytes(std::string("ab\nc")), 4));
  // A zero length must return before the pointer is used.
  EXPECT_FALSE(contains_cr(nullptr, 0));
}

// Every search on random texts of every length up to 160, from every offset.
// Each text sits in a heap block of exactly its size, so a wide load past
// the end is caught under AddressSanitizer.
TEST(ByteSearch, WideLoopsMatchTheByteLoops) {
  const uint8_t alphabet[] = {'a', ' ', '\t', '\n', '\r', '"', '\'', '\\', '*', '/', '`', '$', 0xE2, 0x80, 0xA8};
  // The fixed seed gives the same texts on every run, so a failure can be reproduced.
  std::mt19937 rng(15);
  for (uint32_t len = 1; len <= 160; ++len) {
    for (int round = 0; round < (len <= 80 ? 40 : 10); ++round) {
      std::unique_ptr<uint8_t[]> block(new uint8_t[len]);
      uint8_t* s = block.get();
      // Mostly plain bytes, so that matches also sit deep inside the text.
      for (uint32_t i = 0; i < len; ++i)
        s[i] = rng() % 4 ? 'a' : alphabet[rng() % sizeof(alphabet)];
      // The byte-at-a-time reference: the index of the first match at or after from, or NOT_FOUND.
      // With from equal to len the loop does not run.
      auto first = [&](uint32_t from, auto pred) {
        for (uint32_t i = from; i < len; ++i)
          if (pred(s[i])) return i;
        return NOT_FOUND;
      };
      // Includes from == len, where a search has nothing left to read.
      for (uint32_t from = 0; from <= len; ++from) {
        EXPECT_EQ(find_any_of_three_bytes('\n', '\r', 0xE2, s, from, len),
                  first(from, [](uint8_t c) { return c == '\n' || c == '\r' || c == 0xE2; }));
        for (uint8_t q : {uint8_t('"'), uint8_t('\'')})
          EXPECT_EQ(find_string_stop(q, s, from, len), first(from, [q](uint8_t c) {
                      return c == q || c == '\\' || c == '\n' || c == '\r';
                    }));
        // skip_blank_lines is called only with a line feed at from. It returns the first later
        // byte that is not a space, tab or LF, so a CR stops it.
        if (from < len && s[from] == '\n') {
          EXPECT_EQ(skip_blank_lines(s, from, len),
                    first(from + 1, [](uint8_t c) { return c != ' ' && c != '\t' && c != '\n'; }));
        }
        // Block comments: the end just past the first "*/", and whether a
        // line terminator (LF, CR, U+2028, U+2029) comes before it.
        uint32_t want = NOT_FOUND;
        bool want_break = false;
        for (uint32_t i = from; i + 1 < len; ++i) {
          if (s[i] == '*' && s[i + 1] == '/') {
            want = i + 2;
            break;
          }
          if (s[i] == '\n' || s[i] == '\r' ||
              (s[i] == 0xE2 && i + 2 < len && s[i + 1] == 0x80 && (s[i + 2] == 0xA8 || s[i + 2] == 0xA9)))
            want_break = true;
        }
        bool got_break = false;
        EXPECT_EQ(find_block_comment_end(s, from, len, got_break), want);
        // For an unclosed comment only the NOT_FOUND result is compared, and the break flag is
        // left unchecked.
        if (want != NOT_FOUND) {
          EXPECT_EQ(got_break, want_break);
        }
      }
    }
  }
}

}  // namespace
}  // namespace ecma
