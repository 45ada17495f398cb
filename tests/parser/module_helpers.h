// Test helpers for classes, decorators, modules and JSX: a table runner over
// the deep tree dump (these nodes keep most of their children in fixed
// extra_data blocks).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/parser/parse_helpers.h"

namespace ecma::test {

inline const std::string ANY = "*";

struct ModuleCase {
  const char* source;
  std::string tree;                   // dump_deep_statements; ANY: not checked
  std::vector<std::string> messages;  // in sorted order
  Options options = {};
};

inline void check_case(const ModuleCase& c) {
  Parsed r = parse(c.source, c.options);
  SCOPED_TRACE(c.source);
  if (c.tree != ANY) {
    EXPECT_EQ(dump_deep_statements(r), c.tree);
  }
  EXPECT_EQ(r.messages(), c.messages);
}

inline const Options kModuleScript{SourceType::Script};
inline const Options kModuleTs{SourceType::Module, Lang::Ts};
inline const Options kModuleJsx{SourceType::Module, Lang::Jsx};
inline const Options kModuleTsx{SourceType::Module, Lang::Tsx};

}  // namespace ecma::test
