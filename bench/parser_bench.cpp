// Parse-to-tree throughput over the real-world corpus (scripts/fetch-corpus.sh)
// and a generated JSX corpus.
//
// One measured parse is exactly what the module's parse driver does before it
// writes the result buffer: a fresh arena, new_parser, the store pre-sized
// from the length, the first token, parse_program (module attempt first for
// an unambiguous source, a script re-parse when its evidence asks for it) and
// finish_parse. Comments are collected and parentheses kept, as in the
// default options. The best of several runs counts, so the figures measure
// the parser rather than first-touch page faults.
//
// Real files must parse without a diagnostic: the first one of each file is
// printed with its line and column so that a parser fault can be found.
//
// JSX: no package of the corpus ships .jsx sources, so a React-style corpus
// is generated from a fixed seed (same bytes on every run and machine).
//
// TypeScript speculation: adversarial inputs for the '<' speculation, each at
// two sizes (10,000 and 100,000 units), whose MB/s must stay flat from the
// small to the large size: the memos and the prescan keep the work linear.
//
// Usage: parser_bench [--runs N] [--exact] [--ts] [--semantic] [--serial] [--only WORD] [--dump-jsx FILE] [file ...]
//   --exact: exactly N timed runs per input (for instruction counts);
//   no files: the default groups from build/corpus (or $ECMA_CORPUS_DIR);
//   --semantic also measures parse + semantic analysis of each file (the
//     driver's semantic switch) and prints both figures and their ratio;
//   --serial keeps the analysis on the calling thread (no function bodies
//     handed to the parallel walk's threads);
//   --ts adds the TypeScript declaration files of the corpus;
//   --only keeps the groups, or else the inputs, whose name holds WORD
//   (e.g. "speculation", "x100k");
//   files: each parsed with the source type and language its path implies.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "allocator/arena.h"
#include "ecma_parser/parser/parser.h"
#include "ecma_semantic/parallel_walk.h"
#include "ecma_semantic/semantic.h"
#include "js/path_helpers.h"

namespace fs = std::filesystem;
using namespace ecma;

namespace {

// ---- The measured parse ----------------------------------------------------------------------

using Kept = KeptAttempt;

struct ParseFacts {
  uint32_t nodes = 0;
  uint32_t diagnostics = 0;
  std::string first_message;
  uint32_t first_start = 0;
  SourceType final_type = SourceType::Module;
  Kept kept = Kept::Fixed;
  // Node capacity the store was pre-sized with, and what it ended with: a
  // larger final capacity means the store grew (one copy of every node).
  uint32_t reserved_nodes = 0;
  uint32_t final_capacity = 0;
  size_t arena_bytes = 0;
};

void note_output(ParseOutput&& out, Kept kept, bool semantic, ParseFacts* facts) {
  if (semantic) {
    DiagnosticList sem = run_semantic_analysis(out.ast);
    for (Diagnostic& d : sem) out.diagnostics.push_back(std::move(d));
  }
  if (!facts) return;
  facts->nodes = out.ast.nodes.size();
  facts->final_capacity = out.ast.nodes.cap;
  facts->diagnostics = uint32_t(out.diagnostics.size());
  facts->final_type = out.ast.source_type;
  facts->kept = kept;
  if (!out.diagnostics.empty()) {
    facts->first_message = std::string(out.diagnostics[0].message.view());
    facts->first_start = out.diagnostics[0].start;
  }
}

// The driver's road from bytes to a finished tree; `facts` (when given)
// receives what the bench prints.
void parse_once(std::string_view text, SourceType requested, Lang lang, bool semantic, ParseFacts* facts) {
  const auto* src = reinterpret_cast<const uint8_t*>(text.data());
  Arena arena(first_arena_chunk_bytes(text.size()));
  const ParserConfig config = ParserConfig::make(true, true, requested, lang);
  Parser primary = new_parser(arena, src, text.size(), config);
  reserve_for_source(primary);
  prime_parser(primary);
  if (facts) facts->reserved_nodes = primary.ast.nodes.cap;
  // Reads the arena size on every return path, once the attempts have
  // allocated all they will.
  struct ArenaSize {
    const Arena& arena;
    ParseFacts* facts;
    ~ArenaSize() {
      if (facts) facts->arena_bytes = arena.chunk_bytes();
    }
  } arena_size{arena, facts};

  ChosenAttempt chosen = parse_for_source_type(primary);
  note_output(finish_parse(std::move(chosen.parser), chosen.program), chosen.kept, semantic, facts);
}

// ---- Inputs ----------------------------------------------------------------------------------

struct Input {
  std::string name;
  std::string text;
  SourceType source_type;
  Lang lang;
};

struct Group {
  std::string name;
  std::vector<Input> inputs;
};

using bridge::lang_from_path;
using bridge::source_type_from_path;

bool read_file(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// ---- Generated JSX corpus --------------------------------------------------------------------

// splitmix64: small, fast and the same everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t below(uint32_t n) { return uint32_t(next() % n); }
  bool chance(uint32_t percent) { return below(100) < percent; }
  template <size_t N>
  const char* pick(const char* const (&items)[N]) {
    return items[below(N)];
  }

 private:
  uint64_t s_;
};

class JsxWriter {
 public:
  explicit JsxWriter(uint64_t seed) : rng_(seed) {}

