// Decoding of the options word.
#include "js/options.h"

namespace ecma::bridge {

// Unpacks the word into optional settings, refusing it whole if one field is out of range, and
// packs settings, defaults filled in, into the parser's word.
std::optional<BridgeOptions> decode_options(uint32_t word) {
  BridgeOptions out;
  if (word == 0) return out;
  // Bit 0 must be set and bits 13 to 31 clear, so 2 is refused.
  if ((word & 0xFFFFE001u) != OPTIONS_PRESENT) return std::nullopt;
  const uint32_t source_type = (word >> 1) & 7;
  const uint32_t lang = (word >> 4) & 7;
  const uint32_t parens = (word >> 7) & 3;
  const uint32_t comments = (word >> 9) & 3;
  const uint32_t semantic = (word >> 11) & 3;
  if (source_type > 4 || lang > 5 || parens == 3 || comments == 3 || semantic == 3) return std::nullopt;
  if (source_type) out.source_type = SourceType(source_type - 1);
  if (lang) out.lang = Lang(lang - 1);
  // 1 is false, 2 is true: word 0x101 gives parens 2, hence true.
  if (parens) out.preserve_parens = parens == 2;
  if (comments) out.comment_mode = CommentMode(comments - 1);
  if (semantic) out.semantic = semantic == 2;
  return out;
}

uint32_t parser_config(const BridgeOptions& options) {
  return uint32_t(options.preserve_parens_or_default() ? 1 : 0) | (uint32_t(options.collect_comments()) << 8) |
         (uint32_t(options.source_type_or_default()) << 16) | (uint32_t(options.lang_or_default()) << 24);
}

}  // namespace ecma::bridge
