// TypeScript types: the type entry with its operators (unions,
// intersections, conditional, function and constructor types, the postfix
// suffixes), primary and keyword types, type parameters, annotations and
// predicates, and angle-bracket type assertions.
//
// Types are parsed like expressions: a primary type, then a loop of
// same-line postfixes, then the '&' and '|' lists and a trailing `extends`.
// The lists are loops over list_scratch, so long unions and `T[][]...` cost
// no stack; only brackets recurse, behind the stack guard. The word sets the
// grammar tests on every type (type-start words, keyword types) are 256-entry
// tables indexed by the token kind byte.
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ecma_parser/parser/operators.h"
#include "ecma_parser/parser/parser_impl.h"

namespace ecma {

namespace {

using K = TokenKind;

constexpr uint8_t kind_byte(TokenKind k) { return uint8_t(k); }

// Words that start a type besides every IdentifierLike word.
constexpr std::array<bool, 256> TYPE_START = [] {
  std::array<bool, 256> t{};
  for (TokenKind k :
       {K::DotDotDot, K::Question, K::LParen, K::LBracket, K::LBrace, K::Pipe, K::Amp, K::Lt, K::LtLt, K::Bang,
        K::Minus, K::StringLiteral, K::DecimalLiteral, K::HexLiteral, K::OctalLiteral, K::BinaryLiteral,
        K::BigIntLiteral, K::NoSubstitutionTemplate, K::TemplateHead, K::True, K::False, K::Null, K::Function,
        K::Import, K::New, K::This, K::Typeof, K::Void, K::Abstract, K::Readonly, K::Keyof, K::Unique, K::Infer,
        K::Asserts, K::Any, K::Bigint, K::Boolean, K::Never, K::Number, K::Object, K::String, K::Symbol,
        K::Undefined, K::Unknown})
    t[kind_byte(k)] = true;
  return t;
}();

// The reserved words that may start a type (the exceptions of the check).
constexpr std::array<bool, 256> RESERVED_TYPE_START = [] {
  std::array<bool, 256> t{};
  for (TokenKind k : {K::True, K::False, K::Null, K::Function, K::Import, K::New, K::This, K::Typeof, K::Void})
    t[kind_byte(k)] = true;
  return t;
}();

// The cast keeps only the low byte of the word, which holds the token kind. Flags in the upper
// bits, such as the one for escapes, do not affect the table lookup.
bool in_type_start_set(const Token& t) { return TYPE_START[uint8_t(t.word)] || t.is_identifier_like(); }

// The keyword types: token kind, node kind.
#define ECMA_TS_KEYWORD_TYPES(X)                                                                              \
  X(Null, TsNullKeyword) X(Void, TsVoidKeyword) X(Any, TsAnyKeyword) X(Bigint, TsBigIntKeyword)                \
  X(Boolean, TsBooleanKeyword) X(Never, TsNeverKeyword) X(Number, TsNumberKeyword) X(Object, TsObjectKeyword) \
  X(String, TsStringKeyword) X(Symbol, TsSymbolKeyword) X(Undefined, TsUndefinedKeyword)                      \
  X(Unknown, TsUnknownKeyword)

constexpr std::array<bool, 256> KEYWORD_TYPE = [] {
  std::array<bool, 256> t{};
#define ECMA_MARK(token_kind, node_kind) t[kind_byte(K::token_kind)] = true;
  ECMA_TS_KEYWORD_TYPES(ECMA_MARK)
#undef ECMA_MARK
  return t;
}();

// The node kind of each keyword type by token kind. Every keyword type has an
// empty payload, so one table lookup and one push build any of them: a switch
// over the typed pushes was an indirect jump that mispredicted on most
// annotations of a declaration file (`string`, `number`, `void` in turn).
constexpr std::array<NodeKind, 256> KEYWORD_TYPE_NODE = [] {
  // Kinds that are no keyword type keep the zero value, which is still some NodeKind. A lookup is
  // meaningful only after KEYWORD_TYPE has said yes, as parse_ts_keyword_type checks.
  std::array<NodeKind, 256> t{};
// The assertion protects push_empty_node, which is given no payload. A keyword node that gained a
// field with a non-empty encoding would fail to compile here instead of losing that field.
#define ECMA_KIND(token_kind, node_kind)                            \
  static_assert(node::node_kind{}.encode() == NodeData{});          \
  t[kind_byte(K::token_kind)] = node::node_kind::KIND;
  ECMA_TS_KEYWORD_TYPES(ECMA_KIND)
#undef ECMA_KIND
  return t;
}();

// Bytes that may start trivia after a word: blanks, line breaks, '/' and any
// non-ASCII byte (a Unicode blank or line terminator).
constexpr std::array<bool, 256> TRIVIA_START = [] {
  std::array<bool, 256> t{};
  for (char c : {'\t', '\n', '\v', '\f', '\r', ' ', '/'}) t[uint8_t(c)] = true;
  for (int c = 0x80; c < 256; ++c) t[size_t(c)] = true;
  return t;
}();

// Bytes that start a punctuator other than '.' whose scan cannot fail
// ('?' may start '?.', which is not '.' either).
constexpr std::array<bool, 256> PLAIN_PUNCTUATOR_START = [] {
  std::array<bool, 256> t{};
  for (char c : {'|', '&', ',', ';', ')', ']', '}', '=', '>', '?', ':', '{', '(', '[', '<', '*', '!'})
    t[uint8_t(c)] = true;
  return t;
}();

// 1 for the bytes of an ASCII word, 2 for those that may also start one.
constexpr std::array<uint8_t, 256> ASCII_WORD = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 128; ++c) {
    const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
    // Readers use two tests: nonzero means the byte may continue a word, and exactly 2 means it
    // may start one, so `1a` is no word. Bytes from 0x80 up stay 0 and are handled separately in
    // plain_word_end.
    t[size_t(c)] = start ? 2 : (c >= '0' && c <= '9') ? 1 : 0;
  }
  return t;
}();

// Source bytes after a word that may lead (through trivia) to the token a
// lookahead is looking for; `a` and `b` are the bytes a form needs.
template <char A, char B>
bool lookahead_byte_may_follow(const uint8_t* src, uint32_t len, uint32_t end) {
  // Only a false answer is conclusive. For `string;` the byte ';' is neither trivia nor a wanted
  // byte, so no peek is needed; for `string ;` the blank gives true and the caller has to look
  // further. At the end of the source nothing can follow.
  if (end >= len) return false;
  const uint8_t b = src[end];
  return TRIVIA_START[b] || b == uint8_t(A) || b == uint8_t(B);
}

}  // namespace

// ---- Entry points ------------------------------------------------------------------------

void Parser::push_expected_type_a() {
  // Once the stack guard has stopped the parse, every enclosing level failing
  // adds nothing: the one "Nesting is too deep" explains it.
  if (nesting_overflow.set) return;
  push_expected_but_found(token.start, token.end, ParserText::ExpectedType);
}

