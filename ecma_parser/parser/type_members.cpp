// TypeScript tuple types, object types with their members (call, construct,
// index, property and method signatures) and mapped types.
//
// Whether a tuple element is labelled, a '{' holds a mapped type, or a '['
// starts an index signature is decided by a token or two of lookahead under
// a lexer snapshot, so nothing is parsed twice. A plain identifier that turns
// out not to be a label has already been scanned past and continues as a type
// reference from its consumed name.
#include "ecma_parser/parser/parser_impl.h"

namespace ecma {

using K = TokenKind;

// ---- Tuples ----------------------------------------------------------------------------------

ParseResult Parser::parse_ts_tuple_type() {
  // Elements can themselves be tuples, so input decides how deep these calls go; a refused entry
  // fails before any token is read.
  if (!enter_recursion()) [[unlikely]]
    return ParseResult::failed();
  const uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  // Nested lists share list_scratch. Element nodes wait above this mark, and the final move takes
  // what lies above it, so an outer list's pending nodes stay out of this tuple.
  ScratchMark mark(list_scratch);
  // Testing for ']' at the top admits both the empty tuple and a trailing comma, as in '[A, ]'.
  // Stopping at end of input lets the check after the loop report the missing bracket.
  while (!at(K::RBracket) && !at(K::Eof)) {
    ParseResult element;
    if (at(K::DotDotDot)) {
      const uint32_t dots = token.start;
      if (!bump_token()) return ParseResult::failed();
      // The flag tells the element parser that dots came first. '...r: T[]' becomes a TsRestType
      // around a TsNamedTupleMember, with a span that starts at the dots.
      element = parse_ts_tuple_element(true);
      if (!element.is_ok()) return element;
      element = ParseResult::ok(push_node(Span{dots, node_span(element.node).end}, node::TsRestType{element.node}));
    } else {
      element = parse_ts_tuple_element(false);
      if (!element.is_ok()) return element;
    }
    list_scratch.push_back(element.node);
    if (!at(K::Comma)) break;
    if (!bump_token()) return ParseResult::failed();
  }
  if (!at(K::RBracket)) return fail_expected(ParserText::ExpectedTupleClose, ParserText::ExpectedTupleCloseHelp);
  // The bracket's end has to be saved before the bump, which replaces the current token.
  const uint32_t end = token.end;
  if (!bump_token()) return ParseResult::failed();
  ListRange run = move_scratch_to_extra_data(list_scratch, mark.mark());
  return ParseResult::ok(push_node(Span{start, end}, node::TsTupleType{run}));
}

NodeId Parser::ts_optional_conversion(NodeId element) {
  // In a tuple a trailing '?' marks an optional element, but the type parser delivers 'T?' as a
  // postfix nullable type. This swaps it for a TsOptionalType with the same span and inner type.
  // The prefix form '?T' and all other kinds pass through unchanged.
  if (node_kind(element) != NodeKind::TsJsDocNullableType) return element;
  node::TsJsDocNullableType n = node_get<node::TsJsDocNullableType>(element);
  if (!n.postfix) return element;
  return push_node(node_span(element), node::TsOptionalType{n.type});
}

ParseResult Parser::parse_ts_tuple_element(bool after_dots) {
  // Quick path for a plain identifier, which may be a label or the start of a type reference. It
  // advances past the name first and decides afterwards, handing the saved token to whichever
  // routine continues.
  if (token.token_word() == IDENTIFIER_WORD) {
    const Token identifier = token_fields();
    const LexerSnapshot before = lexer_snapshot(lexer, token_fields());
    if (advance_quietly()) {
      bool named = at(K::Colon);
      bool scanned = true;
      // A '?' after the name is ambiguous: in '[a?: T]' it belongs to a label, in '[A?]' to an
      // optional type. The token behind it decides, and a colon there means a label.
      if (at(K::Question)) {
        LexerLookahead la = lookahead();
        if (la.scan())
          named = la.peek.is(K::Colon);
        else
          scanned = false;
      }
      if (scanned) {
        if (named) return parse_ts_named_tuple_member(push_identifier_name_for(identifier));
        ParseResult r;
        {
          // The inner block confines the changed conditional-types bit to this one type, so it is
          // over before the result is checked and converted.
          ConditionalTypesBit bit(context_flags, false);
          r = parse_ts_type_reference_from_name(identifier);
        }
        if (!r.is_ok()) return r;
        return ParseResult::ok(ts_optional_conversion(r.node));
      }
      // Reached when the token behind '?' could not be scanned. The name was already consumed, so
      // lexer and token go back to it and the general path below starts from the same place.
      lexer_restore(lexer, token, before);
    }
  }
  // General path, which also serves words other than plain identifiers, since any identifier name
  // can be a label: '[string: T]' is a labelled element, '[string]' a type.
  if (token.is_identifier_name()) {
    const uint8_t* src = source();
    const uint32_t end = token.end;
    // The byte right after the word can rule a label out without a scan. In '[string]' it is ']',
    // so no lookahead is made; in '[string : T]' it is a blank, so the next token must be looked
    // at. A byte let through here proves nothing yet, and a word that ends the source cannot be a
    // label.
    bool label_possible = false;
    if (end < source_len()) {
      const uint8_t b = src[end];
      label_possible = b >= 0x80 || b == '\t' || b == '\n' || b == '\v' || b == '\f' || b == '\r' || b == ' ' ||
                       b == '/' || b == ':' || b == '<' || b == '?';
    }
    if (label_possible) {
      bool named;
      {
        // The lookahead lives in its own block so that it is finished before the label is read
        // from the current token. A token word of 0 means the scan failed, which fails the
        // element.
        LexerLookahead la = lookahead();
        Token next = scan_lookahead_token(la);
        if (next.token_word() == 0) return ParseResult::failed();
        named = next.is(K::Colon);
        if (next.is(K::Question)) {
          Token after = scan_lookahead_token(la);
          if (after.token_word() == 0) return ParseResult::failed();
          named = after.is(K::Colon);
        }
      }
      if (named) {
        // This is the one place where after_dots matters: without leading dots the word must also
        // pass check_ts_type_start, while after '...' that test is skipped.
        if (!after_dots && !check_ts_type_start()) return ParseResult::failed();
        return parse_ts_named_tuple_label();
      }
    }
  }
  ParseResult r = parse_ts_type_element();
  if (!r.is_ok()) return r;
  return ParseResult::ok(ts_optional_conversion(r.node));
}

ParseResult Parser::parse_ts_named_tuple_label() {
  if (!token.is_identifier_name()) {
    check_identifier_role(token, IdentifierRole::IdentifierName);
    return ParseResult::failed();
  }
  // The label is copied because advancing overwrites the current token, and the name node is built
  // from the copy.
  const Token label = token_fields();
  if (!advance_token_plain()) return ParseResult::failed();
  return parse_ts_named_tuple_member(push_identifier_name_for(label));
}

ParseResult Parser::parse_ts_named_tuple_member(NodeId label) {
  // Both label paths of parse_ts_tuple_element meet here, with the label consumed and '?' or ':'
  // expected next. The member's span runs from the label to the end of its type.
  bool optional = false;
  if (at(K::Question)) {
    if (!bump_token()) return ParseResult::failed();
    optional = true;
  }
  if (!at(K::Colon)) return fail_expected(ParserText::ExpectedTupleLabelColon);
  if (!bump_token()) return ParseResult::failed();
  ParseResult type;
  // The label's own '?' and one after the type are kept apart: 'a?: T' sets the optional flag,
  // whereas 'a: T?' leaves it false and holds a TsOptionalType. 'a: ...T' puts the rest type
  // inside the member.
  if (at(K::DotDotDot)) {
    type = parse_ts_rest_type();
  } else {
    type = parse_ts_type_element();
    if (type.is_ok()) type.node = ts_optional_conversion(type.node);
  }
  if (!type.is_ok()) return type;
  return ParseResult::ok(push_node(Span{node_span(label).start, node_span(type.node).end},
                                   node::TsNamedTupleMember{label, type.node, optional}));
}

ParseResult Parser::parse_ts_rest_type() {
  const uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  ParseResult type = parse_ts_nested_type();
  if (!type.is_ok()) return type;
  return ParseResult::ok(push_node(Span{start, node_span(type.node).end}, node::TsRestType{type.node}));
}

// ---- Object types and members ----------------------------------------------------------------

ParseResult Parser::parse_ts_object_or_mapped_type() {
  if (!enter_recursion()) [[unlikely]]
    return ParseResult::failed();
  const uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  // The test looks at the token after '{', so the brace must be consumed first. Its offset is
  // passed along so that a mapped type's span still includes it.
  if (is_ts_mapped_type_start()) return parse_ts_mapped_type(start);
  ScratchMark mark(list_scratch);
  MemberListResult members = parse_ts_type_members(true, mark.mark());
  if (!members.ok) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{start, members.end}, node::TsTypeLiteral{members.members}));
}

