// TEMPORARY stand-ins for type-grammar routines (see ts_type_stubs.inc):
// an empty member list is read, anything else fails at its first token as
// a missing type would; qualified names are read plainly.
#include "ecma_parser/parser/parser.h"

namespace ecma {

Parser::TsMemberList Parser::parse_ts_type_members(bool, uint32_t mark) {
  TsMemberList out;
  if (!at(TokenKind::RBrace)) {
    push_unexpected_token();
    return out;
  }
  out.end = token.end;
  if (!bump_token()) return out;
  out.ok = 1;
  out.run = move_list_scratch_to_extra_data(mark);
  return out;
}

ParseResult Parser::parse_ts_qualified_name(NodeId left, uint32_t start) {
  while (at(TokenKind::Dot)) {
    if (!bump_token()) return ParseResult::failed();
    if (!token.is_identifier_name()) return push_unexpected_token();
    Token t = token;
    if (!advance_token_plain()) return ParseResult::failed();
    NodeId right = push_node(Span{t.start, t.end}, node::IdentifierName{identifier_string_ref(t)});
    left = push_node(Span{start, t.end}, node::TsQualifiedName{.left = left, .right = right});
  }
  return ParseResult::ok(left);
}

ParseResult Parser::recover_ts_intrinsic_type(uint32_t, Span, NodeId) { return push_unexpected_token(); }

}  // namespace ecma
