// Functions, function bodies and formal parameter lists.
//
// `parse_function` reads every `function` keyword form (declarations,
// expressions, async functions, generators, default exports, `declare
// function`) and the TypeScript signatures without a body, which become
// TsFunction nodes so that statement and export parsers can tell an overload
// from an implementation. Bodies and parameter lists are shared with methods,
// arrows and type signatures.
//
// The grammar parameters change at fixed points of a function (name,
// parameters, body): each is set with a SavedValue guard, so the caller's
// bytes come back on every way out, failures included.
#include "ecma_parser/parser/parser_impl.h"

namespace ecma {

// ---- Functions ------------------------------------------------------------------------

FunctionResult Parser::parse_function(FunctionFlags flags, uint32_t start) {
  // The early returns share this value. A caller must test `result` before it uses the node, as
  // parse_function_expression does.
  const FunctionResult failed{FunctionParseResult::Failed, NO_NODE};
  if (!at(TokenKind::Function)) {
    push_expected_but_found(token.start, token.end, ParserText::ExpectedFunctionKeyword);
    return failed;
  }
  // NO_OFFSET means that nothing precedes `function`. Otherwise the caller passes the start of a
  // prefix it has already consumed: for `async function f() {}` at offset 0 the node starts at 0,
  // not at 6.
  const uint32_t start_pos = start == NO_OFFSET ? token.start : start;
  if (!bump_token()) return failed;  // reports an escaped `function`
  bool generator = false;
  if (at(TokenKind::Star)) {
    generator = true;
    if (!advance_token_plain()) return failed;
  }
  // A default export counts as a declaration here even when is_expression is set, so its name
  // follows the caller's rules and, in TypeScript, it may end without a body.
  const bool is_expression = flags.is_expression && !flags.is_default_export;
  // The two bits come from the function's own `*` and `async`, not from its surroundings. An async
  // generator gets both; a plain function nested in it gets neither.
  const uint8_t function_grammar =
      uint8_t((generator ? GrammarFlags::YIELD : 0) | (flags.is_async ? GrammarFlags::AWAIT : 0));

  // These three guards change nothing yet. They let the code below assign to the flag bytes
  // directly, and `grammar` and `ctx` also keep the caller's bytes readable through saved().
  SavedValue<uint8_t> goal(goal_flags);
  SavedValue<uint8_t> grammar(grammar_flags);
  SavedValue<uint8_t> ctx(context_flags);

  NodeId name = NO_NODE;
  {
    // The name of an expression is read with the function's own yield/await
    // rules; a declaration's name with the caller's.
    SavedValue<uint8_t> name_goal(
        goal_flags, is_expression ? uint8_t(goal_flags & ~GoalFlags::RECORD_AWAIT_IN_ARROW_PARAMS) : goal_flags);
    // For an expression the caller's two bits are cleared before the function's own are added. A
    // plain `(function f() {})` inside an async function therefore has its name read without
    // AWAIT, while the declaration `function f() {}` in the same place keeps it.
    SavedValue<uint8_t> name_grammar(
        grammar_flags,
        is_expression ? uint8_t((grammar_flags & ~(GrammarFlags::YIELD | GrammarFlags::AWAIT)) | function_grammar)
                      : grammar_flags);
    if (at_plain_name()) {
      name = plain_binding_name();
      if (name == NO_NODE) return failed;
    } else if (token.is_identifier_name()) {
      ParseResult id = parse_binding_identifier();
      if (!id.is_ok()) return failed;
      name = id.node;
    } else if (!is_expression && !flags.is_default_export) {
      // A missing name is reported but does not stop the parse: the node is built with NO_NODE as
      // its name. Expressions and default exports may be anonymous and skip this error.
      push_error(token.start, token.end, ParserText::FunctionNameRequired, ParserText::FunctionNameRequiredHelp);
    }
  }
  // Top-level-await tracking, deferred CommonJS evidence and await recording
  // stop at a function boundary.
  goal_flags = GoalFlags::NEW_TARGET_ALLOWED;

  NodeId type_parameters = NO_NODE;
  // Type parameters are read while grammar_flags still holds the caller's yield/await bits, since
  // the switch to the function's own bits comes after them. goal_flags has already been switched.
  if (is_ts() && at(TokenKind::Lt)) {
    ParseResult tp = parse_ts_declaration_type_parameters();
    if (!tp.is_ok()) return failed;
    type_parameters = tp.node;
  }
  // Of the caller's bits just IN and RETURN survive. With IN and AWAIT set outside, a plain
  // generator gets IN and YIELD here. RETURN is added for the body later, in parse_function_body.
  grammar_flags = uint8_t((grammar.saved() & (GrammarFlags::IN | GrammarFlags::RETURN)) | function_grammar);
  // From the parameters on, the function's own yield/await rules hold, even
  // inside a namespace.
  context_flags &= uint8_t(~ContextFlags::IN_NAMESPACE_OR_ENUM);
  ParameterListResult params = parse_formal_parameters(FormalParameterKind::Function, false);
  if (params.failed()) return failed;
  // The current token is already the one after `)`, so the end of the list has to come from the
  // previous token. It is kept apart from `end`, which may still grow with a return type, a
  // semicolon or a body.
  const uint32_t params_end = lexer.prev_token_end;
  uint32_t end = params_end;

  NodeId return_type = NO_NODE;
  if (is_ts() && at(TokenKind::Colon)) {
    ParseResult rt = parse_ts_return_type_annotation();
    if (!rt.is_ok()) return failed;
    return_type = rt.node;
    // The annotation parser can succeed without a node; the end then stays at the parameter list.
    if (rt.node != NO_NODE) end = node_span(rt.node).end;
  }

  // Either the surroundings or the function's own `declare` makes it ambient.
  const bool ambient = (ctx.saved() & ContextFlags::AMBIENT_CONTEXT) || flags.declare;
  bool ambient_body = false;
  // The body of an ambient function is reported at its `{` and still parsed, so that parsing
  // resumes after the `}`. The result becomes a TsFunction whose span covers the body but which
  // has no link to it.
  if (ambient && !is_expression && at(TokenKind::LBrace)) {
    push_error(token.start, token.end, ParserText::AmbientImplementation);
    ambient_body = true;
  }

  NodeId body = NO_NODE;
  bool parse_body = true;
  // Decides whether a TypeScript declaration is a signature alone. In JavaScript, and for
  // expressions, parse_body stays true, and a missing `{` is reported by parse_function_body.
  if (is_ts() && !is_expression) {
    if (at(TokenKind::Eof) || at(TokenKind::RBrace)) {
      parse_body = false;
    } else if (at(TokenKind::Semicolon)) {
      // The semicolon belongs to the signature: `function f(): void;` at offset 0 ends at 20, not
      // at 19.
      if (!advance_token_plain()) return failed;
      end = lexer.prev_token_end;
      parse_body = false;
    } else if (!at(TokenKind::LBrace)) {
      // Without `;` a signature must end at a line break. In `function f(a)` followed by `function
      // f(a) {}` on the next line, the second `function` ends the first signature; on the same
      // line it would be an error.
      if (!token.line_break_before()) {
        push_expected_but_found(token.start, token.end, ParserText::ExpectedSemicolon,
                                ParserText::ExpectedSemicolonHelp);
        return failed;
      }
      parse_body = false;
    }
  }
  if (parse_body) {
    ParseResult b = parse_function_body();
    if (!b.is_ok()) return failed;
    body = b.node;
    end = node_span(b.node).end;
  }

  // The context first: it is rarely single-statement, while declarations and
  // expressions come in no predictable mix.
  if (in_single_statement_context() && !is_expression) {
    // Both errors can be reported for one function, as in `if (x) async function* f() {}`. The
    // first spans the whole function, the second stops after the parameter list. Neither prevents
    // the node from being built.
    if (flags.is_async) push_error(start_pos, end, ParserText::AsyncFunctionInSingleStatement);
    if (generator) push_error(start_pos, params_end, ParserText::GeneratorInSingleStatement);
  }

  // has_this is 0 or 1 at this point, because the failure value 2 was turned away right after the
  // list was parsed.
  const NodeId this_parameter = params.has_this == 1 ? params.this_parameter : NO_NODE;
  if (!parse_body || ambient_body) {
    // The parts that do not fit in the node itself go into a block in extra_data, which must be
    // pushed first because the node stores its index.
    ExtraDataIndex block = node::TsFunctionBlock{this_parameter, params.params, return_type}.push(ast.extra_data);
    NodeId f = push_node(Span{start_pos, end},
                         node::TsFunction{name, type_parameters, generator, flags.is_async, flags.declare, block});
    return FunctionResult{FunctionParseResult::TsFunction, f};
  }
  ExtraDataIndex block = node::FunctionBlock{this_parameter, params.params, return_type, body}.push(ast.extra_data);
  NodeId f = push_node(Span{start_pos, end},
                       node::Function{name, type_parameters, is_expression, generator, flags.is_async, block});
  return FunctionResult{FunctionParseResult::Function, f};
}

// Expects `async` to be consumed already and `function` to be the current token. The saved async
// token supplies the start of the node, and an escape in it is reported without stopping the
// parse.
ParseResult Parser::parse_function_expression(const Token& async_token) {
  if (async_token.has_escape()) push_escaped_keyword_error(async_token.start, async_token.end);
  FunctionResult f = parse_function(FunctionFlags{.is_async = true, .is_expression = true}, async_token.start);
  if (f.result == FunctionParseResult::Failed) return ParseResult::failed();
  // With is_expression set and no default export, parse_function neither skips the body nor marks
  // it ambient, so a success can be nothing but Function.
  if (f.result != FunctionParseResult::Function) [[unlikely]]
    fatal("internal error: entered unreachable code: function expressions always have a body");
  return ParseResult::ok(f.node);
}

// The caller must have set the function's own yield/await bits in grammar_flags before this call;
// this routine adds RETURN. On success the current token is the one after `}`.
ParseResult Parser::parse_function_body() {
  if (!at(TokenKind::LBrace))
    return fail_expected(ParserText::ExpectedFunctionBodyOpen, ParserText::ExpectedFunctionBodyOpenHelp);
  // Nested functions recurse through here, so the depth is checked before a token is consumed.
  if (!enter_recursion()) return ParseResult::failed();
  const uint32_t open_start = token.start;
  if (!advance_token_plain()) return ParseResult::failed();
  // Declared outside the block so that the list outlives the guards, which end before the closing
  // brace is checked.
  PrologueList list;
  {
    BracketedFlags brackets(grammar_flags, context_flags, GrammarFlags::RETURN);
    // The body is a statement list even when the function stands in a single-statement position.
    // The caller's value must be back afterwards, because parse_function tests the
    // single-statement context once the body is done.
    SavedValue<StatementContext> statement(statement_context, StatementContext::StatementList);
    list = parse_prologue_statement_list();
  }
  if (!list.ok()) return ParseResult::failed();
  if (!at(TokenKind::RBrace))
    return fail_expected(ParserText::ExpectedFunctionBodyClose, ParserText::ExpectedFunctionBodyCloseHelp);
  // Taken before the advance, which replaces the current token.
  const uint32_t close_end = token.end;
  if (!advance_token_plain()) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{open_start, close_end}, node::FunctionBody{list.directives(), list.statements()}));
}

