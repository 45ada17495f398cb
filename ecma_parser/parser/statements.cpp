// Statements: the dispatcher, statement lists and directives, the two
// semicolon rules, the simple statements, and switch, try, expression and
// labelled statements.
//
// Every routine starts at the statement's first token and writes its node
// children first. The dispatcher is one switch on the token kind; the four
// starts that could be a declaration or an expression ('async', 'await',
// 'using', 'let') decide with one token of lookahead through a lexer snapshot,
// so nothing is ever parsed twice. Sub-statements run under a saved
// statement context, which is how single-statement bodies refuse
// declarations and semicolon recovery.
#include "ecma_parser/parser/parser.h"

#include <array>

namespace ecma {

// ---- Dispatch --------------------------------------------------------------------------

// A thin dispatcher: every statement form is its own out-of-line routine
// entered by a tail jump, so this frame saves no registers. With the forms
// inlined it pushed and popped six registers for every statement, the
// expression statements (most of them) included. The statement-list loops
// take the switch inline: each loop then has a jump of its own, whose
// targets follow that list's mix of statements.
[[gnu::always_inline]] inline ParseResult Parser::dispatch_statement() {
  if (!enter_recursion()) [[unlikely]]
    return ParseResult::failed();
  if (is_ts() && at_ts_declaration_word()) {
    uint32_t ts = is_ts_declaration_start();
    if (ts == 2) return ParseResult::failed();
    if (ts == 1) return parse_ts_declaration();
  }
  switch (token.kind()) {
    case TokenKind::If: return parse_if_statement();
    case TokenKind::Switch: return parse_switch_statement();
    case TokenKind::For: return parse_for_statement();
    case TokenKind::While: return parse_while_statement();
    case TokenKind::Do: return parse_do_while_statement();
    case TokenKind::Break: return parse_break_or_continue(true);
    case TokenKind::Continue: return parse_break_or_continue(false);
    case TokenKind::Function: {
      // Called here rather than through a routine of its own: the result's
      // conversion is two instructions, its frame and call were ten.
      const FunctionResult f = parse_function(FunctionFlags{}, NO_OFFSET);
      return f.result == FunctionParseResult::Failed ? ParseResult::failed() : ParseResult::ok(f.node);
    }
    case TokenKind::Return: return parse_return_statement();
    case TokenKind::Var: return parse_var_statement();
    case TokenKind::Const: return parse_const_statement();
    case TokenKind::Try: return parse_try_statement();
    case TokenKind::Throw: return parse_throw_statement();
    case TokenKind::With: return parse_with_statement();
    case TokenKind::Debugger: return parse_debugger_statement();
    case TokenKind::LBrace: return parse_block_statement();
    case TokenKind::Semicolon: return parse_empty_statement();
    case TokenKind::Async: return parse_async_statement();
    case TokenKind::Await: return parse_await_statement();
    case TokenKind::Using: return parse_using_statement();
    case TokenKind::Let:
      if (!token.has_escape()) return parse_let_statement();
      return parse_expression_or_labeled_statement();
    case TokenKind::At: return parse_decorated_statement();
    case TokenKind::Class: return parse_class(ClassFlags{}, NO_OFFSET, ListRange{});
    case TokenKind::Import: return parse_import_statement();
    case TokenKind::Export: return parse_export_declaration();
    default:
      return parse_expression_or_labeled_statement();
  }
}

ParseResult Parser::parse_statement() { return dispatch_statement(); }

ParseResult Parser::parse_var_statement() {
  uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  return parse_variable_declaration(VariableKind::Var, false, start);
}

ParseResult Parser::parse_const_statement() {
  uint32_t start = token.start;
  if (!is_ts()) {
    if (!bump_token()) return ParseResult::failed();
    return parse_variable_declaration(VariableKind::Const, false, start);
  }
  if (try_bump_token_fast()) {
    if (at(TokenKind::Enum)) return parse_ts_enum_declaration(start, true, false);
    return parse_variable_declaration(VariableKind::Const, false, start);
  }
  Token next = peek_token();
  if (next.word == 0) return ParseResult::failed();
  if (next.is(TokenKind::Enum)) return parse_ts_declaration();
  if (!bump_token()) return ParseResult::failed();
  return parse_variable_declaration(VariableKind::Const, false, start);
}

// Inline in 'if', whose two bodies are most sub-statements (a frame per
// body otherwise); the loops and the other forms call it.
[[gnu::always_inline]] inline ParseResult Parser::sub_statement(StatementContext ctx) {
  SavedValue<StatementContext> saved(statement_context, ctx);
  // A block, the commonest body of 'if', 'else' and the loops, is entered by
  // a branch of its own here: through the dispatcher it shared the one jump
  // whose target every statement changes.
  if (at(TokenKind::LBrace)) {
    if (!enter_recursion()) [[unlikely]]
      return ParseResult::failed();
    return parse_block_statement();
  }
  return parse_statement();
}

ParseResult Parser::parse_sub_statement(StatementContext ctx) { return sub_statement(ctx); }

// ---- Statement lists and directives ----------------------------------------------------

Parser::ListItem Parser::parse_directive_candidate() {
  uint32_t start = token.start;
  uint32_t end = token.end;
  ParseResult literal = parse_string_literal();
  if (!literal.is_ok()) return {ListItemResult::Failed, NO_NODE};
  ParseResult expr = continue_expression_chain(literal.node, 1);
  if (!expr.is_ok()) return {ListItemResult::Failed, NO_NODE};
  if (expr.node == literal.node) {
    ParseResult d = finish_directive(literal.node, start, end);
    if (!d.is_ok()) return {ListItemResult::Failed, NO_NODE};
    return {ListItemResult::Directive, d.node};
  }
  ParseResult s = finish_expression_statement(start, expr.node);
  if (!s.is_ok()) return {ListItemResult::Failed, NO_NODE};
  return {ListItemResult::Statement, s.node};
}

Parser::PrologueList Parser::parse_prologue_statement_list() {
  PrologueList out;
  ScratchMark mark(statement_scratch);
  uint32_t directives_end = mark.mark();
  // The prologue first, in a loop of its own, so that the statements after
  // it test no prologue flag per item.
  while (at(TokenKind::StringLiteral)) {
    ListItem item = parse_directive_candidate();
    if (item.result == ListItemResult::Failed) return out;
    statement_scratch.push_back(item.node);
    if (item.result != ListItemResult::Directive) break;
    directives_end = uint32_t(statement_scratch.size());
  }
  // Every statement routine restores the context it changes (its guards),
  // so the list's own context needs no save around each item.
  while (!at(TokenKind::RBrace) && !at(TokenKind::Eof)) {
    ParseResult r = dispatch_statement();
    if (!r.is_ok()) return out;
    statement_scratch.push_back(r.node);
  }
  const ListRange directives = push_list(
      ast.extra_data, std::span<const NodeId>(statement_scratch.data() + mark.mark(), directives_end - mark.mark()));
  // The first run is one 8-byte word from here on: kept as two fields across
  // the second push, it was spilled as a 4-byte store and read back with an
  // 8-byte load, which this core does not forward.
  uint64_t directives_word = PrologueList::of(directives, ListRange{}).directives_word;
  asm("" : "+r"(directives_word));
  const ListRange statements = push_list(ast.extra_data, std::span<const NodeId>(statement_scratch.data() + directives_end,
                                                                                 statement_scratch.size() - directives_end));
  return PrologueList{directives_word, PrologueList::of(ListRange{}, statements).statements_word};
}

ParseResult Parser::finish_directive(NodeId literal, uint32_t start, uint32_t end) {
  uint32_t stmt_end = end;
  if (at(TokenKind::Eof)) {
  } else if (at(TokenKind::Semicolon)) {
    if (!advance_token_plain()) return ParseResult::failed();
    stmt_end = lexer.prev_token_end;
  } else if (!at(TokenKind::RBrace) && !token.line_break_before()) {
    return fail_expected(ParserText::ExpectedSemicolon, ParserText::ExpectedSemicolonHelp);
  }
  return ParseResult::ok(
      push_node(Span{start, stmt_end}, node::Directive{StringRef{start + 1, end - 1}, literal}));
}

namespace {

// After an expression of these kinds the grammar refuses the tokens of the
// recovery table, so a missing semicolon there can be skipped over.
enum class RecoveryRow : uint8_t { None, Operators, Assignments };

RecoveryRow recovery_row(NodeKind k) {
  switch (k) {
    case NodeKind::BinaryExpression:
    case NodeKind::LogicalExpression:
    case NodeKind::UnaryExpression:
    case NodeKind::UpdateExpression:
    case NodeKind::AwaitExpression:
    case NodeKind::TsAsExpression:
    case NodeKind::TsSatisfiesExpression:
    case NodeKind::TsTypeAssertion:
      return RecoveryRow::Operators;
    case NodeKind::ConditionalExpression:
    case NodeKind::AssignmentExpression:
    case NodeKind::ArrowFunctionExpression:
    case NodeKind::SequenceExpression:
    case NodeKind::YieldExpression:
      return RecoveryRow::Assignments;
    default:
      return RecoveryRow::None;
  }
}

}  // namespace

ParseResult Parser::finish_expression_statement_without_semicolon(uint32_t start, NodeId expression) {
  uint32_t end = lexer.prev_token_end;
  if (at(TokenKind::Eof)) {
  } else if (!at(TokenKind::RBrace) && !token.line_break_before()) {
    push_expected_but_found(token.start, token.end, ParserText::ExpectedSemicolon, ParserText::ExpectedSemicolonHelp);
    if (in_single_statement_context()) return ParseResult::failed();
    RecoveryRow row = recovery_row(node_kind(expression));
    bool go_on = false;
    if (row != RecoveryRow::None) {
      switch (token.kind()) {
        case TokenKind::PlusPlus:
        case TokenKind::MinusMinus:
        case TokenKind::NoSubstitutionTemplate:
        case TokenKind::LParen:
        case TokenKind::LBracket:
          go_on = true;
          break;
        case TokenKind::Bang:
          go_on = is_ts();
          break;
        case TokenKind::Slash:
        case TokenKind::SlashEq:
        case TokenKind::Plus:
        case TokenKind::Minus:
        case TokenKind::As:
        case TokenKind::Satisfies:
          go_on = row == RecoveryRow::Assignments;
          break;
        default:
          break;
      }
    }
    if (!go_on) return ParseResult::failed();
  }
  return ParseResult::ok(push_node(Span{start, end}, node::ExpressionStatement{expression}));
}

uint32_t Parser::parse_statement_terminator() {
  if (at(TokenKind::Semicolon)) {
    if (!advance_token_plain()) return NO_OFFSET;
    return lexer.prev_token_end;
  }
  if (at(TokenKind::Eof)) return lexer.prev_token_end;
  if (at(TokenKind::RBrace) || token.line_break_before()) return lexer.prev_token_end;
  push_expected_but_found(token.start, token.end, ParserText::ExpectedSemicolon, ParserText::ExpectedSemicolonHelp);
  return NO_OFFSET;
}

// ---- Simple statements -------------------------------------------------------------------

// Block: '{' StatementListItem* '}'
ParseResult Parser::parse_block_statement() {
  if (!at(TokenKind::LBrace)) return fail_expected(ParserText::ExpectedBlockOpen, ParserText::ExpectedBlockOpenHelp);
  uint32_t start = token.start;
  if (!advance_token_plain()) return ParseResult::failed();
  ScratchMark mark(statement_scratch);
  {
    // Set once for the whole list: each statement restores what it changes.
    SavedValue<StatementContext> list(statement_context, StatementContext::StatementList);
    while (!at(TokenKind::Eof) && !at(TokenKind::RBrace)) {
      ParseResult item = dispatch_statement();
      if (!item.is_ok()) return ParseResult::failed();
      statement_scratch.push_back(item.node);
    }
  }
  if (at(TokenKind::Eof)) return fail_expected(ParserText::ExpectedBlockClose, ParserText::ExpectedBlockCloseHelp);
  uint32_t end = token.end;
  if (!advance_token_plain()) return ParseResult::failed();
  ListRange body = move_scratch_to_extra_data(statement_scratch, mark.mark());
  return ParseResult::ok(push_node(Span{start, end}, node::BlockStatement{body}));
}

ParseResult Parser::parse_empty_statement() {
  Span span{token.start, token.end};
  if (!bump_token()) return ParseResult::failed();
  return ParseResult::ok(push_node(span, node::EmptyStatement{}));
}

// '(' Expression ')' after 'if', 'while', 'with' and 'switch'; the two texts
// name what is missing before and after the expression. Inline: a call here
// cost about twenty-five instructions per statement.
[[gnu::always_inline]] inline ParseResult Parser::parse_parenthesized_expression(ParserText missing_open,
                                                                                  ParserText missing_close) {
  if (!at(TokenKind::LParen)) return fail_expected(missing_open);
  if (!advance_token_plain()) return ParseResult::failed();
  ParseResult expression = parse_expression();
  if (!expression.is_ok()) return ParseResult::failed();
  if (!at(TokenKind::RParen)) return fail_expected(missing_close);
  if (!advance_token_plain()) return ParseResult::failed();
  return expression;
}

// 'if' '(' Expression ')' Statement ['else' Statement]
ParseResult Parser::parse_if_statement() {
  uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  ParseResult test = parse_parenthesized_expression(ParserText::ExpectedParenAfterIf,
                                                    ParserText::ExpectedParenAfterIfCondition);
  if (!test.is_ok()) return ParseResult::failed();
  ParseResult consequent = sub_statement(StatementContext::SingleStatement);
  if (!consequent.is_ok()) return ParseResult::failed();
  NodeId alternate = NO_NODE;
  uint32_t end = node_span(consequent.node).end;
  if (at(TokenKind::Else)) {
    if (!bump_token()) return ParseResult::failed();
    ParseResult alt = sub_statement(StatementContext::SingleStatement);
    if (!alt.is_ok()) return ParseResult::failed();
    alternate = alt.node;
    end = node_span(alternate).end;
  }
  return ParseResult::ok(push_node(Span{start, end}, node::IfStatement{test.node, consequent.node, alternate}));
}

// 'while' '(' Expression ')' Statement
ParseResult Parser::parse_while_statement() {
  uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  ParseResult test = parse_parenthesized_expression(ParserText::ExpectedParenAfterWhile,
                                                    ParserText::ExpectedParenAfterWhileCondition);
  if (!test.is_ok()) return ParseResult::failed();
  ParseResult body = parse_sub_statement(StatementContext::SingleStatement);
  if (!body.is_ok()) return ParseResult::failed();
  return ParseResult::ok(
      push_node(Span{start, node_span(body.node).end}, node::WhileStatement{test.node, body.node}));
}

// 'do' Statement 'while' '(' Expression ')' [';']
ParseResult Parser::parse_do_while_statement() {
  uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  ParseResult body = parse_sub_statement(StatementContext::SingleStatement);
  if (!body.is_ok()) return ParseResult::failed();
  if (!at(TokenKind::While)) return fail_expected(ParserText::ExpectedWhileAfterDoBody);
  if (!bump_token()) return ParseResult::failed();
  ParseResult test = parse_parenthesized_expression(ParserText::ExpectedParenAfterWhile,
                                                    ParserText::ExpectedParenAfterWhileCondition);
  if (!test.is_ok()) return ParseResult::failed();
  if (at(TokenKind::Semicolon) && !advance_token_plain()) return ParseResult::failed();
  return ParseResult::ok(
      push_node(Span{start, lexer.prev_token_end}, node::DoWhileStatement{body.node, test.node}));
}

// 'break' [no line break] [Label] terminator (and 'continue' alike)
ParseResult Parser::parse_break_or_continue(bool is_break) {
  uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  NodeId label = NO_NODE;
  if (!token.line_break_before() && token.is_identifier_name()) {
    ParseResult l = parse_label_identifier();
    if (!l.is_ok()) return ParseResult::failed();
    label = l.node;
  }
  uint32_t end = parse_statement_terminator();
  if (end == NO_OFFSET) return ParseResult::failed();
  if (is_break) return ParseResult::ok(push_node(Span{start, end}, node::BreakStatement{label}));
  return ParseResult::ok(push_node(Span{start, end}, node::ContinueStatement{label}));
}

ParseResult Parser::parse_label_identifier() {
  const Token t = token_fields();
  if (t.token_word() != IDENTIFIER_WORD) {
    check_identifier_role(t, IdentifierRole::Label);
    if (!t.is_identifier_name()) return ParseResult::failed();
  }
  if (!advance_token_plain()) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{t.start, t.end}, node::LabelIdentifier{identifier_string_ref(t)}));
}

