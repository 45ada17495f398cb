// Speculation for TypeScript: the memos that keep it linear, the token-level
// prescan of '<', speculative type arguments (after an expression, and
// inside a type while an outer speculation runs), and the function-type
// lookahead.
//
// Every speculative reading goes through one Checkpoint and either keeps its
// result or rewinds exactly. What a failed reading learned survives the
// rewind in tables keyed by position and context, so a '<' is tried at most
// once per context whatever the outer rewinds do. Nested type arguments inside
// a speculation are parsed with an explicit frame stack rather than by
// recursion, so that `a<b<c<...` of any depth costs no native stack.
#include <algorithm>
#include <array>

#include "ecma_parser/lexer/keywords.h"
#include "ecma_parser/parser/parser_impl.h"

namespace ecma {

using K = TokenKind;

namespace {

// Tokens after the '>' of type arguments that read as the start of an
// expression operand (reject on the same line, commit after a line break).
constexpr std::array<bool, 256> EXPRESSION_START_AFTER_TYPE_ARGUMENTS = [] {
  // The array starts all false, so a kind missing from the list below does not count as an operand
  // start.
  std::array<bool, 256> t{};
  for (TokenKind k : {K::DotDotDot, K::At, K::PlusPlus, K::MinusMinus, K::LBracket, K::Tilde, K::Bang, K::True,
                      K::False, K::Null, K::Function, K::Class, K::Super, K::Import, K::New, K::This, K::Typeof,
                      K::Delete, K::Void, K::StringLiteral, K::RegExpLiteral, K::DecimalLiteral, K::HexLiteral,
                      K::OctalLiteral, K::BinaryLiteral, K::BigIntLiteral, K::LBrace, K::Identifier, K::PrivateName})
    t[uint8_t(k)] = true;
  return t;
}();

// 0 commit, 1 reject.
bool rejects_type_arguments_before(const Token& t) {
  // These kinds are settled before the table and the line-break test. A '+' after `a<b>` rejects
  // even on the next line, while `as` and `satisfies` commit even on the same line, where the
  // identifier-like test below could otherwise reject them.
  switch (t.kind()) {
    case K::Lt: case K::Gt: case K::Plus: case K::Minus: return true;
    case K::As: case K::Satisfies: return false;
    default: break;
  }
  const bool starts_operand = EXPRESSION_START_AFTER_TYPE_ARGUMENTS[uint8_t(t.word)] || t.is_identifier_like();
  // In `a<b>c` the name c sits on the same line, so the type arguments are rejected. With c on the
  // next line they stand and c starts something new.
  return starts_operand && !t.line_break_before();
}

// The lexer may join a closing '>' to what follows, so a list can end on a longer token: `A<B<C>>`
// ends on '>>'.
bool is_gt_form(const Token& t) {
  switch (t.kind()) {
    case K::Gt: case K::GtEq: case K::GtGt: case K::GtGtGt: case K::GtGtEq: case K::GtGtGtEq: return true;
    default: return false;
  }
}

}  // namespace

// ---- Keys and memos ---------------------------------------------------------------------------

uint8_t Parser::speculation_mode_byte() const {
  // The evidence state takes the two low bits and the await flag is shifted above them, so the two
  // cannot collide. The byte is part of the memo keys, which keeps a failure learned in one state
  // from answering for another.
  const SourceTypeEvidence& ev = source_type_evidence;
  uint8_t code;
  switch (ev.state) {
    case EvidenceState::NotTracked: code = 0; break;
    case EvidenceState::Undecided: code = 1; break;
    case EvidenceState::ModuleSyntaxSeen: code = 3; break;
    default: code = 2; break;  // ReturnSeen, NewTargetSeen
  }
  return uint8_t(code | ((ev.flags & SourceTypeEvidence::AMBIGUOUS_TOP_LEVEL_AWAIT) << 2));
}

// The key joins the current token's start with the parser state in force there. Take it before
// consuming the '<', because both the position and the flags may differ afterwards.
Parser::SpeculationMemoKey Parser::speculation_memo_key() const {
  // Built by words: the key is returned in two registers loaded from it.
  static_assert(offsetof(SpeculationMemoKey, grammar) == 4 && offsetof(SpeculationMemoKey, context) == 5 &&
                offsetof(SpeculationMemoKey, goal) == 6 && offsetof(SpeculationMemoKey, statement) == 7 &&
                offsetof(SpeculationMemoKey, mode) == 8);
  // Each shift puts a byte at the offset asserted above, counting from 4 on a little-endian
  // target: grammar at 4, context at 5, goal at 6, statement at 7. Reordering the struct means
  // changing these shifts too.
  const uint32_t flags = uint32_t(grammar_flags) | uint32_t(context_flags) << 8 | uint32_t(goal_flags) << 16 |
                         uint32_t(uint8_t(statement_context)) << 24;
  return record_by_words<SpeculationMemoKey>(token.start, flags, speculation_mode_byte());
}

// The position comes from the caller but the flags are read from the parser now, so call this
// while the context of the attempt is still in force.
Parser::AttemptKey Parser::attempt_key(uint8_t kind, bool is_async, uint32_t position) const {
  return AttemptKey{kind,          uint8_t(is_async), position, grammar_flags, context_flags, goal_flags,
                    uint8_t(statement_context), speculation_mode_byte()};
}

// Adds the bits to what is already known for the key and returns the bits held before, or 0 for a
// new key.
uint8_t Parser::speculation_memo_record(const SpeculationMemoKey& key, uint8_t bits) {
  // This is one past the furthest start recorded. After a record at 40 it is 41, and a query at 41
  // or later is answered without touching the table.
  speculation_memo_end = std::max(speculation_memo_end, key.start + 1);
  auto [it, inserted] = speculation_memo.try_emplace(key, bits);
  if (inserted) return 0;
  const uint8_t previous = it->second;
  it.value() = uint8_t(previous | bits);
  return previous;
}

bool Parser::speculation_memo_failed(const SpeculationMemoKey& key, uint8_t bits) const {
  if (key.start >= speculation_memo_end) return false;
  const uint8_t* known = speculation_memo.find_value(key);
  // One shared bit is enough, so a caller may pass several failure kinds in one mask.
  return known && (*known & bits) != 0;
}

// Returns true when the nesting limit was hit, which callers must treat as a hard failure and not
// as a reading that merely did not fit.
bool Parser::rewind_keeping_nesting_error(const Checkpoint& cp) {
  rewind_to_checkpoint(cp);
  if (!nesting_overflow.set) return false;
  // An index at or past the list's length means the rewind dropped the diagnostic. If it stood at
  // 5 and the rewind leaves 3 entries, it is pushed again at 3; if it stood at 1 it survived and
  // is not duplicated.
  if (nesting_overflow.diagnostic_index >= diagnostics.size()) {
    nesting_overflow.diagnostic_index = uint32_t(diagnostics.size());
    push_error(nesting_overflow.start, nesting_overflow.end, ParserText::NestingTooDeep);
  }
  return true;
}

// ---- Prescan ----------------------------------------------------------------------------------

bool Parser::prescan_type_arguments() {
  // Matches angles and brackets over raw tokens, without parsing. A true answer means only that a
  // full parse is worth trying. Each '<' settled on the way goes into the yes or no set, so a
  // later call at a nested one returns at once.
  const uint32_t start = token.start;
  if (type_argument_no_positions.contains(start)) return false;
  if (type_argument_yes_positions.contains(start)) return true;
  LexerLookahead la = lookahead();
  // `pending` holds the starts of '<' still open, outermost first. `brackets` holds the open
  // brackets, each with the length `pending` had when it opened. Both are members reused between
  // calls, hence the clearing.
  HeapVec<uint32_t>& pending = prescan_pending;
  HeapVec<PrescanBracket>& brackets = prescan_brackets;
  pending.clear();
  brackets.clear();
  pending.push_back(start);
  // A '<<' stands for two opening angles, and the second gets a position of its own one byte
  // further on.
  if (at(K::LtLt)) pending.push_back(start + 1);
  // Gives one verdict to the pending entries from this index up and then removes them, so an entry
  // is settled once.
  auto classify_from = [&](size_t from, bool yes) {
    for (size_t i = from; i < pending.size(); ++i)
      (yes ? type_argument_yes_positions : type_argument_no_positions).insert(pending[i]);
    pending.resize(from);
  };
  // Entries below the floor were opened outside the current bracket, and a '>' inside it cannot
  // close them.
  auto floor = [&]() -> size_t { return brackets.empty() ? 0 : brackets.back().pending_len; };
  for (;;) {
    // A scan failure proves nothing about the angles, so the answer is yes and the real parse
    // decides.
    if (!la.scan()) {
      classify_from(0, true);
      return true;
    }
    const Token t = la.peek;
    switch (t.kind()) {
      case K::LParen: brackets.push_back({K::RParen, uint32_t(pending.size())}); break;
      case K::LBracket: brackets.push_back({K::RBracket, uint32_t(pending.size())}); break;
      case K::LBrace: brackets.push_back({K::RBrace, uint32_t(pending.size())}); break;
      case K::RParen: case K::RBracket: case K::RBrace: {
        // This closer belongs to something around the '<', so the pending angles can no longer be
        // closed.
        if (brackets.empty()) {
          classify_from(0, false);
          return false;
        }
        const PrescanBracket top = brackets.back();
        brackets.pop_back();
        if (top.close != t.kind()) {
          classify_from(0, true);
          return true;
        }
        // Angles opened inside the bracket and still pending at its end are no lists. In
        // `f<(a<b)>` the bracket opened with one entry pending, so ')' marks the second '<' as no
        // and the final '>' marks the first as yes.
        classify_from(top.pending_len, false);
        break;
      }
      case K::Eof: classify_from(0, false); return false;
      case K::Lt: case K::LtLt:
        pending.push_back(t.start);
        if (t.is(K::LtLt)) pending.push_back(t.start + 1);
        // With JSX on, a '<' inside brackets may begin an element, whose text does not follow the
        // ordinary token rules, so the scan stops and leaves it to the parser.
        if (is_jsx() && !brackets.empty()) {
          classify_from(0, true);
          return true;
        }
        break;
      // How to read on from a slash or a template head depends on the grammar around it, which
      // this scan does not track, so it answers yes.
      case K::Slash: case K::SlashEq: case K::TemplateHead: classify_from(0, true); return true;
      case K::Gt: case K::GtEq: case K::GtGt: case K::GtGtEq: case K::GtGtGt: case K::GtGtGtEq: {
        const size_t closing = t.is(K::Gt) || t.is(K::GtEq) ? 1 : t.is(K::GtGt) || t.is(K::GtGtEq) ? 2 : 3;
        const size_t f = floor();
        // Closes at most the angles opened since the innermost bracket. For `a<b<c>>` two are
        // pending and '>>' closes two, which empties the list and ends the scan; surplus '>' are
        // ignored.
        const size_t n = std::min(closing, pending.size() - f);
        classify_from(pending.size() - n, true);
        if (pending.empty()) return true;
        break;
      }
      // Inside brackets a semicolon may separate object type members, so it only drops the angles
      // opened since that bracket. Outside brackets it ends the search.
      case K::Semicolon:
        classify_from(floor(), false);
        if (brackets.empty()) return false;
        break;
      default: break;
    }
  }
}

// ---- Type arguments inside a speculation --------------------------------------------------------

ParseResult Parser::try_type_arguments_in_type() {
  // Taken before parsing moves the token, so that the failure is filed under the '<' where the
  // attempt began.
  const SpeculationMemoKey key = speculation_memo_key();
  if (speculation_memo_failed(key, SpeculationFailure::TYPE_ARGUMENTS_IN_TYPE)) return ParseResult::failed();
  if (prescan_type_arguments()) {
    TypeListResult arguments = parse_ts_type_arguments(TypeArgumentsMode::SpeculativeInType);
    if (arguments.result == 1) fatal("internal error: entered unreachable code");
    if (arguments.result == 0) return ParseResult::ok(arguments.node);
  }
  // The outer speculation's checkpoint decides what stays.
  speculation_memo_record(key, SpeculationFailure::TYPE_ARGUMENTS_IN_TYPE);
  return ParseResult::failed();
}

bool Parser::open_ts_type_arguments_memoized(uint32_t name_start, NodeId name) {
  const SpeculationMemoKey key = speculation_memo_key();
  if (speculation_memo_failed(key, SpeculationFailure::TYPE_ARGUMENTS_IN_TYPE)) return false;
  const uint32_t lt_start = token.start;
  // No frame exists yet if this fails, so the caller's failure path records nothing for this '<'.
  if (!open_ts_angle_list()) return false;
  // The current scratch size becomes the frame's mark: whatever is pushed above it is an argument
  // of this list.
  type_argument_frames.push_back(TypeArgumentFrame{uint32_t(list_scratch.size()), name_start, name, lt_start, key});
  return true;
}

// Result 0 is a finished type, 1 is a bare name that may still open a list of its own, and 2 is a
// failure. `name_start` has meaning only with 1. Stopping after the name is what lets the caller
// push a frame instead of recursing.
Parser::MemoizedArgument Parser::parse_ts_type_argument_memoized() {
  // Every return builds its record by words: the returns share one epilogue.
  const MemoizedArgument failed = record_by_words<MemoizedArgument>(2, NO_NODE, 0);
  uint32_t reference = token.token_word() == IDENTIFIER_WORD ? 1 : ts_word_takes_reference_row();
  if (reference == 2) return failed;
  if (reference == 1) {
    const uint32_t start = token.start;
    ParseResult name = parse_ts_entity_name();
    if (!name.is_ok()) return failed;
    return record_by_words<MemoizedArgument>(1, name.node, start);
  }
  // Everything else is read by the whole type entry: no name follows that
  // could open a list of its own at this level.
  ParseResult type = parse_ts_type();
  if (!type.is_ok()) return failed;
  return record_by_words<MemoizedArgument>(0, type.node, 0);
}

// The explicit-stack parse of nested `A<B<C<...>>>` inside a speculation.
// Frames live on type_argument_frames above `base`; the innermost open frame
// is the top.
ParseResult Parser::parse_ts_type_reference_arguments_memoized(uint32_t name_start, NodeId name) {
  ScratchMark scratch(list_scratch);
  ConditionalTypesBit bit(context_flags, false);
  // Frames below `base` belong to callers still running and must not be touched.
  const size_t base = type_argument_frames.size();
  struct FrameCut {
    HeapVec<TypeArgumentFrame>& frames;
    size_t base;
    // Cuts the frames on every way out. It runs after `fail` has read them to record their keys.
    ~FrameCut() { frames.resize(base); }
  } frame_cut{type_argument_frames, base};
  // When one argument fails, the lists around it cannot complete either, so each open frame's '<'
  // is recorded under its own key.
  auto fail = [&] {
    for (size_t i = base; i < type_argument_frames.size(); ++i)
      speculation_memo_record(type_argument_frames[i].key, SpeculationFailure::TYPE_ARGUMENTS_IN_TYPE);
    return ParseResult::failed();
  };
  if (!open_ts_type_arguments_memoized(name_start, name)) return ParseResult::failed();
  // At the start of an argument (or the closing of an empty list).
  bool at_argument = true;
  for (;;) {
    // A closing angle here means an empty list or a trailing comma, as in `A<B,>`, and goes
    // straight to the closing step. End of file goes there too and leaves the error to the check
    // for the closing angle.
    if (at_argument && !at(K::Eof) && !is_gt_form(token)) {
      MemoizedArgument argument;
      if (at(K::LParen)) {
        paren_type_start = {1, token.start};
        argument = parse_ts_type_argument_memoized();
        paren_type_start.set = 0;
      } else {
        if (!check_ts_type_start()) return fail();
        argument = parse_ts_type_argument_memoized();
      }
      if (argument.result == 2) return fail();
      NodeId id = argument.node;
      if (argument.result == 1) {
        // A '<' on a new line does not continue the name, which then stands as a reference without
        // arguments.
        if ((at(K::Lt) || at(K::LtLt)) && !token.line_break_before()) {
          if (!open_ts_type_arguments_memoized(argument.name_start, argument.node)) return fail();
          // The name now waits in the new frame, and the next pass reads the first argument of the
          // inner list.
          continue;
        }
        id = push_node(Span{argument.name_start, lexer.prev_token_end}, node::TsTypeReference{argument.node, NO_NODE});
        if (is_ts_suffix_start()) {
          ParseResult s = parse_ts_type_suffix(id);
          if (!s.is_ok()) return fail();
          id = s.node;
        }
      }
      list_scratch.push_back(id);
      if (at(K::Comma)) {
        if (!bump_token()) return fail();
        continue;
      }
    }
    // Closing the innermost frame.
    const TypeArgumentFrame frame = type_argument_frames.back();
    // `A<>` is reported but still builds its node, so this alone does not fail the speculation.
    if (list_scratch.size() == frame.mark) push_error(token.start, token.end, ParserText::EmptyTypeArgumentList);
    ClosingAngle close = expect_ts_closing_angle(AngleListKind::TypeArguments, TypeArgumentsMode::SpeculativeInType);
    if (!close.ok) return fail();
    // Moves out only the arguments above this frame's mark. Those of the enclosing lists stay
    // below it on the same scratch stack.
    ListRange run = move_scratch_to_extra_data(list_scratch, frame.mark);
    list_scratch.resize(frame.mark);
    NodeId instantiation = push_node(Span{frame.lt_start, close.end}, node::TsTypeParameterInstantiation{run});
    NodeId reference =
        push_node(Span{frame.name_start, close.end}, node::TsTypeReference{frame.name, instantiation});
    type_argument_frames.pop_back();
    // The outermost list is complete. A suffix after it is left to the caller, whereas the suffix
    // of an inner reference is read just below.
    if (type_argument_frames.size() == base) return ParseResult::ok(reference);
    if (is_ts_suffix_start()) {
      ParseResult s = parse_ts_type_suffix(reference);
      if (!s.is_ok()) return fail();
      reference = s.node;
    }
    // The closed reference becomes an argument of the frame beneath. In `A<B<C>,D>` the first '>'
    // turns B and C into one entry of A's list, the comma leads on to D, and the last '>' closes A
    // over both.
    list_scratch.push_back(reference);
    at_argument = false;
    if (at(K::Comma)) {
      if (!bump_token()) return fail();
      at_argument = true;
    }
  }
}

// ---- Type arguments after an expression --------------------------------------------------------

Parser::TypeArgumentsAttempt Parser::try_type_arguments_after_expression() {
  // Returns 0 for no type arguments with the token where it was, 1 with the node, and 2 for a
  // failure the caller must pass on.
  if (!at(K::Lt) && !at(K::LtLt)) return {0, NO_NODE};
  const SpeculationMemoKey key = speculation_memo_key();
  if (speculation_memo_failed(key, SpeculationFailure::TYPE_ARGUMENTS_IN_TYPE |
                                       SpeculationFailure::TYPE_ARGUMENTS_AFTER_EXPRESSION))
    return {0, NO_NODE};
  if (type_argument_no_positions.contains(token.start)) return {0, NO_NODE};
  // One token of lookahead spares most comparisons a checkpoint. A '<<' skips this test, since its
  // second half may open a generic function type, as in `f<<T>(x: T) => void>()`.
  if (at(K::Lt)) {
    Token next = peek_token();
    if (next.token_word() == 0) return {2, NO_NODE};
    if (!next.is(K::Gt) && !can_start_ts_type(next.token_word())) return {0, NO_NODE};
  }
  // Within another speculation a doomed attempt could be repeated by each outer one, so the cheap
  // scan runs first and its refusal is remembered.
  if (speculation_depth != 0 && !prescan_type_arguments()) {
    speculation_memo_record(key, SpeculationFailure::TYPE_ARGUMENTS_AFTER_EXPRESSION);
    return {0, NO_NODE};
  }
  const Checkpoint cp = checkpoint();
  TypeListResult arguments;
  {
    SavedValue<uint32_t> depth(speculation_depth, speculation_depth + 1);
    arguments = parse_ts_type_arguments(TypeArgumentsMode::SpeculativeAfterExpression);
  }
  if (arguments.result == 1) fatal("internal error: entered unreachable code");
  // The list alone does not decide; the token after it does. In `f<T>(x)` the '(' is not an
  // operand start in the table, so the arguments stand.
  if (arguments.result == 0 && !rejects_type_arguments_before(token)) return {1, arguments.node};
  if (rewind_keeping_nesting_error(cp)) return {2, NO_NODE};
  speculation_memo_record(key, SpeculationFailure::TYPE_ARGUMENTS_AFTER_EXPRESSION);
  return {0, NO_NODE};
}

// ---- Function-type lookahead ----------------------------------------------------------------------

uint8_t Parser::is_start_of_ts_function_type() {
  // Answers 1 for a function or constructor type, 0 for anything else and 2 for a failure. The
  // token is left where it was.
  switch (token.kind()) {
    case K::Lt: case K::LtLt: case K::New: return 1;
    case K::Abstract: {
      Token next = peek_token();
      if (next.token_word() == 0) return 2;
      return next.is(K::New) ? 1 : 0;
    }
    case K::LParen: {
      const uint8_t f = ts_function_type_by_bytes();
      // An answer of 3 means the bytes could not settle it, and the token lookahead below takes
      // over.
      if (f != 3) return f;
      break;
    }
    default: return 0;
  }
  {
    LexerLookahead la = lookahead();
    Token next = scan_lookahead_token(la);
    if (next.token_word() == 0) return 2;
    if (next.is(K::DotDotDot)) return 1;
    if (next.is(K::RParen)) {
      Token after = scan_lookahead_token(la);
      if (after.token_word() == 0) return 2;
      return after.is(K::Arrow) ? 1 : 0;
    }
    // A name alone fits a parenthesized type as well, so `(a)` needs the arrow to decide. In `(A |
    // B)` the '|' after the name gives 0.
    if (next.is(K::This) || next.is_identifier_like()) {
      Token after = scan_lookahead_token(la);
      if (after.token_word() == 0) return 2;
      if (after.is(K::RParen)) {
        Token arrow = scan_lookahead_token(la);
        if (arrow.token_word() == 0) return 2;
        return arrow.is(K::Arrow) ? 1 : 0;
      }
      return after.is(K::Colon) || after.is(K::Comma) || after.is(K::Question) || after.is(K::Eq) ? 1 : 0;
    }
    if (!next.is(K::LBracket) && !next.is(K::LBrace)) return 0;
  }
  // A destructuring parameter: skip it under a checkpoint that is always
  // rewound, so the decision leaves no trace.
  const Checkpoint cp = checkpoint();
  uint8_t answer;
  {
    SavedValue<uint8_t> memo(computed_key_memo_active, 1);
    if (!bump_token()) {
      answer = 2;
    } else {
      uint8_t skip;
      {
        SavedValue<uint8_t> ctx(context_flags, uint8_t(context_flags | ContextFlags::IN_FORMAL_PARAMETERS));
        skip = skip_ts_parameter_start();
      }
      // A diagnostic beyond the early ones means the text did not read as a parameter, even if the
      // skip reached its end.
      if (skip == 2 || !only_early_diagnostics_since(cp.diagnostics_len)) {
        answer = 0;
      } else if (skip == 1) {
        answer = 1;
      } else if (at(K::RParen)) {
        // `({a: string})` can be skipped as a pattern that renames a to string, so only an arrow
        // after the ')' tells it from a parenthesized object type.
        answer = !bump_token() ? 2 : at(K::Arrow) ? 1 : 0;
      } else {
        answer = at(K::Colon) || at(K::Comma) || at(K::Question) || at(K::Eq) ? 1 : 0;
      }
    }
    if (rewind_keeping_nesting_error(cp)) answer = 2;
  }
  return answer;
}

// ')' then '=>' (1) or another punctuator whose scan cannot fail (0).
uint8_t Parser::ts_arrow_by_bytes(uint32_t i) const {
  const uint8_t* src = source();
  i = after_plain_blanks(i);
  // Two bytes are needed to tell '=>' from other tokens starting with '='. Closer to the end the
  // answer is left to the lexer.
  if (source_len() - i < 2) return 3;
  if (src[i] == '=') return src[i + 1] == '>' ? 1 : 0;  // '=' '==' '===' are no arrow
  return plain_punctuator_start(src[i]) ? 0 : 3;
}

// Function-type parameter lists open with a plain name and ':' or ',' (or
// `()` and `=>`) in nearly every declaration file; the answers are those of
// the lookahead below, for tokens whose scans cannot fail.
uint8_t Parser::ts_function_type_by_bytes() const {
  const uint8_t* src = source();
  const uint32_t len = source_len();
  const uint32_t i = after_plain_blanks(token.end);
  // Guarantees that the reads of up to two bytes past i stay inside the source.
  if (len - i < 3) return 3;
  const uint8_t b = src[i];
  if (b == '.') return src[i + 1] == '.' && src[i + 2] == '.' ? 1 : 3;
  if (b == ')') return ts_arrow_by_bytes(i + 1);
  if (b == '[' || b == '{') return 3;
  if (plain_punctuator_start(b)) return 0;
  const uint32_t e = plain_word_end(i);
  if (e == 0) return 3;
  // Built only to ask for its kind, so its positions are left at zero.
  const Token word{keyword_lookup(src + i, e - i), 0, 0};
  if (!word.is(K::This) && !word.is_identifier_like()) return 0;
  const uint32_t j = after_plain_blanks(e);
  if (len - j < 2) return 3;
  switch (src[j]) {
    case ':': case ',': return 1;
    case ')': return ts_arrow_by_bytes(j + 1);
    case '?': return src[j + 1] == ':' || src[j + 1] == ')' || src[j + 1] == ',' ? 1 : 3;  // '?' alone
    case '=': return src[j + 1] == '=' || src[j + 1] == '>' ? 0 : 1;                       // '=' alone
    default: return plain_punctuator_start(src[j]) ? 0 : 3;
  }
}

uint8_t Parser::skip_ts_binding_name() {
  if (!token.is_identifier_name()) return 2;
  // A word that cannot be a binding name does not stop the skip here; the caller looks at the
  // diagnostics afterwards.
  if (token.token_word() != IDENTIFIER_WORD) check_identifier_role(token, IdentifierRole::Binding);
  return bump_token() ? 0 : 2;
}

// 0 skipped, 1 an '=' settles it, 2 not a parameter (or a lexer failure).
uint8_t Parser::skip_ts_parameter_start() {
  if (!enter_recursion()) [[unlikely]]
    return 2;
  const bool array = at(K::LBracket);
  if (!array && !at(K::LBrace)) return skip_ts_binding_name();
  const TokenKind close = array ? K::RBracket : K::RBrace;
  if (!bump_token()) return 2;
  for (;;) {
    if (at(close)) return bump_token() ? 0 : 2;
    // Commas without an element are holes, as in `[, a]`.
    if (array && at(K::Comma)) {
      if (!bump_token()) return 2;
      continue;
    }
    if (at(K::DotDotDot)) {
      if (!bump_token()) return 2;
      // An array rest may hold another pattern, while an object rest takes a plain name. A rest
      // element must be the last, hence the test for the closer after it.
      const uint8_t r = array ? skip_ts_parameter_start() : skip_ts_binding_name();
      if (r != 0) return array ? r : 2;
      if (!at(close)) return 2;
      continue;
    }
    if (array) {
      const uint8_t r = skip_ts_parameter_start();
      if (r != 0) return r;
    } else {
      // Copied before the key is parsed, because the shorthand case needs the key's first token
      // after the parser has moved on.
      const Token key_token = token_fields();
      ParseResult key = parse_property_key(KeyContext::Property);
      if (!key.is_ok()) return 2;
      if (at(K::Colon)) {
        if (!bump_token()) return 2;
        const uint8_t r = skip_ts_parameter_start();
        if (r != 0) return r;
      } else {
        // A shorthand: the key was a lone name.
        if (!key_token.is_identifier_name() || lexer.prev_token_end != key_token.end) return 2;
        // In the shorthand `{a}` the key is itself the bound name, so it gets the binding check.
        // In `{a: b}` only b does.
        if (key_token.token_word() != IDENTIFIER_WORD) check_identifier_role(key_token, IdentifierRole::Binding);
      }
    }
    // A default value belongs to a pattern and not to a type, so `({a = 1}) => void` is settled at
    // the '=' without skipping the initializer.
    if (at(K::Eq)) return 1;
    if (at(close)) continue;
    if (at(K::Comma)) {
      if (!bump_token()) return 2;
      continue;
    }
    // Anything else, such as the ';' in `{a: string; b: number}`, cannot follow a pattern element,
    // so this is a type.
    return 2;
  }
}

}  // namespace ecma
