// TypeScript type references and type arguments: entity and qualified names,
// the plain-identifier fast path of the type entry, committed type-argument
// lists with the splitting of '<<' and '>>'-like tokens, and the three
// primary types that need names or speculation of their own (`typeof`
// queries, import types, `infer` with its constraint).
//
// A type that starts with a plain identifier is the commonest type of all, so
// it has its own entry that builds the reference without the primary
// dispatch; it yields exactly the nodes and diagnostics of the general path.
#include "ecma_parser/parser/parser_impl.h"

namespace ecma {

using K = TokenKind;

// Any of these tokens begins with the '>' that can close a list: in `A<B<C>>` the inner list meets
// GtGt. Eof is included so that list loops stop at the end of the input; expect_ts_closing_angle
// then takes its missing-'>' branch.
bool Parser::at_closing_angle_set() const {
  switch (token.kind()) {
    case K::Eof: case K::Gt: case K::GtEq: case K::GtGt: case K::GtGtGt: case K::GtGtEq: case K::GtGtGtEq: return true;
    default: return false;
  }
}

// ---- References ------------------------------------------------------------------------------

ParseResult Parser::parse_ts_type_at_identifier(Token identifier) {
  if (!enter_recursion()) [[unlikely]]
    return ParseResult::failed();
  // The identifier is still the current token here, unlike in parse_ts_type_reference_from_name,
  // whose caller has already stepped past it. Consuming it twice, or not at all, would shift every
  // later test in the chain by one token.
  if (!bump_token()) {
    push_expected_type_a();
    return ParseResult::failed();
  }
  NodeId reference = push_identifier_reference_for(identifier);
  ParseResult r = parse_ts_qualified_type_reference(identifier.start, reference);
  if (!r.is_ok()) push_expected_type_a();
  return r;
}

// Precondition: the current token is the one after `identifier`. parse_ts_return_type gets there
// through advance_quietly while it looks for `is`.
ParseResult Parser::parse_ts_type_reference_from_name(Token identifier) {
  NodeId reference = push_identifier_reference_for(identifier);
  ParseResult r = parse_ts_qualified_type_reference(identifier.start, reference);
  if (!r.is_ok()) push_expected_type_b();
  return r;
}

// After a first name: its '.' segments, same-line type arguments and the
// suffix chain. Pushes no "Expected a type": each entry that calls it does,
// once per level.
ParseResult Parser::parse_ts_qualified_type_reference(uint32_t start, NodeId name) {
  // Dotted segments come first, since the type arguments belong to the whole name: `a.B<C>`
  // applies `<C>` to `a.B`.
  if (at(K::Dot)) {
    ParseResult q = parse_ts_qualified_name(name, start);
    if (!q.is_ok()) return q;
    name = q.node;
  }
  ParseResult r;
  // A '<' on a new line does not continue the reference. '<<' counts as an opening because the
  // first argument may itself be a generic function type, as in `A<<T>(x: T) => T>`.
  if ((at(K::Lt) || at(K::LtLt)) && !token.line_break_before()) {
    r = parse_ts_type_reference_arguments(start, name);
    if (!r.is_ok()) return r;
  } else {
    // The span ends at the last consumed token, not at the current one, so blanks and comments
    // after the name stay outside the node.
    r = ParseResult::ok(push_node(Span{start, lexer.prev_token_end}, node::TsTypeReference{name, NO_NODE}));
  }
  if (is_ts_suffix_start()) return parse_ts_type_suffix(r.node);
  return r;
}

ParseResult Parser::parse_ts_entity_name() {
  if (!token.is_identifier_name()) {
    check_identifier_role(token, IdentifierRole::IdentifierName);
    return ParseResult::failed();
  }
  // Copied because advancing overwrites `token`, while the reference node is built from the name
  // only after the advance has succeeded.
  const Token t = token_fields();
  if (!advance_token_plain()) return ParseResult::failed();
  NodeId reference = push_identifier_reference_for(t);
  if (at(K::Dot)) return parse_ts_qualified_name(reference, t.start);
  return ParseResult::ok(reference);
}

// Builds a left-nested chain in which all nodes share `start`. For `a.b.c` at offset 0 the first
// pass makes `a.b` with span 0..3, and the second wraps it as the left side of a node with span
// 0..5.
ParseResult Parser::parse_ts_qualified_name(NodeId left, uint32_t start) {
  // Starting on '.' guarantees at least one pass of the loop, so a successful result is a
  // TsQualifiedName; parse_ts_import_type checks for exactly that.
  if (!at(K::Dot)) fatal("qualified-name parsing starts on '.'");
  while (at(K::Dot)) {
    if (!bump_token()) return ParseResult::failed();
    if (!token.is_identifier_name())
      return fail_expected(ParserText::ExpectedIdentifierAfterDot, ParserText::ExpectedIdentifierAfterDotHelp);
    const Token segment = token_fields();
    NodeId right = push_identifier_name_for(segment);
    if (!advance_token_plain()) return ParseResult::failed();
    left = push_node(Span{start, segment.end}, node::TsQualifiedName{left, right});
  }
  return ParseResult::ok(left);
}

ParseResult Parser::parse_ts_type_reference_arguments(uint32_t start, NodeId name) {
  // Committed mode reports a missing '>' as an error, so it is used only outside speculation; a
  // speculative parse goes to the memoized variant instead.
  if (speculation_depth != 0) return parse_ts_type_reference_arguments_memoized(start, name);
  TypeListResult arguments = parse_ts_type_arguments(TypeArgumentsMode::Committed);
  if (arguments.result != 0) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{start, lexer.prev_token_end}, node::TsTypeReference{name, arguments.node}));
}

