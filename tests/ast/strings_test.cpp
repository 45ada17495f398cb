// String pool: interning order and dedup, resolution, node text queries.
#include "ecma_ast/ast.h"

#include <gtest/gtest.h>

#include <string>

namespace ecma {
namespace {

// Exercises the string pool, whose offsets run through the source bytes first and then through the
// interned bytes behind them. Interning hands back a range in that shared space, and resolving
// turns a range from either part into bytes. The node tests store such ranges in payloads and read
// or compare text through them, using the arena, node store and pool of a common Fixture. The last
// test checks the byte hash by itself.
TEST(StringPool, InternDedupsAndAppendsInFirstSeenOrder) {
  Arena arena;
  std::string src = "0123456789";
  StringPool pool = StringPool::make(arena, src);
  // Empty text gets {0, 0} without touching the extra bytes or the dedup table, so the four
  // entries counted at the end are x, yz, abc and 123.
  EXPECT_EQ(string_pool_intern(pool, ""), (StringRef{0, 0}));
  EXPECT_EQ(pool.extra.len, 0u);
  EXPECT_TRUE(pool.dedup.empty());
  // New ranges count on from the source length of 10: "x" takes [10, 11), "yz" then [11, 13). The
  // repeated "x" returns its first range and appends nothing.
  EXPECT_EQ(string_pool_intern(pool, "x"), (StringRef{10, 11}));
  EXPECT_EQ(string_pool_intern(pool, "yz"), (StringRef{11, 13}));
  EXPECT_EQ(string_pool_intern(pool, "x"), (StringRef{10, 11}));
  EXPECT_EQ(string_pool_intern(pool, "abc"), (StringRef{13, 16}));
  EXPECT_EQ(string_pool_intern(pool, "abc"), (StringRef{13, 16}));
  // Bytes that also stand in the source still get a pool range.
  EXPECT_EQ(string_pool_intern(pool, "123"), (StringRef{16, 19}));
  EXPECT_EQ(pool.extra_bytes(), "xyzabc123");
  EXPECT_EQ(pool.dedup.size(), 4u);
}

TEST(StringPool, ManyTextsSurviveGrowth) {
  // Keys are arena copies: growing `extra` must not disturb lookups.
  Arena arena;
  StringPool pool = StringPool::make(arena, "");
  std::vector<StringRef> refs;
  for (int i = 0; i < 2000; ++i) refs.push_back(string_pool_intern(pool, "name" + std::to_string(i)));
  // The second pass runs after all growth. Interning again must find the first range instead of
  // appending a copy, and that range must still resolve to the same bytes.
  for (int i = 0; i < 2000; ++i) {
    std::string t = "name" + std::to_string(i);
    EXPECT_EQ(string_pool_intern(pool, t), refs[i]);
    EXPECT_EQ(string_pool_resolve(pool, refs[i]), t);
  }
}

TEST(StringPool, ResolveBothSpaces) {
  Arena arena;
  std::string src = "let a = 'b';";
  StringPool pool = StringPool::make(arena, src);
  // These three bytes encode a lone surrogate, which is not valid UTF-8; the pool must keep them
  // as given. With a 12-byte source they land at [12, 15).
  StringRef e = string_pool_intern(pool, "\xED\xA0\x80");
  EXPECT_EQ(string_pool_resolve(pool, 4, 5), "a");
  EXPECT_EQ(string_pool_resolve(pool, 3, 3), "");
  EXPECT_EQ(string_pool_resolve(pool, 0, 0), "");
  EXPECT_EQ(string_pool_resolve(pool, e), "\xED\xA0\x80");
  // Resolving does not ask for character boundaries in the extra part: [13, 15) starts inside the
  // encoded surrogate and still gives its last two bytes.
  EXPECT_EQ(string_pool_resolve(pool, e.start + 1, e.end), "\xA0\x80");
}

TEST(StringPool, PastThirtyTwoBitsIsALimit) {
  // The source length is only an offset here; no source byte is read.
  Arena arena;
  StringPool pool = StringPool::make(arena, "");
  pool.source_len = 0xFFFFFFF0ull;
  // 0xFFFFFFF0 + 15 = 0xFFFFFFFF, the largest end a 32-bit offset can hold, so this text just
  // fits.
  EXPECT_EQ(string_pool_intern(pool, "0123456789abcde"), (StringRef{0xFFFFFFF0u, 0xFFFFFFFFu}));
  try {
    // Two more bytes would end at 0x100000001. The intern must throw before it appends, which is
    // why the extra length is still 15 afterwards.
    string_pool_intern(pool, "zz");
    FAIL() << "expected a limit error";
  } catch (const LimitError& e) {
    EXPECT_STREQ(e.message, "string pool exceeds u32 range");
  }
  EXPECT_EQ(pool.extra.len, 15u);
}

using StringPoolDeathTest = ::testing::Test;

TEST(StringPoolDeathTest, BadRangesStop) {
  Arena arena;
  std::string src = "abcdef";
  StringPool pool = StringPool::make(arena, src);
  string_pool_intern(pool, "xy");  // extra [6, 8)
  // Start 7 lies past the 6 source bytes, so the range is taken relative to the extra part: [1, 3)
  // against a length of 2.
  EXPECT_DEATH((void)string_pool_resolve(pool, 7, 6 + 3), "end <= self.extra.len");
  EXPECT_DEATH((void)string_pool_resolve(pool, 8, 7), "start <= end");
  // A range must lie wholly in one part. This one starts in the source at 2 and ends at 7, beyond
  // its 6 bytes.
  EXPECT_DEATH((void)string_pool_resolve(pool, 2, 7), "start <= end && end <=");
  // Offset 2 falls between the two bytes of the second character. An end past the text and a
  // reversed range stop with the same message.
  EXPECT_DEATH((void)source_slice("a\xC3\xA9", 0, 2), "character boundaries");
  EXPECT_DEATH((void)source_slice("abc", 2, 4), "character boundaries");
  EXPECT_DEATH((void)source_slice("abc", 2, 1), "character boundaries");
}

TEST(SourceSlice, OnBoundaries) {
  std::string_view s = "a\xC3\xA9z";
  EXPECT_EQ(source_slice(s, 0, 1), "a");
  EXPECT_EQ(source_slice(s, 1, 3), "\xC3\xA9");
  EXPECT_EQ(source_slice(s, 3, 4), "z");
  EXPECT_EQ(source_slice(s, 4, 4), "");
}

// Members are initialized in declaration order, so the arena and the source must stay above the
// store and the pool built from them. In the source, foo is at [0, 3), the quoted foo at [4, 9)
// with its content at [5, 8), and bar at [10, 13).
struct Fixture {
  Arena arena;
  std::string src = "foo 'foo' bar";
  NodeStore nodes = NodeStore::make(arena);
  StringPool pool = StringPool::make(arena, src);
};

TEST(NodeText, NodeStringByKind) {
  Fixture f;
  NodeId str = f.nodes.push(Span{4, 9}, node::StringLiteral{.value = {5, 8}, .raw_start = 4, .raw_end = 9});
  NodeId ref = f.nodes.push(Span{0, 3}, node::IdentifierReference{.name = {0, 3}});
  NodeId name = f.nodes.push(Span{10, 13}, node::IdentifierName{.name = {10, 13}});
  NodeId bind = f.nodes.push(Span{0, 3}, node::BindingIdentifier{.name = {0, 3}});
  NodeId jsx = f.nodes.push(Span{0, 3}, node::JsxIdentifier{.name = {0, 3}});
  EXPECT_EQ(node_string(f.nodes, f.pool, str), "foo");
  EXPECT_EQ(node_string(f.nodes, f.pool, ref), "foo");
  EXPECT_EQ(node_string(f.nodes, f.pool, name), "bar");
  // The last two kinds hold the range of "foo" as well, yet node_string answers with empty text
  // for them: the kind decides, not the stored range.
  EXPECT_EQ(node_string(f.nodes, f.pool, bind), "");
  EXPECT_EQ(node_string(f.nodes, f.pool, jsx), "");
  // No kind test: any two nodes with a StringRef in w0, w1.
  EXPECT_TRUE(node_strings_equal(f.nodes, f.pool, str, jsx));
  EXPECT_FALSE(node_strings_equal(f.nodes, f.pool, str, name));
  // Ranges {0, 0} and {7, 7} differ but both resolve to empty text, so the nodes compare equal by
  // bytes, not by offsets.
  NodeId e1 = f.nodes.push(Span{}, node::JsxIdentifier{});
  NodeId e2 = f.nodes.push(Span{}, node::JsxIdentifier{.name = {7, 7}});
  EXPECT_TRUE(node_strings_equal(f.nodes, f.pool, e1, e2));
  EXPECT_DEATH((void)node_string(f.nodes, f.pool, 99), "index out of bounds");
}

TEST(NodeText, TextEquals) {
  Fixture f;
  StringRef lone = string_pool_intern(f.pool, "a\xED\xB0\x80");
  StringRef pair = string_pool_intern(f.pool, "\xF0\x9F\x98\x80");
  NodeId str = f.nodes.push(Span{4, 9}, node::StringLiteral{.value = {5, 8}});
  NodeId name = f.nodes.push(Span{10, 13}, node::IdentifierName{.name = {10, 13}});
  NodeId ref = f.nodes.push(Span{0, 3}, node::IdentifierReference{.name = {0, 3}});
  NodeId lone_str = f.nodes.push(Span{20, 30}, node::StringLiteral{.value = lone});
  NodeId lone_name = f.nodes.push(Span{20, 30}, node::IdentifierName{.name = lone});
  NodeId pair_str = f.nodes.push(Span{1, 2}, node::StringLiteral{.value = pair});
  NodeId empty_str = f.nodes.push(Span{1, 2}, node::StringLiteral{});

  TextMatch m = node_text_equals(f.nodes, f.pool, str, "foo");
  EXPECT_TRUE(m.matches);
  EXPECT_EQ(m.span, (Span{4, 9}));
  EXPECT_TRUE(node_text_equals(f.nodes, f.pool, name, "bar").matches);
  EXPECT_FALSE(node_text_equals(f.nodes, f.pool, name, "ba").matches);
  EXPECT_FALSE(node_text_equals(f.nodes, f.pool, str, "fop").matches);
  // An identifier reference does not match here, even though node_string returns this same text
  // for it.
  EXPECT_FALSE(node_text_equals(f.nodes, f.pool, ref, "foo").matches);
  // A string literal holding an encoded surrogate matches nothing, not even identical bytes. The
  // same bytes in an identifier name do match, and so does a literal with a real four-byte
  // character.
  EXPECT_FALSE(node_text_equals(f.nodes, f.pool, lone_str, "a\xED\xB0\x80").matches);
  EXPECT_TRUE(node_text_equals(f.nodes, f.pool, lone_name, "a\xED\xB0\x80").matches);
  EXPECT_TRUE(node_text_equals(f.nodes, f.pool, pair_str, "\xF0\x9F\x98\x80").matches);
  EXPECT_FALSE(node_text_equals(f.nodes, f.pool, empty_str, "").matches);
}

TEST(NodeText, SurrogateScanStopsAtShortTail) {
  // An ED with fewer than two bytes after it ends the scan: no surrogate.
  Fixture f;
  StringRef r = string_pool_intern(f.pool, "ab\xED\xA0");
  NodeId s = f.nodes.push(Span{}, node::StringLiteral{.value = r});
  EXPECT_TRUE(node_text_equals(f.nodes, f.pool, s, "ab\xED\xA0").matches);
}

TEST(Hash, SpreadsAndIgnoresBytesOutsideTheKey) {
  std::string buf = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (size_t len = 0; len <= 33; ++len) {
    // The copy shares the first len bytes but has '#' after them, so equal hashes show that the
    // byte behind the key has no influence.
    std::string copy = buf.substr(0, len) + "#";
    EXPECT_EQ(hash_bytes(buf.data(), len), hash_bytes(copy.data(), len)) << len;
    // Length 0 is left out because both keys would be empty and hash alike.
    if (len) {
      EXPECT_NE(hash_bytes(buf.data(), len), hash_bytes(buf.data() + 1, len)) << len;
    }
    EXPECT_NE(hash_bytes(buf.data(), len), hash_bytes(buf.data(), len + 1)) << len;
  }
}

}  // namespace
}  // namespace ecma