// ---- Formal parameters -----------------------------------------------------------------

NodeId Parser::parse_parameter_name(IdentifierRole role) {
  // The token is copied because the advance below overwrites it, while the node still needs its
  // span and text.
  const Token t = token_fields();
  // Ordinary identifiers and unreserved contextual words skip the role check. For other words the
  // check has no result that is used here, so the node is built either way.
  if (t.token_word() != IDENTIFIER_WORD && !is_unreserved_contextual_word(t)) check_identifier_role(t, role);
  if (!advance_token_plain()) return NO_NODE;
  return push_node(Span{t.start, t.end}, node::BindingIdentifier{identifier_string_ref(t)});
}

// Reads `(`, an optional TypeScript `this`, the parameters and at most one rest element, then `)`.
// On success the current token is the one after `)`. The rest element is stored apart from the
// items, so the item list does not include it.
Parser::ParameterListResult Parser::parse_formal_parameters(FormalParameterKind kind, bool is_constructor) {
  // The 2 in has_this marks failure; 0 and 1 tell whether a `this` parameter was read.
  const ParameterListResult failed{2, NO_NODE, NO_NODE};
  // Read once: a member would be loaded again after every call and store.
  const bool ts = is_ts();
  if (!at(TokenKind::LParen)) {
    push_expected_but_found(token.start, token.end, ParserText::ExpectedParameterListOpen);
    return failed;
  }
  // Defaults can contain functions with parameter lists of their own, so this is a point of
  // recursion too.
  if (!enter_recursion()) return failed;
  const uint32_t open_start = token.start;
  if (!advance_token_plain()) return failed;

  // The result's parts wait in locals (see ParameterListResult::make).
  uint32_t has_this = 0;
  NodeId this_parameter = NO_NODE;
  bool list_closed = false;  // a lone `this` parameter closes at once
  // `this` is recognized in first position alone. In JavaScript, or after another parameter, the
  // word goes through the ordinary binding paths of the loop.
  if (ts && at(TokenKind::This)) {
    const Token this_token = token_fields();
    // A constructor gets the error, but its `this` parameter is kept and parsing goes on. An arrow
    // list is abandoned after the error.
    if (is_constructor || kind == FormalParameterKind::Arrow) {
      push_error(this_token.start, this_token.end, ParserText::ThisParameterNotAllowed);
      if (kind == FormalParameterKind::Arrow) return failed;
    }
    if (!bump_token()) return failed;
    NodeId annotation = NO_NODE;
    if (at(TokenKind::Colon)) {
      ParseResult a = parse_ts_type_annotation();
      if (!a.is_ok()) return failed;
      annotation = a.node;
    }
    // The previous token is the end of the annotation, or `this` itself when there is none, so one
    // expression gives the right end for both.
    this_parameter = push_node(Span{this_token.start, lexer.prev_token_end}, node::TsThisParameter{annotation});
    has_this = 1;
    if (at(TokenKind::RParen)) {
      list_closed = true;
    } else if (at(TokenKind::Comma)) {
      // After this comma the loop may find `)` at once, so `(this,)` is accepted like any other
      // trailing comma.
      if (!advance_token_plain()) return failed;
    } else {
      push_expected_but_found(token.start, token.end, ParserText::ExpectedCommaAfterThisParameter);
      return failed;
    }
  }

  // list_scratch is shared with the lists nested in decorators, patterns and defaults, which stack
  // their entries above this mark. The entries from the mark up are this list's parameters when it
  // is copied out below.
  ScratchMark mark(list_scratch);
  // The guard also keeps the caller's context, which the ambient checks in the loop read through
  // ctx.saved().
  SavedValue<uint8_t> ctx(context_flags, uint8_t(context_flags | ContextFlags::ARROW_RETURN_TYPE_ALLOWED));
  NodeId rest = NO_NODE;
  // At the end of input the loop stops quietly, and the check for `)` below reports it.
  while (!list_closed && !at(TokenKind::RParen) && !at(TokenKind::Eof)) {
    // Lies before decorators and modifiers, so that the outermost node of the parameter covers
    // them.
    const uint32_t param_start = token.start;
    ListRange decorators{0, 0};
    if (ts && at(TokenKind::At)) {
      DecoratorList list = parse_decorator_list();
      if (!list.ok) return failed;
      decorators = list.list;
    }
    if (at(TokenKind::DotDotDot)) {
      ParseResult r = parse_rest_parameter(kind, decorators);
      if (!r.is_ok()) return failed;
      rest = r.node;
      // Nothing may follow a rest element, so the next token has to be `)`.
      break;
    }

    // Parameter-property modifiers of a constructor.
    bool is_property = false, override_flag = false, readonly_flag = false;
    Accessibility accessibility = Accessibility::None;
    if (ts && is_constructor) {
      // Takes modifiers until a word turns out to be the name. For `private readonly x`, `private`
      // is followed by `readonly` and `readonly` by `x`, so both are modifiers; `x` ends the loop.
      // In `(readonly)` the next token is `)`, so `readonly` is the name.
      for (;;) {
        TokenKind k = token.kind();
        if (k != TokenKind::Public && k != TokenKind::Private && k != TokenKind::Protected &&
            k != TokenKind::Override && k != TokenKind::Readonly)
          break;
        Token next = peek_token();
        // A zero word from the lookahead is treated as a failed scan.
        if (next.token_word() == 0) return failed;
        // The following token must be able to start a binding and must stand on the same line.
        const bool modifier = !next.line_break_before() &&
                              (next.is_identifier_name() || next.is(TokenKind::DotDotDot) ||
                               next.is(TokenKind::LBrace) || next.is(TokenKind::LBracket));
        if (!modifier) break;  // the word is the parameter's name
        if (!bump_token()) return failed;  // reports an escaped modifier
        switch (k) {
          case TokenKind::Public: accessibility = Accessibility::Public; break;
          case TokenKind::Private: accessibility = Accessibility::Private; break;
          case TokenKind::Protected: accessibility = Accessibility::Protected; break;
          case TokenKind::Override: override_flag = true; break;
          default: readonly_flag = true; break;
        }
        is_property = true;
      }
    }

    const uint32_t binding_start = token.start;
    ParameterBinding binding{NO_NODE, 0, NO_NODE};
    // A plain name needs no role check in any kind of list (signatures too).
    if (at_plain_name()) {
      binding.binding = plain_binding_name();
      if (binding.binding == NO_NODE) return failed;
      // A following `=` leaves this short path, because the default needs the general code below.
      // The node built here has the same shape as the general one with empty parts.
      if (!ts && !at(TokenKind::Eq)) {
        // A lone name in JavaScript (most parameters): no decorators, type,
        // default or property, so its node is built here past those tests.
        ExtraDataIndex block = node::FormalParameterBlock{ListRange{0, 0}, NO_NODE}.push(ast.extra_data);
        list_scratch.push_back(push_node(Span{param_start, lexer.prev_token_end},
                                         node::FormalParameter{binding.binding, NO_NODE, false, block}));
        if (!at(TokenKind::Comma)) break;
        if (!advance_token_plain()) return failed;
        continue;
      }
    } else if (kind == FormalParameterKind::Signature) {
      if (token.is_identifier_name()) {
        // In a type signature, names are checked under their own role, apart from
        // parse_binding_identifier as used by real functions.
        binding.binding = parse_parameter_name(IdentifierRole::TypeBinding);
        if (binding.binding == NO_NODE) return failed;
      } else {
        // The flag is set around the pattern alone and is gone again before the type and default
        // are read.
        SavedValue<uint8_t> formal(context_flags, uint8_t(context_flags | ContextFlags::IN_FORMAL_PARAMETERS));
        binding = parse_binding_target();
      }
    } else if (token.is_identifier_name()) {
      ParseResult id = parse_binding_identifier();
      if (!id.is_ok()) return failed;
      binding.binding = id.node;
    } else if (at(TokenKind::LParen)) {
      // Inside parentheses `in` is an operator even if the surroundings forbid it. The cover may
      // bring back a default of its own in `binding`.
      SavedValue<uint8_t> in(grammar_flags, uint8_t(grammar_flags | GrammarFlags::IN));
      binding = parse_formal_parameter_cover();
    } else {
      ParseResult pattern = parse_binding_pattern();
      if (!pattern.is_ok()) return failed;
      binding.binding = pattern.node;
    }
    // has_default is 0 for none, 1 for a value in default_value and 2 for failure. The branches
    // that set just the binding leave it at 0.
    if (binding.has_default == 2) return failed;

    NodeId type = NO_NODE, initializer = NO_NODE;
    bool optional = false;
    if (ts) {
      // Taken apart by its two words: the registers it comes back in are
      // spilled, and a byte load from the flags word would wait on that store.
      const ParameterTail tail = parse_parameter_initializer(binding.has_default == 1, binding.default_value);
      // The shifts below depend on this layout and on little-endian order.
      static_assert(offsetof(ParameterTail, initializer) == 4 && offsetof(ParameterTail, has_type) == 8 &&
                    offsetof(ParameterTail, has_initializer) == 9 && offsetof(ParameterTail, optional) == 10);
      uint64_t nodes;
      uint32_t flags;
      // The first eight bytes hold the type in the low half and the initializer in the high half:
      // type 7 and initializer 9 load as (9 << 32) | 7. The next word holds has_type,
      // has_initializer and optional in its three lowest bytes, so 0x000101 means typed, with a
      // default, not optional.
      std::memcpy(&nodes, &tail, sizeof nodes);
      std::memcpy(&flags, reinterpret_cast<const char*>(&tail) + sizeof nodes, sizeof flags);
      const uint8_t has_type = uint8_t(flags), has_initializer = uint8_t(flags >> 8);
      if (has_type == 2) return failed;
      type = has_type ? NodeId(nodes) : NO_NODE;
      initializer = has_initializer ? NodeId(nodes >> 32) : NO_NODE;
      optional = uint8_t(flags >> 16);
    } else if (at(TokenKind::Eq)) {
      ParseResult init = parse_parameter_default();
      if (!init.is_ok()) return failed;
      initializer = init.node;
      // parse_parameter_initializer makes this check itself for TypeScript; the two branches
      // without it have to repeat it.
      if (ctx.saved() & ContextFlags::AMBIENT_CONTEXT) {
        Span s = node_span(initializer);
        push_error(s.start, s.end, ParserText::AmbientParameterInitializer);
      }
    } else if (binding.has_default == 1) {
      initializer = binding.default_value;
      if (ctx.saved() & ContextFlags::AMBIENT_CONTEXT) {
        Span s = node_span(initializer);
        push_error(s.start, s.end, ParserText::AmbientParameterInitializer);
      }
    }

    // A parameter property is two nested nodes, and the decorators go to the outer one. For `@d
    // private x` at offset 0 the inner parameter spans 11 to 12 and the property 0 to 12.
    const ListRange own_decorators = is_property ? ListRange{0, 0} : decorators;
    ExtraDataIndex block = node::FormalParameterBlock{own_decorators, initializer}.push(ast.extra_data);
    NodeId param = push_node(Span{is_property ? binding_start : param_start, lexer.prev_token_end},
                             node::FormalParameter{binding.binding, type, optional, block});
    if (is_property)
      param = push_node(Span{param_start, lexer.prev_token_end},
                        node::TsParameterProperty{decorators, param, override_flag, readonly_flag,
                                                  uint8_t(accessibility)});
    list_scratch.push_back(param);

    // A comma leads back to the loop test, where a `)` ends the list; that is what admits a
    // trailing comma.
    if (!at(TokenKind::Comma)) break;
    if (!advance_token_plain()) return failed;
  }

  if (!at(TokenKind::RParen)) {
    push_expected_but_found(token.start, token.end, ParserText::ExpectedParameterListClose);
    return failed;
  }
  const uint32_t close_end = token.end;
  if (!advance_token_plain()) return failed;
  // Copies the parameters in one run, while the mark is still in force. An empty list gives an
  // empty range.
  ListRange items = move_scratch_to_extra_data(list_scratch, mark.mark());
  const NodeId params = push_node(Span{open_start, close_end}, node::FormalParameters{items, rest, uint8_t(kind)});
  return ParameterListResult::make(has_this, this_parameter, params);
}

