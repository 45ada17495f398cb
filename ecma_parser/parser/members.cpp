// Member, call and optional chains; `new`, `import(...)` and the meta
// properties.
//
// After an operand the chain takes every continuation that binds tighter
// than any operator: '.', '[...]', calls, tagged templates, '?.' links and,
// in TypeScript, '!' and explicit type arguments. Each link wraps the node
// built so far; a chain that contained '?.' is wrapped once more in a
// ChainExpression when it ends. The link routines are shared with the callee
// loop of `new` (which never takes a call) and with decorators. Argument
// lists keep their first four ids in locals and longer lists on the shared
// list scratch stack, and copy them into extra_data in one run, so nested
// calls stack without allocating. The expression chain's entry, its
// operator loop and the common right operands live here too, so that they
// and the member loop inline into one routine (parse_expression_chain).
#include <array>
#include <cstring>

#include "ecma_parser/parser/operators.h"
#include "ecma_parser/parser/parser_impl.h"

namespace ecma {

namespace {

bool token_text_is(const Parser& p, const Token& t, std::string_view text) {
  return t.end - t.start == text.size() && std::memcmp(p.source() + t.start, text.data(), text.size()) == 0;
}

constexpr bool is_template_start(const Token& t) {
  return t.is(TokenKind::NoSubstitutionTemplate) || t.is(TokenKind::TemplateHead);
}

// The highest power that may continue an expression whose left operand has
// this kind: 17 after operator expressions (only postfix and non-null bind),
// 1 after assignment-level expressions (only ','), 22 otherwise. A kind below
// 22 is a closed expression: no member/call chain runs after it.
constexpr std::array<uint8_t, 256> CONTINUATION_CAP = [] {
  std::array<uint8_t, 256> t{};
  for (auto& e : t) e = 22;
  for (NodeKind k : {NodeKind::BinaryExpression, NodeKind::LogicalExpression, NodeKind::UnaryExpression,
                     NodeKind::UpdateExpression, NodeKind::AwaitExpression, NodeKind::TsAsExpression,
                     NodeKind::TsSatisfiesExpression, NodeKind::TsTypeAssertion})
    t[uint8_t(k)] = 17;
  for (NodeKind k : {NodeKind::ConditionalExpression, NodeKind::AssignmentExpression,
                     NodeKind::ArrowFunctionExpression, NodeKind::SequenceExpression, NodeKind::YieldExpression})
    t[uint8_t(k)] = 1;
  return t;
}();
static_assert([] {
  uint32_t closed = 0;
  for (uint8_t c : CONTINUATION_CAP) closed += c < 22;
  return closed == 13;
}());

constexpr bool is_closed_expression(NodeKind k) { return CONTINUATION_CAP[uint8_t(k)] < 22; }

constexpr uint8_t MIN_SPECIAL_OPERATOR_POWER = 12;
static_assert([] {
  for (TokenKind k : {TokenKind::PlusPlus, TokenKind::MinusMinus, TokenKind::As, TokenKind::Satisfies,
                      TokenKind::Bang, TokenKind::In, TokenKind::Instanceof})
    if ((token_word_of(k) >> 8 & OperatorInfo::PowerMask) < MIN_SPECIAL_OPERATOR_POWER) return false;
  return true;
}());

// The argument list's two guards in one, holding only the parser: a
// bracketed sub-expression's flags (as BracketedFlags sets them) and a
// scratch mark taken late. The unwinding road keeps guard objects in the
// chain's frame, written on every call: one object with one pointer costs
// fewer stores than two with a reference each.
class [[nodiscard]] ArgumentListScope {
 public:
  explicit ArgumentListScope(Parser& p)
      : p_(p), grammar_(read_alone(p.grammar_flags)), context_(read_alone(p.context_flags)) {
    p.grammar_flags = BracketedFlags::grammar_inside(grammar_);
    p.context_flags = BracketedFlags::context_inside(context_);
  }
  ~ArgumentListScope() {
    p_.grammar_flags = grammar_;
    p_.context_flags = context_;
    if (taken_ && p_.list_scratch.size() > mark_)
      p_.list_scratch.erase(p_.list_scratch.begin() + mark_, p_.list_scratch.end());
  }
  ArgumentListScope(const ArgumentListScope&) = delete;
  ArgumentListScope& operator=(const ArgumentListScope&) = delete;
  // The mark is taken only when the list first moves to the stack: most
  // argument lists never do, and then nothing is read or cut at all.
  void take() {
    mark_ = uint32_t(p_.list_scratch.size());
    taken_ = true;
  }
  uint32_t mark() const { return mark_; }