  std::string generate(size_t target_bytes) {
    out_ += "// Generated React-style components (parser benchmark input).\n";
    out_ += "import React, { useState, useEffect, useMemo, useCallback } from \"react\";\n";
    out_ += "import { Card, Icon, Tooltip, Button } from \"./ui.jsx\";\n";
    out_ += "import * as Layout from \"./layout.jsx\";\n\n";
    for (uint32_t n = 0; out_.size() < target_bytes; ++n) {
      if (rng_.chance(25))
        class_component(n);
      else
        function_component(n);
    }
    return std::move(out_);
  }

 private:
  static constexpr const char* kTags[] = {"div", "span", "section", "ul", "li", "p", "a", "button",
                                          "label", "header", "footer", "article", "strong", "em"};
  static constexpr const char* kVoidTags[] = {"img", "input", "br", "hr"};
  static constexpr const char* kComponents[] = {"Card", "Icon", "Tooltip", "Button", "Card.Header",
                                                "Card.Body", "Layout.Row", "Layout.Column"};
  static constexpr const char* kAttrs[] = {"className", "id", "title", "role", "href", "tabIndex",
                                           "aria-label", "data-index", "style", "onClick"};
  static constexpr const char* kWords[] = {"Settings", "Profile", "Open", "Close", "Save", "Cancel",
                                           "Next page", "Previous", "Loading\u2026", "No results",
                                           "Total", "Details", "more &amp; less", "Edit item"};
  static constexpr const char* kHandlers[] = {"Click", "Change", "Submit", "Focus", "Blur", "Hover"};
  static constexpr const char* kNames[] = {"item", "user", "row", "entry", "node", "option"};

  void line(int depth, std::string_view s) {
    out_.append(size_t(depth) * 2, ' ');
    out_ += s;
    out_ += '\n';
  }
  std::string num(uint32_t v) { return std::to_string(v); }

  // An attribute value expression of a simple, frequent form.
  std::string attr_expr(const std::string& name) {
    switch (rng_.below(7)) {
      case 0: return name + ".id";
      case 1: return "props." + std::string(rng_.pick(kNames));
      case 2: return "`" + name + "-${index}`";
      case 3: return "() => onSelect(" + name + ".id)";
      case 4: return "active ? \"on\" : \"off\"";
      case 5: return "{ color: theme.color, padding: " + num(rng_.below(16)) + " }";
      default: return std::string("handle") + rng_.pick(kHandlers);
    }
  }