// A true answer means only that parse_ts_type_suffix is worth calling. A '?' that belongs to an
// enclosing conditional, or a '[' on a new line, passes this test and is then left unconsumed by
// the suffix code.
bool Parser::is_ts_suffix_start() const {
  switch (token.kind()) {
    case K::Question: case K::LBracket: case K::Pipe: case K::Amp: case K::Bang: case K::Extends: return true;
    default: return false;
  }
}

ParseResult Parser::parse_ts_type_conditional_allowed() {
  // The bit holds for the scope of this call, covering everything parsed below it; `false` lifts
  // the ban on conditional types and `true` imposes it.
  ConditionalTypesBit bit(context_flags, false);
  return parse_ts_type_dispatch();
}

// Inside brackets and other delimited places a conditional type is legal again even if the
// surroundings forbid it, as in `A extends (B extends C ? D : E) ? F : G`. When the flag is
// already clear, the scoped change is skipped.
ParseResult Parser::parse_ts_nested_type() {
  if (context_flags & ContextFlags::DISALLOW_CONDITIONAL_TYPES) return parse_ts_type_conditional_allowed();
  return parse_ts_type_dispatch();
}

ParseResult Parser::parse_ts_type_disallowing_conditional() {
  ConditionalTypesBit bit(context_flags, true);
  return parse_ts_type_dispatch();
}

ParseResult Parser::parse_ts_type_element() {
  if (at(K::LParen)) {
    // Records the offset of a '(' that opens the element, so that parse_ts_parenthesized_type
    // knows to check the first token inside it. The record is cleared on success and on failure
    // alike, so it cannot leak into a later element.
    paren_type_start = {1, token.start};
    ParseResult r = parse_ts_nested_type();
    paren_type_start.set = 0;
    return r;
  }
  if (!check_ts_type_start()) return ParseResult::failed();
  return parse_ts_nested_type();
}

// Returns 0 only to make a speculative attempt fail quietly on `class`, `super` or `delete`. In
// the remaining bad cases the error is pushed and 1 is returned, so that the caller goes on
// parsing after the report.
uint32_t Parser::check_ts_type_start() {
  if (!token.is_reserved()) return 1;
  if (RESERVED_TYPE_START[uint8_t(token.word)] || token.is_identifier_like()) return 1;
  if (speculation_depth != 0 && (at(K::Class) || at(K::Super) || at(K::Delete))) return 0;
  push_expected_but_found(token.start, token.end, ParserText::ExpectedType);
  return 1;
}

bool Parser::can_start_ts_type(uint32_t word) const {
  // The two tests look only at the word, so the positions can be zero. Because identifier names
  // are accepted too, the answer is wider than in_type_start_set.
  Token t{word, 0, 0};
  return in_type_start_set(t) || t.is_identifier_name();
}

// ---- The whole type -----------------------------------------------------------------------

ParseResult Parser::parse_ts_type() {
  if (!enter_recursion()) [[unlikely]]
    return ParseResult::failed();
  switch (token.kind()) {
    case K::LParen: case K::Lt: case K::LtLt: case K::New: case K::Abstract: {
      // A '(' or '<' alone does not decide the form: `(A)` is a parenthesized type and `(a: A) =>
      // B` a function type. An answer of 1 means function or constructor type, 2 means the check
      // failed, and anything else falls through to the primary type.
      uint8_t f = is_start_of_ts_function_type();
      if (f == 2) return ParseResult::failed();
      if (f == 1) return parse_ts_function_type();
      break;
    }
    case K::Pipe: case K::Amp: return parse_ts_leading_operator_type();
    default: break;
  }
  ParseResult primary = parse_ts_primary_type();
  if (!primary.is_ok()) {
    push_expected_type_a();
    return ParseResult::failed();
  }
  // Most types end here, without entering the suffix chain.
  if (!is_ts_suffix_start()) return primary;
  ParseResult r = parse_ts_type_suffix(primary.node);
  if (!r.is_ok()) push_expected_type_a();
  return r;
}

// ('<' TypeParameters '>')? '(' Params ')' '=>' ReturnType, with `new` or
// `abstract new` before it for a constructor type.
ParseResult Parser::parse_ts_function_type() {
  const uint32_t start = token.start;
  bool abstract = false, constructor = false;
  if (at(K::Abstract)) {
    abstract = true;
    if (!bump_token()) return ParseResult::failed();
  }
  if (at(K::New)) {
    constructor = true;
    if (!bump_token()) return ParseResult::failed();
  }
  // Constructor types reject a `this` parameter. No return type is requested from the signature
  // head, because here it follows '=>' instead of ':' and is read below.
  SignatureHead head = parse_ts_signature_head(true, constructor, false);
  if (!head.ok) return ParseResult::failed();
  if (!at(K::Arrow))
    return fail_expected(ParserText::ExpectedFunctionTypeArrow, ParserText::ExpectedFunctionTypeArrowHelp);
  const uint32_t arrow_start = token.start;
  if (!bump_token()) return ParseResult::failed();
  ParseResult rt = parse_ts_return_type();
  if (!rt.is_ok()) return rt;
  // The end comes from the return type node, so following trivia is left out. For `() => A` at
  // offset 0 the annotation covers 3..7, from the arrow on, and the function type 0..7.
  const uint32_t end = node_span(rt.node).end;
  NodeId annotation = push_node(Span{arrow_start, end}, node::TsTypeAnnotation{rt.node});
  if (constructor)
    return ParseResult::ok(push_node(Span{start, end}, node::TsConstructorType{.type_parameters = head.type_parameters,
                                                                                .params = head.params.params,
                                                                                .return_type = annotation,
                                                                                .abstract = abstract}));
  return ParseResult::ok(push_node(Span{start, end}, node::TsFunctionType{head.type_parameters, head.this_parameter(),
                                                                          head.params.params, annotation}));
}

Parser::SignatureHead Parser::parse_ts_signature_head(bool type_level, bool reject_this, bool with_return_type) {
  // `ok` starts as false and is set only on the last step, so each early return reports failure
  // whatever has been filled in by then.
  SignatureHead head{false, NO_NODE, {2, NO_NODE, NO_NODE}, NO_NODE};
  if (at(K::Lt) || at(K::LtLt)) {
    TypeListResult tp = parse_ts_type_parameters(TypeArgumentsMode::Committed, type_level);
    // For type parameters 1 is the success code; comparing with 0, as for type arguments, would
    // reject every valid list.
    if (tp.result != 1) return head;
    head.type_parameters = tp.node;
  }
  head.params = parse_formal_parameters(FormalParameterKind::Signature, false);
  if (head.params.failed()) return head;
  // The error covers the whole parameter list, and the head then counts as failed, so no
  // constructor type is built from it.
  if (reject_this && head.params.has_this == 1) {
    const Span s = node_span(head.params.params);
    push_error(s.start, s.end, ParserText::ThisParameterNotAllowed);
    return head;
  }
  // The return type is optional even when it is requested: without a ':' the head succeeds with
  // return_type left as NO_NODE.
  if (with_return_type && at(K::Colon)) {
    ParseResult rt = parse_ts_return_type_annotation();
    if (!rt.is_ok()) return head;
    head.return_type = rt.node;
  }
  head.ok = true;
  return head;
}

