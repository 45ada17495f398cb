// The options word: accepted and rejected words, defaults, parser config.
#include "js/options.h"

#include <gtest/gtest.h>

#include "js/path_helpers.h"

namespace ecma::bridge {
namespace {

TEST(Options, ZeroAndOneAreAllDefaults) {
  // Bit 0 marks a word as present, so 1 has every field at 0, which means default, and must decode
  // like the all-zero word.
  auto zero = decode_options(0);
  auto one = decode_options(1);
  ASSERT_TRUE(zero && one);
  EXPECT_EQ(*zero, *one);
  EXPECT_EQ(parser_config(*zero), 0x00000101u);  // parens kept, comments, Module, Js
  EXPECT_FALSE(zero->run_semantic());
}

TEST(Options, MalformedWordsAreRejected) {
  // Bit 0 is clear in 2; 0x2001 and 0x80000001 set bits above the last field. The others overflow
  // one field: 0x0B is 1 | 5 << 1, a source type of 5 where 4 is the highest accepted.
  for (uint32_t word : {2u, 0x2001u, 0x0Bu, 0x0Du, 0x0Fu, 0x61u, 0x71u, 0x181u, 0x601u, 0x1801u, 0x80000001u})
    EXPECT_FALSE(decode_options(word)) << std::hex << word;
}

TEST(Options, FieldsDecodeToParserConfig) {
  // Unambiguous (4), Tsx (4), parens false (1), comments None (2), semantic true (2).
  uint32_t word = 1 | (4u << 1) | (4u << 4) | (1u << 7) | (2u << 9) | (2u << 11);
  auto o = decode_options(word);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->source_type, SourceType::Unambiguous);
  EXPECT_EQ(o->lang, Lang::Tsx);
  EXPECT_EQ(o->preserve_parens, false);
  EXPECT_FALSE(o->collect_comments());
  EXPECT_TRUE(o->run_semantic());
  // Word fields count from 1 because 0 means default, so source type and lang, both 4 in the word,
  // become 3 in the two upper bytes.
  EXPECT_EQ(parser_config(*o), 0x03030000u);
  // 1 | 1 << 11: semantic is explicitly false rather than left at its default.
  auto off = decode_options(0x801);
  ASSERT_TRUE(off);
  EXPECT_EQ(off->semantic, false);
  EXPECT_FALSE(off->run_semantic());
}

TEST(PathHelpers, SuffixesInOrder) {
  struct L {
    const char* path;
    Lang lang;
  };
  // "a.d.ts" also ends in ".ts", so the declaration suffixes must win. Matching needs the dot and
  // is case-sensitive; everything else falls back to Js.
  for (L c : {L{"a.d.ts", Lang::Dts}, L{".d.ts", Lang::Dts}, L{"x/y.d.mts", Lang::Dts}, L{"y.d.cts", Lang::Dts},
              L{"a.ts", Lang::Ts}, L{".ts", Lang::Ts}, L{"a.mts", Lang::Ts}, L{"a.cts", Lang::Ts},
              L{"a.tsx", Lang::Tsx}, L{"a.jsx", Lang::Jsx}, L{"a.mjs", Lang::Js}, L{"ts", Lang::Js},
              L{"", Lang::Js}, L{"a.TS", Lang::Js}})
    EXPECT_EQ(lang_from_path(c.path), c.lang) << c.path;
  struct S {
    const char* path;
    SourceType st;
  };
  for (S c : {S{"a.mjs", SourceType::Module}, S{"a.mts", SourceType::Module}, S{"a.cjs", SourceType::CommonJs},
              S{"a.cts", SourceType::CommonJs}, S{"a.js", SourceType::Unambiguous}, S{"mjs", SourceType::Unambiguous},
              S{"a.MJS", SourceType::Unambiguous}, S{".mjs", SourceType::Module}})
    EXPECT_EQ(source_type_from_path(c.path), c.st) << c.path;
}

}  // namespace
}  // namespace ecma::bridge
