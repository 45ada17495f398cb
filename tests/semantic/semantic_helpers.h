// Shared helpers of the semantic tests: parse a source as the driver does,
// run the walk, and keep parser output and builder alive for inspection.
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ecma_semantic/semantic_impl.h"
#include "tests/parser/parse_helpers.h"

namespace ecma::test {

// The parse result lives behind a pointer: the builder refers to its tree,
// and the tree to the source bytes, so neither may move.
struct Analysed {
  std::unique_ptr<Parsed> parsed_ptr;
  std::unique_ptr<sem::SemanticBuilder> builder;

  const Parsed& parsed_result() const { return *parsed_ptr; }

  sem::SemanticBuilder& b() { return *builder; }
  const DiagnosticList& diagnostics() const { return builder->diagnostic_list(); }
  std::vector<std::string> messages() const {
    std::vector<std::string> m;
    for (const Diagnostic& d : diagnostics()) m.emplace_back(d.message.view());
    return m;
  }
  // "message @start-end" plus "| label @start-end" per label, and "? help".
  std::string describe(size_t i, bool with_help = true) const {
    const Diagnostic& d = diagnostics()[i];
    std::string s = std::string(d.message.view()) + " @" + std::to_string(d.start) + "-" + std::to_string(d.end);
    for (const Label& l : d.labels)
      s += " | " + std::string(l.text.view()) + " @" + std::to_string(l.start) + "-" + std::to_string(l.end);
    if (with_help && d.help.has_text()) s += " ? " + std::string(d.help.view());
    return s;
  }
  std::vector<std::string> described() const {
    std::vector<std::string> v;
    for (size_t i = 0; i < diagnostics().size(); ++i) v.push_back(describe(i));
    return v;
  }
};

inline Analysed analyse(std::string_view source, Options o = {}) {
  Analysed a;
  a.parsed_ptr = std::make_unique<Parsed>();
  parse_into(*a.parsed_ptr, source, o);
  a.builder = std::make_unique<sem::SemanticBuilder>(a.parsed_ptr->ast());
  a.builder->run_walk();
  return a;
}

// Runs `f` on a thread with a small native stack.
inline void on_small_stack(size_t bytes, const std::function<void()>& f) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, bytes);
  pthread_t t;
  auto thunk = [](void* p) -> void* {
    (*static_cast<const std::function<void()>*>(p))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&t, &attr, thunk, const_cast<std::function<void()>*>(&f)), 0);
  pthread_join(t, nullptr);
  pthread_attr_destroy(&attr);
}

// The corpus of scripts/fetch-corpus.sh, or ECMA_CORPUS_DIR.
inline std::filesystem::path corpus_dir() {
  if (const char* env = std::getenv("ECMA_CORPUS_DIR")) return env;
  return std::filesystem::path(ECMA_TEST_DATA).parent_path().parent_path() / "build" / "corpus";
}

inline Analysed analyse_script(std::string_view source) { return analyse(source, Options{SourceType::Script}); }

}  // namespace ecma::test