// '|' A ..., '& A ...' and '| & A ...': the node is built even for one member.
ParseResult Parser::parse_ts_leading_operator_type() {
  const uint32_t start = token.start;
  const bool leading_pipe = at(K::Pipe);
  bool leading_amp = false;
  uint32_t amp_start = start;
  // Each failure below goes through this helper, so one level adds its "expected a type" report
  // once, whichever step failed.
  auto fail = [&] {
    push_expected_type_b();
    return ParseResult::failed();
  };
  if (leading_pipe) {
    if (!bump_token()) return fail();
    if (at(K::Amp)) {
      leading_amp = true;
      amp_start = token.start;
      if (!bump_token()) return fail();
    }
  } else {
    leading_amp = true;
    if (!bump_token()) return fail();
  }
  ParseResult operand = parse_ts_type_operand();
  if (!operand.is_ok()) return fail();
  NodeId node = operand.node;
  // A leading '&' forces the node even for a single member. The operand becomes the first entry of
  // the list, and the loop in parse_ts_separated_type_list may then run zero times.
  if (leading_amp || at(K::Amp)) {
    ScratchMark mark(list_scratch);
    list_scratch.push_back(node);
    // Without a leading '&' the intersection starts at its first member. For `| & A` at offset 0
    // it covers 2..5, while the union built next covers 0..5.
    const uint32_t s = leading_amp ? amp_start : node_span(node).start;
    ParseResult r = parse_ts_intersection_type({token_word_of(K::Amp), s, mark.mark(), 1});
    if (!r.is_ok()) return fail();
    node = r.node;
  }
  // Runs after the intersection step because '&' binds tighter: in `| A & B | C` the finished `A &
  // B` is pushed as the first union member.
  if (leading_pipe || at(K::Pipe)) {
    ScratchMark mark(list_scratch);
    list_scratch.push_back(node);
    ParseResult r = parse_ts_union_type({token_word_of(K::Pipe), start, mark.mark(), 0});
    if (!r.is_ok()) return fail();
    node = r.node;
  }
  // Tested last, so the whole union becomes the check type. An `extends` on a new line does not
  // continue the type.
  if (!(context_flags & ContextFlags::DISALLOW_CONDITIONAL_TYPES) && at(K::Extends) && !token.line_break_before()) {
    ParseResult r = parse_ts_conditional_type(node);
    if (!r.is_ok()) return fail();
    node = r.node;
  }
  return ParseResult::ok(node);
}

// An operand is a primary type with its postfixes but without '&', '|' or `extends`. List members
// and type operators use it, so that `keyof A[]` applies to the array while `keyof A | B` stops
// before the '|'.
ParseResult Parser::parse_ts_type_operand() {
  ParseResult primary = parse_ts_primary_type();
  if (!primary.is_ok()) return primary;
  return parse_ts_type_postfixes(primary.node);
}

// Each postfix wraps the node built so far, so `T[][]` becomes an array of `T[]`. A line break
// before any postfix ends the loop, which keeps a '[' on the next line out of the type.
ParseResult Parser::parse_ts_type_postfixes(NodeId node) {
  for (;;) {
    if (token.line_break_before()) break;
    ParseResult r;
    if (at(K::Question)) {
      uint32_t p = peek_ts_jsdoc_nullable_postfix();
      if (p == 2) return ParseResult::failed();
      // The '?' stays unconsumed here because a type can start after it. In `A extends B ? C : D`
      // this is what leaves the '?' after `B` to the conditional type.
      if (p == 0) break;
      r = parse_ts_jsdoc_postfix_type(node, false);
    } else if (at(K::LBracket)) {
      r = parse_ts_array_or_indexed_access_type(node);
    } else if (at(K::Bang)) {
      r = parse_ts_jsdoc_postfix_type(node, true);
    } else {
      break;
    }
    if (!r.is_ok()) return r;
    node = r.node;
  }
  return ParseResult::ok(node);
}

// The order of the steps is the precedence: postfixes, then '&', then '|', then `extends`. `A & B
// | C extends D ? E : F` thus checks a union whose first member is `A & B`.
ParseResult Parser::parse_ts_type_suffix(NodeId node) {
  const uint32_t start = node_span(node).start;
  ParseResult r = parse_ts_type_postfixes(node);
  if (!r.is_ok()) return r;
  node = r.node;
  if (at(K::Amp)) {
    // The mark must be taken before the first member is pushed; otherwise the move at the end of
    // the list would leave that member behind.
    ScratchMark mark(list_scratch);
    list_scratch.push_back(node);
    r = parse_ts_intersection_type({token_word_of(K::Amp), start, mark.mark(), 1});
    if (!r.is_ok()) return r;
    node = r.node;
  }
  if (at(K::Pipe)) {
    ScratchMark mark(list_scratch);
    list_scratch.push_back(node);
    r = parse_ts_union_type({token_word_of(K::Pipe), start, mark.mark(), 0});
    if (!r.is_ok()) return r;
    node = r.node;
  }
  if (!(context_flags & ContextFlags::DISALLOW_CONDITIONAL_TYPES) && at(K::Extends) && !token.line_break_before())
    return parse_ts_conditional_type(node);
  return ParseResult::ok(node);
}

ParseResult Parser::parse_ts_intersection_type(const TsTypeList& list) { return parse_ts_separated_type_list(list); }

ParseResult Parser::parse_ts_union_type(const TsTypeList& list) { return parse_ts_separated_type_list(list); }

// Precondition: the caller has pushed the first member above list.mark, and the current token is
// the separator or already past the list. Kind 1 builds an intersection, any other kind a union.
ParseResult Parser::parse_ts_separated_type_list(const TsTypeList& list) {
  while (token.token_word() == list.word) {
    if (!bump_token()) return ParseResult::failed();
    NodeId member;
    if (list.kind == 1) {
      ParseResult r = parse_ts_type_operand();
      if (!r.is_ok()) return r;
      member = r.node;
    } else {
      // A union member may itself be an intersection, with or without a
      // leading '&'.
      const bool leading_amp = at(K::Amp);
      const uint32_t amp_start = token.start;
      if (leading_amp && !bump_token()) return ParseResult::failed();
      ParseResult r = parse_ts_type_operand();
      if (!r.is_ok()) return r;
      member = r.node;
      if (leading_amp || at(K::Amp)) {
        // The inner list stacks its members above those of the union and moves them out before the
        // finished intersection is pushed. For `A | B & C` the union's run therefore holds `A` and
        // one intersection. The recursion is one level deep, since kind 1 does not reach this
        // branch.
        ScratchMark mark(list_scratch);
        list_scratch.push_back(member);
        const uint32_t s = leading_amp ? amp_start : node_span(member).start;
        ParseResult i = parse_ts_separated_type_list({token_word_of(K::Amp), s, mark.mark(), 1});
        if (!i.is_ok()) return i;
        member = i.node;
      }
    }
    list_scratch.push_back(member);
  }
  // Takes everything from the mark on, including the first member pushed by the caller, and so
  // puts the members side by side in source order.
  ListRange run = move_scratch_to_extra_data(list_scratch, list.mark);
  Span span{list.start, lexer.prev_token_end};
  if (list.kind == 1) return ParseResult::ok(push_node(span, node::TsIntersectionType{run}));
  return ParseResult::ok(push_node(span, node::TsUnionType{run}));
}

