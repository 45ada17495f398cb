// ArenaIndexVec: an ArenaVec whose positions are named by a typed 32-bit id.
#pragma once

#include "allocator/vec/raw_vec.h"

namespace ecma {

template <class I, class T>
struct ArenaIndexVec {
  ArenaVec<T> raw;

  static ArenaIndexVec make(Arena& a) { return {ArenaVec<T>::make(a)}; }
  static ArenaIndexVec with_capacity(Arena& a, uint32_t n) { return {ArenaVec<T>::with_capacity(a, n)}; }

  I push(const T& value) {
    // Only one-byte elements can get this far: four-byte ones stop at 0x3FFFFFFF elements, where
    // `raw.push` throws from its growth.
    if (raw.len == 0xFFFFFFFFu) [[unlikely]]
      throw_limit("length exceeds index type range");
    I id = I(raw.len);
    raw.push(value);
    return id;
  }

  // The index is not checked. A `push` that grows the table moves it, so a write through an older
  // reference lands in the abandoned block.
  T& operator[](I id) { return raw[uint32_t(id)]; }
  const T& operator[](I id) const { return raw[uint32_t(id)]; }
  uint32_t size() const { return raw.len; }
  void truncate(uint32_t n) { raw.truncate(n); }
};

}  // namespace ecma
