// Open-addressing hash maps that live in the call's arena.
//
// Semantic tables are created per scope and per symbol far more often than
// they are filled, so an empty map is a few zero words and allocates nothing; the
// first insert takes a small block from the arena and growth abandons the old
// block there (the arena frees everything at the end of the call). Name maps
// take a precomputed hash so that a name is hashed once however many tables
// it is looked up in.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "allocator/arena.h"
#include "allocator/hash.h"

namespace ecma::sem {

// Replaces a table's slot array by a zeroed one of twice the capacity (4 for
// the first); returns the old array and its capacity for re-placing.
template <class Slot>
Slot* regrow_slots(Arena& arena, Slot*& slots, uint32_t& mask, uint32_t& old_cap) {
  const uint32_t new_cap = slots ? (mask + 1) * 2 : 4;
  Slot* old = slots;
  old_cap = slots ? mask + 1 : 0;
  slots = arena.alloc_array<Slot>(new_cap);
  std::memset(static_cast<void*>(slots), 0, sizeof(Slot) * new_cap);
  mask = new_cap - 1;
  return old;
}

// The hash of a name. Most names are 1 to 16 bytes: their bytes, as two
// little-endian words zero-filled past the name, go through one multiply.
// Longer names take the general byte hash.
namespace name_hash {

// Per length up to 16, the masks that keep a name's bytes of its two words.
struct ShortMasks {
  uint64_t lo[17] = {};
  uint64_t hi[17] = {};
  constexpr ShortMasks() {
    for (unsigned len = 0; len <= 16; ++len) {
      lo[len] = len >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * len)) - 1;
      hi[len] = len <= 8 ? 0 : len == 16 ? ~uint64_t(0) : (uint64_t(1) << (8 * (len - 8))) - 1;
    }
  }
};
inline constexpr ShortMasks kShortMasks;

[[gnu::always_inline]] inline uint64_t mix_short(uint64_t lo, uint64_t hi, size_t len) {
  using namespace hash_detail;
  const uint64_t h = kSeed0 ^ (uint64_t(len) * kSeed1);
  return fold_mul(lo ^ kSeed1 ^ h, hi ^ kSeed2) ^ h;
}

// Reads no byte past the name.
inline uint64_t of_bytes(const char* text, size_t len) {
  using namespace hash_detail;
  if (len > 16) return hash_bytes(text, len);
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  uint64_t lo = 0, hi = 0;
  if (len >= 8) {
    lo = load64(p);
    if (len > 8) hi = load64(p + len - 8) >> (8 * (16 - len));
  } else if (len >= 4) {
    lo = load32(p) | (load32(p + len - 4) << (8 * (len - 4)));
  } else if (len > 0) {
    lo = uint64_t(p[0]) | (uint64_t(p[len >> 1]) << (8 * (len >> 1))) | (uint64_t(p[len - 1]) << (8 * (len - 1)));
  }
  return mix_short(lo, hi, len);
}

// The same value from two word loads and masks, without a branch on the
// length: the 16 bytes from `text` on must be readable (a name well inside
// the source).
[[gnu::always_inline]] inline uint64_t of_readable16(const char* text, size_t len) {
  if (len > 16) [[unlikely]]
    return of_bytes(text, len);
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  return mix_short(hash_detail::load64(p) & kShortMasks.lo[len], hash_detail::load64(p + 8) & kShortMasks.hi[len], len);
}

}  // namespace name_hash

// A name text with its hash, computed once per binding identifier.
struct Name {
  std::string_view text;
  uint64_t hash = 0;

  static Name of(std::string_view t) { return Name{t, name_hash::of_bytes(t.data(), t.size())}; }
  // `of` for a name followed by at least 16 - its length readable bytes.
  static Name of_readable16(std::string_view t) { return Name{t, name_hash::of_readable16(t.data(), t.size())}; }
};

// How a map's slots keep their names: StoredKeys keeps the text's address
// and length in every slot. A map whose values name their own texts (a
// scope's map from names to symbols, whose records hold their name spans)
// takes instead a Keys type with `std::string_view text(V) const`: its slot
// is the name's tag and the value, 8 bytes, so that a first block of eight
// slots is one cache line instead of three or four, and the rare lookup
// that meets a matching tag reads the text through the value.
struct StoredKeys {};

