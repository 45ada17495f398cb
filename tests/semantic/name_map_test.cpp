// The arena name maps: lookups and inserts stay exact across the small-table
// road (taken bits and name filter), wrapping probe runs and growth past it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ecma_semantic/maps.h"
#include "tests/semantic/semantic_helpers.h"

namespace ecma::test {
namespace {

using sem::Name;
using sem::NameMap;

// Hashes chosen by hand: `home` picks the home slot (low bits), `filter` the
// filter bit (bits 26-31), `tag` the tag (high half).
uint64_t crafted(uint32_t home, uint32_t filter, uint32_t tag) {
  return (uint64_t(tag) << 32) | (uint64_t(filter & 63) << 26) | (home & 0x3FFFFFFu);
}

// A map whose slots keep no text: its values index the test's texts.
struct TextsByValue {
  const std::vector<std::string>* texts = nullptr;
  std::string_view text(uint32_t v) const { return (*texts)[v]; }
};

// Both slot kinds: texts kept in the slots, and tag slots whose lookups read
// the text through the value (their home slot comes from the tag's bits, so
// rows of one tag also share a home).
template <class Map>
void check_colliding_names(const std::vector<std::string>& texts, const typename Map::Keys& keys) {
  struct Row {
    const char* what;
    uint32_t (*home)(uint32_t i);
    uint32_t (*filter)(uint32_t i);
    uint32_t (*tag)(uint32_t i);
  } rows[] = {
      // Every name at one home slot, one filter bit and one tag: each lookup
      // walks the run and compares the texts.
      {"one home, filter bit and tag", [](uint32_t) { return 0u; }, [](uint32_t) { return 5u; }, [](uint32_t) { return 7u; }},
      // Homes at the end of the table: runs wrap to slot 0.
      {"homes at the table's end", [](uint32_t i) { return 0x3FFFFFFu - (i & 1); }, [](uint32_t i) { return i; },
       [](uint32_t i) { return i * 2654435761u; }},
      // Tags whose home bits sit at the table's end, for the tag slots.
      {"tag homes at the table's end", [](uint32_t i) { return i; }, [](uint32_t i) { return i * 3; },
       [](uint32_t i) { return ~uint32_t(0) - 2 * (i & 1) - (i << 20); }},
      // Distinct filter bits, so that absent names take the no-read road.
      {"spread names", [](uint32_t i) { return i * 40503u; }, [](uint32_t i) { return i * 7; },
       [](uint32_t i) { return i * 2246822519u; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Arena arena(64 * 1024);
    Map map;
    auto name = [&](uint32_t i) { return Name{texts[i], crafted(row.home(i), row.filter(i), row.tag(i))}; };
    for (uint32_t i = 0; i < texts.size(); ++i) {
      const typename Map::Probe p = map.probe(name(i), keys);
      ASSERT_EQ(p.found, nullptr) << i;
      map.insert_absent(arena, name(i), p.slot, i);
      // Every name so far is found with its value, the next ones are not.
      for (uint32_t j = 0; j <= i; ++j) {
        const uint32_t* v = map.find(name(j), keys);
        ASSERT_NE(v, nullptr) << i << " " << j;
        EXPECT_EQ(*v, j);
      }
      for (uint32_t j = i + 1; j < texts.size() && j < i + 4; ++j) EXPECT_EQ(map.find(name(j), keys), nullptr) << i << " " << j;
    }
    std::set<std::string> seen;
    map.for_each([&](std::string_view t, uint32_t v) { seen.insert(std::string(t) + "=" + std::to_string(v)); }, keys);
    EXPECT_EQ(seen.size(), texts.size());
    EXPECT_EQ(seen.count("n299=299"), 1u);
    // Same hash, other text: absent.
    EXPECT_EQ(map.find(Name{"other", name(0).hash}, keys), nullptr);
  }
}

TEST(SemanticNameMap, CollidingNamesStayExactWhileTheTableGrows) {
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < 300; ++i) texts.push_back("n" + std::to_string(i));
  {
    SCOPED_TRACE("texts in the slots");
    check_colliding_names<NameMap<uint32_t>>(texts, {});
  }
  {
    SCOPED_TRACE("tag slots");
    check_colliding_names<NameMap<uint32_t, TextsByValue>>(texts, TextsByValue{&texts});
  }
}

TEST(SemanticNameMap, WordLoadHashEqualsTheByteHash) {
  // A name inside the source is hashed from two word loads past its end;
  // the same text elsewhere (the string pool, a literal) byte by byte. Both
  // must agree for every length, whatever follows the name, or one name
  // would be two keys.
  std::string bytes;
  for (uint32_t i = 0; i < 96; ++i) bytes.push_back(char('a' + (i * 7) % 26));
  for (size_t len = 0; len <= 40; ++len) {
    for (size_t at : {0u, 1u, 5u, 13u}) {
      std::string padded = bytes.substr(at, len) + std::string(16, char(0xA5));
      const std::string exact = bytes.substr(at, len);
      const uint64_t h = sem::name_hash::of_bytes(exact.data(), len);
      EXPECT_EQ(sem::name_hash::of_readable16(padded.data(), len), h) << len << " " << at;
      EXPECT_EQ(sem::name_hash::of_readable16(bytes.data() + at, len), h) << len << " " << at;
      if (len) {
        EXPECT_NE(sem::name_hash::of_bytes(exact.data(), len - 1), h) << len;
      }
    }
  }
}

TEST(SemanticNameMap, LargeScopesStillFindEveryEarlierName) {
  // A scope that passes a few dozen names is grown at once to the size its
  // body suggests: the names before and after that point must all still be
  // found (redeclared below), in the program, a function body and a block.
  struct Row {
    const char* what;
    std::string open, close;
    uint32_t vars, filler;
  } rows[] = {
      {"program", "", "", 120, 0},
      {"function body", "function f() {", "}", 200, 300},
      {"block", "{", "}", 60, 5000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string src = row.open;
    for (uint32_t i = 0; i < row.vars; ++i) src += "let v" + std::to_string(i) + ";";
    for (uint32_t i = 0; i < row.filler; ++i) src += "x;";
    std::vector<std::string> expected;
    for (uint32_t i : {0u, 47u, 48u, row.vars - 1}) {
      src += "var v" + std::to_string(i) + ";";
      expected.push_back("Identifier 'v" + std::to_string(i) + "' has already been declared");
    }
    src += row.close;
    Analysed a = analyse(src, Options{SourceType::Script});
    EXPECT_EQ(a.messages(), expected);
  }
}

}  // namespace
}  // namespace ecma::test
