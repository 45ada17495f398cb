// Test helpers for classes, decorators, modules and JSX: a tree dump that
// also follows the fixed extra_data blocks (where most of these nodes keep
// their children), and a table runner over it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/parser/core_helpers.h"

namespace ecma::test {

inline void dump_deep(const Parsed& r, NodeId id, std::string& out);

inline void dump_deep_list(const Parsed& r, ListRange range, std::string& out) {
  out += "[";
  bool first = true;
  for (NodeId c : r.list(range)) {
    if (!first) out += " ";
    first = false;
    dump_deep(r, c, out);
  }
  out += "]";
}

// One overload per block type: " field=child ..." for the block's words.
#define ECMA_XBLOCK(name, words)                                                           \
  inline void dump_block(const Parsed& r, const node::name*, uint32_t at, std::string& out) { \
    const uint32_t* in = r.ast().extra_data.data + at;                                     \
    (void)in;                                                                              \
    (void)r;
#define ECMA_XID(f, p)          \
  if (in[p] != NO_NODE) {       \
    out += " " #f "=";          \
    dump_deep(r, in[p], out);   \
  }
#define ECMA_XLIST(f, p)                                  \
  if (in[p] != in[(p) + 1] || in[p] != 0) {               \
    out += " " #f "=";                                    \
    dump_deep_list(r, ListRange{in[p], in[(p) + 1]}, out); \
  }
#define ECMA_XWORD(f, p) \
  if (in[p]) out += " " #f "=" + std::to_string(in[p]);
#define ECMA_XTEXT(f, p)                            \
  out += " " #f "='";                               \
  out += r.text(StringRef{in[p], in[(p) + 1]});     \
  out += "'";
#define ECMA_XEND(name) }
#include "ecma_ast/node_kinds.def"

// "(Kind child ...)" as in dump_node, with fixed blocks shown as "{...}".
inline void dump_deep(const Parsed& r, NodeId id, std::string& out) {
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
  dump_deep(r, d.w[p], out);
#define ECMA_LIST(f, p) \
  out += " ";           \
  dump_deep_list(r, ListRange{d.w[p], d.w[(p) + 1]}, out);
#define ECMA_TEXT(f, p)                            \
  out += " '";                                     \
  out += r.text(StringRef{d.w[p], d.w[(p) + 1]});  \
  out += "'";
#define ECMA_BYTE(f, p) \
  if (d.b(p)) out += " " #f "=" + std::to_string(d.b(p));
#define ECMA_FLAG(f, p) \
  if (d.b(p)) out += " :" #f;
#define ECMA_BLOCK(f, p, B)                                   \
  out += " {";                                                \
  dump_block(r, static_cast<const node::B*>(nullptr), d.w[p], out); \
  out += "}";
#define ECMA_END(name) \
  break;               \
  }
#include "ecma_ast/node_kinds.def"
    default:
      break;
  }
  out += ")";
}

inline std::string dump_deep(const Parsed& r, NodeId id) {
  std::string s;
  dump_deep(r, id, s);
  return s;
}

inline std::string dump_deep_statements(const Parsed& r) {
  std::string s;
  for (NodeId id : r.statements()) {
    if (!s.empty()) s += "\n";
    dump_deep(r, id, s);
  }
  return s;
}

inline const std::string ANY = "*";

struct ModuleCase {
  const char* source;
  std::string tree;                   // dump_deep_statements; ANY: not checked
  std::vector<std::string> messages;  // in sorted order
  Options options = {};
};

inline void check_case(const ModuleCase& c) {
  Parsed r = parse(c.source, c.options);
  SCOPED_TRACE(c.source);
  if (c.tree != ANY) {
    EXPECT_EQ(dump_deep_statements(r), c.tree);
  }
  EXPECT_EQ(r.messages(), c.messages);
}

inline const Options kModuleScript{SourceType::Script};
inline const Options kModuleTs{SourceType::Module, Lang::Ts};
inline const Options kModuleJsx{SourceType::Module, Lang::Jsx};
inline const Options kModuleTsx{SourceType::Module, Lang::Tsx};

}  // namespace ecma::test
