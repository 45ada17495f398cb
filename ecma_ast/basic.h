// Plain records every part of the tree is made of: spans, node ids, text
// references, list ranges and the 16-byte node payload.
//
// All of them are 32-bit based so that a payload word can hold any of them
// and the result writer can copy them byte for byte. NodeData addresses its
// bytes arithmetically (byte i is bits 8*(i%4) of word i/4), so the layout is
// the little-endian one whatever the host does.
#pragma once

#include <cstdint>

namespace ecma {

struct Span {
  uint32_t start = 0;
  uint32_t end = 0;
  friend constexpr bool operator==(Span, Span) = default;
};
static_assert(sizeof(Span) == 8);

using NodeId = uint32_t;
inline constexpr NodeId NO_NODE = 0xFFFFFFFFu;

// A text: source bytes below the source length, string-pool bytes above it.
struct StringRef {
  uint32_t start = 0;
  uint32_t end = 0;
  constexpr bool empty() const { return start == end; }
  constexpr uint32_t size() const { return end - start; }
  friend constexpr bool operator==(StringRef, StringRef) = default;
};
static_assert(sizeof(StringRef) == 8);

// A run [start, end) of words in extra_data.
struct ListRange {
  uint32_t start = 0;
  uint32_t end = 0;
  constexpr bool empty() const { return start == end; }
  constexpr uint32_t size() const { return end - start; }
  friend constexpr bool operator==(ListRange, ListRange) = default;
};
static_assert(sizeof(ListRange) == 8);

struct NodeData {
  uint32_t w[4] = {0, 0, 0, 0};

  constexpr uint8_t b(unsigned i) const { return uint8_t(w[i >> 2] >> ((i & 3) * 8)); }
  constexpr void set_b(unsigned i, uint8_t v) {
    unsigned sh = (i & 3) * 8;
    w[i >> 2] = (w[i >> 2] & ~(0xFFu << sh)) | (uint32_t(v) << sh);
  }
  friend constexpr bool operator==(const NodeData&, const NodeData&) = default;
};
static_assert(sizeof(NodeData) == 16);

}  // namespace ecma
