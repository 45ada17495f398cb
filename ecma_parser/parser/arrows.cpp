// Parenthesized expressions and arrow functions.
//
// A '(' at an operand may open a parenthesized expression, an arrow
// function's parameter list or (after `async`) the arguments of a call. The
// parenthesized part is read once, as a cover list of assignment expressions,
// and the token after ')' decides: '=>' turns the elements into parameters
// (converted by cover.cpp), anything else makes them a parenthesized
// expression or call arguments. Reading once keeps the common case free of
// speculation. In TypeScript the list may also carry parameter annotations
// (`(a?: T = 1) =>`); only the return-type and generic arrow forms need a
// checkpoint, and a failed one is remembered so that it is never tried twice
// at the same place in the same context.
#include "ecma_parser/parser/parser_impl.h"

namespace ecma {

// ---- Cover lists --------------------------------------------------------------------

Parser::ParenthesizedList Parser::parse_parenthesized_cover_list() { return parse_cover_list(false); }

// Leaves its annotations on cover_annotations, so the caller must have noted the vector's size
// first; parse_arrow_cover does this with an AnnotationMark.
Parser::ParenthesizedList Parser::parse_typed_cover_list() { return parse_cover_list(true); }

// One loop for both lists: the typed one (TypeScript, where an arrow may
// stand) also reads parameter annotations after an element's operand.
Parser::ParenthesizedList Parser::parse_cover_list(bool typed) {
  // Copied because the advance below replaces the current token, while the list's span and the
  // unterminated-list error still need the '('.
  const Token open = token_fields();
  // State 2 is what the early returns hand back, and callers see it through failed(). The final
  // set_by_fields overwrites it with 0, or with 1 when a comma stood before ')'.
  ParenthesizedList list{ListRange{}, open.start, open.end, 2};
  if (!enter_recursion()) return list;
  const uint32_t open_start = open.start;
  if (!advance_token_plain()) return list;
  // Nested parentheses collect on the same vector, so the mark tells where this list's elements
  // begin and drops them on an early return.
  ScratchMark mark(cover_scratch);
  BracketedFlags brackets(grammar_flags, context_flags);
  // Starts just after the '(' so that an unterminated list without elements still has an end to
  // point at.
  uint32_t last_end = open_start + 1;
  uint8_t trailing = 0;
  ElementRun elements{cover_scratch};
  while (!at(TokenKind::RParen)) {
    // Reached for `(` and for `(a,` at the end of the source. For `(a` the missing separator is
    // reported further down instead.
    if (at(TokenKind::Eof)) {
      push_unterminated(open_start, last_end, ParserText::UnterminatedParenthesized,
                        ParserText::UnterminatedParenthesizedHelp);
      return list;
    }
    // Noted before the dots are consumed, because the SpreadElement is built only after its
    // argument has been read and must start at the dots.
    const bool spread = at(TokenKind::DotDotDot);
    const uint32_t element_start = token.start;
    if (spread && !advance_token_plain()) return list;
    // The element may become a parameter: inside formal parameters the
    // operand step then reads `yield` and `await` as names.
    ParseResult element;
    uint32_t element_end;
    if (typed) {
      // Reads the operand alone. Taking the whole expression at once would let a '?' be consumed
      // as a conditional before starts_parameter_annotation can look at it.
      element = parse_unary_expression(true, 3);
      if (!element.is_ok()) return list;
      if (starts_parameter_annotation()) {
        ParameterTail tail = parse_parameter_initializer(false, NO_NODE);
        // has_type is 0 for no type, 1 for a type and 2 for a failed parse.
        if (tail.has_type == 2) return list;
        element_end = lexer.prev_token_end;
        // The count is taken before the element is added, so it equals the element's index: in
        // `(a, b: T)` the entry for b gets position 1. Elements without an annotation get no
        // entry, which is why arrow_parameters_from_cover matches by position.
        cover_annotations.push_back(CoverElementAnnotation{uint64_t(elements.count), tail.has_type,
                                                      tail.type, tail.has_initializer, tail.initializer,
                                                      tail.optional, element_end});
      } else {
        // Not a parameter annotation, so the operand becomes the left end of a full expression:
        // for `(a + b)` or `(a = 1)` the rest is read from here.
        element = continue_expression_chain(element.node, 3);
        if (!element.is_ok()) return list;
        element_end = pushed_span(element.node).end;
      }
    } else {
      element = parse_expression_chain(3, true);
      if (!element.is_ok()) return list;
      element_end = pushed_span(element.node).end;
    }
    NodeId id = element.node;
    // The span runs from the dots to element_end, which includes an annotation if one was read:
    // for `...a: T` it ends after T.
    if (spread) id = push_node(Span{element_start, element_end}, node::SpreadElement{element.node});
    elements.add(id);
    last_end = element_end;
    // Leaves with trailing at 0, since a comma followed by another element has reset it.
    if (at(TokenKind::RParen)) break;
    if (!at(TokenKind::Comma)) {
      push_expected_but_found(token.start, token.end, ParserText::ExpectedParenthesizedSeparator,
                              ParserText::ExpectedParenthesizedSeparatorHelp);
      return list;
    }
    if (!advance_token_plain()) return list;
    // In `(a,)` the token after the comma is ')', so trailing becomes 1 and the loop condition
    // ends the list.
    trailing = at(TokenKind::RParen) ? 1 : 0;
  }
  // Read before the advance, after which the current token is the one behind ')'. Callers rely on
  // standing there to look for '=>' or ':'.
  const uint32_t close_end = token.end;
  if (!advance_token_plain()) return list;
  list.set_by_fields(move_elements_to_extra_data(elements, mark.mark()), open_start, close_end, trailing);
  return list;
}

// After an element's operand in a typed list: ':' always starts an
// annotation; '?' only when ')', ':', ',' or '=' follows it (else it is a
// conditional expression).
bool Parser::starts_parameter_annotation() {
  // Neither test consumes anything. After a false answer the '?' is still the current token, and
  // continue_expression_chain reads `(a ? b : c)` as a conditional.
  if (at(TokenKind::Colon)) return true;
  if (!at(TokenKind::Question)) return false;
  Token next = peek_token();
  return next.is(TokenKind::RParen) || next.is(TokenKind::Colon) || next.is(TokenKind::Comma) ||
         next.is(TokenKind::Eq);
}

// Called once the caller has ruled out an arrow. Things that are legal in a parameter list but not
// in an expression (no elements, a trailing comma, a spread) are therefore reported here and not
// while the list is read.
ParseResult Parser::finish_parenthesized_expression(const ParenthesizedList& list) {
  const uint32_t n = list.elements.size();
  if (n == 1 && list.state != 1) {
    // `(a + b)`, the commonest: one element, no trailing comma.
    const NodeId inner = extra_word(ast.extra_data, list.elements.start);
    if (ast.nodes.kind_unchecked(inner) != NodeKind::SpreadElement) [[likely]]
      return ParseResult::ok(
          push_node(Span{list.open_start, list.close_end}, node::ParenthesizedExpression{inner}));
  }
  // `()` has no expression to wrap, so it fails instead of producing a node.
  if (n == 0) {
    push_error(list.open_start, list.close_end, ParserText::EmptyParentheses);
    return ParseResult::failed();
  }
  // The comma is reported but parsing goes on, because `(a,)` still has a usable inner expression.
  // A spread, checked next, fails.
  if (list.state == 1) push_error(list.open_start, list.close_end, ParserText::ParenthesizedTrailingComma);
  for (uint32_t i = 0; i < n; ++i) {
    NodeId element = extra_word(ast.extra_data, list.elements.start + i);
    if (node_kind(element) == NodeKind::SpreadElement) {
      Span s = node_span(element);
      push_error(s.start, s.end, ParserText::ParenthesizedRest);
      return ParseResult::failed();
    }
  }
  NodeId inner;
  if (n == 1) {
    inner = extra_word(ast.extra_data, list.elements.start);
  } else {
    // The sequence spans its elements and not the parentheses: in `(a, b)` it runs from a to the
    // end of b, and the ParenthesizedExpression around it covers the rest.
    const NodeId first = extra_word(ast.extra_data, list.elements.start);
    const NodeId last = extra_word(ast.extra_data, list.elements.end - 1);
    // The sequence gets a run of its own (a copy), as every list does.
    const uint32_t start = ast.extra_data.len;
    ast.extra_data.reserve(n);
    // Source and destination are the same array, so the elements are reached by index through the
    // array's current data in every round, not through a pointer kept across pushes.
    for (uint32_t i = 0; i < n; ++i) ast.extra_data.push(ast.extra_data.data[list.elements.start + i]);
    inner = push_node(Span{node_span(first).start, node_span(last).end},
                      node::SequenceExpression{ListRange{start, ast.extra_data.len}});
  }
  return ParseResult::ok(
      push_node(Span{list.open_start, list.close_end}, node::ParenthesizedExpression{inner}));
}

ParseResult Parser::parse_parenthesized_or_arrow(uint32_t start) {
  // Taken before the list is read, so that the close call at the end can tell whether the list
  // added cover candidates.
  const uint32_t mark = cover_candidate_count();
  ParseResult r = ParseResult::failed();
  ParenthesizedList list = parse_parenthesized_cover_list();
  if (!list.failed()) {
    if (at(TokenKind::Arrow)) {
      // This form reads no annotations. Passing the vector's present size as the starting index
      // makes the conversion find none, even when an enclosing typed list has entries there.
      ParseResult params = arrow_parameters_from_cover(list, uint32_t(cover_annotations.size()));
      if (params.is_ok()) r = parse_arrow_function(start, params.node, false, NO_NODE, NO_NODE);
    } else {
      r = finish_parenthesized_expression(list);
    }
  }
  // Runs after success and failure alike, which is why the code above stores its result in r
  // instead of returning early.
  close_cover_name_scope_if_changed(mark);
  return r;
}

ParseResult Parser::parse_arrow_cover(bool arrow_allowed, AsyncArrowForm async_form, uint32_t start) {
  // Where no arrow may stand, annotations could never become parameters, so the plain list is read
  // even in TypeScript.
  const bool typed = arrow_allowed && is_ts();
  // Lets the return-type attempt below find out whether reading the list itself produced
  // diagnostics other than early ones.
  const uint32_t diagnostics_at_start = uint32_t(diagnostics.size());
  AnnotationMark annotations(cover_annotations);
  ParenthesizedList list;
  OptionalSpan recorded_await{};
  if (async_form.is_async) {
    // An `await` read as a name inside the list is only an error if the list
    // turns out to be async arrow parameters: remember it, decide below.
    SavedValue<OptionalSpan> saved_await(first_await_in_arrow_params, OptionalSpan{});
    // The flag asks for `await` names to be recorded while the list is read. The saves that name
    // no new value keep the current flags and only guarantee that they are restored.
    SavedValue<uint8_t> goal(goal_flags, uint8_t(goal_flags | GoalFlags::RECORD_AWAIT_IN_ARROW_PARAMS));
    SavedValue<uint8_t> grammar(grammar_flags);
    SavedValue<uint8_t> ctx(context_flags);
    list = typed ? parse_typed_cover_list() : parse_parenthesized_cover_list();
    // Must be copied inside this block, because saved_await puts the enclosing list's value back
    // when the block ends. If the list proves to be a call, the record is handed outwards below:
    // in `async (async(await)) => x` the inner `await` still lies within the outer parameters.
    recorded_await = first_await_in_arrow_params;
  } else {
    list = typed ? parse_typed_cover_list() : parse_parenthesized_cover_list();
  }
  if (list.failed()) return ParseResult::failed();

  // Run only where the list is about to be taken as parameters. `async (await) => x` thus reports
  // the name, while the plain call `async(await)` does not.
  auto async_reports = [&] {
    if (!async_form.is_async) return;
    if (async_form.escaped) {
      Span s = node_span(async_form.identifier);
      push_escaped_keyword_error(s.start, s.end);
    }
    if (recorded_await.present)
      push_await_not_allowed_as(recorded_await.start, recorded_await.end, IdentifierRole::Reference);
  };
  if (arrow_allowed && at(TokenKind::Arrow)) {
    // Comes before the conversion, so these errors are pushed ahead of the ones the conversion
    // finds.
    async_reports();
    ParseResult params = arrow_parameters_from_cover(list, annotations.mark());
    if (!params.is_ok()) return params;
    return parse_arrow_function(start, params.node, async_form.is_async, NO_NODE, NO_NODE);
  }
  // `(a): T => body`: the ':' may also belong to an enclosing conditional,
  // so the arrow is tried under a checkpoint.
  if (typed && at(TokenKind::Colon)) {
    // Without this flag an arrow with a return type is accepted only if another ':' follows it, as
    // the test after the body shows.
    const bool return_type_allowed = context_flags & ContextFlags::ARROW_RETURN_TYPE_ALLOWED;
    // The key holds the offset of the ':' and whether the arrow is async, so a failed attempt does
    // not block a different one.
    const AttemptKey key = attempt_key(ATTEMPT_ARROW, async_form.is_async, token.start);
    if ((return_type_allowed || only_early_diagnostics_since(diagnostics_at_start)) &&
        !failed_attempts.contains(key)) {
      // Taken after the list has been read and before async_reports. A rewind comes back to the
      // ':' without reading the list again, and drops the errors pushed for an arrow that did not
      // work out.
      const Checkpoint cp = checkpoint();
      async_reports();
      ParseResult params = arrow_parameters_from_cover(list, annotations.mark());
      if (params.is_ok()) {
        ParseResult rt = parse_ts_return_type_annotation();
        if (rt.is_ok() && at(TokenKind::Arrow)) {
          if (return_type_allowed) {
            ParseResult arrow = parse_arrow_function(start, params.node, async_form.is_async, NO_NODE, rt.node);
            if (arrow.is_ok()) return arrow;
          } else if (only_early_diagnostics_since(cp.diagnostics_len)) {
            // In `a ? (b): c => d : e` a ':' follows the body d, so `(b): c => d` is the arrow. In
            // `a ? (b) : c => d` none follows; the attempt is undone, `(b)` becomes a
            // parenthesized expression and `c => d` is left for the other branch.
            ParseResult arrow = parse_arrow_function(start, params.node, async_form.is_async, NO_NODE, rt.node);
            if (arrow.is_ok() && at(TokenKind::Colon)) return arrow;
          }
        }
      }
      // When the rewind answers true the whole parse fails here, and the other reading is not
      // tried.
      if (rewind_keeping_nesting_error(cp)) return ParseResult::failed();
      failed_attempts.insert(key);
    }
  }

  // Elements such as `a: T` or `b?` have no meaning outside a parameter list, so without an arrow
  // the list can be neither an expression nor call arguments.
  if (cover_annotations.size() > annotations.mark()) return fail_expected(ParserText::ExpectedArrow);
  if (!async_form.is_async) return finish_parenthesized_expression(list);

  // `async(...)`: a call of a function named async.
  if ((goal_flags & GoalFlags::RECORD_AWAIT_IN_ARROW_PARAMS) && !first_await_in_arrow_params.present &&
      recorded_await.present)
    first_await_in_arrow_params = recorded_await;
  // The cover run serves directly as the argument list. An empty list, a spread and a trailing
  // comma are all fine in a call, so none of the checks of finish_parenthesized_expression apply.
  ExtraDataIndex block = node::CallExpressionBlock{list.elements}.push(ast.extra_data);
  return ParseResult::ok(push_node(Span{start, list.close_end},
                                   node::CallExpression{async_form.identifier, NO_NODE, false, block}));
}

// `<T>(x) => x`, `async <T>(x) => x`: a short lookahead rules out what cannot
// be a type parameter list, then the arrow is tried under a checkpoint.
Parser::GenericArrowAttempt Parser::try_generic_arrow_function(bool is_async, uint32_t start) {
  {
    // The result codes are 0 for not a generic arrow, 1 for a parsed arrow with its node and 2 for
    // a failure the caller must pass on. The lookahead leaves the '<' as the current token.
    LexerLookahead la = lookahead();
    Token name = scan_lookahead_token(la);
    if (name.token_word() == 0) return GenericArrowAttempt{2, NO_NODE};
    if (!name.is_identifier_name() || name.is(TokenKind::In)) return GenericArrowAttempt{0, NO_NODE};
    // `const` and `out` can be modifiers in front of the real name, as in `<const T>(x) => x`, so
    // the token after them proves nothing. These names, and escaped ones, go straight to the
    // attempt.
    if (!name.has_escape() && !name.is(TokenKind::Out) && !name.is(TokenKind::Const)) {
      Token next = scan_lookahead_token(la);
      bool enough;
      switch (next.kind()) {
        case TokenKind::Comma: case TokenKind::Eq: case TokenKind::Extends: case TokenKind::GtEq:
        case TokenKind::GtGt: case TokenKind::GtGtGt: case TokenKind::GtGtEq: case TokenKind::GtGtGtEq:
          enough = next.token_word() != 0;
          break;
        // `<T>` alone is not enough: `<T>x` is turned away here, while `<T>(x)` passes and is
        // settled by whether '=>' follows its parameters.
        case TokenKind::Gt: enough = scan_lookahead_token(la).is(TokenKind::LParen); break;
        default: enough = false; break;
      }
      if (!enough) return GenericArrowAttempt{0, NO_NODE};
    }
  }
  const AttemptKey key = attempt_key(ATTEMPT_ARROW, is_async, token.start);
  if (failed_attempts.contains(key)) return GenericArrowAttempt{0, NO_NODE};
  const Checkpoint cp = checkpoint();
  NodeId type_parameters = NO_NODE, params = NO_NODE, return_type = NO_NODE;
  bool ready = false;
  {
    // These parameters are read as real ones and not as a cover list, so an `await` in them must
    // not be recorded for an enclosing async list.
    SavedValue<uint8_t> goal(goal_flags, uint8_t(goal_flags & ~(GoalFlags::RECORD_AWAIT_IN_ARROW_PARAMS |
                                                              (is_async ? GoalFlags::TRACK_TOP_LEVEL_AWAIT : 0))));
    SavedValue<uint8_t> grammar(grammar_flags);
    SavedValue<uint8_t> ctx(context_flags);
    TypeListResult tp = parse_ts_type_parameters(TypeArgumentsMode::SpeculativeInType, false);
    if (tp.result == 1) {
      type_parameters = tp.node;
      // Set after the type parameters and before the '(' is read, so the parameters see AWAIT and
      // the type parameters do not. The saved grammar flags return when the block ends.
      if (is_async) grammar_flags |= GrammarFlags::AWAIT;
      if (at(TokenKind::LParen)) {
        ParameterListResult list = parse_formal_parameters(FormalParameterKind::Arrow, false);
        if (!list.failed()) {
          params = list.params;
          ready = true;
          if (at(TokenKind::Colon)) {
            ParseResult rt = parse_ts_return_type_annotation();
            ready = rt.is_ok();
            return_type = rt.node;
          }
          // Parameters without an '=>' behind them are no arrow; ready stays false and the rewind
          // below undoes the reading.
          ready = ready && at(TokenKind::Arrow);
        }
      }
    }
  }
  if (ready) {
    // Without a return type there is no ':' that an enclosing conditional could claim, so the
    // arrow is accepted as it stands.
    if (return_type == NO_NODE || (context_flags & ContextFlags::ARROW_RETURN_TYPE_ALLOWED)) {
      ParseResult arrow = parse_arrow_function(start, params, is_async, type_parameters, return_type);
      if (arrow.is_ok()) return GenericArrowAttempt{1, arrow.node};
    } else if (only_early_diagnostics_since(cp.diagnostics_len)) {
      // Same rule as in parse_arrow_cover: in `a ? <T>(b): c => d : e` the last ':' proves that
      // the first one began a return type.
      ParseResult arrow = parse_arrow_function(start, params, is_async, type_parameters, return_type);
      if (arrow.is_ok() && at(TokenKind::Colon)) return GenericArrowAttempt{1, arrow.node};
    }
  }
  if (rewind_keeping_nesting_error(cp)) return GenericArrowAttempt{2, NO_NODE};
  failed_attempts.insert(key);
  return GenericArrowAttempt{0, NO_NODE};
}

// ---- Parameters from the cover ------------------------------------------------------

ParseResult Parser::arrow_parameters_from_cover(const ParenthesizedList& list, uint32_t annotations_from) {
  const uint32_t n = list.elements.size();
  const Span params_span{list.open_start, list.close_end};
  // `() => x` gets an empty run whose start and end are both the present end of extra_data.
  if (n == 0) {
    const uint32_t at_end = ast.extra_data.len;
    return ParseResult::ok(push_node(
        params_span, node::FormalParameters{ListRange{at_end, at_end}, NO_NODE, uint8_t(FormalParameterKind::Arrow)}));
  }
  ScratchMark mark(cover_scratch);
  NodeId rest = NO_NODE;
  // Index of this list's first annotation; entries below it belong to enclosing lists that are
  // still being read.
  size_t next_annotation = annotations_from;
  for (uint32_t p = 0; p < n; ++p) {
    // Annotations are in element order; the conversions below parse nothing,
    // so the vector does not move while one is in use.
    CoverElementAnnotation annotation_value;
    const CoverElementAnnotation* annotation = nullptr;
    // For `(a, b: T, c)` the single entry has position 1: it is left alone at p = 0, used at p = 1
    // and skipped at p = 2.
    while (next_annotation < cover_annotations.size() && cover_annotations[next_annotation].position < p)
      ++next_annotation;
    if (next_annotation < cover_annotations.size() && cover_annotations[next_annotation].position == p) {
      annotation_value = cover_annotations[next_annotation];
      annotation = &annotation_value;
    }
    NodeId element = extra_word(ast.extra_data, list.elements.start + p);
    if (node_kind(element) != NodeKind::SpreadElement) {
      ParseResult param = formal_parameter_from_expression(element, annotation);
      if (!param.is_ok()) return param;
      cover_scratch.push_back(param.node);
      continue;
    }
    const Span spread = node_span(element);
    // Nothing may follow a rest parameter, so `(...a, b) =>` fails here. The trailing comma of
    // `(...a,) =>` is reported next and the conversion continues.
    if (p + 1 != n) {
      push_error(spread.start, spread.end, ParserText::ArrowRestNotLast, ParserText::ArrowRestNotLastHelp);
      return ParseResult::failed();
    }
    if (list.state == 1)
      push_error(spread.start, spread.end, ParserText::RestParameterTrailingComma,
                 ParserText::RestParameterTrailingCommaHelp);
    ParseResult binding = convert_to_pattern(node_get<node::SpreadElement>(element).argument, PatternMode::Binding);
    if (!binding.is_ok()) return binding;
    // The argument of `...a = 1` was read as an assignment and converts to an AssignmentPattern.
    // The initializer is reported, and the binding still goes through the parameter check, of
    // which only a failure matters here.
    if (node_kind(binding.node) == NodeKind::AssignmentPattern) {
      Span bs = node_span(binding.node);
      push_error(bs.start, bs.end, ParserText::RestInitializer, ParserText::RestInitializerHelp);
      ParseResult checked = check_parameter_binding(binding.node);
      if (!checked.is_ok()) return checked;
    }
    if (annotation && (annotation->optional || annotation->has_initializer))
      push_error(spread.start, spread.end, ParserText::RestParameterOptional);
    const NodeId type = annotation && annotation->has_type ? annotation->type : NO_NODE;
    // The rest parameter has a field of its own and is not among the items: `(a, ...b)` gives one
    // item and a rest.
    rest = push_node(spread, node::FormalParameterRest{ListRange{0, 0}, binding.node, type});
  }
  ListRange items = move_scratch_to_extra_data(cover_scratch, mark.mark());
  return ParseResult::ok(
      push_node(params_span, node::FormalParameters{items, rest, uint8_t(FormalParameterKind::Arrow)}));
}

ParseResult Parser::formal_parameter_from_expression(NodeId expression, const CoverElementAnnotation* annotation) {
  ParameterBinding binding = convert_expression_to_parameter(expression);
  // has_default is 0 for none, 1 for a default taken from the expression and 2 for a failed
  // conversion.
  if (binding.has_default == 2) return ParseResult::failed();
  NodeId initializer = NO_NODE;
  // The default can come from two places. In `(a: T = 1)` it was read with the annotation, in `(a
  // = 1)` it is the right side of the converted assignment.
  if (annotation && annotation->has_initializer)
    initializer = annotation->initializer;
  else if (binding.has_default == 1)
    initializer = binding.default_value;
  const NodeId type = annotation && annotation->has_type ? annotation->type : NO_NODE;
  const Span es = pushed_span(expression);
  // The expression's span stops before the annotation, so for `a?: T = 1` the end must come from
  // the annotation to cover the whole parameter.
  const uint32_t end = annotation ? annotation->end : es.end;
  ExtraDataIndex block = node::FormalParameterBlock{ListRange{0, 0}, initializer}.push(ast.extra_data);
  return ParseResult::ok(push_node(
      Span{es.start, end}, node::FormalParameter{binding.binding, type, annotation && annotation->optional, block}));
}

// For an arrow whose one parameter has no parentheses, such as `x => x` or `async x => x`. The
// current token must already be '=>', since parse_arrow_function steps over it unchecked.
ParseResult Parser::arrow_parameters_from_single(NodeId expression, bool is_async, uint32_t start) {
  ParseResult param = formal_parameter_from_expression(expression, nullptr);
  if (!param.is_ok()) return param;
  // Read after the conversion, which itself pushes a block to extra_data; an index taken earlier
  // would point at that block.
  const uint32_t at_index = ast.extra_data.len;
  ast.extra_data.push(param.node);
  // With no parentheses to cover, the parameter list has the span of its only parameter.
  NodeId params = push_node(pushed_span(param.node),
                            node::FormalParameters{ListRange{at_index, at_index + 1}, NO_NODE,
                                                   uint8_t(FormalParameterKind::Arrow)});
  return parse_arrow_function(start, params, is_async, NO_NODE, NO_NODE);
}

// ---- The arrow itself ------------------------------------------------------------------

ParseResult Parser::parse_arrow_function(uint32_t start, NodeId params, bool is_async, NodeId type_parameters,
                                         NodeId return_type) {
  // The current token is '=>' here. A line break before it is an error but leaves the arrow
  // readable, so parsing goes on.
  if (token.line_break_before()) push_error(token.start, token.end, ParserText::LineBreakBeforeArrow);
  if (!bump_token()) return ParseResult::failed();
  ParseResult body;
  bool expression_body;
  {
    // What the body awaits belongs to the body, so neither the top-level tracking nor an enclosing
    // async parameter list may see it.
    SavedValue<uint8_t> goal(goal_flags, uint8_t(goal_flags & ~(GoalFlags::TRACK_TOP_LEVEL_AWAIT |
                                                               GoalFlags::RECORD_AWAIT_IN_ARROW_PARAMS)));
    // YIELD and AWAIT are not inherited: both are cleared and AWAIT returns for an async arrow.
    // The other grammar flags carry over from the surroundings.
    SavedValue<uint8_t> grammar(grammar_flags, uint8_t((grammar_flags & ~(GrammarFlags::YIELD | GrammarFlags::AWAIT)) |
                                                       (is_async ? GrammarFlags::AWAIT : 0)));
    // An enclosing namespace does not silence the body's yield/await rules.
    SavedValue<uint8_t> ctx(context_flags, uint8_t(context_flags & ~ContextFlags::IN_NAMESPACE_OR_ENUM));
    // '{' after the arrow always opens a function body; an object literal needs parentheses, as in
    // `x => ({})`.
    expression_body = !at(TokenKind::LBrace);
    // Level 3 is the one used for cover list elements, so an expression body stops at a comma: in
    // `f(a => b, c)` the body is b and c is the next argument.
    body = expression_body ? parse_expression_chain(3, false) : parse_function_body();
  }
  if (!body.is_ok()) return body;
  ExtraDataIndex block = node::ArrowFunctionExpressionBlock{return_type, body.node}.push(ast.extra_data);
  // Runs from the caller's start, which lies on `async` or '<' when the arrow has them, to the end
  // of the body.
  return ParseResult::ok(push_node(Span{start, pushed_span(body.node).end},
                                   node::ArrowFunctionExpression{type_parameters, params, expression_body, is_async,
                                                                 block}));
}

}  // namespace ecma
