// Byte-to-UTF-16 translation: entries, cache moves in both directions, and
// sources that are not valid UTF-8.
#include "js/offset_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace ecma::bridge {
namespace {

std::span<const uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Reference translation: decode the whole prefix the way a host decodes it.
uint32_t reference_utf16(const std::string& s, uint32_t offset) {
  if (offset > s.size()) return offset;
  OffsetMapBuild b = build_offset_map(bytes(s));
  uint32_t delta = 0;
  for (const OffsetMapEntry& e : b.map)
    if (e.byte_offset <= offset) delta = e.delta;
  return offset - delta;
}

TEST(OffsetMap, MixedWidthsGiveEntriesAndOffsets) {
  const std::string src = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
                          "b";
  ASSERT_EQ(src.size(), 11u);
  OffsetMapBuild b = build_offset_map(bytes(src));
  std::vector<std::pair<uint32_t, uint32_t>> got;
  for (auto e : b.map) got.emplace_back(e.byte_offset, e.delta);
  std::vector<std::pair<uint32_t, uint32_t>> want = {{2, 1}, {4, 2}, {5, 3}, {7, 4}, {8, 5}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(b.first_non_ascii, 1u);
  OffsetCache cache(b.map, uint32_t(src.size()));
  const uint32_t in[] = {0, 1, 3, 6, 10, 11, 12, 1000};
  const uint32_t out[] = {0, 1, 2, 3, 5, 6, 12, 1000};
  for (size_t i = 0; i < std::size(in); ++i) EXPECT_EQ(to_utf16_offset(cache, in[i]), out[i]) << in[i];
  // Offset after the third byte of the 4-byte character: its second unit.
  EXPECT_EQ(to_utf16_offset(cache, 9), 4u);
}

TEST(OffsetMap, AsciiAndEmptySources) {
  OffsetMapBuild empty = build_offset_map({});
  EXPECT_TRUE(empty.map.empty());
  EXPECT_EQ(empty.first_non_ascii, 0u);
  std::string ascii(300, 'x');
  OffsetMapBuild b = build_offset_map(bytes(ascii));
  EXPECT_TRUE(b.map.empty());
  EXPECT_EQ(b.first_non_ascii, 300u);
  OffsetCache cache(b.map, 300);
  EXPECT_EQ(to_utf16_offset(cache, 300), 300u);
  EXPECT_EQ(to_utf16_offset(cache, 17), 17u);
}

TEST(OffsetMap, NonAsciiAcrossBlockBoundaries) {
  // A 3-byte character straddling the 64-byte block end is taken whole, and
  // non-ASCII far into the source is still found by the word test.
  std::string s(63, 'a');
  s += "\xE2\x82\xAC";
  s += std::string(200, 'b');
  s += "\xC3\xA9";
  s += std::string(5, 'c');
  OffsetMapBuild b = build_offset_map(bytes(s));
  EXPECT_EQ(b.first_non_ascii, 63u);
  OffsetCache cache(b.map, uint32_t(s.size()));
  EXPECT_EQ(to_utf16_offset(cache, 66), 64u);
  EXPECT_EQ(to_utf16_offset(cache, 266), 264u);
  EXPECT_EQ(to_utf16_offset(cache, 268), 265u);
  EXPECT_EQ(to_utf16_offset(cache, uint32_t(s.size())), uint32_t(s.size()) - 3);
}

TEST(OffsetMap, NonAsciiFoundAtEveryPositionOfTheScan) {
  // The scan takes 64-byte steps, then 8-byte words, then single bytes: a
  // two-byte character (or, in the last byte, a lone continuation byte, one
  // unit with no entry) at each position of sources around those sizes is
  // found and gets its one entry.
  for (size_t len : {size_t(2), size_t(8), size_t(9), size_t(16), size_t(63), size_t(64), size_t(65), size_t(72),
                     size_t(73), size_t(128), size_t(135)}) {
    for (size_t pos = 0; pos < len; ++pos) {
      std::string src(len, 'a');
      if (pos + 1 < len)
        src.replace(pos, 2, "\xC3\xA9");
      else
        src[pos] = '\x80';
      OffsetMapBuild b = build_offset_map(bytes(src));
      ASSERT_EQ(b.first_non_ascii, pos) << len;
      if (pos + 1 < len) {
        ASSERT_EQ(b.map.size(), 1u) << len << " " << pos;
        EXPECT_EQ(b.map[0].byte_offset, pos + 1);
        EXPECT_EQ(b.map[0].delta, 1u);
      } else {
        EXPECT_TRUE(b.map.empty()) << len;
      }
    }
  }
}

TEST(OffsetMap, CacheJumpsMatchFreshLookups) {
  std::string s;
  for (int i = 0; i < 500; ++i) s += (i % 3 == 0) ? "\xE2\x82\xAC" : (i % 3 == 1 ? "\xC3\xA9" : "z");
  OffsetMapBuild b = build_offset_map(bytes(s));
  std::mt19937 rng(7);
  OffsetCache moving(b.map, uint32_t(s.size()));
  std::vector<uint32_t> probes = {uint32_t(s.size()), 0, uint32_t(s.size()) - 1, 5, 900, 3, 901, 902, 100};
  for (int i = 0; i < 2000; ++i) probes.push_back(rng() % (s.size() + 2));
  for (uint32_t o : probes) {
    OffsetCache fresh(b.map, uint32_t(s.size()));
    uint32_t want = to_utf16_offset(fresh, o);
    ASSERT_EQ(to_utf16_offset(moving, o), want) << o;
    ASSERT_EQ(want, reference_utf16(s, o));
  }
}

TEST(OffsetMap, BlockTableMatchesTheCacheEverywhere) {
  // Characters on, just after and just before 256-byte block starts, a
  // block of dense non-ASCII, long ASCII stretches, invalid bytes and a
  // character ending the source; probed in random order and one past the end.
  std::string s(255, 'a');
  s += "\xC3\xA9";  // 255-256: the entry at 256 sits on a block start
  s += std::string(254, 'b');
  s += "\xE2\x82\xAC";  // inner bytes 513, 514
  s += std::string(700, 'c');
  for (int i = 0; i < 120; ++i) s += (i % 2) ? "\xF0\x9F\x98\x80" : "\xC3\xA9";
  s += std::string(1000, 'd');
  s += "\xFF\xE2\x82";
  s += std::string(300, 'e');
  s += "\xE2\x82\xAC";
  for (size_t cut : {size_t(0), size_t(1), size_t(255), size_t(256), size_t(514), s.size()}) {
    const std::string src = s.substr(0, cut);
    OffsetMapBuild b = build_offset_map(bytes(src));
    const uint32_t len = uint32_t(src.size());
    OffsetBlocks blocks = build_offset_blocks(b.map, len);
    OffsetCache via_blocks(b.map, len);
    std::mt19937 rng(11);
    std::vector<uint32_t> probes;
    for (uint32_t o = 0; o <= len + 1; ++o) probes.push_back(o);
    std::shuffle(probes.begin(), probes.end(), rng);
    for (uint32_t o : probes) {
      OffsetCache fresh(b.map, len);
      ASSERT_EQ(to_utf16_offset(blocks, via_blocks, o), to_utf16_offset(fresh, o)) << "cut " << cut << " offset " << o;
    }
  }
}

// Each maximal invalid subpart is one replacement character (one unit);
// the last bytes of the source are never read past.
TEST(OffsetMap, InvalidUtf8CountsMaximalSubparts) {
  struct Case {
    std::string src;
    uint32_t utf16_len;
  };
  const Case cases[] = {
      {"\x80", 1},
      {"a\xFF"
       "b",
       3},
      {"\xC3", 1},                  // truncated 2-byte at the end
      {"\xE2\x82", 1},              // truncated 3-byte: one subpart
      {"\xF0\x9F\x98", 1},          // truncated 4-byte: one subpart
      {"\xE2\x82x", 2},             // subpart then ASCII
      {"\xED\xA0\x80", 3},          // surrogate: three single-byte subparts
      {"\xE0\x80\x80", 3},          // overlong
      {"\xF4\x90\x80\x80", 4},      // above U+10FFFF
      {"\xC0\xAF", 2},              // C0 is never a lead
      {"\xF0\x9F\x98\x80\x80", 3},  // pair then a stray continuation
  };
  for (const Case& c : cases) {
    OffsetMapBuild b = build_offset_map(bytes(c.src));
    OffsetCache cache(b.map, uint32_t(c.src.size()));
    EXPECT_EQ(to_utf16_offset(cache, uint32_t(c.src.size())), c.utf16_len) << testing::PrintToString(c.src);
  }
}

}  // namespace
}  // namespace ecma::bridge
