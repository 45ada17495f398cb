// Translation of UTF-8 byte offsets into UTF-16 code-unit offsets.
//
// Spans inside the module are byte offsets; scripts index their strings in
// UTF-16 units. The map holds one entry per byte offset where the running
// difference between the two changes (inside multi-byte characters), so a
// translation is "offset minus the delta of the last entry at or below it".
// Spans are looked up mostly in ascending order, so a cache keeps the window
// between two entries and moves by short linear steps before it searches.
//
// Bytes that are not valid UTF-8 decode the way a host decodes them: each
// maximal invalid subpart is one replacement character, one UTF-16 unit. The
// scan never reads past the end of the source.
#pragma once

#include <cstdint>
#include <span>

#include "allocator/heap.h"

namespace ecma::bridge {

struct OffsetMapEntry {
  uint32_t byte_offset;
  uint32_t delta;
};

using OffsetMap = HeapVec<OffsetMapEntry>;

struct OffsetMapBuild {
  OffsetMap map;
  uint32_t first_non_ascii;
};

OffsetMapBuild build_offset_map(std::span<const uint8_t> source);

struct OffsetCache {
  const OffsetMapEntry* entries;
  uint64_t len;
  uint64_t cursor;
  uint64_t window_end;
  uint32_t source_len;
  uint32_t window_start;
  uint32_t delta;

  OffsetCache(const OffsetMap& map, uint32_t source_length)
      : entries(map.data()),
        len(map.size()),
        cursor(0),
        window_end(map.empty() ? uint64_t(source_length) + 1 : map[0].byte_offset),
        source_len(source_length),
        window_start(0),
        delta(0) {}
};

[[gnu::noinline]] uint32_t lookup_utf16_offset(OffsetCache& cache, uint32_t offset);

[[gnu::always_inline]] inline uint32_t to_utf16_offset(OffsetCache& cache, uint32_t offset) {
  if (offset > cache.source_len) return offset;
  if (offset >= cache.window_start && offset < cache.window_end) return offset - cache.delta;
  return lookup_utf16_offset(cache, offset);
}

// A flat table over the map for the writer's many lookups: the delta of
// every 256-byte block of the source whose offsets all translate with one
// delta, or kMixedOffsetBlock for a block with an entry inside it. Most
// sources have few non-ASCII characters, so nearly every offset resolves
// with one load and no search, in whatever order the spans come; the rest
// go through the cache. Same results as to_utf16_offset.
inline constexpr uint32_t kOffsetBlockShift = 8;
inline constexpr uint32_t kMixedOffsetBlock = 0xFFFFFFFFu;  // no delta reaches it: delta < source length

struct OffsetBlocks {
  HeapVec<uint32_t> deltas;  // (source length >> kOffsetBlockShift) + 1 blocks
};

OffsetBlocks build_offset_blocks(const OffsetMap& map, uint32_t source_len);

[[gnu::always_inline]] inline uint32_t to_utf16_offset(const OffsetBlocks& blocks, OffsetCache& cache,
                                                       uint32_t offset) {
  if (offset > cache.source_len) return offset;
  const uint32_t d = blocks.deltas[offset >> kOffsetBlockShift];
  if (d != kMixedOffsetBlock) [[likely]]
    return offset - d;
  return to_utf16_offset(cache, offset);
}

}  // namespace ecma::bridge
