// Node kinds and typed payloads, all generated from node_kinds.def.
//
// Each kind gets a payload struct node::<Kind> whose encode()/decode() place
// and read the fields exactly where the .def says; each fixed extra_data
// block gets node::<Kind>Block with push/read helpers. Compile-time checks
// make sure the kind numbers run 0..175 without gaps and that no two fields
// of one payload or block share a byte. Kind-level queries (name, statement
// category, expression class) are 256-entry tables so that any kind byte,
// even a corrupt one, is a single read.
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "allocator/fail.h"
#include "ecma_ast/basic.h"
#include "ecma_ast/node_id/extra_data.h"

namespace ecma {

enum class NodeKind : uint8_t {
#define ECMA_NODE(name, number, category, expr) name = number,
#include "ecma_ast/node_kinds.def"
};

inline constexpr uint32_t NODE_KIND_COUNT = 0
#define ECMA_NODE(name, number, category, expr) +1
#include "ecma_ast/node_kinds.def"
    ;
static_assert(NODE_KIND_COUNT == 176);

enum class StatementCategory : uint8_t {
  Other = 0,
  Block,
  Break,
  Continue,
  Debugger,
  DoWhile,
  Empty,
  Expression,
  ForIn,
  ForOf,
  For,
  If,
  Labeled,
  Return,
  Switch,
  Throw,
  Try,
  While,
  With,
  Declaration,
  Import,
  ExportNamed,
  ExportDefault,
  ExportAll,
  TsExportAssignment,
  TsNamespaceExport,
};
static_assert(uint8_t(StatementCategory::TsNamespaceExport) == 25);

// How a kind answers the expression test.
enum class ExprClass : uint8_t { ExprNo = 0, ExprYes = 1, ExprFlag = 2 };

namespace detail {

struct KindRow {
  uint32_t number;
  std::string_view name;
  StatementCategory category;
  ExprClass expr;
};

inline constexpr KindRow kKindRows[] = {
#define ECMA_NODE(name, number, category, expr) \
  {number, #name, StatementCategory::category, ExprClass::expr},
#include "ecma_ast/node_kinds.def"
};

constexpr bool kinds_are_dense() {
  for (uint32_t i = 0; i < NODE_KIND_COUNT; ++i)
    if (kKindRows[i].number != i) return false;
  return true;
}
static_assert(kinds_are_dense(), "node kinds must be numbered 0..175 in order");

inline constexpr std::array<std::string_view, 256> kKindNames = [] {
  std::array<std::string_view, 256> t{};
  for (auto& n : t) n = "<invalid node kind>";
  for (uint32_t i = 0; i < NODE_KIND_COUNT; ++i) t[i] = kKindRows[i].name;
  return t;
}();

inline constexpr std::array<StatementCategory, 256> kCategories = [] {
  std::array<StatementCategory, 256> t{};
  for (uint32_t i = 0; i < NODE_KIND_COUNT; ++i) t[i] = kKindRows[i].category;
  return t;
}();

inline constexpr std::array<ExprClass, 256> kExprClasses = [] {
  std::array<ExprClass, 256> t{};
  for (uint32_t i = 0; i < NODE_KIND_COUNT; ++i) t[i] = kKindRows[i].expr;
  return t;
}();

}  // namespace detail

inline constexpr std::string_view node_kind_name(NodeKind k) { return detail::kKindNames[uint8_t(k)]; }
inline constexpr StatementCategory statement_category_of(NodeKind k) { return detail::kCategories[uint8_t(k)]; }
inline constexpr ExprClass expr_class_of(NodeKind k) { return detail::kExprClasses[uint8_t(k)]; }

// Kind ranges. The numbering is fixed by the output format; these ranges
// are contiguous in it, which the asserts pin down.
inline constexpr bool kind_in(NodeKind k, NodeKind first, NodeKind last) {
  return unsigned(uint8_t(k) - uint8_t(first)) <= unsigned(uint8_t(last) - uint8_t(first));
}
static_assert(uint8_t(NodeKind::StringLiteral) == 3 && uint8_t(NodeKind::RegExpLiteral) == 8);
static_assert(uint8_t(NodeKind::IdentifierReference) == 11 && uint8_t(NodeKind::LabelIdentifier) == 15);
static_assert(uint8_t(NodeKind::TsFunction) == 87 && uint8_t(NodeKind::TsIndexSignatureParameter) == 160);
static_assert(uint8_t(NodeKind::TsAnyKeyword) == 90 && uint8_t(NodeKind::TsIntrinsicKeyword) == 102);
static_assert(uint8_t(NodeKind::JsxElement) == 161 && uint8_t(NodeKind::JsxSpreadChild) == 175);
// StringLiteral, NumericLiteral, BigIntLiteral, BooleanLiteral, NullLiteral, RegExpLiteral.
inline constexpr bool is_literal_kind(NodeKind k) { return kind_in(k, NodeKind::StringLiteral, NodeKind::RegExpLiteral); }
// IdentifierReference, PrivateIdentifier, BindingIdentifier, IdentifierName, LabelIdentifier.
inline constexpr bool is_identifier_kind(NodeKind k) {
  return kind_in(k, NodeKind::IdentifierReference, NodeKind::LabelIdentifier);
}
inline constexpr bool is_typescript_kind(NodeKind k) {
  return kind_in(k, NodeKind::TsFunction, NodeKind::TsIndexSignatureParameter);
}
// The keyword types `any` .. `intrinsic` (TsThisType excluded).
inline constexpr bool is_ts_keyword_type_kind(NodeKind k) {
  return kind_in(k, NodeKind::TsAnyKeyword, NodeKind::TsIntrinsicKeyword);
}
inline constexpr bool is_jsx_kind(NodeKind k) { return kind_in(k, NodeKind::JsxElement, NodeKind::JsxSpreadChild); }

// Writes the kind's name into out (at most cap bytes, no terminator) and
// returns the number of bytes the full name needs.
size_t write_node_kind_name(NodeKind k, char* out, size_t cap);

// ---- payload structs --------------------------------------------------------

namespace node {

#define ECMA_XBLOCK(name, words) struct name;
#include "ecma_ast/node_kinds.def"

#define ECMA_NODE(name, number, category, expr) \
  struct name {                                 \
    static constexpr NodeKind KIND = NodeKind::name;
#define ECMA_ID(f, p) NodeId f = NO_NODE;
#define ECMA_LIST(f, p) ListRange f{};
#define ECMA_TEXT(f, p) StringRef f{};
#define ECMA_BLOCK(f, p, B) \
  using Block = B;          \
  ExtraDataIndex f = 0;
#define ECMA_WORD(f, p) uint32_t f = 0;
#define ECMA_F64(f, p) double f = 0;
#define ECMA_BYTE(f, p) uint8_t f = 0;
#define ECMA_FLAG(f, p) bool f = false;
#define ECMA_END(name)                 \
  constexpr NodeData encode() const;   \
  static constexpr name decode(const NodeData& d); \
  };
#define ECMA_XBLOCK(name, words) \
  struct name {                  \
    static constexpr uint32_t WORDS = words;
#define ECMA_XID(f, p) NodeId f = NO_NODE;
#define ECMA_XLIST(f, p) ListRange f{};
#define ECMA_XTEXT(f, p) StringRef f{};
#define ECMA_XWORD(f, p) uint32_t f = 0;
#define ECMA_XEND(name)                                              \
  constexpr void encode(uint32_t* out) const;                        \
  static constexpr name decode(const uint32_t* in);                  \
  /* Appends the block to extra_data; returns its first index. */    \
  ExtraDataIndex push(ExtraData& extra) const;                       \
  /* Reads the block starting at `at`; it must lie in extra_data. */ \
  static name read(const ExtraData& extra, ExtraDataIndex at);       \
  /* Calls f(id) for each present child id, lists expanded. */       \
  template <class F>                                                 \
  void for_each_child(const ExtraData& extra, F& f) const;           \
  };
#include "ecma_ast/node_kinds.def"

// encode
#define ECMA_NODE(name, number, category, expr) \
  constexpr NodeData name::encode() const {     \
    NodeData d{};
#define ECMA_ID(f, p) d.w[p] = f;
#define ECMA_LIST(f, p) d.w[p] = f.start, d.w[(p) + 1] = f.end;
#define ECMA_TEXT(f, p) d.w[p] = f.start, d.w[(p) + 1] = f.end;
#define ECMA_BLOCK(f, p, B) d.w[p] = f;
#define ECMA_WORD(f, p) d.w[p] = f;
// At run time the double is copied as one 8-byte word: split into two halves,
// GCC rebuilds the record in a vector register by shuffles.
#define ECMA_F64(f, p)                                                                                       \
  if (std::is_constant_evaluated())                                                                         \
    d.w[p] = uint32_t(std::bit_cast<uint64_t>(f)), d.w[(p) + 1] = uint32_t(std::bit_cast<uint64_t>(f) >> 32); \
  else                                                                                                      \
    std::memcpy(&d.w[p], &f, 8);
#define ECMA_BYTE(f, p) d.w[(p) / 4] |= uint32_t(f) << ((p) % 4 * 8);
#define ECMA_FLAG(f, p) d.w[(p) / 4] |= uint32_t(f ? 1 : 0) << ((p) % 4 * 8);
#define ECMA_END(name) \
  return d;            \
  }
#define ECMA_XBLOCK(name, words) constexpr void name::encode(uint32_t* out) const {
#define ECMA_XID(f, p) out[p] = f;
#define ECMA_XLIST(f, p) out[p] = f.start, out[(p) + 1] = f.end;
#define ECMA_XTEXT(f, p) out[p] = f.start, out[(p) + 1] = f.end;
#define ECMA_XWORD(f, p) out[p] = f;
#define ECMA_XEND(name) (void)out; }
#include "ecma_ast/node_kinds.def"

// decode
#define ECMA_NODE(name, number, category, expr)          \
  constexpr name name::decode(const NodeData& d) {       \
    name r{};
#define ECMA_ID(f, p) r.f = d.w[p];
#define ECMA_LIST(f, p) r.f = ListRange{d.w[p], d.w[(p) + 1]};
#define ECMA_TEXT(f, p) r.f = StringRef{d.w[p], d.w[(p) + 1]};
#define ECMA_BLOCK(f, p, B) r.f = d.w[p];
#define ECMA_WORD(f, p) r.f = d.w[p];
#define ECMA_F64(f, p) r.f = std::bit_cast<double>(uint64_t(d.w[p]) | (uint64_t(d.w[(p) + 1]) << 32));
#define ECMA_BYTE(f, p) r.f = d.b(p);
#define ECMA_FLAG(f, p) r.f = d.b(p) != 0;
#define ECMA_END(name) \
  (void)d;             \
  return r;            \
  }
#define ECMA_XBLOCK(name, words)                        \
  constexpr name name::decode(const uint32_t* in) {     \
    name r{};
#define ECMA_XID(f, p) r.f = in[p];
#define ECMA_XLIST(f, p) r.f = ListRange{in[p], in[(p) + 1]};
#define ECMA_XTEXT(f, p) r.f = StringRef{in[p], in[(p) + 1]};
#define ECMA_XWORD(f, p) r.f = in[p];
#define ECMA_XEND(name) \
  (void)in;             \
  return r;             \
  }
#include "ecma_ast/node_kinds.def"

// Layout checks: every field inside the payload (or block), no shared bytes.
// A block must also cover all of its words: push() writes only the fields,
// so an uncovered word would reach extra_data uninitialised.
namespace detail {
struct ByteUse {
  uint64_t used = 0;
  uint32_t limit;
  bool ok = true;
  constexpr void take(uint32_t first, uint32_t count) {
    if (first + count > limit) ok = false;
    for (uint32_t i = first; i < first + count && i < 64; ++i) {
      if (used & (uint64_t(1) << i)) ok = false;
      used |= uint64_t(1) << i;
    }
  }
};
}  // namespace detail

#define ECMA_NODE(name, number, category, expr) \
  static_assert([] {                            \
    detail::ByteUse u{0, 16};
#define ECMA_ID(f, p) u.take((p) * 4, 4);
#define ECMA_LIST(f, p) u.take((p) * 4, 8);
#define ECMA_TEXT(f, p) u.take((p) * 4, 8);
#define ECMA_BLOCK(f, p, B) u.take((p) * 4, 4);
#define ECMA_WORD(f, p) u.take((p) * 4, 4);
#define ECMA_F64(f, p) u.take((p) * 4, 8);
#define ECMA_BYTE(f, p) u.take(p, 1);
#define ECMA_FLAG(f, p) u.take(p, 1);
#define ECMA_END(name) \
  return u.ok;         \
  }(), "payload fields of " #name " overlap or overflow");
#define ECMA_XBLOCK(name, words) \
  static_assert([] {             \
    detail::ByteUse u{0, (words) * 4};
#define ECMA_XID(f, p) u.take((p) * 4, 4);
#define ECMA_XLIST(f, p) u.take((p) * 4, 8);
#define ECMA_XTEXT(f, p) u.take((p) * 4, 8);
#define ECMA_XWORD(f, p) u.take((p) * 4, 4);
#define ECMA_XEND(name) \
  return u.ok && u.used == (uint64_t(1) << u.limit) - 1; \
  }(), "block fields of " #name " overlap, overflow or leave a word unwritten");
#include "ecma_ast/node_kinds.def"

// Blocks: push and checked read.
#define ECMA_XBLOCK(name, words)                                           \
  inline ExtraDataIndex name::push(ExtraData& extra) const {               \
    extra.reserve(WORDS);                                                  \
    ExtraDataIndex at = extra.len;                                         \
    encode(extra.data + at);                                               \
    extra.len += WORDS;                                                    \
    return at;                                                             \
  }                                                                        \
  inline name name::read(const ExtraData& extra, ExtraDataIndex at) {      \
    if (uint64_t(at) + WORDS > extra.len) [[unlikely]]                     \
      fatal("index out of bounds");                                        \
    return decode(extra.data + at);                                        \
  }
#include "ecma_ast/node_kinds.def"

}  // namespace node

// The kind a payload struct belongs to.
template <class T>
concept NodePayload = requires(const T& t, const NodeData& d) {
  { T::KIND } -> std::convertible_to<NodeKind>;
  { t.encode() } -> std::same_as<NodeData>;
  { T::decode(d) } -> std::same_as<T>;
};

}  // namespace ecma