namespace {

// The tokens after which a 'return' on the same line has no argument: one
// table load and branch instead of a compare and branch for each.
constexpr std::array<bool, 256> kEndsReturn = [] {
  std::array<bool, 256> t{};
  t[uint8_t(TokenKind::Eof)] = t[uint8_t(TokenKind::RBrace)] = t[uint8_t(TokenKind::Semicolon)] = true;
  return t;
}();

}  // namespace

// 'return' [no line break] [Expression] terminator
ParseResult Parser::parse_return_statement() {
  uint32_t start = token.start;
  uint32_t keyword_end = token.end;
  if (!bump_token()) return ParseResult::failed();
  // Tested before the report's call, so that the test takes the scan's word
  // from its register instead of loading it back after the call's merge.
  const bool has_argument = !token.line_break_before() && !kEndsReturn[uint8_t(token.kind())];
  if (!(grammar_flags & GrammarFlags::RETURN)) [[unlikely]]
    report_outside_function(0, start, keyword_end);
  NodeId argument = NO_NODE;
  if (has_argument) {
    ParseResult arg = parse_expression();
    if (!arg.is_ok()) return ParseResult::failed();
    argument = arg.node;
  }
  return push_terminated_statement(start, node::ReturnStatement{argument});
}

// 'throw' Expression terminator
ParseResult Parser::parse_throw_statement() {
  uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  if (token.line_break_before()) push_error(token.start, token.end, ParserText::IllegalNewlineAfterThrow);
  ParseResult arg = parse_expression();
  if (!arg.is_ok()) return ParseResult::failed();
  uint32_t end = parse_statement_terminator();
  if (end == NO_OFFSET) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{start, end}, node::ThrowStatement{arg.node}));
}

