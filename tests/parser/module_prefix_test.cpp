// Every prefix of sources full of classes, decorators, modules and JSX parses
// without a crash, from a buffer of exactly the prefix's length (the parser
// gets no padding; under the sanitizers a read past the end is caught), and
// every failed parse explains itself with a diagnostic.
#include <memory>

#include "tests/parser/module_helpers.h"

namespace ecma::test {
namespace {

constexpr const char* kSources[] = {
    "import a, { b as c, \"d\" as e } from './m.js' with { type: 'json' };\n"
    "import * as ns from 'ns'; import 'side';\n"
    "export { a, c as default } from 'x'; export * as all from 'y';\n"
    "export default class extends (a, b) { static #p = 1; static { this.#p++; } }\n"
    "@dec.a(1, ...z) @(w) export class K { @m() get [k]() { return 1 } set v(x) {} async *g() {} }\n",

    "const el = <div className=\"a\" data-x='1' {...rest} on:click={() => go(1)}>\n"
    "  text {value} <span>{...kids}</span><></>{/* note */}\n"
    "  <a.b.c x=<i/> y={}>&amp; more</a.b.c>\n"
    "</div>;\n"
    "export const f = (p) => <p.q />;\n",
};

size_t parse_exact(std::string_view text, Lang lang) {
  size_t n = text.size();
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[n ? n : 1]);
  if (n) std::memcpy(buffer.get(), text.data(), n);
  Arena arena;
  Parser p = new_parser(arena, buffer.get(), n, ParserConfig::make(true, true, SourceType::Module, lang));
  reserve_for_source(p);
  prime_parser(p);
  set_parser_goal(p, ParseGoal::Module);
  ProgramParts parts = parse_program(p);
  ParseOutput out = finish_parse(std::move(p), parts);
  if (!parts.ok) {
    EXPECT_FALSE(out.diagnostics.empty()) << text;
  }
  return out.diagnostics.size();
}

TEST(ModulePrefixes, EveryPrefixParses) {
  // The whole sources parse cleanly (one deliberate empty attribute value).
  EXPECT_EQ(parse_exact(kSources[0], Lang::Jsx), 0u);
  EXPECT_EQ(parse_exact(kSources[1], Lang::Jsx), 1u);
  for (const char* source : kSources) {
    std::string_view s(source);
    for (size_t n = 0; n <= s.size(); ++n) {
      parse_exact(s.substr(0, n), Lang::Jsx);
      parse_exact(s.substr(0, n), Lang::Tsx);
    }
  }
}

}  // namespace
}  // namespace ecma::test
