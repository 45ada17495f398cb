// Regular-expression literals: the walk hands each literal's pattern and
// flags to the validator, which knows nothing of the tree, and reports the
// one diagnostic of an invalid literal at the literal's span.
#include "ecma_regex/regex.h"
#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

void SemanticBuilder::check_regexp_literal(NodeId regexp, std::string_view pattern, Span, std::string_view flags,
                                           Span) {
  if (!is_valid_regexp_literal(pattern, flags)) push_static(span(regexp), INVALID_REGEXP_LITERAL);
}

}  // namespace ecma::sem