 private:
  Parser& p_;
  uint8_t grammar_;
  uint8_t context_;
  bool taken_ = false;
  uint32_t mark_ = 0;
};

}  // namespace

// ---- The chain ----------------------------------------------------------------

ParseResult Parser::parse_member_call_chain(NodeId operand) { return parse_member_call_chain_from(operand, false, 0); }

ParseResult Parser::parse_member_call_chain_from(NodeId operand, bool optional_seen, uint8_t mode) {
  return member_call_chain_loop(operand, optional_seen, mode);
}

ParseResult Parser::member_call_chain_loop(NodeId operand, bool optional_seen, uint8_t mode) {
  NodeId e = operand;
  for (;;) {
    ParseResult r;
    // '.' and '(' make most links: two compares ahead of the switch keep the
    // common case off its indirect jump, which mispredicts between them.
    if (at(TokenKind::Dot)) {
      if (!advance_token_plain()) return ParseResult::failed();
      r = parse_dot_member(e);
      if (!r.is_ok()) return r;
      e = r.node;
      continue;
    }
    if (at(TokenKind::LParen)) {
      r = parse_plain_call(e);
      if (!r.is_ok()) return r;
      e = r.node;
      continue;
    }
    // The usual end of a chain (',', ')', ';', an operator) leaves the same
    // way: no other link has a power below 20 but TypeScript's '<', '<<', '!'.
    {
      const uint8_t p = token.binding_power();
      if (p < MIN_TS_LINK_POWER || (p < 20 && !is_ts())) goto done;
    }
    switch (token.kind()) {
      case TokenKind::QuestionDot:
        if (!advance_token_plain()) return ParseResult::failed();
        r = parse_optional_chain_link(e);
        // The rest of a chain after its first '?.' goes on in the copy of
        // this loop that takes the flag as a parameter, so that the inlined
        // copies (which start without it) never keep it in their frame.
        if (!optional_seen && r.is_ok()) return parse_member_call_chain_from(r.node, true, mode);
        break;
      case TokenKind::LBracket:
        if (mode == 2 && !optional_seen) goto done;
        r = parse_computed_member(e, false);
        break;
      case TokenKind::NoSubstitutionTemplate:
      case TokenKind::TemplateHead: r = parse_tagged_template(e, false, NO_NODE, optional_seen); break;
      case TokenKind::Lt:
      case TokenKind::LtLt: {
        if (!is_ts()) goto done;
        TypeArgumentsAttempt attempt = try_type_arguments_after_expression();
        const uint32_t taken = attempt.result;
        const NodeId type_arguments = attempt.node;
        if (taken == 0) goto done;
        if (taken == 2) return ParseResult::failed();
        bool seen = optional_seen;
        TypeArgumentsCall call = parse_call_after_type_arguments(e, type_arguments, mode, seen);
        if (call.status == 2) return ParseResult::failed();
        if (call.status == 1) {
          e = push_ts_instantiation_expression(call.node, call.type_arguments);
          if (seen && !optional_seen) [[unlikely]]
            return ParseResult::ok(push_node(node_span(e), node::ChainExpression{.expression = e}));
          goto done;
        }
        // A '?.' after the type arguments: the rest as after any first '?.'.
        if (seen && !optional_seen) return parse_member_call_chain_from(call.node, true, mode);
        r = ParseResult::ok(call.node);
        break;
      }
      case TokenKind::Bang:
        if (!is_ts() || token.line_break_before()) goto done;
        r = parse_ts_non_null_expression(e);
        break;
      default: goto done;
    }
    if (!r.is_ok()) return r;
    e = r.node;
  }
done:
  if (optional_seen) e = push_node(node_span(e), node::ChainExpression{.expression = e});
  return ParseResult::ok(e);
}

// The operand's continuations, then the loop over infix and postfix
// operators whose binding power is at least the caller's minimum.
ParseResult Parser::operator_loop(NodeId left, uint8_t min_power) {
  // Member/call continuations bind to the operand itself, unless it is a
  // closed expression (`a++(b)` ends after `a++`).
  {
    uint8_t p = token.binding_power();
    bool continues = p >= 20 || (p >= MIN_TS_LINK_POWER && is_ts() &&
                                 (at(TokenKind::Lt) || at(TokenKind::LtLt) || at(TokenKind::Bang)));
    if (continues && !is_closed_expression(ast.nodes.kind_unchecked(left))) {
      ParseResult r = member_call_chain_loop(left, false, 0);
      if (!r.is_ok()) return r;
      left = r.node;
    }
  }
  for (;;) {
    uint32_t word = token.token_word();
    uint8_t p = token.binding_power();
    if (p == 0 || p < min_power) break;
    // The operators with a rule of their own all bind at 12 or more: the
    // common ones below (comparisons, logical operators, assignments, ',')
    // skip the test.
    if (p >= MIN_SPECIAL_OPERATOR_POWER) {
      switch (token.kind()) {
        case TokenKind::PlusPlus:
        case TokenKind::MinusMinus:
        case TokenKind::As:
        case TokenKind::Satisfies:
          if (token.line_break_before()) return ParseResult::ok(left);
          break;
        case TokenKind::Bang:
          if (!is_ts() || token.line_break_before()) return ParseResult::ok(left);
          p = 20;
          break;
        case TokenKind::In:
        case TokenKind::Instanceof:
          if (token.line_break_before() && token.has_escape()) return ParseResult::ok(left);
          break;
        default: break;
      }
    }
    if (p > CONTINUATION_CAP[uint8_t(ast.nodes.kind_unchecked(left))]) break;
    ParseResult r;
    if (token.is_binary()) {
      if (at(TokenKind::In) && !(grammar_flags & GrammarFlags::IN)) break;
      r = parse_binary_rhs(left, word);
    } else if (token.is_logical()) {
      r = parse_logical_rhs(left, word);
    } else if (token.is_assign_op()) {
      r = parse_assignment_rhs(left, word);
    } else {
      r = parse_other_infix(p, left);
    }
    if (!r.is_ok()) [[unlikely]]
      return r;
    left = r.node;
  }
  return ParseResult::ok(left);
}

// ---- The entry, prefix operators and the common right operands -------------------

// The entry answers an identifier-like token other than `async`, `await` and
// `yield` with a name: no kind the operand dispatches take is identifier-like.
static_assert(uint8_t(TokenKind::Await) == uint8_t(TokenKind::Async) + 1 &&
              uint8_t(TokenKind::Yield) == uint8_t(TokenKind::Async) + 2);
static_assert([] {
  for (TokenKind k : {TokenKind::PlusPlus, TokenKind::MinusMinus, TokenKind::LParen, TokenKind::Lt, TokenKind::Import,
                      TokenKind::New, TokenKind::At, TokenKind::PrivateName, TokenKind::NoSubstitutionTemplate,
                      TokenKind::TemplateHead, TokenKind::LBracket, TokenKind::LBrace, TokenKind::Slash,
                      TokenKind::SlashEq, TokenKind::True, TokenKind::False, TokenKind::Null, TokenKind::This,
                      TokenKind::StringLiteral, TokenKind::Function, TokenKind::Class, TokenKind::Super})
    if ((token_word_of(k) >> 16) & (TokenClass::IdentifierLike | TokenClass::PrefixUnary)) return false;
  return true;
}());

// A contextual word the entry builds as a plain name is no prefix operator,
// which the right operands would otherwise take for one.
static_assert([] {
  for (uint32_t k = 1; k <= 0x9F; ++k) {
    const uint8_t c = uint8_t(token_bits::KIND_INFO.v[k].word >> 16);
    const bool contextual = (c & (TokenClass::IdentifierLike | TokenClass::IdentifierName | TokenClass::Reserved)) ==
                            (TokenClass::IdentifierLike | TokenClass::IdentifierName);
    if (contextual && (c & TokenClass::PrefixUnary)) return false;
  }
  return true;
}());

// The operand, then the operator loop (inlined: one frame for both).
ParseResult Parser::parse_expression_chain(uint8_t min_power, bool binding_cover, NodeId left) {
  ParseResult operand;
  if (left != NO_NODE) [[unlikely]] {
    // The caller built the operand (and made the recursion check).
    operand = ParseResult::ok(left);
    goto operators;
  }
  if (!enter_recursion()) [[unlikely]]
    return ParseResult::failed();
  if (at_plain_name()) [[likely]] {
    // The commonest operand, a name without escapes, built in place (a plain
    // name is never a keyword, so no role check applies).
    const ParseResult name = plain_name_operand();
    if (!name.is_ok()) [[unlikely]]
      return ParseResult::failed();
    operand = ParseResult::ok(name.node);
  } else if (token.is_numeric()) {
    operand = parse_numeric_literal();
  } else if (token.is_prefix_unary()) {
    // No case of the operand dispatch takes these tokens before its default.
    operand = unary_operator_expression();
  } else {
    switch (token.kind()) {
      case TokenKind::Identifier: {
        // Only an escaped name gets here (a plain one was taken above): it is
        // decoded after the advance, as before any intern.
        Token t = token_fields();
        if (!bump_token()) [[unlikely]]
          return ParseResult::failed();
        operand =
            ParseResult::ok(push_node(Span{t.start, t.end}, node::IdentifierReference{.name = identifier_string_ref(t)}));
        break;
      }
      case TokenKind::True:
      case TokenKind::False: operand = parse_boolean_literal(); break;
      case TokenKind::Null: operand = parse_null_literal(); break;
      case TokenKind::This: operand = parse_this_expression(); break;
      case TokenKind::StringLiteral: operand = string_literal_at_token(); break;
      case TokenKind::LParen: operand = parenthesized_operand(min_power); break;
      case TokenKind::LBracket: operand = array_expression(); break;
      case TokenKind::LBrace: operand = object_expression(); break;
      case TokenKind::Function: operand = function_expression(); break;
      case TokenKind::New: operand = parse_new_expression(); break;
      default:
        // Contextual words (`undefined`, `type`, `of`, ...) are names to both
        // dispatches below, which end in this call: make it at once.
        // Those the role check has nothing to say about are built as plain
        // names are.
        if (at_unchecked_name())
          operand = plain_name_operand();
        else if (token.is_identifier_like() && uint8_t(uint8_t(token.kind()) - uint8_t(TokenKind::Async)) > 2)
          operand = parse_identifier_reference();
        else
          operand = parse_unary_expression(binding_cover, min_power);
        break;
    }
  }
  if (!operand.is_ok()) [[unlikely]]
    return operand;
  // Most operands end their expression at once (`a)`, `a;`, `x,` inside a
  // list): answer that here, before the loop's own tests.
  if (ends_operand(min_power)) [[likely]]
    return operand;
operators:
  return operator_loop(operand.node, min_power);
}

// The right operand of a binary or logical operator: a plain name that ends
// it (`a === b`, `x && y`) is built here, without the chain's frame.
ParseResult Parser::right_operand(uint8_t min_power) {
  if (!at_plain_name()) return parse_expression_chain(min_power, false);
  if (!enter_recursion()) [[unlikely]]
    return ParseResult::failed();
  const ParseResult name = plain_name_operand();
  if (!name.is_ok()) [[unlikely]]
    return name;
  if (ends_operand(min_power)) [[likely]]
    return name;
  return continue_expression_chain(name.node, min_power);
}

// '+' '-' '!' '~' typeof void delete: the operand binds at power 17, so only
// postfix updates, non-null assertions and member/call links join it. The
// chain's entry inlines the body; the operand dispatch calls this copy.
ParseResult Parser::parse_unary_operator_expression() { return unary_operator_expression(); }

ParseResult Parser::unary_operator_expression() {
  Token op = token_fields();
  if (!bump_token()) return ParseResult::failed();
  ParseResult operand = parse_expression_chain(17, false);
  if (!operand.is_ok()) return operand;
  uint8_t code = UNARY_OPERATOR_BY_KIND[uint8_t(op.kind())];
  if (code == NOT_AN_OPERATOR) [[unlikely]]
    fatal("internal error: entered unreachable code");
  Span span{op.start, pushed_span(operand.node).end};
  return ParseResult::ok(push_node(span, node::UnaryExpression{.argument = operand.node, .operator_ = code}));
}

// The right operands of the operator loop's three common families.
ParseResult Parser::parse_binary_rhs(NodeId left, uint32_t operator_word) {
  uint8_t kind = uint8_t(operator_word);
  bool exponent = kind == uint8_t(TokenKind::StarStar);
  if (exponent) [[unlikely]]
    check_exponent_left(left);
  uint32_t start = pushed_span(left).start;
  if (!bump_token()) return ParseResult::failed();
  uint8_t right_power = exponent ? 16 : next_binding_power(operator_power(operator_word));
  ParseResult right = right_operand(right_power);
  if (!right.is_ok()) return right;
  uint8_t code = BINARY_OPERATOR_BY_KIND[kind];
  if (code == NOT_AN_OPERATOR) [[unlikely]]
    fatal("internal error: entered unreachable code");
  Span span{start, pushed_span(right.node).end};
  return ParseResult::ok(
      push_node(span, node::BinaryExpression{.left = left, .right = right.node, .operator_ = code}));
}

ParseResult Parser::parse_logical_rhs(NodeId left, uint32_t operator_word) {
  uint32_t start = pushed_span(left).start;
  if (!advance_token_plain()) return ParseResult::failed();
  ParseResult right = right_operand(next_binding_power(operator_power(operator_word)));
  if (!right.is_ok()) return right;
  uint8_t code = LOGICAL_OPERATOR_BY_KIND[uint8_t(operator_word)];
  if (code == NOT_AN_OPERATOR) [[unlikely]]
    fatal("internal error: entered unreachable code");
  constexpr uint8_t COALESCE = uint8_t(LogicalOperator::Coalesce);
  bool is_coalesce = code == COALESCE;
  auto mixes = [&](NodeId side) {
    return ast.nodes.kind_unchecked(side) == NodeKind::LogicalExpression &&
           (ast.nodes.get_unchecked<node::LogicalExpression>(side).operator_ == COALESCE) != is_coalesce;
  };
  Span span{start, pushed_span(right.node).end};
  if (mixes(left) || mixes(right.node)) push_error(span.start, span.end, ParserText::MixedCoalesce);
  return ParseResult::ok(
      push_node(span, node::LogicalExpression{.left = left, .right = right.node, .operator_ = code}));
}

// member_chain_has_optional_link for an assignment's member target: the
// commonest, one link on a name or `this` (`this.a = a`), is answered here.
bool Parser::member_target_has_optional_link(NodeId member) const {
  const auto me = ast.nodes.get_unchecked<node::MemberExpression>(member);
  const NodeKind k = ast.nodes.kind_unchecked(me.object);
  if (!me.optional && (k == NodeKind::IdentifierReference || k == NodeKind::ThisExpression)) [[likely]]
    return false;
  return member_chain_has_optional_link(member);
}

ParseResult Parser::parse_assignment_rhs(NodeId left, uint32_t operator_word) {
  uint8_t kind = uint8_t(operator_word);
  ParseResult target;
  if (ast.nodes.kind_unchecked(left) == NodeKind::IdentifierReference) [[likely]] {
    // A name is its own target, for '=' and the compound operators alike
    // (what the general road below answers for it, without its calls).
    target = ParseResult::ok(left);
  } else if (ast.nodes.kind_unchecked(left) == NodeKind::MemberExpression && !member_target_has_optional_link(left)) {
    // So is a member access without an optional link (`this.a = a`), again
    // for every operator.
    target = ParseResult::ok(left);
  } else if (kind == uint8_t(TokenKind::Eq)) {
    target = to_assignment_target(left);
  } else {
    if (!is_simple_update_target(left)) {
      Span s = node_span(left);
      push_error(s.start, s.end, ParserText::TargetInvalid, ParserText::TargetInvalidHelp);
      return ParseResult::failed();
    }
    target = to_assignment_target(strip_parentheses(left));
  }
  if (!target.is_ok()) return target;
  if (!advance_token_plain()) return ParseResult::failed();
  ParseResult right;
  {
    SavedValue<uint8_t> ctx(context_flags, uint8_t(context_flags & ~ContextFlags::IN_FORMAL_PARAMETERS));
    // As parse_assignment_expression, with a plain name (`this.a = a;`)
    // built without the chain's frame.
    const uint32_t mark = cover_candidate_count();
    right = right_operand(3);
    close_cover_name_scope_if_changed(mark);
  }
  if (!right.is_ok()) return right;
  uint32_t index = uint32_t(kind) - FIRST_ASSIGNMENT_TOKEN_KIND;
  if (index >= ASSIGNMENT_OPERATOR_BY_TOKEN.size() || ASSIGNMENT_OPERATOR_BY_KIND[kind] == NOT_AN_OPERATOR)
      [[unlikely]]
    fatal("internal error: entered unreachable code");
  Span span{pushed_span(left).start, pushed_span(right.node).end};
  return ParseResult::ok(push_node(
      span, node::AssignmentExpression{
                .left = target.node, .right = right.node, .operator_ = ASSIGNMENT_OPERATOR_BY_TOKEN[index]}));
}

// The property after '.' (already consumed): any identifier name, keywords
// and escaped keywords included, or a private name.
// A name without escapes is the usual case: both nodes are pushed before the
// advance, so that only the member's id is live across the scan, and a
// failed advance takes them back.
ParseResult Parser::parse_dot_member(NodeId object) {
  NodeId property;
  if (token.is_identifier_name() && !token.has_escape()) [[likely]] {
    const Token t = token_fields();
    // Room for both nodes is made once (a grow may add a single slot).
    while (ast.nodes.cap - ast.nodes.len < 2) [[unlikely]]
      grow_node_store();
    const uint32_t object_start = pushed_span(object).start;
    property = ast.nodes.push_with_room(Span{t.start, t.end}, node::IdentifierName{.name = StringRef{t.start, t.end}});
    const NodeId member = ast.nodes.push_with_room(Span{object_start, t.end},
                                                   node::MemberExpression{.object = object, .property = property});
    if (!advance_token_plain()) [[unlikely]] {
      ast.nodes.truncate(property);
      return ParseResult::failed();
    }
    return ParseResult::ok(member);
  }
  if (token.is_identifier_name()) {
    Token t = token_fields();
    if (!advance_token_plain()) return ParseResult::failed();
    property = push_node(Span{t.start, t.end}, node::IdentifierName{.name = identifier_string_ref(t)});
  } else if (at(TokenKind::PrivateName)) {
    ParseResult r = parse_private_identifier();
    if (!r.is_ok()) return r;
    property = r.node;
  } else {
    return fail_expected(ParserText::ExpectedPropertyNameAfterDot, ParserText::ExpectedPropertyNameAfterDotHelp);
  }
  Span span{node_span(object).start, node_span(property).end};
  return ParseResult::ok(push_node(span, node::MemberExpression{.object = object, .property = property}));
}

ParseResult Parser::parse_computed_member(NodeId object, bool optional) {
  uint32_t start = pushed_span(object).start;
  const uint32_t open_start = token.start;  // '[' is one byte
  if (!advance_token_plain()) return ParseResult::failed();
  ParseResult property;
  {
    BracketedFlags brackets(grammar_flags, context_flags);
    property = parse_expression_chain(0, false);
  }
  if (!property.is_ok()) return property;
  if (!at(TokenKind::RBracket)) {
    push_expected_but_found_opened(token.start, token.end, ParserText::ExpectedComputedMemberClose,
                                   Span{open_start, open_start + 1},
                                   ParserText::ExpectedComputedMemberCloseHelp);
    return ParseResult::failed();
  }
  if (!advance_token_plain()) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{start, lexer.prev_token_end},
                                   node::MemberExpression{
                                       .object = object, .property = property.node, .computed = true, .optional = optional}));
}

