// Property keys and object / array literals.
//
// Both literals may turn out to be patterns (`({ a = 1 } = x)`,
// `[a, ...b] = c`, arrow parameters), so they parse their parts in cover
// mode: values and elements keep their cover-name scope open, a shorthand
// default is registered as a cover candidate instead of being reported, and a
// comma after a spread is recorded instead of being judged. The routines hand
// back the element run and the bracket span without building the literal
// node: the primary-expression parser pushes the ArrayExpression /
// ObjectExpression, the binding-pattern parser converts the run at once.
//
// Elements are collected on `cover_scratch` and copied into extra_data as one
// run at the closing bracket; the ScratchMark cuts the stack back on every
// way out, so nested literals share the one stack.
#include "ecma_parser/parser/parser_impl.h"

namespace ecma {

namespace {

constexpr uint8_t PROPERTY_INIT = 0, PROPERTY_GET = 1, PROPERTY_SET = 2;

// After `async`, `get` or `set`: the tokens that make the word a prefix.
bool starts_prefixed_key(const Token& t) {
  return t.is_identifier_name() || t.is_numeric() || t.is(TokenKind::LBracket) || t.is(TokenKind::Star) ||
         t.is(TokenKind::StringLiteral);
}

}  // namespace

void Parser::push_unterminated(uint32_t open_start, uint32_t last_end, ParserText message, ParserText help) {
  DiagnosticExtras extras = DiagnosticExtras::with_label(parser_text(ParserText::OpenedHere), open_start, open_start + 1);
  extras.help = DiagnosticText::static_text(parser_text(help));
  push_diagnostic(DiagnosticClass::Syntax,
                  make_diagnostic(open_start, last_end, DiagnosticText::static_text(parser_text(message)),
                                  std::move(extras)));
}

// ---- Property keys ------------------------------------------------------------------

ParseResult Parser::parse_property_key(KeyContext context) {
  if (token.is_identifier_name()) {
    // Every name is a valid key, keywords spelled with escapes included: no
    // escaped-keyword report here, as after '.' and in class member keys. A
    // name without escapes is pushed before the advance (a failed advance
    // takes it back), as operands are.
    const Token t = token_fields();
    if (!t.has_escape()) [[likely]]
      return advance_after_pushed(push_node(Span{t.start, t.end}, node::IdentifierName{StringRef{t.start, t.end}}), false);
    if (!advance_token_plain()) return ParseResult::failed();
    return ParseResult::ok(push_node(Span{t.start, t.end}, node::IdentifierName{identifier_string_ref(t)}));
  }
  const Token t = token_fields();
  if (t.is_numeric()) return parse_numeric_literal();
  switch (t.kind()) {
    case TokenKind::StringLiteral:
      return string_literal_at_token();
    case TokenKind::PrivateName: {
      ParseResult r = parse_private_identifier();
      if (r.is_ok()) push_error(t.start, t.end, ParserText::PrivateNameInObject);
      return r;
    }
    case TokenKind::LBracket: {
      if (!bump_token()) return ParseResult::failed();
      ParseResult expression;
      {
        BracketedFlags brackets(grammar_flags, context_flags, 0, ContextFlags::IN_FORMAL_PARAMETERS);
        expression = computed_key_memo_active ? parse_computed_key_memoized() : parse_assignment_expression();
        if (!expression.is_ok()) return ParseResult::failed();
        if (at(TokenKind::Comma)) {
          push_error(token.start, token.end, ParserText::ComputedKeyComma);
          expression = parse_sequence_expression(1, expression.node);
          if (!expression.is_ok()) return ParseResult::failed();
        }
      }
      if (!at(TokenKind::RBracket)) {
        if (context == KeyContext::Property) return fail_expected(ParserText::ExpectedComputedKeyClose);
        return fail_expected(ParserText::ExpectedSignatureComputedKeyClose,
                             ParserText::ExpectedSignatureComputedKeyCloseHelp);
      }
      if (!bump_token()) return ParseResult::failed();
      return expression;
    }
    default:
      break;
  }
  if (context == KeyContext::Property)
    push_error_formatted(t.start, t.end, ParserText::UnexpectedPropertyKey, token_display_text(t), {},
                         ParserText::UnexpectedPropertyKeyHelp);
  else
    push_error_formatted(t.start, t.end, ParserText::UnexpectedSignatureKey, token_display_text(t), {},
                         ParserText::UnexpectedSignatureKeyHelp);
  return ParseResult::failed();
}

ParseResult Parser::parse_private_identifier() {
  Token t = token_fields();
  if (!bump_token()) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{t.start, t.end}, node::PrivateIdentifier{identifier_string_ref(t)}));
}

