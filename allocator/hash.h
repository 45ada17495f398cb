// A small, fast, non-cryptographic hash for byte strings (map keys such as
// interned texts and names). Nothing observable depends on its values; it
// only has to spread keys well for open-addressing tables.
//
// Eight bytes are read at a time (unaligned loads through memcpy), each word
// is folded into the state with a 64x64->128 multiply, and a short tail is
// read as two overlapping words so that no byte past the end is touched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ecma {

namespace hash_detail {

inline constexpr uint64_t kSeed0 = 0x9E3779B97F4A7C15ull;
inline constexpr uint64_t kSeed1 = 0xD6E8FEB86659FD93ull;
inline constexpr uint64_t kSeed2 = 0xA0761D6478BD642Full;

[[gnu::always_inline]] inline uint64_t fold_mul(uint64_t a, uint64_t b) {
  unsigned __int128 p = (unsigned __int128)a * b;
  return uint64_t(p) ^ uint64_t(p >> 64);
}

[[gnu::always_inline]] inline uint64_t load64(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
[[gnu::always_inline]] inline uint64_t load32(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace hash_detail

inline uint64_t hash_bytes(const void* data, size_t len) {
  using namespace hash_detail;
  const auto* p = static_cast<const unsigned char*>(data);
  uint64_t h = kSeed0 ^ (uint64_t(len) * kSeed1);
  uint64_t a, b;
  if (len <= 16) {
    if (len >= 8) {
      a = load64(p);
      b = load64(p + len - 8);
    } else if (len >= 4) {
      a = load32(p);
      b = load32(p + len - 4);
    } else if (len > 0) {
      a = (uint64_t(p[0]) << 16) | (uint64_t(p[len >> 1]) << 8) | p[len - 1];
      b = 0;
    } else {
      a = b = 0;
    }
  } else {
    size_t i = len;
    while (i > 16) {
      h = fold_mul(load64(p) ^ kSeed1, load64(p + 8) ^ h);
      p += 16;
      i -= 16;
    }
    a = load64(p + i - 16);
    b = load64(p + i - 8);
  }
  return fold_mul(a ^ kSeed1 ^ h, b ^ kSeed2) ^ h;
}

struct BytesHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return size_t(hash_bytes(s.data(), s.size())); }
};

}  // namespace ecma