// Check 'extends' Extends '?' True ':' False; the two missing-punctuator
// reports do not stop the parse.
ParseResult Parser::parse_ts_conditional_type(NodeId check) {
  if (!bump_token()) return ParseResult::failed();
  // With conditional types disallowed, the extends type cannot take a further `extends` as a
  // conditional of its own, and the '?' that follows is left for this one.
  ParseResult extends = parse_ts_type_disallowing_conditional();
  if (!extends.is_ok()) return extends;
  if (at(K::Question)) {
    if (!bump_token()) return ParseResult::failed();
  } else {
    push_expected_but_found(token.start, token.end, ParserText::ExpectedConditionalTypeQuestion,
                            ParserText::ConditionalTypeHelp);
  }
  // Both branches allow conditional types again, so `A extends B ? C : D extends E ? F : G` nests
  // the second conditional in the false branch.
  ParseResult true_type = parse_ts_type_element();
  if (!true_type.is_ok()) return true_type;
  if (at(K::Colon)) {
    if (!bump_token()) return ParseResult::failed();
  } else {
    push_expected_but_found(token.start, token.end, ParserText::ExpectedConditionalTypeColon,
                            ParserText::ConditionalTypeHelp);
  }
  ParseResult false_type = parse_ts_type_element();
  if (!false_type.is_ok()) return false_type;
  // The span runs from the check type, which was parsed before this call, to the end of the false
  // branch.
  Span span{node_span(check).start, node_span(false_type.node).end};
  return ParseResult::ok(
      push_node(span, node::TsConditionalType{check, extends.node, true_type.node, false_type.node}));
}

ParseResult Parser::parse_ts_array_or_indexed_access_type(NodeId node) {
  const uint32_t start = node_span(node).start;
  if (!bump_token()) return ParseResult::failed();
  if (at(K::RBracket)) {
    // The end of ']' is saved before the bump, here and in the indexed form below. For `T[]` at
    // offset 0 the node covers 0..3, and for `T[K]` it covers 0..4.
    const uint32_t end = token.end;
    if (!bump_token()) return ParseResult::failed();
    return ParseResult::ok(push_node(Span{start, end}, node::TsArrayType{node}));
  }
  // The index is parsed as a nested type, so unions and conditional types are allowed inside the
  // brackets even where the surroundings forbid a conditional.
  ParseResult index = parse_ts_type_element();
  if (!index.is_ok()) return index;
  if (!at(K::RBracket))
    return fail_expected(ParserText::ExpectedIndexedAccessClose, ParserText::ExpectedIndexedAccessCloseHelp);
  const uint32_t end = token.end;
  if (!bump_token()) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{start, end}, node::TsIndexedAccessType{node, index.node}));
}

// The `true` in both nodes marks the postfix form, `A?` or `A!`; push_ts_jsdoc_prefix_type passes
// `false` for `?A` and `!A`.
ParseResult Parser::parse_ts_jsdoc_postfix_type(NodeId node, bool non_null) {
  const uint32_t end = token.end;
  if (!bump_token()) return ParseResult::failed();
  Span span{node_span(node).start, end};
  if (non_null) return ParseResult::ok(push_node(span, node::TsJsDocNonNullableType{node, true}));
  return ParseResult::ok(push_node(span, node::TsJsDocNullableType{node, true}));
}

// Returns 1 if the '?' is a postfix, 0 if a type may start after it, and 2 if the lookahead could
// not read a token. In `A?,` the comma gives 1; in `A ? B` the name gives 0.
uint32_t Parser::peek_ts_jsdoc_nullable_postfix() {
  Token next = peek_token();
  if (next.token_word() == 0) return 2;
  return in_type_start_set(next) ? 0 : 1;
}

bool Parser::advance_quietly() {
  // Taken before prev_token_end is changed, so that a failed scan can be undone. The caller then
  // continues on its general path from the same token, where the scan error can be reported.
  LexerSnapshot snapshot = lexer_snapshot(lexer, token_fields());  // field-wise, as in lookahead()
  lexer.prev_token_end = token.end;
  if (lex_next(lexer, token) == LEX_OK) return true;
  lexer_restore(lexer, token, snapshot);
  return false;
}

// ---- Primary types ------------------------------------------------------------------------

uint32_t Parser::ts_word_takes_reference_row() {
  // Decides whether the current word is read as a type name: 1 sends it to parse_ts_reference_row,
  // 0 leaves it to the keyword dispatch in parse_ts_primary_type, and 2 reports a failed
  // lookahead. A token that is no identifier name gives 0.
  const Token t = token_fields();
  if (!t.is_identifier_name()) return 0;
  const bool escaped = t.has_escape();
  switch (t.kind()) {
    case K::True: case K::False: return 0;
    // Written with an escape, these words lose their keyword meaning and go to the reference path.
    // `true` and `false` above give 0 in either spelling.
    case K::Null: case K::Void: case K::Import: case K::This: case K::Typeof: case K::Keyof: case K::Unique:
    case K::Readonly: case K::Infer: return escaped ? 1 : 0;
    case K::Asserts: {
      if (escaped) return 1;
      // `asserts` opens a predicate only if `this` or a name follows on the same line; otherwise
      // it is an ordinary type name. The codes are mapped because 1 means "predicate" there but
      // "reference" here.
      uint32_t p = peek_ts_asserts_predicate();
      return p == 2 ? 2 : (p == 1 ? 0 : 1);
    }
    default: break;
  }
  if (KEYWORD_TYPE[uint8_t(t.word)]) {
    if (escaped) return 1;
    // A keyword type followed by '.' is the first part of a qualified name, so `string.x` is a
    // reference and `string` alone is not.
    return peek_ts_keyword_type_qualified();
  }
  return 1;
}

