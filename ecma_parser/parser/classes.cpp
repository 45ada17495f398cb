// Classes and class members.
//
// parse_class reads the head (name, 'extends' clause) and the braced body of
// declarations and expressions alike; the caller's ClassFlags say which, and
// decorators arrive as a run the caller already built. Each member is read by
// parse_class_member: which words are modifiers and which is the key is
// decided by one token of lookahead, every modifier lands in the member's
// flag bytes, and the combinations the language forbids are reported while
// parsing goes on; only a member whose shape cannot be read fails the class.
// Members collect on list_scratch and are copied into extra_data in one run
// when the body closes. Flag bytes and scratch marks are RAII-saved, so every
// way out (failures included) restores them.
//
// TypeScript heads and members take their types from the type grammar; the
// TypeScript modifier words and the 'declare' prefix are at the end of this
// file.

#include "ecma_parser/parser/parser.h"

namespace ecma {

namespace {

constexpr std::string_view CONSTRUCTOR = "constructor";

// Written unchanged into the kind field of the method nodes. KIND_CONSTRUCTOR is never set by a
// modifier word; parse_class_method assigns it once the key is known.
constexpr uint8_t KIND_CONSTRUCTOR = 0, KIND_METHOD = 1, KIND_GET = 2, KIND_SET = 3;

// The token after a modifier word must be able to begin a key (or be '*').
bool can_begin_class_key(const Token& next) {
  // A zero token word begins nothing. The word before it is then taken as the key, and the advance
  // past that word has to deal with the token.
  if (next.token_word() == 0) return false;
  // Leaves out '(', '=', ';' and '}', so in `get() {}`, `static = 1` and `async;` the word is the
  // member's name.
  return next.is_identifier_name() || next.is_numeric() || next.is(TokenKind::PrivateName) ||
         next.is(TokenKind::LBracket) || next.is(TokenKind::StringLiteral) || next.is(TokenKind::Star);
}

// The words that modify members in JavaScript and TypeScript alike; is_ts_member_modifier_word
// adds the others. Escaped spellings also match here, and parse_class_member turns them away
// itself.
bool is_js_member_modifier(const Token& t) {
  switch (t.kind()) {
    case TokenKind::Static:
    case TokenKind::Async:
    case TokenKind::Get:
    case TokenKind::Set:
    case TokenKind::Accessor:
      return true;
    default:
      return false;
  }
}

// A method with a body and a TypeScript method signature carry the same
// member words; only their node kinds (and the value's kind) differ.
template <class Method, class MethodBlock>
NodeId push_method_definition(Parser& p, const Parser::MemberModifiers& m, NodeId key, bool computed, bool optional,
                              NodeId value, uint32_t end) {
  // The span starts at m.start and so takes in the decorators and modifiers, whereas the value's
  // own span begins at its parameters or type parameters.
  ExtraDataIndex block = MethodBlock{.decorators = m.decorators, .value = value}.push(p.ast.extra_data);
  return p.push_node(Span{m.start, end}, Method{.key = key,
                                                .kind = m.method_kind,
                                                .computed = computed,
                                                .static_ = m.is_static,
                                                .override = m.override,
                                                .optional = optional,
                                                .abstract = m.abstract,
                                                .accessibility = m.accessibility,
                                                .block = block});
}

}  // namespace

// class [Name] [TypeParameters] [extends Head [TypeArguments]] [implements ...] { Member* }
ParseResult Parser::parse_class(ClassFlags flags, uint32_t start, ListRange decorators) {
  if (!enter_recursion()) return ParseResult::failed();
  // NO_OFFSET means that nothing precedes the class. Otherwise the caller's offset is used, so
  // that the node also covers what was read before this call.
  uint32_t class_start = start == NO_OFFSET ? token.start : start;

  // 'declare' after decorators: the class is ambient.
  if (at(TokenKind::Declare) && !decorators.empty() && !flags.declare && !flags.is_expression &&
      !flags.is_default_export && is_ts()) {
    // With 0 the word is no modifier here; the code falls through and the check for `class` below
    // reports it.
    uint32_t m = ts_class_prefix_modifier();
    if (m == 2) return ParseResult::failed();
    if (m == 1) {
      if (!bump_token()) return ParseResult::failed();
      // Lives until the recursive call returns, so the head and all members of the class are read
      // as ambient.
      SavedValue<uint8_t> ambient(context_flags, uint8_t(context_flags | ContextFlags::AMBIENT_CONTEXT));
      ClassFlags inner = flags;
      // Also keeps this branch from being entered a second time: the inner call skips it and goes
      // on to `abstract` or `class`.
      inner.declare = true;
      return parse_class(inner, class_start, decorators);
    }
  }
  // `abstract` may have been consumed by the caller or still be the current token, as it is after
  // decorators or after the `declare` handled above.
  bool is_abstract = flags.abstract;
  if (at(TokenKind::Abstract) && !flags.is_expression && !flags.abstract && is_ts()) {
    uint32_t m = peek_class_on_same_line();
    if (m == 2) return ParseResult::failed();
    if (m == 1) {
      if (!bump_token()) return ParseResult::failed();
      is_abstract = true;
    }
  }

  // All accepted prefixes are consumed by now, so anything other than `class` cannot be parsed.
  if (!at(TokenKind::Class)) return fail_expected(ParserText::ExpectedClassKeyword);
  if (!bump_token()) return ParseResult::failed();
  if (!flags.is_expression && in_single_statement_context())
    push_error(class_start, token.end, ParserText::ClassInSingleStatement, ParserText::ClassInSingleStatementHelp);

  // Name.
  bool has_name = !at(TokenKind::Extends) && token.is_identifier_name();
  if (has_name && is_ts() && at(TokenKind::Implements)) {
    // 'class implements I {}' has no name; 'class implements {}' is named.
    Token next = peek_token();
    if (next.token_word() != 0 && next.is_identifier_name()) has_name = false;
  }
  NodeId id = NO_NODE;
  if (has_name) {
    ParseResult name = parse_binding_identifier();
    if (!name.is_ok()) return name;
    id = name.node;
  } else if (!flags.is_expression && !flags.is_default_export) {
    // Reported without failing: id stays NO_NODE and the rest of the class is still read.
    // Expressions and default exports may lack a name.
    push_error(token.start, token.end, ParserText::ClassRequiresName);
  }

  NodeId type_parameters = NO_NODE;
  // Two '<' in a row are scanned as one `<<` token. It is let through so that the type parameter
  // parser deals with it, and not the check for '{'.
  if (is_ts() && (at(TokenKind::Lt) || at(TokenKind::LtLt))) {
    ParseResult tp = parse_ts_declaration_type_parameters();
    if (!tp.is_ok()) return tp;
    type_parameters = tp.node;
  }

  // 'extends' LeftHandSideExpression
  NodeId super_class = NO_NODE;
  NodeId super_type_arguments = NO_NODE;
  if (at(TokenKind::Extends)) {
    if (!bump_token()) return ParseResult::failed();
    // Reads a head and its member and call chain, as in `extends a.b(c)`, but no binary operators
    // or commas. The '{' that follows is thus left to open the class body.
    ParseResult head = parse_restricted_head();
    if (!head.is_ok()) return head;
    head = parse_member_call_chain(head.node);
    if (!head.is_ok()) return head;
    super_class = head.node;
    if (is_ts()) {
      // For `extends B<T>` the expression parser may already have taken `<T>` as part of the
      // expression. It is taken apart so that the class node holds B and the type arguments in
      // separate fields, just as when the arguments are read below.
      if (node_kind(super_class) == NodeKind::TsInstantiationExpression) {
        // The wrapper stays in the store unreferenced.
        node::TsInstantiationExpression inst = node_get<node::TsInstantiationExpression>(super_class);
        super_class = inst.expression;
        super_type_arguments = inst.type_arguments;
      } else if (at(TokenKind::Lt) || at(TokenKind::LtLt)) {
        ParseResult ta = parse_type_arguments_in_type();
        if (!ta.is_ok()) return ta;
        super_type_arguments = ta.node;
      }
      // The comma is skipped only when nothing but the next clause or the body follows, as in
      // `extends A, {}`. In `extends A, B {}` it stays the current token and the check for '{'
      // fails.
      if (at(TokenKind::Comma)) {
        Token next = peek_token();
        if (next.token_word() == 0) return ParseResult::failed();
        if (next.is(TokenKind::Implements) || next.is(TokenKind::LBrace)) {
          push_error(token.start, token.end, ParserText::ClassExtendsTrailingComma);
          if (!bump_token()) return ParseResult::failed();
        }
      }
    }
  }

  ListRange implements{};
  if (is_ts() && at(TokenKind::Implements)) {
    if (!bump_token()) return ParseResult::failed();
    ScratchMark mark(list_scratch);
    HeritageListResult heritage = parse_ts_heritage_list(true, mark.mark());
    if (heritage.kind == 2) return ParseResult::failed();
    // Kind 1 carries the run and kind 2 is a failure. This call expects no other kind, so one
    // would be a broken internal rule and not a source error.
    if (heritage.kind != 1) fatal("internal error: entered unreachable code");
    implements = heritage.run;
  }

  if (!at(TokenKind::LBrace))
    return fail_expected(ParserText::ExpectedClassBodyOpen, ParserText::ExpectedClassBodyOpenHelp);
  // Noted before the '{' is consumed; the ClassBody spans both braces.
  uint32_t body_start = token.start;
  if (!bump_token()) return ParseResult::failed();

  ListRange members;
  {
    // Classes nested in a member use the same list_scratch, so the mark separates this class's
    // members from those of an enclosing class that is still being read.
    ScratchMark mark(list_scratch);
    // A namespace around the class does not reach its members' yield/await rules.
    SavedValue<uint8_t> ctx(context_flags, uint8_t((context_flags & ~ContextFlags::IN_NAMESPACE_OR_ENUM) |
                                                   ContextFlags::ARROW_RETURN_TYPE_ALLOWED));
    for (;;) {
      // A stray ';' between members is skipped and leaves no node.
      if (at(TokenKind::Semicolon)) {
        if (!advance_token_plain()) return ParseResult::failed();
        continue;
      }
      // The end of the source ends the loop as '}' does; otherwise it would reach
      // parse_class_member as a key. The check after the loop tells the two apart.
      if (at(TokenKind::RBrace) || at(TokenKind::Eof)) break;
      ParseResult member = parse_class_member();
      if (!member.is_ok()) return member;
      list_scratch.push_back(member.node);
    }
    if (!at(TokenKind::RBrace))
      return fail_expected(ParserText::ExpectedClassBodyClose, ParserText::ExpectedClassBodyCloseHelp);
    if (!advance_token_plain()) return ParseResult::failed();
    // Must happen while the mark is alive, because its destructor gives back the scratch part that
    // holds the members.
    members = move_list_scratch_to_extra_data(mark.mark());
  }
  // The '}' has been consumed, so its end is that of the previous token. The body and the class
  // end at the same offset.
  uint32_t body_end = lexer.prev_token_end;
  NodeId body = push_node(Span{body_start, body_end}, node::ClassBody{.members = members});
  // Children come first: the body node is referenced by the block, and the block by the class
  // node.
  ExtraDataIndex block = node::ClassBlock{.decorators = decorators,
                                          .super_class = super_class,
                                          .super_type_arguments = super_type_arguments,
                                          .implements = implements,
                                          .body = body}
                             .push(ast.extra_data);
  return ParseResult::ok(push_node(Span{class_start, body_end},
                                   node::Class{.id = id,
                                               .type_parameters = type_parameters,
                                               .is_expression = flags.is_expression && !flags.is_default_export,
                                               .abstract = is_abstract,
                                               .declare = flags.declare,
                                               .block = block}));
}

// Decorators, modifiers, the key, then a method, field, static block or
// index signature.
ParseResult Parser::parse_class_member() {
  if (!enter_recursion()) return ParseResult::failed();
  MemberModifiers m;
  // Set before the decorators are read, so member spans include them.
  m.start = token.start;
  if (at(TokenKind::At)) {
    DecoratorList list = parse_decorator_list();
    if (!list.ok) return ParseResult::failed();
    m.decorators = list.list;
    m.has_decorators = true;
  }

  // Modifier words, in any order; the word that cannot be a modifier is the key.
  NodeId key = NO_NODE;
  // The loop leaves in one of two states: key is set because the last word was the name itself, or
  // key is NO_NODE and the current token begins the key, a '*' or a '['.
  for (;;) {
    bool candidate = is_js_member_modifier(token) || (is_ts() && is_ts_member_modifier_word());
    // A word written with an escape is never a modifier; it falls out of the loop and is read as a
    // plain name below.
    if (!candidate || token.has_escape()) break;
    // A copy, since the word is still needed for errors and for the key after the token has moved
    // on.
    Token word = token_fields();
    // A word after blanks on the same line answers every test below as its
    // scan would (an IdentifierName, no line break before it), so it is not
    // scanned twice (`private name`, `static create()`, `get size()`).
    const Token next = (plain_next_token_byte(token.end) & PLAIN_WORD) ? Token{IDENTIFIER_WORD, 0, 0} : peek_token();
    // 'static {' opens a static block, whatever came before it.
    if (word.is(TokenKind::Static) && next.is(TokenKind::LBrace)) return parse_class_static_block(m, word.start);
    bool is_get_set = word.is(TokenKind::Get) || word.is(TokenKind::Set);
    // '*' can follow `async` or `static` but not an accessor word. In `get` followed on the next
    // line by `*gen() {}`, get is a field and gen a generator method.
    bool is_key = !can_begin_class_key(next) || (is_get_set && next.is(TokenKind::Star));
    // A line break turns most words into names: `async`, then `foo() {}` on the next line, is a
    // field and a method. `get`, `set` and `static` stay modifiers across the break.
    if (!is_key && next.line_break_before() && !is_get_set && !word.is(TokenKind::Static)) is_key = true;
    // These two are recognised only to be reported. They are dropped without touching the member's
    // flags, and the loop goes on with the next word.
    if (!is_key && (word.is(TokenKind::Const) || word.is(TokenKind::Export))) {
      push_error(word.start, word.end, ParserText::InvalidMemberModifier);
      if (!advance_token_plain()) return ParseResult::failed();
      continue;
    }
    if (!is_key) {
      // `async`, `get` and `set` exclude one another, so `async get x() {}` is treated like a
      // repeated word.
      bool accessor_kind = m.method_kind == KIND_GET || m.method_kind == KIND_SET;
      bool duplicate = false;
      switch (word.kind()) {
        case TokenKind::Static: duplicate = m.is_static; break;
        case TokenKind::Async: duplicate = m.is_async || accessor_kind; break;
        case TokenKind::Get:
        case TokenKind::Set: duplicate = m.is_async || accessor_kind; break;
        case TokenKind::Accessor: duplicate = m.accessor; break;
        case TokenKind::Public:
        case TokenKind::Private:
        case TokenKind::Protected: duplicate = m.accessibility != 0; break;
        case TokenKind::Declare: duplicate = m.declare; break;
        case TokenKind::Abstract: duplicate = m.abstract; break;
        case TokenKind::Override: duplicate = m.override; break;
        case TokenKind::Readonly: duplicate = m.readonly; break;
        default: break;
      }
      // A repeated word before a line break is the name: in `static static` followed by x on the
      // next line, the second `static` is a field. On one line it is an error but still takes
      // effect, so `public private x` is reported and recorded as private.
      if (duplicate) {
        if (next.line_break_before())
          is_key = true;
        else
          push_error(word.start, word.end, ParserText::DuplicateMemberModifier);
      }
    }
    if (is_key) {
      if (!advance_token_plain()) return ParseResult::failed();
      // Made from the saved copy because the current token is already the one after the key, where
      // the code below looks for '?', '!', '(' or '='.
      key = push_node(Span{word.start, word.end}, node::IdentifierName{identifier_string_ref(word)});
      break;
    }
    switch (word.kind()) {
      case TokenKind::Static: m.is_static = true; break;
      case TokenKind::Async: m.is_async = true; break;
      case TokenKind::Get: m.method_kind = KIND_GET; break;
      case TokenKind::Set: m.method_kind = KIND_SET; break;
      case TokenKind::Accessor: m.accessor = true; break;
      case TokenKind::Public: m.accessibility = uint8_t(Accessibility::Public); break;
      case TokenKind::Private: m.accessibility = uint8_t(Accessibility::Private); break;
      case TokenKind::Protected: m.accessibility = uint8_t(Accessibility::Protected); break;
      case TokenKind::Declare: m.declare = true; break;
      case TokenKind::Abstract: m.abstract = true; break;
      case TokenKind::Override: m.override = true; break;
      case TokenKind::Readonly: m.readonly = true; break;
      default: break;
    }
    if (!advance_token_plain()) return ParseResult::failed();
    // Remembers that some modifier was accepted; a static block reads it to report the words
    // before `static`. Decorators do not set it.
    m.modified = true;
  }

  bool computed = false;
  if (key == NO_NODE) {
    // With a key already found this whole part is skipped, so a '*' here always stands before the
    // key and marks a generator.
    if (at(TokenKind::Star)) {
      if (!advance_token_plain()) return ParseResult::failed();
      m.generator = true;
    }
    if (is_ts() && at(TokenKind::LBracket)) {
      // Tells `[k: string]: T` from the computed key `[k]` without consuming anything: 1 is an
      // index signature, 0 a computed key and 2 a failure.
      uint32_t index = is_ts_index_signature_start();
      if (index == 2) return ParseResult::failed();
      if (index == 1) {
        // Decorators and other modifiers are dropped without a message.
        ParseResult sig = parse_ts_index_signature(m.start, m.readonly, m.is_static);
        if (!sig.is_ok()) return sig;
        if (node_kind(sig.node) != NodeKind::TsIndexSignature)
          fatal("internal error: entered unreachable code: parse_index_signature always creates a TS index signature");
        if (at(TokenKind::Comma) || at(TokenKind::Semicolon)) {
          Span s = node_span(sig.node);
          // The separator belongs to the signature, so the finished node is widened to include it.
          // The test makes sure that the span is never shortened.
          if (token.end > s.end) ast.nodes.set_span(sig.node, Span{s.start, token.end});
          if (!bump_token()) return ParseResult::failed();
        }
        return sig;
      }
    }
    // Each case leaves key set and the current token just behind the key.
    switch (token.kind()) {
      case TokenKind::PrivateName: {
        ParseResult r = parse_private_identifier();
        if (!r.is_ok()) return r;
        key = r.node;
        break;
      }
      case TokenKind::StringLiteral: {
        ParseResult r = parse_string_literal();
        if (!r.is_ok()) return r;
        key = r.node;
        break;
      }
      case TokenKind::LBracket: {
        if (!bump_token()) return ParseResult::failed();
        ParseResult r;
        {
          // Inside the brackets `in` is an operator even when the class stands where it is
          // forbidden, such as a for head: `[a in b]` is a valid key there. The old flags return
          // before ']' is checked.
          SavedValue<uint8_t> grammar(grammar_flags, uint8_t(grammar_flags | GrammarFlags::IN));
          r = parse_assignment_expression();
        }
        if (!r.is_ok()) return r;
        if (!at(TokenKind::RBracket)) return fail_expected(ParserText::ExpectedComputedKeyClose);
        if (!advance_token_plain()) return ParseResult::failed();
        key = r.node;
        // A computed key is exempt from the checks on the name: `['constructor']() {}` is an
        // ordinary method.
        computed = true;
        break;
      }
      default:
        if (token.is_numeric()) {
          ParseResult r = parse_numeric_literal();
          if (!r.is_ok()) return r;
          key = r.node;
        } else if (token.is_identifier_name()) {
          // Keywords, escaped or not, are plain names here.
          Token t = token_fields();
          if (!advance_token_plain()) return ParseResult::failed();
          key = push_node(Span{t.start, t.end}, node::IdentifierName{identifier_string_ref(t)});
        } else {
          push_error_formatted(token.start, token.end, ParserText::UnexpectedClassKey, token_display_text(token), {},
                               ParserText::UnexpectedClassKeyHelp);
          return ParseResult::failed();
        }
        break;
    }
  }

  bool optional = false, definite = false;
  if (is_ts()) {
    // At most one of '?' and '!' is taken. A '!' after a line break does not belong to this
    // member.
    if (at(TokenKind::Question)) {
      if (!advance_token_plain()) return ParseResult::failed();
      optional = true;
    } else if (at(TokenKind::Bang) && !token.line_break_before()) {
      if (!advance_token_plain()) return ParseResult::failed();
      definite = true;
    }
  }

  // `#constructor` is forbidden for every kind of member, so it is checked before the split into
  // methods and fields. Parsing continues after the error.
  if (!computed && node_kind(key) == NodeKind::PrivateIdentifier &&
      string_pool_resolve(ast.strings, node_get<node::PrivateIdentifier>(key).name) == CONSTRUCTOR) {
    Span s = node_span(key);
    push_error(s.start, s.end, ParserText::PrivateConstructorName);
  }

  // The token after the key decides: '(' or, in TypeScript, '<' begins a method, and anything else
  // is left for the field parser to accept or refuse.
  if (at(TokenKind::LParen) || (is_ts() && at(TokenKind::Lt)))
    return parse_class_method(m, key, computed, optional, definite);
  return parse_class_field(m, key, computed, optional, definite);
}

ParseResult Parser::parse_class_method(MemberModifiers& m, NodeId key, bool computed, bool optional,
                                       bool definite) {
  // The current token is '(' or '<' here. `m` is a mutable reference because method_kind may still
  // change to KIND_CONSTRUCTOR.
  Span key_span = node_span(key);
  NodeKind key_kind = node_kind(key);
  bool is_constructor = false;
  // Both `constructor() {}` and `'constructor'() {}` make a constructor, while a static or
  // computed one is a plain method. `get constructor() {}` is reported and remains a getter.
  if (!computed && !m.is_static && (key_kind == NodeKind::IdentifierName || key_kind == NodeKind::StringLiteral) &&
      node_text_equals(ast.nodes, ast.strings, key, CONSTRUCTOR).matches) {
    if (m.method_kind == KIND_METHOD) {
      m.method_kind = KIND_CONSTRUCTOR;
      is_constructor = true;
    } else {
      push_error(key_span.start, key_span.end, ParserText::ConstructorAccessor);
    }
  }
  // An `accessor` member has no method form, so this ends the parse. The wrong combinations below
  // are only reported, because the method can still be read.
  if (m.accessor) {
    push_error(token.start, token.end, ParserText::AccessorMethod, ParserText::AccessorMethodHelp);
    return ParseResult::failed();
  }
  if (definite) push_error(key_span.start, key_span.end, ParserText::MethodDefinite, ParserText::MethodDefiniteHelp);
  if (is_constructor) {
    if (m.is_async) push_error(key_span.start, key_span.end, ParserText::ConstructorAsync);
    if (m.generator) push_error(key_span.start, key_span.end, ParserText::ConstructorGenerator);
  }

  // The function value begins at its '(' or '<' and not at the key.
  uint32_t function_start = token.start;
  NodeId type_parameters = NO_NODE;
  ParameterListResult params;
  NodeId return_type = NO_NODE;
  NodeId body = NO_NODE;
  uint32_t end;
  {
    // Replaces the goal flags instead of adding to them. This also switches off await recording
    // and top-level tracking, so an `await` in a method is not counted for the code around the
    // class.
    SavedValue<uint8_t> goal(goal_flags, GoalFlags::NEW_TARGET_ALLOWED);
    SavedValue<uint8_t> grammar(grammar_flags);
    SavedValue<uint8_t> ctx(context_flags);
    if (is_ts() && at(TokenKind::Lt)) {
      ParseResult tp = parse_ts_declaration_type_parameters();
      if (!tp.is_ok()) return tp;
      type_parameters = tp.node;
    }
    // Set after the type parameters and before the parameters, because parameter defaults already
    // follow the method's own yield and await rules. The values of an enclosing function never
    // leak in.
    grammar_flags = uint8_t((grammar_flags & ~(GrammarFlags::YIELD | GrammarFlags::AWAIT)) |
                            (m.generator ? GrammarFlags::YIELD : 0) | (m.is_async ? GrammarFlags::AWAIT : 0));
    params = parse_formal_parameters(FormalParameterKind::Method, is_constructor);
    if (params.failed()) return ParseResult::failed();

    if (m.method_kind == KIND_SET || m.method_kind == KIND_GET) {
      node::FormalParameters list = node_get<node::FormalParameters>(params.params);
      Span ps = node_span(params.params);
      bool has_rest = list.rest != NO_NODE;
      // A rest parameter is not among the items, so it has to be tested separately.
      uint32_t count = list.items.size();
      if (m.method_kind == KIND_SET) {
        // `set x(...a)` gets the message about rest parameters. `set x()`, `set x(a, b)` and `set
        // x(a, ...b)` get the one about the count. None of them stops the parse.
        if (has_rest && count == 0)
          push_error(ps.start, ps.end, ParserText::LiteralSetterRestParameter, ParserText::LiteralSetterRestParameterHelp);
        else if (has_rest || count != 1)
          push_error(ps.start, ps.end, ParserText::LiteralSetterParameterCount, ParserText::LiteralSetterParameterCountHelp);
      } else if (has_rest || count != 0) {
        push_error(ps.start, ps.end, ParserText::LiteralGetterParameters, ParserText::LiteralGetterParametersHelp);
      }
    }

    if (is_ts() && at(TokenKind::Colon)) {
      ParseResult rt = parse_ts_return_type_annotation();
      if (!rt.is_ok()) return rt;
      return_type = rt.node;
    }

    // Still inside the scope of the saved flags, so the body sees the same yield, await and
    // new.target rules as the parameters.
    if (at(TokenKind::LBrace)) {
      ParseResult b = parse_function_body();
      if (!b.is_ok()) return b;
      body = b.node;
      end = lexer.prev_token_end;
    } else {
      // Outside TypeScript a method must have a body. The remaining code handles signatures such
      // as overloads and abstract methods.
      if (!is_ts()) return fail_expected(ParserText::ExpectedMethodBody);
      // A TypeScript signature: no body.
      end = lexer.prev_token_end;
      // A ';' is counted into the signature's span. Without one, the signature must be followed by
      // '}', the end of the source or a line break.
      if (at(TokenKind::Semicolon)) {
        if (!advance_token_plain()) return ParseResult::failed();
        end = lexer.prev_token_end;
      } else if (!at(TokenKind::Eof) && !at(TokenKind::RBrace) && !token.line_break_before()) {
        return fail_expected(ParserText::ExpectedSemicolon, ParserText::ExpectedSemicolonHelp);
      }
    }
  }

  NodeId value;
  // The presence of a body chooses the node kinds: Function in a MethodDefinition, or TsFunction
  // in a TsMethodDefinition.
  if (body != NO_NODE) {
    ExtraDataIndex fblock = node::FunctionBlock{.this_parameter = params.has_this ? params.this_parameter : NO_NODE,
                                                .params = params.params,
                                                .return_type = return_type,
                                                .body = body}
                                .push(ast.extra_data);
    // The function has no id of its own; its name is the member's key.
    value = push_node(Span{function_start, end}, node::Function{.id = NO_NODE,
                                                                 .type_parameters = type_parameters,
                                                                 .is_expression = true,
                                                                 .generator = m.generator,
                                                                 .async = m.is_async,
                                                                 .block = fblock});
    return ParseResult::ok(push_method_definition<node::MethodDefinition, node::MethodDefinitionBlock>(
        *this, m, key, computed, optional, value, end));
  }
  ExtraDataIndex fblock = node::TsFunctionBlock{.this_parameter = params.has_this ? params.this_parameter : NO_NODE,
                                                .params = params.params,
                                                .return_type = return_type}
                              .push(ast.extra_data);
  value = push_node(Span{function_start, end}, node::TsFunction{.id = NO_NODE,
                                                                 .type_parameters = type_parameters,
                                                                 .generator = m.generator,
                                                                 .async = m.is_async,
                                                                 .declare = false,
                                                                 .block = fblock});
  return ParseResult::ok(push_method_definition<node::TsMethodDefinition, node::TsMethodDefinitionBlock>(
      *this, m, key, computed, optional, value, end));
}

ParseResult Parser::parse_class_field(const MemberModifiers& m, NodeId key, bool computed, bool optional,
                                      bool definite) {
  // `async x;` and `*x = 1` promise a method but have no parameter list. Failing here also ensures
  // that a field node never has to carry these flags.
  if (m.is_async || m.generator) return fail_expected(ParserText::ExpectedMethodParameters, ParserText::ExpectedMethodParametersHelp);
  // Reached for `get x;` but not for `get;`, where the word was already taken as the key and
  // method_kind was left alone.
  if (m.method_kind == KIND_GET || m.method_kind == KIND_SET)
    return fail_expected(ParserText::ExpectedAccessorParen, ParserText::ExpectedAccessorParenHelp);
  NodeKind key_kind = node_kind(key);
  // Unlike the method check this one does not look at is_static, so `static constructor = 1` is
  // reported too.
  if (!computed && (key_kind == NodeKind::IdentifierName || key_kind == NodeKind::StringLiteral) &&
      node_text_equals(ast.nodes, ast.strings, key, CONSTRUCTOR).matches) {
    Span s = node_span(key);
    push_error(s.start, s.end, ParserText::ConstructorField);
  }
  NodeId annotation = NO_NODE;
  if (is_ts() && at(TokenKind::Colon)) {
    ParseResult a = parse_ts_type_annotation();
    if (!a.is_ok()) return a;
    annotation = a.node;
  }
  NodeId value = NO_NODE;
  if (at(TokenKind::Eq)) {
    if (!advance_token_plain()) return ParseResult::failed();
    // The initializer is read like a function body of its own: new.target is allowed, and the
    // yield and await rules around the class do not apply. `in` is allowed even if the class
    // stands in a for head.
    SavedValue<uint8_t> goal(goal_flags, GoalFlags::NEW_TARGET_ALLOWED);
    SavedValue<uint8_t> grammar(
        grammar_flags, uint8_t((grammar_flags & ~(GrammarFlags::YIELD | GrammarFlags::AWAIT)) | GrammarFlags::IN));
    SavedValue<uint8_t> ctx(context_flags);
    ParseResult v = parse_assignment_expression();
    if (!v.is_ok()) return v;
    value = v.node;
  }
  // A field ends at ';', before '}', at the end of the source or at a line break. `a = 1 b` on one
  // line fails.
  if (at(TokenKind::Semicolon)) {
    if (!advance_token_plain()) return ParseResult::failed();
  } else if (!at(TokenKind::RBrace) && !at(TokenKind::Eof) && !token.line_break_before()) {
    return fail_expected(ParserText::ExpectedFieldSemicolon, ParserText::ExpectedFieldSemicolonHelp);
  }
  ExtraDataIndex block = node::PropertyDefinitionBlock{.decorators = m.decorators,
                                                       .key = key,
                                                       .type_annotation = annotation,
                                                       .value = value}
                             .push(ast.extra_data);
  // A consumed ';' is the previous token by now, so the span includes it.
  return ParseResult::ok(push_node(Span{m.start, lexer.prev_token_end},
                                   node::PropertyDefinition{.computed = computed,
                                                            .static_ = m.is_static,
                                                            .accessor = m.accessor,
                                                            .declare = m.declare,
                                                            .override = m.override,
                                                            .optional = optional,
                                                            .definite = definite,
                                                            .readonly = m.readonly,
                                                            .abstract = m.abstract,
                                                            .accessibility = m.accessibility,
                                                            .block = block}));
}

// 'static' '{' Statement* '}'
ParseResult Parser::parse_class_static_block(const MemberModifiers& m, uint32_t static_start) {
  if (m.has_decorators) {
    // has_decorators is set only after a decorator list was read, and the first entry gives the
    // error its place. The decorators are not stored in the StaticBlock.
    NodeId first = extra_word(ast.extra_data, m.decorators.start);
    Span s = node_span(first);
    push_error(s.start, s.end, ParserText::DecoratedStaticBlock);
  }
  if (!advance_token_plain()) return ParseResult::failed();  // 'static'
  if (!bump_token()) return ParseResult::failed();           // '{'
  ListRange body;
  {
    // RETURN and YIELD are off even when the class stands inside a generator function, because the
    // block is not part of that function's body. IN and AWAIT are on whatever the surroundings
    // say.
    SavedValue<uint8_t> grammar(
        grammar_flags, uint8_t((grammar_flags & ~(GrammarFlags::IN | GrammarFlags::YIELD | GrammarFlags::AWAIT |
                                                  GrammarFlags::RETURN)) |
                               GrammarFlags::IN | GrammarFlags::AWAIT));
    SavedValue<uint8_t> goal(goal_flags, GoalFlags::NEW_TARGET_ALLOWED);
    SavedValue<uint8_t> ctx(context_flags);
    // Blocks and functions inside the statements use the same scratch vector, so the mark keeps
    // this block's statements apart from those of enclosing lists.
    ScratchMark mark(statement_scratch);
    while (!at(TokenKind::RBrace) && !at(TokenKind::Eof)) {
      ParseResult s;
      {
        // The statements stand in a list of their own, whatever context the class itself was read
        // in. The old context is restored after each statement.
        SavedValue<StatementContext> sc(statement_context, StatementContext::StatementList);
        s = parse_statement();
      }
      if (!s.is_ok()) return s;
      statement_scratch.push_back(s.node);
    }
    body = move_scratch_to_extra_data(statement_scratch, mark.mark());
  }
  // Checked after the flags are restored. The loop also stops at the end of the source, which is
  // reported here.
  if (!at(TokenKind::RBrace)) return fail_expected(ParserText::ExpectedStaticBlockClose);
  if (!advance_token_plain()) return ParseResult::failed();
  uint32_t start = static_start;
  // For `public static {}` the error covers the text before `static` and the node is widened to
  // start there. With decorators alone, modified is false and the node starts at `static`.
  if (m.modified) {
    push_error(m.start, static_start, ParserText::StaticBlockModifiers);
    start = m.start;
  }
  return ParseResult::ok(push_node(Span{start, lexer.prev_token_end}, node::StaticBlock{.body = body}));
}

// ---- TypeScript heads and members ---------------------------------------------------

// 'declare' after decorators is a modifier when 'class', or 'abstract' and
// then 'class', follow on the same line.
uint32_t Parser::ts_class_prefix_modifier() {
  // Returns 1 when `declare` is a modifier, 0 when it is not and 2 when a token could not be
  // scanned. The lookahead leaves the current token on `declare`.
  LexerLookahead la = lookahead();
  Token next = scan_lookahead_token(la);
  if (next.word == 0) return 2;
  // After a line break `declare` is not joined to what follows.
  if (next.line_break_before()) return 0;
  if (next.is(TokenKind::Class)) return 1;
  if (!next.is(TokenKind::Abstract)) return 0;
  Token second = scan_lookahead_token(la);
  if (second.word == 0) return 2;
  // The same-line rule holds for both gaps: `declare abstract` followed by `class` on the next
  // line is not a prefix.
  return second.is(TokenKind::Class) && !second.line_break_before() ? 1 : 0;
}

// `const` and `export` are listed although no member may carry them, so that parse_class_member
// can name them in an error instead of taking them as the key.
bool Parser::is_ts_member_modifier_word() const {
  switch (token.kind()) {
    case TokenKind::Public:
    case TokenKind::Private:
    case TokenKind::Protected:
    case TokenKind::Declare:
    case TokenKind::Abstract:
    case TokenKind::Override:
    case TokenKind::Readonly:
    case TokenKind::Const:
    case TokenKind::Export:
      return true;
    default:
      return false;
  }
}

}  // namespace ecma