ParseResult Parser::parse_tagged_template(NodeId tag, bool has_type_arguments, NodeId type_arguments,
                                          bool in_optional_chain) {
  if (in_optional_chain)
    push_error(token.start, token.end, ParserText::TaggedTemplateInOptionalChain,
               ParserText::TaggedTemplateInOptionalChainHelp);
  ParseResult quasi =
      at(TokenKind::NoSubstitutionTemplate) ? parse_no_substitution_template(true) : parse_template_literal(true);
  if (!quasi.is_ok()) return quasi;
  Span span{node_span(tag).start, node_span(quasi.node).end};
  return ParseResult::ok(push_node(span, node::TaggedTemplateExpression{
                                             .tag = tag,
                                             .type_arguments = has_type_arguments ? type_arguments : NO_NODE,
                                             .quasi = quasi.node}));
}

ParseResult Parser::parse_ts_non_null_expression(NodeId expression) {
  if (!bump_token()) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{node_span(expression).start, lexer.prev_token_end},
                                   node::TsNonNullExpression{.expression = expression}));
}

// ---- Calls --------------------------------------------------------------------

// '(' arguments ')'. The run is copied into extra_data before the ')' is
// checked, so a missing ')' leaves the same words behind as a complete list.
// Most calls pass at most four arguments: those ids wait in locals and go to
// extra_data in one copy; only a longer list moves them to the scratch stack.
Parser::ArgumentList Parser::parse_arguments(ParserText close_text, ParserText close_help) {
  // '(' is one byte: only its start stays live across the list.
  const uint32_t open_start = token.start;
  if (!advance_token_plain()) return {ParseResult::FAILED, {}};
  ListRange arguments;
  {
    constexpr uint32_t IN_PLACE = 4;
    NodeId first[IN_PLACE];
    uint32_t count = 0;
    ArgumentListScope mark(*this);
    while (!at(TokenKind::RParen) && !at(TokenKind::Eof)) {
      NodeId argument;
      if (at(TokenKind::DotDotDot)) {
        uint32_t start = token.end - 3;
        if (!advance_token_plain()) return {ParseResult::FAILED, {}};
        ParseResult r = parse_expression_chain(3, false);
        if (!r.is_ok()) return {ParseResult::FAILED, {}};
        argument = push_node(Span{start, node_span(r.node).end}, node::SpreadElement{.argument = r.node});
      } else if (at_plain_name()) [[likely]] {
        // A plain name, built as the chain's entry builds it. Most such
        // arguments end there (`f(a, b)`), which recurses no deeper; the rest
        // go straight into the chain loop, without the frame of the entry,
        // once the recursion check has passed.
        // Spelled out rather than through plain_name_operand: that call cost
        // this routine's register allocation about 3M instructions over the
        // JavaScript group.
        const Token t = token_fields();
        argument = push_node(Span{t.start, t.end}, node::IdentifierReference{.name = StringRef{t.start, t.end}});
        if (!advance_token_plain()) [[unlikely]] {
          ast.nodes.truncate(argument);
          return {ParseResult::FAILED, {}};
        }
        if (!at(TokenKind::Comma) && !at(TokenKind::RParen)) {
          if (!enter_recursion()) [[unlikely]]
            return {ParseResult::FAILED, {}};
          ParseResult r = continue_expression_chain(argument, 3);
          if (!r.is_ok()) return {ParseResult::FAILED, {}};
          argument = r.node;
        }
      } else if (token.is_numeric() || at(TokenKind::StringLiteral)) {
        // A number or a string the same way.
        ParseResult r = token.is_numeric() ? parse_numeric_literal() : string_literal_at_token();
        if (!r.is_ok()) return {ParseResult::FAILED, {}};
        if (!at(TokenKind::Comma) && !at(TokenKind::RParen)) {
          if (!enter_recursion()) [[unlikely]]
            return {ParseResult::FAILED, {}};
          r = continue_expression_chain(r.node, 3);
          if (!r.is_ok()) return {ParseResult::FAILED, {}};
        }
        argument = r.node;
      } else {
        ParseResult r = parse_expression_chain(3, false);
        if (!r.is_ok()) return {ParseResult::FAILED, {}};
        argument = r.node;
      }
      if (count < IN_PLACE) [[likely]] {
        first[count] = argument;
      } else {
        if (count == IN_PLACE) {
          mark.take();
          list_scratch.insert(list_scratch.end(), first, first + IN_PLACE);
        }
        list_scratch.push_back(argument);
      }
      ++count;
      if (!at(TokenKind::Comma)) break;
      if (!advance_token_plain()) return {ParseResult::FAILED, {}};
    }
    arguments = count <= IN_PLACE ? push_list(ast.extra_data, std::span<const NodeId>(first, count))
                                  : move_scratch_to_extra_data(list_scratch, mark.mark());
  }
  if (!at(TokenKind::RParen)) {
    push_expected_but_found_opened(token.start, token.end, close_text, Span{open_start, open_start + 1}, close_help);
    return {ParseResult::FAILED, {}};
  }
  if (!advance_token_plain()) return {ParseResult::FAILED, {}};
  return {ParseResult::OK, arguments};
}