ParseResult Parser::parse_ts_primary_type() {
  if (!enter_recursion()) [[unlikely]]
    return ParseResult::failed();
  // A plain identifier needs none of the keyword tests below, so it goes straight to the
  // reference.
  if (token.token_word() == IDENTIFIER_WORD) return parse_ts_reference_row();
  // Unescaped keyword types (`string`, `number`, ...) are the next commonest
  // primary types: the answers of the general path below, without its word
  // dispatch (`null` and `void` are never qualified names).
  if (KEYWORD_TYPE[uint8_t(token.word)] && !token.has_escape()) {
    if (!at(K::Null) && !at(K::Void) && token.is_identifier_name()) {
      const uint32_t qualified = peek_ts_keyword_type_qualified();
      if (qualified == 2) return ParseResult::failed();
      if (qualified == 1) return parse_ts_reference_row();
    }
    return parse_ts_keyword_type();
  }
  uint32_t reference = ts_word_takes_reference_row();
  // A failed lookahead ends the parse of this type here; the caller pushes the report.
  if (reference == 2) return ParseResult::failed();
  if (reference == 1) return parse_ts_reference_row();
  switch (token.kind()) {
    case K::True: case K::False: return parse_ts_literal_type();
    case K::Import: return parse_ts_import_type();
    case K::This: return parse_ts_this_type();
    case K::Typeof: return parse_ts_type_query();
    case K::Keyof: case K::Unique: case K::Readonly: return parse_ts_type_operator();
    case K::Infer: return parse_ts_infer_type();
    case K::Asserts: return parse_ts_asserts_predicate();
    default: break;
  }
  if (KEYWORD_TYPE[uint8_t(token.word)]) return parse_ts_keyword_type();
  return parse_ts_non_keyword_type();
}

// Builds only the name and its type arguments. Postfixes, '&', '|' and `extends` are left to the
// caller, whereas parse_ts_qualified_type_reference runs the suffix chain itself.
ParseResult Parser::parse_ts_reference_row() {
  const uint32_t start = token.start;
  ParseResult name = parse_ts_entity_name();
  if (!name.is_ok()) return name;
  if ((at(K::Lt) || at(K::LtLt)) && !token.line_break_before())
    return parse_ts_type_reference_arguments(start, name.node);
  return ParseResult::ok(push_node(Span{start, lexer.prev_token_end}, node::TsTypeReference{name.node, NO_NODE}));
}

// Skips blanks and tabs only. Line breaks and comments stop it, because they need the lexer; the
// byte found there then makes plain_next_token_byte answer 0.
uint32_t Parser::after_plain_blanks(uint32_t i) const {
  const uint8_t* src = source();
  const uint32_t len = source_len();
  while (i < len && (src[i] == ' ' || src[i] == '\t')) ++i;
  return i;
}

bool Parser::plain_punctuator_start(uint8_t b) { return PLAIN_PUNCTUATOR_START[b]; }

// Returns the offset just past the word, or 0 if no plain ASCII word starts at `i`. Zero cannot be
// a real end, since a word holds at least one byte. For `foo;` with `i` at 10 the result is 13.
uint32_t Parser::plain_word_end(uint32_t i) const {
  const uint8_t* src = source();
  const uint32_t len = source_len();
  if (i >= len || ASCII_WORD[src[i]] != 2) return 0;
  uint32_t j = i + 1;
  bool ended = false;  // j is the word's end
#if defined(__SSE2__)
  // Sixteen bytes at once: the lanes that may continue an ASCII word are
  // letters ((b | 0x20) - 'a' below 26), digits, '_' and '$'.
  if (len - j >= 16) {
    // The load needs no alignment and stays inside the source, because at least 16 bytes remain
    // from `j`.
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + j));
    // SSE2 has no unsigned byte comparison, so x < n is tested as min(x, n - 1) == x. Bytes below
    // the base wrap round in the subtraction: '/' - '0' becomes 255 and fails the digit test.
    auto below = [](__m128i x, char n) { return _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(char(n - 1))), x); };
    // Setting bit 0x20 folds upper case onto lower case, so one range test covers both. A byte
    // from 0x80 up keeps its top bit and cannot land in the range.
    const __m128i letter = below(_mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a')), 26);
    const __m128i digit = below(_mm_sub_epi8(v, _mm_set1_epi8('0')), 10);
    const __m128i other = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('_')), _mm_cmpeq_epi8(v, _mm_set1_epi8('$')));
    const uint32_t word = uint32_t(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), other)));
    // The inverted mask has its lowest set bit at the first byte that is not part of a word. With
    // lanes 0 and 1 in the word, `j` moves by 2. The extra bit 0x10000 gives 16 for a full block
    // and keeps the count defined, as __builtin_ctz has no result for zero.
    j += uint32_t(__builtin_ctz(~word | 0x10000));
    ended = word != 0xFFFF;
  }
#endif
  // Finishes what the block did not settle: words that fill all sixteen lanes, starts too close to
  // the end of the source, and builds without SSE2.
  if (!ended)
    while (j < len && ASCII_WORD[src[j]]) ++j;
  // A '\\' or a non-ASCII byte may continue the word (or fail its scan).
  if (j < len && (src[j] == '\\' || src[j] >= 0x80)) return 0;
  return j;
}

// Tells what the next token starts with, without running the lexer: the byte of a punctuator, or
// PLAIN_WORD combined with the first byte of a word. Zero means "cannot tell", not "no token", and
// callers must then use a real lookahead or the general path.
uint32_t Parser::plain_next_token_byte(uint32_t end) const {
  const uint32_t i = after_plain_blanks(end);
  if (i >= source_len()) return 0;
  const uint8_t b = source()[i];
  if (PLAIN_PUNCTUATOR_START[b]) return b;
  return plain_word_end(i) != 0 ? PLAIN_WORD | b : 0;
}

// ('<' after blanks is left to the general entry, as directly after the word.)
bool Parser::plain_next_token_byte_other_than_lt(uint32_t end) const {
  const uint32_t b = plain_next_token_byte(end);
  return b != 0 && b != '<';
}

// Keyword types (`string`, `void`, ...) are most of the annotations of
// declaration files; where the general entry reads one without a lookahead
// (`null` and `void`, or no byte that may lead to '.' after the word) the
// annotation reads it without the entry's two dispatches.
bool Parser::at_plain_ts_keyword_type() const {
  // For `: string = x` the blank after the word might lead to a '.', but the next plain byte is
  // '=', so the short entry is taken. For `: string // note` the '/' cannot be judged here, and
  // the general entry decides.
  return KEYWORD_TYPE[uint8_t(token.word)] && !token.has_escape() &&
         (at(K::Null) || at(K::Void) || !token.is_identifier_name() ||
          !lookahead_byte_may_follow<'.', '<'>(source(), source_len(), token.end) ||
          plain_next_token_byte_other_than_lt(token.end));
}

ParseResult Parser::parse_ts_keyword_type_entry() {
  if (!enter_recursion()) [[unlikely]]
    return ParseResult::failed();
  ParseResult keyword = parse_ts_keyword_type();
  if (!keyword.is_ok()) {
    push_expected_type_a();
    return ParseResult::failed();
  }
  if (!is_ts_suffix_start()) return keyword;
  // The general entry would have cleared the flag before reading the keyword. Clearing it here is
  // enough, since only the suffix chain consults it.
  ConditionalTypesBit bit(context_flags, false);
  ParseResult r = parse_ts_type_suffix(keyword.node);
  if (!r.is_ok()) push_expected_type_a();
  return r;
}

