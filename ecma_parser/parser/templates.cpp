// Template literals.
//
// The lexer delivers a template up to its first '${' (or whole, without
// substitutions); it cannot know where a substitution's expression ends, so
// the parser parses the expression, checks the '}', and asks the template
// scanner to continue from there. Elements and expressions wait on two
// scratch stacks until the tail is read and are then copied into extra_data
// back to back, so templates nested in substitutions stack cleanly.
#include "ecma_parser/parser/parser_impl.h"

namespace ecma {

ParseResult Parser::parse_no_substitution_template(bool tagged) {
  Token t = token_fields();
  NodeId element = push_template_element(t.word, Span{t.start, t.end}, true, tagged);
  if (!bump_token()) return ParseResult::failed();
  ListRange quasis = push_list(ast.extra_data, std::span<const NodeId>(&element, 1));
  return ParseResult::ok(push_node(Span{t.start, t.end}, node::TemplateLiteral{.quasis = quasis, .expressions = {}}));
}

bool Parser::continue_template_at_brace() {
  const Token brace = token_fields();
  LexError error = continue_template(lexer, token);
  if (error == LEX_OK) [[likely]]
    return true;
  // Remembered as push_lexer_error remembers its errors (a rewind may drop
  // the report).
  lookahead_error = {error, brace.start, brace.end, uint32_t(diagnostics.size())};
  push_diagnostic(DiagnosticClass::Syntax,
                  make_diagnostic(brace.start, brace.end, DiagnosticText::static_text(lex_error_message(error)),
                                  DiagnosticExtras::with_help(lex_error_help(error))));
  return false;
}

ParseResult Parser::parse_template_literal(bool tagged) {
  if (!enter_recursion()) return ParseResult::failed();
  ScratchMark quasi_mark(list_scratch);
  ScratchMark expression_mark(element_scratch);
  BracketedFlags brackets(grammar_flags, context_flags);
  const Token head = token_fields();
  const uint32_t start = head.start;
  list_scratch.push_back(push_template_element(head.word, Span{head.start, head.end}, false, tagged));
  if (!bump_token()) return ParseResult::failed();
  for (;;) {
    ParseResult expression = parse_expression_chain(0, false);
    if (!expression.is_ok()) return expression;
    element_scratch.push_back(expression.node);
    if (!at(TokenKind::RBrace))
      return fail_expected(ParserText::ExpectedTemplateSubstitutionClose,
                           ParserText::ExpectedTemplateSubstitutionCloseHelp);
    if (!continue_template_at_brace()) return ParseResult::failed();
    Token part = token_fields();
    bool tail = part.is(TokenKind::TemplateTail);
    list_scratch.push_back(push_template_element(part.word, Span{part.start, part.end}, tail, tagged));
    if (!bump_token()) return ParseResult::failed();
    if (!tail) continue;
    ListRange quasis = move_scratch_to_extra_data(list_scratch, quasi_mark.mark());
    ListRange expressions = move_scratch_to_extra_data(element_scratch, expression_mark.mark());
    return ParseResult::ok(push_node(Span{start, part.end},
                                     node::TemplateLiteral{.quasis = quasis, .expressions = expressions}));
  }
}

}  // namespace ecma
