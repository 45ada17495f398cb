// Identifier character classes: ASCII rules, the plain (non-X) Unicode
// properties, the extra planes counted as identifier characters, and the
// total population of both tables as a guard against a corrupted bitmap.
#include <gtest/gtest.h>

#include "ecma_parser/lexer/unicode_tables.h"

namespace ecma {
namespace {

TEST(UnicodeTables, AsciiRules) {
  for (uint32_t c = 0; c < 128; ++c) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool digit = c >= '0' && c <= '9';
    EXPECT_EQ(is_identifier_start(c), letter || c == '$' || c == '_') << c;
    EXPECT_EQ(is_identifier_part(c), letter || digit || c == '$' || c == '_') << c;
    EXPECT_EQ(IDENT_PART_ASCII[c], is_identifier_part(c) ? 1 : 0) << c;
  }
  for (uint32_t c = 128; c < 256; ++c) EXPECT_EQ(IDENT_PART_ASCII[c], 0) << c;
}

struct CodePointCase {
  uint32_t c;
  bool start;
  bool part;
};

TEST(UnicodeTables, SelectedCodePoints) {
  const CodePointCase cases[] = {
      {0x00AA, true, true},    {0x00B7, false, true},   {0x00E9, true, true},
      {0x037A, true, true},    {0x0E33, true, true},    {0x2118, true, true},
      {0x309B, true, true},    {0xFC5E, true, true},    {0x200C, false, true},
      {0x200D, false, true},   {0x00A0, false, false},  {0xFEFF, false, false},
      {0x2028, false, false},  {0x0300, false, true},   {0x0660, false, true},
      {0x10940, true, true},   {0x11DB0, true, true},   {0x16EA0, true, true},
      {0x1E6C0, true, true},   {0x323B0, true, true},   {0x33479, true, true},
      {0x3347A, false, false}, {0x3D000, true, true},   {0x3FC3F, true, true},
      {0x3FC40, false, false}, {0x3FE00, false, false}, {0xE0100, false, true},
      {0xE01EF, false, true},  {0xE01F0, false, false}, {0xE0200, false, false},
      {0xD800, false, false},  {0xDFFF, false, false},  {0x10FFFF, false, false},
      {0x110000, false, false}, {0xFFFFFFFF, false, false}, {0x1F600, false, false},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(is_identifier_start(k.c), k.start) << std::hex << k.c;
    EXPECT_EQ(is_identifier_part(k.c), k.part) << std::hex << k.c;
  }
}

// Population above ASCII: Unicode 17.0 ID_Start / ID_Continue plus the
// 11,328 code points of U+3D000..U+3FC3F. A wrong row index or a shared half
// laid out wrongly changes these totals.
TEST(UnicodeTables, PopulationMatchesTheData) {
  uint32_t starts = 0, parts = 0;
  bool start_implies_part = true;
  for (uint32_t c = 128; c <= 0x10FFFF; ++c) {
    bool s = is_identifier_start(c);
    bool p = is_identifier_part(c);
    starts += s;
    parts += p;
    start_implies_part &= !s || p;
  }
  EXPECT_EQ(starts, 145916u - 52u + 11328u);
  EXPECT_EQ(parts, 149240u - 63u + 11328u);
  EXPECT_TRUE(start_implies_part);
}

TEST(UnicodeTables, LayoutInvariants) {
  // Row 0 is the all-zero row used by every page without identifier
  // characters; every row stays inside the bitmap.
  for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(ID_BITMAP[i], 0) << i;
  for (uint32_t p = 0; p < ID_START_INDEX_LEN; ++p) EXPECT_LE(ID_START_INDEX[p] * 32u + 64u, ID_BITMAP_LEN);
  for (uint32_t p = 0; p < ID_CONTINUE_INDEX_LEN; ++p)
    EXPECT_LE(ID_CONTINUE_INDEX[p] * 32u + 64u, ID_BITMAP_LEN);
  EXPECT_EQ(UNICODE_ID_BITMAP, ID_BITMAP);
  EXPECT_EQ(UNICODE_ID_START_BLOCKS, ID_START_INDEX);
  EXPECT_EQ(UNICODE_ID_CONTINUE_BLOCKS, ID_CONTINUE_INDEX);
}

}  // namespace
}  // namespace ecma