inline ParseResult Parser::parse_ts_keyword_type() {
  const uint8_t kind = uint8_t(token.word);
  if (!KEYWORD_TYPE[kind]) [[unlikely]]
    fatal("internal error: entered unreachable code");
  // Pushed before the bump, because the span is that of the current token.
  const NodeId id = push_empty_node(Span{token.start, token.end}, KEYWORD_TYPE_NODE[kind]);
  if (!bump_token()) return ParseResult::failed();
  return ParseResult::ok(id);
}

// Returns 1 if a '.' follows the keyword, 0 if not, and 2 if the lookahead failed. The two byte
// tests settle the common cases; the peek remains for a '.', for line breaks, comments and other
// bytes that the tables cannot judge.
uint32_t Parser::peek_ts_keyword_type_qualified() {
  if (!lookahead_byte_may_follow<'.', '<'>(source(), source_len(), token.end)) return 0;
  // Any nonzero answer rules out '.', because that byte is neither in the punctuator table nor
  // able to start a word.
  if (plain_next_token_byte(token.end) != 0) return 0;
  Token next = peek_token();
  if (next.token_word() == 0) return 2;
  return next.is(K::Dot) ? 1 : 0;
}

ParseResult Parser::parse_ts_literal_type() {
  const uint32_t start = token.start;
  ParseResult literal;
  switch (token.kind()) {
    case K::NoSubstitutionTemplate: literal = parse_no_substitution_template(false); break;
    case K::Minus: {
      // Only a number may follow the minus. Peeking first means that for `-x` the function fails
      // with the '-' still current.
      Token next = peek_token();
      if (next.token_word() == 0 || !next.is_numeric()) return ParseResult::failed();
      if (!bump_token()) return ParseResult::failed();
      ParseResult number = parse_numeric_literal();
      if (!number.is_ok()) return number;
      literal = ParseResult::ok(push_node(Span{start, node_span(number.node).end},
                                          node::UnaryExpression{number.node, uint8_t(UnaryOperator::Minus)}));
      break;
    }
    case K::True: case K::False: {
      // Read before the bump, after which the current token is no longer `true` or `false`.
      const bool value = at(K::True);
      const Span span{token.start, token.end};
      if (!bump_token()) return ParseResult::failed();
      literal = ParseResult::ok(push_node(span, node::BooleanLiteral{value}));
      break;
    }
    case K::StringLiteral: literal = parse_string_literal(); break;
    default: {
      if (!token.is_numeric()) fatal("internal error: entered unreachable code");
      literal = parse_numeric_literal();
      if (literal.is_ok()) {
        NodeKind k = node_kind(literal.node);
        // The node must be a number or a bigint; any other kind would break the contract of the
        // literal type built below.
        if (k != NodeKind::NumericLiteral && k != NodeKind::BigIntLiteral)
          fatal("internal error: entered unreachable code");
      }
      break;
    }
  }
  if (!literal.is_ok()) return literal;
  return ParseResult::ok(push_node(Span{start, node_span(literal.node).end}, node::TsLiteralType{literal.node}));
}

ParseResult Parser::parse_ts_this_type() {
  const Span span{token.start, token.end};
  if (!bump_token()) return ParseResult::failed();
  NodeId this_type = push_node(span, node::TsThisType{});
  // `this is T` is a predicate only if an unescaped `is` follows on the same line; otherwise
  // `this` stands as a type by itself and the word is left unread.
  if (at(K::Is) && !token.has_escape() && !token.line_break_before())
    return parse_ts_type_predicate(span.start, this_type, false);
  return ParseResult::ok(this_type);
}

ParseResult Parser::parse_ts_type_operator() {
  uint8_t op;
  switch (token.kind()) {
    // These codes are stored in the node as they are, so whoever reads TsTypeOperator depends on
    // this numbering.
    case K::Keyof: op = 0; break;
    case K::Unique: op = 1; break;
    case K::Readonly: op = 2; break;
    default: fatal("internal error: entered unreachable code");
  }
  const uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  // Taking an operand, not a whole type, makes `readonly A[] | B` a union whose first member is
  // the operator applied to `A[]`. The operand may itself begin with another operator.
  ParseResult operand = parse_ts_type_operand();
  if (!operand.is_ok()) return operand;
  return ParseResult::ok(
      push_node(Span{start, node_span(operand.node).end}, node::TsTypeOperator{operand.node, op}));
}

// Returns 1 when a predicate follows, 0 when `asserts` is just a name, and 2 when the lookahead
// failed. A line break after the word gives 0.
uint32_t Parser::peek_ts_asserts_predicate() {
  if (!at(K::Asserts) || token.has_escape()) return 0;
  Token next = peek_token();
  if (next.token_word() == 0) return 2;
  if (next.line_break_before()) return 0;
  return next.is(K::This) || next.is_identifier_name() ? 1 : 0;
}

ParseResult Parser::parse_ts_asserts_predicate() {
  const uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  NodeId subject;
  if (at(K::This)) {
    const Span span{token.start, token.end};
    if (!bump_token()) return ParseResult::failed();
    subject = push_node(span, node::TsThisType{});
  } else {
    Token name;
    if (!take_checked_name(IdentifierRole::ReservedCheckOnly, name)) return ParseResult::failed();
    subject = push_identifier_name_for(name);
  }
  // `is` is optional in this form, so `asserts x` alone also yields a predicate, with NO_NODE as
  // its type.
  return parse_ts_type_predicate(start, subject, true);
}

NodeId Parser::push_ts_jsdoc_prefix_type(NodeId inner, bool non_null, uint32_t start, uint32_t end) {
  if (non_null) return push_node(Span{start, end}, node::TsJsDocNonNullableType{inner, false});
  return push_node(Span{start, end}, node::TsJsDocNullableType{inner, false});
}

