// Decorators.
//
// A decorator is '@' and an expression of a restricted shape: a primary
// expression (or a parenthesized one, 'import', 'new') extended by property
// accesses, calls, tagged templates and optional chains, but by no computed
// access outside an optional chain and by no operator. The tail is the
// member/call chain in its decorator mode, which differs only in ending
// before a '[' outside an optional chain. The list routines collect ids on
// decorator_scratch and copy them into extra_data as one run; the statement
// form lets decorators read before and after 'export' end up in one run, so
// the caller owns that mark.

#include "ecma_parser/parser/parser.h"

namespace ecma {

// The operand a decorator or a class heritage starts with: a parenthesized
// expression, 'import', 'new' or a primary expression.
ParseResult Parser::parse_restricted_head() {
  ParseResult head;
  switch (token.kind()) {
    case TokenKind::LParen: {
      uint32_t candidates = cover_candidate_count();
      ParenthesizedList list = parse_parenthesized_cover_list();
      head = list.failed() ? ParseResult::failed() : finish_parenthesized_expression(list);
      if (cover_candidate_count() != candidates) close_cover_name_scope(candidates);
      break;
    }
    case TokenKind::Import:
      head = parse_import_call_or_meta();
      break;
    case TokenKind::New:
      head = parse_new_expression();
      break;
    default:
      // Power 22 so that a private name is reported even before 'in'.
      head = parse_primary_expression(22);
      break;
  }
  return head;
}

// '@' DecoratorExpression
ParseResult Parser::parse_decorator() {
  if (!at(TokenKind::At)) return fail_expected(ParserText::ExpectedDecoratorAt);
  if (!enter_recursion()) return ParseResult::failed();
  uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();

  ParseResult head = parse_restricted_head();
  if (!head.is_ok()) return head;

  ParseResult e = parse_member_call_chain_from(head.node, false, 2);
  if (!e.is_ok()) return e;
  return ParseResult::ok(push_node(Span{start, node_span(e.node).end}, node::Decorator{.expression = e.node}));
}

Parser::DecoratorList Parser::parse_decorator_list() {
  ScratchMark mark(decorator_scratch);
  return parse_decorator_list_at_statement(token.start, mark.mark());
}

// Copies everything above `scratch_mark` (decorators read before this call
// included); the caller cuts decorator_scratch back.
Parser::DecoratorList Parser::parse_decorator_list_at_statement(uint32_t start, uint32_t scratch_mark) {
  DecoratorList out;
  out.start = start;
  while (at(TokenKind::At)) {
    ParseResult d = parse_decorator();
    if (!d.is_ok()) return out;
    decorator_scratch.push_back(d.node);
  }
  out.list = move_scratch_to_extra_data(decorator_scratch, scratch_mark);
  out.ok = 1;
  return out;
}

// A statement that begins with decorators: a class declaration, or an
// export of one.
ParseResult Parser::parse_decorated_statement() {
  uint32_t start = token.start;
  DecoratorList list;
  {
    ScratchMark mark(decorator_scratch);
    list = parse_decorator_list_at_statement(start, mark.mark());
  }
  if (!list.ok) return ParseResult::failed();
  if (!at(TokenKind::Export)) return parse_class(ClassFlags{}, start, list.list);
  if (statement_context == StatementContext::ModuleItemList &&
      !(context_flags & ContextFlags::IN_NAMESPACE_OR_ENUM))
    record_module_syntax();
  uint32_t export_start = token.start;
  if (!bump_token()) return ParseResult::failed();
  uint8_t is_default = 0;
  if (at(TokenKind::Default)) {
    if (!bump_token()) return ParseResult::failed();
    is_default = 1;
  }
  return parse_export_with_decorators(export_start, is_default, list.list);
}

}  // namespace ecma