ParseResult Parser::parse_call(NodeId callee, bool has_type_arguments, NodeId type_arguments, bool optional) {
  uint32_t start = node_span(callee).start;
  ArgumentList list = parse_arguments(ParserText::ExpectedCallClose, ParserText::ExpectedCallCloseHelp);
  if (list.status != ParseResult::OK) return ParseResult::failed();
  return ParseResult::ok(push_call_expression(start, lexer.prev_token_end, callee, has_type_arguments,
                                              type_arguments, list.arguments, optional));
}

// The member loop's call (no type arguments, not optional): the general
// routine keeps its three other parameters in stack slots across the whole
// argument list.
ParseResult Parser::parse_plain_call(NodeId callee) {
  const uint32_t start = pushed_span(callee).start;
  ArgumentList list = parse_arguments(ParserText::ExpectedCallClose, ParserText::ExpectedCallCloseHelp);
  if (list.status != ParseResult::OK) return ParseResult::failed();
  return ParseResult::ok(push_call_expression(start, lexer.prev_token_end, callee, false, NO_NODE, list.arguments, false));
}

NodeId Parser::push_call_expression(uint32_t start, uint32_t end, NodeId callee, bool has_type_arguments,
                                    NodeId type_arguments, ListRange arguments, bool optional) {
  ExtraDataIndex block = node::CallExpressionBlock{.arguments = arguments}.push(ast.extra_data);
  return push_node(Span{start, end}, node::CallExpression{.callee = callee,
                                                          .type_arguments = has_type_arguments ? type_arguments : NO_NODE,
                                                          .optional = optional,
                                                          .block = block});
}