// Called with `...` as the current token. The decorators were read by the caller and are stored in
// the node, but its span starts at the dots.
ParseResult Parser::parse_rest_parameter(FormalParameterKind kind, ListRange decorators) {
  const uint32_t rest_start = token.start;
  if (!advance_token_plain()) return ParseResult::failed();
  NodeId argument;
  {
    // For kinds other than Signature the guard writes back the same value.
    SavedValue<uint8_t> formal(context_flags, kind == FormalParameterKind::Signature
                                                  ? uint8_t(context_flags | ContextFlags::IN_FORMAL_PARAMETERS)
                                                  : context_flags);
    if (token.is_identifier_name()) {
      ParseResult id = parse_binding_identifier();
      if (!id.is_ok()) return id;
      argument = id.node;
    } else {
      ParseResult pattern = parse_binding_pattern();
      if (!pattern.is_ok()) return pattern;
      argument = pattern.node;
    }
  }
  // No default is read here: `...a = 1` stops at `=`, and the caller then reports the missing `)`.
  NodeId type = NO_NODE;
  if (is_ts() && at(TokenKind::Colon)) {
    ParseResult a = parse_ts_type_annotation();
    if (!a.is_ok()) return a;
    type = a.node;
  }
  NodeId rest = push_node(Span{rest_start, lexer.prev_token_end}, node::FormalParameterRest{decorators, argument, type});
  // The comma is consumed so that the caller can still find `)` behind it. In an ambient context
  // `(...a,)` is accepted; otherwise the error covers the range from the dots through the comma,
  // and its result decides whether parsing goes on.
  if (at(TokenKind::Comma)) {
    const uint32_t comma_end = token.end;
    if (!advance_token_plain()) return ParseResult::failed();
    if (!((context_flags & ContextFlags::AMBIENT_CONTEXT) && at(TokenKind::RParen)) &&
        !push_rest_parameter_error(rest_start, comma_end))
      return ParseResult::failed();
  }
  return ParseResult::ok(rest);
}