// ---- Type argument lists ------------------------------------------------------------------------

// '<' Type % ',' ','? '>'; an empty list is reported and still built.
Parser::TypeListResult Parser::parse_ts_type_arguments(TypeArgumentsMode mode) {
  // Result codes here are 0 for success and 2 for failure. parse_ts_type_parameters returns the
  // same struct but uses 1 for success, so the two must not be tested alike.
  const TypeListResult failed{2, NO_NODE};
  const uint32_t open_start = token.start;
  if (!open_ts_angle_list()) return failed;
  // list_scratch is shared with the lists nested inside the arguments. The mark records where this
  // list's entries begin, so that the final move takes only those.
  ScratchMark mark(list_scratch);
  if (at_closing_angle_set()) {
    push_error(token.start, token.end, ParserText::EmptyTypeArgumentList);
  } else {
    for (;;) {
      ParseResult argument = parse_ts_type_element();
      if (!argument.is_ok()) return failed;
      list_scratch.push_back(argument.node);
      if (!at(K::Comma)) break;
      if (!bump_token()) return failed;
      // Stopping here accepts one trailing comma, as in `A<B,>`. The empty-list error is not
      // reached, because an argument has already been read.
      if (at_closing_angle_set()) break;
    }
  }
  ClosingAngle close = expect_ts_closing_angle(AngleListKind::TypeArguments, mode);
  if (!close.ok) return failed;
  ListRange run = move_scratch_to_extra_data(list_scratch, mark.mark());
  return {0, push_node(Span{open_start, close.end}, node::TsTypeParameterInstantiation{run})};
}

Parser::ClosingAngle Parser::expect_ts_closing_angle(AngleListKind kind, TypeArgumentsMode mode) {
  switch (token.kind()) {
    case K::Gt: {
      // Saved before the bump, which replaces the token whose end is needed.
      const uint32_t end = token.end;
      if (!bump_token()) return {false, 0};
      return {true, end};
    }
    case K::GtEq: case K::GtGt: case K::GtGtGt: case K::GtGtEq: case K::GtGtGtEq: {
      // After an expression only a lone '>' may close the list. Refusing a merged token leaves it
      // whole, so that the caller can still read it as an operator, as in `a < b >> c`.
      if (mode == TypeArgumentsMode::SpeculativeAfterExpression) return {false, 0};
      // Only the first character belongs to this list. In `A<B<C>>` at offset 0 the '>>' covers
      // 5..7: the inner list ends at 6, and the remaining '>' ends the outer one at 7.
      const uint32_t end = token.start + 1;
      if (!split_angle_token(K::Gt)) return {false, 0};
      return {true, end};
    }
    default:
      // In the other modes the failure stays silent, since the attempt may be abandoned for
      // another reading.
      if (mode == TypeArgumentsMode::Committed)
        push_expected_but_found(token.start, token.end,
                                kind == AngleListKind::TypeArguments ? ParserText::ExpectedTypeArgumentsClose
                                                                     : ParserText::ExpectedTypeParametersClose,
                                ParserText::ExpectedAngleCloseHelp);
      return {false, 0};
  }
}