Parser::MemberListResult Parser::parse_ts_type_members(bool type_level, uint32_t mark) {
  // Reads members up to and including '}'. Nodes are collected above the caller's mark, and the
  // result carries the brace's end because the current token has moved on by then.
  const MemberListResult failed{0, {}, 0};
  for (;;) {
    if (at(K::RBrace)) {
      const uint32_t end = token.end;
      if (!bump_token()) return failed;
      return {1, move_scratch_to_extra_data(list_scratch, mark), end};
    }
    if (at(K::Eof)) {
      push_expected_but_found(token.start, token.end, ParserText::ExpectedObjectTypeClose,
                              ParserText::ExpectedObjectTypeCloseHelp);
      return failed;
    }
    const uint32_t start = token.start;
    ParseResult member;
    switch (token.kind()) {
      case K::LParen: case K::Lt: member = parse_ts_signature_member(type_level, false); break;
      case K::New: {
        // `new (...)` and `new <T>(...)` are construct signatures; the bytes
        // after the word usually say so without a lookahead scan.
        bool construct;
        // A zero byte means the quick look gave no answer, so the token is peeked instead. 'new
        // <T>(): X' sees '<' followed by 'T' and is a construct signature; 'new: X' sees ':' and
        // is a property called 'new'.
        if (const uint32_t b = plain_next_token_byte(token.end)) {
          // ('<<', '<=' and '<<=' are no '<'.)
          const uint32_t i = after_plain_blanks(token.end);
          const uint8_t after = i + 1 < source_len() ? source()[i + 1] : 0;
          construct = b == '(' || (b == '<' && after != '<' && after != '=');
        } else {
          Token next = peek_token();
          if (next.token_word() == 0) return failed;
          construct = next.is(K::LParen) || next.is(K::Lt);
        }
        member = construct ? parse_ts_signature_member(type_level, true)
                           : parse_ts_property_or_method_signature(type_level, start, false);
        break;
      }
      case K::Readonly: {
        auto modifier_follows = [](const Token& next) {
          // The modifier needs its key on the same line. 'readonly x: T' is a modified property,
          // but 'readonly' followed by a line break is a property of that name, and so are
          // 'readonly: T' and 'readonly?: T'.
          return !next.line_break_before() &&
                 (next.is(K::LBracket) || next.is(K::StringLiteral) || next.is_numeric() || next.is_identifier_name() ||
                  next.is(K::DotDotDot) || next.is(K::LBrace) || next.is(K::Star));
        };
        bool modifier;
        // Nearly always a modifier: advance past it on the fast scan and step
        // back in the rare other case, instead of scanning the next token
        // twice (a lookahead, then the advance).
        const LexerSnapshot before = lexer_snapshot(lexer, token_fields());
        if (!token.has_escape() && try_bump_token_fast()) {
          modifier = modifier_follows(token);
          // Here 'readonly' is the key itself, so it must be the current token again when the
          // property parser runs.
          if (!modifier) lexer_restore(lexer, token, before);
        } else {
          Token next = peek_token();
          if (next.token_word() == 0) return failed;
          modifier = modifier_follows(next);
          if (modifier && !bump_token()) return failed;
        }
        // After a modifier the bracket is ambiguous in the same way as without one: '[k: string]:
        // T' is an index signature, '[k]: T' a computed key.
        if (modifier && at(K::LBracket) && is_ts_index_signature_start())
          member = parse_ts_index_signature(start, true, false);
        else
          member = parse_ts_property_or_method_signature(type_level, start, modifier);
        break;
      }
      case K::LBracket:
        member = is_ts_index_signature_start() ? parse_ts_index_signature(start, false, false)
                                               : parse_ts_property_or_method_signature(type_level, start, false);
        break;
      default: member = parse_ts_property_or_method_signature(type_level, start, false); break;
    }
    if (!member.is_ok()) return failed;
    list_scratch.push_back(member.node);
    if (at(K::Comma) || at(K::Semicolon)) {
      // The separator counts as part of the member, so the stored node's span is widened. With 'a:
      // B;' starting at offset 2, the member first covers 2 to 6 and then 2 to 7.
      const Span s = node_span(member.node);
      if (token.end > s.end) ast.nodes.set_span(member.node, Span{s.start, token.end});
      if (!bump_token()) return failed;
      continue;
    }
    // A line break or the closing brace ends a member without a separator. Two members on one
    // line, as in 'a: B c: D', fall through to the error at 'c'.
    if (at(K::RBrace) || token.line_break_before()) continue;
    push_expected_but_found(token.start, token.end, ParserText::ExpectedTypeMemberSeparator,
                            ParserText::ExpectedTypeMemberSeparatorHelp);
    return failed;
  }
}

