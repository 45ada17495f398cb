// Regular-expression validation throughput over the real expressions of the
// corpus (scripts/fetch-corpus.sh).
//
// The corpus of expressions is collected by the parser itself: every corpus
// JavaScript file is parsed as the module's driver would, and the pattern and
// flags of every RegExpLiteral node are copied out. Validating that list,
// literal by literal through the same entry semantic analysis calls, is the
// measured work; the best of several runs counts. Real code holds only valid
// literals, so every invalid one is printed: it is a validator fault.
//
// To put the figure in proportion, the parse of the JavaScript group (the
// parser bench's group) is timed the same way, and the validation of its
// literals is printed as a share of that parse time.
//
// Usage: regex_bench [--runs N] [file ...]
//   no files: the JavaScript and module files of build/corpus (or $ECMA_CORPUS_DIR).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "allocator/arena.h"
#include "ecma_parser/parser/parser.h"
#include "ecma_regex/regex.h"

namespace fs = std::filesystem;
using namespace ecma;

namespace {

struct Literal {
  std::string pattern;
  std::string flags;
};

struct Input {
  std::string name;
  std::string text;
  SourceType source_type;
  bool in_js_group;
  std::vector<Literal> literals;
};

// The driver's road from bytes to a finished tree; with `out`, the
// RegExpLiteral nodes of the tree are copied there.
void parse_once(const Input& in, std::vector<Literal>* out) {
  Arena arena(first_arena_chunk_bytes(in.text.size()));
  const ParserConfig config = ParserConfig::make(true, true, in.source_type, Lang::Js);
  Parser primary = new_parser(arena, reinterpret_cast<const uint8_t*>(in.text.data()), in.text.size(), config);
  reserve_for_source(primary);
  prime_parser(primary);
  ChosenAttempt chosen = parse_for_source_type(primary);
  ParseOutput result = finish_parse(std::move(chosen.parser), chosen.program);
  if (!out) return;
  const Ast& ast = result.ast;
  for (NodeId id = 0; id < ast.nodes.size(); ++id) {
    if (ast.kind(id) != NodeKind::RegExpLiteral) continue;
    auto re = ast.get<node::RegExpLiteral>(id);
    out->push_back(Literal{std::string(ast.text(re.pattern)), std::string(ast.text(re.flags))});
  }
}

bool read_file(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

SourceType source_type_from_path(std::string_view p) {
  if (p.ends_with(".mjs")) return SourceType::Module;
  if (p.ends_with(".cjs")) return SourceType::CommonJs;
  return SourceType::Unambiguous;
}

template <class F>
double best_seconds(int min_runs, F&& run) {
  run();  // warm-up
  double best = 1e30, total = 0;
  for (int i = 0; i < 1000 && (i < min_runs || total < 0.5); ++i) {
    auto t0 = std::chrono::steady_clock::now();
    run();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    total += s;
    best = std::min(best, s);
  }
  return best;
}

uint32_t validate_all(const std::vector<const Literal*>& literals) {
  uint32_t invalid = 0;
  for (const Literal* l : literals) invalid += !is_valid_regexp_literal(l->pattern, l->flags);
  return invalid;
}

}  // namespace

int main(int argc, char** argv) {
  int min_runs = 5;
  std::vector<Input> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a == "--runs" && i + 1 < argc) {
      min_runs = std::max(1, std::atoi(argv[++i]));
    } else if (a.starts_with("--")) {
      std::fprintf(stderr, "usage: regex_bench [--runs N] [file ...]\n");
      return 2;
    } else {
      Input in{fs::path(a).filename().string(), {}, source_type_from_path(a), false, {}};
      if (!read_file(fs::path(a), in.text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[i]);
        return 1;
      }
      inputs.push_back(std::move(in));
    }
  }
  if (inputs.empty()) {
    const char* env = std::getenv("ECMA_CORPUS_DIR");
    fs::path dir = env ? fs::path(env) : (fs::path(__FILE__).parent_path() / ".." / "build" / "corpus").lexically_normal();
    struct Entry {
      const char* name;
      SourceType type;
      bool js_group;
    };
    for (Entry e : {Entry{"typescript.js", SourceType::Unambiguous, true}, {"three.cjs", SourceType::CommonJs, true},
                    {"react-dom.development.js", SourceType::Unambiguous, true},
                    {"lodash.js", SourceType::Unambiguous, true}, {"jquery.js", SourceType::Unambiguous, true},
                    {"d3.js", SourceType::Unambiguous, true}, {"angular-core.mjs", SourceType::Module, false},
                    {"three.module.js", SourceType::Module, false}}) {
      Input in{e.name, {}, e.type, e.js_group, {}};
      if (!read_file(dir / e.name, in.text)) {
        std::fprintf(stderr, "missing %s (run scripts/fetch-corpus.sh)\n", (dir / e.name).string().c_str());
        continue;
      }
      inputs.push_back(std::move(in));
    }
    if (inputs.empty()) return 1;
  }

  std::vector<const Literal*> all, js_group;
  size_t pattern_bytes = 0;
  uint32_t unicode_literals = 0;
  for (Input& in : inputs) {
    parse_once(in, &in.literals);
    for (const Literal& l : in.literals) {
      all.push_back(&l);
      if (in.in_js_group) js_group.push_back(&l);
      pattern_bytes += l.pattern.size();
      unicode_literals += l.flags.find_first_of("uv") != std::string::npos;
    }
  }

  std::printf("Regular-expression literals of the corpus (collected by the parser)\n");
  uint32_t invalid_total = 0;
  for (const Input& in : inputs) {
    std::vector<const Literal*> mine;
    for (const Literal& l : in.literals) mine.push_back(&l);
    uint32_t invalid = validate_all(mine);
    invalid_total += invalid;
    std::printf("  %-26s %6zu literals %4u invalid\n", in.name.c_str(), in.literals.size(), invalid);
    for (const Literal& l : in.literals)
      if (!is_valid_regexp_literal(l.pattern, l.flags))
        std::printf("      invalid: /%s/%s\n", l.pattern.c_str(), l.flags.c_str());
  }

  const double all_s = best_seconds(min_runs, [&] { (void)validate_all(all); });
  std::printf("  %-26s %6zu literals (%u with u or v), %zu pattern bytes\n", "total", all.size(), unicode_literals,
              pattern_bytes);
  std::printf("  validation: %.2f M literals/s, %.1f MB/s of pattern, %.1f ns per literal\n",
              all.size() / all_s / 1e6, pattern_bytes / all_s / 1e6, all_s / std::max<size_t>(1, all.size()) * 1e9);

  // In proportion to the parse of the JavaScript group.
  if (!js_group.empty()) {
    double parse_s = 0, bytes = 0;
    for (const Input& in : inputs) {
      if (!in.in_js_group) continue;
      parse_s += best_seconds(min_runs, [&] { parse_once(in, nullptr); });
      bytes += in.text.size();
    }
    const double regex_s = best_seconds(min_runs, [&] { (void)validate_all(js_group); });
    std::printf("  JavaScript group: parse %.1f MB/s (%.2f ms), validation of its %zu literals %.3f ms = %.2f%% "
                "of the parse\n",
                bytes / parse_s / 1e6, parse_s * 1e3, js_group.size(), regex_s * 1e3, regex_s / parse_s * 100);
  }
  if (invalid_total) std::printf("some real literals were rejected (validator faults)\n");
  return 0;
}