// Map from name text to V. Keys are views into the source or the string pool,
// which outlive every semantic table.
template <class V, class KeyTexts = StoredKeys>
struct NameMap {
  using Keys = KeyTexts;
  static constexpr bool kStoredKeys = std::is_same_v<Keys, StoredKeys>;
  struct StoredSlot {
    const char* ptr;
    uint32_t len;
    uint32_t tag;  // the high hash bits with bit 0 set
    uint32_t low;  // the low hash bits: the home slot, kept so growth never rehashes
    V value;
  };
  // The home slot comes from the tag's bits, so growth needs nothing else.
  struct TagSlot {
    uint32_t tag;
    V value;
  };
  using Slot = std::conditional_t<kStoredKeys, StoredSlot, TagSlot>;
  static_assert(kStoredKeys || sizeof(TagSlot) == 8);
  Slot* slots = nullptr;
  uint32_t mask = 0;
  uint32_t count = 0;
  // Tables of up to 64 slots (nearly every scope's) keep one bit per taken
  // slot and a filter with one bit per name (six hash bits below the tag's):
  // a name whose filter bit is clear is absent, and the slot its insert
  // takes follows from the taken bits, so neither reads the slot array (cold
  // by the time a scope's later names arrive) nor branches on its tags.
  // Bit i: slot i holds a name (tables of at most 64 slots, whose slots are
  // not cleared); the bits from the capacity up are set, so that the free
  // slots are the clear bits.
  uint64_t taken = 0;
  uint64_t filter = 0;  // bit filter_bit(hash) of every name inserted

  static uint32_t tag_of(uint64_t h) { return uint32_t(h >> 32) | 1u; }
  // The bits a name's home slot is taken from (masked by the capacity).
  static uint32_t home_of(uint64_t h) { return kStoredKeys ? uint32_t(h) : uint32_t(h >> 33); }
  static uint32_t home_of_slot(const Slot& s) {
    if constexpr (kStoredKeys)
      return s.low;
    else
      return s.tag >> 1;
  }
  static bool same_name(const Slot& s, uint32_t tag, const Name& n, const Keys& keys) {
    if (s.tag != tag) return false;
    if constexpr (kStoredKeys)
      return s.len == n.text.size() && std::memcmp(s.ptr, n.text.data(), s.len) == 0;
    else
      return keys.text(s.value) == n.text;
  }
  // The text a slot keeps itself (none in a tag slot).
  static std::string_view stored_text(const Slot& s) {
    if constexpr (kStoredKeys)
      return std::string_view(s.ptr, s.len);
    else
      return {};
  }
  static std::string_view text_of_slot(const Slot& s, const Keys& keys) {
    if constexpr (kStoredKeys)
      return stored_text(s);
    else
      return keys.text(s.value);
  }
  static void write_slot(Slot& s, std::string_view text, uint32_t tag, uint32_t low, const V& value) {
    if constexpr (kStoredKeys) {
      s.ptr = text.data();
      s.len = uint32_t(text.size());
      s.low = low;
    }
    s.tag = tag;
    s.value = value;
  }
  // Tag slots' blocks of up to 64 slots start on a cache line.
  static constexpr size_t kBlockAlign = kStoredKeys ? alignof(Slot) : 64;
  static uint64_t filter_bit(uint64_t h) { return uint64_t(1) << ((h >> 26) & 63); }
  // A larger table's control byte of a name: the top hash bits with the high
  // bit set (0: an empty slot).
  static uint8_t control_of(uint32_t tag) { return uint8_t(tag >> 25) | 0x80u; }
  static constexpr uint32_t kFirstCapacity = 8;  // see insert_absent
  static constexpr uint32_t kBitsCapacity = 64;  // the largest table that keeps `taken`

  // Where a lookup of `n` ends: the slot holding it, or the empty slot an
  // insert takes (`found` null). Lets a caller look a name up, run checks,
  // then insert it without a second probe sequence.
  struct Probe {
    V* found;
    uint32_t slot;
  };
  [[gnu::always_inline]] Probe probe(const Name& n, const Keys& keys = Keys{}) {
    // An empty map (no slots, mask and filter 0) takes the filter's road.
    const uint32_t tag = tag_of(n.hash);
    uint32_t i = home_of(n.hash) & mask;
    if (mask < kBitsCapacity) {
      if (!(filter & filter_bit(n.hash))) return Probe{nullptr, free_slot_from(i)};
      // A small table's slots past its taken bits hold stale bytes.
      for (;; i = (i + 1) & mask) {
        if (!((taken >> i) & 1)) return Probe{nullptr, i};
        if (same_name(slots[i], tag, n, keys)) return Probe{&slots[i].value, i};
      }
    }
    // A larger table reads only the slots whose control byte matches the
    // name's. The sixteen bytes from the home slot answer most lookups at
    // once: where no byte before the first empty one matches, the name is
    // absent and its insert goes there, with no branch on the run's length
    // (which would be resolved only once the name's bytes and hash arrive).
    const uint8_t* c = control();
    const uint8_t want = control_of(tag);
#if defined(__SSE2__)
    {
      const __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
      const uint32_t empty = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(group, _mm_setzero_si128())));
      const uint32_t match = uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(group, _mm_set1_epi8(char(want)))));
      const uint32_t before_empty = (empty & -empty) - 1;  // the bytes before the first empty one
      if (empty && !(match & before_empty)) [[likely]]
        return Probe{nullptr, (i + uint32_t(__builtin_ctz(empty))) & mask};
    }