NodeId Parser::push_ts_instantiation_expression(NodeId expression, NodeId type_arguments) {
  Span span{node_span(expression).start, node_span(type_arguments).end};
  return push_node(span,
                   node::TsInstantiationExpression{.expression = expression, .type_arguments = type_arguments});
}

void Parser::push_instantiation_member_access_error() {
  push_error(token.start, token.end, ParserText::InstantiationMemberAccess,
             ParserText::InstantiationMemberAccessHelp);
}

// What follows `expression<T>`: a call, a tagged template, a '?.' link, or
// an instantiation expression that ends here (status 1).
Parser::TypeArgumentsCall Parser::parse_call_after_type_arguments(NodeId expression, NodeId type_arguments,
                                                                  uint8_t mode, bool& optional_seen) {
  // The returns share one epilogue: each record is built by words.
  auto result = [](uint32_t status, NodeId node, NodeId arguments) {
    return record_by_words<TypeArgumentsCall>(status, node, arguments);
  };
  NodeId e = expression, t = type_arguments;
  for (;;) {
    switch (token.kind()) {
      case TokenKind::Lt:
      case TokenKind::LtLt: {
        TypeArgumentsAttempt attempt = try_type_arguments_after_expression();
        const uint32_t taken = attempt.result;
        const NodeId more = attempt.node;
        if (taken == 0) return result(1, e, t);
        if (taken == 2) return result(2, NO_NODE, NO_NODE);
        e = push_ts_instantiation_expression(e, t);
        t = more;
        continue;
      }
      case TokenKind::NoSubstitutionTemplate:
      case TokenKind::TemplateHead: {
        ParseResult r = parse_tagged_template(e, true, t, optional_seen);
        if (!r.is_ok()) return result(2, NO_NODE, NO_NODE);
        return result(0, r.node, NO_NODE);
      }
      case TokenKind::QuestionDot: {
        if (mode == 1) push_error(token.start, token.end, ParserText::OptionalChainInNew);
        if (!bump_token()) return result(2, NO_NODE, NO_NODE);
        if (token.is_identifier_name() || at(TokenKind::PrivateName)) push_instantiation_member_access_error();
        NodeId inst = push_ts_instantiation_expression(e, t);
        optional_seen = true;
        ParseResult r = parse_optional_chain_link(inst);
        if (!r.is_ok()) return result(2, NO_NODE, NO_NODE);
        return result(0, r.node, NO_NODE);
      }
      case TokenKind::LParen: {
        if (mode == 1) return result(1, e, t);
        ParseResult r = parse_call(e, true, t, false);
        if (!r.is_ok()) return result(2, NO_NODE, NO_NODE);
        return result(0, r.node, NO_NODE);
      }
      case TokenKind::Bang:
        if (token.line_break_before()) return result(1, e, t);
        return result(0, push_ts_instantiation_expression(e, t), NO_NODE);
      case TokenKind::LBracket:
        if (mode == 2 && !optional_seen) return result(1, e, t);
        return result(0, push_ts_instantiation_expression(e, t), NO_NODE);
      case TokenKind::Dot:
        push_instantiation_member_access_error();
        return result(0, push_ts_instantiation_expression(e, t), NO_NODE);
      default: return result(1, e, t);
    }
  }
}

