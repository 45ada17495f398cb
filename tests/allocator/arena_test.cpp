// The bump arena: alignment and zero-byte requests, and under the sanitizer
// the poisoned edges of each block.
#include "allocator/arena.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ecma {
namespace {

TEST(Arena, EveryRequestGetsAnAlignedRealAddress) {
  // A zero-byte request before the first chunk once came back as a null
  // pointer, which memcpy and span consumers must not be handed.
  struct Case {
    size_t size;
    size_t align;
  };
  const Case cases[] = {{0, 1}, {0, 8}, {1, 1}, {3, 4}, {16, 16}, {0, 64}, {100, 4096}, {1 << 20, 8}};
  Arena arena;
  for (const Case& c : cases) {
    void* p = arena.alloc(c.size, c.align);
    ASSERT_NE(p, nullptr) << c.size << "/" << c.align;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.align, 0u) << c.size << "/" << c.align;
  }
  Arena fresh;
  EXPECT_NE(fresh.alloc(0, 1), nullptr);
  EXPECT_GT(fresh.chunk_bytes(), 0u);
}

#if ECMA_ASAN
// Under AddressSanitizer the arena's blocks have edges the sanitizer sees: a
// read one byte past a block, or in the gap before the next, is reported.
TEST(ArenaDeathTest, AReadPastABlockIsReported) {
  Arena arena;
  auto* p = static_cast<volatile uint8_t*>(arena.alloc(5, 1));
  auto* q = static_cast<volatile uint8_t*>(arena.alloc(8, 8));
  p[4] = 1;
  q[7] = 1;
  EXPECT_DEATH((void)p[5], "use-after-poison");
  EXPECT_DEATH((void)q[8], "use-after-poison");
}
#endif

}  // namespace
}  // namespace ecma
