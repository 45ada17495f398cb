// Test helpers for the parser core: parsers primed for single-step tests
// (configured, pre-sized, primed and given the goal of their source type) and
// the common parse shorthands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/parser/parse_helpers.h"

namespace ecma::test {

// Diagnostic messages in order, as the table tests expect them.
using Messages = std::vector<std::string>;

inline ParseGoal goal_for(SourceType st) {
  switch (st) {
    case SourceType::Module: return ParseGoal::Module;
    case SourceType::Script: return ParseGoal::Script;
    case SourceType::CommonJs: return ParseGoal::CommonJs;
    case SourceType::Unambiguous: return ParseGoal::UnambiguousModule;
  }
  return ParseGoal::Module;
}

inline Parser primed_parser(Arena& arena, const std::string& src, const Options& o) {
  Parser p = configured_parser(arena, src, o);
  set_parser_goal(p, goal_for(o.source_type));
  return p;
}

inline Parsed parse_script(std::string_view source) { return parse(source, Options{SourceType::Script}); }
inline Parsed parse_ts(std::string_view source) { return parse(source, Options{SourceType::Module, Lang::Ts}); }

}  // namespace ecma::test