// 'with' '(' Expression ')' Statement
ParseResult Parser::parse_with_statement() {
  uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  ParseResult object = parse_parenthesized_expression(ParserText::ExpectedParenAfterWith,
                                                      ParserText::ExpectedParenAfterWithExpression);
  if (!object.is_ok()) return ParseResult::failed();
  ParseResult body = parse_sub_statement(StatementContext::SingleStatement);
  if (!body.is_ok()) return ParseResult::failed();
  return ParseResult::ok(
      push_node(Span{start, node_span(body.node).end}, node::WithStatement{object.node, body.node}));
}

ParseResult Parser::parse_debugger_statement() {
  uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  uint32_t end = parse_statement_terminator();
  if (end == NO_OFFSET) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{start, end}, node::DebuggerStatement{}));
}

// ---- Starts that may be a declaration or an expression -------------------------------

ParseResult Parser::parse_async_statement() {
  Token next = peek_token();
  if (next.word == 0) return ParseResult::failed();
  if (next.is(TokenKind::Function) && !next.line_break_before()) {
    uint32_t start = token.start;
    if (!bump_token()) return ParseResult::failed();
    FunctionFlags flags;
    flags.is_async = true;
    FunctionResult f = parse_function(flags, start);
    if (f.result == FunctionParseResult::Failed) return ParseResult::failed();
    return ParseResult::ok(f.node);
  }
  return parse_expression_or_labeled_statement();
}