bool Parser::open_ts_angle_list() {
  // Splitting '<<' leaves the second '<' as the current token, ready to open the type parameters
  // of the first argument.
  if (at(K::LtLt)) return split_angle_token(K::Lt);
  return at(K::Lt) && bump_token();
}

// Consumes the first character of a '<<' or '>>'-like token as `single`
// and scans on from the second character.
bool Parser::split_angle_token(TokenKind single) {
  const uint32_t s = token.start;
  lexer.scan_flags = 0;
  // Scanning resumes one character into the old token. What remains is scanned afresh, so each
  // enclosing list meets its own '>' or a shorter merged token.
  lexer.pos = s + 1;
  // Comments still pending precede the token being split. Those not marked trailing are anchored
  // at its start, and the pending index then moves past them so that they are not anchored again
  // to the rest of the token.
  for (uint32_t i = lexer.first_pending_comment; i < lexer.comments.len; ++i)
    if (lexer.comments[i].trailing == 0) lexer.comments[i].anchor = s;
  lexer.first_pending_comment = lexer.comments.len;
  // The lexer state is set as if `single` had been an ordinary one-character token. Nodes that
  // take their end from prev_token_end therefore end after that character and not after the whole
  // operator.
  lexer.prev_token_word = token_word_of(single);
  token = Token::make(single, s, s + 1);
  lexer.prev_token_end = s + 1;
  if (next_token_fast(lexer, token)) [[likely]]
    return true;
  return next_token_or_report();
}

// ---- typeof, import types, infer ------------------------------------------------------------------

ParseResult Parser::parse_type_arguments_in_type() {
  if (speculation_depth != 0) return try_type_arguments_in_type();
  TypeListResult arguments = parse_ts_type_arguments(TypeArgumentsMode::Committed);
  // parse_ts_type_arguments returns only 0 or 2, so a 1 would mean that the result codes have been
  // mixed up with those of type parameters.
  if (arguments.result == 1) fatal("internal error: entered unreachable code");
  if (arguments.result != 0) return ParseResult::failed();
  return ParseResult::ok(arguments.node);
}

ParseResult Parser::parse_ts_type_query() {
  const uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  NodeId name;
  if (at(K::This)) {
    const Span this_span{token.start, token.end};
    if (!advance_token_plain()) return ParseResult::failed();
    // After `typeof`, `this` names a value, so it becomes a ThisExpression and not the TsThisType
    // that parse_ts_this_type builds.
    name = push_node(this_span, node::ThisExpression{});
    if (at(K::Dot)) {
      ParseResult q = parse_ts_qualified_name(name, this_span.start);
      if (!q.is_ok()) return q;
      name = q.node;
    }
  } else if (at(K::Import)) {
    ParseResult i = parse_ts_import_type();
    if (!i.is_ok()) return i;
    if (node_kind(i.node) != NodeKind::TsImportType) fatal("internal error: entered unreachable code");
    name = i.node;
  } else {
    ParseResult e = parse_ts_entity_name();
    if (!e.is_ok()) return e;
    name = e.node;
  }
  NodeId arguments = NO_NODE;
  // An import type has already read its own type arguments, so in `typeof import("m")<T>` the list
  // sits on the import node and the query keeps NO_NODE.
  if (at(K::Lt) && !token.line_break_before() && node_kind(name) != NodeKind::TsImportType) {
    ParseResult a = parse_type_arguments_in_type();
    if (!a.is_ok()) return a;
    arguments = a.node;
  }
  return ParseResult::ok(push_node(Span{start, lexer.prev_token_end}, node::TsTypeQuery{name, arguments}));
}

