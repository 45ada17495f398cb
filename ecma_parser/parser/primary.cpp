// Primary expressions and literals, the regular-expression re-scan, and the
// cooking of strings and template elements.
//
// The lexer cannot tell a division from a regular expression, so it always
// produces '/' or '/='; the parser, which knows it stands at an operand,
// re-scans from there. Literal values are computed only here, when a node is
// built: texts that equal a stretch of the source stay source ranges, and
// only decoded texts are cooked (into one reused buffer) and interned.
#include "ecma_parser/lexer/number.h"
#include "ecma_parser/parser/parser_impl.h"
#include "ecma_parser/lexer/util.h"

namespace ecma {

namespace {

// Reads s[p] without a bounds check, so the caller must ensure p < len. Besides LF and CR it
// matches U+2028 and U+2029, whose UTF-8 forms are E2 80 A8 and E2 80 A9; a sequence cut off by
// the end of the source does not match.
bool is_line_terminator_at(const uint8_t* s, uint32_t len, uint32_t p) {
  uint8_t b = s[p];
  if (b == '\n' || b == '\r') return true;
  return b == 0xE2 && p + 2 < len && s[p + 1] == 0x80 && (s[p + 2] == 0xA8 || s[p + 2] == 0xA9);
}

}  // namespace

// Dispatches on the current token, which is still unconsumed. min_power matters only to the
// private-name and yield/await paths. Numeric kinds are tested before the switch, and a token with
// no operand reading ends in push_unexpected_token, which consumes nothing.
ParseResult Parser::parse_primary_expression(uint8_t min_power) {
  if (token.is_numeric()) return parse_numeric_literal();
  switch (token.kind()) {
    case TokenKind::At: {
      DecoratorList decorators = parse_decorator_list();
      if (!decorators.ok) return ParseResult::failed();
      return parse_class(ClassFlags{.is_expression = true}, decorators.start, decorators.list);
    }
    case TokenKind::PrivateName: return parse_private_name_operand(min_power);
    case TokenKind::NoSubstitutionTemplate: return parse_no_substitution_template(false);
    case TokenKind::TemplateHead: return parse_template_literal(false);
    case TokenKind::LBracket: return array_expression();
    case TokenKind::LBrace: return object_expression();
    case TokenKind::Lt:
      if (is_jsx()) {
        ParseResult r;
        {
          SavedValue<uint8_t> ctx(context_flags, uint8_t(context_flags | ContextFlags::ARROW_RETURN_TYPE_ALLOWED));
          r = parse_jsx_element_or_fragment(JsxElementPosition::Expression);
        }
        // The element is kept and returned even when the error is pushed, so parsing continues
        // after it.
        if (r.is_ok() && is_ts()) {
          Span s = node_span(r.node);
          push_error(s.start, s.end, ParserText::JsxNeedsParentheses);
        }
        return r;
      }
      break;
    case TokenKind::Slash:
    case TokenKind::SlashEq: return parse_regexp_literal();
    case TokenKind::True:
    case TokenKind::False: return parse_boolean_literal();
    case TokenKind::Null: return parse_null_literal();
    case TokenKind::This: return parse_this_expression();
    case TokenKind::StringLiteral: return string_literal_at_token();
    case TokenKind::Function: return function_expression();
    case TokenKind::Class:
      return parse_class(ClassFlags{.is_expression = true}, NO_OFFSET, ListRange{});
    case TokenKind::Super: return parse_super_expression();
    case TokenKind::Import: return parse_import_call_or_meta();
    case TokenKind::Async: return parse_async_primary();
    case TokenKind::Await:
    case TokenKind::Yield: return parse_yield_await_out_of_context(min_power);
    default:
      // Names that are not handled by a case above become identifier references here, so a word
      // with its own operand syntax needs a case before this.
      if (token.is_identifier_name()) return parse_identifier_reference();
      break;
  }
  return push_unexpected_token();
}

ParseResult Parser::push_unexpected_token() {
  push_error_formatted(token.start, token.end, ParserText::UnexpectedToken, token_display_text(token), {},
                       ParserText::ExpectedAnExpression);
  return ParseResult::failed();
}

// The token is taken by value because its offsets are still needed once the parser has moved on. A
// kind outside the numeric range is a caller bug and is fatal.
ParseResult Parser::parse_computed_numeric_literal(const Token t) {
  uint8_t kind = uint8_t(t.kind());
  if (kind < FIRST_NUMERIC_KIND || kind > LAST_NUMERIC_KIND) [[unlikely]]
    fatal("internal error: entered unreachable code");
  const Span span{t.start, t.end};
  // A BigInt keeps its digits as a source range without the final `n`: `10n` at 5..8 gives digits
  // 5..7. No double is computed, as it could lose precision.
  if (t.is(TokenKind::BigIntLiteral))
    return advance_after_pushed(push_node(span, node::BigIntLiteral{.digits = StringRef{t.start, t.end - 1}}), false);
  double value = numeric_literal_value(NumericKind(kind), source() + t.start, t.end - t.start);
  return advance_after_pushed(
      push_node(span, node::NumericLiteral{.value = value, .raw_start = t.start, .raw_end = t.end}), false);
}

// The current '/' or '/=' starts a regular-expression literal: scan its body
// and flags from the byte after the '/', then make it the current token.
ParseResult Parser::parse_regexp_literal() {
  Token slash = token_fields();
  const uint8_t* s = source();
  uint32_t len = source_len();
  // The body starts one byte after the token start even for '/=', so `/=a/` has the pattern `=a`.
  uint32_t p = slash.start + 1;
  lexer.scan_flags = 0;
  bool in_class = false;
  LexError error = LEX_OK;
  for (;;) {
    if (p >= len) {
      error = LexError::UnterminatedRegExp;
      break;
    }
    uint8_t b = s[p];
    // A '/' inside a class does not close the literal. For `/[/]/g` at offset 0, the '/' at 2 is
    // skipped and the one at 4 closes, giving pattern 1..4 and flags 5..6.
    if (b == '/' && !in_class) break;
    if (b == '\\') {
      if (p + 1 >= len) {
        p = p + 1;
        error = LexError::UnterminatedRegExp;
        break;
      }
      // This must be tested before the two-byte skip below, which would otherwise step over the
      // line terminator and let the literal run onto the next line.
      if (is_line_terminator_at(s, len, p + 1)) {
        p = p + 1;
        error = LexError::LineTerminatorInRegExp;
        break;
      }
      // Skipping the escaped byte keeps `\/` from closing the literal and `\[` from opening a
      // class. If it begins a multi-byte character, the remaining continuation bytes match none of
      // the tests in this loop.
      p += 2;
      continue;
    }
    if (b == '[') {
      in_class = true;
    } else if (b == ']') {
      in_class = false;
    } else if (is_line_terminator_at(s, len, p)) {
      error = LexError::LineTerminatorInRegExp;
      break;
    }
    ++p;
  }
  lexer.pos = p;
  uint32_t pattern_end = p;
  if (error == LEX_OK) {
    // The flags are scanned like the tail of an identifier, starting after the closing '/'. Which
    // letters appear, or whether they repeat, is not checked in this function.
    lexer.pos = p + 1;
    IdentifierRest rest = scan_identifier_rest(lexer, false);
    if (rest.error != LEX_OK) error = rest.error;
    if (rest.saw_escape) lexer.scan_flags |= TokenFlags::HasEscape;
  }
  // The diagnostic covers only the original '/' or '/=' token, not the scanned text. The current
  // token has not been replaced yet at this point.
  if (error != LEX_OK) {
    push_diagnostic(DiagnosticClass::Syntax,
                    make_diagnostic(slash.start, slash.end, DiagnosticText::static_text(lex_error_message(error)),
                                    DiagnosticExtras::with_help(lex_error_help(error))));
    return ParseResult::failed();
  }
  uint32_t flags_end = lexer.pos;
  constexpr uint32_t REGEXP_WORD = token_word_of(TokenKind::RegExpLiteral);
  // The slash token is replaced by the whole literal before the bump, and the previous-token
  // fields are set to its kind and end, so the lexer continues as if it had scanned the literal
  // itself.
  token = Token::make(REGEXP_WORD, slash.start, flags_end, lexer.scan_flags);
  lexer.scan_flags = 0;
  attach_pending_comments(lexer, token);
  lexer.prev_token_word = REGEXP_WORD;
  lexer.prev_token_end = flags_end;
  if (!bump_token()) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{slash.start, flags_end},
                                   node::RegExpLiteral{.pattern = StringRef{slash.start + 1, pattern_end},
                                                       .flags = StringRef{pattern_end + 1, flags_end}}));
}

