// The packed options word of parseSync and the parser configuration made from it.
//
// A call's only setting is this one 32-bit word: bit 0 says the word is
// present, then five small fields each holding 0 (unset) or value + 1. The
// decoder checks the whole word before anything is allocated so that a bad
// word costs nothing but the thrown Error.
#pragma once

#include <cstdint>
#include <optional>

#include "ecma_ast/options.h"

namespace ecma::bridge {

inline constexpr uint32_t OPTIONS_PRESENT = 1;
inline constexpr uint32_t kOptionsKnownBits = 0x1FFF;

struct BridgeOptions {
  std::optional<SourceType> source_type;
  std::optional<Lang> lang;
  std::optional<bool> preserve_parens;
  std::optional<CommentMode> comment_mode;
  std::optional<bool> semantic;

  bool operator==(const BridgeOptions&) const = default;

  SourceType source_type_or_default() const { return source_type.value_or(SourceType::Module); }
  Lang lang_or_default() const { return lang.value_or(Lang::Js); }
  bool preserve_parens_or_default() const { return preserve_parens.value_or(true); }
  bool collect_comments() const { return comment_mode.value_or(CommentMode::All) == CommentMode::All; }
  bool run_semantic() const { return semantic.value_or(false); }
};

// nullopt for a malformed word.
std::optional<BridgeOptions> decode_options(uint32_t word);

// The parser's configuration word: byte 0 preserve parens, bit 8 collect
// comments, byte 2 source type, byte 3 language.
uint32_t parser_config(const BridgeOptions& options);

}  // namespace ecma::bridge
