// The program: its item loop, the evidence that decides an unambiguous
// source type, the script re-parse, the choice between the attempts, and the
// finish step that turns a parser into the Ast.
//
// The evidence is a small state machine that only moves forward (undecided ->
// a recorded return/new.target -> module syntax), so one module attempt tells
// whether its result stands, can be relabelled, or needs a second attempt as
// a script; that choice is made here once, for the driver and every other
// caller. The finish step works in place: parenthesis wrappers are
// overwritten by copies of their inner node, so no parent is rewritten.
#include <algorithm>

#include "ecma_parser/parser/parser.h"

namespace ecma {

// ---- Program -------------------------------------------------------------------------

ProgramParts parse_program(Parser& p) { return p.parse_program_items(); }

ProgramParts Parser::parse_program_items() {
  bool module_items = source_type == SourceType::Module || source_type == SourceType::Unambiguous;
  SavedValue<StatementContext> saved_context(
      statement_context, module_items ? StatementContext::ModuleItemList : StatementContext::StatementList);
  ProgramParts parts{};
  {
    ScratchMark mark(statement_scratch);
    uint32_t directives_end = mark.mark();
    bool prologue = true;
    bool ok = true;
    while (!at(TokenKind::Eof)) {
      NodeId item;
      lookahead_error.code = LEX_OK;
      if (prologue && at(TokenKind::StringLiteral)) {
        uint32_t diagnostics_mark = uint32_t(diagnostics.size());
        auto [result, node] = parse_directive_candidate();
        if (result == ListItemResult::Failed) {
          explain_silent_failure(diagnostics_mark);
          ok = false;
          break;
        }
        if (result == ListItemResult::Directive) {
          statement_scratch.push_back(node);
          directives_end = uint32_t(statement_scratch.size());
          continue;
        }
        item = node;
      } else {
        SavedValue<StatementContext> around(statement_context);
        uint32_t diagnostics_mark = uint32_t(diagnostics.size());
        ParseResult r = parse_statement();
        if (!r.is_ok()) {
          explain_silent_failure(diagnostics_mark);
          ok = false;
          break;
        }
        item = r.node;
        if (is_module_statement(item, ast)) record_module_syntax();
      }
      if (undo_log_length() != 0) settle_cover_state();
      statement_scratch.push_back(item);
      prologue = false;
    }
    if (ok) {
      ListRange directives = move_scratch_to_extra_data(statement_scratch, mark.mark());
      directives.end = directives.start + (directives_end - mark.mark());
      parts = ProgramParts{1, directives.start, directives.end, directives.end, ast.extra_data.len};
    }
  }
  settle_cover_state();
  return parts;
}

// A lexer error met during a lookahead reports nothing at the time: the
// construct that looked ahead fails silently. When nothing was pushed after
// the latest such error, that error is what stopped the item and it is pushed
// now; an item that failed with no diagnostic at all and no such error gets
// "Invalid statement" at the current token. So a fatal stop is always
// explained.
void Parser::explain_silent_failure(uint32_t diagnostics_mark) {
  uint32_t count = uint32_t(diagnostics.size());
  if (lookahead_error.code != LEX_OK && count <= lookahead_error.diagnostics_len) {
    LexError e = lookahead_error.code;
    push_diagnostic(DiagnosticClass::Syntax,
                    make_diagnostic(lookahead_error.start, lookahead_error.end,
                                    DiagnosticText::static_text(lex_error_message(e)),
                                    DiagnosticExtras::with_help(lex_error_help(e))));
    return;
  }
  if (count == diagnostics_mark) push_error(token.start, token.end, ParserText::InvalidStatement);
}

bool Parser::is_module_statement(NodeId node, const Ast& ast) {
  switch (ast.nodes.kind(node)) {
    case NodeKind::ImportDeclaration:
    case NodeKind::ExportNamedDeclaration:
    case NodeKind::ExportDefaultDeclaration:
    case NodeKind::ExportAllDeclaration:
    case NodeKind::TsExportAssignment:
      return true;
    case NodeKind::TsImportEqualsDeclaration: {
      NodeId ref = ast.nodes.get<node::TsImportEqualsDeclaration>(node).module_reference;
      return ref != NO_NODE && ast.nodes.kind(ref) == NodeKind::TsExternalModuleReference;
    }
    default:
      return false;
  }
}

// ---- Evidence ---------------------------------------------------------------------------

void Parser::push_recorded_evidence_error(EvidenceState state, uint32_t start, uint32_t end) {
  if (state == EvidenceState::ReturnSeen)
    push_early_error(start, end, ParserText::ReturnOutsideFunction, ParserText::ReturnOutsideFunctionHelp);
  else
    push_early_error(start, end, ParserText::NewTargetOutsideFunction);
}

void Parser::record_module_syntax() {
  SourceTypeEvidence& ev = source_type_evidence;
  switch (ev.state) {
    case EvidenceState::ReturnSeen:
    case EvidenceState::NewTargetSeen:
      push_recorded_evidence_error(ev.state, ev.start, ev.end);
      ev.state = EvidenceState::ModuleSyntaxSeen;
      break;
    case EvidenceState::Undecided:
      ev.state = EvidenceState::ModuleSyntaxSeen;
      break;
    case EvidenceState::NotTracked:
    case EvidenceState::ModuleSyntaxSeen:
      break;
  }
}

void Parser::report_outside_function(uint32_t which, uint32_t start, uint32_t end) {
  EvidenceState recorded = which == 0 ? EvidenceState::ReturnSeen : EvidenceState::NewTargetSeen;
  if (goal_flags & GoalFlags::DEFER_COMMONJS_EVIDENCE) {
    SourceTypeEvidence& ev = source_type_evidence;
    switch (ev.state) {
      case EvidenceState::Undecided:
        ev.state = recorded;
        ev.start = start;
        ev.end = end;
        return;
      case EvidenceState::ReturnSeen:
      case EvidenceState::NewTargetSeen:
        return;
      case EvidenceState::NotTracked:
      case EvidenceState::ModuleSyntaxSeen:
        push_recorded_evidence_error(recorded, start, end);
        return;
    }
    return;
  }
  if (which == 0)
    push_error(start, end, ParserText::ReturnOutsideFunction, ParserText::ReturnOutsideFunctionHelp);
  else
    push_early_error(start, end, ParserText::NewTargetOutsideFunction);
}

bool Parser::await_operand_is_ambiguous() const {
  const Token& t = token;
  if (t.line_break_before()) return true;
  switch (t.kind()) {
    case TokenKind::NoSubstitutionTemplate:
    case TokenKind::TemplateHead:
    case TokenKind::LParen:
    case TokenKind::LBracket:
    case TokenKind::Lt:
    case TokenKind::Slash:
    case TokenKind::SlashEq:
    case TokenKind::Bang:
    case TokenKind::Plus:
    case TokenKind::Minus:
      return true;
    case TokenKind::Instanceof:
    case TokenKind::Of:
      return !t.has_escape();
    case TokenKind::In:
      return !t.has_escape() && (grammar_flags & GrammarFlags::IN);
    case TokenKind::As:
    case TokenKind::Satisfies:
      return !t.has_escape() && is_ts();
    case TokenKind::RegExpLiteral:
      fatal("internal error: entered unreachable code: regular expressions are initially scanned as '/' or '/='");
    default:
      return false;
  }
}

SourceTypeEvidence Parser::note_top_level_await(bool ambiguous) {
  SourceTypeEvidence& ev = source_type_evidence;
  SourceTypeEvidence result{EvidenceState::NotTracked, 0, 0, 0};
  if (ambiguous) {
    ev.flags |= SourceTypeEvidence::AMBIGUOUS_TOP_LEVEL_AWAIT;
    return result;
  }
  switch (ev.state) {
    case EvidenceState::ReturnSeen:
    case EvidenceState::NewTargetSeen:
      result = SourceTypeEvidence{ev.state, ev.start, ev.end, 0};
      ev.state = EvidenceState::ModuleSyntaxSeen;
      break;
    case EvidenceState::Undecided:
      ev.state = EvidenceState::ModuleSyntaxSeen;
      break;
    default:
      break;
  }
  return result;
}

// ---- Script re-parse ----------------------------------------------------------------------

void relabel_attempt(Parser& p, SourceType st) {
  p.source_type = st;
  p.ast.source_type = st;
}

ScriptAttempt reparse_as_script(const Parser& module_attempt) {
  ParserConfig config{uint32_t(module_attempt.preserve_parens) | (uint32_t(module_attempt.collect_comments) << 8) |
                      (uint32_t(SourceType::Unambiguous) << 16) | (uint32_t(module_attempt.lang) << 24)};
  ScriptAttempt attempt{new_parser(*module_attempt.ast.arena, module_attempt.lexer.source, module_attempt.lexer.len,
                                   config),
                        ProgramParts{}};
  Parser& p = attempt.parser;
  reserve_for_source(p);
  prime_parser(p);
  relabel_attempt(p, SourceType::Script);
  p.grammar_flags = GrammarFlags::IN;
  p.goal_flags = p.lang == Lang::Dts ? 0 : GoalFlags::DEFER_COMMONJS_EVIDENCE;
  attempt.program = parse_program(p);
  return attempt;
}

// ---- Source type decision ---------------------------------------------------------------

namespace {

bool has_syntax_error(const Parser& p) { return !p.only_early_diagnostics_since(0); }

SourceType script_label(const Parser& p) {
  EvidenceState s = p.source_type_evidence.state;
  return s == EvidenceState::ReturnSeen || s == EvidenceState::NewTargetSeen ? SourceType::CommonJs
                                                                             : SourceType::Script;
}

}  // namespace

ChosenAttempt parse_for_source_type(Parser& primed) {
  switch (primed.source_type) {
    case SourceType::Module:
    case SourceType::Script:
    case SourceType::CommonJs: {
      set_parser_goal(primed, primed.source_type == SourceType::Module   ? ParseGoal::Module
                              : primed.source_type == SourceType::Script ? ParseGoal::Script
                                                                         : ParseGoal::CommonJs);
      ProgramParts parts = parse_program(primed);
      return ChosenAttempt{primed, parts, KeptAttempt::Fixed};
    }
    case SourceType::Unambiguous:
      break;
  }

  // The primed parser itself becomes the module attempt: nothing else needs
  // it, so there is nothing to copy.
  Parser& module_attempt = primed;
  set_parser_goal(module_attempt, ParseGoal::UnambiguousModule);
  ProgramParts module_parts = parse_program(module_attempt);
  const SourceTypeEvidence& evidence = module_attempt.source_type_evidence;
  if (evidence.state == EvidenceState::ModuleSyntaxSeen) {
    relabel_attempt(module_attempt, SourceType::Module);
    return ChosenAttempt{module_attempt, module_parts, KeptAttempt::ModuleAttempt};
  }
  if (!(evidence.flags & SourceTypeEvidence::AMBIGUOUS_TOP_LEVEL_AWAIT) && !has_syntax_error(module_attempt)) {
    relabel_attempt(module_attempt, script_label(module_attempt));
    return ChosenAttempt{module_attempt, module_parts, KeptAttempt::ModuleAttempt};
  }
  ScriptAttempt script = reparse_as_script(module_attempt);
  if (!script.program.ok || has_syntax_error(script.parser) ||
      script.parser.source_type_evidence.state == EvidenceState::ModuleSyntaxSeen) {
    relabel_attempt(module_attempt, SourceType::Module);
    return ChosenAttempt{module_attempt, module_parts, KeptAttempt::ModuleAttempt};
  }
  relabel_attempt(script.parser, script_label(script.parser));
  // The module attempt is dropped: the re-parse takes its place.
  primed = std::move(script.parser);
  return ChosenAttempt{primed, script.program, KeptAttempt::ScriptReparse};
}

// ---- Finish step ------------------------------------------------------------------------------

namespace {

// Moves the comments that attached to the parentheses of a removed wrapper
// [s, e] onto its inner node [inner_s, inner_e]. `cursor` carries the forward
// search position from one wrapper to the next (wrappers come in the order of
// their closing parentheses).
void reanchor_comments(ArenaVec<Comment>& comments, Span wrapper, Span inner, uint32_t& cursor) {
  uint32_t n = comments.len;
  // Leading side: comments that end at or before the '(' and were anchored
  // to it.
  const Comment* first_after =
      std::partition_point(comments.begin(), comments.end(), [&](const Comment& c) { return c.end <= wrapper.start; });
  uint32_t floor = 0;
  for (uint32_t i = uint32_t(first_after - comments.begin()); i-- > 0;) {
    Comment& c = comments[i];
    if (c.end <= floor) break;
    if (!c.trailing) {
      if (c.anchor != wrapper.start) break;
      c.anchor = inner.start;
    } else {
      if (c.anchor >= wrapper.start) break;
      floor = std::max(floor, c.anchor);
    }
  }
  // Trailing side: comments after the ')' that trailed it.
  while (cursor < n && comments[cursor].start < wrapper.end) ++cursor;
  uint32_t ceiling = 0xFFFFFFFFu;
  for (uint32_t i = cursor; i < n; ++i) {
    Comment& c = comments[i];
    if (c.start >= ceiling) break;
    if (!c.trailing) {
      ceiling = std::min(ceiling, c.anchor);
    } else {
      if (c.anchor != wrapper.end) break;
      c.anchor = inner.end;
    }
  }
}

void remove_parentheses(NodeStore& nodes, ArenaVec<Comment>& comments) {
  uint32_t cursor = 0;
  uint32_t count = nodes.len;
  for (NodeId id = 0; id < count; ++id) {
    NodeKind k = nodes.kind_unchecked(id);
    if (k != NodeKind::ParenthesizedExpression && k != NodeKind::TsParenthesizedType) continue;
    auto inner_of = [&](NodeId w) {
      return k == NodeKind::ParenthesizedExpression ? nodes.get_unchecked<node::ParenthesizedExpression>(w).expression
                                                    : nodes.get_unchecked<node::TsParenthesizedType>(w).type;
    };
    NodeId inner = inner_of(id);
    while (nodes.kind(inner) == k) inner = inner_of(inner);
    if (comments.len != 0) reanchor_comments(comments, nodes.span_unchecked(id), nodes.span_unchecked(inner), cursor);
    nodes.copy_node(id, inner);
  }
}

}  // namespace

ParseOutput finish_parse(Parser&& p, const ProgramParts& program) {
  if (p.source_type == SourceType::Module) {
    const SourceTypeEvidence& ev = p.source_type_evidence;
    if (ev.state == EvidenceState::ReturnSeen || ev.state == EvidenceState::NewTargetSeen)
      p.push_recorded_evidence_error(ev.state, ev.start, ev.end);
    for (const Span& s : p.lexer.legacy_comment_spans) p.push_error(s.start, s.end, ParserText::LegacyCommentInModule);
  }

  ParseOutput out{HeapVec<Diagnostic>(), std::move(p.ast)};
  // (Most parses have none: no allocation for them.)
  if (!p.diagnostics.empty()) out.diagnostics.reserve(p.diagnostics.size() + 1);
  for (ParserDiagnostic& d : p.diagnostics) out.diagnostics.push_back(std::move(d.diagnostic));
  p.diagnostics.clear();
  std::stable_sort(out.diagnostics.begin(), out.diagnostics.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.start < b.start; });

  ProgramParts parts = program;
  if (!parts.ok) {
    parts = ProgramParts{};
    if (out.diagnostics.empty())
      push_diagnostic_static(out.diagnostics, p.token.start, p.token.end, parser_text(ParserText::InvalidStatement));
  }

  Ast& ast = out.ast;
  NodeId hashbang = NO_NODE;
  if (p.lexer.hashbang_present) {
    uint32_t c = p.lexer.hashbang_start + p.lexer.hashbang_len;
    hashbang = ast.nodes.push(Span{0, c}, node::Hashbang{StringRef{p.lexer.hashbang_start, c}});
  }
  ExtraDataIndex block =
      node::ProgramBlock{ListRange{parts.statements_start, parts.statements_end}}.push(ast.extra_data);
  ast.root = ast.nodes.push(Span{0, p.token.end},
                            node::Program{ListRange{parts.directives_start, parts.directives_end}, hashbang, block});

  if (!(p.preserve_parens & 1)) remove_parentheses(ast.nodes, p.lexer.comments);
  if (p.collect_comments & 1) ast.comments = p.lexer.comments;
  return out;
}

}  // namespace ecma
