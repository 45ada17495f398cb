// ArenaVec: the one growable vector for tables that live in the call's arena.
//
// 32-bit length and capacity keep the header small and every index a valid
// 32-bit id. Growth doubles and never frees: a replaced block is abandoned in
// the arena. Elements are plain data; the vector is moved by copying its four
// fields. Going past 32 bits in elements or bytes is a limit input can reach,
// so it throws LimitError("capacity overflow") rather than ending the host.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "allocator/arena.h"
#include "allocator/fail.h"

namespace ecma {

template <class T>
struct ArenaVec {
  static_assert(std::is_trivially_copyable_v<T>, "arena vectors hold plain data");

  // Largest capacity whose byte size still fits 32 bits.
  static constexpr uint64_t kMaxCap = 0xFFFFFFFFull / sizeof(T);

  T* data = placeholder();
  Arena* arena = nullptr;
  uint32_t len = 0;
  uint32_t cap = 0;

  static T* placeholder() { return reinterpret_cast<T*>(uintptr_t(alignof(T))); }

  static ArenaVec make(Arena& a) {
    ArenaVec v;
    v.arena = &a;
    return v;
  }

  // Takes its block from the arena inline: for an empty vector the growth
  // call's doubling and copy are dead weight, and pre-sized tables are made
  // on every call (a tiny source's setup is mostly these).
  static ArenaVec with_capacity(Arena& a, uint32_t n) {
    ArenaVec v = make(a);
    if (n) {
      if (n > kMaxCap) throw_limit("capacity overflow");
      v.data = a.alloc_array<T>(n);
      v.cap = n;
    }
    return v;
  }

  [[gnu::always_inline]] inline void push(const T& value) {
    if (len == cap) [[unlikely]]
      grow_to(uint64_t(len) + 1);
    data[len++] = value;
  }

  // Makes room for n more elements with at most one allocation.
  inline void reserve(uint32_t n) {
    if (cap - len < n) grow_to(uint64_t(len) + n);
  }

  void truncate(uint32_t new_len) {
    if (new_len > len) fatal("assertion failed: truncate beyond length");
    len = new_len;
  }

  T& operator[](uint32_t i) { return data[i]; }
  const T& operator[](uint32_t i) const { return data[i]; }
  T* begin() { return data; }
  T* end() { return data + len; }
  const T* begin() const { return data; }
  const T* end() const { return data + len; }
  uint32_t size() const { return len; }
  bool empty() const { return len == 0; }
  std::span<T> view() { return {len ? data : nullptr, len}; }
  std::span<const T> view() const { return {len ? data : nullptr, len}; }

  // Growth to hold at least `needed` elements: max(needed, min(2 x cap, max)).
  [[gnu::noinline]] void grow_to(uint64_t needed) {
    if (needed > kMaxCap) throw_limit("capacity overflow");
    uint64_t doubled = uint64_t(cap) * 2;
    if (doubled > kMaxCap) doubled = kMaxCap;
    uint64_t new_cap = needed > doubled ? needed : doubled;
    if (new_cap == 0) return;
    if (!arena) [[unlikely]]
      fatal("assertion failed: arena vector used without an arena");
    T* block = static_cast<T*>(arena->alloc(size_t(new_cap) * sizeof(T), alignof(T)));
    if (len) std::memcpy(static_cast<void*>(block), static_cast<const void*>(data), size_t(len) * sizeof(T));
    data = block;
    cap = uint32_t(new_cap);
  }
};

// Growth of a word vector by `additional` words at once: capacity becomes
// max(len + additional, 2 x cap). Callers test the free room first.
inline void arena_vec_grow_amortized_u32(ArenaVec<uint32_t>& v, uint32_t additional) {
  v.grow_to(uint64_t(v.len) + additional);
}

}  // namespace ecma
