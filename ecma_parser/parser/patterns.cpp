// Binding patterns: the entry points of declarations, catch clauses and
// formal parameters.
//
// There is no separate pattern grammar. A pattern is read with the array or
// object literal parser and converted at once in binding mode, so every rule
// about defaults, rest elements and invalid targets is stated in one place
// (cover.cpp). A parameter written in parentheses is read as one assignment
// expression and converted the same way.
#include "ecma_parser/parser/parser_impl.h"

namespace ecma {

ParseResult Parser::parse_binding_pattern() {
  const uint32_t mark = cover_candidate_count();
  ParseResult r;
  if (at(TokenKind::LBracket)) {
    LiteralListResult list = parse_array_literal();
    r = list.is_ok() ? convert_array_to_pattern(list.run(), list.span(), PatternMode::Binding) : ParseResult::failed();
  } else if (at(TokenKind::LBrace)) {
    LiteralListResult list = parse_object_literal();
    r = list.is_ok() ? convert_object_to_pattern(list.run(), list.span(), PatternMode::Binding) : ParseResult::failed();
  } else {
    push_error_formatted(token.start, token.end, ParserText::UnexpectedTokenInBindingPattern,
                         token_display_text(token), {}, ParserText::UnexpectedTokenInBindingPatternHelp);
    return ParseResult::failed();
  }
  // Shorthand defaults the conversion did not consume must not outlive the
  // pattern, whether or not it succeeded.
  close_cover_name_scope_if_changed(mark);
  return r;
}

Parser::ParameterBinding Parser::parse_binding_target() {
  if (token.is_identifier_name()) {
    ParseResult id = parse_binding_identifier();
    return ParameterBinding{id.node, id.is_ok() ? 0u : 2u, NO_NODE};
  }
  if (at(TokenKind::LParen)) {
    SavedValue<uint8_t> grammar(grammar_flags, uint8_t(grammar_flags | GrammarFlags::IN));
    return parse_formal_parameter_cover();
  }
  ParseResult r = parse_binding_pattern();
  return ParameterBinding{r.node, r.is_ok() ? 0u : 2u, NO_NODE};
}

Parser::ParameterBinding Parser::parse_formal_parameter_cover() {
  const uint32_t mark = cover_candidate_count();
  ParameterBinding out{NO_NODE, 2, NO_NODE};
  ParseResult expression = parse_expression_chain(3, true);
  if (expression.is_ok()) out = convert_expression_to_parameter(expression.node);
  close_cover_name_scope_if_changed(mark);
  return out;
}

bool Parser::push_rest_parameter_error(uint32_t start, uint32_t end) {
  const bool closes = at(TokenKind::RParen);
  push_error(start, end, closes ? ParserText::RestParameterTrailingComma : ParserText::RestParameterNotLast);
  return closes;
}

}  // namespace ecma