// 'import' '(' String (',' Options ','?)? ')' ('.' QualifiedName)? TypeArguments?
ParseResult Parser::parse_ts_import_type() {
  const uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  if (!at(K::LParen)) return fail_expected(ParserText::ExpectedImportTypeOpen, ParserText::ExpectedImportTypeOpenHelp);
  if (!bump_token()) return ParseResult::failed();
  ParseResult argument = parse_string_literal();
  if (!argument.is_ok()) return argument;
  NodeId options = NO_NODE;
  if (at(K::Comma)) {
    if (!bump_token()) return ParseResult::failed();
    // A ')' right after the comma means a trailing comma, so `import("m",)` leaves `options` as
    // NO_NODE. A second comma after the options is likewise consumed and leaves no trace in the
    // node.
    if (!at(K::RParen)) {
      ParseResult o = parse_expression_chain(3, false);
      if (!o.is_ok()) return o;
      options = o.node;
      if (at(K::Comma) && !bump_token()) return ParseResult::failed();
    }
  }
  if (!at(K::RParen))
    return fail_expected(ParserText::ExpectedImportTypeClose, ParserText::ExpectedImportTypeCloseHelp);
  if (!bump_token()) return ParseResult::failed();
  NodeId qualifier = NO_NODE;
  if (at(K::Dot)) {
    if (!bump_token()) return ParseResult::failed();
    if (!token.is_identifier_name())
      return fail_expected(ParserText::ExpectedIdentifierAfterDot, ParserText::ExpectedIdentifierAfterDotHelp);
    const Token first = token_fields();
    if (!advance_token_plain()) return ParseResult::failed();
    // A single segment stays a plain identifier name: `.A` gives a name node, while `.A.B` gives a
    // TsQualifiedName that starts at `A` and not at `import`.
    qualifier = push_identifier_name_for(first);
    if (at(K::Dot)) {
      ParseResult q = parse_ts_qualified_name(qualifier, first.start);
      if (!q.is_ok()) return q;
      if (node_kind(q.node) != NodeKind::TsQualifiedName) fatal("qualified-name parsing produces a qualified name");
      qualifier = q.node;
    }
  }
  NodeId arguments = NO_NODE;
  if ((at(K::Lt) || at(K::LtLt)) && !token.line_break_before()) {
    ParseResult a = parse_type_arguments_in_type();
    if (!a.is_ok()) return a;
    arguments = a.node;
  }
  return ParseResult::ok(
      push_node(Span{start, lexer.prev_token_end}, node::TsImportType{argument.node, options, qualifier, arguments}));
}

// 'infer' Name ('extends' Constraint)?; the constraint is dropped again when
// a '?' shows that the `extends` opens a conditional type.
ParseResult Parser::parse_ts_infer_type() {
  const uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  Token name;
  if (!take_checked_name(IdentifierRole::TypeBinding, name)) return ParseResult::failed();
  NodeId binding = push_binding_identifier_for(name);
  NodeId constraint = NO_NODE;
  if (at(K::Extends)) {
    // With conditional types disallowed, as in the `extends` part of an outer conditional, a
    // following '?' belongs to that outer type. So in `T extends infer U extends string ? X : Y`
    // the constraint `string` is kept.
    const bool disallowed = context_flags & ContextFlags::DISALLOW_CONDITIONAL_TYPES;
    const AttemptKey key = attempt_key(ATTEMPT_INFER_CONSTRAINT, false, token.start);
    // A constraint already found to be followed by '?' at this position is not parsed again when
    // the code is re-read after an enclosing rewind. The record is ignored when `disallowed` is
    // set, because it is written only in the other context.
    if (disallowed || !failed_attempts.contains(key)) {
      // Taken while `extends` is still the current token, so that after a rewind the suffix chain
      // can read the word as the start of a conditional type.
      const Checkpoint cp = checkpoint();
      ParseResult c = ParseResult::failed();
      if (bump_token()) c = parse_ts_type_disallowing_conditional();
      if (!c.is_ok()) {
        if (rewind_keeping_nesting_error(cp)) return ParseResult::failed();
      } else if (disallowed || !at(K::Question)) {
        constraint = c.node;
      } else {
        // Seeing '?' makes `infer U` the check type: the constraint just parsed was really the
        // conditional's extends type, and it will be parsed again as such.
        if (rewind_keeping_nesting_error(cp)) return ParseResult::failed();
        failed_attempts.insert(key);
      }
    }
  }
  // Read after the attempt, so a kept constraint is covered and a dropped one is not. The
  // parameter node starts at the name and the infer node at the keyword; both end here.
  const uint32_t end = lexer.prev_token_end;
  NodeId parameter = push_node(Span{name.start, end}, node::TsTypeParameter{.name = binding, .constraint = constraint});
  return ParseResult::ok(push_node(Span{start, end}, node::TsInferType{parameter}));
}

}  // namespace ecma
