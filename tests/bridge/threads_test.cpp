// parse_to_bytes from several threads at once: every buffer must equal the
// buffer of a single-threaded parse of the same input. Under the sanitizer
// builds this also catches state shared between calls (lazily built tables,
// allocator caches) that a race would corrupt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "js/driver.h"

namespace ecma::bridge {
namespace {

struct Call {
  std::string source;
  uint32_t options;
};

std::vector<Call> calls() {
  std::vector<std::string> sources = {
      "let x = 1;",
      "x = '\xC3\xA9\xF0\x9F\x98\x80' /* \xE2\x80\xA8 */ + `a${b}c`; // \xC3\xA9",
      "function f( { return",
      "<a b=\"c\" {...d}>{e}</a>",
      "class A<T> { #p = 1; static { this.#p } m?(): T; }",
      "import x from 'm'; export default function () { return /[a-z]+/giu; }",
  };
  // Real files when the corpus is there (the small ones: the point is many
  // calls at once, not one long call).
  const std::filesystem::path dir =
      (std::filesystem::path(ECMA_TEST_DATA) / ".." / ".." / "build" / "corpus").lexically_normal();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file() || entry.file_size() > 700 * 1024 || entry.path().extension() == ".log") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    sources.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<Call> out;
  for (const std::string& s : sources) {
    out.push_back({s, 0});
    out.push_back({s, 1u | 2u << 1 | 4u << 4 | 1u << 7 | 2u << 9 | 2u << 11});  // script, tsx, no parens or comments, semantic
  }
  return out;
}

HeapVec<uint8_t> parse(const Call& c) {
  auto r = parse_to_bytes({reinterpret_cast<const uint8_t*>(c.source.data()), c.source.size()},
                          uint32_t(c.source.size()) + 1, c.options);
  if (!r.ok()) return {};
  return std::move(r.value());
}

TEST(Threads, ConcurrentCallsGiveTheSingleThreadedBytes) {
  const std::vector<Call> all = calls();
  std::vector<HeapVec<uint8_t>> reference;
  for (const Call& c : all) reference.push_back(parse(c));
  constexpr int kThreads = 4;
  std::vector<std::vector<int>> mismatches(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 2; ++round) {
        for (size_t k = 0; k < all.size(); ++k) {
          const size_t i = (k + size_t(t) * 3 + size_t(round)) % all.size();
          if (parse(all[i]) != reference[i]) mismatches[t].push_back(int(i));
        }
      }
    });
  }
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(mismatches[t].empty()) << "thread " << t << ": call " << mismatches[t][0];
}

}  // namespace
}  // namespace ecma::bridge
