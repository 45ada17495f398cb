// Walks a result buffer the way a reader in the host would: the fixed
// sections from the header's counts, then each packed diagnostic. Shared by
// the driver test and the whole-call fuzzer, which compare the decoded length
// with the buffer's own. Every read is checked, so a malformed buffer gives a
// length past its end instead of a read outside it.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

namespace ecma::bridge::walk {

inline uint32_t rd32(std::span<const uint8_t> b, uint64_t at) {
  if (at > b.size() || b.size() - at < 4) return 0xFFFFFFFFu;
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// Where the packed diagnostics start: the header and the fixed sections.
inline uint64_t diagnostics_offset(std::span<const uint8_t> b) {
  const uint64_t n = rd32(b, 0), e = rd32(b, 4), s = rd32(b, 8), c = rd32(b, 16);
  return 40 + 8 * n + (n + 7) / 8 * 8 + 16 * n + 4 * e + (s + 3) / 4 * 4 + 16 * c;
}

// The length the sections and diagnostics add up to; UINT64_MAX when a
// count or a text length points past the end.
inline uint64_t decoded_length(std::span<const uint8_t> b) {
  constexpr uint64_t bad = ~uint64_t(0);
  if (b.size() < 40) return bad;
  const uint64_t d = rd32(b, 24);
  uint64_t p = diagnostics_offset(b);
  auto text = [&] {
    const uint32_t len = rd32(b, p);
    p += 4 + uint64_t(len);
    return len != 0xFFFFFFFFu && p <= b.size();
  };
  for (uint64_t i = 0; i < d; ++i) {
    p += 9;
    if (!text() || p >= b.size()) return bad;
    if (b[p++] && !text()) return bad;
    const uint32_t labels = rd32(b, p);
    if (labels == 0xFFFFFFFFu) return bad;
    p += 4;
    for (uint32_t j = 0; j < labels; ++j) {
      p += 8;
      if (!text()) return bad;
    }
  }
  return p;
}

}  // namespace ecma::bridge::walk
