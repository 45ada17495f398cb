// Real-world TypeScript is valid code: with semantic analysis on (every
// phase, the alias pass included), every .ts, .tsx and .d.ts file of the
// corpus (scripts/fetch-corpus.sh) reports nothing in its dialect, as the
// source type its contents decide. Skipped without a corpus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/semantic/semantic_helpers.h"

namespace ecma::test {
namespace {

namespace fs = std::filesystem;

Lang lang_of(const std::string& name) {
  auto ends = [&](std::string_view s) { return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0; };
  if (ends(".d.ts") || ends(".d.mts") || ends(".d.cts")) return Lang::Dts;
  if (ends(".tsx")) return Lang::Tsx;
  return Lang::Ts;
}

TEST(SemanticTypeScriptCorpus, FilesReportNothing) {
  fs::path dir = corpus_dir();
  if (!fs::exists(dir)) GTEST_SKIP() << "no corpus";
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().string();
    const std::string ext = entry.path().extension().string();
    if (ext != ".ts" && ext != ".tsx") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    Analysed a = analyse(ss.str(), Options{SourceType::Unambiguous, lang_of(name)});
    EXPECT_EQ(a.parsed_result().diagnostic_count(), 0u) << name;
    const DiagnosticList all = a.b().run();
    ++checked;
    if (!all.empty()) {
      const Diagnostic& d = all[0];
      ADD_FAILURE() << name << ": " << d.message.view() << " @" << d.start << " (" << all.size() << " diagnostics)";
    }
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace ecma::test
