// Test helpers shared by every parser test: one call parses a source the way
// the parse driver does (same configuration, same choice between the attempts
// of an unambiguous source) and keeps the arena alive with the result, and
// one tree dump renders what was built, with or without the fixed
// extra_data blocks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ecma_parser/parser/parser.h"

namespace ecma::test {

struct Parsed {
  std::unique_ptr<Arena> arena;
  std::string source;
  ParseOutput out;
  ProgramParts parts;
  KeptAttempt kept = KeptAttempt::Fixed;

  const Ast& ast() const { return out.ast; }
  const NodeStore& nodes() const { return out.ast.nodes; }
  NodeKind kind(NodeId id) const { return out.ast.nodes.kind(id); }
  Span span(NodeId id) const { return out.ast.nodes.span(id); }
  template <class T>
  T get(NodeId id) const {
    return out.ast.nodes.get<T>(id);
  }
  std::span<const NodeId> list(ListRange r) const { return list_view(out.ast.extra_data, r); }
  node::Program program() const { return get<node::Program>(out.ast.root_id()); }
  std::span<const NodeId> statements() const {
    auto block = node::ProgramBlock::read(out.ast.extra_data, program().block);
    return list(block.statements);
  }
  std::span<const NodeId> directives() const { return list(program().directives); }
  NodeId statement(size_t i) const { return statements()[i]; }
  std::string_view text(Span s) const { return std::string_view(source).substr(s.start, s.end - s.start); }
  std::string_view text(StringRef r) const { return string_pool_resolve(out.ast.strings, r); }
  size_t diagnostic_count() const { return out.diagnostics.size(); }
  std::string message(size_t i) const { return std::string(out.diagnostics[i].message.view()); }
  std::string help(size_t i) const { return std::string(out.diagnostics[i].help.view()); }
  Span diagnostic_span(size_t i) const { return Span{out.diagnostics[i].start, out.diagnostics[i].end}; }
  std::vector<std::string> messages() const {
    std::vector<std::string> m;
    for (const Diagnostic& d : out.diagnostics) m.emplace_back(d.message.view());
    return m;
  }
};

struct Options {
  SourceType source_type = SourceType::Module;
  Lang lang = Lang::Js;
  bool preserve_parens = true;
  bool collect_comments = true;
};

// A parser over `src` as the driver builds one: configured, pre-sized and
// primed, with no goal set yet.
inline Parser configured_parser(Arena& arena, const std::string& src, const Options& o) {
  Parser p = new_parser(arena, reinterpret_cast<const uint8_t*>(src.data()), src.size(),
                        ParserConfig::make(o.preserve_parens, o.collect_comments, o.source_type, o.lang));
  reserve_for_source(p);
  prime_parser(p);
  return p;
}

// Parses into `r` in place. The tree points into `r.source`, whose bytes
// live inside the string object for a short source: a Parsed must not be
// moved once filled when something keeps referring to its tree.
inline void parse_into(Parsed& r, std::string_view source, Options o = {}) {
  r.arena = std::make_unique<Arena>();
  r.source = std::string(source);
  Parser primary = configured_parser(*r.arena, r.source, o);
  ChosenAttempt chosen = parse_for_source_type(primary);
  r.parts = chosen.program;
  r.kept = chosen.kept;
  r.out = finish_parse(std::move(chosen.parser), chosen.program);
}

inline Parsed parse(std::string_view source, Options o = {}) {
  Parsed r;
  parse_into(r, source, o);
  return r;
}

// Sources for nesting tests: `s` n times, and n openings around `inner`
// followed by n closings.
inline std::string repeat(std::string_view s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

inline std::string nested(std::string_view open, std::string_view inner, std::string_view close, size_t n) {
  return repeat(open, n) + std::string(inner) + repeat(close, n);
}

// ---- Tree dump ----------------------------------------------------------------
//
// A compact picture of a subtree: "(Kind child ...)", names and texts in
// quotes, lists in brackets, set flags as :name and non-zero bytes as
// name=value. The deep form also shows each fixed block as "{ field=child ...}".

enum class Blocks : bool { Skip, Follow };

template <Blocks B>
void dump_tree(const Parsed& r, NodeId id, std::string& out);

template <Blocks B>
void dump_tree_list(const Parsed& r, ListRange range, std::string& out) {
  out += "[";
  bool first = true;
  for (NodeId c : r.list(range)) {
    if (!first) out += " ";
    first = false;
    dump_tree<B>(r, c, out);
  }
  out += "]";
}

// One overload per block type: " field=child ..." for the block's words.
#define ECMA_XBLOCK(name, words)                                                             \
  inline void dump_block(const Parsed& r, const node::name*, uint32_t at, std::string& out) { \
    const uint32_t* in = r.ast().extra_data.data + at;                                       \
    (void)in;                                                                                \
    (void)r;
#define ECMA_XID(f, p)                          \
  if (in[p] != NO_NODE) {                       \
    out += " " #f "=";                          \
    dump_tree<Blocks::Follow>(r, in[p], out);   \
  }
#define ECMA_XLIST(f, p)                                                   \
  if (in[p] != in[(p) + 1] || in[p] != 0) {                                \
    out += " " #f "=";                                                     \
    dump_tree_list<Blocks::Follow>(r, ListRange{in[p], in[(p) + 1]}, out); \
  }
#define ECMA_XWORD(f, p) \
  if (in[p]) out += " " #f "=" + std::to_string(in[p]);
#define ECMA_XTEXT(f, p)                        \
  out += " " #f "='";                           \
  out += r.text(StringRef{in[p], in[(p) + 1]}); \
  out += "'";
#define ECMA_XEND(name) }
#include "ecma_ast/node_kinds.def"

template <Blocks B>
void dump_tree(const Parsed& r, NodeId id, std::string& out) {
  if (id == NO_NODE) {
    out += "_";
    return;
  }
  NodeKind k = r.kind(id);
  const NodeData& d = r.nodes().payload(id);
  out += "(";
  out += node_kind_name(k);
  switch (k) {
#define ECMA_NODE(name, number, category, expr) case NodeKind::name: {
#define ECMA_ID(f, p) \
  out += " ";         \
  dump_tree<B>(r, d.w[p], out);
#define ECMA_LIST(f, p) \
  out += " ";           \
  dump_tree_list<B>(r, ListRange{d.w[p], d.w[(p) + 1]}, out);
#define ECMA_TEXT(f, p)                           \
  out += " '";                                    \
  out += r.text(StringRef{d.w[p], d.w[(p) + 1]}); \
  out += "'";
#define ECMA_BYTE(f, p) \
  if (d.b(p)) out += " " #f "=" + std::to_string(d.b(p));
#define ECMA_FLAG(f, p) \
  if (d.b(p)) out += " :" #f;
#define ECMA_BLOCK(f, p, BlockType)                                             \
  if constexpr (B == Blocks::Follow) {                                          \
    out += " {";                                                                \
    dump_block(r, static_cast<const node::BlockType*>(nullptr), d.w[p], out); \
    out += "}";                                                                 \
  }
#define ECMA_END(name) \
  break;               \
  }
#include "ecma_ast/node_kinds.def"
    default:
      break;
  }
  out += ")";
}

// Every top-level statement, one dump each, joined by newlines.
template <Blocks B>
std::string dump_tree_statements(const Parsed& r) {
  std::string s;
  for (NodeId id : r.statements()) {
    if (!s.empty()) s += "\n";
    dump_tree<B>(r, id, s);
  }
  return s;
}

inline std::string dump(const Parsed& r, NodeId id) {
  std::string s;
  dump_tree<Blocks::Skip>(r, id, s);
  return s;
}

inline std::string dump_deep(const Parsed& r, NodeId id) {
  std::string s;
  dump_tree<Blocks::Follow>(r, id, s);
  return s;
}

inline std::string dump_statements(const Parsed& r) { return dump_tree_statements<Blocks::Skip>(r); }
inline std::string dump_deep_statements(const Parsed& r) { return dump_tree_statements<Blocks::Follow>(r); }

}  // namespace ecma::test
