// extra_data: the one word vector behind node lists and fixed blocks.
//
// Lists are written in one piece when complete (one reserve, one copy), so a
// list never has gaps and never shares words with another. Index arithmetic
// that could leave 32 bits is checked here once instead of at every caller.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "allocator/fail.h"
#include "allocator/vec/raw_vec.h"
#include "ecma_ast/basic.h"

namespace ecma {

using ExtraDataIndex = uint32_t;
using ExtraData = ArenaVec<uint32_t>;

// An index computed in 64 bits, checked to fit the 32-bit index type.
inline ExtraDataIndex extra_data_index(uint64_t i) {
  if (i > 0xFFFFFFFFull) [[unlikely]]
    fatal("index_vec index overflow");
  return ExtraDataIndex(i);
}

// The index `n` words after `at`.
inline ExtraDataIndex extra_data_offset(ExtraDataIndex at, uint32_t n) { return extra_data_index(uint64_t(at) + n); }

// The last index of the run [r.start, r.end); the run must not be empty.
inline ExtraDataIndex extra_data_last(ListRange r) {
  if (r.end == 0) [[unlikely]]
    fatal("index_vec index overflow");
  return r.end - 1;
}

// Appends a complete list of node ids in one reserved run.
inline ListRange push_list(ExtraData& extra, std::span<const NodeId> ids) {
  uint32_t n = uint32_t(ids.size());
  if (ids.size() > 0xFFFFFFFFu) [[unlikely]]
    throw_limit("capacity overflow");
  ExtraDataIndex start = extra.len;
  if (n - 1 < 4) [[likely]] {
    // Most lists (arguments, parameters, declarators, bodies) hold one to
    // four ids, in no predictable mix: the ids at 0, n/2, (n-1)/2 and n-1
    // cover every length from 1 to 4 (some twice) with no branch on it. A
    // switch on the length mispredicted about one list in six.
    extra.reserve(n);
    uint32_t* to = extra.data + start;
    const NodeId* from = ids.data();
    const uint32_t mid = n >> 1, low_mid = (n - 1) >> 1, last = n - 1;
    const NodeId a = from[0], b = from[mid], c = from[low_mid], d = from[last];
    to[0] = a;
    to[mid] = b;
    to[low_mid] = c;
    to[last] = d;
    extra.len += n;
  } else if (n) {
    extra.reserve(n);
    std::memcpy(extra.data + start, ids.data(), size_t(n) * sizeof(NodeId));
    extra.len += n;
  }
  return {start, start + n};
}

// The ids of a list; the range must lie inside extra_data.
inline std::span<const NodeId> list_view(const ExtraData& extra, ListRange r) {
  if (r.start > r.end || r.end > extra.len) [[unlikely]]
    fatal("index out of bounds");
  if (r.start == r.end) return {};
  return {extra.data + r.start, size_t(r.end - r.start)};
}

// A word of extra_data by index, checked.
inline uint32_t extra_word(const ExtraData& extra, ExtraDataIndex i) {
  if (i >= extra.len) [[unlikely]]
    fatal("index out of bounds");
  return extra.data[i];
}

}  // namespace ecma
