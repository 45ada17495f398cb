// Keyword recognition by perfect hash.
//
// A name of 2 to 11 bytes is read with at most two overlapping loads into a
// 12-byte key (NUL-padded, split 8 + 4), multiplied once, and the top byte of
// the product picks one of 256 slots; one compare of both key halves decides.
// No string compare loop and no second probe: the multiplier was chosen so
// that the 85 keywords land in distinct slots, which the table builder below
// proves at compile time from token.def.
#pragma once

#include <cstdint>
#include <cstring>

#include "ecma_parser/lexer/token.h"

namespace ecma {

// A slot is split over two arrays of 8-byte entries (the low key; the high
// key and the word), so that the slot index addresses both with a scaled
// index and no multiply-and-add of its own sits between the hash and the
// loads.
struct KeywordSlotHigh {
  uint32_t key_high;
  uint32_t word;
};
static_assert(sizeof(KeywordSlotHigh) == 8);

inline constexpr uint64_t KEYWORD_HASH_MULTIPLIER = 0xF52B58533D7A32D9ull;

constexpr uint32_t keyword_slot(uint64_t key_low, uint32_t key_high) {
  return uint32_t(((key_low + key_high) * KEYWORD_HASH_MULTIPLIER) >> 56);
}

namespace detail {
// The masks of keyword_lookup_prefix sit in the same object as the slots,
// so that one base address serves the key and the probe.
struct KeywordTable {
  uint64_t key_low[256];
  KeywordSlotHigh high[256];
  // Per name length n (0..16): the masks that keep the first n bytes of the
  // 8-byte low key and the 4-byte high key. From 12 bytes on the high mask
  // keeps byte 11, a name byte (never 0), which no keyword's key has.
  uint64_t mask_low[17];
  uint32_t mask_high[17];
  bool collision;
};

constexpr KeywordTable build_keyword_table() {
  KeywordTable t{};
  for (uint32_t i = 0; i < 256; ++i) {
    t.key_low[i] = 0;
    t.high[i] = KeywordSlotHigh{0, IDENTIFIER_WORD};
  }
  for (uint32_t n = 0; n <= 16; ++n) {
    t.mask_low[n] = n >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * n)) - 1;
    t.mask_high[n] = n >= 12 ? ~uint32_t(0) : n <= 8 ? 0 : (uint32_t(1) << (8 * (n - 8))) - 1;
  }
  for (uint32_t k = 1; k <= 0x9F; ++k) {
    const char* name = token_bits::KIND_INFO.v[k].spelling;
    if (!token_bits::is_keyword_spelling(name)) continue;
    uint64_t low = 0;
    uint32_t high = 0;
    uint32_t n = 0;
    for (; name[n]; ++n) {
      if (n < 8)
        low |= uint64_t(uint8_t(name[n])) << (8 * n);
      else
        high |= uint32_t(uint8_t(name[n])) << (8 * (n - 8));
    }
    if (n < 2 || n > 11) t.collision = true;
    uint32_t slot = keyword_slot(low, high);
    if (t.key_low[slot] != 0) t.collision = true;
    t.key_low[slot] = low;
    t.high[slot] = KeywordSlotHigh{high, token_bits::KIND_INFO.v[k].word};
  }
  return t;
}
}  // namespace detail

inline constexpr detail::KeywordTable KEYWORD_TABLE_DATA = detail::build_keyword_table();
static_assert(!KEYWORD_TABLE_DATA.collision,
              "every keyword has 2 to 11 bytes and a slot of its own");

