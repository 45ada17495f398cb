// Real-world files are valid code: with semantic analysis on, every
// JavaScript file of the corpus (scripts/fetch-corpus.sh) reports nothing,
// as the source type its path names. Skipped without a corpus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/semantic/semantic_helpers.h"

namespace ecma::test {
namespace {

namespace fs = std::filesystem;

TEST(SemanticCorpus, FilesReportNothing) {
  fs::path dir = corpus_dir();
  if (!fs::exists(dir)) GTEST_SKIP() << "no corpus";
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    std::string ext = entry.path().extension().string();
    if (ext != ".js" && ext != ".mjs" && ext != ".cjs") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    SourceType st = ext == ".cjs" ? SourceType::CommonJs : ext == ".mjs" ? SourceType::Module : SourceType::Unambiguous;
    Analysed a = analyse(ss.str(), Options{st, Lang::Js});
    EXPECT_EQ(a.parsed_result().diagnostic_count(), 0u) << name;
    ++checked;
    EXPECT_EQ(a.diagnostics().size(), 0u) << name << ": " << (a.diagnostics().empty() ? "" : a.describe(0));
  }
  EXPECT_GT(checked, 0);
}

// Cut short at many points, every prefix stops the parse with a fatal error
// somewhere; the tree that is left is analysed like any other.
TEST(SemanticCorpus, TruncatedSourcesAreAnalysed) {
  fs::path file = corpus_dir() / "jquery.js";
  if (!fs::exists(file)) GTEST_SKIP() << "no corpus";
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  for (size_t i = 1; i <= 64; ++i) {
    const std::string prefix = text.substr(0, text.size() * i / 65);
    for (SourceType st : {SourceType::Script, SourceType::Module}) {
      Analysed a = analyse(prefix, Options{st, Lang::Js});
      EXPECT_EQ(a.b().current(), st == SourceType::Module ? sem::MODULE_SCOPE : sem::ROOT_SCOPE);
    }
  }
}

}  // namespace
}  // namespace ecma::test