ParseResult Parser::parse_ts_signature_member(bool type_level, bool construct) {
  const uint32_t start = token.start;
  if (construct && !bump_token()) return ParseResult::failed();
  SignatureHead head = parse_ts_signature_head(type_level, construct, true);
  if (!head.ok) return ParseResult::failed();
  const NodeId return_type = head.return_type;
  // The signature may end with its parameter list or with a return type; the last consumed token
  // gives the right end in both cases.
  const Span span{start, lexer.prev_token_end};
  if (construct)
    return ParseResult::ok(
        push_node(span, node::TsConstructSignatureDeclaration{head.type_parameters, head.params.params, return_type}));
  return ParseResult::ok(push_node(span, node::TsCallSignatureDeclaration{head.type_parameters, head.this_parameter(),
                                                                          head.params.params, return_type}));
}

ParseResult Parser::parse_ts_property_or_method_signature(bool type_level, uint32_t start, bool readonly) {
  // The kind stored in the node is 0 for a plain method, 1 for a getter and 2 for a setter. 'get'
  // and 'set' are accessors when a key follows, as in 'get x()'; in 'get(): T' or 'get?: T' the
  // word is the key.
  uint8_t kind = 0;
  if (at(K::Get) || at(K::Set)) {
    bool accessor;
    if (const uint32_t b = plain_next_token_byte(token.end)) {
      accessor = (b & PLAIN_WORD) || b == '[';
    } else {
      Token next = peek_token();
      if (next.token_word() == 0) return ParseResult::failed();
      accessor = next.is_identifier_name() || next.is(K::LBracket) || next.is(K::StringLiteral) || next.is_numeric();
    }
    if (accessor) {
      kind = at(K::Get) ? 1 : 2;
      if (!bump_token()) return ParseResult::failed();
    }
  }
  // This has to be noted before the key is parsed, because the bracket is consumed with it.
  const bool computed = at(K::LBracket);
  ParseResult key = parse_property_key(KeyContext::Signature);
  if (!key.is_ok()) return key;
  bool optional = false;
  uint32_t end = lexer.prev_token_end;
  if (at(K::Question)) {
    end = token.end;
    if (!bump_token()) return ParseResult::failed();
    optional = true;
  }
  // Property forms are tried for kind 0 alone; an accessor goes straight to the signature head. A
  // key with neither ':' nor a parameter list is a property without a type, ending at the key or
  // its '?'.
  if (kind == 0) {
    if (at(K::Colon)) {
      ParseResult annotation = parse_ts_type_annotation();
      if (!annotation.is_ok()) return annotation;
      return ParseResult::ok(
          push_node(Span{start, node_span(annotation.node).end},
                    node::TsPropertySignature{key.node, annotation.node, computed, optional, readonly}));
    }
    if (!at(K::LParen) && !at(K::Lt))
      return ParseResult::ok(
          push_node(Span{start, end}, node::TsPropertySignature{key.node, NO_NODE, computed, optional, readonly}));
  }
  SignatureHead head = parse_ts_signature_head(type_level, false, true);
  if (!head.ok) return ParseResult::failed();
  const NodeId return_type = head.return_type;
  // The error does not stop the parse: the setter's return type is reported at its own span and
  // still stored in the node.
  if (kind == 2 && return_type != NO_NODE) {
    const Span s = node_span(return_type);
    push_error(s.start, s.end, ParserText::SetAccessorReturnType);
  }
  ExtraDataIndex block =
      node::TsMethodSignatureBlock{head.this_parameter(), head.params.params, return_type}.push(ast.extra_data);
  return ParseResult::ok(
      push_node(Span{start, lexer.prev_token_end},
                node::TsMethodSignature{key.node, head.type_parameters, kind, computed, optional, block}));
}

