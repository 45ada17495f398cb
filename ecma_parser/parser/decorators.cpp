// Decorators.
//
// A decorator is '@' and an expression of a restricted shape: a primary
// expression (or a parenthesized one, 'import', 'new') extended by property
// accesses, calls, tagged templates and optional chains, but by no computed
// access outside an optional chain and by no operator. The tail loop is
// written out here instead of reusing the member/call chain because its stop
// rules differ ('[' ends a decorator, '.' takes any keyword as a name). The
// list routines collect ids on decorator_scratch and copy them into
// extra_data as one run; the statement form lets decorators read before and
// after 'export' end up in one run, so the caller owns that mark.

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

  NodeId e = head.node;
  bool chain = false;
  for (;;) {
    ParseResult r;
    switch (token.kind()) {
      case TokenKind::NoSubstitutionTemplate:
      case TokenKind::TemplateHead:
        r = parse_tagged_template(e, false, NO_NODE, chain);
        break;
      case TokenKind::QuestionDot:
        if (!bump_token()) return ParseResult::failed();
        chain = true;
        r = parse_optional_chain_link(e);
        break;
      case TokenKind::LParen:
        r = parse_decorator_arguments(e);
        break;
      case TokenKind::LBracket:
        if (!chain) goto done;
        r = parse_computed_member(e, false);
        break;
      case TokenKind::Dot: {
        if (!bump_token()) return ParseResult::failed();
        NodeId property;
        if (token.is_identifier_name()) {
          // Any keyword is a name here, escaped or not.
          Token t = token;
          if (!advance_token_plain()) return ParseResult::failed();
          property = push_node(Span{t.start, t.end}, node::IdentifierName{identifier_string_ref(t)});
        } else if (at(TokenKind::PrivateName)) {
          ParseResult p = parse_private_identifier();
          if (!p.is_ok()) return p;
          property = p.node;
        } else {
          return fail_expected(ParserText::ExpectedPropertyNameAfterDot, ParserText::ExpectedPropertyNameAfterDotHelp);
        }
        r = ParseResult::ok(push_node(Span{node_span(e).start, node_span(property).end},
                                      node::MemberExpression{.object = e, .property = property}));
        break;
      }
      case TokenKind::Lt:
      case TokenKind::LtLt: {
        if (!is_ts()) goto done;
        NodeId type_arguments = NO_NODE;
        uint32_t taken = try_type_arguments_after_expression_seam(type_arguments);
        if (taken == 0) goto done;
        if (taken == 2) return ParseResult::failed();
        TypeArgumentsCall call = parse_call_after_type_arguments(e, type_arguments, 0, chain);
        if (call.status == 2) return ParseResult::failed();
        if (call.status == 1) {
          e = push_ts_instantiation_expression(call.node, call.type_arguments);
          goto done;
        }
        r = ParseResult::ok(call.node);
        break;
      }
      case TokenKind::Bang:
        if (!is_ts() || token.line_break_before()) goto done;
        r = parse_ts_non_null_expression(e);
        break;
      default:
        goto done;
    }
    if (!r.is_ok()) return r;
    e = r.node;
  }
done:
  if (chain) e = push_node(node_span(e), node::ChainExpression{.expression = e});
  return ParseResult::ok(push_node(Span{start, node_span(e).end}, node::Decorator{.expression = e}));
}

// '(' [Argument {',' Argument} [',']] ')' after a decorator's callee.
ParseResult Parser::parse_decorator_arguments(NodeId callee) {
  uint32_t start = node_span(callee).start;
  Span open{token.start, token.end};
  if (!bump_token()) return ParseResult::failed();
  ListRange arguments;
  {
    ScratchMark mark(list_scratch);
    SavedValue<uint8_t> grammar(grammar_flags, uint8_t(grammar_flags | GrammarFlags::IN));
    SavedValue<uint8_t> ctx(context_flags, uint8_t(context_flags | ContextFlags::ARROW_RETURN_TYPE_ALLOWED));
    while (!at(TokenKind::RParen) && !at(TokenKind::Eof)) {
      NodeId argument;
      if (at(TokenKind::DotDotDot)) {
        uint32_t spread_start = token.start;
        if (!bump_token()) return ParseResult::failed();
        ParseResult a = parse_assignment_expression();
        if (!a.is_ok()) return a;
        argument = push_node(Span{spread_start, node_span(a.node).end}, node::SpreadElement{.argument = a.node});
      } else {
        ParseResult a = parse_assignment_expression();
        if (!a.is_ok()) return a;
        argument = a.node;
      }
      list_scratch.push_back(argument);
      if (!at(TokenKind::Comma)) break;
      if (!bump_token()) return ParseResult::failed();
    }
    arguments = move_list_scratch_to_extra_data(mark.mark());
  }
  if (!at(TokenKind::RParen)) {
    push_expected_but_found_opened(token.start, token.end, ParserText::ExpectedCallClose, open,
                                   ParserText::ExpectedCallCloseHelp);
    return ParseResult::failed();
  }
  if (!bump_token()) return ParseResult::failed();
  ExtraDataIndex block = node::CallExpressionBlock{.arguments = arguments}.push(ast.extra_data);
  return ParseResult::ok(push_node(Span{start, lexer.prev_token_end},
                                   node::CallExpression{.callee = callee, .type_arguments = NO_NODE, .block = block}));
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
