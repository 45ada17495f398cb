// Regular-expression literal validation: decides whether the flags and the
// pattern of one literal form a valid ECMAScript regular expression (Annex B,
// `u` and `v` modes) and yields the single diagnostic of an invalid literal.
//
// It knows nothing of the syntax tree: the caller (semantic analysis) passes
// the pattern bytes (between the slashes), the flag bytes (after the closing
// slash) and the literal's span, and appends the returned diagnostic itself.
// Nothing of a validation outlives the call.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "ecma_ast/basic.h"
#include "ecma_ast/diagnostics.h"

namespace ecma {

inline constexpr std::string_view INVALID_REGEXP_LITERAL = "Invalid regular expression literal";

// True when `flags` is a valid flag set and `pattern` a valid pattern for it.
// Both are UTF-8 byte texts; an ill-formed UTF-8 sequence makes the literal
// invalid.
bool is_valid_regexp_literal(std::string_view pattern, std::string_view flags);

// Nothing for a valid literal; otherwise the one diagnostic "Invalid regular
// expression literal" at `literal_span` (the span of the whole literal,
// slashes and flags included), with no labels, no help and kind 0.
std::optional<Diagnostic> validate_regexp_literal(std::string_view pattern, std::string_view flags,
                                                  Span literal_span);

}  // namespace ecma
