// Lexer throughput over the real-world corpus (scripts/fetch-corpus.sh).
//
// Every file is tokenized to its end twice over: through the normal advance
// (fast path first, full scanner when it declines) and with the fast path
// disabled, so the full scanner's own speed is visible too; where the
// processor has AVX2 the fast path's baseline copy is timed as well
// (column "base MB/s"; "-" elsewhere). Comments are
// recorded, as in the default comment mode. The best of several runs counts,
// so the figures measure the scanners rather than first-touch page faults.
//
// Usage: lexer_bench [--once] [--baseline] [file or directory ...]   (default: build/corpus)
//   --once: one untimed pass per file through the normal advance, nothing
//   else, so that `valgrind --tool=callgrind` counts the fast path's
//   instructions without the timing loops and the full-scanner passes.
//   --baseline: the fast path's baseline copy throughout, even where the
//   processor has AVX2.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "allocator/arena.h"
#include "ecma_parser/lexer/lexer.h"
#include "tests/lexer/differential_driver.h"

namespace fs = std::filesystem;
using namespace ecma;

namespace {

struct Pass {
  double seconds;
  uint64_t tokens;
  bool complete;
};

Pass run_once(const std::string& text, bool html, bool fast, std::vector<bool>& braces) {
  Arena arena;
  Lexer lx;
  Token tok = init_lexer(lx, arena, reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                         html, true);
  set_fast_path_enabled(lx, fast);
  uint64_t tokens = 0;
  auto t0 = std::chrono::steady_clock::now();
  lexdrive::DriveResult r = lexdrive::drive(lx, tok, braces, [&](const Token&) { ++tokens; });
  auto t1 = std::chrono::steady_clock::now();
  return Pass{std::chrono::duration<double>(t1 - t0).count(), tokens, r.reached_eof};
}

Pass best_of(const std::string& text, bool html, bool fast, std::vector<bool>& braces) {
  Pass best = run_once(text, html, fast, braces);  // warm-up
  best.seconds = 1e30;
  double total = 0;
  for (int i = 0; i < 50 && (i < 5 || total < 0.5); ++i) {
    Pass p = run_once(text, html, fast, braces);
    total += p.seconds;
    if (p.seconds < best.seconds) best = p;
  }
  return best;
}

uint64_t fast_share(const std::string& text, bool html, std::vector<bool>& braces) {
  Arena arena;
  Lexer lx;
  Token tok = init_lexer(lx, arena, reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                         html, true);
  uint64_t hits = 0;
  lexdrive::drive(lx, tok, braces, [](const Token&) {}, &hits);
  return hits;
}

bool is_source(const fs::path& p) {
  auto e = p.extension();
  return e == ".js" || e == ".mjs" || e == ".cjs" || e == ".ts";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> inputs;
  bool once = false;
  bool baseline_only = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--once")
      once = true;
    else if (std::string(argv[i]) == "--baseline")
      baseline_only = true;
    else
      inputs.emplace_back(argv[i]);
  }
  if (inputs.empty()) {
    const char* env = std::getenv("ECMA_CORPUS_DIR");
    inputs.push_back(env ? fs::path(env)
                         : (fs::path(__FILE__).parent_path() / ".." / "build" / "corpus").lexically_normal());
  }
  std::vector<fs::path> files;
  for (const auto& in : inputs) {
    std::error_code ec;
    if (fs::is_directory(in, ec)) {
      for (const auto& e : fs::directory_iterator(in))
        if (e.is_regular_file() && is_source(e.path())) files.push_back(e.path());
    } else if (fs::is_regular_file(in, ec)) {
      files.push_back(in);
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "no input files (run scripts/fetch-corpus.sh or pass files)\n");
    return 1;
  }

  // Whether a second, wide copy is in use (and the baseline one worth a column).
  const bool wide = !baseline_only && set_fast_path_vectors(true);
  if (!wide) set_fast_path_vectors(false);
  std::vector<bool> braces;
  braces.reserve(1024);
  double bytes = 0, fast_s = 0, base_s = 0, full_s = 0;
  uint64_t tokens = 0, hits = 0;
  std::printf("%-28s %9s %12s %12s %12s %10s %8s\n", "file", "KiB", "fast MB/s", "base MB/s", "full MB/s",
              "tokens", "fast %");
  auto rate = [](double mb, double seconds, bool shown) {
    char buf[32];
    if (shown)
      std::snprintf(buf, sizeof buf, "%12.1f", mb / seconds);
    else
      std::snprintf(buf, sizeof buf, "%12s", "-");
    return std::string(buf);
  };
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bool html = path.extension() != ".mjs";
    if (once) {
      Pass p = run_once(text, html, true, braces);
      std::printf("%-28s %9.0f %10llu tokens%s\n", path.filename().string().c_str(), text.size() / 1024.0,
                  static_cast<unsigned long long>(p.tokens), p.complete ? "" : "  (stopped early)");
      continue;
    }
    Pass fast = best_of(text, html, true, braces);
    Pass base = fast;
    if (wide) {
      set_fast_path_vectors(false);
      base = best_of(text, html, true, braces);
      set_fast_path_vectors(true);
    }
    Pass full = best_of(text, html, false, braces);
    uint64_t h = fast_share(text, html, braces);
    double mb = text.size() / 1e6;
    std::printf("%-28s %9.0f %12.1f %s %12.1f %10llu %7.1f%%%s\n", path.filename().string().c_str(),
                text.size() / 1024.0, mb / fast.seconds, rate(mb, base.seconds, wide).c_str(), mb / full.seconds,
                static_cast<unsigned long long>(fast.tokens), 100.0 * h / std::max<uint64_t>(1, fast.tokens),
                fast.complete ? "" : "  (stopped early)");
    bytes += mb;
    fast_s += fast.seconds;
    base_s += base.seconds;
    full_s += full.seconds;
    tokens += fast.tokens;
    hits += h;
  }
  std::printf("%-28s %9.0f %12.1f %s %12.1f %10llu %7.1f%%\n", "total", bytes * 1e6 / 1024.0,
              bytes / fast_s, rate(bytes, base_s, wide).c_str(), bytes / full_s,
              static_cast<unsigned long long>(tokens), 100.0 * hits / std::max<uint64_t>(1, tokens));
  return 0;
}
