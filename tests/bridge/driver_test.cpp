// The parse driver without a host: refusals before parsing, and whole
// parses whose buffers must decode to exactly their own length, on sources
// chosen to stress the offset map and the writer (invalid UTF-8, truncated
// characters at the very end, comments, errors).
#include "js/driver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "tests/bridge/buffer_walk.h"

namespace ecma::bridge {
namespace {

std::span<const uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

uint32_t rd32(const HeapVec<uint8_t>& b, uint64_t at) { return walk::rd32({b.data(), b.size()}, at); }

uint64_t decoded_length(const HeapVec<uint8_t>& b) { return walk::decoded_length({b.data(), b.size()}); }

TEST(Driver, RefusesBadOptionsAndHugeSourcesBeforeParsing) {
  auto bad = parse_to_bytes(bytes("x"), 1, 2);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().message, "invalid bridge value for `options`");
  EXPECT_EQ(bad.error().status, 1u);
  // The length check comes before any byte is read: the pointer is never
  // dereferenced.
  static const uint8_t one = 'x';
  auto huge = parse_to_bytes(std::span<const uint8_t>(&one, size_t(0x100000000ull)), 0, 0);
  ASSERT_FALSE(huge.ok());
  EXPECT_EQ(huge.error().message, "AST source length exceeds u32");
  EXPECT_EQ(huge.error().status, 1u);
}

TEST(Driver, BuffersDecodeToTheirExactLength) {
  std::vector<std::string> sources = {
      "",
      "#!",
      "#!/usr/bin/env node\nlet a = 1;",
      "let s = '\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80'; // \xC3\xA9\n",
      "x = '\xFF\xFE'; y",
      "a\xE2\x82",
      "/* \xF0\x9F\x98",
      "\xED\xA0\x80 = 1",
      "function f( { return 1 +",
      "`a${b}c${",
      "<div>{x}</div>",
  };
  std::mt19937 rng(3);
  const char alphabet[] = "ab(){}[];=+/*'\"`$\n\\\x80\xC3\xA9\xE2\x82\xAC\xF0\x9F";
  for (int i = 0; i < 200; ++i) {
    std::string s;
    int len = int(rng() % 40);
    for (int j = 0; j < len; ++j) s += alphabet[rng() % (sizeof(alphabet) - 1)];
    sources.push_back(s);
  }
  for (const std::string& src : sources) {
    for (uint32_t options : {0u, 1u | (4u << 1), 1u | (4u << 1) | (4u << 4) | (1u << 7) | (2u << 11)}) {
      // A utf16Length that differs from the byte length forces the map.
      auto r = parse_to_bytes(bytes(src), uint32_t(src.size()) + 1, options);
      ASSERT_TRUE(r.ok()) << src;
      const HeapVec<uint8_t>& b = r.value();
      ASSERT_EQ(decoded_length(b), b.size()) << testing::PrintToString(src);
      EXPECT_EQ(rd32(b, 12), src.size());
      EXPECT_EQ(rd32(b, 28), rd32(b, 0) - 1) << "Program is the last node";
      EXPECT_NE(rd32(b, 32) & 3, 3u) << "never Unambiguous";
    }
  }
}

}  // namespace
}  // namespace ecma::bridge
