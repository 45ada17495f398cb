// The three for statements: classic for (init; test; update), for-in and
// for-of, each optionally after 'await'.
//
// At most two tokens of lookahead decide whether the head starts with a
// declaration; otherwise the head is read once as an expression while 'in' is
// not an operator, and converted into an assignment target only when 'in' or
// 'of' shows that it was one. So no head is ever parsed twice.
#include "ecma_parser/parser/parser.h"

namespace ecma {

namespace {

// Expects a disposable kind: every kind other than AwaitUsing yields "using", so callers test
// is_disposable_kind first.
std::string_view disposable_keyword(VariableKind kind) {
  return kind == VariableKind::AwaitUsing ? std::string_view("await using") : std::string_view("using");
}

}  // namespace

// 'for' ['await'] '(' head
ParseResult Parser::parse_for_statement() {
  // Kept through the whole parse, since the finished statement's span begins at 'for' whichever of
  // the three forms it turns out to be.
  uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  if (at(TokenKind::Await)) {
    // The error does not end the parse: the head and body are still read, with is_await set.
    if (!(grammar_flags & GrammarFlags::AWAIT)) push_error(token.start, token.end, ParserText::ForAwaitContext);
    if (goal_flags & GoalFlags::TRACK_TOP_LEVEL_AWAIT) record_module_syntax();
    if (!bump_token()) return ParseResult::failed();
    if (!at(TokenKind::LParen)) return fail_expected(ParserText::ExpectedParenAfterForAwait);
    if (!advance_token_plain()) return ParseResult::failed();
    return parse_for_head(start, true);
  }
  if (!at(TokenKind::LParen)) return fail_expected(ParserText::ExpectedParenAfterFor);
  if (!advance_token_plain()) return ParseResult::failed();
  return parse_for_head(start, false);
}

// Skips one token and returns the one after it; with a fresh lookahead that is the second token
// past the current one. A zero word means that either scan failed, so callers must test it before
// using the kind.
Token Parser::peek_second_token(LexerLookahead& la) {
  if (scan_lookahead_token(la).word == 0) return Token{0, 0, 0};
  return scan_lookahead_token(la);
}

// Entered with the first token after '(' as the current one. A case that finds no declaration
// breaks out with that token still current, because the expression path at the end reads the head
// from its beginning.
ParseResult Parser::parse_for_head(uint32_t for_start, bool is_await) {
  switch (token.kind()) {
    case TokenKind::Semicolon:
      // The ';' stays unread, because parse_for_statement_rest checks for it itself.
      return parse_for_statement_rest(for_start, false, NO_NODE, is_await);
    case TokenKind::Var:
    case TokenKind::Const: {
      VariableKind kind = at(TokenKind::Var) ? VariableKind::Var : VariableKind::Const;
      uint32_t decl_start = token.start;
      if (!bump_token()) return ParseResult::failed();
      return parse_for_declaration_head(for_start, is_await, kind, decl_start);
    }
    case TokenKind::Await: {
      if (!(grammar_flags & GrammarFlags::AWAIT)) break;
      bool declaration = false;
      {
        LexerLookahead la = lookahead();
        Token using_token = scan_lookahead_token(la);
        if (using_token.word == 0) return ParseResult::failed();
        // A line break after 'await' or after 'using' rules the declaration out. `await using x`
        // passes, while `await using[0]` does not, since '[' is not accepted here, and is read as
        // an expression.
        if (using_token.is(TokenKind::Using) && !using_token.line_break_before()) {
          Token after = scan_lookahead_token(la);
          if (after.word == 0) return ParseResult::failed();
          declaration = !after.line_break_before() && (after.is(TokenKind::LBrace) || after.is_identifier_like());
        }
      }
      if (!declaration) break;
      uint32_t decl_start = token.start;
      check_await_using_context(token.start, token.end);
      // One advance each for 'await' and 'using', which leaves the binding current. decl_start was
      // taken earlier so that the declaration's span includes 'await'.
      if (!bump_token() || !bump_token()) return ParseResult::failed();
      return parse_for_declaration_head(for_start, is_await, VariableKind::AwaitUsing, decl_start);
    }
    case TokenKind::Using: {
      Token next = peek_token();
      if (next.word == 0) return ParseResult::failed();
      bool declaration = !next.line_break_before() && (next.is(TokenKind::LBrace) || next.is_identifier_like());
      // `using of` can go either way, so the token after 'of' decides. In `for (using of xs)` it
      // is a name, so `using` is an expression and 'of' starts the iteration; in `for (using of =
      // r;;)` it is '=', so a variable called `of` is declared.
      if (declaration && next.is(TokenKind::Of) && !next.has_escape()) {
        LexerLookahead la = lookahead();
        Token second = peek_second_token(la);
        if (second.word == 0) return ParseResult::failed();
        declaration = second.is(TokenKind::Colon) || second.is(TokenKind::Eq) || second.is(TokenKind::Semicolon);
      }
      if (!declaration) break;
      uint32_t decl_start = token.start;
      if (!bump_token()) return ParseResult::failed();
      return parse_for_declaration_head(for_start, is_await, VariableKind::Using, decl_start);
    }
    case TokenKind::Let: {
      if (token.has_escape()) break;
      // Unlike the test for 'using', '[' counts as a declaration here, and a line break after
      // `let` makes no difference.
      auto declaration_follows = [](const Token& next) {
        return next.is(TokenKind::LBracket) || next.is(TokenKind::LBrace) || next.is_identifier_like();
      };
      const uint32_t decl_start = token.start;
      // As in a `let` statement: advance, and step back for `let` as a name.
      const LexerSnapshot before = lexer_snapshot(lexer, token_fields());
      if (try_bump_token_fast()) {
        if (declaration_follows(token))
          return parse_for_declaration_head(for_start, is_await, VariableKind::Let, decl_start);
        lexer_restore(lexer, token, before);
        break;
      }
      // When the fast advance returns false, `let` is treated as still current: the decision is
      // made by peeking, and only then is the token consumed.
      Token next = peek_token();
      if (next.word == 0) return ParseResult::failed();
      if (!declaration_follows(next)) break;
      if (!bump_token()) return ParseResult::failed();
      return parse_for_declaration_head(for_start, is_await, VariableKind::Let, decl_start);
    }
    default:
      break;
  }
  return parse_for_in_of_after_expression(for_start, is_await);
}

ParseResult Parser::parse_for_declaration_head(uint32_t for_start, bool is_await, VariableKind kind,
                                               uint32_t decl_start) {
  ListRange declarators;
  {
    // With IN cleared, an initializer ends before 'in' instead of taking it as an operator. The
    // flag comes back at the closing brace, so the rest of the statement reads 'in' as the
    // surrounding code does.
    SavedValue<uint8_t> grammar(grammar_flags, uint8_t(grammar_flags & ~GrammarFlags::IN));
    if (!parse_variable_declarator_list(kind, DeclaratorContext::ForHead, declarators)) return ParseResult::failed();
  }
  Span decl_span{decl_start, lexer.prev_token_end};
  NodeId decl = push_node(decl_span, node::VariableDeclaration{declarators, uint8_t(kind), false});
  if (at(TokenKind::In)) {
    if (is_disposable_kind(kind))
      push_error_formatted(decl_span.start, decl_span.end, ParserText::ForInDisposable, disposable_keyword(kind), {},
                           ParserText::ForInDisposableHelp);
    return parse_for_in_rest(for_start, decl, is_await);
  }
  if (at(TokenKind::Of)) return parse_for_of_rest(for_start, decl, is_await);
  // Only the classic form gets this far; in for-in and for-of the loop supplies the value, so `for
  // (const x of xs)` has already returned. A pattern is tested first, whatever the kind, so each
  // declarator gets at most one error. A plain `var x` or `let x` gets none, and parsing goes on
  // after an error.
  for (uint32_t i = declarators.start; i < declarators.end; ++i) {
    auto d = node_get<node::VariableDeclarator>(ast.extra_data[i]);
    if (d.init != NO_NODE) continue;
    Span b = node_span(d.id);
    if (node_kind(d.id) != NodeKind::BindingIdentifier)
      push_error(b.start, b.end, ParserText::ForDestructuringNeedsInitializer);
    else if (is_disposable_kind(kind))
      push_error_formatted(b.start, b.end, ParserText::DisposableNeedsInitializer, disposable_keyword(kind), {},
                           ParserText::DisposableNeedsInitializerHelp);
    else if (kind == VariableKind::Const)
      push_error(b.start, b.end, ParserText::ForConstNeedsInitializer);
  }
  return parse_for_statement_rest(for_start, true, decl, is_await);
}

ParseResult Parser::parse_for_in_of_after_expression(uint32_t for_start, bool is_await) {
  // Counted before the head is read, so that the close at the end covers only candidates added
  // since. Failures therefore fall through to that close, with `result` starting as failed, rather
  // than returning early.
  uint32_t cover_mark = cover_candidate_count();
  Token first = token_fields();
  bool unescaped_let = first.is(TokenKind::Let) && !first.has_escape();
  ParseResult head;
  {
    SavedValue<uint8_t> grammar(grammar_flags, uint8_t(grammar_flags & ~GrammarFlags::IN));
    // The minimum power of 1, below the 3 of an assignment expression, admits comma lists such as
    // `i = 0, j = 1`.
    head = parse_expression_chain(1, true);
  }
  ParseResult result = ParseResult::failed();
  if (head.is_ok()) {
    if (at(TokenKind::In)) {
      ParseResult target = to_assignment_target(head.node);
      if (target.is_ok()) result = parse_for_in_rest(for_start, target.node, is_await);
    } else if (at(TokenKind::Of)) {
      // Reached by heads such as `for (let.x of xs)`, where `let` is a name because '.' starts no
      // declaration.
      if (unescaped_let) push_error(first.start, first.end, ParserText::ForOfLet, ParserText::ForOfLetHelp);
      if (!is_await && node_kind(head.node) == NodeKind::IdentifierReference) {
        Span s = node_span(head.node);
        // Compares the source text, so `async` written with an escape does not match. `for await
        // (async of xs)` is exempt through the is_await test.
        std::string_view text(reinterpret_cast<const char*>(lexer.source) + s.start, s.end - s.start);
        if (text == "async") push_error(s.start, s.end, ParserText::ForAsyncOf);
      }
      ParseResult target = to_assignment_target(head.node);
      if (target.is_ok()) result = parse_for_of_rest(for_start, target.node, is_await);
    } else {
      result = parse_for_statement_rest(for_start, true, head.node, is_await);
    }
  }
  if (cover_candidate_count() != cover_mark) close_cover_name_scope(cover_mark);
  return result;
}

// ';' [Expression] ';' [Expression] ')' Statement
ParseResult Parser::parse_for_statement_rest(uint32_t for_start, bool has_init, NodeId init, bool is_await) {
  // Both declaration and expression heads arrive here when neither 'in' nor 'of' followed, and so
  // does an empty head; none of them may follow 'for await'.
  if (is_await) {
    push_error(token.start, token.end, ParserText::ForAwaitNeedsOf);
    return ParseResult::failed();
  }
  if (!at(TokenKind::Semicolon)) return fail_expected(ParserText::ExpectedSemicolonAfterForInit);
  if (!advance_token_plain()) return ParseResult::failed();
  NodeId test = NO_NODE;
  // An absent part stays NO_NODE. For `for (;;)` the second ';' is already current here, so no
  // test is read, and ')' then skips the update in the same way.
  if (!at(TokenKind::Semicolon)) {
    ParseResult t = parse_expression();
    if (!t.is_ok()) return ParseResult::failed();
    test = t.node;
  }
  if (!at(TokenKind::Semicolon)) return fail_expected(ParserText::ExpectedSemicolonAfterForTest);
  if (!advance_token_plain()) return ParseResult::failed();
  NodeId update = NO_NODE;
  if (!at(TokenKind::RParen)) {
    ParseResult u = parse_expression();
    if (!u.is_ok()) return ParseResult::failed();
    update = u.node;
  }
  if (!at(TokenKind::RParen)) return fail_expected(ParserText::ExpectedParenAfterForUpdate);
  if (!advance_token_plain()) return ParseResult::failed();
  ParseResult body = parse_sub_statement(StatementContext::SingleStatement);
  if (!body.is_ok()) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{for_start, node_span(body.node).end},
                                   node::ForStatement{has_init ? init : NO_NODE, test, update, body.node}));
}

