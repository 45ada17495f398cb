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

#include <bit>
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

// Exact translation in constant time, for the writer's many lookups. Every
// map entry raises the delta by one (an entry per inner byte of a multi-byte
// character, the last byte of a surrogate pair's character excepted), so the
// delta at o is the number of entries at or below o. One bit per source
// byte marks the entries, and each 64-byte word carries the count of the
// entries before it: a lookup is one load, a mask and a popcount, whatever
// the order of the offsets. Same results as to_utf16_offset.
struct OffsetRank {
  struct Word {
    uint64_t bits;    // bit i: an entry at byte offset 64 * word + i
    uint32_t before;  // entries at lower byte offsets
  };
  HeapVec<Word> words;  // (source length >> 6) + 1 of them
  uint32_t source_len = 0;
};

OffsetRank build_offset_rank(const OffsetMap& map, uint32_t source_len);

[[gnu::always_inline]] inline uint32_t to_utf16_offset(const OffsetRank& rank, uint32_t offset) {
  if (offset > rank.source_len) return offset;
  const OffsetRank::Word& w = rank.words[offset >> 6];
  const uint64_t at_or_below = w.bits & (~uint64_t(0) >> (63 - (offset & 63)));
  return offset - w.before - uint32_t(std::popcount(at_or_below));
}

}  // namespace ecma::bridge
