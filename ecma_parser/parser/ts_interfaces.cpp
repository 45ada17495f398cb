// TypeScript interface declarations and the heritage lists that interfaces
// ('extends A, B.C<T>') and classes ('implements I') share.
//
// A heritage entry is a dotted name with optional type arguments, built as
// the same IdentifierReference / MemberExpression chain an expression would
// give, so later stages see one shape for both. The interface body is the
// type grammar's member list; entries and members wait on list_scratch above
// the caller's mark.
#include "ecma_parser/parser/parser.h"

namespace ecma {

// 'interface' Name [TypeParameters] ['extends' Heritage] '{' TypeMembers '}'
ParseResult Parser::parse_ts_interface_declaration(uint32_t start, bool declare) {
  TsDeclarationHead head = parse_ts_declaration_head();
  if (!head.ok) return ParseResult::failed();
  ListRange heritage{};
  if (at(TokenKind::Extends)) {
    if (!bump_token()) return ParseResult::failed();
    ScratchMark mark(list_scratch);
    HeritageListResult list = parse_ts_heritage_list(false, mark.mark());
    if (list.kind == 2) return ParseResult::failed();
    heritage = list.run;
  }
  if (!at(TokenKind::LBrace))
    return fail_expected(ParserText::ExpectedInterfaceBodyOpen, ParserText::ExpectedInterfaceBodyOpenHelp);
  uint32_t body_start = token.start;
  if (!bump_token()) return ParseResult::failed();
  MemberListResult members = parse_ts_braced_members(false);
  if (!members.ok) return ParseResult::failed();
  NodeId body = push_node(Span{body_start, members.end}, node::TsInterfaceBody{members.members});
  ExtraDataIndex block = node::TsInterfaceDeclarationBlock{.heritage = heritage, .body = body}.push(ast.extra_data);
  return ParseResult::ok(push_node(Span{start, members.end}, node::TsInterfaceDeclaration{.name = head.name,
                                                                                          .type_parameters = head.type_parameters,
                                                                                          .declare = declare,
                                                                                          .block = block}));
}

// Entry {',' Entry}; Entry := Identifier {'.' (IdentifierName | PrivateName)} [TypeArguments]
Parser::HeritageListResult Parser::parse_ts_heritage_list(bool implements, uint32_t mark) {
  const HeritageListResult failed = HeritageListResult::make(2, ListRange{});
  for (;;) {
    uint32_t entry_start = token.start;
    ParseResult first = parse_identifier_reference();
    if (!first.is_ok()) return failed;
    NodeId expression = first.node;
    while (at(TokenKind::Dot)) {
      if (!advance_token_plain()) return failed;
      NodeId property;
      if (at(TokenKind::PrivateName)) {
        ParseResult r = parse_private_identifier();
        if (!r.is_ok()) return failed;
        property = r.node;
      } else if (token.is_identifier_name()) {
        Token t = token_fields();
        if (!advance_token_plain()) return failed;
        property = push_node(Span{t.start, t.end}, node::IdentifierName{identifier_string_ref(t)});
      } else {
        fail_expected(ParserText::ExpectedPropertyNameAfterDot, ParserText::ExpectedPropertyNameAfterDotHelp);
        return failed;
      }
      expression = push_node(Span{entry_start, lexer.prev_token_end},
                             node::MemberExpression{.object = expression, .property = property});
    }
    NodeId type_arguments = NO_NODE;
    if (at(TokenKind::Lt) || at(TokenKind::LtLt)) {
      ParseResult ta = parse_type_arguments_in_type();
      if (!ta.is_ok()) return failed;
      type_arguments = ta.node;
    }
    Span s{entry_start, lexer.prev_token_end};
    list_scratch.push_back(
        implements ? push_node(s, node::TsClassImplements{.expression = expression, .type_arguments = type_arguments})
                   : push_node(s, node::TsInterfaceHeritage{.expression = expression, .type_arguments = type_arguments}));
    if (!at(TokenKind::Comma)) break;
    if (!advance_token_plain()) return failed;
    if (at(TokenKind::LBrace)) {
      push_expected_but_found(token.start, token.end, ParserText::ExpectedHeritageType);
      break;
    }
  }
  return HeritageListResult::make(implements ? 1u : 0u, move_list_scratch_to_extra_data(mark));
}

}  // namespace ecma