uint32_t Parser::peek_using_identifier() {
  Token next = peek_token();
  if (next.word == 0) return 2;
  if (next.line_break_before()) return 1;
  if (!next.is(TokenKind::LBrace) && !next.is_identifier_like()) return 1;
  return 0;
}

void Parser::check_await_using_context(uint32_t start, uint32_t end) {
  if (!(grammar_flags & GrammarFlags::AWAIT)) {
    push_error(start, end, ParserText::AwaitUsingContext);
    return;
  }
  if (goal_flags & GoalFlags::TRACK_TOP_LEVEL_AWAIT) record_module_syntax();
}

ParseResult Parser::parse_await_statement() {
  Token next = peek_token();
  if (next.word == 0) return ParseResult::failed();
  if (!next.is(TokenKind::Using) || next.line_break_before()) return parse_expression_or_labeled_statement();
  Token await_token = token_fields();
  if (!bump_token()) return ParseResult::failed();
  uint32_t answer = peek_using_identifier();
  if (answer == 2) return ParseResult::failed();
  check_await_using_context(await_token.start, await_token.end);
  if (answer == 1) {
    ParseResult await_expr = parse_await_expression(await_token.start);
    if (!await_expr.is_ok()) return ParseResult::failed();
    ParseResult expr = continue_expression_chain(await_expr.node, 1);
    if (!expr.is_ok()) return ParseResult::failed();
    return finish_expression_statement(await_token.start, expr.node);
  }
  if (!bump_token()) return ParseResult::failed();
  return parse_variable_declaration(VariableKind::AwaitUsing, false, await_token.start);
}

