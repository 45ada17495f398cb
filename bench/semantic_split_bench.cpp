// Semantic analysis timed apart from the parse.
//
// parser_bench --semantic times parse + analysis as one figure, which swings
// with the machine's load as much as a change moves it. Here each run parses
// a file (timed), then analyses the tree it just built (timed apart), so the
// analysis/parse ratio of one process is comparable between builds run one
// after the other. --kept times the analysis alone over trees kept from one
// parse (the best round), --tiny the per-call cost on tiny sources.
// --serial keeps the analysis on the calling thread; --pair N times the
// kept trees with the parallel walk and without it, alternating, and prints
// the median of the N paired ratios (one process, so the machine's speed
// levels meet both alike).
//
// Usage: semantic_split_bench [--runs N] [--kept N] [--pair N] [--serial] [--tiny] [file ...]
//   (no files: the JavaScript group of build/corpus, as parser_bench has it)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "allocator/arena.h"
#include "ecma_parser/parser/parser.h"
#include "ecma_semantic/semantic.h"
#include "ecma_semantic/parallel_walk.h"
#include "js/path_helpers.h"

using namespace ecma;

namespace {

// A parse kept alive: the tree refers to the arena and the source.
struct Kept {
  std::unique_ptr<Arena> arena;
  std::unique_ptr<ParseOutput> out;
};
Kept parse(const std::string& text, SourceType st, Lang lang) {
  Kept k;
  k.arena = std::make_unique<Arena>(first_arena_chunk_bytes(text.size()));
  Parser p = new_parser(*k.arena, reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                        ParserConfig::make(true, true, st, lang));
  reserve_for_source(p);
  prime_parser(p);
  ChosenAttempt c = parse_for_source_type(p);
  k.out = std::make_unique<ParseOutput>(finish_parse(std::move(c.parser), c.program));
  return k;
}
double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

}  // namespace

int main(int argc, char** argv) {
  int runs = 10, kept_rounds = 0, pair_rounds = 0;
  bool tiny = false;
  const sem::ParallelWalkLimits parallel = sem::parallel_walk_limits();
  const sem::ParallelWalkLimits serial = sem::serial_walk_limits();
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--kept") && i + 1 < argc) kept_rounds = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--pair") && i + 1 < argc) pair_rounds = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--serial")) sem::set_parallel_walk_limits(serial);
    else if (!std::strcmp(argv[i], "--tiny")) tiny = true;
    else files.push_back(argv[i]);
  }
  if (tiny) {
    for (const char* src : {"x;", "let a = 1; function f(b) { return a + b; }"}) {
      const std::string text = src;
      Kept k = parse(text, SourceType::Module, Lang::Js);
      double best = 1e30;
      for (int r = 0; r < 20; ++r) {
        const double t0 = now();
        for (int i = 0; i < 20000; ++i) DiagnosticList d = run_semantic_analysis(k.out->ast);
        best = std::min(best, (now() - t0) / 20000);
      }
      std::printf("%-45s %6.0f ns per analysis call\n", src, best * 1e9);
    }
    return 0;
  }
  if (files.empty())
    for (const char* f : {"typescript.js", "three.cjs", "react-dom.development.js", "lodash.js", "jquery.js", "d3.js"})
      files.push_back(std::string("build/corpus/") + f);
  std::vector<std::string> texts;
  for (const std::string& f : files) {
    std::ifstream in(f, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", f.c_str());
      return 2;
    }
    texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<Kept> trees;
  if (pair_rounds || kept_rounds)
    for (size_t i = 0; i < files.size(); ++i)
      trees.push_back(parse(texts[i], bridge::source_type_from_path(files[i]), bridge::lang_from_path(files[i])));
  if (pair_rounds) {
    std::vector<double> ratios;
    double best[2] = {1e30, 1e30};
    for (int r = 0; r < pair_rounds; ++r) {
      double t[2];
      for (int k = 0; k < 2; ++k) {
        const int mode = (r & 1) ? k : 1 - k;  // 0 serial, 1 parallel; the order alternates
        sem::set_parallel_walk_limits(mode ? parallel : serial);
        const double t0 = now();
        for (Kept& kt : trees) DiagnosticList d = run_semantic_analysis(kt.out->ast);
        t[mode] = now() - t0;
        best[mode] = std::min(best[mode], t[mode]);
      }
      ratios.push_back(t[0] / t[1]);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("kept trees, serial time / parallel time: median %.3f (low %.3f, high %.3f over %d pairs); "
                "best rounds %.3f ms serial, %.3f ms parallel\n",
                ratios[ratios.size() / 2], ratios.front(), ratios.back(), pair_rounds, best[0] * 1e3, best[1] * 1e3);
    return 0;
  }
  if (kept_rounds) {
    double best = 1e30;
    for (int r = 0; r < kept_rounds; ++r) {
      const double t0 = now();
      for (Kept& k : trees) DiagnosticList d = run_semantic_analysis(k.out->ast);
      best = std::min(best, now() - t0);
    }
    std::printf("analysis of the kept trees: best round %.3f ms\n", best * 1e3);
    return 0;
  }
  double parse_total = 0, sem_total = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const SourceType st = bridge::source_type_from_path(files[i]);
    const Lang lang = bridge::lang_from_path(files[i]);
    double bp = 1e30, bs = 1e30;
    size_t diagnostics = 0;
    for (int r = 0; r < runs; ++r) {
      const double t0 = now();
      Kept k = parse(texts[i], st, lang);
      const double t1 = now();
      diagnostics = run_semantic_analysis(k.out->ast).size();
      const double t2 = now();
      bp = std::min(bp, t1 - t0);
      bs = std::min(bs, t2 - t1);
    }
    parse_total += bp;
    sem_total += bs;
    const std::string name = files[i].substr(files[i].rfind('/') + 1);
    std::printf("%-28s parse %8.3f ms  analysis %8.3f ms  analysis/parse %.3f  %zu diag\n", name.c_str(), bp * 1e3,
                bs * 1e3, bs / bp, diagnostics);
  }
  std::printf("%-28s parse %8.3f ms  analysis %8.3f ms  analysis/parse %.3f  parse+semantic share %.1f%%\n", "total",
              parse_total * 1e3, sem_total * 1e3, sem_total / parse_total, 100 * parse_total / (parse_total + sem_total));
  return 0;
}
