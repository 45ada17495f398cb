// Growth of the node store and the kind-name writer.
//
// The three arrays move together into one new block: spans first, kinds
// right after, payloads at the next multiple of 8, so the block is
// cap x 25 bytes rounded up to 8. The old block stays abandoned in the arena.
#include "ecma_ast/node_store.h"

#include <cstring>

namespace ecma {

void NodeStore::reserve_nodes(uint64_t required) {
  if (required > 0xFFFFFFFFull) throw_limit("capacity exceeds index type range");
  if (required <= cap) return;
  uint64_t new_cap = cap == 0 ? (required > 4 ? required : 4) : (required > uint64_t(cap) * 2 ? required : uint64_t(cap) * 2);
  grow_to_capacity(new_cap);
}

void NodeStore::grow_to_capacity(uint64_t new_cap) {
  if (new_cap > 0xFFFFFFFFull) new_cap = 0xFFFFFFFFull;
  if (new_cap <= cap) return;
  if (!arena) [[unlikely]]
    fatal("assertion failed: node store used without an arena");

  uint64_t kinds_offset = new_cap * 8;
  uint64_t data_offset = (new_cap * 9 + 7) & ~uint64_t(7);
  // In a store of several huge pages the kinds and the payloads start on a
  // huge-page boundary: the columns fill from their starts, and on huge pages
  // a column that began in the page holding the end of the previous one's
  // unused room made that whole page resident (typescript.js: 2 MiB). The
  // padding is address space only.
  constexpr uint64_t huge = Arena::kHugeBlock;
  const bool aligned = new_cap * 25 >= 4 * huge;
  uint64_t bytes = data_offset + new_cap * 16 + (aligned ? 2 * huge : 0);
  char* block = static_cast<char*>(arena->alloc(size_t(bytes), 8));
  if (aligned) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(block);
    auto page_start = [&](uint64_t offset) { return ((at + offset + huge - 1) & ~(huge - 1)) - at; };
    kinds_offset = page_start(kinds_offset);
    data_offset = page_start(kinds_offset + new_cap);
  }
  Span* new_spans = reinterpret_cast<Span*>(block);
  NodeKind* new_kinds = reinterpret_cast<NodeKind*>(block + kinds_offset);
  NodeData* new_data = reinterpret_cast<NodeData*>(block + data_offset);
  if (len) {
    std::memcpy(static_cast<void*>(new_spans), spans, size_t(len) * sizeof(Span));
    std::memcpy(static_cast<void*>(new_kinds), kinds, size_t(len));
    std::memcpy(static_cast<void*>(new_data), data, size_t(len) * sizeof(NodeData));
  }
  spans = new_spans;
  kinds = new_kinds;
  data = new_data;
  cap = uint32_t(new_cap);
}

size_t write_node_kind_name(NodeKind k, char* out, size_t cap) {
  std::string_view n = node_kind_name(k);
  size_t m = n.size() < cap ? n.size() : cap;
  if (m) std::memcpy(out, n.data(), m);
  return n.size();
}

}  // namespace ecma
