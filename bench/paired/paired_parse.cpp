// Two builds' parse-to-Ast timed in one process, call by call.
//
// Separate processes of one build run at levels up to a third apart on a
// shared VM, and a level can hold for several processes in a row, so
// best-of figures from separate processes move with the machine. Here both
// builds (parse_shim.cpp, one shared object each) run in one process, in
// turns a few milliseconds apart, so both see the same level: each round
// parses every file three times with each build (which goes first
// alternates from round to round), the best of three counting, and the
// round's ratio is the base's time for the group over the current one's.
//
// Usage: paired_parse BASE.so CURRENT.so ROUNDS FILE...
// Prints the median, lowest and highest of the rounds' ratios and each
// build's best MB/s for the group.
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ParseFn = uint64_t (*)(const char*, const uint8_t*, uint64_t);

ParseFn load(const char* path) {
  void* h = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    std::fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
    std::exit(1);
  }
  auto fn = reinterpret_cast<ParseFn>(dlsym(h, "ecma_paired_parse"));
  if (!fn) {
    std::fprintf(stderr, "%s has no ecma_paired_parse\n", path);
    std::exit(1);
  }
  return fn;
}

struct Input {
  std::string path;
  std::string text;
};

double best_of_three(ParseFn fn, const Input& in) {
  double best = 1e30;
  for (int k = 0; k < 3; ++k) {
    auto t0 = std::chrono::steady_clock::now();
    fn(in.path.c_str(), reinterpret_cast<const uint8_t*>(in.text.data()), in.text.size());
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: paired_parse BASE.so CURRENT.so ROUNDS FILE...\n");
    return 2;
  }
  const ParseFn base = load(argv[1]);
  const ParseFn current = load(argv[2]);
  const int rounds = std::max(1, std::atoi(argv[3]));
  std::vector<Input> inputs;
  double bytes = 0;
  for (int i = 4; i < argc; ++i) {
    std::ifstream f(argv[i], std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    inputs.push_back(Input{argv[i], ss.str()});
    bytes += double(inputs.back().text.size());
  }
  // The builds should build the same trees (a warming call each, too).
  for (const Input& in : inputs) {
    const auto* s = reinterpret_cast<const uint8_t*>(in.text.data());
    if (base(in.path.c_str(), s, in.text.size()) != current(in.path.c_str(), s, in.text.size()))
      std::fprintf(stderr, "warning: the builds disagree on the node count of %s\n", in.path.c_str());
  }
  std::vector<double> ratios;
  double best_base = 1e30, best_current = 1e30;
  for (int r = 0; r < rounds; ++r) {
    double tb = 0, tc = 0;
    for (const Input& in : inputs) {
      if (r % 2 == 0) {
        tb += best_of_three(base, in);
        tc += best_of_three(current, in);
      } else {
        tc += best_of_three(current, in);
        tb += best_of_three(base, in);
      }
    }
    ratios.push_back(tb / tc);
    best_base = std::min(best_base, tb);
    best_current = std::min(best_current, tc);
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("%.4f %.4f %.4f %.1f %.1f\n", ratios[ratios.size() / 2], ratios.front(), ratios.back(),
              bytes / best_base / 1e6, bytes / best_current / 1e6);
  return 0;
}
