// Suffix tests of the path helpers.
#include "js/path_helpers.h"

namespace ecma::bridge {

// Derives language and source type from a name's ending, falling back to Js and Unambiguous.
Lang lang_from_path(std::string_view p) {
  // Must precede the .ts tests, since a.d.ts also ends with .ts.
  if (p.ends_with(".d.ts") || p.ends_with(".d.mts") || p.ends_with(".d.cts")) return Lang::Dts;
  if (p.ends_with(".tsx")) return Lang::Tsx;
  if (p.ends_with(".ts") || p.ends_with(".mts") || p.ends_with(".cts")) return Lang::Ts;
  if (p.ends_with(".jsx")) return Lang::Jsx;
  return Lang::Js;
}

SourceType source_type_from_path(std::string_view p) {
  // Each suffix below takes four bytes, so shorter names cannot match.
  if (p.size() < 4) return SourceType::Unambiguous;
  if (p.ends_with(".mjs") || p.ends_with(".mts")) return SourceType::Module;
  if (p.ends_with(".cjs") || p.ends_with(".cts")) return SourceType::CommonJs;
  return SourceType::Unambiguous;
}

}  // namespace ecma::bridge
