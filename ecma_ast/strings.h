// The string pool: texts that differ from the source, interned once.
//
// A StringRef names bytes in one space: the source below source_len, the
// pool's `extra` bytes from source_len up. Texts that stand in the source are
// referenced for free; only decoded texts (escapes, cooked templates) are
// copied into `extra`, once per distinct text, in first-seen order (that
// order reaches the result buffer). The dedup map is keyed by arena copies so
// that growing `extra` never moves a key. Texts are WTF-8: a lone surrogate
// is kept as its three-byte form.
#pragma once

#include <tsl/robin_map.h>

#include <cstdint>
#include <functional>
#include <string_view>

#include "allocator/hash.h"
#include "allocator/heap.h"
#include "allocator/vec/raw_vec.h"
#include "ecma_ast/basic.h"
#include "ecma_ast/lazy_table.h"

namespace ecma {

struct NodeStore;
struct Ast;

using StringDedupMap = tsl::robin_map<std::string_view, StringRef, BytesHash, std::equal_to<std::string_view>,
                                      HeapAllocator<std::pair<std::string_view, StringRef>>>;

struct StringPool {
  Arena* arena = nullptr;
  const char* source = nullptr;
  uint64_t source_len = 0;
  ArenaVec<uint8_t> extra;
  LazyTable<StringDedupMap> dedup;  // built at the first decoded text

  static StringPool make(Arena& a, const char* src, uint64_t len) {
    StringPool p;
    p.arena = &a;
    p.source = src;
    p.source_len = len;
    p.extra = ArenaVec<uint8_t>::make(a);
    return p;
  }
  static StringPool make(Arena& a, std::string_view src) { return make(a, src.data(), src.size()); }

  std::string_view source_text() const { return {source, size_t(source_len)}; }
  std::string_view extra_bytes() const {
    return {extra.len ? reinterpret_cast<const char*>(extra.data) : "", extra.len};
  }
};

// Interns `bytes` and returns its reference; "" gives {0, 0}.
StringRef string_pool_intern(StringPool& pool, std::string_view bytes);

// The bytes a reference names.
std::string_view string_pool_resolve(const StringPool& pool, uint32_t start, uint32_t end);
inline std::string_view string_pool_resolve(const StringPool& pool, StringRef r) {
  return string_pool_resolve(pool, r.start, r.end);
}

// Text of a StringLiteral, IdentifierReference or IdentifierName node (w0,
// w1); empty for every other kind.
std::string_view node_string(const NodeStore& nodes, const StringPool& pool, NodeId id);
std::string_view node_string(const Ast& ast, NodeId id);

// Whether the StringRefs in w0, w1 of two nodes spell the same text.
bool node_strings_equal(const NodeStore& nodes, const StringPool& pool, NodeId a, NodeId b);
bool node_strings_equal(const Ast& ast, NodeId a, NodeId b);

struct TextMatch {
  bool matches = false;
  Span span{};  // the node's span when it matches
};

// Whether a StringLiteral (without lone surrogates) or IdentifierName node
// spells the given non-empty text.
TextMatch node_text_equals(const NodeStore& nodes, const StringPool& pool, NodeId id, std::string_view bytes);

// The source bytes [start, end); both ends must be character boundaries.
std::string_view source_slice(std::string_view source, uint32_t start, uint32_t end);

}  // namespace ecma
