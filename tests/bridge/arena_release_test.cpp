// Giving unused arena room back: only whole pages strictly inside the range
// go, the bytes around them keep their values, and the arena keeps serving
// blocks from a chunk whose tail went back.
#include <gtest/gtest.h>

#include <cstring>

#include "allocator/arena.h"

namespace ecma {
namespace {

TEST(ArenaRelease, KeepsTheBytesAroundTheReleasedPages) {
  Arena arena(size_t(4) << 20);
  constexpr size_t kBytes = size_t(1) << 20;
  auto* block = static_cast<uint8_t*>(arena.alloc(kBytes, 64));
  std::memset(block, 0xA5, kBytes);
  // Edges off page boundaries, a range below the threshold, an empty and an
  // inverted one.
  const struct {
    size_t begin, end;
    bool released;
  } cases[] = {
      {4096 + 17, 4096 + 17 + Arena::kReleaseMinBytes + 8192, true},
      {kBytes / 2 + 3, kBytes / 2 + Arena::kReleaseMinBytes - 1, false},
      {kBytes - 100, kBytes - 100, false},
      {kBytes - 50, kBytes - 5000, false},
  };
  for (const auto& c : cases) {
    Arena::release_unused(block + c.begin, block + c.end);
    EXPECT_EQ(block[c.begin - 1], 0xA5) << c.begin;
    EXPECT_EQ(block[c.begin], 0xA5) << c.begin;
    EXPECT_EQ(block[c.end - 1 > c.begin ? c.end - 1 : c.begin], 0xA5) << c.end;
    EXPECT_EQ(block[c.end], 0xA5) << c.end;
    if (c.released && !ECMA_ASAN) {
      EXPECT_EQ(block[(c.begin + c.end) / 2], 0) << c.begin;
    }
  }
}

TEST(ArenaRelease, ServesBlocksAfterTheTailWentBack) {
  Arena arena(size_t(2) << 20);
  auto* first = static_cast<uint8_t*>(arena.alloc(100, 8));
  std::memset(first, 1, 100);
  arena.release_tail();
  EXPECT_EQ(first[99], 1);
  auto* next = static_cast<uint8_t*>(arena.alloc(size_t(1) << 20, 64));
  std::memset(next, 2, size_t(1) << 20);
  EXPECT_EQ(next[(size_t(1) << 20) - 1], 2);
  EXPECT_EQ(first[0], 1);
}

}  // namespace
}  // namespace ecma