namespace detail {
[[gnu::always_inline]] inline uint64_t load_le(const uint8_t* p, uint32_t n) {
  uint64_t v = 0;
  std::memcpy(&v, p, n);  // little-endian hosts only (x86-64, aarch64)
  return v;
}

// The word comes back in 64 bits, so that a token word built from it needs
// no widening step.
[[gnu::always_inline]] inline uint64_t keyword_probe(uint64_t low, uint32_t high) {
  const uint32_t index = keyword_slot(low, high);
  const KeywordSlotHigh& slot = KEYWORD_TABLE_DATA.high[index];
  // Keyword or not is data dependent: select, never branch. GCC turns a
  // ternary here into a branch, so x86-64 gets its cmov spelled out (a
  // 32-bit cmov clears the upper half, which is 0 in both choices).
  uint64_t diff = (KEYWORD_TABLE_DATA.key_low[index] ^ low) | (slot.key_high ^ high);
#if defined(__x86_64__)
  uint64_t word = IDENTIFIER_WORD;
  __asm__("test %[diff], %[diff]\n\tcmovz %[kw], %k[word]"
          : [word] "+r"(word)
          : [diff] "r"(diff), [kw] "rm"(slot.word)
          : "cc");
  return word;
#else
  uint32_t miss = uint32_t(diff != 0);
  return slot.word ^ ((slot.word ^ IDENTIFIER_WORD) & (0u - miss));
#endif
}
}  // namespace detail

// Token word of the keyword spelled by [name, name + len), or the word of
// TokenKind::Identifier. Reads only inside the name.
[[gnu::always_inline]] inline uint32_t keyword_lookup(const uint8_t* name, uint32_t len) {
  if (len - 2 > 9) return IDENTIFIER_WORD;  // outside 2..11 (wraps for 0, 1)
  uint64_t low;
  uint32_t high = 0;
  if (len < 4) {
    low = detail::load_le(name, 2) | (detail::load_le(name + len - 2, 2) << (8 * (len - 2)));
  } else if (len < 8) {
    low = detail::load_le(name, 4) | (detail::load_le(name + len - 4, 4) << (8 * (len - 4)));
  } else {
    low = detail::load_le(name, 8);
    // The last eight bytes shifted to keep bytes 8..len-1; none when len is 8
    // (a 64-bit shift would be undefined).
    if (len > 8) high = uint32_t(detail::load_le(name + len - 8, 8) >> (8 * (16 - len)));
  }
  return detail::keyword_probe(low, high);
}

// The same for a name with at least eight readable bytes from its start
// (the name itself or the source after it). The low key is one masked load,
// so the length only steers the rare names past eight bytes; names outside
// 2..11 bytes need no test either: a one-byte name gives a low key no
// keyword has, and past 11 bytes the high key gets a bit no keyword's has
// (keyword high keys hold at most three bytes).
[[gnu::always_inline]] inline uint32_t keyword_lookup_wide(const uint8_t* name, uint32_t len) {
  uint32_t head = len < 8 ? len : 8;
  uint64_t low = detail::load_le(name, 8) & (~uint64_t(0) >> ((64 - 8 * head) & 63));
  uint32_t high = 0;
  if (len > 8) [[unlikely]] {
    uint64_t tail = detail::load_le(name + len - 8, 8);
    high = uint32_t(tail >> ((8 * (16 - len)) & 63)) | (uint32_t(len > 11) << 31);
  }
  return detail::keyword_probe(low, high);
}

// The same for a name of `n` bytes (1 <= n <= 16; n = 16 for longer names)
// with at least twelve readable bytes from its start. The key is two scalar
// loads masked by a table entry of the length: the loads do not wait for the
// length, and the key is ready a few cycles after it (the word feeds the
// parser's next branch, so its latency counts on every mispredicted one).
[[gnu::always_inline]] inline uint64_t keyword_lookup_prefix(const uint8_t* name, uint32_t n) {
  uint64_t low = detail::load_le(name, 8) & KEYWORD_TABLE_DATA.mask_low[n];
  uint32_t high = uint32_t(detail::load_le(name + 8, 4)) & KEYWORD_TABLE_DATA.mask_high[n];
  return detail::keyword_probe(low, high);
}

}  // namespace ecma