ParseResult Parser::parse_using_statement() {
  uint32_t answer = peek_using_identifier();
  if (answer == 2) return ParseResult::failed();
  if (answer == 1) return parse_expression_or_labeled_statement();
  uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  return parse_variable_declaration(VariableKind::Using, false, start);
}

ParseResult Parser::parse_let_statement() {
  const uint32_t start = token.start;
  auto declaration_follows = [&](const Token& next) {
    return next.is(TokenKind::LBracket) ||
           (!in_single_statement_context() && (next.is(TokenKind::LBrace) || next.is_identifier_like()));
  };
  // Nearly always a declaration: advance on the fast scan and step back for
  // `let` as a name, instead of scanning the next token twice (a lookahead,
  // then the advance). The dispatcher sends no escaped `let` here.
  const LexerSnapshot before = lexer_snapshot(lexer, token_fields());
  if (try_bump_token_fast()) {
    if (declaration_follows(token)) return parse_variable_declaration(VariableKind::Let, false, start);
    lexer_restore(lexer, token, before);
    return parse_expression_or_labeled_statement();
  }
  Token next = peek_token();
  if (next.word == 0) return ParseResult::failed();
  if (!declaration_follows(next)) return parse_expression_or_labeled_statement();
  if (!bump_token()) return ParseResult::failed();
  return parse_variable_declaration(VariableKind::Let, false, start);
}

