// Semantic analysis over long chains of TypeScript aliases, generated at two
// sizes: the time per element should stay flat from the small size to the
// large one (linear analysis), whatever order the chain is written in.
//
// Usage: semantic_bench [--runs N] [--scale K]   (K: also measure K times the large size)
//
// Inputs (each at a small and a large size):
//   re-exports     namespace N { const a0 = 1; export { a{n-1} as a{n} }; ... export { a0 as a1 }; }
//                  (written last link first, so every specifier waits on the next one)
//   import-chain   namespace a0 {} import a{n} = a{n-1}; ... import a1 = a0;
//   dotted-import  namespace A1.A2...A{n} {} import x = A1.A2...A{n};
//   siblings       namespace N { export const v0 = 0; } ... n times, merging into one symbol
//   export-lists   declare namespace S0 { export { S1 } } ... namespace S{n} {}: instance
//                  states chained through export lists of sibling namespaces
// One measured run parses the input and runs semantic analysis; the parse
// alone is measured too, and the difference is printed per element.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "allocator/arena.h"
#include "ecma_parser/parser/parser.h"
#include "ecma_semantic/semantic.h"

using namespace ecma;

namespace {

std::string re_exports(size_t n) {
  std::string s = "namespace N { const a0 = 1;\n";
  for (size_t i = n; i >= 1; --i) s += "export { a" + std::to_string(i - 1) + " as a" + std::to_string(i) + " };\n";
  return s + "}\nexport {};\n";
}

std::string import_chain(size_t n) {
  std::string s = "namespace a0 { export const v = 1; }\n";
  for (size_t i = n; i >= 1; --i) s += "import a" + std::to_string(i) + " = a" + std::to_string(i - 1) + ";\n";
  return s + "export {};\n";
}

std::string dotted_import(size_t n) {
  std::string name;
  for (size_t i = 1; i <= n; ++i) {
    if (i > 1) name += '.';
    name += "A" + std::to_string(i);
  }
  return "namespace " + name + " { export const v = 1; }\nimport x = " + name + ";\nexport {};\n";
}

std::string siblings(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += "namespace N { export const v" + std::to_string(i) + " = 0; }\n";
  return s + "export {};\n";
}

std::string export_lists(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i)
    s += "declare namespace S" + std::to_string(i) + " { export { S" + std::to_string(i + 1) + " } }\n";
  return s + "namespace S" + std::to_string(n) + " { type T = 1; }\nexport {};\n";
}

struct Result {
  double seconds;
  size_t diagnostics;
};

Result run_once(const std::string& text, bool semantic) {
  const auto* src = reinterpret_cast<const uint8_t*>(text.data());
  Arena arena(text.size() * 8 + 65536);
  Parser p = new_parser(arena, src, text.size(), ParserConfig::make(true, true, SourceType::Module, Lang::Ts));
  reserve_for_source(p);
  const auto t0 = std::chrono::steady_clock::now();
  prime_parser(p);
  ChosenAttempt chosen = parse_for_source_type(p);
  ParseOutput out = finish_parse(std::move(chosen.parser), chosen.program);
  size_t diagnostics = out.diagnostics.size();
  if (semantic) diagnostics += run_semantic_analysis(out.ast).size();
  const auto t1 = std::chrono::steady_clock::now();
  return Result{std::chrono::duration<double>(t1 - t0).count(), diagnostics};
}

double best_of(const std::string& text, bool semantic, int runs, size_t& diagnostics) {
  double best = 1e30;
  for (int i = 0; i < runs; ++i) {
    const Result r = run_once(text, semantic);
    best = std::min(best, r.seconds);
    diagnostics = r.diagnostics;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  size_t scale = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--scale" && i + 1 < argc) {
      scale = size_t(std::max(1, std::atoi(argv[++i])));
    } else if (std::string(argv[i]) == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: semantic_bench [--runs N] [--scale K]\n");
      return 2;
    }
  }
  struct Kind {
    const char* name;
    std::function<std::string(size_t)> make;
    size_t large;
  };
  const Kind kinds[] = {
      {"re-exports", re_exports, 100000},   {"import-chain", import_chain, 100000},
      {"dotted-import", dotted_import, 100000}, {"siblings", siblings, 10000},
      {"export-lists", export_lists, 10000},
  };
  std::printf("%-14s %9s %12s %12s %14s %s\n", "input", "elements", "parse ms", "total ms", "semantic ns/el",
              "diagnostics");
  for (const Kind& k : kinds) {
    const size_t sizes[] = {k.large / 10, k.large, k.large * scale};
    for (size_t i = 0; i < (scale > 1 ? 3u : 2u); ++i) {
      const size_t n = sizes[i];
      const std::string text = k.make(n);
      size_t d0 = 0, d1 = 0;
      const double parse = best_of(text, false, runs, d0);
      const double total = best_of(text, true, runs, d1);
      std::printf("%-14s %9zu %12.2f %12.2f %14.1f %zu\n", k.name, n, parse * 1e3, total * 1e3,
                  (total - parse) * 1e9 / double(n), d1);
    }
  }
  return 0;
}