ParseResult Parser::parse_computed_key_memoized() {
  const SourceTypeEvidence& ev = source_type_evidence;
  auto goal_code = [](EvidenceState s) -> uint8_t {
    switch (s) {
      case EvidenceState::NotTracked: return 0;
      case EvidenceState::Undecided: return 1;
      case EvidenceState::ModuleSyntaxSeen: return 3;
      default: return 2;  // ReturnSeen, NewTargetSeen
    }
  };
  const uint8_t code = goal_code(ev.state);
  ComputedKeyMemoKey key{};
  key.start = token.start;
  key.grammar = grammar_flags;
  key.context = context_flags;
  key.goal = goal_flags;
  key.statement = uint8_t(statement_context);
  key.mode = uint8_t(code | ((ev.flags & SourceTypeEvidence::AMBIGUOUS_TOP_LEVEL_AWAIT) << 2));
  key.source_type = uint8_t(source_type);
  key.depth = speculation_depth;
  key.await_tag = first_await_in_arrow_params.present;
  key.await_start = first_await_in_arrow_params.present ? first_await_in_arrow_params.start : 0;
  key.await_end = first_await_in_arrow_params.present ? first_await_in_arrow_params.end : 0;

  if (!computed_key_memo.empty()) {
    auto it = computed_key_memo.find(key);
    if (it != computed_key_memo.end()) {
      // The placeholder is never read: every result built while the memo is
      // active is discarded by the lookahead's rewind.
      const ComputedKeyMemoEntry& e = it->second;
      // A failure ends the lookahead that asked, as it did the first time;
      // its diagnostics went with that lookahead's rewind.
      if (e.failed_status) return ParseResult{e.failed_status - 1, NO_NODE};
      token = e.token;
      lexer.pos = e.pos;
      lexer.prev_token_word = e.prev_token_word;
      lexer.prev_token_end = e.prev_token_end;
      lexer.scan_flags = e.scan_flags;
      for (uint32_t i = 0; i < e.diagnostics_count; ++i)
        diagnostics.push_back(computed_key_memo_diagnostics[e.diagnostics_begin + i]);
      return ParseResult::ok(
          push_node(Span{e.expression_start, e.expression_end}, node::IdentifierReference{StringRef{0, 0}}));
    }
  }

  const uint32_t diagnostics_before = uint32_t(diagnostics.size());
  const SourceTypeEvidence evidence_before = ev;
  const OptionalSpan await_before = first_await_in_arrow_params;
  const uint32_t mark = cover_candidate_count();
  const uint32_t start = token.start;
  ParseResult r = parse_expression_chain(3, false);
  close_cover_name_scope_if_changed(mark);
  if (!r.is_ok()) {
    ComputedKeyMemoEntry e{};
    e.failed_status = r.status + 1;
    computed_key_memo.insert_or_assign(key, e);
    return r;
  }

  const SourceTypeEvidence& now = source_type_evidence;
  bool clean = (now.flags & SourceTypeEvidence::AMBIGUOUS_TOP_LEVEL_AWAIT) ==
                   (evidence_before.flags & SourceTypeEvidence::AMBIGUOUS_TOP_LEVEL_AWAIT) &&
               goal_code(now.state) == code;
  if (clean && code == 2)
    clean = now.state == evidence_before.state && now.start == evidence_before.start && now.end == evidence_before.end;
  if (clean) {
    const OptionalSpan& a = first_await_in_arrow_params;
    clean = a.present == await_before.present &&
            (!a.present || (a.start == await_before.start && a.end == await_before.end));
  }
  if (clean) {
    ComputedKeyMemoEntry e{};
    e.token = token_fields();
    e.expression_start = start;
    e.expression_end = lexer.prev_token_end;
    e.pos = lexer.pos;
    e.prev_token_word = lexer.prev_token_word;
    e.prev_token_end = lexer.prev_token_end;
    e.scan_flags = lexer.scan_flags;
    e.diagnostics_begin = uint32_t(computed_key_memo_diagnostics.size());
    bool syntax_kept = false, early_kept = false;
    for (uint32_t i = diagnostics_before; i < diagnostics.size(); ++i) {
      bool& kept = diagnostics[i].cls == DiagnosticClass::Early ? early_kept : syntax_kept;
      if (kept) continue;
      kept = true;
      computed_key_memo_diagnostics.push_back(diagnostics[i]);
    }
    e.diagnostics_count = uint32_t(computed_key_memo_diagnostics.size()) - e.diagnostics_begin;
    computed_key_memo.insert_or_assign(key, e);
  }
  return r;
}