// The link right after '?.' (consumed); only it carries the optional byte.
ParseResult Parser::parse_optional_chain_link(NodeId object) {
  uint32_t start = node_span(object).start;
  switch (token.kind()) {
    case TokenKind::PrivateName: {
      ParseResult r = parse_private_identifier();
      if (!r.is_ok()) return r;
      return ParseResult::ok(
          push_node(Span{start, node_span(r.node).end},
                    node::MemberExpression{.object = object, .property = r.node, .optional = true}));
    }
    case TokenKind::LBracket: return parse_computed_member(object, true);
    case TokenKind::NoSubstitutionTemplate:
    case TokenKind::TemplateHead: return parse_tagged_template(object, false, NO_NODE, true);
    case TokenKind::LParen: return parse_call(object, false, NO_NODE, true);
    case TokenKind::Lt:
    case TokenKind::LtLt:
      if (is_ts()) {
        Checkpoint cp = checkpoint();
        TypeArgumentsAttempt attempt = try_type_arguments_after_expression();
        const uint32_t taken = attempt.result;
        const NodeId type_arguments = attempt.node;
        if (taken == 2) return ParseResult::failed();
        if (taken == 1) {
          if (is_template_start(token)) return parse_tagged_template(object, true, type_arguments, true);
          if (at(TokenKind::LParen)) return parse_call(object, true, type_arguments, true);
        }
        rewind_to_checkpoint(cp);
      }
      break;
    default:
      if (token.is_identifier_name()) {
        Token t = token_fields();
        if (!advance_token_plain()) return ParseResult::failed();
        NodeId name = push_node(Span{t.start, t.end}, node::IdentifierName{.name = identifier_string_ref(t)});
        return ParseResult::ok(push_node(Span{start, t.end},
                                         node::MemberExpression{.object = object, .property = name, .optional = true}));
      }
      break;
  }
  return fail_expected(ParserText::ExpectedAfterOptionalChain, ParserText::ExpectedAfterOptionalChainHelp);
}