ParseResult Parser::parse_for_of_rest(uint32_t for_start, NodeId left, bool is_await) {
  if (!bump_token()) return ParseResult::failed();
  // Takes a single assignment expression, so in `for (x of a, b)` the comma is reported as a
  // missing ')'. The for-in form reads a full expression and accepts the same list.
  ParseResult right = parse_assignment_expression();
  if (!right.is_ok()) return ParseResult::failed();
  if (!at(TokenKind::RParen)) return fail_expected(ParserText::ExpectedParenAfterForOf);
  if (!advance_token_plain()) return ParseResult::failed();
  ParseResult body = parse_sub_statement(StatementContext::SingleStatement);
  if (!body.is_ok()) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{for_start, node_span(body.node).end},
                                   node::ForOfStatement{left, right.node, body.node, is_await}));
}

ParseResult Parser::parse_for_in_rest(uint32_t for_start, NodeId left, bool is_await) {
  // Checked before advancing, so the error points at 'in'. Unlike a `using` declaration before
  // 'in', which is reported and still yields a node, this ends the parse.
  if (is_await) {
    push_error(token.start, token.end, ParserText::ForAwaitIn);
    return ParseResult::failed();
  }
  if (!bump_token()) return ParseResult::failed();
  ParseResult right = parse_expression();
  if (!right.is_ok()) return ParseResult::failed();
  if (!at(TokenKind::RParen)) return fail_expected(ParserText::ExpectedParenAfterForIn);
  if (!advance_token_plain()) return ParseResult::failed();
  ParseResult body = parse_sub_statement(StatementContext::SingleStatement);
  if (!body.is_ok()) return ParseResult::failed();
  return ParseResult::ok(
      push_node(Span{for_start, node_span(body.node).end}, node::ForInStatement{left, right.node, body.node}));
}

}  // namespace ecma