// ---- Elements shared by object and array literals ----------------------------------

// '...' AssignmentExpression, read as a cover (it may become a rest element).
ParseResult Parser::parse_literal_spread() {
  const uint32_t spread_start = token.start;
  if (!advance_token_plain()) return ParseResult::failed();
  ParseResult argument = parse_assignment_expression_keep_cover();
  if (!argument.is_ok()) return ParseResult::failed();
  return ParseResult::ok(
      push_node(Span{spread_start, pushed_span(argument.node).end}, node::SpreadElement{argument.node}));
}

// The ',' after an element. A spread directly before the closing bracket
// keeps the comma's span, for the error if the literal becomes a pattern.
// Any other element's comma is a plain advance, taken inline by the callers
// (most elements are no spreads).
bool Parser::bump_element_comma(NodeId element, bool is_spread, TokenKind close) {
  if (!is_spread) [[likely]]
    return advance_token_plain();
  return bump_spread_comma(element, close);
}

bool Parser::bump_spread_comma(NodeId element, TokenKind close) {
  const Token comma_token = token_fields();
  const Span comma{comma_token.start, comma_token.end};
  if (!advance_token_plain()) return false;
  if (at(close)) record_rest_trailing_comma(element, comma);
  return true;
}

// ---- Object literals ---------------------------------------------------------------

// Where an unterminated literal's label ends: its last element, else its opener.
uint32_t Parser::literal_last_end(uint32_t open_start, NodeId last_element) {
  return last_element == NO_NODE ? open_start + 1 : node_span(last_element).end;
}

Parser::LiteralListResult Parser::parse_object_literal() {
  const LiteralListResult failed = LiteralListResult::failed();
  if (!enter_recursion()) return failed;
  const uint32_t open_start = token.start;
  if (!advance_token_plain()) return failed;
  ScratchMark mark(cover_scratch);
  BracketedFlags brackets(grammar_flags, context_flags);
  // The span of the last element is read only at the end of input: read right
  // after the element was pushed, it waits for the node's stores to retire.
  NodeId last_element = NO_NODE;
  while (!at(TokenKind::RBrace)) {
    if (at(TokenKind::Eof)) {
      push_unterminated(open_start, literal_last_end(open_start, last_element), ParserText::UnterminatedObject,
                        ParserText::UnterminatedObjectHelp);
      return failed;
    }
    NodeId element;
    bool is_spread = false;
    if (at(TokenKind::DotDotDot)) {
      ParseResult spread = parse_literal_spread();
      if (!spread.is_ok()) return failed;
      element = spread.node;
      is_spread = true;
    } else {
      ParseResult property = parse_object_property();
      if (!property.is_ok()) return failed;
      element = property.node;
    }
    cover_scratch.push_back(element);
    last_element = element;
    if (at(TokenKind::Comma)) {
      if (!bump_element_comma(element, is_spread, TokenKind::RBrace)) return failed;
    } else if (!at(TokenKind::RBrace) && !at(TokenKind::Eof)) {
      // The end of input right after a property is reported as the
      // unterminated object at the top of the loop.
      push_expected_but_found(token.start, token.end, ParserText::ExpectedObjectSeparator,
                              ParserText::ExpectedObjectSeparatorHelp);
      return failed;
    }
  }
  const uint32_t close_end = token.end;
  if (!advance_token_plain()) return failed;
  ListRange run = move_scratch_to_extra_data(cover_scratch, mark.mark());
  return LiteralListResult::of(run, open_start, close_end);
}

