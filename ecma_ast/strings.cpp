// Interning, resolution and the node text queries of the string pool.
#include "ecma_ast/strings.h"

#include <cstring>

#include "allocator/fail.h"
#include "ecma_ast/ast.h"

namespace ecma {

// Copies decoded texts into the pool and turns references back into bytes, on which the node text
// comparisons build. Interning appends after the bytes already in `extra`, and resolving picks the
// source or `extra` by comparing the start with `source_len`. With a source of 100 bytes and 5 in
// `extra`, a new "abc" gets {105, 108}, which resolves to `extra` bytes 5 to 8. Both limit checks
// and the duplicate lookup run before anything is written, so a refused text leaves the pool
// unchanged.
StringRef string_pool_intern(StringPool& pool, std::string_view bytes) {
  if (bytes.empty()) return {0, 0};
  if (const StringRef* known = pool.dedup.find_value(bytes)) return *known;
  uint64_t start = pool.source_len + uint64_t(pool.extra.len);
  if (start < pool.source_len) [[unlikely]]
    throw_limit("string pool offset overflow");
  uint64_t end = start + uint64_t(bytes.size());
  if (end < start) [[unlikely]]
    throw_limit("string pool offset overflow");
  if (end > 0xFFFFFFFFull) [[unlikely]]
    throw_limit("string pool exceeds u32 range");

  uint32_t n = uint32_t(bytes.size());
  pool.extra.reserve(n);
  std::memcpy(pool.extra.data + pool.extra.len, bytes.data(), n);
  pool.extra.len += n;

  char* key = static_cast<char*>(pool.arena->alloc(n, 1));
  std::memcpy(key, bytes.data(), n);
  StringRef ref{uint32_t(start), uint32_t(end)};
  pool.dedup.emplace(std::string_view(key, n), ref);
  return ref;
}

std::string_view string_pool_resolve(const StringPool& pool, uint32_t start, uint32_t end) {
  // Equal ends give an empty view before any range check, so {0, 0} resolves even when the source
  // is empty.
  if (start == end) return {};
  if (start < pool.source_len) {
    // A source range past the source would read outside the buffer.
    if (end < start || end > pool.source_len) [[unlikely]]
      fatal("assertion failed: start <= end && end <= self.extra.len()");
    return {pool.source + start, size_t(end - start)};
  }
  uint32_t a = start - uint32_t(pool.source_len);
  // If `end` lies below `source_len` this wraps to a huge value, which the check below rejects.
  uint32_t b = end - uint32_t(pool.source_len);
  if (a > b || b > pool.extra.len) [[unlikely]]
    fatal("assertion failed: start <= end && end <= self.extra.len()");
  return {reinterpret_cast<const char*>(pool.extra.data) + a, size_t(b - a)};
}

std::string_view node_string(const NodeStore& nodes, const StringPool& pool, NodeId id) {
  NodeKind k = nodes.kind(id);
  if (k != NodeKind::StringLiteral && k != NodeKind::IdentifierReference && k != NodeKind::IdentifierName) return {};
  const NodeData& d = nodes.payload_unchecked(id);
  return string_pool_resolve(pool, d.w[0], d.w[1]);
}

std::string_view node_string(const Ast& ast, NodeId id) { return node_string(ast.nodes, ast.strings, id); }

// The kinds are not checked here: the caller must pass nodes whose w0 and w1 hold a string
// reference.
bool node_strings_equal(const NodeStore& nodes, const StringPool& pool, NodeId a, NodeId b) {
  const NodeData& da = nodes.payload(a);
  const NodeData& db = nodes.payload(b);
  return string_pool_resolve(pool, da.w[0], da.w[1]) == string_pool_resolve(pool, db.w[0], db.w[1]);
}

bool node_strings_equal(const Ast& ast, NodeId a, NodeId b) { return node_strings_equal(ast.nodes, ast.strings, a, b); }

namespace {

// A lone surrogate in WTF-8 is ED followed by A0..BF.
bool has_lone_surrogate(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    unsigned char c = p[i];
    // ED also leads ordinary characters, so the second byte decides: ED 9F BF (U+D7FF) is stepped
    // over, ED A0 80 (U+D800) is reported.
    if (c == 0xED) {
      if (n - i < 3) return false;
      if (p[i + 1] >= 0xA0 && p[i + 1] <= 0xBF) return true;
      i += 3;
    } else if (c < 0x80) {
      i += 1;
    } else if (c < 0xE0) {
      i += 2;
    } else if (c < 0xF0) {
      i += 3;
    } else {
      i += 4;
    }
  }
  return false;
}

}  // namespace

TextMatch node_text_equals(const NodeStore& nodes, const StringPool& pool, NodeId id, std::string_view bytes) {
  NodeKind k = nodes.kind(id);
  if (k != NodeKind::StringLiteral && k != NodeKind::IdentifierName) return {};
  const NodeData& d = nodes.payload_unchecked(id);
  std::string_view text = string_pool_resolve(pool, d.w[0], d.w[1]);
  // Equal sizes are required first, so the memcmp below stays inside both texts; an empty text
  // never matches, even against empty `bytes`.
  if (text.empty() || text.size() != bytes.size()) return {};
  if (k == NodeKind::StringLiteral && has_lone_surrogate(text)) return {};
  if (std::memcmp(text.data(), bytes.data(), text.size()) != 0) return {};
  return {true, nodes.span_unchecked(id)};
}

std::string_view source_slice(std::string_view source, uint32_t start, uint32_t end) {
  // The size test comes first so that an index at the end is accepted without reading a byte
  // there.
  auto boundary = [&](uint32_t i) {
    return i == source.size() || (static_cast<unsigned char>(source[i]) & 0xC0) != 0x80;
  };
  // The range tests must precede the boundary calls, which index the source.
  if (start > end || end > source.size() || !boundary(start) || !boundary(end)) [[unlikely]]
    fatal("assertion failed: source slice on character boundaries");
  return source.substr(start, end - start);
}

}  // namespace ecma
