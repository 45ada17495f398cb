// Test helpers for the parser core: one call parses a source the way the
// parse driver does (goal bytes, pre-sizing, priming, program, finish) and
// keeps the arena alive with the result.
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

// A compact picture of a subtree: "(Kind child ...)", names and texts in
// quotes, lists in brackets, set flags as :name and non-zero bytes as
// name=value. Fixed blocks are not followed.
inline void dump_node(const Parsed& r, NodeId id, std::string& out) {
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
  dump_node(r, d.w[p], out);
#define ECMA_LIST(f, p)                                        \
  out += " [";                                                 \
  {                                                            \
    bool first = true;                                         \
    for (NodeId c : r.list(ListRange{d.w[p], d.w[(p) + 1]})) { \
      if (!first) out += " ";                                  \
      first = false;                                           \
      dump_node(r, c, out);                                    \
    }                                                          \
  }                                                            \
  out += "]";
#define ECMA_TEXT(f, p) \
  out += " '";          \
  out += r.text(StringRef{d.w[p], d.w[(p) + 1]});  \
  out += "'";
#define ECMA_BYTE(f, p) \
  if (d.b(p)) out += " " #f "=" + std::to_string(d.b(p));
#define ECMA_FLAG(f, p) \
  if (d.b(p)) out += " :" #f;
#define ECMA_END(name) \
  break;               \
  }
#include "ecma_ast/node_kinds.def"
    default:
      break;
  }
  out += ")";
}

inline std::string dump(const Parsed& r, NodeId id) {
  std::string s;
  dump_node(r, id, s);
  return s;
}

// Every top-level statement, one dump each, joined by newlines.
inline std::string dump_statements(const Parsed& r) {
  std::string s;
  for (NodeId id : r.statements()) {
    if (!s.empty()) s += "\n";
    dump_node(r, id, s);
  }
  return s;
}

struct Options {
  SourceType source_type = SourceType::Module;
  Lang lang = Lang::Js;
  bool preserve_parens = true;
  bool collect_comments = true;
};

inline ParseGoal goal_for(SourceType st) {
  switch (st) {
    case SourceType::Module: return ParseGoal::Module;
    case SourceType::Script: return ParseGoal::Script;
    case SourceType::CommonJs: return ParseGoal::CommonJs;
    case SourceType::Unambiguous: return ParseGoal::UnambiguousModule;
  }
  return ParseGoal::Module;
}

inline Parser primed_parser(Arena& arena, const std::string& src, const Options& o) {
  Parser p = new_parser(arena, reinterpret_cast<const uint8_t*>(src.data()), src.size(),
                        ParserConfig::make(o.preserve_parens, o.collect_comments, o.source_type, o.lang));
  reserve_for_source(p);
  prime_parser(p);
  set_parser_goal(p, goal_for(o.source_type));
  return p;
}

inline bool has_syntax_diagnostic(const Parser& p) {
  for (const ParserDiagnostic& d : p.diagnostics)
    if (d.cls == DiagnosticClass::Syntax) return true;
  return false;
}

// The driver's choice for an unambiguous source, as the parser's contract
// describes it.
inline Parsed parse(std::string_view source, Options o = {}) {
  Parsed r;
  r.arena = std::make_unique<Arena>();
  r.source = std::string(source);
  Parser p = primed_parser(*r.arena, r.source, o);
  if (o.source_type != SourceType::Unambiguous) {
    r.parts = parse_program(p);
    r.out = finish_parse(std::move(p), r.parts);
    return r;
  }
  Parser module_attempt = p;
  ProgramParts mparts = parse_program(module_attempt);
  auto label = [](const Parser& a) {
    EvidenceState s = a.source_type_evidence.state;
    return (s == EvidenceState::ReturnSeen || s == EvidenceState::NewTargetSeen) ? SourceType::CommonJs
                                                                                 : SourceType::Script;
  };
  if (module_attempt.source_type_evidence.state == EvidenceState::ModuleSyntaxSeen) {
    r.parts = mparts;
    r.out = finish_parse(std::move(module_attempt), mparts);
    return r;
  }
  if (!(module_attempt.source_type_evidence.flags & SourceTypeEvidence::AMBIGUOUS_TOP_LEVEL_AWAIT) &&
      !has_syntax_diagnostic(module_attempt)) {
    relabel_attempt(module_attempt, label(module_attempt));
    r.parts = mparts;
    r.out = finish_parse(std::move(module_attempt), mparts);
    return r;
  }
  ScriptAttempt script = reparse_as_script(module_attempt);
  if (!script.program.ok || has_syntax_diagnostic(script.parser) ||
      script.parser.source_type_evidence.state == EvidenceState::ModuleSyntaxSeen) {
    r.parts = mparts;
    r.out = finish_parse(std::move(module_attempt), mparts);
    return r;
  }
  relabel_attempt(script.parser, label(script.parser));
  r.parts = script.program;
  r.out = finish_parse(std::move(script.parser), script.program);
  return r;
}

inline Parsed parse_script(std::string_view source) { return parse(source, Options{SourceType::Script}); }
inline Parsed parse_ts(std::string_view source) { return parse(source, Options{SourceType::Module, Lang::Ts}); }

}  // namespace ecma::test