#endif
    for (;; i = (i + 1) & mask) {
      if (c[i] == 0) return Probe{nullptr, i};
      if (c[i] != want) continue;
      if (same_name(slots[i], tag, n, keys)) return Probe{&slots[i].value, i};
    }
  }
  // Inserts a name that `probe` found absent at `slot`; nothing may have been
  // inserted since.
  [[gnu::always_inline]] V& insert_absent(Arena& arena, const Name& n, uint32_t slot, const V& value) {
    const uint32_t tag = tag_of(n.hash);
    ++count;
    filter |= filter_bit(n.hash);
    if (!slots) {
      // The first insert, common for the many small scope maps: a block of
      // constant size, left uncleared (the taken bits tell its empty
      // slots), and the name goes to its home slot.
      // Eight slots: most scopes that declare four names or more would
      // otherwise grow, and four-slot blocks save little for the rest.
      slots = static_cast<Slot*>(arena.alloc(sizeof(Slot) * kFirstCapacity, kBlockAlign));
      // The next map's first block most often follows this one in the
      // arena: its lines start coming now, so that its first insert does
      // not wait on a cold line the way this one's does.
      prefetch_for_write(slots + kFirstCapacity, sizeof(Slot) * kFirstCapacity);
      mask = kFirstCapacity - 1;
      taken = ~uint64_t(0) << kFirstCapacity;
      slot = home_of(n.hash) & mask;
    } else if (count * 4 > (mask + 1) * 3) [[unlikely]] {
      grow(arena);
      return place(n.text, tag, home_of(n.hash), value);
    }
    if (mask < kBitsCapacity)
      taken |= uint64_t(1) << slot;
    else
      set_control(slot, control_of(tag));
    Slot& s = slots[slot];
    write_slot(s, n.text, tag, home_of(n.hash), value);
    return s.value;
  }
  // Inserts when absent (one probe sequence); returns the slot's value and
  // whether it was new.
  V& find_or_insert(Arena& arena, const Name& n, const V& init, bool* inserted = nullptr, const Keys& keys = Keys{}) {
    const Probe p = probe(n, keys);
    if (inserted) *inserted = p.found == nullptr;
    return p.found ? *p.found : insert_absent(arena, n, p.slot, init);
  }
  V* find(const Name& n, const Keys& keys = Keys{}) { return probe(n, keys).found; }
  // False only when `n` is surely absent: an empty table, a small one whose
  // filter lacks the name's bit, or a larger one whose home slot is empty.
  // Reads no slot.
  bool may_contain(const Name& n) const {
    if (mask < kBitsCapacity) return (filter & filter_bit(n.hash)) != 0;
    return control()[home_of(n.hash) & mask] != 0;
  }
  const V* find(const Name& n, const Keys& keys = Keys{}) const { return const_cast<NameMap*>(this)->find(n, keys); }
  // Inserts or overwrites.
  void set(Arena& arena, const Name& n, const V& value, const Keys& keys = Keys{}) {
    find_or_insert(arena, n, value, nullptr, keys) = value;
  }

  // Makes room for `n` names in all (no growth until then), when the table
  // already has slots and fewer than that room; slots probed before are stale.
  void reserve(Arena& arena, uint32_t n) {
    if (!slots || n > 0x20000000u) return;
    uint32_t cap = mask + 1;
    while (n * 4 > cap * 3) cap *= 2;
    if (cap > mask + 1) grow_to(arena, cap);
  }

  template <class F>
  void for_each(F&& f, const Keys& keys = Keys{}) const {
    if (!slots) return;
    for (uint32_t i = 0; i <= mask; ++i)
      if (holds(i)) f(text_of_slot(slots[i], keys), slots[i].value);
  }

 private:
  // The first slot from `home` on (wrapping) that holds no name, from the
  // taken bits (a table of at most 64 slots, never full): the free bits
  // rotated to start at `home`, whose bits past the capacity are clear.
  uint32_t free_slot_from(uint32_t home) const {
    const uint64_t free = ~taken;
    const uint64_t from_home = (free >> home) | (free << ((64 - home) & 63));
    return (home + uint32_t(__builtin_ctzll(from_home))) & 63;
  }
  [[gnu::always_inline]] static void prefetch_for_write(const void* from, size_t bytes) {
    for (size_t k = 0; k < bytes; k += 64) __builtin_prefetch(static_cast<const char*>(from) + k, 1, 3);
  }
  // Tables above 64 slots keep one control byte per slot after the slots:
  // a probe walks these few dense lines, not the slots (cold in a big
  // scope's table), and reads a slot only where the name's byte matches.
  // The bytes of the first 16 slots are repeated after the last one, so
  // that the 16 bytes from any home slot are one load.
  uint8_t* control() const { return reinterpret_cast<uint8_t*>(slots + mask + 1); }
  static constexpr uint32_t kControlTail = 16;
  void set_control(uint32_t i, uint8_t v) {
    uint8_t* c = control();
    c[i] = v;
    c[((i - kControlTail) & mask) + kControlTail] = v;  // i itself, or its copy past the end
  }
  // Whether slot i holds a name.
  bool holds(uint32_t i) const { return mask < kBitsCapacity ? (taken >> i) & 1 : control()[i] != 0; }
  V& place(std::string_view text, uint32_t tag, uint32_t low, const V& value) {
    uint32_t i = low & mask;
    if (mask < kBitsCapacity) {
      i = free_slot_from(i);
      taken |= uint64_t(1) << i;
    } else {
      const uint8_t* c = control();
      while (c[i]) i = (i + 1) & mask;
      set_control(i, control_of(tag));
    }
    write_slot(slots[i], text, tag, low, value);
    return slots[i].value;
  }
  [[gnu::noinline]] void grow(Arena& arena) { grow_to(arena, (mask + 1) * 2); }
  void grow_to(Arena& arena, uint32_t new_cap) {
    const uint32_t old_cap = mask + 1;
    const uint64_t old_taken = taken;
    Slot* old = slots;
    const uint8_t* old_control = control();
    // Small tables tell empty slots by their taken bits and clear nothing;
    // larger ones clear only their control bytes.
    if (new_cap > kBitsCapacity) {
      slots = static_cast<Slot*>(arena.alloc(size_t(new_cap) * (sizeof(Slot) + 1) + kControlTail, kBlockAlign));
      std::memset(reinterpret_cast<uint8_t*>(slots + new_cap), 0, new_cap + kControlTail);
    } else {
      slots = static_cast<Slot*>(arena.alloc(sizeof(Slot) * new_cap, kBlockAlign));
    }
    mask = new_cap - 1;
    taken = new_cap < kBitsCapacity ? ~uint64_t(0) << new_cap : 0;
    if (old_cap <= kBitsCapacity) {
      // The taken bits name the held slots: no test per slot (each one
      // mispredicted about one time in four).
      uint64_t held = old_cap < kBitsCapacity ? old_taken & ((uint64_t(1) << old_cap) - 1) : old_taken;
      for (; held; held &= held - 1) {
        const uint32_t i = uint32_t(__builtin_ctzll(held));
        place(stored_text(old[i]), old[i].tag, home_of_slot(old[i]), old[i].value);
      }
      return;
    }
    for (uint32_t i = 0; i < old_cap; ++i) {
      if (!old_control[i]) continue;
      place(stored_text(old[i]), old[i].tag, home_of_slot(old[i]), old[i].value);
    }
  }
};