ParseResult Parser::parse_super_expression() {
  Token t = token_fields();
  if (!bump_token()) return ParseResult::failed();
  // The check runs after `super` is consumed, so the error points at the token that follows. The
  // node is returned regardless and spans only the keyword.
  if (!at(TokenKind::LParen) && !at(TokenKind::LBracket) && !at(TokenKind::Dot))
    push_error(token.start, token.end, ParserText::SuperNeedsAccess);
  return ParseResult::ok(push_node(Span{t.start, t.end}, node::Super{}));
}

// `#x` outside a member access is only the left side of `#x in obj`.
ParseResult Parser::parse_private_name_operand(uint8_t min_power) {
  ParseResult r = parse_private_identifier();
  if (!r.is_ok()) return r;
  // With `in` next, the name is accepted only if min_power is below 13; at 13 or above it is
  // reported like any other bare private name. Both outcomes return the node, so the error does
  // not stop the parse.
  if (at(TokenKind::In) && min_power < 13) return r;
  Span s = node_span(r.node);
  push_error(s.start, s.end, ParserText::PrivateNameOutsideAccess);
  return r;
}

// `async` reached through the primary dispatch (callee of `new`, heritage,
// decorators): an async function expression or a plain name. As in the
// operand dispatch, an escaped `async` is reported only when it is the
// keyword of an async function; as a name it is valid.
ParseResult Parser::parse_async_primary() {
  // Must precede the advance, since it inspects the current token.
  check_identifier_role(token, IdentifierRole::Reference);
  Token t = token_fields();
  if (!advance_token_plain()) return ParseResult::failed();
  // A line break after `async` makes it a plain name, and the `function` on the next line is left
  // unconsumed for the caller.
  if (at(TokenKind::Function) && !token.line_break_before()) {
    if (t.has_escape()) push_escaped_keyword_error(t.start, t.end);
    // Passing t.start lets the function begin at `async` rather than at `function`.
    FunctionResult f = parse_function(FunctionFlags{.is_async = true, .is_expression = true}, t.start);
    if (f.result == FunctionParseResult::Failed) return ParseResult::failed();
    if (f.result != FunctionParseResult::Function)
      fatal("internal error: entered unreachable code: function expressions always have a body");
    return ParseResult::ok(f.node);
  }
  return ParseResult::ok(
      push_node(Span{t.start, t.end}, node::IdentifierReference{.name = identifier_string_ref(t)}));
}