// '=' AssignmentExpression of a parameter default: 'in' is allowed, and the
// expression is not itself in formal parameters.
ParseResult Parser::parse_parameter_default() {
  if (!bump_token()) return ParseResult::failed();
  // parse_function carries the caller's IN bit into the parameters, where it may be clear, so it
  // has to be set again for the default.
  SavedValue<uint8_t> in(grammar_flags, uint8_t(grammar_flags | GrammarFlags::IN));
  SavedValue<uint8_t> formal(context_flags, uint8_t(context_flags & ~ContextFlags::IN_FORMAL_PARAMETERS));
  return parse_assignment_expression();
}

// The TypeScript part after a binding, in the fixed order `?`, `:`, `=`. Each part may be absent,
// and a failure is signalled by 2 in has_type, which the caller tests first.
Parser::ParameterTail Parser::parse_parameter_initializer(bool cover_has_default, NodeId cover_default) {
  const ParameterTail failed = ParameterTail::make(NO_NODE, NO_NODE, 2, 0, 0);
  uint8_t optional = 0, has_type = 0, has_initializer = 0;
  NodeId type = NO_NODE, initializer = NO_NODE;
  if (at(TokenKind::Question)) {
    if (!advance_token_plain()) return failed;
    optional = 1;
  }
  if (at(TokenKind::Colon)) {
    ParseResult a = parse_ts_type_annotation();
    if (!a.is_ok()) return failed;
    has_type = 1;
    type = a.node;
  }
  // An `=` written here takes precedence over a default that came with the binding.
  if (at(TokenKind::Eq)) {
    ParseResult init = parse_parameter_default();
    if (!init.is_ok()) return failed;
    has_initializer = 1;
    initializer = init.node;
  } else if (cover_has_default) {
    has_initializer = 1;
    initializer = cover_default;
  }
  // Covers both sources of a default, since either may have set the initializer above.
  if (has_initializer && (context_flags & ContextFlags::AMBIENT_CONTEXT)) {
    Span s = node_span(initializer);
    push_error(s.start, s.end, ParserText::AmbientParameterInitializer);
  }
  return ParameterTail::make(type, initializer, has_type, has_initializer, optional);
}

}  // namespace ecma