// ---- switch ------------------------------------------------------------------------------

// 'switch' '(' Expression ')' '{' {('case' Expression | 'default') ':' StatementListItem*} '}'
ParseResult Parser::parse_switch_statement() {
  uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  ParseResult discriminant = parse_parenthesized_expression(ParserText::ExpectedParenAfterSwitch,
                                                            ParserText::ExpectedParenAfterSwitchExpression);
  if (!discriminant.is_ok()) return ParseResult::failed();
  if (!at(TokenKind::LBrace)) return fail_expected(ParserText::ExpectedSwitchBodyOpen);
  if (!advance_token_plain()) return ParseResult::failed();

  ScratchMark clauses(list_scratch);
  while (at(TokenKind::Case) || at(TokenKind::Default)) {
    uint32_t clause_start = token.start;
    NodeId test = NO_NODE;
    if (at(TokenKind::Case)) {
      if (!bump_token()) return ParseResult::failed();
      ParseResult t = parse_expression();
      if (!t.is_ok()) return ParseResult::failed();
      test = t.node;
    } else if (!bump_token()) {
      return ParseResult::failed();
    }
    if (!at(TokenKind::Colon)) return fail_expected(ParserText::ExpectedColonAfterCase);
    uint32_t clause_end = token.end;
    if (!advance_token_plain()) return ParseResult::failed();
    ListRange consequent;
    {
      ScratchMark body(element_scratch);
      SavedValue<StatementContext> list(statement_context, StatementContext::StatementList);
      while (!at(TokenKind::Eof) && !at(TokenKind::Case) && !at(TokenKind::Default) && !at(TokenKind::RBrace)) {
        ParseResult s = dispatch_statement();
        if (!s.is_ok()) return ParseResult::failed();
        if (node_kind(s.node) == NodeKind::VariableDeclaration &&
            is_disposable_kind(VariableKind(node_get<node::VariableDeclaration>(s.node).kind))) {
          Span span = node_span(s.node);
          push_error(span.start, span.end, ParserText::UsingInBareCase, ParserText::WrapInBlockHelp);
        }
        element_scratch.push_back(s.node);
        clause_end = node_span(s.node).end;
      }
      consequent = move_scratch_to_extra_data(element_scratch, body.mark());
    }
    list_scratch.push_back(push_node(Span{clause_start, clause_end}, node::SwitchCase{consequent, test}));
  }
  ListRange cases = move_scratch_to_extra_data(list_scratch, clauses.mark());
  if (!at(TokenKind::RBrace)) return fail_expected(ParserText::ExpectedSwitchBodyClose);
  uint32_t end = token.end;
  if (!advance_token_plain()) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{start, end}, node::SwitchStatement{cases, discriminant.node}));
}