// ---- Index signatures ---------------------------------------------------------------------------

uint32_t Parser::is_ts_index_signature_start() {
  // The lookahead starts on the '[' itself. '[k:' and '[k,' mean an index signature and '[k]' a
  // computed key. '[]:' is accepted too, so that parse_ts_index_signature can report the absent
  // parameter. A failed scan answers 0.
  LexerLookahead la = lookahead();
  if (!la.scan()) return 0;
  if (la.peek.is(K::RBracket)) return la.scan() && la.peek.is(K::Colon) ? 1 : 0;
  if (!la.peek.is_identifier_name()) return 0;
  if (!la.scan()) return 0;
  return la.peek.is(K::Colon) || la.peek.is(K::Comma) ? 1 : 0;
}

ParseResult Parser::parse_ts_index_signature(uint32_t start, bool readonly, bool is_static) {
  if (!bump_token()) return ParseResult::failed();
  ScratchMark mark(list_scratch);
  ListRange run{0, 0};
  // An empty '[]' is reported but parsing goes on, leaving the node with an empty parameter run.
  if (at(K::RBracket)) {
    push_error(token.start, token.end, ParserText::IndexSignatureOneParameter);
  } else {
    ParseResult parameter = parse_ts_index_signature_parameter();
    if (!parameter.is_ok()) return parameter;
    // One error at the comma covers both '[a: A, ]' and '[a: A, b: B]'. The first parameter goes
    // onto the scratch list before the rest are read, so the run keeps source order.
    if (at(K::Comma)) {
      push_error(token.start, token.end, ParserText::IndexSignatureTrailingComma);
      list_scratch.push_back(parameter.node);
      IndexParameterRun more = parse_ts_index_signature_extra_parameters(mark.mark());
      if (!more.ok) return ParseResult::failed();
      run = more.run;
    } else {
      run = push_list(ast.extra_data, std::span<const NodeId>(&parameter.node, 1));
    }
  }
  if (!at(K::RBracket))
    return fail_expected(ParserText::ExpectedIndexSignatureClose, ParserText::ExpectedIndexSignatureCloseHelp);
  if (!bump_token()) return ParseResult::failed();
  if (!at(K::Colon))
    return fail_expected(ParserText::ExpectedIndexSignatureColon, ParserText::ExpectedIndexSignatureColonHelp);
  ParseResult annotation = parse_ts_type_annotation();
  if (!annotation.is_ok()) return annotation;
  return ParseResult::ok(push_node(Span{start, node_span(annotation.node).end},
                                   node::TsIndexSignature{run, annotation.node, readonly, is_static}));
}

