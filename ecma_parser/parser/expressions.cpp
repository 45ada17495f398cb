// The expression chain and the operator expressions.
//
// Every expression goes through one precedence-climbing routine: an operand,
// its member/call continuations, then a loop over infix and postfix
// operators whose binding power (read straight from the token word) is at
// least the caller's minimum. The most frequent operands (names, numbers,
// strings, true/false/null/this) are built inline before any call into the
// general operand dispatch, and each loop decision is a bit test on the token
// word plus one table read of the left node's kind, so the chain costs a few
// compares per token. Handlers for each operator family build their node and
// hand it back as the new left operand. The chain's entry, its operator loop
// and the binary, logical and assignment right operands are in members.cpp,
// where they inline into one routine with the member loop: an operand with
// operators or links after it costs one frame. Punctuators are left through
// advance_token_plain: only a keyword can be an escaped keyword.
#include <array>

#include "ecma_parser/parser/operators.h"
#include "ecma_parser/parser/parser_impl.h"

namespace ecma {

namespace {

// The operand under any `as` / `satisfies` wrappers: the node that decides
// how the expression groups once the types are erased.
NodeId skip_as_and_satisfies(const NodeStore& nodes, NodeId x) {
  for (;;) {
    switch (nodes.kind(x)) {
      case NodeKind::TsAsExpression: x = nodes.get<node::TsAsExpression>(x).expression; break;
      case NodeKind::TsSatisfiesExpression: x = nodes.get<node::TsSatisfiesExpression>(x).expression; break;
      default: return x;
    }
  }
}

// The operator tables are keyed by token kind bytes written out in
// operators.h (which must not depend on the lexer); tie them to TokenKind.
static_assert(BINARY_OPERATOR_BY_KIND[uint8_t(TokenKind::In)] == uint8_t(BinaryOperator::In));
static_assert(BINARY_OPERATOR_BY_KIND[uint8_t(TokenKind::Instanceof)] == uint8_t(BinaryOperator::Instanceof));
static_assert(BINARY_OPERATOR_BY_KIND[uint8_t(TokenKind::GtGtGt)] ==
              uint8_t(BinaryOperator::ShiftRightZeroFill));
static_assert(BINARY_OPERATOR_BY_KIND[uint8_t(TokenKind::LtEq)] == uint8_t(BinaryOperator::LessEqualThan));
static_assert(UNARY_OPERATOR_BY_KIND[uint8_t(TokenKind::Typeof)] == uint8_t(UnaryOperator::Typeof));
static_assert(UNARY_OPERATOR_BY_KIND[uint8_t(TokenKind::Tilde)] == uint8_t(UnaryOperator::BitwiseNot));
static_assert(LOGICAL_OPERATOR_BY_KIND[uint8_t(TokenKind::QuestionQuestion)] ==
              uint8_t(LogicalOperator::Coalesce));
static_assert(UPDATE_OPERATOR_BY_KIND[uint8_t(TokenKind::MinusMinus)] == uint8_t(UpdateOperator::Decrement));
static_assert(ASSIGNMENT_OPERATOR_BY_KIND[uint8_t(TokenKind::QuestionQuestionEq)] ==
              uint8_t(AssignmentOperator::CoalesceAssign));
static_assert(FIRST_ASSIGNMENT_TOKEN_KIND == uint8_t(TokenKind::Eq));
static_assert(uint8_t(TokenKind::PipePipeEq) - uint8_t(TokenKind::Eq) + 1 == ASSIGNMENT_OPERATOR_BY_TOKEN.size());
// Every binary operator's power is the power of its token.
static_assert([] {
  for (uint32_t k = 1; k <= 0x9F; ++k) {
    uint8_t op = BINARY_OPERATOR_BY_KIND[k];
    if (op == NOT_AN_OPERATOR) continue;
    uint32_t word = token_bits::KIND_INFO.v[k].word;
    if (((word >> 8) & OperatorInfo::PowerMask) != BINARY_OPERATOR_POWER[op]) return false;
    if (!((word >> 8) & OperatorInfo::Binary)) return false;
  }
  return true;
}());

// The chain's entry sends prefix operators straight to their routine: no case
// of the operand dispatch (parse_unary_expression) may take one of them.
static_assert([] {
  for (TokenKind k : {TokenKind::PlusPlus, TokenKind::MinusMinus, TokenKind::LParen, TokenKind::Lt, TokenKind::Import,
                      TokenKind::New, TokenKind::Async, TokenKind::Await, TokenKind::Yield})
    if ((token_word_of(k) >> 16) & TokenClass::PrefixUnary) return false;
  return true;
}());

static_assert(Parser::operator_power(token_word_of(TokenKind::Lt)) >= Parser::MIN_TS_LINK_POWER &&
              Parser::operator_power(token_word_of(TokenKind::LtLt)) >= Parser::MIN_TS_LINK_POWER &&
              Parser::operator_power(token_word_of(TokenKind::Bang)) >= Parser::MIN_TS_LINK_POWER);

}  // namespace

// ---- The chain --------------------------------------------------------------

ParseResult Parser::parse_assignment_expression_keep_cover() { return parse_expression_chain(3, true); }

// The operand dispatch for every token the chain's inline cases do not take.
ParseResult Parser::parse_unary_expression(bool binding_cover, uint8_t min_power) {
  switch (token.kind()) {
    case TokenKind::PlusPlus:
    case TokenKind::MinusMinus: return parse_update_expression(true, false, NO_NODE);
    case TokenKind::LParen: return parenthesized_operand(min_power);
    case TokenKind::Lt:
      if (is_ts()) {
        // A generic arrow only where an arrow may stand; elsewhere '<' is an
        // assertion (or an element in Tsx).
        if (min_power <= 3) {
          GenericArrowAttempt attempt = try_generic_arrow_function(false, token.start);
          if (attempt.status == 2) return ParseResult::failed();
          if (attempt.status == 1) return ParseResult::ok(attempt.node);
        }
        if (lang == Lang::Tsx) {
          SavedValue<uint8_t> ctx(context_flags, uint8_t(context_flags | ContextFlags::ARROW_RETURN_TYPE_ALLOWED));
          return parse_jsx_element_or_fragment(JsxElementPosition::Expression);
        }
        return parse_ts_type_assertion();
      }
      break;
    case TokenKind::Import: return parse_import_call_or_meta();
    case TokenKind::New: return parse_new_expression();
    case TokenKind::Async: return parse_async_operand(min_power);
    case TokenKind::Await:
      if (grammar_flags & GrammarFlags::AWAIT) {
        if (binding_cover && (context_flags & ContextFlags::IN_FORMAL_PARAMETERS))
          return parse_identifier_reference();
        return parse_await_operator();
      }
      break;
    case TokenKind::Yield:
      if ((grammar_flags & GrammarFlags::YIELD) && min_power <= 13) {
        if (binding_cover && (context_flags & ContextFlags::IN_FORMAL_PARAMETERS))
          return parse_identifier_reference();
        return parse_yield_expression();
      }
      break;
    default:
      if (token.is_prefix_unary()) return parse_unary_operator_expression();
      break;
  }
  return parse_primary_expression(min_power);
}

// `async` at an operand: a name, an async arrow, or an async function.
ParseResult Parser::parse_async_operand(uint8_t min_power) {
  Token async_token = token_fields();
  uint32_t start = async_token.start;
  bool escaped = async_token.has_escape();
  ParseResult a = parse_identifier_reference();
  if (!a.is_ok()) return a;
  if (token.line_break_before()) return a;
  switch (token.kind()) {
    case TokenKind::LParen: {
      uint32_t mark = cover_candidate_count();
      ParseResult r = parse_arrow_cover(min_power < 4, AsyncArrowForm{.is_async = true, .escaped = escaped, .identifier = a.node}, start);
      if (cover_candidate_count() != mark) close_cover_name_scope(mark);
      return r;
    }
    case TokenKind::Lt:
      if (is_ts() && min_power <= 3) {
        GenericArrowAttempt attempt = try_generic_arrow_function(true, start);
        if (attempt.status == 2) return ParseResult{ParseResult::FAILED, a.node};
        if (attempt.status == 1) {
          if (escaped) push_escaped_keyword_error(async_token.start, async_token.end);
          return ParseResult::ok(attempt.node);
        }
      }
      return a;
    case TokenKind::Function: {
      if (escaped) push_escaped_keyword_error(async_token.start, async_token.end);
      FunctionResult f = parse_function(FunctionFlags{.is_async = true, .is_expression = true}, start);
      if (f.result == FunctionParseResult::Failed) return ParseResult::failed();
      if (f.result != FunctionParseResult::Function)
        fatal("internal error: entered unreachable code: function expressions always have a body");
      return ParseResult::ok(f.node);
    }
    default: break;
  }
  if (token.is_identifier_name() && min_power < 4) {
    Token next = peek_token();
    if (next.token_word() == 0) return ParseResult::failed();
    if (next.is(TokenKind::Arrow)) {
      if (escaped) push_escaped_keyword_error(async_token.start, async_token.end);
      ParseResult param;
      {
        SavedValue<uint8_t> grammar(grammar_flags, grammar_flags | GrammarFlags::AWAIT);
        param = parse_identifier_reference();
      }
      if (!param.is_ok()) return param;
      return arrow_parameters_from_single(param.node, true, start);
    }
  }
  return a;
}

// ---- Update operators ---------------------------------------------------------
// (The prefix operators '!', '-', typeof, ... are in members.cpp, where the
// chain's entry inlines them.)

NodeId Parser::strip_parentheses(NodeId id) const {
  while (ast.nodes.kind(id) == NodeKind::ParenthesizedExpression)
    id = node_get<node::ParenthesizedExpression>(id).expression;
  return id;
}

bool Parser::is_simple_update_target(NodeId id) const {
  for (;;) {
    switch (ast.nodes.kind(id)) {
      case NodeKind::IdentifierReference: return true;
      case NodeKind::ParenthesizedExpression: id = node_get<node::ParenthesizedExpression>(id).expression; break;
      case NodeKind::TsAsExpression: id = node_get<node::TsAsExpression>(id).expression; break;
      case NodeKind::TsSatisfiesExpression: id = node_get<node::TsSatisfiesExpression>(id).expression; break;
      case NodeKind::TsNonNullExpression: id = node_get<node::TsNonNullExpression>(id).expression; break;
      case NodeKind::TsTypeAssertion: id = node_get<node::TsTypeAssertion>(id).expression; break;
      case NodeKind::MemberExpression: {
        NodeId object = id;
        while (ast.nodes.kind(object) == NodeKind::MemberExpression) {
          node::MemberExpression m = node_get<node::MemberExpression>(object);
          if (m.optional) return false;
          object = m.object;
        }
        NodeKind k = ast.nodes.kind(object);
        if (k == NodeKind::ChainExpression) return false;
        if (k == NodeKind::CallExpression && node_get<node::CallExpression>(object).optional) return false;
        return true;
      }
      default: return false;
    }
  }
}

ParseResult Parser::parse_update_expression(bool prefix, bool has_left, NodeId left) {
  Token op = token_fields();
  if (!bump_token()) return ParseResult::failed();
  NodeId operand;
  Span span;
  if (prefix) {
    ParseResult r = parse_expression_chain(17, false);
    if (!r.is_ok()) return r;
    operand = r.node;
    span = Span{op.start, pushed_span(operand).end};
  } else {
    if (!has_left) fatal("a postfix update expression has a left operand");
    operand = left;
    span = Span{pushed_span(left).start, lexer.prev_token_end};
  }
  ParseResult target;
  if (ast.nodes.kind_unchecked(operand) == NodeKind::IdentifierReference) [[likely]] {
    // `i++`: a name is its own target (what the tests below answer for it).
    target = ParseResult::ok(operand);
  } else {
    if (!is_simple_update_target(operand)) {
      Span s = node_span(operand);
      push_error(s.start, s.end, ParserText::InvalidUpdateOperand, ParserText::InvalidUpdateOperandHelp);
      return ParseResult::failed();
    }
    target = check_simple_assignment_target(strip_parentheses(operand));
    if (!target.is_ok()) return target;
  }
  uint8_t code = UPDATE_OPERATOR_BY_KIND[uint8_t(op.kind())];
  return ParseResult::ok(
      push_node(span, node::UpdateExpression{.argument = target.node, .operator_ = code, .prefix = prefix}));
}

// ---- Infix operators ------------------------------------------------------------

// `a ** b` whose left operand is a unary, type-assertion or await
// expression (under any `as` / `satisfies`): the grouping is ambiguous.
void Parser::check_exponent_left(NodeId left) {
  NodeId x = skip_as_and_satisfies(ast.nodes, left);
  ParserText message = ParserText::Count_, help = ParserText::Count_;
  switch (ast.nodes.kind(x)) {
    case NodeKind::UnaryExpression:
      message = ParserText::ExponentUnaryLeft, help = ParserText::ExponentUnaryLeftHelp;
      break;
    case NodeKind::TsTypeAssertion:
      message = ParserText::ExponentTypeAssertionLeft, help = ParserText::ExponentTypeAssertionLeftHelp;
      break;
    case NodeKind::AwaitExpression:
      message = ParserText::ExponentAwaitLeft, help = ParserText::ExponentAwaitLeftHelp;
      break;
    default: break;
  }
  if (message != ParserText::Count_) {
    Span s = node_span(x);
    push_error(s.start, s.end, message, help);
  }
}

ParseResult Parser::parse_other_infix(uint8_t power, NodeId left) {
  switch (token.kind()) {
    case TokenKind::Comma: return parse_sequence_expression(power, left);
    case TokenKind::Arrow:
      if (ast.nodes.kind(left) == NodeKind::IdentifierReference)
        return arrow_parameters_from_single(left, false, node_span(left).start);
      {
        Span s = node_span(left);
        push_error(s.start, s.end, ParserText::UnexpectedArrow);
      }
      return ParseResult::failed();
    case TokenKind::Question: return parse_conditional_expression(left);
    case TokenKind::PlusPlus:
    case TokenKind::MinusMinus: return parse_update_expression(false, true, left);
    case TokenKind::Bang:
      if (is_ts() && !token.line_break_before()) return parse_member_call_chain(left);
      break;
    case TokenKind::As:
    case TokenKind::Satisfies:
      if (is_ts()) return parse_as_or_satisfies_expression(left);
      break;
    default: break;
  }
  return push_unexpected_token_in_expression();
}

ParseResult Parser::push_unexpected_token_in_expression() {
  push_error_formatted(token.start, token.end, ParserText::UnexpectedTokenInExpression, token_display_text(token),
                       {}, ParserText::UnexpectedTokenInExpressionHelp);
  return ParseResult::failed();
}

// test '?' consequent ':' alternate. The consequent always allows `in` and
// never takes an arrow return type (its ':' is the conditional's); the
// alternate follows the caller's rules.
ParseResult Parser::parse_conditional_expression(NodeId test) {
  if (!advance_token_plain()) return ParseResult::failed();
  ParseResult consequent;
  {
    SavedValue<uint8_t> grammar(grammar_flags, uint8_t(grammar_flags | GrammarFlags::IN));
    SavedValue<uint8_t> ctx(context_flags, uint8_t(context_flags & ~ContextFlags::ARROW_RETURN_TYPE_ALLOWED));
    consequent = parse_expression_chain(3, false);
  }
  if (!consequent.is_ok()) return consequent;
  if (!at(TokenKind::Colon))
    return fail_expected(ParserText::ExpectedConditionalColon, ParserText::ExpectedConditionalColonHelp);
  if (!advance_token_plain()) return ParseResult::failed();
  ParseResult alternate = parse_expression_chain(3, false);
  if (!alternate.is_ok()) return alternate;
  Span span{pushed_span(test).start, pushed_span(alternate.node).end};
  return ParseResult::ok(push_node(span, node::ConditionalExpression{
                                             .test = test, .consequent = consequent.node, .alternate = alternate.node}));
}

ParseResult Parser::parse_sequence_expression(uint8_t power, NodeId first) {
  ScratchMark mark(list_scratch);
  list_scratch.push_back(first);
  NodeId last = first;
  uint8_t element_power = next_binding_power(power);
  while (at(TokenKind::Comma)) {
    if (!advance_token_plain()) return ParseResult::failed();
    ParseResult r = parse_expression_chain(element_power, false);
    if (!r.is_ok()) return r;
    list_scratch.push_back(r.node);
    last = r.node;
  }
  ListRange elements = move_scratch_to_extra_data(list_scratch, mark.mark());
  Span span{pushed_span(first).start, pushed_span(last).end};
  return ParseResult::ok(push_node(span, node::SequenceExpression{.expressions = elements}));
}

// ---- as / satisfies (TypeScript) -----------------------------------------------

ParseResult Parser::parse_as_or_satisfies_expression(NodeId left) {
  bool is_as = at(TokenKind::As);
  if (!bump_token()) return ParseResult::failed();
  ParseResult type = parse_ts_nested_type();
  if (!type.is_ok()) return type;
  type_erasure_check(left);
  uint32_t start = node_span(left).start;
  uint32_t end = node_span(type.node).end;
  if (token.is_assign_op())
    push_error(start, end, ParserText::TypeAssertionAssignmentTarget, ParserText::TypeAssertionAssignmentTargetHelp);
  NodeId id = is_as ? push_node(Span{start, end}, node::TsAsExpression{.expression = left, .type = type.node})
                    : push_node(Span{start, end}, node::TsSatisfiesExpression{.expression = left, .type = type.node});
  return ParseResult::ok(id);
}

// After `x as T`, an operator that binds tighter than the operator under the
// assertion would group differently once the types are erased.
void Parser::type_erasure_check(NodeId left) {
  if (!token.is_binary() && !token.is_logical()) return;
  NodeId x = skip_as_and_satisfies(ast.nodes, left);
  uint8_t precedence;
  switch (ast.nodes.kind(x)) {
    case NodeKind::BinaryExpression:
      precedence = BINARY_OPERATOR_POWER[node_get<node::BinaryExpression>(x).operator_ % BINARY_OPERATOR_COUNT];
      break;
    case NodeKind::LogicalExpression:
      precedence = logical_erasure_precedence(node_get<node::LogicalExpression>(x).operator_);
      break;
    default: return;
  }
  uint8_t p = token.binding_power();
  if (p > precedence || (p == precedence && at(TokenKind::StarStar)))
    push_error(token.start, token.end, ParserText::TypeErasureOperator, ParserText::TypeErasureOperatorHelp);
}

}  // namespace ecma
