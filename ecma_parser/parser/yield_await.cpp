// `yield` and `await`.
//
// Both words are operators only inside generators / async functions (and
// `await` at the top level of modules); elsewhere they are names. Outside
// their context they still become expressions when an operand clearly follows
// on the same line (one token of lookahead decides), so that a misplaced
// `await x` gets a precise message instead of a confusing syntax error. A
// top-level `await` while the source type is still open is evidence for the
// module reading.
#include "ecma_parser/parser/parser_impl.h"

namespace ecma {

ParseResult Parser::parse_yield_expression() {
  uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  bool delegate = false;
  NodeId argument = NO_NODE;
  bool has_argument = true;
  // '*' counts only on the same line: compare the low 33 bits, which include
  // the line-break flag.
  constexpr uint64_t STAR = token_word_of(TokenKind::Star);
  if ((token.word & 0x1FFFFFFFFull) == STAR) {
    delegate = true;
    if (!bump_token()) return ParseResult::failed();
  } else if (token.line_break_before()) {
    has_argument = false;
  }
  if (has_argument) {
    switch (token.kind()) {
      case TokenKind::RParen:
      case TokenKind::RBracket:
      case TokenKind::Colon:
      case TokenKind::Comma:
      case TokenKind::RBrace:
      case TokenKind::Semicolon:
      case TokenKind::Eof:
        if (delegate) push_expected_but_found(token.start, token.end, ParserText::ExpectedYieldDelegateOperand);
        break;
      default: {
        ParseResult r = parse_expression_chain(3, false);
        if (!r.is_ok()) return r;
        argument = r.node;
        break;
      }
    }
  }
  uint32_t end = argument != NO_NODE ? node_span(argument).end : lexer.prev_token_end;
  return ParseResult::ok(
      push_node(Span{start, end}, node::YieldExpression{.argument = argument, .delegate = delegate}));
}

// The operand binds at power 17: member, call and postfix continuations join
// it, binary operators do not (`await a + b` adds to the awaited `a`).
ParseResult Parser::parse_await_expression(uint32_t start) {
  ParseResult operand = parse_expression_chain(17, false);
  if (!operand.is_ok()) return operand;
  return ParseResult::ok(push_node(Span{start, node_span(operand.node).end},
                                   node::AwaitExpression{.argument = operand.node}));
}

// `await` where it is an operator.
ParseResult Parser::parse_await_operator() {
  uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  bool tracking = goal_flags & GoalFlags::TRACK_TOP_LEVEL_AWAIT;
  bool ambiguous = false;
  uint32_t mark = 0;
  if (tracking) {
    ambiguous = await_operand_is_ambiguous();
    mark = uint32_t(diagnostics.size());
  }
  ParseResult r = parse_await_expression(start);
  if (!r.is_ok() || !tracking) return r;
  if (!only_early_diagnostics_since(mark)) ambiguous = true;
  SourceTypeEvidence recorded = note_top_level_await(ambiguous);
  if (recorded.state == EvidenceState::ReturnSeen || recorded.state == EvidenceState::NewTargetSeen)
    push_recorded_evidence_error(recorded.state, recorded.start, recorded.end);
  return r;
}

ParseResult Parser::parse_yield_await_out_of_context(uint8_t min_power) {
  bool is_await = at(TokenKind::Await);
  if (min_power <= 17 && (is_await || min_power < 14)) {
    uint8_t follows = peek_operand_follows();
    if (follows == 1) {
      ParseResult r;
      if (is_await) {
        Token await_token = token_fields();
        if (!advance_token_plain()) return ParseResult::failed();
        if (await_token.has_escape()) push_escaped_keyword_error(await_token.start, await_token.end);
        r = parse_await_expression(await_token.start);
      } else {
        r = parse_yield_expression();
      }
      if (!r.is_ok()) return r;
      if (!(context_flags & ContextFlags::IN_NAMESPACE_OR_ENUM)) {
        Span s = node_span(r.node);
        push_error(s.start, s.end, is_await ? ParserText::AwaitOutsideAsync : ParserText::YieldOutsideGenerator);
      }
      return r;
    }
  }
  return parse_identifier_reference();
}

// 1 when an operand follows `yield` / `await` on the same line, 0 when not,
// 2 when the peek met a lexer error.
uint8_t Parser::peek_operand_follows() {
  Token next = peek_token();
  if (next.token_word() == 0) return 2;
  if (next.is_binary() || next.is_logical() || next.is_assign_op()) return 0;
  switch (next.kind()) {
    case TokenKind::Comma:
    case TokenKind::Question:
    case TokenKind::As:
    case TokenKind::Satisfies:
    case TokenKind::Of: return 0;
    default: break;
  }
  if (next.line_break_before()) return 0;
  if (next.is_numeric() || next.is_identifier_name() || next.is(TokenKind::StringLiteral)) return 1;
  return 0;
}

}  // namespace ecma