ParseResult Parser::parse_ts_non_keyword_type() {
  switch (token.kind()) {
    case K::Question: {
      const Span q{token.start, token.end};
      if (!bump_token()) return ParseResult::failed();
      // If nothing that can start a type follows, the '?' is a type of its own, as in `A<?>`.
      // Otherwise it prefixes the type after it.
      if (!can_start_ts_type(token.token_word())) return ParseResult::ok(push_node(q, node::TsJsDocUnknownType{}));
      // The prefix '?' takes a whole nested type, so `?A | B` covers the union. The '!' below
      // takes only a primary type, so in `!A | B` it covers just `A`.
      ParseResult inner = parse_ts_nested_type();
      if (!inner.is_ok()) return inner;
      return ParseResult::ok(push_ts_jsdoc_prefix_type(inner.node, false, q.start, node_span(inner.node).end));
    }
    case K::Bang: {
      const uint32_t start = token.start;
      if (!bump_token()) return ParseResult::failed();
      ParseResult inner = parse_ts_primary_type();
      if (!inner.is_ok()) return inner;
      return ParseResult::ok(push_ts_jsdoc_prefix_type(inner.node, true, start, node_span(inner.node).end));
    }
    case K::NoSubstitutionTemplate: case K::Minus: case K::StringLiteral: return parse_ts_literal_type();
    case K::LParen: return parse_ts_parenthesized_type();
    case K::LBracket: return parse_ts_tuple_type();
    case K::LBrace: return parse_ts_object_or_mapped_type();
    case K::TemplateHead: return parse_ts_template_literal_type();
    default:
      if (token.is_numeric()) return parse_ts_literal_type();
      // No error is pushed here; a token that starts no type is reported by the entry that asked
      // for one.
      return ParseResult::failed();
  }
}

ParseResult Parser::parse_ts_parenthesized_type() {
  const uint32_t start = token.start;
  // Comparing the offset matters because the record can still be set while unrelated parentheses
  // deeper in the element are parsed; only the '(' it was made for takes the extra check.
  const bool recorded = paren_type_start.set && paren_type_start.start == start;
  if (!bump_token()) return ParseResult::failed();
  if (recorded) {
    switch (token.kind()) {
      case K::Default: case K::Const: case K::Export: case K::In: break;
      // Passes the record on to the next '('. For `((A))` at offset 0 it moves from 0 to 1, so the
      // check falls on `A`, the first token that is not a parenthesis.
      case K::LParen: paren_type_start = {1, token.start}; break;
      default:
        if (!check_ts_type_start()) return ParseResult::failed();
        break;
    }
  }
  ParseResult inner = parse_ts_nested_type();
  if (!inner.is_ok()) return inner;
  if (!at(K::RParen))
    return fail_expected(ParserText::ExpectedParenthesizedTypeClose, ParserText::ExpectedParenthesizedTypeCloseHelp);
  const uint32_t end = token.end;
  if (!bump_token()) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{start, end}, node::TsParenthesizedType{inner.node}));
}

ParseResult Parser::parse_ts_template_literal_type() {
  if (!enter_recursion()) [[unlikely]]
    return ParseResult::failed();
  ScratchMark quasi_mark(list_scratch);
  // Text parts and types alternate in the source but end up in two separate runs, so each kind
  // collects in its own scratch list with its own mark.
  ScratchMark type_mark(element_scratch);
  const uint32_t start = token.start;
  list_scratch.push_back(push_template_element(token.word, Span{token.start, token.end}, false, false));
  if (!bump_token()) return ParseResult::failed();
  for (;;) {
    ParseResult type = parse_ts_nested_type();
    if (!type.is_ok()) return type;
    element_scratch.push_back(type.node);
    if (!at(K::RBrace))
      return fail_expected(ParserText::ExpectedTemplateTypeClose, ParserText::ExpectedTemplateTypeCloseHelp);
    // The '}' is continued as template text and not read as a punctuator, so the current token
    // becomes the next part, either a middle or the tail.
    if (!continue_template_at_brace()) return ParseResult::failed();
    const Token part = token_fields();
    const bool tail = part.is(K::TemplateTail);
    list_scratch.push_back(push_template_element(part.word, Span{part.start, part.end}, tail, false));
    if (!bump_token()) return ParseResult::failed();
    if (!tail) continue;
    // Reached only on the tail, so there is always one more text part than there are types: a
    // head, T and a tail give two parts and one type.
    ListRange quasis = move_scratch_to_extra_data(list_scratch, quasi_mark.mark());
    ListRange types = move_scratch_to_extra_data(element_scratch, type_mark.mark());
    return ParseResult::ok(push_node(Span{start, part.end}, node::TsTemplateLiteralType{quasis, types}));
  }
}

ParseResult Parser::recover_ts_intrinsic_type(const Token& intrinsic, NodeId intrinsic_node) {
  // The report does not stop the parse. What follows is still read as a type, so that the caller
  // gets a usable node.
  push_expected_but_found(token.start, token.end, ParserText::IntrinsicSemicolon);
  NodeId result = intrinsic_node;
  if (at(K::Lt) || at(K::LtLt)) {
    // Type arguments show that the word was meant as an ordinary type name, so a reference
    // replaces intrinsic_node. If the '<' is on a new line, the reference is built without
    // arguments and the '<' stays unread.
    NodeId reference = push_identifier_reference_for(intrinsic);
    if (!token.line_break_before()) {
      ParseResult r = parse_ts_type_reference_arguments(intrinsic.start, reference);
      if (!r.is_ok()) return r;
      result = r.node;
    } else {
      result = push_node(Span{intrinsic.start, intrinsic.end}, node::TsTypeReference{reference, NO_NODE});
    }
  }
  if (is_ts_suffix_start()) return parse_ts_type_suffix(result);
  return ParseResult::ok(result);
}

// ---- Type parameters, annotations and predicates ----------------------------------------------

// '<' (('in' | 'out' | 'const')* Name ('extends' T)? ('=' T)?) % ',' '>'
Parser::TypeListResult Parser::parse_ts_type_parameters(TypeArgumentsMode mode, bool type_level) {
  // Success is 1 in this function and failure 2; the value 0, which means success for type
  // arguments, is never returned.
  const TypeListResult failed{2, NO_NODE};
  const uint32_t open_start = token.start;
  if (!open_ts_angle_list()) return failed;
  ScratchMark mark(list_scratch);
  bool comma_seen = false;
  for (;;) {
    if (at_closing_angle_set()) {
      // Only a list without any parameter is an error. In `<T,>` the closing '>' is met with
      // comma_seen set, so the trailing comma passes.
      if (!comma_seen) push_error(token.start, token.end, ParserText::EmptyTypeParameterList);
      break;
    }
    const uint32_t param_start = token.start;
    bool flag_in = false, flag_out = false, flag_const = false;
    while (at(K::Const) || at(K::In) || at(K::Out)) {
      Token next = peek_token();
      // A modifier word counts as one only if a name follows on the same line. In `<out>` the next
      // token is '>', so `out` is the parameter's name; in `<in out T>` both words become
      // modifiers.
      if (next.token_word() == 0 || !next.is_identifier_name() || next.line_break_before()) break;
      bool& flag = at(K::In) ? flag_in : at(K::Out) ? flag_out : flag_const;
      // A repeated modifier, or `in` after `out`, is reported, but the word is still consumed and
      // the parse goes on, so one misplaced modifier does not lose the list.
      if (flag)
        push_error_formatted(token.start, token.end, ParserText::DuplicateTypeParameterModifier,
                             token_text(token.token_word()));
      else if (at(K::In) && flag_out)
        push_error(token.start, token.end, ParserText::InModifierBeforeOut);
      flag = true;
      if (!bump_token()) return failed;
    }
    Token name;
    if (!take_checked_name(type_level ? IdentifierRole::TypeBinding : IdentifierRole::Binding, name)) return failed;
    NodeId binding = push_binding_identifier_for(name);
    NodeId constraint = NO_NODE, default_type = NO_NODE;
    if (at(K::Extends)) {
      if (!bump_token()) return failed;
      // Constraint and default are nested types, so a conditional type may stand in either without
      // parentheses.
      ParseResult c = parse_ts_nested_type();
      if (!c.is_ok()) return failed;
      constraint = c.node;
    }
    if (at(K::Eq)) {
      if (!bump_token()) return failed;
      ParseResult d = parse_ts_nested_type();
      if (!d.is_ok()) return failed;
      default_type = d.node;
    }
    // The span starts at the first modifier, if there is one, and ends at the last token consumed,
    // so it includes the constraint and the default.
    list_scratch.push_back(push_node(Span{param_start, lexer.prev_token_end},
                                     node::TsTypeParameter{.name = binding,
                                                           .constraint = constraint,
                                                           .default_ = default_type,
                                                           .in = flag_in,
                                                           .out = flag_out,
                                                           .const_ = flag_const}));
    if (!at(K::Comma)) break;
    if (!bump_token()) return failed;
    comma_seen = true;
  }
  ClosingAngle close = expect_ts_closing_angle(AngleListKind::TypeParameters, mode);
  if (!close.ok) return failed;
  ListRange run = move_scratch_to_extra_data(list_scratch, mark.mark());
  return {1, push_node(Span{open_start, close.end}, node::TsTypeParameterDeclaration{run})};
}