  std::string attributes(const std::string& name) {
    std::string s;
    uint32_t count = rng_.below(4);
    for (uint32_t i = 0; i < count; ++i) {
      s += ' ';
      const char* a = rng_.pick(kAttrs);
      s += a;
      switch (rng_.below(4)) {
        case 0:
          s += "=\"" + std::string(a) + "-" + num(rng_.below(100)) + "\"";
          break;
        case 1:
          if (std::strcmp(a, "style") != 0) {
            s += "='" + std::string(rng_.pick(kWords)) + "'";
            break;
          }
          [[fallthrough]];
        default:
          s += "={" + attr_expr(name) + "}";
      }
    }
    if (rng_.chance(8)) s += " {...rest}";
    if (rng_.chance(10)) s += " disabled";
    return s;
  }

  void element(int depth, int budget, const std::string& name) {
    const bool component = rng_.chance(30);
    std::string tag = component ? rng_.pick(kComponents) : rng_.pick(kTags);
    std::string attrs = attributes(name);
    if (budget <= 0 || rng_.chance(15)) {
      if (!component && rng_.chance(50)) tag = rng_.pick(kVoidTags);
      line(depth, "<" + tag + attrs + " />");
      return;
    }
    line(depth, "<" + tag + attrs + ">");
    uint32_t children = 1 + rng_.below(4);
    for (uint32_t i = 0; i < children; ++i) child(depth + 1, budget - 1, name);
    line(depth, "</" + tag + ">");
  }

  void child(int depth, int budget, const std::string& name) {
    switch (budget <= 0 ? rng_.below(3) : rng_.below(9)) {
      case 0: line(depth, rng_.pick(kWords)); return;
      case 1: line(depth, "{" + name + "." + rng_.pick(kNames) + "}"); return;
      case 2: line(depth, "{/* " + std::string(rng_.pick(kWords)) + " */}"); return;
      case 3:
        line(depth, "{" + name + ".visible && (");
        element(depth + 1, budget - 1, name);
        line(depth, ")}");
        return;
      case 4:
        line(depth, "{loading ? (");
        element(depth + 1, budget - 2, name);
        line(depth, ") : null}");
        return;
      case 5: {
        std::string inner = rng_.pick(kNames);
        if (inner == name) inner += "2";
        line(depth, "{" + name + ".children.map((" + inner + ", index) => (");
        element(depth + 1, budget - 2, inner);
        line(depth, "))}");
        return;
      }
      case 6:
        line(depth, "<>");
        element(depth + 1, budget - 1, name);
        line(depth, "</>");
        return;
      default: element(depth, budget - 1, name); return;
    }
  }

  void function_component(uint32_t n) {
    const std::string name = rng_.pick(kNames);
    const std::string id = num(n);
    line(0, "export function View" + id + "({ " + name + ", active, loading, onSelect, theme, ...rest }) {");
    line(1, "const [open, setOpen] = useState(" + std::string(rng_.chance(50) ? "false" : "null") + ");");
    line(1, "const index = useMemo(() => " + name + ".children.length * " + num(1 + rng_.below(9)) + ", [" +
                name + "]);");
    line(1, "const toggle = useCallback((event) => {");
    line(2, "event.preventDefault();");
    line(2, "setOpen((value) => !value);");
    line(1, "}, []);");
    if (rng_.chance(50)) {
      line(1, "useEffect(() => {");
      line(2, "if (!open) return undefined;");
      line(2, "const timer = setTimeout(() => onSelect?.(" + name + ".id), " + num(rng_.below(1000)) + ");");
      line(2, "return () => clearTimeout(timer);");
      line(1, "}, [open, " + name + "]);");
    }
    line(1, "if (!" + name + ") return <p className=\"empty\">Nothing here</p>;");
    line(1, "return (");
    element(2, 3 + int(rng_.below(3)), name);
    line(1, ");");
    line(0, "}");
    line(0, "");
  }