// Map from an integer key (up to 64 bits) to V.
template <class V>
struct IntMap {
  struct Slot {
    uint64_t key;
    V value;
    uint8_t used;
  };
  Slot* slots = nullptr;
  uint32_t mask = 0;
  uint32_t count = 0;

  static uint64_t mix(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    return k;
  }

  V* find(uint64_t key) {
    if (!slots) return nullptr;
    for (uint32_t i = uint32_t(mix(key)) & mask;; i = (i + 1) & mask) {
      Slot& s = slots[i];
      if (!s.used) return nullptr;
      if (s.key == key) return &s.value;
    }
  }
  bool empty() const { return count == 0; }

  V& find_or_insert(Arena& arena, uint64_t key, const V& init, bool* inserted = nullptr) {
    if (V* v = find(key)) {
      if (inserted) *inserted = false;
      return *v;
    }
    if (!slots || (count + 1) * 4 > (mask + 1) * 3) grow(arena);
    ++count;
    if (inserted) *inserted = true;
    return place(key, init);
  }

 private:
  V& place(uint64_t key, const V& value) {
    for (uint32_t i = uint32_t(mix(key)) & mask;; i = (i + 1) & mask) {
      Slot& s = slots[i];
      if (!s.used) {
        s.key = key;
        s.value = value;
        s.used = 1;
        return s.value;
      }
    }
  }
  [[gnu::noinline]] void grow(Arena& arena) {
    uint32_t old_cap = 0;
    Slot* old = regrow_slots(arena, slots, mask, old_cap);
    for (uint32_t i = 0; i < old_cap; ++i)
      if (old[i].used) place(old[i].key, old[i].value);
  }
};

}  // namespace ecma::sem
