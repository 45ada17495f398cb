// The bump arena: alignment, zero-byte requests, the per-thread cache of
// released chunks, and under the sanitizer the poisoned edges of each block.
#include "allocator/arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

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

TEST(Arena, ReleasedChunksServeTheNextArenaOfTheSameThread) {
  arena_release_cache();
  void* first;
  {
    Arena a(1 << 20);
    first = a.alloc(100, 8);
  }
  EXPECT_EQ(arena_cached_bytes(), size_t(1) << 20);
  {
    // Another thread has its own cache: it maps a chunk of its own.
    std::thread([&] {
      Arena other(1 << 20);
      EXPECT_NE(other.alloc(100, 8), first);
      EXPECT_EQ(arena_cached_bytes(), 0u);
    }).join();
  }
  {
    Arena b(1 << 20);
    EXPECT_EQ(b.alloc(100, 8), first);  // the same chunk, already mapped
    EXPECT_EQ(arena_cached_bytes(), 0u);
    // A larger request than any cached chunk maps a new one.
    Arena c(4 << 20);
    c.alloc(1, 1);
    EXPECT_EQ(c.chunk_bytes(), size_t(4) << 20);
  }
  EXPECT_EQ(arena_cached_bytes(), size_t(5) << 20);
  arena_release_cache();
  EXPECT_EQ(arena_cached_bytes(), 0u);
}

TEST(Arena, AParseChunkAndItsSemanticChunkBothStayCached) {
  arena_release_cache();
  constexpr size_t kParse = size_t(64) << 20, kSemantic = size_t(24) << 20;
  void* parse_block;
  void* semantic_block;
  {
    Arena parse(kParse);
    parse_block = parse.alloc(1, 1);
    Arena semantic(kSemantic);  // released first, as the analysis ends before the call
    semantic_block = semantic.alloc(1, 1);
  }
  EXPECT_EQ(arena_cached_bytes(), kParse + kSemantic) << "the parse chunk must not evict the semantic one";
  {
    Arena parse(kParse);
    EXPECT_EQ(parse.alloc(1, 1), parse_block);
    Arena semantic(kSemantic);
    EXPECT_EQ(semantic.alloc(1, 1), semantic_block);
    EXPECT_EQ(arena_cached_bytes(), 0u);
  }
  arena_release_cache();
}

TEST(Arena, AFullCacheMakesRoomForTheChunkReleasedLast) {
  arena_release_cache();
  constexpr size_t kSmall = size_t(64) << 10, kLarge = size_t(8) << 20;
  {
    Arena small[kArenaCacheChunks];
    for (Arena& a : small) a.alloc(1, 1);
  }
  ASSERT_EQ(arena_cached_bytes(), kArenaCacheChunks * kSmall);
  // A large source parsed after a few small ones: its chunk must serve the
  // next call, not be mapped afresh every time.
  void* block;
  {
    Arena large(kLarge);
    block = large.alloc(1, 1);
  }
  EXPECT_EQ(arena_cached_bytes(), (kArenaCacheChunks - 1) * kSmall + kLarge) << "the oldest small chunk makes room";
  {
    Arena again(kLarge);
    EXPECT_EQ(again.alloc(1, 1), block);
  }
  arena_release_cache();
}

TEST(Arena, CacheStaysWithinItsBounds) {
  arena_release_cache();
  {
    Arena huge(kArenaCacheBytes + 4096);
    huge.alloc(1, 1);
  }
  EXPECT_EQ(arena_cached_bytes(), 0u) << "a chunk above the bound is freed";
  for (int i = 0; i < 6; ++i) {
    Arena a(size_t(40) << 20);
    a.alloc(1, 1);
    Arena b(size_t(40) << 20);  // two live at once: the second maps its own
    b.alloc(1, 1);
  }
  EXPECT_LE(arena_cached_bytes(), kArenaCacheBytes);
  {
    Arena small[kArenaCacheChunks + 2];
    for (Arena& a : small) a.alloc(1, 1);
  }
  EXPECT_LE(arena_cached_bytes(), kArenaCacheBytes);
  arena_release_cache();
}

}  // namespace
}  // namespace ecma