ParseResult Parser::parse_ts_index_signature_parameter() {
  Token name;
  if (!take_checked_name(IdentifierRole::TypeBinding, name)) return ParseResult::failed();
  NodeId binding = push_binding_identifier_for(name);
  if (!at(K::Colon))
    return fail_expected(ParserText::ExpectedIndexParameterColon, ParserText::ExpectedIndexParameterColonHelp);
  ParseResult annotation = parse_ts_type_annotation();
  if (!annotation.is_ok()) return annotation;
  return ParseResult::ok(push_node(Span{name.start, node_span(annotation.node).end},
                                   node::TsIndexSignatureParameter{binding, annotation.node}));
}

Parser::IndexParameterRun Parser::parse_ts_index_signature_extra_parameters(uint32_t mark) {
  // Starts on the comma after the first parameter and accepts a trailing one. The move from the
  // caller's mark also picks up that first parameter.
  while (at(K::Comma)) {
    if (!bump_token()) return {false, {}};
    if (at(K::RBracket)) break;
    ParseResult parameter = parse_ts_index_signature_parameter();
    if (!parameter.is_ok()) return {false, {}};
    list_scratch.push_back(parameter.node);
  }
  return {true, move_scratch_to_extra_data(list_scratch, mark)};
}

// ---- Mapped types -------------------------------------------------------------------------------

