// Building and searching the byte-to-UTF-16 offset map.
#include "js/offset_map.h"

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "allocator/fail.h"

namespace ecma::bridge {

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ull;

inline uint64_t load8(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// The first byte >= 0x80 in [p, end), or end. Most sources are ASCII for
// long stretches, and this scan is most of the map's cost: 64 bytes per SSE2
// step (four loads, OR, one movemask), and inside a step with a non-ASCII
// byte the first one is found from the four masks instead of byte by byte;
// the last bytes go 8 at a time, then one at a time.
inline const uint8_t* next_non_ascii(const uint8_t* p, const uint8_t* end) {
#if defined(__SSE2__)
  for (; end - p >= 64; p += 64) {
    const auto* v = reinterpret_cast<const __m128i*>(p);
    const __m128i a = _mm_loadu_si128(v), b = _mm_loadu_si128(v + 1);
    const __m128i c = _mm_loadu_si128(v + 2), e = _mm_loadu_si128(v + 3);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, e))) == 0) continue;
    const uint64_t m = uint64_t(uint32_t(_mm_movemask_epi8(a))) | uint64_t(uint32_t(_mm_movemask_epi8(b))) << 16 |
                       uint64_t(uint32_t(_mm_movemask_epi8(c))) << 32 | uint64_t(uint32_t(_mm_movemask_epi8(e))) << 48;
    return p + std::countr_zero(m);
  }
#endif
  for (; end - p >= 8; p += 8) {
    const uint64_t w = load8(p) & kHighBits;
    if (w) return p + std::countr_zero(w) / 8;
  }
  while (p < end && *p < 0x80) ++p;
  return p;
}

// Allowed range of the second byte by lead byte (WHATWG decoder): for a lead
// byte with continuation bytes, lower and upper bound of the first one.
struct LeadInfo {
  uint8_t len;  // bytes of a complete sequence; 0 = not a lead byte
  uint8_t lo;
  uint8_t hi;
};

constexpr LeadInfo lead_info(unsigned b) {
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

struct LeadTable {
  LeadInfo info[256];
  constexpr LeadTable() : info() {
    for (unsigned b = 0; b < 256; ++b) info[b] = lead_info(b);
  }
};

constexpr LeadTable kLeads;

// Length of the unit starting at a non-ASCII byte at p (a whole character, or
// a maximal invalid subpart) and whether it is a complete 4-byte character
// (two UTF-16 units). Never looks at bytes at or past `end`.
struct Unit {
  uint32_t bytes;
  bool pair;
};

inline Unit decode_unit(const uint8_t* p, const uint8_t* end) {
  const LeadInfo li = kLeads.info[*p];
  if (li.len == 0) return {1, false};
  if (p + 1 >= end || p[1] < li.lo || p[1] > li.hi) return {1, false};
  if (li.len == 2) return {2, false};
  if (p + 2 >= end || (p[2] & 0xC0) != 0x80) return {2, false};
  if (li.len == 3) return {3, false};
  if (p + 3 >= end || (p[3] & 0xC0) != 0x80) return {3, false};
  return {4, true};
}

}  // namespace

OffsetMapBuild build_offset_map(std::span<const uint8_t> source) {
  OffsetMapBuild out{OffsetMap(), uint32_t(source.size())};
  if (source.size() > 0xFFFFFFFFull) fatal("AST source length exceeds u32");
  const uint8_t* const base = source.data();
  const uint8_t* const end = base + source.size();
  const uint8_t* p = base;
  uint32_t d = 0;
  bool seen = false;
  while ((p = next_non_ascii(p, end)) < end) {
    const uint32_t v = uint32_t(p - base);
    if (!seen) {
      seen = true;
      out.first_non_ascii = v;
    }
    const Unit u = decode_unit(p, end);
    // A unit of k bytes gets entries at its inner bytes: k - 1 of them
    // for one UTF-16 unit, and for a surrogate pair the last inner byte
    // keeps the delta of the one before (it names the second unit).
    const uint32_t inner = u.pair ? 2 : u.bytes - 1;
    for (uint32_t i = 1; i <= inner; ++i) out.map.push_back(OffsetMapEntry{v + i, d + i});
    d += inner;
    p += u.bytes;
  }
  return out;
}

OffsetBlocks build_offset_blocks(const OffsetMap& map, uint32_t source_len) {
  OffsetBlocks out;
  out.deltas.assign((size_t(source_len) >> kOffsetBlockShift) + 1, 0);
  uint32_t delta = 0;
  size_t block = 0;
  for (const OffsetMapEntry& e : map) {
    // Blocks wholly before this entry keep the delta reached so far; the
    // entry's own block is mixed unless the entry sits on its first byte.
    const size_t b = e.byte_offset >> kOffsetBlockShift;
    for (; block < b && block < out.deltas.size(); ++block)
      if (out.deltas[block] != kMixedOffsetBlock) out.deltas[block] = delta;
    if (b < out.deltas.size() && (e.byte_offset & ((1u << kOffsetBlockShift) - 1)) != 0)
      out.deltas[b] = kMixedOffsetBlock;
    delta = e.delta;
  }
  for (; block < out.deltas.size(); ++block)
    if (out.deltas[block] != kMixedOffsetBlock) out.deltas[block] = delta;
  return out;
}

namespace {

// Number of entries in [lo, hi) whose byte_offset is at most `offset`
// (their partition point), by halving.
inline uint64_t partition_point(const OffsetMapEntry* e, uint64_t lo, uint64_t hi, uint32_t offset) {
  uint64_t size = hi - lo;
  if (size == 0) return lo;
  uint64_t base = lo;
  while (size > 1) {
    uint64_t half = size / 2;
    uint64_t mid = base + half;
    if (e[mid].byte_offset <= offset) base = mid;
    size -= half;
  }
  return base + (e[base].byte_offset <= offset ? 1 : 0);
}

}  // namespace

uint32_t lookup_utf16_offset(OffsetCache& c, uint32_t o) {
  const OffsetMapEntry* e = c.entries;
  uint64_t cursor = c.cursor;
  if (o < c.window_start) {
    const uint64_t lo = cursor >= 8 ? cursor - 8 : 0;
    bool found = false;
    for (uint64_t i = cursor; i > lo; --i) {
      if (e[i - 1].byte_offset <= o) {
        cursor = i;
        found = true;
        break;
      }
    }
    if (!found) {
      if (lo == 0)
        cursor = 0;
      else if (e[lo - 1].byte_offset <= o)
        cursor = lo;
      else
        cursor = partition_point(e, 0, lo, o);
    }
  } else {
    const uint64_t hi = cursor + 8 < c.len ? cursor + 8 : c.len;
    uint64_t i = cursor;
    while (i < hi && e[i].byte_offset <= o) ++i;
    cursor = (i == hi && hi < c.len) ? partition_point(e, hi, c.len, o) : i;
  }
  c.cursor = cursor;
  if (cursor == 0) {
    c.window_start = 0;
    c.delta = 0;
  } else {
    c.window_start = e[cursor - 1].byte_offset;
    c.delta = e[cursor - 1].delta;
  }
  c.window_end = cursor == c.len ? uint64_t(c.source_len) + 1 : e[cursor].byte_offset;
  return o - c.delta;
}

}  // namespace ecma::bridge