// ---- Strings and template elements --------------------------------------------

StringRef Parser::cook_string_text(uint32_t start, uint32_t end) {
  uint32_t n = end - start;
  cook_buffer.clear();
  cook_buffer.resize(n < 64 ? 64 : n);
  uint32_t cooked = cook_escaped_text(source() + start, n, cook_buffer.data());
  return string_pool_intern(ast.strings,
                            std::string_view(reinterpret_cast<const char*>(cook_buffer.data()), cooked));
}

ParseResult Parser::parse_string_literal() {
  if (!at(TokenKind::StringLiteral)) return fail_expected(ParserText::ExpectedStringLiteral);
  return string_literal_at_token();
}

// An escaped text is cooked (and interned) after the advance, as names are.
ParseResult Parser::parse_escaped_string_literal(const Token t) {
  if (!advance_token_plain()) return ParseResult::failed();
  // The offsets drop the quotes for cooking while the node's raw range keeps them: `'\x41'` at
  // 0..6 cooks 1..5 to `A` and records raw 0..6.
  StringRef value = cook_string_text(t.start + 1, t.end - 1);
  return ParseResult::ok(push_node(Span{t.start, t.end},
                                   node::StringLiteral{.value = value, .raw_start = t.start, .raw_end = t.end}));
}

// `word` packs the token kind in its low byte and the token flags from bit 32. The opening
// delimiter is one byte, a backtick or '}', while the closing one is a backtick or the two bytes
// of `${`. A head `` `a${ `` at 0..4 therefore has content 1..2.
NodeId Parser::push_template_element(uint64_t word, Span span, bool tail, bool tagged) {
  uint32_t closing;
  switch (TokenKind(uint8_t(word))) {
    case TokenKind::NoSubstitutionTemplate:
    case TokenKind::TemplateTail: closing = 1; break;
    case TokenKind::TemplateHead:
    case TokenKind::TemplateMiddle: closing = 2; break;
    default: fatal("internal error: entered unreachable code");
  }
  Span content{span.start + 1, span.end - closing};
  uint8_t flags = uint8_t(word >> 32);
  StringRef raw{content.start, content.end};
  StringRef cooked = raw;
  bool cooked_invalid = false;
  // Without this flag, raw and cooked stay the same source range and nothing is interned.
  if (flags & TokenFlags::HasEscape) {
    const uint8_t* text = source() + content.start;
    uint32_t n = content.end - content.start;
    // Template raw text uses LF for CR and CRLF, so it can no longer be a source range. It has to
    // be interned before cook_string_text runs, because both use cook_buffer.
    if (contains_cr(text, n)) {
      cook_buffer.clear();
      cook_buffer.resize(n);
      uint32_t m = normalize_line_endings(text, n, cook_buffer.data());
      raw = string_pool_intern(ast.strings, std::string_view(reinterpret_cast<const char*>(cook_buffer.data()), m));
    }
    // A tagged template may contain an invalid escape; its cooked value is then undefined. Readers
    // must test cooked_invalid rather than the placeholder range. An untagged one is an error, but
    // the element is still built.
    if (flags & TokenFlags::InvalidEscape) {
      cooked = StringRef{0, 0};
      cooked_invalid = true;
      if (!tagged) push_error(content.start, content.end, ParserText::BadEscapeInUntaggedTemplate);
    } else {
      cooked = cook_string_text(content.start, content.end);
    }
  }
  // The raw text goes into extra data first because the node stores the index of that block.
  ExtraDataIndex block = node::TemplateElementBlock{.raw = raw}.push(ast.extra_data);
  return push_node(content, node::TemplateElement{
                                .cooked = cooked, .tail = tail, .cooked_invalid = cooked_invalid, .block = block});
}

}  // namespace ecma