  void class_component(uint32_t n) {
    const std::string name = rng_.pick(kNames);
    const std::string id = num(n);
    line(0, "export class Panel" + id + " extends React.Component {");
    line(1, "state = { value: " + num(rng_.below(50)) + ", open: false };");
    line(1, "handleChange = (event) => {");
    line(2, "this.setState({ value: event.target.value });");
    line(1, "};");
    line(1, "render() {");
    line(2, "const { " + name + ", active, loading, onSelect, theme, rest } = this.props;");
    line(2, "const index = this.state.value;");
    line(2, "return (");
    line(3, "<Layout.Row className=\"panel\" onChange={this.handleChange}>");
    line(4, "<input type=\"text\" value={this.state.value} onChange={this.handleChange} />");
    element(4, 2 + int(rng_.below(3)), name);
    line(3, "</Layout.Row>");
    line(2, ");");
    line(1, "}");
    line(0, "}");
    line(0, "");
  }

  Rng rng_;
  std::string out_;
};

constexpr uint64_t kJsxSeed = 0x6a73785f62656e63ull;
constexpr size_t kJsxBytes = 2u << 20;

// ---- TypeScript speculation inputs -----------------------------------------------------------

std::string repeated(std::string_view unit, size_t n) {
  std::string out;
  out.reserve(unit.size() * n);
  for (size_t i = 0; i < n; ++i) out += unit;
  return out;
}

// Each form at `n` units; forms that recurse natively keep their depth fixed
// and repeat instead, so both sizes stay under the stack guard.
std::vector<Input> speculation_inputs(size_t n) {
  const std::string size = n >= 1000 ? std::to_string(n / 1000) + "k" : std::to_string(n);
  auto input = [&](const char* form, std::string text) {
    return Input{std::string(form) + " x" + size, std::move(text), SourceType::Module, Lang::Ts};
  };
  std::vector<Input> v;
  // Comparisons that each look like the start of type arguments.
  v.push_back(input("a<b<c<...", "a" + repeated("<b", n) + ";\n"));
  v.push_back(input("a < b > c ...", "a" + repeated(" < b > c", n) + ";\n"));
  // Type arguments nested inside the arguments of a call (the frame stack).
  v.push_back(input("f<A<A<...>>>()", "f<" + repeated("A<", n) + "T" + repeated(">", n) + ">(x);\n"));
  // Generic calls nested 50 deep, repeated.
  const std::string nested_call = repeated("f<T, U<V>>(", 50) + "x" + repeated(")", 50) + ";\n";
  v.push_back(input("generic calls 50 deep", repeated(nested_call, n / 50)));
  // Conditional types nested 20 deep in annotations, repeated (`var`, so the
  // repeated declarations are valid with semantic analysis on).
  const std::string conditional =
      "var x: " + repeated("T extends Array<infer U> ? ", 20) + "U" + repeated(" : never", 20) + ";\n";
  v.push_back(input("conditional types 20 deep", repeated(conditional, n / 20)));
  return v;
}

// ---- Measuring and printing ------------------------------------------------------------------

struct Measured {
  double seconds;
  ParseFacts facts;
};

// Set by --exact: exactly `min_runs` timed runs per input (no 0.5 s floor),
// so that an instruction count under callgrind covers a known number of
// parses of every file.
bool exact_runs = false;

// Times parse_once for each of `kinds` (false parse only, true with
// semantic analysis) into `out`, the best run of each counting. With two
// kinds the runs alternate run by run, the order swapping each time, so that
// the machine's changing speed meets both alike: measured one block after
// the other, the ratio swung more than the analysis ever moved.
void measure_kinds(const Input& in, int min_runs, std::span<const bool> kinds, Measured* out) {
  const size_t n = kinds.size();
  for (size_t k = 0; k < n; ++k) {
    out[k] = Measured{1e30, {}};
    parse_once(in.text, in.source_type, in.lang, kinds[k], &out[k].facts);  // warm-up, and the facts
  }
  double total = 0;
  for (int i = 0; i < 200 && (i < min_runs || (!exact_runs && total < 0.5 * double(n))); ++i) {
    for (size_t j = 0; j < n; ++j) {
      const size_t k = (i & 1) ? j : n - 1 - j;
      auto t0 = std::chrono::steady_clock::now();
      parse_once(in.text, in.source_type, in.lang, kinds[k], nullptr);
      auto t1 = std::chrono::steady_clock::now();
      double s = std::chrono::duration<double>(t1 - t0).count();
      total += s;
      out[k].seconds = std::min(out[k].seconds, s);
    }
  }
}

const char* type_name(SourceType t) {
  switch (t) {
    case SourceType::Module: return "module";
    case SourceType::Script: return "script";
    case SourceType::CommonJs: return "commonjs";
    case SourceType::Unambiguous: return "unambiguous";
  }
  return "?";
}

const char* kept_name(Kept k) {
  switch (k) {
    case Kept::Fixed: return "";
    case Kept::ModuleAttempt: return " (1 attempt)";
    case Kept::ScriptReparse: return " (re-parsed as script)";
  }
  return "";
}

// 1-based line and byte column of `offset`.
std::pair<uint32_t, uint32_t> line_column(std::string_view text, uint32_t offset) {
  uint32_t line = 1, col = 1;
  for (uint32_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return {line, col};
}

// Prints every file of the group and the group total; returns whether every
// file parsed without a diagnostic.
bool run_group(const Group& g, int min_runs, bool semantic) {
  if (g.inputs.empty()) return true;
  std::printf("%s\n", g.name.c_str());
  double bytes = 0, seconds = 0, sem_seconds = 0;
  uint64_t nodes = 0;
  bool clean = true;
  for (const Input& in : g.inputs) {
    // Parse only, then (with --semantic) parse + semantic analysis.
    static constexpr bool kKinds[] = {false, true};
    Measured runs[2] = {};
    measure_kinds(in, min_runs, std::span<const bool>(kKinds, semantic ? 2 : 1), runs);
    Measured& m = runs[0];
    const Measured& s = runs[1];
    const double mb = in.text.size() / 1e6;
    if (semantic) {
      // Parse + semantic analysis; its diagnostics replace the parse-only facts.
      sem_seconds += s.seconds;
      std::printf("  %-26s %7.1f MB/s parse+semantic (%3.0f%% of parse-only)\n", in.name.c_str(), mb / s.seconds,
                  100.0 * m.seconds / s.seconds);
      m.facts.diagnostics = s.facts.diagnostics;
      m.facts.first_message = s.facts.first_message;
      m.facts.first_start = s.facts.first_start;
    }
    std::printf("  %-26s %7.0f KiB %7.1f MB/s %8u nodes %4u diag %6.1f MiB arena%s  %s%s\n", in.name.c_str(),
                in.text.size() / 1024.0, mb / m.seconds, m.facts.nodes, m.facts.diagnostics,
                m.facts.arena_bytes / 1048576.0, m.facts.final_capacity > m.facts.reserved_nodes ? " (store grew)" : "",
                type_name(m.facts.final_type), kept_name(m.facts.kept));
    if (m.facts.diagnostics) {
      clean = false;
      auto [l, c] = line_column(in.text, m.facts.first_start);
      std::printf("      first diagnostic at %u:%u (offset %u): %s\n", l, c, m.facts.first_start,
                  m.facts.first_message.c_str());
    }
    bytes += mb;
    seconds += m.seconds;
    nodes += m.facts.nodes;
  }
  std::printf("  %-26s %7.0f KiB %7.1f MB/s %8llu nodes\n", "group total", bytes * 1e6 / 1024.0,
              bytes / seconds, static_cast<unsigned long long>(nodes));
  if (semantic)
    std::printf("  %-26s %7.1f MB/s parse+semantic (%3.0f%% of parse-only)\n", "group total", bytes / sem_seconds,
                100.0 * seconds / sem_seconds);
  std::printf("\n");
  return clean;
}

void add_corpus_file(Group& g, const fs::path& dir, const char* name, SourceType st, Lang lang) {
  Input in{name, {}, st, lang};
  if (!read_file(dir / name, in.text)) {
    std::fprintf(stderr, "missing %s (run scripts/fetch-corpus.sh)\n", (dir / name).string().c_str());
    return;
  }
  g.inputs.push_back(std::move(in));
}

}  // namespace

int main(int argc, char** argv) {
  int min_runs = 5;
  bool with_ts = false;
  bool semantic = false;
  const char* dump_jsx = nullptr;
  std::string_view only;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--runs" && i + 1 < argc) {
      min_runs = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--exact") {
      exact_runs = true;
    } else if (a == "--ts") {
      with_ts = true;
    } else if (a == "--semantic") {
      semantic = true;
    } else if (a == "--serial") {
      sem::set_parallel_walk_limits(sem::serial_walk_limits());
    } else if (a == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else if (a == "--dump-jsx" && i + 1 < argc) {
      dump_jsx = argv[++i];
    } else if (a.starts_with("--")) {
      std::fprintf(stderr,
                   "usage: parser_bench [--runs N] [--exact] [--ts] [--semantic] [--serial] [--only WORD] [--dump-jsx FILE] "
                   "[file ...]\n");
      return 2;
    } else {
      files.emplace_back(argv[i]);
    }
  }