ParseResult Parser::parse_ts_declaration_type_parameters() {
  TypeListResult tp = parse_ts_type_parameters(TypeArgumentsMode::Committed, false);
  // parse_ts_type_parameters returns only 1 or 2, so a 0 would mean that the two sets of result
  // codes have been confused.
  if (tp.result == 0) fatal("internal error: entered unreachable code");
  if (tp.result != 1) return ParseResult::failed();
  return ParseResult::ok(tp.node);
}

ParseResult Parser::parse_ts_type_annotation() {
  // The annotation node starts at its introducing token, not at the type: for `: A` at offset 0 it
  // covers 0..3 and the type 2..3.
  const uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  ParseResult type = at_plain_ts_keyword_type() ? parse_ts_keyword_type_entry() : parse_ts_nested_type();
  if (!type.is_ok()) return type;
  return ParseResult::ok(push_node(Span{start, node_span(type.node).end}, node::TsTypeAnnotation{type.node}));
}

ParseResult Parser::parse_ts_return_type_annotation() {
  const uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  ParseResult type = parse_ts_return_type();
  if (!type.is_ok()) return type;
  return ParseResult::ok(push_node(Span{start, node_span(type.node).end}, node::TsTypeAnnotation{type.node}));
}

ParseResult Parser::parse_ts_return_type() {
  if (token.token_word() == IDENTIFIER_WORD) {
    // Copied before advancing, because both outcomes need the identifier after the token has moved
    // on: as the subject of a predicate or as the name of a type reference.
    const Token identifier = token_fields();
    // The parser steps forward instead of peeking, so a plain type name is scanned only once. If
    // the scan fails, the state is restored and the nested-type path at the end starts from the
    // identifier.
    if (advance_quietly()) {
      if (at(K::Is) && !token.has_escape() && !token.line_break_before())
        return parse_ts_type_predicate(identifier.start, push_identifier_name_for(identifier), false);
      // The reference is built without passing through parse_ts_nested_type, so the ban on
      // conditional types has to be lifted here for its suffixes.
      ConditionalTypesBit bit(context_flags, false);
      return parse_ts_type_reference_from_name(identifier);
    }
  } else if (token.is_identifier_name() && !at(K::This) && !at(K::Typeof) &&
             lookahead_byte_may_follow<'<', 'i'>(source(), source_len(), token.end)) {
    // Keyword-like words can be subjects too, as in `string is T`. `this` is kept out because
    // parse_ts_this_type recognises its predicate itself.
    Token next = peek_token();
    if (next.token_word() == 0) return ParseResult::failed();
    if (next.is(K::Is) && !next.has_escape() && !next.line_break_before()) {
      const Token subject = token_fields();
      check_identifier_role(subject, IdentifierRole::ReservedCheckOnly);
      if (!advance_token_plain()) return ParseResult::failed();
      return parse_ts_type_predicate(subject.start, push_identifier_name_for(subject), false);
    }
  }
  return parse_ts_nested_type();
}

// The current token must be the one after the subject. The callers for `this` and for plain names
// have already seen `is`, so only the `asserts` form can arrive without it.
ParseResult Parser::parse_ts_type_predicate(uint32_t start, NodeId subject, bool asserts) {
  if (at(K::Is) && !token.has_escape()) {
    if (!bump_token()) return ParseResult::failed();
    ParseResult type = parse_ts_nested_type();
    if (!type.is_ok()) return type;
    const Span ts = node_span(type.node);
    // No ':' introduces the type here, so the annotation has the same span as the type. For `x is
    // T` at offset 0 both cover 5..6 and the predicate 0..6.
    NodeId annotation = push_node(ts, node::TsTypeAnnotation{type.node});
    return ParseResult::ok(push_node(Span{start, ts.end}, node::TsTypePredicate{subject, annotation, asserts}));
  }
  return ParseResult::ok(
      push_node(Span{start, node_span(subject).end}, node::TsTypePredicate{subject, NO_NODE, asserts}));
}

// ---- Type assertions ------------------------------------------------------------------------

// '<' Type '>' UnaryOperand (Ts and Dts only).
ParseResult Parser::parse_ts_type_assertion() {
  const uint32_t start = token.start;
  if (!bump_token()) return ParseResult::failed();
  ParseResult type = parse_ts_nested_type();
  if (!type.is_ok()) return type;
  // Only a lone '>' closes the assertion; unlike the list functions, this one does not split
  // merged tokens such as '>>'.
  if (!at(K::Gt))
    return fail_expected(ParserText::ExpectedTypeAssertionClose, ParserText::ExpectedTypeAssertionCloseHelp);
  if (!bump_token()) return ParseResult::failed();
  ParseResult operand = parse_expression_chain(17, false);
  if (!operand.is_ok()) return operand;
  const uint32_t end = node_span(operand.node).end;
  // An assertion followed by an assignment operator, as in `<T>x = y`, is reported over the whole
  // assertion, but the node is still built and the operator left unread.
  if (token.is_assign_op())
    push_error(start, end, ParserText::TypeAssertionAssignmentTarget, ParserText::TypeAssertionAssignmentTargetHelp);
  return ParseResult::ok(push_node(Span{start, end}, node::TsTypeAssertion{type.node, operand.node}));
}

}  // namespace ecma