// ---- new ---------------------------------------------------------------------

ParseResult Parser::parse_new_expression() {
  if (!enter_recursion()) return ParseResult::failed();
  Token new_token = token_fields();
  if (!bump_token()) return ParseResult::failed();
  if (at(TokenKind::Dot)) {
    if (!bump_token()) return ParseResult::failed();
    if (token_text_is(*this, token, "target")) {
      if (!(goal_flags & GoalFlags::NEW_TARGET_ALLOWED)) report_outside_function(1, new_token.start, token.end);
    } else {
      push_error(token.start, token.end, ParserText::InvalidNewMetaProperty);
    }
    return parse_meta_property_tail(new_token.word, Span{new_token.start, new_token.end});
  }
  bool import_callee = at(TokenKind::Import);
  ParseResult r;
  if (at(TokenKind::LParen)) {
    uint32_t mark = cover_candidate_count();
    ParenthesizedList list = parse_parenthesized_cover_list();
    r = list.failed() ? ParseResult::failed() : finish_parenthesized_expression(list);
    close_cover_name_scope_if_changed(mark);
  } else if (at(TokenKind::New)) {
    r = parse_new_expression();
  } else if (at_unchecked_name()) {
    // `new Foo(...)`: the name the primary-expression dispatch would build.
    r = plain_name_operand();
  } else {
    r = parse_primary_expression(22);
  }
  if (!r.is_ok()) return r;
  NodeId callee = r.node;
  NodeId type_arguments = NO_NODE;
  bool optional_seen = false;
  for (bool more = true; more;) {
    switch (token.kind()) {
      case TokenKind::Dot:
        if (!bump_token()) return ParseResult::failed();
        r = parse_dot_member(callee);
        break;
      case TokenKind::LBracket: r = parse_computed_member(callee, false); break;
      case TokenKind::NoSubstitutionTemplate:
      case TokenKind::TemplateHead: r = parse_tagged_template(callee, false, NO_NODE, optional_seen); break;
      case TokenKind::Bang:
        if (!is_ts() || token.line_break_before()) {
          more = false;
          continue;
        }
        r = parse_ts_non_null_expression(callee);
        break;
      case TokenKind::Lt:
      case TokenKind::LtLt: {
        if (!is_ts()) {
          more = false;
          continue;
        }
        TypeArgumentsAttempt attempt = try_type_arguments_after_expression();
        const uint32_t taken = attempt.result;
        const NodeId t = attempt.node;
        if (taken == 0) {
          more = false;
          continue;
        }
        if (taken == 2) return ParseResult::failed();
        TypeArgumentsCall call = parse_call_after_type_arguments(callee, t, 1, optional_seen);
        if (call.status == 2) return ParseResult::failed();
        if (call.status == 1) {
          callee = call.node;
          type_arguments = call.type_arguments;
          more = false;
          continue;
        }
        r = ParseResult::ok(call.node);
        break;
      }
      case TokenKind::QuestionDot:
        push_error(token.start, token.end, ParserText::OptionalChainInNew);
        if (!bump_token()) return ParseResult::failed();
        optional_seen = true;
        r = parse_optional_chain_link(callee);
        break;
      default: more = false; continue;
    }
    if (!r.is_ok()) return r;
    callee = r.node;
  }
  if (optional_seen) callee = push_node(node_span(callee), node::ChainExpression{.expression = callee});
  Span callee_span = node_span(callee);
  if (node_kind(callee) == NodeKind::Super) {
    push_error(callee_span.start, callee_span.end, ParserText::NewSuper, ParserText::NewSuperHelp);
  } else if (import_callee) {
    NodeId x = callee;
    for (;;) {
      NodeKind k = node_kind(x);
      if (k == NodeKind::TsNonNullExpression) x = node_get<node::TsNonNullExpression>(x).expression;
      else if (k == NodeKind::MemberExpression) x = node_get<node::MemberExpression>(x).object;
      else if (k == NodeKind::TaggedTemplateExpression) x = node_get<node::TaggedTemplateExpression>(x).tag;
      else break;
    }
    if (node_kind(x) == NodeKind::ImportExpression)
      push_error(callee_span.start, callee_span.end, ParserText::NewDynamicImport, ParserText::NewDynamicImportHelp);
  }
  ListRange arguments{0, 0};
  if (at(TokenKind::LParen)) {
    ArgumentList list = parse_arguments(ParserText::ExpectedConstructorClose, ParserText::ExpectedConstructorCloseHelp);
    if (list.status != ParseResult::OK) return ParseResult::failed();
    arguments = list.arguments;
  }
  uint32_t end = lexer.prev_token_end > callee_span.end ? lexer.prev_token_end : callee_span.end;
  return ParseResult::ok(push_node(
      Span{new_token.start, end},
      node::NewExpression{.arguments = arguments, .callee = callee, .type_arguments = type_arguments}));
}

