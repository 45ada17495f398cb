// One parse-to-Ast, as parser_bench times it, behind a C entry: compiled
// against a build's own tree and linked with its libraries into a shared
// object, so that paired_parse can load two builds into one process and
// time them call by call (see paired_parse.cpp). Only the entry is visible:
// each object keeps its own copy of the parser.
//
// The road is parser_bench's parse_once: a fresh arena sized from the
// length, new_parser, the store pre-sized, the first token, the attempts
// for the source type, finish_parse. It builds against every tree since the
// parse road got its current shape; where the attempt step took the primed
// parser by rvalue it is called that way.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "allocator/arena.h"
#include "ecma_parser/parser/parser.h"
#include "js/path_helpers.h"

namespace {

using namespace ecma;
using bridge::lang_from_path;
using bridge::source_type_from_path;

// first_arena_chunk_bytes of the parser's header, written out here: trees
// from before it have none.
size_t first_chunk_bytes(uint64_t len) {
  return size_t(std::clamp<uint64_t>(len * 8, 64 * 1024, uint64_t(64) << 20));
}

template <class P>
auto choose_attempt(P& primary) {
  if constexpr (requires { parse_for_source_type(std::move(primary)); })
    return parse_for_source_type(std::move(primary));
  else
    return parse_for_source_type(primary);
}

}  // namespace

// Parses `len` bytes with the source type and language `path` implies;
// returns the number of nodes of the finished tree.
extern "C" __attribute__((visibility("default"))) uint64_t ecma_paired_parse(const char* path, const uint8_t* src,
                                                                              uint64_t len) {
  const std::string_view p(path);
  Arena arena(first_chunk_bytes(len));
  const ParserConfig config = ParserConfig::make(true, true, source_type_from_path(p), lang_from_path(p));
  Parser primary = new_parser(arena, src, len, config);
  reserve_for_source(primary);
  prime_parser(primary);
  auto chosen = choose_attempt(primary);
  ParseOutput out = finish_parse(std::move(chosen.parser), chosen.program);
  return out.ast.nodes.size();
}