ParseResult Parser::parse_object_property() {
  const uint32_t property_start = token.start;
  NodeId key = NO_NODE;
  Token key_token = token_fields();  // the token the key was read from (shorthand rules)
  uint8_t kind = PROPERTY_INIT;
  bool is_async = false, generator = false, prefixed = false;

  switch (token.kind()) {
    case TokenKind::Identifier:
      if (!key_token.has_escape()) [[likely]] {
        // Pushed before the advance, as names are elsewhere (a failed advance
        // takes it back); an escaped name is decoded after it.
        const ParseResult pushed = advance_after_pushed(
            push_node(Span{key_token.start, key_token.end}, node::IdentifierName{StringRef{key_token.start, key_token.end}}),
            false);
        if (!pushed.is_ok()) [[unlikely]]
          return pushed;
        key = pushed.node;
        // `name: value`, the commonest property, skips the tests for the
        // other forms below.
        if (at(TokenKind::Colon)) [[likely]]
          return parse_property_value(property_start, key, false);
        // So does a shorthand without a default (`{ a, b }`): a plain name
        // needs no role check and is its own text.
        if (at(TokenKind::Comma) || at(TokenKind::RBrace)) {
          const Span name{key_token.start, key_token.end};
          const NodeId value = push_node(name, node::IdentifierReference{StringRef{name.start, name.end}});
          return ParseResult::ok(
              push_node(name, node::ObjectProperty{key, value, PROPERTY_INIT, false, true, false}));
        }
        break;
      }
      if (!advance_token_plain()) return ParseResult::failed();
      key = push_node(Span{key_token.start, key_token.end}, node::IdentifierName{identifier_string_ref(key_token)});
      break;
    case TokenKind::Async:
      if (!advance_token_plain()) return ParseResult::failed();
      if (!token.line_break_before() && starts_prefixed_key(token)) {
        if (key_token.has_escape()) push_escaped_keyword_error(key_token.start, key_token.end);
        is_async = prefixed = true;
        if (at(TokenKind::Star)) {
          if (!advance_token_plain()) return ParseResult::failed();
          generator = true;
        }
      } else {
        key = push_node(Span{key_token.start, key_token.end}, node::IdentifierName{identifier_string_ref(key_token)});
      }
      break;
    case TokenKind::Star:
      if (!advance_token_plain()) return ParseResult::failed();
      generator = prefixed = true;
      break;
    case TokenKind::Get:
    case TokenKind::Set:
      if (!advance_token_plain()) return ParseResult::failed();
      if (starts_prefixed_key(token)) {
        if (key_token.has_escape()) push_escaped_keyword_error(key_token.start, key_token.end);
        kind = key_token.is(TokenKind::Get) ? PROPERTY_GET : PROPERTY_SET;
        prefixed = true;
      } else {
        key = push_node(Span{key_token.start, key_token.end}, node::IdentifierName{identifier_string_ref(key_token)});
      }
      break;
    default:
      break;
  }

  bool computed = false;
  if (key == NO_NODE) {
    key_token = token_fields();
    computed = key_token.is(TokenKind::LBracket);
    ParseResult k = parse_property_key(KeyContext::Property);
    if (!k.is_ok()) return k;
    key = k.node;
  }

  if (at(TokenKind::LParen) || (is_ts() && (at(TokenKind::Lt) || at(TokenKind::LtLt))))
    return parse_object_method(property_start, key, kind, is_async, generator, computed);
  if (prefixed) return fail_expected(ParserText::ExpectedMethodParameters, ParserText::ExpectedMethodParametersHelp);

  if (at(TokenKind::Colon)) return parse_property_value(property_start, key, computed);

  // Shorthand: `{ a }` or `{ a = default }`.
  const Span key_span = node_span(key);
  if (computed || node_kind(key) != NodeKind::IdentifierName) {
    push_error(key_span.start, key_span.end, ParserText::ShorthandNotIdentifier,
               ParserText::ShorthandNotIdentifierHelp);
    return ParseResult::failed();
  }
  if (key_token.token_word() != IDENTIFIER_WORD) check_identifier_role(key_token, IdentifierRole::Reference);
  // A name without escapes is the key token's own range; read back from the
  // key just pushed, it would wait for that node's stores.
  const StringRef name = key_token.has_escape() ? node_get<node::IdentifierName>(key).name
                                                : StringRef{key_token.start, key_token.end};
  NodeId value = push_node(key_span, node::IdentifierReference{name});
  const bool has_default = at(TokenKind::Eq);
  if (has_default) {
    if (!advance_token_plain()) return ParseResult::failed();
    ParseResult default_value;
    {
      SavedValue<uint8_t> ctx(context_flags, uint8_t(context_flags & ~ContextFlags::IN_FORMAL_PARAMETERS));
      default_value = parse_assignment_expression();
    }
    if (!default_value.is_ok()) return default_value;
    ParseResult target = to_assignment_target(value);
    if (!target.is_ok()) return target;
    value = push_node(Span{key_span.start, node_span(default_value.node).end},
                      node::AssignmentExpression{target.node, default_value.node, 0});
  }
  const Span property_span{property_start, node_span(value).end};
  NodeId property = push_node(property_span, node::ObjectProperty{key, value, PROPERTY_INIT, false, true, false});
  // Legal only if the object becomes a pattern; reported when the cover-name
  // scope closes unless a conversion consumed it first.
  if (has_default) register_cover_candidate(property, property_span);
  return ParseResult::ok(property);
}

