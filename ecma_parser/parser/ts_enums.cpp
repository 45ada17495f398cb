// TypeScript enum declarations: 'enum E { A, B = 1 }', 'const enum' and
// 'declare enum'.
//
// The callers have consumed 'const' and 'declare' and pass their flags and
// the declaration's start, so this file never looks back. Initializers are
// ordinary assignment expressions read outside any generator or async
// function and inside IN_NAMESPACE_OR_ENUM (which silences the yield/await
// context errors); the three flag bytes and the member stack are restored by
// guards on every way out.
#include "ecma_parser/parser/parser.h"

namespace ecma {

// 'enum' Name '{' [Member {',' Member} [',']] '}'
ParseResult Parser::parse_ts_enum_declaration(uint32_t start, bool is_const, bool declare) {
  if (!bump_token()) return ParseResult::failed();  // 'enum'
  ParseResult name = parse_binding_identifier();
  if (!name.is_ok()) return name;
  if (!at(TokenKind::LBrace)) return fail_expected(ParserText::ExpectedEnumBodyOpen, ParserText::ExpectedEnumBodyOpenHelp);
  uint32_t body_start = token.start;
  if (!advance_token_plain()) return ParseResult::failed();

  ListRange members;
  {
    SavedValue<uint8_t> ctx(context_flags, uint8_t(context_flags | ContextFlags::IN_NAMESPACE_OR_ENUM));
    SavedValue<uint8_t> goal(goal_flags, uint8_t(goal_flags & GoalFlags::NEW_TARGET_ALLOWED));
    SavedValue<uint8_t> grammar(grammar_flags, uint8_t(grammar_flags & ~(GrammarFlags::YIELD | GrammarFlags::AWAIT)));
    ScratchMark mark(list_scratch);
    while (!at(TokenKind::RBrace) && !at(TokenKind::Eof)) {
      ParseResult member = parse_ts_enum_member();
      if (!member.is_ok()) return member;
      list_scratch.push_back(member.node);
      if (!at(TokenKind::Comma)) break;
      if (!advance_token_plain()) return ParseResult::failed();
    }
    if (!at(TokenKind::RBrace))
      return fail_expected(ParserText::ExpectedEnumBodyClose, ParserText::ExpectedEnumBodyCloseHelp);
    if (!advance_token_plain()) return ParseResult::failed();
    members = move_list_scratch_to_extra_data(mark.mark());
  }
  NodeId body = push_node(Span{body_start, lexer.prev_token_end}, node::TsEnumBody{members});
  return ParseResult::ok(push_node(Span{start, lexer.prev_token_end}, node::TsEnumDeclaration{.name = name.node,
                                                                                              .body = body,
                                                                                              .const_ = is_const,
                                                                                              .declare = declare}));
}

// Name ['=' AssignmentExpression]; Name := IdentifierName | String |
// NoSubstitutionTemplate | '[' (String | NoSubstitutionTemplate) ']'
ParseResult Parser::parse_ts_enum_member() {
  bool computed = false;
  if (at(TokenKind::LBracket)) {
    if (!advance_token_plain()) return ParseResult::failed();
    computed = true;
  }
  NodeId name;
  if (!computed && token.is_identifier_name()) {
    Token t = token_fields();
    if (!advance_token_plain()) return ParseResult::failed();
    name = push_node(Span{t.start, t.end}, node::IdentifierName{identifier_string_ref(t)});
  } else if (at(TokenKind::NoSubstitutionTemplate)) {
    if (!computed) push_error(token.start, token.end, ParserText::EnumTemplateMemberName);
    ParseResult r = parse_no_substitution_template(false);
    if (!r.is_ok()) return r;
    name = r.node;
  } else if (at(TokenKind::StringLiteral)) {
    ParseResult r = parse_string_literal();
    if (!r.is_ok()) return r;
    name = r.node;
  } else {
    push_error_formatted(token.start, token.end, ParserText::UnexpectedEnumMemberName, token_display_text(token), {},
                         ParserText::UnexpectedEnumMemberNameHelp);
    return ParseResult::failed();
  }
  uint32_t start = node_span(name).start;
  if (computed) {
    if (!at(TokenKind::RBracket))
      return fail_expected(ParserText::ExpectedEnumComputedClose, ParserText::ExpectedEnumComputedCloseHelp);
    if (!advance_token_plain()) return ParseResult::failed();
  }
  NodeId initializer = NO_NODE;
  if (at(TokenKind::Eq)) {
    if (!advance_token_plain()) return ParseResult::failed();
    ParseResult init = parse_assignment_expression();
    if (!init.is_ok()) return init;
    initializer = init.node;
  }
  return ParseResult::ok(push_node(Span{start, lexer.prev_token_end},
                                   node::TsEnumMember{.name = name, .initializer = initializer, .computed = computed}));
}

}  // namespace ecma