  auto generated_jsx = [] {
    return Input{"generated.jsx", JsxWriter(kJsxSeed).generate(kJsxBytes), SourceType::Module, Lang::Jsx};
  };
  if (dump_jsx) {
    Input jsx = generated_jsx();
    std::ofstream out(dump_jsx, std::ios::binary);
    out << jsx.text;
    std::printf("wrote %zu bytes of generated JSX to %s\n", jsx.text.size(), dump_jsx);
    return out ? 0 : 1;
  }

  std::vector<Group> groups;
  if (!files.empty()) {
    Group g{"files", {}};
    for (const fs::path& p : files) {
      Input in{p.filename().string(), {}, source_type_from_path(p.string()), lang_from_path(p.string())};
      if (!read_file(p, in.text)) {
        std::fprintf(stderr, "cannot read %s\n", p.string().c_str());
        return 1;
      }
      g.inputs.push_back(std::move(in));
    }
    groups.push_back(std::move(g));
  } else {
    const char* env = std::getenv("ECMA_CORPUS_DIR");
    fs::path dir = env ? fs::path(env) : (fs::path(__FILE__).parent_path() / ".." / "build" / "corpus").lexically_normal();
    Group js{"JavaScript (source type from the path)", {}};
    for (const char* name : {"typescript.js", "three.cjs", "react-dom.development.js", "lodash.js", "jquery.js",
                             "d3.js"})
      add_corpus_file(js, dir, name, source_type_from_path(name), Lang::Js);
    Group modules{"Modules and classes (parsed as modules)", {}};
    add_corpus_file(modules, dir, "angular-core.mjs", SourceType::Module, Lang::Js);
    add_corpus_file(modules, dir, "three.module.js", SourceType::Module, Lang::Js);
    Group jsx_group{"JSX (generated, seed fixed)", {}};
    jsx_group.inputs.push_back(generated_jsx());
    Group speculation{"TypeScript speculation (adversarial, two sizes)", {}};
    for (size_t n : {size_t(10000), size_t(100000)})
      for (Input& in : speculation_inputs(n)) speculation.inputs.push_back(std::move(in));
    Group dts{"TypeScript declarations", {}};
    if (with_ts) {
      add_corpus_file(dts, dir, "lib.dom.d.ts", SourceType::Module, Lang::Dts);
      add_corpus_file(dts, dir, "angular-core.d.ts", SourceType::Module, Lang::Dts);
    }
    groups.push_back(std::move(js));
    groups.push_back(std::move(modules));
    groups.push_back(std::move(jsx_group));
    groups.push_back(std::move(speculation));
    groups.push_back(std::move(dts));
    if (groups[0].inputs.empty() && groups[1].inputs.empty())
      std::fprintf(stderr, "no corpus in %s: only the generated JSX is measured\n", dir.string().c_str());
  }

  bool clean = true;
  for (Group& g : groups)
    if (g.name.find(only) == std::string::npos)
      std::erase_if(g.inputs, [&](const Input& in) { return in.name.find(only) == std::string::npos; });
  for (const Group& g : groups) clean = run_group(g, min_runs, semantic) && clean;
  if (!clean) std::printf("some files produced diagnostics (parser faults for these real inputs)\n");
  return 0;
}