// At the ':' after a key: the value, then the property.
ParseResult Parser::parse_property_value(uint32_t property_start, NodeId key, bool computed) {
  if (!advance_token_plain()) return ParseResult::failed();
  ParseResult value = parse_assignment_expression_keep_cover();
  if (!value.is_ok()) return value;
  return ParseResult::ok(push_node(Span{property_start, pushed_span(value.node).end},
                                   node::ObjectProperty{key, value.node, PROPERTY_INIT, false, false, computed}));
}

ParseResult Parser::parse_object_method(uint32_t property_start, NodeId key, uint8_t kind, bool is_async,
                                        bool generator, bool computed) {
  const uint32_t function_start = token.start;
  SavedValue<uint8_t> goal(goal_flags, GoalFlags::NEW_TARGET_ALLOWED);
  SavedValue<uint8_t> grammar(grammar_flags);
  SavedValue<uint8_t> ctx(context_flags);
  NodeId type_parameters = NO_NODE;
  if (is_ts() && (at(TokenKind::Lt) || at(TokenKind::LtLt))) {
    ParseResult tp = parse_ts_declaration_type_parameters();
    if (!tp.is_ok()) return tp;
    type_parameters = tp.node;
  }
  grammar_flags = uint8_t((grammar_flags & ~(GrammarFlags::YIELD | GrammarFlags::AWAIT)) |
                          (generator ? GrammarFlags::YIELD : 0) | (is_async ? GrammarFlags::AWAIT : 0));
  // From the parameters on, the method's own yield/await rules hold, even
  // inside a namespace.
  context_flags &= uint8_t(~ContextFlags::IN_NAMESPACE_OR_ENUM);
  ParameterListResult params = parse_formal_parameters(FormalParameterKind::Method, false);
  if (params.failed()) return ParseResult::failed();

  if (kind != PROPERTY_INIT) {
    // Accessor parameter counts: reported, parsing goes on.
    auto fp = node_get<node::FormalParameters>(params.params);
    const Span ps = node_span(params.params);
    const bool has_rest = fp.rest != NO_NODE;
    const uint32_t count = fp.items.size();
    if (kind == PROPERTY_SET) {
      if (has_rest && count == 0)
        push_error(ps.start, ps.end, ParserText::LiteralSetterRestParameter,
                   ParserText::LiteralSetterRestParameterHelp);
      else if (has_rest || count != 1)
        push_error(ps.start, ps.end, ParserText::LiteralSetterParameterCount,
                   ParserText::LiteralSetterParameterCountHelp);
    } else if (has_rest || count != 0) {
      push_error(ps.start, ps.end, ParserText::LiteralGetterParameters, ParserText::LiteralGetterParametersHelp);
    }
  }

  NodeId return_type = NO_NODE;
  if (is_ts() && at(TokenKind::Colon)) {
    ParseResult rt = parse_ts_return_type_annotation();
    if (!rt.is_ok()) return rt;
    return_type = rt.node;
  }
  ParseResult body = parse_function_body();
  if (!body.is_ok()) return body;
  const uint32_t end = node_span(body.node).end;
  ExtraDataIndex block = node::FunctionBlock{params.has_this == 1 ? params.this_parameter : NO_NODE, params.params,
                                             return_type, body.node}
                             .push(ast.extra_data);
  NodeId function = push_node(Span{function_start, end},
                              node::Function{NO_NODE, type_parameters, true, generator, is_async, block});
  return ParseResult::ok(push_node(Span{property_start, end},
                                   node::ObjectProperty{key, function, kind, kind == PROPERTY_INIT, false, computed}));
}

