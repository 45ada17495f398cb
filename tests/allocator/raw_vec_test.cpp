// Growth rule and limits of the arena vectors.
#include "allocator/vec/raw_vec.h"
#include "allocator/vec/arena_index_vec.h"

#include <gtest/gtest.h>

#include <vector>

namespace ecma {
namespace {

// An empty vector holds no memory. Its data pointer is the element's alignment used as an address,
// here 4, so it is non-null but must not be read. The arena has not even mapped a chunk yet.
TEST(ArenaVec, EmptyHasPlaceholderAndEmptyView) {
  Arena arena;
  auto v = ArenaVec<uint32_t>::make(arena);
  EXPECT_EQ(v.len, 0u);
  EXPECT_EQ(v.cap, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(v.data), alignof(uint32_t));
  EXPECT_TRUE(v.view().empty());
  EXPECT_EQ(arena.chunk_bytes(), 0u);
}

TEST(ArenaVec, PushesDoubleFromOne) {
  Arena arena;
  auto v = ArenaVec<uint32_t>::make(arena);
  std::vector<uint32_t> caps;
  for (uint32_t i = 0; i < 5; ++i) {
    v.push(i);
    caps.push_back(v.cap);
  }
  // The capacity doubles when a push finds the vector full: 0 to 1, 1 to 2, 2 to 4. The fourth
  // push still fits, and the fifth goes to 8.
  EXPECT_EQ(caps, (std::vector<uint32_t>{1, 2, 4, 4, 8}));
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(v[i], i);
}

TEST(ArenaVec, ReserveTakesNeededOverDoubling) {
  Arena arena;
  auto v = ArenaVec<uint32_t>::make(arena);
  for (uint32_t i = 0; i < 3; ++i) v.push(i);
  ASSERT_EQ(v.cap, 4u);
  uint32_t* before = v.data;
  // Three of four slots are used, so one more element fits and the block must not move.
  v.reserve(1);
  EXPECT_EQ(v.data, before);
  EXPECT_EQ(v.cap, 4u);
  // The need is 3 + 10 = 13, which beats twice the old capacity, 8, and is taken exactly.
  v.reserve(10);
  EXPECT_EQ(v.cap, 13u);
  EXPECT_EQ(v[2], 2u);
}

TEST(ArenaVec, TruncateKeepsCapacity) {
  Arena arena;
  auto v = ArenaVec<uint32_t>::make(arena);
  for (uint32_t i = 0; i < 8; ++i) v.push(i);
  uint32_t* block = v.data;
  // Only the length drops. The next eight pushes must fill the same block, since a bump arena
  // would otherwise spend new memory on each reuse.
  v.truncate(0);
  for (uint32_t i = 0; i < 8; ++i) v.push(i);
  EXPECT_EQ(v.data, block);
  EXPECT_EQ(v.cap, 8u);
}

struct Rec16 {
  uint32_t w[4];
};

TEST(ArenaVec, CapacityOverflowIsALimitError) {
  Arena arena;
  auto v = ArenaVec<Rec16>::make(arena);
  // The limit is 0xFFFFFFFF bytes divided by the element size and rounded down: by 16 for Rec16,
  // by 4 for uint32_t.
  EXPECT_EQ(ArenaVec<Rec16>::kMaxCap, 268435455u);
  EXPECT_EQ(ArenaVec<uint32_t>::kMaxCap, 1073741823u);
  EXPECT_EQ(ArenaVec<uint8_t>::kMaxCap, 0xFFFFFFFFu);
  try {
    // One element above the limit. The error comes before the vector changes, so the capacity is
    // still 0 afterwards.
    v.reserve(268435456u);
    FAIL() << "expected a limit error";
  } catch (const LimitError& e) {
    EXPECT_STREQ(e.message, "capacity overflow");
  }
  EXPECT_EQ(v.cap, 0u);
}

TEST(ArenaIndexVec, PushReturnsIds) {
  Arena arena;
  enum class Id : uint32_t {};
  auto v = ArenaIndexVec<Id, uint64_t>::make(arena);
  EXPECT_EQ(uint32_t(v.push(7)), 0u);
  EXPECT_EQ(uint32_t(v.push(9)), 1u);
  EXPECT_EQ(v[Id(1)], 9u);
}

TEST(ArenaIndexVec, FullIdRangeIsALimit) {
  // A vector claiming 0xFFFFFFFF elements: the push must refuse before it
  // touches the (placeholder) data.
  Arena arena;
  enum class Id : uint32_t {};
  auto v = ArenaIndexVec<Id, uint8_t>::make(arena);
  // With one-byte elements this capacity is itself legal, so the index type's range is what stops
  // the push.
  v.raw.len = v.raw.cap = 0xFFFFFFFFu;
  try {
    v.push(1);
    FAIL() << "expected a limit error";
  } catch (const LimitError& e) {
    EXPECT_STREQ(e.message, "length exceeds index type range");
  }
  EXPECT_EQ(v.size(), 0xFFFFFFFFu);
}

TEST(ArenaVec, GrowAmortizedTakesLargerOfNeededAndDouble) {
  Arena arena;
  auto v = ArenaVec<uint32_t>::make(arena);
  // The larger of length plus extra and twice the capacity wins: 0 + 3 gives 3, then 3 + 1 loses
  // to 6, then 3 + 20 = 23 beats 12.
  arena_vec_grow_amortized_u32(v, 3);
  EXPECT_EQ(v.cap, 3u);
  for (uint32_t i = 0; i < 3; ++i) v.push(i);
  arena_vec_grow_amortized_u32(v, 1);
  EXPECT_EQ(v.cap, 6u);
  arena_vec_grow_amortized_u32(v, 20);
  EXPECT_EQ(v.cap, 23u);
  EXPECT_EQ(v[2], 2u);
}

}  // namespace
}  // namespace ecma
