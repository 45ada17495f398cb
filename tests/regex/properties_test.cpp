// Class escapes and Unicode property escapes against the four name tables.
#include "regex_cases.h"
#include "ecma_regex/regex_impl.h"

namespace ecma::regex_test {
namespace {

using regex_detail::lookup_property_name;
using regex_detail::PropertyNameTable;

// Each spelling runs under both u and v, where \p{...} is a real property escape; with no flags
// the same text would pass as plain characters and prove nothing. Long and short forms sit side by
// side (L and Letter, sc=Beria_Erfe and sc=Berf), since both must resolve.
TEST(RegexProperties, ValidEscapes) {
  for (std::string_view p : {"\\p{L}", "\\p{Letter}", "\\p{gc=Lu}", "\\p{General_Category=Uppercase_Letter}",
                             "\\p{gc=cntrl}", "\\p{sc=Greek}", "\\p{Script=Latin}", "\\p{scx=Zyyy}",
                             "\\p{Script_Extensions=Latn}", "\\p{ASCII_Hex_Digit}", "\\p{Any}", "\\p{space}",
                             "\\P{Lu}", "\\p{sc=Beria_Erfe}", "\\p{sc=Berf}", "\\p{scx=Tolong_Siki}",
                             "\\p{sc=Sidt}", "\\p{Script=Tai_Yo}"}) {
    EXPECT_TRUE(is_valid_regexp_literal(p, "u")) << p;
    EXPECT_TRUE(is_valid_regexp_literal(p, "v")) << p;
  }
}

TEST(RegexProperties, InvalidEscapes) {
  // gc=Greek and sc=Lu carry a value that belongs to the other key, so the key has to select the
  // table. Matching is exact: "letter" fails on case, "Lu " on its trailing space. \P{Basic_Emoji}
  // fails under u because string properties need v, and under v because a set of strings cannot be
  // complemented.
  for (std::string_view p : {"\\p{l}", "\\p{gc=Greek}", "\\p{sc=Lu}", "\\p{Script=}", "\\p{=Lu}", "\\p{}", "\\p{L",
                             "\\p", "\\p{General_Category}", "\\p{Script1=Latin}", "\\p{letter}", "\\p{Lu }",
                             "\\p{ASCII_hex_digit}", "\\p{Blk=Latin}", "\\p{gc=Lu=Lu}", "\\P{Basic_Emoji}"}) {
    EXPECT_FALSE(is_valid_regexp_literal(p, "u")) << p;
    EXPECT_FALSE(is_valid_regexp_literal(p, "v")) << p;
  }
}

TEST(RegexProperties, StringPropertiesAndModes) {
  // The three columns are no flags, u and v. Without flags \p is an identity escape, so even the
  // unknown \p{l} passes there.
  expect_mode_cases({
      {"\\p{RGI_Emoji}", true, false, true},
      {"\\p{Basic_Emoji}", true, false, true},
      {"\\p{RGI_Emoji_ZWJ_Sequence}", true, false, true},
      {"\\P{RGI_Emoji}", true, false, false},
      {"\\p{L}", true, true, true},  // Annex B: 'p', '{', 'L', '}'
      {"\\p{l}", true, false, false},
      {"\\d\\D\\s\\S\\w\\W", true, true, true},
      {"[\\d\\D\\s\\S\\w\\W]", true, true, true},
  });
}

TEST(RegexProperties, TableEnds) {
  // First and last names of every table, and near misses around them.
  EXPECT_TRUE(lookup_property_name(PropertyNameTable::BinaryProperties, "AHex"));
  EXPECT_TRUE(lookup_property_name(PropertyNameTable::BinaryProperties, "space"));
  // One letter short of "AHex", as "spaces" is one letter past "space": a lookup that accepted a
  // prefix in either direction would fail here.
  EXPECT_FALSE(lookup_property_name(PropertyNameTable::BinaryProperties, "AHe"));
  EXPECT_FALSE(lookup_property_name(PropertyNameTable::BinaryProperties, "spaces"));
  EXPECT_TRUE(lookup_property_name(PropertyNameTable::StringProperties, "Basic_Emoji"));
  EXPECT_TRUE(lookup_property_name(PropertyNameTable::StringProperties, "RGI_Emoji_ZWJ_Sequence"));
  EXPECT_TRUE(lookup_property_name(PropertyNameTable::GeneralCategoryValues, "C"));
  EXPECT_TRUE(lookup_property_name(PropertyNameTable::GeneralCategoryValues, "punct"));
  EXPECT_FALSE(lookup_property_name(PropertyNameTable::GeneralCategoryValues, ""));
  EXPECT_TRUE(lookup_property_name(PropertyNameTable::ScriptValues, "Adlam"));
  EXPECT_TRUE(lookup_property_name(PropertyNameTable::ScriptValues, "Zzzz"));
  EXPECT_FALSE(lookup_property_name(PropertyNameTable::ScriptValues, "Lu"));
}

}  // namespace
}  // namespace ecma::regex_test