// ---- Array literals ----------------------------------------------------------------

Parser::LiteralListResult Parser::parse_array_literal() {
  const LiteralListResult failed = LiteralListResult::failed();
  if (!enter_recursion()) return failed;
  const uint32_t open_start = token.start;
  if (!advance_token_plain()) return failed;
  ScratchMark mark(cover_scratch);
  BracketedFlags brackets(grammar_flags, context_flags);
  NodeId last_element = NO_NODE;  // as in parse_object_literal
  for (;;) {
    switch (token.kind()) {
      case TokenKind::Comma:  // a hole
        if (!advance_token_plain()) return failed;
        cover_scratch.push_back(NO_NODE);
        continue;
      case TokenKind::RBracket: {
        const uint32_t close_end = token.end;
        if (!advance_token_plain()) return failed;
        ListRange run = move_scratch_to_extra_data(cover_scratch, mark.mark());
        return LiteralListResult::of(run, open_start, close_end);
      }
      case TokenKind::Eof:
        push_unterminated(open_start, literal_last_end(open_start, last_element), ParserText::UnterminatedArray,
                          ParserText::UnterminatedArrayHelp);
        return failed;
      default:
        break;
    }
    NodeId element;
    bool is_spread = false;
    if (at(TokenKind::DotDotDot)) {
      ParseResult spread = parse_literal_spread();
      if (!spread.is_ok()) return failed;
      element = spread.node;
      is_spread = true;
    } else {
      ParseResult r = parse_assignment_expression_keep_cover();
      if (!r.is_ok()) return failed;
      element = r.node;
    }
    cover_scratch.push_back(element);
    last_element = element;
    if (at(TokenKind::Comma)) {
      if (!bump_element_comma(element, is_spread, TokenKind::RBracket)) return failed;
    } else if (!at(TokenKind::RBracket)) {
      push_expected_but_found(token.start, token.end, ParserText::ExpectedArraySeparator,
                              ParserText::ExpectedArraySeparatorHelp);
      return failed;
    }
  }
}

}  // namespace ecma