bool Parser::is_ts_mapped_type_start() {
  // Called with '{' already consumed. The walk follows the optional sign, the optional 'readonly',
  // '[' and a name, and the 'in' decides: '-readonly [K in T]' passes, while 'readonly [k:
  // string]' stops at ':' and is read as a member list.
  if (!at(K::Plus) && !at(K::Minus) && !at(K::Readonly) && !at(K::LBracket)) return false;
  LexerLookahead la = lookahead();
  if (la.peek.is(K::Plus) || la.peek.is(K::Minus)) {
    if (!la.scan() || !la.peek.is(K::Readonly)) return false;
  }
  if (la.peek.is(K::Readonly)) {
    if (!la.scan() || !la.peek.is(K::LBracket)) return false;
  }
  if (!la.scan() || !la.peek.is_identifier_name()) return false;
  return la.scan() && la.peek.is(K::In);
}

uint8_t Parser::parse_ts_mapped_type_modifier(TokenKind word) {
  // Returns 0 for no modifier, 1 for the bare word, 2 for '+' and 3 for '-' before it, and 255 for
  // failure. Callers must test for 255 before storing the value. Once a sign is read the word is
  // mandatory.
  if (at(word)) return bump_token() ? 1 : 255;
  if (!at(K::Plus) && !at(K::Minus)) return 0;
  const uint8_t value = at(K::Plus) ? 2 : 3;
  if (!bump_token()) return 255;
  if (!at(word)) {
    push_expected_but_found(
        token.start, token.end,
        word == K::Readonly ? ParserText::ExpectedMappedReadonly : ParserText::ExpectedMappedQuestion,
        ParserText::MappedModifierHelp);
    return 255;
  }
  return bump_token() ? value : 255;
}

// '{' ('+'|'-')? 'readonly'? '[' K 'in' C ('as' N)? ']' ('+'|'-')? '?'? (':' V)? (','|';')? '}'
ParseResult Parser::parse_ts_mapped_type(uint32_t start) {
  if (!enter_recursion()) [[unlikely]]
    return ParseResult::failed();
  // Entered with '{' consumed and its offset in start. The same helper reads the 'readonly'
  // modifier here and the '?' modifier after the bracket.
  const uint8_t readonly = parse_ts_mapped_type_modifier(K::Readonly);
  if (readonly == 255) return ParseResult::failed();
  if (!at(K::LBracket)) return fail_expected(ParserText::ExpectedMappedOpen, ParserText::ExpectedMappedOpenHelp);
  if (!bump_token()) return ParseResult::failed();
  Token name;
  if (!take_checked_name(IdentifierRole::TypeBinding, name)) return ParseResult::failed();
  NodeId key = push_binding_identifier_for(name);
  if (!at(K::In)) return fail_expected(ParserText::ExpectedMappedIn, ParserText::ExpectedMappedInHelp);
  if (!bump_token()) return ParseResult::failed();
  ParseResult constraint = parse_ts_nested_type();
  if (!constraint.is_ok()) return constraint;
  NodeId name_type = NO_NODE;
  if (at(K::As)) {
    if (!bump_token()) return ParseResult::failed();
    ParseResult n = parse_ts_nested_type();
    if (!n.is_ok()) return n;
    name_type = n.node;
  }
  if (!at(K::RBracket))
    return fail_expected(ParserText::ExpectedMappedParameterClose, ParserText::ExpectedMappedParameterCloseHelp);
  if (!bump_token()) return ParseResult::failed();
  const uint8_t optional = parse_ts_mapped_type_modifier(K::Question);
  if (optional == 255) return ParseResult::failed();
  // The value type may be left out, as in '{ [K in T] }', and then stays NO_NODE, just as the name
  // type does without an 'as' clause.
  NodeId value_type = NO_NODE;
  if (at(K::Colon)) {
    if (!bump_token()) return ParseResult::failed();
    ParseResult v = parse_ts_nested_type();
    if (!v.is_ok()) return v;
    value_type = v.node;
  }
  // At most one separator is taken, so a second one, or another member, fails the closing brace
  // check.
  if ((at(K::Comma) || at(K::Semicolon)) && !bump_token()) return ParseResult::failed();
  if (!at(K::RBrace)) return fail_expected(ParserText::ExpectedMappedClose, ParserText::ExpectedMappedCloseHelp);
  const uint32_t end = token.end;
  if (!bump_token()) return ParseResult::failed();
  ExtraDataIndex block = node::TsMappedTypeBlock{name_type, value_type}.push(ast.extra_data);
  return ParseResult::ok(
      push_node(Span{start, end}, node::TsMappedType{key, constraint.node, optional, readonly, block}));
}

}  // namespace ecma
