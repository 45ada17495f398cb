// Cover-grammar state and the conversions from expressions to patterns.
//
// Destructuring patterns, assignment targets and arrow parameters are first
// parsed as expressions (array and object literals, parenthesized lists,
// assignments) and converted here once an `=`, an `=>` or a declaration
// context shows what they were. A conversion never edits a node: it pushes
// new pattern nodes children first and leaves the replaced expression nodes
// unreferenced in the store, so node ids stay in push order and a rewind is
// a plain truncation.
//
// What an expression owes until that decision (a shorthand default, a comma
// after a spread, a parenthesized target) lives in three small tables; each
// change is logged so that rewinding to a checkpoint replays the log
// backwards instead of copying the tables.
#include "ecma_parser/parser/parser_impl.h"

namespace ecma {

namespace {

// The assertion wrappers and the pattern kinds are contiguous kind ranges.
static_assert(uint8_t(NodeKind::TsSatisfiesExpression) == uint8_t(NodeKind::TsAsExpression) + 1 &&
              uint8_t(NodeKind::TsTypeAssertion) == uint8_t(NodeKind::TsAsExpression) + 2 &&
              uint8_t(NodeKind::TsNonNullExpression) == uint8_t(NodeKind::TsAsExpression) + 3);
static_assert(uint8_t(NodeKind::BindingRestElement) == uint8_t(NodeKind::AssignmentPattern) + 1 &&
              uint8_t(NodeKind::ArrayPattern) == uint8_t(NodeKind::AssignmentPattern) + 2 &&
              uint8_t(NodeKind::ObjectPattern) == uint8_t(NodeKind::AssignmentPattern) + 3);

// The subtraction wraps in uint8_t, so one comparison tests both ends of the range: the kind just
// below TsAsExpression becomes 255 and fails, while the four wrappers become 0 to 3. This holds
// only while the asserts above do.
bool is_typescript_wrapper(NodeKind k) {
  return uint8_t(uint8_t(k) - uint8_t(NodeKind::TsAsExpression)) <= 3;
}

// The same wrapped range test, covering AssignmentPattern, BindingRestElement, ArrayPattern and
// ObjectPattern. BindingIdentifier and BindingProperty are not among them, so callers handle those
// kinds separately.
bool is_pattern_kind(NodeKind k) { return uint8_t(uint8_t(k) - uint8_t(NodeKind::AssignmentPattern)) <= 3; }

}  // namespace

// ---- Cover-grammar tables ---------------------------------------------------------

void Parser::close_cover_name_scope(uint32_t mark) {
  // Candidates leave newest first, and replay pushes them back in reverse, which restores their
  // old order. With a mark of 2 and five entries, positions 4, 3 and 2 are popped, and a rewind
  // appends 2, 3 and 4 again.
  while (cover_candidates.size() > mark) {
    if (cover_candidates.empty()) [[unlikely]]
      fatal("the cover-name scope is nonempty");
    CoverCandidateEntry entry = cover_candidates.back();
    cover_candidates.pop_back();
    cover_candidate_index.erase(entry.key);
    const CoverCandidate& c = entry.value;
    if (c.pending == 1)
      push_early_error(c.start, c.end, ParserText::ShorthandDefaultInObject, ParserText::ShorthandDefaultInObjectHelp);
    // Consumed candidates are logged as well as pending ones, with the pending flag in the first
    // slot, so that a rewind brings each back in the state it had when the scope closed.
    undo_log.push_back(UndoEntry{UNDO_CANDIDATE_CLOSED, entry.key, c.pending, c.start, c.end});
  }
}

void Parser::register_cover_candidate(NodeId property, Span span) {
  auto it = cover_candidate_index.find(property);
  if (it != cover_candidate_index.end()) {
    // An existing key keeps its place and takes the new value.
    cover_candidates[it->second].value = CoverCandidate{1, span.start, span.end};
  } else {
    // The index stores the position the entry is about to take, hence the size before the push.
    // Candidates are removed only from the back, so the positions of those that remain stay valid.
    cover_candidate_index.insert({property, uint32_t(cover_candidates.size())});
    cover_candidates.push_back(CoverCandidateEntry{property, CoverCandidate{1, span.start, span.end}});
  }
  undo_log.push_back(UndoEntry{UNDO_CANDIDATE_ADDED, property, 0, 0, 0});
}

// Settles a shorthand default that turned out to belong to a pattern. The entry stays in the table
// with pending at 0, because removing it from the middle would shift the positions held by the
// index; closing the scope later drops it without an error.
void Parser::consume_cover_candidate(NodeId property) {
  if (cover_candidates.empty()) return;
  auto it = cover_candidate_index.find(property);
  if (it == cover_candidate_index.end()) return;
  CoverCandidate& c = cover_candidates[it->second].value;
  // Only the change from pending to consumed is logged, so a repeated call adds nothing to undo.
  // The span sits in the first two slots here, whereas a closed entry uses the first slot for the
  // flag; replay tells them apart by tag.
  if (c.pending == 1) undo_log.push_back(UndoEntry{UNDO_CANDIDATE_CONSUMED, property, c.start, c.end, 0});
  c.pending = 0;
}

void Parser::record_rest_trailing_comma(NodeId spread, Span comma) {
  // The first slot says whether the spread already had a comma: 0 makes replay erase the key, 1
  // makes it put back the span held in the other two slots.
  UndoEntry e{UNDO_REST_COMMA, spread, 0, 0, 0};
  auto it = rest_trailing_commas.find(spread);
  if (it != rest_trailing_commas.end()) {
    e.a = 1;
    e.b = it->second.start;
    e.c = it->second.end;
    it.value() = comma;
  } else {
    rest_trailing_commas.insert({spread, comma});
  }
  undo_log.push_back(e);
}

// Removes the comma as it hands it over, so one conversion reports it once. When it returns false,
// the output argument is left untouched.
bool Parser::take_rest_trailing_comma(NodeId spread, Span& comma) {
  if (rest_trailing_commas.empty()) return false;
  auto it = rest_trailing_commas.find(spread);
  if (it == rest_trailing_commas.end()) return false;
  comma = it->second;
  rest_trailing_commas.erase(it);
  // Logged as a replacement of an existing comma, with 1 in the first slot, so replay reinserts
  // the span and a second attempt after a rewind finds it again.
  undo_log.push_back(UndoEntry{UNDO_REST_COMMA, spread, 1, comma.start, comma.end});
  return true;
}

void Parser::mark_parenthesized_target(NodeId node) {
  // Log only a fresh insertion. If a node marked before a checkpoint were logged again after it,
  // rewinding to that checkpoint would erase the earlier mark too.
  if (parenthesized_targets.insert({node, 1}).second)
    undo_log.push_back(UndoEntry{UNDO_PARENTHESIZED_TARGET, node, 0, 0, 0});
}

void Parser::replay_undo_log(uint32_t saved_length) {
  // The saved length is the size of the log at the checkpoint. Each entry is undone against the
  // exact state that followed its change, which is why the order must be newest first. Replay
  // appends nothing to the log, so the loop ends with the older entries intact.
  while (undo_log.size() > saved_length) {
    UndoEntry e = undo_log.back();
    undo_log.pop_back();
    switch (e.tag) {
      case UNDO_CANDIDATE_ADDED:
        // Entries are undone newest first, so the newest candidate is the
        // one this entry added.
        if (cover_candidates.empty()) [[unlikely]]
          fatal("assertion failed: an added cover candidate is present on replay");
        // The index entry goes first, since its key is read from the candidate that the next line
        // removes.
        cover_candidate_index.erase(cover_candidates.back().key);
        cover_candidates.pop_back();
        break;
      case UNDO_CANDIDATE_CONSUMED: {
        // If the scope was closed after this consumption, the newer closing entry has already been
        // replayed and the candidate is back in the table, so the lookup must succeed.
        auto it = cover_candidate_index.find(e.key);
        if (it == cover_candidate_index.end()) [[unlikely]]
          fatal("the consumed candidate belongs to the checkpoint");
        // Pending can be restored as a plain 1 because consumption is logged only for candidates
        // that were pending.
        cover_candidates[it->second].value = CoverCandidate{1, e.a, e.b};
        break;
      }
      case UNDO_CANDIDATE_CLOSED: {
        auto it = cover_candidate_index.find(e.key);
        if (it != cover_candidate_index.end()) {
          cover_candidates[it->second].value = CoverCandidate{e.a, e.b, e.c};
        } else {
          // A closed candidate goes back on the end of the table. As closing popped from the end,
          // replaying in reverse gives it the position it had before, and the index is rebuilt to
          // match.
          cover_candidate_index.insert({e.key, uint32_t(cover_candidates.size())});
          cover_candidates.push_back(CoverCandidateEntry{e.key, CoverCandidate{e.a, e.b, e.c}});
        }
        break;
      }
      case UNDO_REST_COMMA:
        if (e.a == 1)
          rest_trailing_commas.insert_or_assign(e.key, Span{e.b, e.c});
        else
          rest_trailing_commas.erase(e.key);
        break;
      case UNDO_PARENTHESIZED_TARGET:
        parenthesized_targets.erase(e.key);
        break;
      default:
        fatal("assertion failed: unknown undo entry");
    }
  }
}

void Parser::settle_cover_state() {
  // Closing from mark 0 reports each shorthand default still pending. It must come before the log
  // is cleared, because closing appends entries of its own. After this call the log can no longer
  // take the tables back to an earlier checkpoint.
  if (!cover_candidates.empty()) close_cover_name_scope(0);
  undo_log.clear();
  if (!rest_trailing_commas.empty()) rest_trailing_commas.clear();
  if (!parenthesized_targets.empty()) parenthesized_targets.clear();
}

// ---- Target tests ----------------------------------------------------------------

NodeId Parser::skip_parentheses(NodeId node) const {
  // Removes every level, so ((a)) yields a. Assertion wrappers stop the walk and are kept.
  while (node_kind(node) == NodeKind::ParenthesizedExpression)
    node = node_get<node::ParenthesizedExpression>(node).expression;
  return node;
}

// Walks from the outermost member towards its object. In a?.b.c the outer link is not optional,
// but its object a?.b is, so the answer is true; a.b.c ends at an identifier and gives false.
bool Parser::member_chain_has_optional_link(NodeId member) const {
  NodeId m = member;
  for (;;) {
    auto me = node_get<node::MemberExpression>(m);
    if (me.optional) return true;
    NodeKind k = node_kind(me.object);
    if (k == NodeKind::MemberExpression) {
      m = me.object;
      continue;
    }
    if (k == NodeKind::CallExpression) return node_get<node::CallExpression>(me.object).optional;
    // A ParenthesizedExpression as the object gives false, because parentheses end an optional
    // chain: (a?.b).c is a valid target although a?.b is not.
    return k == NodeKind::ChainExpression;
  }
}

bool Parser::is_simple_assignment_target(NodeId node) const {
  // Parentheses and assertions may alternate to any depth, so the loop peels one layer per turn:
  // (a as T)! reaches the identifier and passes. Array and object literals fall to the default and
  // fail, which is how a parenthesized pattern gets refused by the callers.
  for (;;) {
    switch (node_kind(node)) {
      case NodeKind::ParenthesizedExpression:
        node = node_get<node::ParenthesizedExpression>(node).expression;
        continue;
      case NodeKind::TsAsExpression:
        node = node_get<node::TsAsExpression>(node).expression;
        continue;
      case NodeKind::TsSatisfiesExpression:
        node = node_get<node::TsSatisfiesExpression>(node).expression;
        continue;
      case NodeKind::TsNonNullExpression:
        node = node_get<node::TsNonNullExpression>(node).expression;
        continue;
      case NodeKind::TsTypeAssertion:
        node = node_get<node::TsTypeAssertion>(node).expression;
        continue;
      case NodeKind::IdentifierReference:
        return true;
      case NodeKind::MemberExpression:
        return !member_chain_has_optional_link(node);
      default:
        return false;
    }
  }
}

// The argument must be one of the four assertion kinds. The default branch reads the node as
// TsNonNullExpression without testing it, so another kind would be misread.
NodeId Parser::assertion_operand(NodeId wrapper) const {
  switch (node_kind(wrapper)) {
    case NodeKind::TsAsExpression:
      return node_get<node::TsAsExpression>(wrapper).expression;
    case NodeKind::TsSatisfiesExpression:
      return node_get<node::TsSatisfiesExpression>(wrapper).expression;
    case NodeKind::TsTypeAssertion:
      return node_get<node::TsTypeAssertion>(wrapper).expression;
    default:
      return node_get<node::TsNonNullExpression>(wrapper).expression;
  }
}

NodeId Parser::push_binding_identifier_from(NodeId reference) {
  auto ref = node_get<node::IdentifierReference>(reference);
  return push_node(node_span(reference), node::BindingIdentifier{ref.name});
}

// ---- Assignment targets ------------------------------------------------------------

ParseResult Parser::to_assignment_target(NodeId node) {
  // There are three routes. Literals become patterns, parentheses are removed and remembered, and
  // the rest must be a simple target. The recursive call goes one level deep at most, since its
  // argument is neither parenthesized nor a literal.
  NodeKind k = node_kind(node);
  if (k == NodeKind::ArrayExpression || k == NodeKind::ObjectExpression) {
    ParseResult r = convert_to_pattern(node, PatternMode::Assignment);
    if (r.is_ok()) {
      NodeKind rk = node_kind(r.node);
      if (rk != NodeKind::ArrayPattern && rk != NodeKind::ObjectPattern) [[unlikely]]
        fatal("internal error: entered unreachable code: array and object expressions convert to matching patterns");
    }
    return r;
  }
  if (k == NodeKind::ParenthesizedExpression) {
    NodeId inner = skip_parentheses(node);
    NodeKind ik = node_kind(inner);
    // Parentheses around a whole pattern are not allowed, so ([a]) = x is refused here, before the
    // recursive call could convert the literal as if it stood bare.
    if (ik == NodeKind::ArrayExpression || ik == NodeKind::ObjectExpression) {
      Span s = node_span(inner);
      push_error(s.start, s.end, ParserText::ParenthesizedPatternNotSimple,
                 ParserText::ParenthesizedPatternNotSimpleHelp);
      return ParseResult::failed();
    }
    ParseResult r = to_assignment_target(inner);
    // The returned node no longer shows its parentheses, and this mark is the only trace of them.
    // They are fine in an assignment, but if (a) = 1 later becomes part of a binding,
    // convert_target_to_binding needs the mark to report them.
    if (r.is_ok()) mark_parenthesized_target(r.node);
    return r;
  }
  return check_simple_assignment_target(node);
}

ParseResult Parser::check_simple_assignment_target(NodeId node) {
  // Parentheses around the target are dropped but an assertion stays: (a as T) returns the
  // TsAsExpression node, not a.
  if (is_simple_assignment_target(node)) return ParseResult::ok(skip_parentheses(node));
  Span s = node_span(node);
  push_error(s.start, s.end, ParserText::TargetInvalid, ParserText::TargetInvalidHelp);
  return ParseResult::failed();
}

// ---- Pattern conversion --------------------------------------------------------------

ParseResult Parser::convert_to_pattern(NodeId node, PatternMode mode) {
  switch (node_kind(node)) {
    case NodeKind::ArrayExpression:
      return convert_array_to_pattern(node_get<node::ArrayExpression>(node).elements, node_span(node), mode);
    case NodeKind::ObjectExpression:
      return convert_object_to_pattern(node_get<node::ObjectExpression>(node).properties, node_span(node), mode);
    default:
      return convert_pattern_element(node, mode);
  }
}

ParseResult Parser::convert_pattern_element(NodeId node, PatternMode mode) {
  // Nested patterns recurse once per level of brackets the parse already
  // went through; the guard keeps a pathological nesting from reaching the
  // end of the native stack all the same.
  if (!enter_recursion()) return ParseResult::failed();
  const bool binding = mode == PatternMode::Binding;
  if (binding && node_kind(node) == NodeKind::ParenthesizedExpression) {
    // Binding mode reports the parentheses and carries on with the inner node, so errors further
    // in are still found and a usable binding can still result. The span is read again below so
    // that later errors and nodes cover the inner expression.
    node = skip_parentheses(node);
    Span s = node_span(node);
    push_error(s.start, s.end, ParserText::BindingParentheses, ParserText::BindingParenthesesHelp);
  }
  Span span = node_span(node);
  switch (node_kind(node)) {
    case NodeKind::IdentifierReference:
      // In assignment mode the reference itself is the target and can be shared as it stands; a
      // binding needs a new node of its own kind.
      if (!binding) return ParseResult::ok(node);
      return ParseResult::ok(push_binding_identifier_from(node));
    case NodeKind::AssignmentExpression: {
      auto a = node_get<node::AssignmentExpression>(node);
      // Only operator 0 can be read as a default value. A compound assignment such as a += 1
      // inside a pattern fails in both modes.
      if (a.operator_ != 0) {
        push_error(span.start, span.end,
                   binding ? ParserText::BindingPatternOperator : ParserText::AssignmentPatternOperator,
                   ParserText::PatternOperatorHelp);
        return ParseResult::failed();
      }
      // The left side became an assignment target when the assignment was parsed, so assignment
      // mode gets it back unchanged and binding mode rebuilds it. The right side is an ordinary
      // expression and is reused in either case.
      NodeId left = convert_target_to_binding(a.left, mode);
      return ParseResult::ok(push_node(span, node::AssignmentPattern{left, a.right}));
    }
    case NodeKind::ArrayExpression:
      return convert_array_to_pattern(node_get<node::ArrayExpression>(node).elements, span, mode);
    case NodeKind::ObjectExpression:
      return convert_object_to_pattern(node_get<node::ObjectExpression>(node).properties, span, mode);
    case NodeKind::ParenthesizedExpression: {
      // Assignment mode only: binding mode removed the parentheses above.
      NodeId inner = node_get<node::ParenthesizedExpression>(node).expression;
      // The test comes before the conversion because convert_pattern_element would accept a
      // literal or a default: ([a]) and (a = 1) must fail as elements, while ((a)) passes and
      // loses one level of parentheses per call.
      if (!is_simple_assignment_target(inner)) {
        Span s = node_span(inner);
        push_error(s.start, s.end, ParserText::ParenthesizedPatternNotSimple,
                   ParserText::ParenthesizedPatternNotSimpleHelp);
        return ParseResult::failed();
      }
      ParseResult r = convert_pattern_element(inner, PatternMode::Assignment);
      if (r.is_ok()) mark_parenthesized_target(r.node);
      return r;
    }
    case NodeKind::MemberExpression:
      if (member_chain_has_optional_link(node)) {
        push_error(span.start, span.end,
                   binding ? ParserText::BindingPatternOptionalChain : ParserText::AssignmentPatternOptionalChain,
                   ParserText::PatternOptionalChainHelp);
        return ParseResult::failed();
      }
      // The member is reported but still returned as a result, so the surrounding pattern is
      // converted to its end. As a whole parameter it is then refused by check_parameter_binding.
      if (binding)
        push_error(span.start, span.end, ParserText::BindingPatternMember, ParserText::BindingPatternMemberHelp);
      return ParseResult::ok(node);
    case NodeKind::ChainExpression:
      push_error(span.start, span.end,
                 binding ? ParserText::BindingPatternOptionalChain : ParserText::AssignmentPatternOptionalChain,
                 ParserText::PatternOptionalChainHelp);
      return ParseResult::failed();
    case NodeKind::TsAsExpression:
    case NodeKind::TsSatisfiesExpression:
    case NodeKind::TsTypeAssertion:
    case NodeKind::TsNonNullExpression: {
      if (binding)
        push_error(span.start, span.end, ParserText::BindingPatternAssertion,
                   ParserText::BindingPatternAssertionHelp);
      NodeId wrapped = assertion_operand(node);
      if (!is_simple_assignment_target(wrapped)) {
        push_error(span.start, span.end, ParserText::TargetInvalid, ParserText::TargetBehindAssertionHelp);
        return ParseResult::failed();
      }
      // The check cannot fail here, as it looks through the wrapper at the operand just tested. It
      // returns the wrapper itself, so the pattern keeps the assertion.
      return check_simple_assignment_target(node);
    }
    default:
      push_error(span.start, span.end,
                 binding ? ParserText::BindingPatternInvalidElement : ParserText::AssignmentPatternInvalidElement,
                 ParserText::PatternInvalidElementHelp);
      return ParseResult::failed();
  }
}

ParseResult Parser::convert_array_to_pattern(ListRange elements, Span span, PatternMode mode) {
  ScratchMark mark(cover_scratch);
  NodeId rest = NO_NODE;
  const uint32_t n = elements.size();
  for (uint32_t i = 0; i < n; ++i) {
    // Read by index: nested conversions grow extra_data.
    NodeId element = extra_word(ast.extra_data, elements.start + i);
    if (element == NO_NODE) {
      // A hole keeps its slot: [, a] becomes a list of NO_NODE and a, so later elements do not
      // move to a lower position.
      cover_scratch.push_back(NO_NODE);
      continue;
    }
    if (node_kind(element) != NodeKind::SpreadElement) {
      ParseResult r = convert_pattern_element(element, mode);
      if (!r.is_ok()) return r;
      cover_scratch.push_back(r.node);
      continue;
    }
    Span spread = node_span(element);
    Span comma;
    // The comma in [...a,] is legal in a literal and an error in a pattern, so it was only
    // recorded under the spread node until now.
    if (take_rest_trailing_comma(element, comma))
      push_error(comma.start, comma.end, ParserText::ArrayRestTrailingComma, ParserText::RestTrailingCommaHelp);
    const bool last = i + 1 == n;
    if (!last) push_error(spread.start, spread.end, ParserText::ArrayRestNotLast, ParserText::ArrayRestNotLastHelp);
    ParseResult r = convert_pattern_element(node_get<node::SpreadElement>(element).argument, mode);
    if (!r.is_ok()) return r;
    if (node_kind(r.node) == NodeKind::AssignmentPattern)
      push_error(spread.start, spread.end, ParserText::RestInitializer, ParserText::RestInitializerHelp);
    NodeId rest_node = push_node(spread, node::BindingRestElement{r.node});
    // Only a final rest goes in the rest field. In [...a, b] the rest has i = 0 with n = 2, so it
    // is reported and stays in the element list, ahead of b.
    if (last)
      rest = rest_node;
    else
      cover_scratch.push_back(rest_node);
  }
  // Nested patterns use the same scratch and write their own lists to extra_data, so this list is
  // moved only once all children are done. That keeps it contiguous, and the mark limits it to
  // this level's entries.
  ListRange list = move_scratch_to_extra_data(cover_scratch, mark.mark());
  return ParseResult::ok(push_node(span, node::ArrayPattern{list, rest}));
}

ParseResult Parser::convert_object_to_pattern(ListRange properties, Span span, PatternMode mode) {
  ScratchMark mark(cover_scratch);
  NodeId rest = NO_NODE;
  const uint32_t n = properties.size();
  for (uint32_t i = 0; i < n; ++i) {
    NodeId member = extra_word(ast.extra_data, properties.start + i);
    Span member_span = node_span(member);
    // Any member that is not an ObjectProperty is read as a spread, so an object literal's list
    // must hold only these two kinds.
    if (node_kind(member) != NodeKind::ObjectProperty) {
      Span comma;
      if (take_rest_trailing_comma(member, comma))
        push_error(comma.start, comma.end, ParserText::ObjectRestTrailingComma, ParserText::RestTrailingCommaHelp);
      if (i + 1 != n)
        push_error(member_span.start, member_span.end, ParserText::ObjectRestNotLast,
                   ParserText::ObjectRestNotLastHelp);
      ParseResult r = convert_pattern_element(node_get<node::SpreadElement>(member).argument, mode);
      if (!r.is_ok()) return r;
      NodeKind rk = node_kind(r.node);
      // Unlike an array rest, an object rest cannot take a nested pattern: [...[a]] is accepted,
      // {...{a}} is reported. The test looks at the converted node, and the conversion still
      // continues.
      if (rk == NodeKind::ArrayPattern || rk == NodeKind::ObjectPattern) {
        Span rs = node_span(r.node);
        push_error(rs.start, rs.end, ParserText::ObjectRestPattern, ParserText::ObjectRestPatternHelp);
      } else if (rk == NodeKind::AssignmentPattern) {
        push_error(member_span.start, member_span.end, ParserText::RestInitializer,
                   ParserText::RestInitializerHelp);
      }
      rest = push_node(member_span, node::BindingRestElement{r.node});
      break;  // members after the rest are neither converted nor listed
    }
    auto prop = node_get<node::ObjectProperty>(member);
    if (prop.method) {
      push_error(member_span.start, member_span.end, ParserText::MethodInPattern, ParserText::MethodInPatternHelp);
      // Methods and accessors are reported and left out of the pattern without failing it, so the
      // members after them are still converted and checked.
      continue;
    }
    if (prop.kind == 1 || prop.kind == 2) {
      push_error(member_span.start, member_span.end, ParserText::AccessorInPattern,
                 ParserText::AccessorInPatternHelp);
      continue;
    }
    ParseResult r = convert_pattern_element(prop.value, mode);
    if (!r.is_ok()) return r;
    // A shorthand default, as in {a = 1}, is legal once the object is a pattern, so its debt is
    // cleared. This happens only after the value converted; on failure the candidate stays
    // pending.
    consume_cover_candidate(member);
    cover_scratch.push_back(push_node(member_span, node::BindingProperty{prop.key, r.node, prop.shorthand, prop.computed}));
  }
  ListRange list = move_scratch_to_extra_data(cover_scratch, mark.mark());
  return ParseResult::ok(push_node(span, node::ObjectPattern{list, rest}));
}

NodeId Parser::convert_target_to_binding(NodeId node, PatternMode mode) {
  // An assignment target already has its final form in this mode. The work below is for a target
  // that was parsed as an assignment and then turns out to be a binding.
  if (mode == PatternMode::Assignment) return node;
  NodeKind k = node_kind(node);
  if (is_pattern_kind(k)) return convert_pattern_to_binding(node);
  if (k != NodeKind::IdentifierReference && k != NodeKind::MemberExpression && !is_typescript_wrapper(k))
    return node;  // no other kind is an assignment target
  Span s = node_span(node);
  if (is_parenthesized_target(node))
    push_error(s.start, s.end, ParserText::BindingParentheses, ParserText::BindingParenthesesHelp);
  if (k == NodeKind::IdentifierReference) return push_binding_identifier_from(node);
  if (k == NodeKind::MemberExpression)
    push_error(s.start, s.end, ParserText::BindingPatternMember, ParserText::BindingPatternMemberHelp);
  else
    push_error(s.start, s.end, ParserText::BindingPatternAssertion, ParserText::BindingPatternAssertionHelp);
  // The error is recorded and the old node returned, so the caller always has a child to build
  // with. A kind that cannot be bound may therefore remain in the tree.
  return node;
}

NodeId Parser::convert_pattern_to_binding(NodeId node) {
  Span span = node_span(node);
  // Rebuilds a pattern made for an assignment, as when the [a] in ([a] = x) => a becomes a
  // parameter. Leaves go to convert_target_to_binding, which sends back only the four pattern
  // kinds; each of those has a case here, so the two functions cannot bounce one node between
  // them.
  switch (node_kind(node)) {
    case NodeKind::AssignmentPattern: {
      auto p = node_get<node::AssignmentPattern>(node);
      NodeId left = convert_pattern_to_binding(p.left);
      return push_node(span, node::AssignmentPattern{left, p.right});
    }
    // Reached for a rest that was not last, which the array conversion left among the elements. A
    // rest in its proper place is held in the rest field and rebuilt further down.
    case NodeKind::BindingRestElement: {
      NodeId arg = convert_pattern_to_binding(node_get<node::BindingRestElement>(node).argument);
      return push_node(span, node::BindingRestElement{arg});
    }
    case NodeKind::ArrayPattern:
    case NodeKind::ObjectPattern: {
      const bool is_array = node_kind(node) == NodeKind::ArrayPattern;
      ListRange items = is_array ? node_get<node::ArrayPattern>(node).elements
                                 : node_get<node::ObjectPattern>(node).properties;
      NodeId old_rest = is_array ? node_get<node::ArrayPattern>(node).rest : node_get<node::ObjectPattern>(node).rest;
      ScratchMark mark(cover_scratch);
      for (uint32_t i = 0; i < items.size(); ++i) {
        NodeId item = extra_word(ast.extra_data, items.start + i);
        if (item == NO_NODE) {
          cover_scratch.push_back(NO_NODE);
        } else if (node_kind(item) == NodeKind::BindingProperty) {
          auto bp = node_get<node::BindingProperty>(item);
          // Only the value is rebuilt. The key, even a computed one, is not a binding and is
          // shared with the old property.
          NodeId value = convert_pattern_to_binding(bp.value);
          cover_scratch.push_back(
              push_node(node_span(item), node::BindingProperty{bp.key, value, bp.shorthand, bp.computed}));
        } else {
          cover_scratch.push_back(convert_pattern_to_binding(item));
        }
      }
      NodeId rest = NO_NODE;
      if (old_rest != NO_NODE) {
        NodeId arg = convert_pattern_to_binding(node_get<node::BindingRestElement>(old_rest).argument);
        rest = push_node(node_span(old_rest), node::BindingRestElement{arg});
      }
      ListRange list = move_scratch_to_extra_data(cover_scratch, mark.mark());
      if (is_array) return push_node(span, node::ArrayPattern{list, rest});
      return push_node(span, node::ObjectPattern{list, rest});
    }
    default:
      return convert_target_to_binding(node, PatternMode::Binding);
  }
}

Parser::ParameterBinding Parser::convert_expression_to_parameter(NodeId node) {
  if (node_kind(node) == NodeKind::ParenthesizedExpression) {
    node = skip_parentheses(node);
    Span s = node_span(node);
    push_error(s.start, s.end, ParserText::BindingParentheses, ParserText::BindingParenthesesHelp);
  }
  // The returns share one epilogue: each record is built by words.
  const ParameterBinding failed = record_by_words<ParameterBinding>(NO_NODE, 2, NO_NODE);
  if (node_kind(node) == NodeKind::IdentifierReference) {
    // The commonest parameter, a name: what the pattern conversion and the
    // binding check below answer for it, without their calls (the guard the
    // conversion would pass stays).
    if (!enter_recursion()) return failed;
    return record_by_words<ParameterBinding>(push_binding_identifier_from(node), 0, NO_NODE);
  }
  NodeId binding;
  // This word is 0 without a default and 1 with one; the failed record above carries 2, so a
  // caller can tell failure from a parameter that has no default.
  uint32_t has_default = 0;
  NodeId default_value = NO_NODE;
  // A default at the top level is split off instead of wrapped: a = 1 gives the binding a,
  // has_default 1 and the value node, while the same text inside [a = 1] becomes an
  // AssignmentPattern. Other operators go to convert_to_pattern, which reports them.
  if (node_kind(node) == NodeKind::AssignmentExpression && node_get<node::AssignmentExpression>(node).operator_ == 0) {
    auto a = node_get<node::AssignmentExpression>(node);
    binding = convert_target_to_binding(a.left, PatternMode::Binding);
    has_default = 1;
    default_value = a.right;
  } else {
    ParseResult r = convert_to_pattern(node, PatternMode::Binding);
    if (!r.is_ok()) return failed;
    binding = r.node;
  }
  // Both branches can yield a node that was reported but not converted, such as the member in (a.b
  // = 1) => 0. This check turns such a result into a failure.
  if (!check_parameter_binding(binding).is_ok()) return failed;
  return record_by_words<ParameterBinding>(binding, has_default, default_value);
}

ParseResult Parser::check_parameter_binding(NodeId node) {
  NodeKind k = node_kind(node);
  // A parameter must be a name, an array pattern or an object pattern. An AssignmentPattern is
  // refused too, since a default travels beside the binding and not inside it.
  if (k == NodeKind::BindingIdentifier || k == NodeKind::ArrayPattern || k == NodeKind::ObjectPattern)
    return ParseResult::ok(node);
  Span s = node_span(node);
  push_error(s.start, s.end, ParserText::InvalidParameterBinding);
  return ParseResult::failed();
}

}  // namespace ecma