// ---- import(...) and import.meta -----------------------------------------------

ParseResult Parser::parse_import_call_or_meta() {
  Token import_token = token_fields();
  Span import_span{import_token.start, import_token.end};
  if (!bump_token()) return ParseResult::failed();
  if (at(TokenKind::LParen)) return parse_dynamic_import(import_token.start, 255, false);
  if (!at(TokenKind::Dot)) {
    push_error(token.start, token.end, ParserText::ImportNotAllowedHere);
    return ParseResult::failed();
  }
  if (!bump_token()) return ParseResult::failed();
  bool is_identifier = token.token_word() == IDENTIFIER_WORD;
  bool sync = is_identifier && token_text_is(*this, token, "sync");
  if (at(TokenKind::Source) || at(TokenKind::Defer) || sync) {
    uint32_t phase = at(TokenKind::Source) ? 0 : at(TokenKind::Defer) ? 1 : 255;
    Token phase_token = token_fields();
    if (!bump_token()) return ParseResult::failed();
    if (at(TokenKind::LParen)) return parse_dynamic_import(import_token.start, phase, sync);
    push_expected_but_found(token.start, token.end, ParserText::ExpectedParenAfterImport);
    return ParseResult::ok(push_meta_property(import_token.word, import_span, phase_token.word,
                                              Span{phase_token.start, phase_token.end}));
  }
  if (is_identifier && token_text_is(*this, token, "meta")) {
    record_module_syntax();
    if (source_type != SourceType::Module)
      push_early_error(import_span.start, import_span.end, ParserText::ImportMetaOutsideModule);
    Token meta = token_fields();
    if (!bump_token()) return ParseResult::failed();
    return ParseResult::ok(push_meta_property(import_token.word, import_span, meta.word, Span{meta.start, meta.end}));
  }
  push_error(token.start, token.end, ParserText::ExpectedImportMetaForm);
  return parse_meta_property_tail(import_token.word, import_span);
}

ParseResult Parser::parse_dynamic_import(uint32_t start, uint32_t phase, bool sync) {
  if (!at(TokenKind::LParen)) return fail_expected(ParserText::ExpectedParenAfterImport);
  if (!bump_token()) return ParseResult::failed();
  BracketedFlags brackets(grammar_flags, context_flags);
  ParseResult source = parse_expression_chain(3, false);
  if (!source.is_ok()) return source;
  NodeId options = NO_NODE;
  if (at(TokenKind::Comma)) {
    if (!bump_token()) return ParseResult::failed();
    if (!at(TokenKind::RParen)) {
      ParseResult r = parse_expression_chain(3, false);
      if (!r.is_ok()) return r;
      options = r.node;
      if (at(TokenKind::Comma) && !bump_token()) return ParseResult::failed();
    }
  }
  if (!at(TokenKind::RParen))
    return fail_expected(ParserText::ExpectedImportCallClose, ParserText::ExpectedImportCallCloseHelp);
  if (!bump_token()) return ParseResult::failed();
  ExtraDataIndex block = node::ImportExpressionBlock{.phase = phase}.push(ast.extra_data);
  return ParseResult::ok(
      push_node(Span{start, lexer.prev_token_end},
                node::ImportExpression{.source = source.node, .options = options, .sync = sync, .block = block}));
}

ParseResult Parser::parse_meta_property_tail(uint64_t meta_word, Span meta_span) {
  if (!token.is_identifier_name()) return fail_expected(ParserText::ExpectedMetaPropertyName);
  Token property = token_fields();
  if (!bump_token()) return ParseResult::failed();
  return ParseResult::ok(push_meta_property(meta_word, meta_span, property.word, Span{property.start, property.end}));
}

NodeId Parser::push_meta_property(uint64_t meta_word, Span meta_span, uint64_t property_word, Span property_span) {
  Token meta{meta_word, meta_span.start, meta_span.end};
  Token property{property_word, property_span.start, property_span.end};
  NodeId first = push_node(meta_span, node::IdentifierName{.name = identifier_string_ref(meta)});
  NodeId second = push_node(property_span, node::IdentifierName{.name = identifier_string_ref(property)});
  return push_node(Span{meta_span.start, property_span.end}, node::MetaProperty{.meta = first, .property = second});
}

}  // namespace ecma
