// Placement of large blocks: the block after a pre-sized vector of huge-page
// size does not share the huge page that holds its end, and a large node store starts its
// kinds and payloads on one, with every column still holding what it was
// given (small stores keep their packed layout, tested with the store).
#include <gtest/gtest.h>

#include <cstring>

#include "allocator/arena.h"
#include "ecma_ast/node_store.h"

namespace ecma {
namespace {

constexpr uintptr_t kHuge = Arena::kHugeBlock;

uintptr_t address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(ArenaLayout, TheBlockAfterALargeOneStartsOnAHugePage) {
  // Under the sanitizer every block is followed by a poisoned gap instead.
  if (ECMA_ASAN) GTEST_SKIP();
  // The large block fits the current chunk, fills it to its end, or needs a
  // chunk of its own.
  for (size_t first_chunk : {size_t(16) << 20, size_t(3) << 20, size_t(64) << 10}) {
    Arena arena(first_chunk);
    auto* small = static_cast<uint8_t*>(arena.alloc(100, 8));
    const size_t large_bytes = kHuge + 12345;
    auto* large = static_cast<uint8_t*>(arena.alloc(large_bytes, 8));
    auto* next = static_cast<uint8_t*>(arena.alloc(64, 8));
    std::memset(small, 1, 100);
    std::memset(large, 2, large_bytes);
    std::memset(next, 3, 64);
    EXPECT_EQ(address(large) % 8, 0u) << first_chunk;
    // Not in the huge page that holds the large block's end.
    EXPECT_NE(address(next) / kHuge, (address(large) + large_bytes - 1) / kHuge) << first_chunk;
    EXPECT_TRUE(address(next) >= address(large) + large_bytes || address(next) + 64 <= address(large)) << first_chunk;
    EXPECT_EQ(small[99], 1);
    EXPECT_EQ(large[large_bytes - 1], 2);
  }
}

TEST(ArenaLayout, ALargeStoreStartsItsColumnsOnHugePages) {
  Arena arena(size_t(1) << 20);
  NodeStore s = NodeStore::make(arena);
  s.reserve_nodes(400000);  // 10 MB of columns
  ASSERT_GE(s.cap, 400000u);
  EXPECT_EQ(address(s.kinds) % kHuge, 0u);
  EXPECT_EQ(address(s.data) % kHuge, 0u);
  EXPECT_GE(address(s.kinds), address(s.spans + s.cap));
  EXPECT_GE(address(s.data), address(s.kinds + s.cap));
  // The last entry of every column, written through the store's own views.
  const uint32_t last = s.cap - 1;
  s.spans[last] = Span{7, 9};
  s.kinds[last] = NodeKind::NumericLiteral;
  std::memset(static_cast<void*>(s.data + last), 0x5A, sizeof(NodeData));
  EXPECT_EQ(s.spans[last].end, 9u);
  EXPECT_EQ(s.kinds[last], NodeKind::NumericLiteral);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(s.data + last)[sizeof(NodeData) - 1], 0x5A);
}

}  // namespace
}  // namespace ecma