// ---- try ---------------------------------------------------------------------------------

// 'try' Block [Catch] ['finally' Block];  Catch = 'catch' ['(' Binding [':' Type] ')'] Block
ParseResult Parser::parse_try_statement() {
  uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  ParseResult block = parse_block_statement();
  if (!block.is_ok()) return ParseResult::failed();
  NodeId handler = NO_NODE;
  if (at(TokenKind::Catch)) {
    uint32_t catch_start = token.start;
    if (!bump_token()) return ParseResult::failed();
    NodeId param = NO_NODE;
    NodeId annotation = NO_NODE;
    if (at(TokenKind::LParen)) {
      if (!advance_token_plain()) return ParseResult::failed();
      ParseResult binding = token.is_identifier_name() ? parse_binding_identifier() : parse_binding_pattern();
      if (!binding.is_ok()) return ParseResult::failed();
      param = binding.node;
      if (is_ts() && at(TokenKind::Colon)) {
        ParseResult type = parse_ts_type_annotation();
        if (!type.is_ok()) return ParseResult::failed();
        annotation = type.node;
      }
      if (!at(TokenKind::RParen)) return fail_expected(ParserText::ExpectedParenAfterCatchParameter);
      if (!advance_token_plain()) return ParseResult::failed();
    }
    ParseResult body = parse_block_statement();
    if (!body.is_ok()) return ParseResult::failed();
    handler = push_node(Span{catch_start, node_span(body.node).end}, node::CatchClause{param, annotation, body.node});
    if (!at(TokenKind::Finally))
      return ParseResult::ok(
          push_node(Span{start, node_span(handler).end}, node::TryStatement{block.node, handler, NO_NODE}));
  } else if (!at(TokenKind::Finally)) {
    push_error(token.start, token.end, ParserText::TryNeedsCatchOrFinally);
    return ParseResult::ok(
        push_node(Span{start, node_span(block.node).end}, node::TryStatement{block.node, NO_NODE, NO_NODE}));
  }
  if (!bump_token()) return ParseResult::failed();
  ParseResult finalizer = parse_block_statement();
  if (!finalizer.is_ok()) return ParseResult::failed();
  return ParseResult::ok(
      push_node(Span{start, node_span(finalizer.node).end}, node::TryStatement{block.node, handler, finalizer.node}));
}

// ---- Expression and labelled statements ----------------------------------------------

// The expression statement's road holds only the expression's id and start
// across its calls (this frame saved six registers when the label's road and
// the other statement ends were written here).
ParseResult Parser::parse_expression_or_labeled_statement() {
  const ParseResult expr = parse_expression();
  if (!expr.is_ok()) return ParseResult::failed();
  if (at(TokenKind::Colon)) [[unlikely]]
    return parse_labeled_statement_rest(expr.node);
  return finish_expression_statement(node_start(expr.node), expr.node);
}

// After an expression and ':': a label when the expression is a name.
ParseResult Parser::parse_labeled_statement_rest(NodeId expression) {
  const Span span = node_span(expression);
  if (node_kind(expression) == NodeKind::IdentifierReference) {
    StringRef name = node_get<node::IdentifierReference>(expression).name;
    NodeId label = push_node(span, node::LabelIdentifier{name});
    if (!bump_token()) return ParseResult::failed();
    ParseResult body = parse_sub_statement(StatementContext::LabeledBody);
    if (!body.is_ok()) return ParseResult::failed();
    return ParseResult::ok(
        push_node(Span{span.start, node_span(body.node).end}, node::LabeledStatement{label, body.node}));
  }
  return finish_expression_statement(span.start, expression);
}

}  // namespace ecma
