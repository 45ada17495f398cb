// JSX elements, fragments and children.
//
// Three scanners take turns: inside a tag the JSX tag mode of the lexer
// (names with '-', strings without escapes, '>' always alone), between tags
// the raw child scan written here (text runs up to the next '<' or '{'), and
// inside '{ }' the ordinary scanner. Which one produces the token after an
// element's final '>' depends on where the element stands, so every element
// routine takes a JsxElementPosition. Attributes collect on list_scratch and
// children on element_scratch, each copied into extra_data in one run.
// Nesting recurses through parse_jsx_children, guarded by the stack check.
//
// Type arguments on an opening tag (TypeScript dialects) are read by the type
// grammar with the ordinary scanner; the token after them is scanned again in
// tag mode.

#include <cstring>

#include "ecma_parser/parser/parser.h"

namespace ecma {

namespace {

// Offset of the first '<' or '{' at or after `p`, or `len`. Eight bytes at a
// time: a byte equal to '<' or '{' becomes a zero byte after the XOR.
uint32_t find_child_text_end(const uint8_t* s, uint32_t p, uint32_t len) {
  // ONES repeats a byte value across the word and HIGHS picks the top bit of each byte.
  constexpr uint64_t ONES = 0x0101010101010101ull, HIGHS = 0x8080808080808080ull;
  constexpr uint64_t LT = ONES * '<', LBRACE = ONES * '{';
  // The subtraction is unsigned, so `p` must not exceed `len`. Fewer than eight remaining bytes
  // are left to the byte loop, which keeps the load within the buffer.
  while (len - p >= 8) {
    uint64_t w;
    // memcpy allows a load from any alignment.
    std::memcpy(&w, s + p, 8);
    uint64_t a = w ^ LT, b = w ^ LBRACE;
    // A zero byte borrows into its top bit: `<` gives 0x3C ^ 0x3C = 0, and (0 - 1) & ~0 & 0x80 =
    // 0x80. For `a` the XOR is 0x5D, and 0x5C & 0xA2 & 0x80 = 0. A borrow can also mark a byte
    // above a real match, so the word tells that a match exists, not where.
    uint64_t hit = ((a - ONES) & ~a & HIGHS) | ((b - ONES) & ~b & HIGHS);
    if (hit) break;  // the exact byte is found below
    p += 8;
  }
  while (p < len && s[p] != '<' && s[p] != '{') ++p;
  return p;
}

}  // namespace

// ---- Scanning -----------------------------------------------------------------------

bool Parser::jsx_advance_tag() {
  // Saved before the scan overwrites the token; nodes that end at the previous token rely on it.
  lexer.prev_token_end = token.end;
  LexError e = next_jsx_tag_token(lexer, token);
  if (e == LEX_OK) [[likely]]
    return true;
  push_lexer_error(e);
  return false;
}

// Used after `{`, where the source is ordinary code until the matching `}`.
bool Parser::jsx_advance_ordinary() { return advance_token_plain(); }

// Called while the final `>` of an element is still the current token. The callers read the end of
// that token first, because two of the three positions replace it.
bool Parser::jsx_advance_after_element(JsxElementPosition position) {
  switch (position) {
    case JsxElementPosition::Expression:
      // The element was an operand, so ordinary code follows.
      return advance_token_plain();
    case JsxElementPosition::AttributeValue:
      // The element was an attribute value, so the enclosing tag goes on with another attribute,
      // `/` or `>`.
      return jsx_advance_tag();
    // No token may be scanned here, because a scanner that skips blanks would lose text. In
    // `<a><b/> x</a>` the space before `x` is part of the child.
    case JsxElementPosition::Child:
      // The parent's children loop scans on from the lexer position.
      lexer.prev_token_end = token.end;
      return true;
  }
  return true;
}

// One child token straight from the source: '<', '{', text, or the end.
void Parser::jsx_scan_child_token() {
  // The scan starts exactly at the lexer position and skips no white space, so the position must
  // be right behind the previous `>` or `}`.
  const uint8_t* s = lexer.source;
  uint32_t len = lexer.len;
  uint32_t p = lexer.pos;
  Token t;
  if (p >= len) {
    t = Token::make(TokenKind::Eof, p, p);
  } else if (s[p] == '<') {
    t = Token::make(TokenKind::Lt, p, p + 1);
  } else if (s[p] == '{') {
    t = Token::make(TokenKind::LBrace, p, p + 1);
  } else {
    // The byte at `p` is already known to be neither `<` nor `{`, so the search starts one further
    // on and a text token is never empty.
    t = Token::make(TokenKind::JsxText, p, find_child_text_end(s, p + 1, len));
  }
  // The pending scan flags move into the upper half of the token word and are then cleared, so
  // that they mark this token and not the next one too.
  t.word |= uint64_t(lexer.scan_flags) << 32;
  lexer.scan_flags = 0;
  lexer.pos = t.end;
  token = t;
  // Runs after the new token is in place, since the comments are attached to it.
  attach_pending_comments(lexer, token);
  lexer.prev_token_word = token.token_word();
}

// The first token of an attribute value, found by a raw scan after '=':
// '<', '{' and quoted strings directly, anything else through the tag-mode
// full scanner.
bool Parser::jsx_scan_attribute_value_token() {
  // The current token is still the `=`, and the raw scan starts right behind it.
  lexer.prev_token_end = token.end;
  const uint8_t* s = lexer.source;
  uint32_t len = lexer.len;
  uint32_t p = lexer.pos;
  uint8_t flags = 0;
  while (p < len && (s[p] == ' ' || s[p] == '\t')) ++p;
  // Blanks are skipped by a local offset while lexer.pos stays put. If the fast path gives up, the
  // full scanner therefore starts again right after `=` and sees the same blanks, line breaks and
  // comments.
  if (p < len && s[p] == '\n') {
    flags = TokenFlags::LineBreakBefore;
    while (p < len && (s[p] == ' ' || s[p] == '\t' || s[p] == '\n')) ++p;
  }
  if (p < len) {
    uint8_t c = s[p];
    uint32_t end = 0;
    // Eof stands for "nothing recognized" and is tested below; the end of input itself is left to
    // the full scanner.
    TokenKind kind = TokenKind::Eof;
    if (c == '<') {
      // `<!`, `<<` and `<=` are not taken as the start of an element here and go to the full
      // scanner.
      bool blocked = p + 1 < len && (s[p + 1] == '!' || s[p + 1] == '<' || s[p + 1] == '=');
      if (!blocked) kind = TokenKind::Lt, end = p + 1;
    } else if (c == '{') {
      kind = TokenKind::LBrace, end = p + 1;
    } else if (c == '"' || c == '\'') {
      // A string ends at the next equal quote, with no regard to backslashes or line breaks. For a
      // quote at 2 and its partner at 4 the token is 2 to 5. Without a partner the kind stays Eof
      // and the full scanner decides.
      const void* q = std::memchr(s + p + 1, c, len - p - 1);
      if (q) kind = TokenKind::StringLiteral, end = uint32_t(static_cast<const uint8_t*>(q) - s) + 1;
    }
    if (kind != TokenKind::Eof) {
      lexer.pos = end;
      lexer.scan_flags = 0;
      token = Token::make(kind, p, end, flags);
      return true;
    }
  }
  // Comments, other white space and unexpected characters arrive here, which is why pending
  // comments are attached on this path.
  LexError e = scan_jsx_tag_token(lexer, token);
  if (e != LEX_OK) {
    push_lexer_error(e);
    return false;
  }
  attach_pending_comments(lexer, token);
  return true;
}

// ---- Elements -------------------------------------------------------------------------

ParseResult Parser::parse_jsx_element_or_fragment(JsxElementPosition position) {
  // The current token is `<`. Its start is kept because the next token, read in tag mode, decides
  // between a fragment and an element.
  uint32_t start = token.start;
  if (!jsx_advance_tag()) return ParseResult::failed();
  if (at(TokenKind::Gt)) return parse_jsx_fragment(start, position);
  return parse_jsx_element(start, position);
}

// JsxIdentifier [':' JsxIdentifier | {'.' JsxIdentifier}]
ParseResult Parser::parse_jsx_element_name() {
  // Also used for closing tags, so both names have the same node structure when jsx_names_match
  // compares them.
  if (!at(TokenKind::JsxIdentifier))
    return fail_expected(ParserText::ExpectedJsxElementName, ParserText::ExpectedJsxElementNameHelp);
  // Copied, because the advance overwrites the current token before the node is built.
  Token first = token_fields();
  if (!jsx_advance_tag()) return ParseResult::failed();
  NodeId name = push_node(Span{first.start, first.end}, node::JsxIdentifier{.name = identifier_string_ref(first)});
  // One namespace part is allowed, and it does not combine with dots: after `a:b` a `.` is left
  // for the caller, which finds neither an attribute nor the end of the tag and fails.
  if (at(TokenKind::Colon)) {
    if (!jsx_advance_tag()) return ParseResult::failed();
    if (!at(TokenKind::JsxIdentifier))
      return fail_expected(ParserText::ExpectedJsxNamespacedElementName,
                           ParserText::ExpectedJsxNamespacedElementNameHelp);
    Token second = token_fields();
    if (!jsx_advance_tag()) return ParseResult::failed();
    NodeId local =
        push_node(Span{second.start, second.end}, node::JsxIdentifier{.name = identifier_string_ref(second)});
    return ParseResult::ok(
        push_node(Span{first.start, second.end}, node::JsxNamespacedName{.namespace_ = name, .name = local}));
  }
  // Builds the chain from the left, with each new node taking the previous one as its object. For
  // `a.b.c` starting at 1, the inner `a.b` spans 1 to 4 and the whole 1 to 6.
  while (at(TokenKind::Dot)) {
    if (!jsx_advance_tag()) return ParseResult::failed();
    if (!at(TokenKind::JsxIdentifier))
      return fail_expected(ParserText::ExpectedJsxMemberName, ParserText::ExpectedJsxMemberNameHelp);
    Token property = token_fields();
    if (!jsx_advance_tag()) return ParseResult::failed();
    NodeId p =
        push_node(Span{property.start, property.end}, node::JsxIdentifier{.name = identifier_string_ref(property)});
    name = push_node(Span{first.start, property.end}, node::JsxMemberExpression{.object = name, .property = p});
  }
  return ParseResult::ok(name);
}

// '{' '...' Expression '}' inside a tag.
ParseResult Parser::parse_jsx_spread_attribute() {
  uint32_t start = token.start;
  // The brace opens ordinary code, so the dots and the expression are read by the ordinary
  // scanner.
  if (!jsx_advance_ordinary()) return ParseResult::failed();
  if (!at(TokenKind::DotDotDot))
    return fail_expected(ParserText::ExpectedJsxSpreadDots, ParserText::ExpectedJsxSpreadDotsHelp);
  if (!jsx_advance_ordinary()) return ParseResult::failed();
  ParseResult e;
  {
    // Braces delimit the expression, so `in` is allowed whatever the surroundings say. The guard
    // ends before the `}` is checked.
    SavedValue<uint8_t> grammar(grammar_flags, uint8_t(grammar_flags | GrammarFlags::IN));
    e = parse_expression_chain(1, false);
  }
  if (!e.is_ok()) return e;
  if (!at(TokenKind::RBrace))
    return fail_expected(ParserText::ExpectedJsxSpreadClose, ParserText::ExpectedJsxSpreadAttributeCloseHelp);
  uint32_t end = token.end;
  // Behind the `}` the tag goes on, so the next token must be read in tag mode: `data-x` has to
  // arrive as one name.
  if (!jsx_advance_tag()) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{start, end}, node::JsxSpreadAttribute{.argument = e.node}));
}

// The value after '=': a string, '{' Expression '}', or an element.
ParseResult Parser::parse_jsx_attribute_value() {
  // Expects `=` as the current token with nothing scanned after it, because this scan works from
  // the raw lexer position.
  if (!jsx_scan_attribute_value_token()) return ParseResult::failed();
  switch (token.kind()) {
    case TokenKind::Lt: {
      // The position makes the token after the nested element's `>` come from tag mode, so `<a
      // b=<c/>>` finds the outer `>` as a token of its own.
      ParseResult r = parse_jsx_element_or_fragment(JsxElementPosition::AttributeValue);
      if (r.is_ok() && node_kind(r.node) != NodeKind::JsxElement && node_kind(r.node) != NodeKind::JsxFragment)
        fatal("internal error: entered unreachable code");
      return r;
    }
    case TokenKind::StringLiteral: {
      Token t = token_fields();
      if (!jsx_advance_tag()) return ParseResult::failed();
      // Without escapes the value is the source range between the quotes, and nothing is copied
      // here. The raw range in the node keeps the quotes.
      StringRef value = t.has_escape() ? cook_string_text(t.start + 1, t.end - 1) : StringRef{t.start + 1, t.end - 1};
      return ParseResult::ok(push_node(Span{t.start, t.end},
                                       node::StringLiteral{.value = value, .raw_start = t.start, .raw_end = t.end}));
    }
    case TokenKind::LBrace: {
      uint32_t start = token.start;
      uint32_t brace_end = token.end;
      if (!jsx_advance_ordinary()) return ParseResult::failed();
      // Empty braces are an error as an attribute value, unlike as a child, but the container is
      // still returned, so parsing continues.
      if (at(TokenKind::RBrace)) {
        Span close{token.start, token.end};
        if (!jsx_advance_tag()) return ParseResult::failed();
        // Spans the gap between the braces, which may hold blanks or a comment.
        NodeId empty = push_node(Span{brace_end, close.start}, node::JsxEmptyExpression{});
        NodeId container = push_node(Span{start, close.end}, node::JsxExpressionContainer{.expression = empty});
        push_error(start, close.end, ParserText::JsxEmptyAttributeExpression,
                   ParserText::JsxEmptyAttributeExpressionHelp);
        return ParseResult::ok(container);
      }
      ParseResult e;
      {
        SavedValue<uint8_t> grammar(grammar_flags, uint8_t(grammar_flags | GrammarFlags::IN));
        e = parse_expression_chain(1, false);
      }
      if (!e.is_ok()) return e;
      if (!at(TokenKind::RBrace))
        return fail_expected(ParserText::ExpectedJsxExpressionClose, ParserText::ExpectedJsxExpressionCloseHelp);
      uint32_t end = token.end;
      // Returns to tag mode after the `}`, as the spread attribute does.
      if (!jsx_advance_tag()) return ParseResult::failed();
      return ParseResult::ok(push_node(Span{start, end}, node::JsxExpressionContainer{.expression = e.node}));
    }
    default:
      return fail_expected(ParserText::ExpectedJsxAttributeValue, ParserText::ExpectedJsxAttributeValueHelp);
  }
}

// '<' Name [TypeArguments] Attribute* ('/>' | '>' Children '</' Name '>')
ParseResult Parser::parse_jsx_element(uint32_t start, JsxElementPosition position) {
  // Elements nest through their children and through attribute values, and both ways pass this
  // check.
  if (!enter_recursion()) return ParseResult::failed();
  ParseResult name = parse_jsx_element_name();
  if (!name.is_ok()) return name;
  NodeId type_arguments = NO_NODE;
  // `<<` is tested too, because the type arguments may begin with a generic function type, as in
  // `<A<<T>() => void>>`.
  if (is_ts() && (at(TokenKind::Lt) || at(TokenKind::LtLt))) {
    ParseResult ta = parse_type_arguments_in_type();
    if (!ta.is_ok()) return ta;
    type_arguments = ta.node;
    // Without a node no token is scanned again.
    if (type_arguments != NO_NODE) {
      // The type grammar read its tokens with the ordinary scanner: scan the
      // current token again in tag mode.
      lexer.pos = token.start;
      lexer.scan_flags = 0;
      // For `<A<T> data-x="1">` the ordinary scanner stopped after `data`; going back to the
      // token's start yields `data-x`. jsx_advance_tag would not do here, because it would set
      // prev_token_end to the end of the token that is being read again.
      LexError e = next_jsx_tag_token(lexer, token);
      if (e != LEX_OK) {
        push_lexer_error(e);
        return ParseResult::failed();
      }
    }
  }

  ListRange attributes;
  {
    // An attribute value can be an element with attributes of its own, which stack above this mark
    // and are copied out before the outer list continues.
    ScratchMark mark(list_scratch);
    // Any other token ends the list; whether it may stand there is checked after the loop.
    while (at(TokenKind::LBrace) || at(TokenKind::JsxIdentifier)) {
      NodeId attribute;
      if (at(TokenKind::LBrace)) {
        ParseResult spread = parse_jsx_spread_attribute();
        if (!spread.is_ok()) return spread;
        attribute = spread.node;
      } else {
        Token first = token_fields();
        if (!jsx_advance_tag()) return ParseResult::failed();
        NodeId attr_name =
            push_node(Span{first.start, first.end}, node::JsxIdentifier{.name = identifier_string_ref(first)});
        if (at(TokenKind::Colon)) {
          if (!jsx_advance_tag()) return ParseResult::failed();
          if (!at(TokenKind::JsxIdentifier))
            return fail_expected(ParserText::ExpectedJsxNamespacedAttribute,
                                 ParserText::ExpectedJsxNamespacedAttributeHelp);
          Token second = token_fields();
          if (!jsx_advance_tag()) return ParseResult::failed();
          NodeId local =
              push_node(Span{second.start, second.end}, node::JsxIdentifier{.name = identifier_string_ref(second)});
          attr_name = push_node(Span{first.start, second.end},
                                node::JsxNamespacedName{.namespace_ = attr_name, .name = local});
        }
        // An attribute without `=` keeps NO_NODE as its value and ends with its name.
        NodeId value = NO_NODE;
        uint32_t end = node_span(attr_name).end;
        // The `=` must stay the current token until parse_jsx_attribute_value runs, or the raw
        // scan would start too late.
        if (at(TokenKind::Eq)) {
          ParseResult v = parse_jsx_attribute_value();
          if (!v.is_ok()) return v;
          value = v.node;
          end = node_span(value).end;
        }
        attribute = push_node(Span{first.start, end}, node::JsxAttribute{.name = attr_name, .value = value});
      }
      list_scratch.push_back(attribute);
    }
    // Done inside the block, while the mark is still in force.
    attributes = move_list_scratch_to_extra_data(mark.mark());
  }

  // `/` and `>` are separate tokens in tag mode, so each is checked by itself.
  if (at(TokenKind::Slash)) {
    if (!jsx_advance_tag()) return ParseResult::failed();
    if (!at(TokenKind::Gt))
      return fail_expected(ParserText::ExpectedJsxOpeningClose, ParserText::ExpectedJsxOpeningCloseHelp);
    uint32_t end = token.end;
    // `end` is read first, since this call may replace the `>`. The children range stays empty and
    // there is no closing node.
    if (!jsx_advance_after_element(position)) return ParseResult::failed();
    ExtraDataIndex block = node::JsxOpeningElementBlock{.attributes = attributes}.push(ast.extra_data);
    NodeId opening = push_node(Span{start, end}, node::JsxOpeningElement{.name = name.node,
                                                                         .type_arguments = type_arguments,
                                                                         .self_closing = true,
                                                                         .block = block});
    return ParseResult::ok(push_node(
        Span{start, end}, node::JsxElement{.children = ListRange{}, .opening = opening, .closing = NO_NODE}));
  }
  if (!at(TokenKind::Gt))
    return fail_expected(ParserText::ExpectedJsxOpeningClose, ParserText::ExpectedJsxOpeningCloseHelp);
  ExtraDataIndex block = node::JsxOpeningElementBlock{.attributes = attributes}.push(ast.extra_data);
  // The `>` is deliberately not advanced past: the lexer position right behind it is where the
  // first child begins.
  NodeId opening = push_node(Span{start, token.end}, node::JsxOpeningElement{.name = name.node,
                                                                               .type_arguments = type_arguments,
                                                                               .self_closing = false,
                                                                               .block = block});

  JsxChildren children;
  {
    // Children of nested elements share element_scratch, and the mark separates this element's
    // entries from those of its ancestors.
    ScratchMark mark(element_scratch);
    children = parse_jsx_children(mark.mark());
  }
  if (!children.status) return ParseResult::failed();
  // The children loop stops at the `/` of `</` or at the end of input. The second case fails here
  // and is reported as a missing closing tag.
  if (!at(TokenKind::Slash))
    return fail_expected(ParserText::ExpectedJsxClosingTag, ParserText::ExpectedJsxClosingTagHelp);
  if (!jsx_advance_tag()) return ParseResult::failed();
  ParseResult closing_name = parse_jsx_element_name();
  if (!closing_name.is_ok()) return closing_name;
  if (!at(TokenKind::Gt))
    return fail_expected(ParserText::ExpectedJsxClosingClose, ParserText::ExpectedJsxClosingCloseHelp);
  uint32_t end = token.end;
  if (!jsx_advance_after_element(position)) return ParseResult::failed();

  // A mismatch is reported but does not fail the element: the tree is built with both names. The
  // error points at the closing name and labels the opening one, each quoted from the source.
  if (!jsx_names_match(name.node, closing_name.node)) {
    Span os = node_span(name.node), cs = node_span(closing_name.node);
    const char* src = reinterpret_cast<const char*>(source());
    DiagnosticText text = DiagnosticText::format(
        parser_text(ParserText::JsxTagMismatch),
        {std::string_view(src + os.start, os.end - os.start), std::string_view(src + cs.start, cs.end - cs.start)});
    DiagnosticExtras extras = DiagnosticExtras::with_help(parser_text(ParserText::JsxTagMismatchHelp));
    extras.labels.push_back(
        Label{DiagnosticText::static_text(parser_text(ParserText::JsxOpeningTagLabel)), os.start, os.end});
    push_diagnostic(DiagnosticClass::Syntax, make_diagnostic(cs.start, cs.end, std::move(text), std::move(extras)));
  }
  // The `<` of `</` is no longer the current token, so its offset comes from the children loop,
  // which recorded it.
  NodeId closing = push_node(Span{children.closing_start, end}, node::JsxClosingElement{.name = closing_name.node});
  return ParseResult::ok(push_node(
      Span{start, end}, node::JsxElement{.children = children.children, .opening = opening, .closing = closing}));
}

// '<' '>' Children '<' '/' '>'; the current token is the '>' of '<>'.
ParseResult Parser::parse_jsx_fragment(uint32_t start, JsxElementPosition position) {
  if (!enter_recursion()) return ParseResult::failed();
  // Covers `<>`, from the saved `<` to the current `>`. As with an element, there is no advance
  // before the children are scanned.
  NodeId opening = push_node(Span{start, token.end}, node::JsxOpeningFragment{});
  JsxChildren children;
  {
    ScratchMark mark(element_scratch);
    children = parse_jsx_children(mark.mark());
  }
  if (!children.status) return ParseResult::failed();
  if (!at(TokenKind::Slash))
    return fail_expected(ParserText::ExpectedJsxFragmentSlash, ParserText::ExpectedJsxFragmentSlashHelp);
  if (!jsx_advance_tag()) return ParseResult::failed();
  // A name in the closing tag, as in `<>x</a>`, fails here, so no comparison of names is needed.
  if (!at(TokenKind::Gt))
    return fail_expected(ParserText::ExpectedJsxClosingClose, ParserText::ExpectedJsxFragmentCloseHelp);
  uint32_t end = token.end;
  if (!jsx_advance_after_element(position)) return ParseResult::failed();
  NodeId closing = push_node(Span{children.closing_start, end}, node::JsxClosingFragment{});
  return ParseResult::ok(push_node(
      Span{start, end}, node::JsxFragment{.children = children.children, .opening = opening, .closing = closing}));
}

// Equal names: byte-identical source texts, else the same structure with
// equal texts ('<a.b></a . b>' matches).
bool Parser::jsx_names_match(NodeId opening, NodeId closing) const {
  Span os = node_span(opening), cs = node_span(closing);
  const char* src = reinterpret_cast<const char*>(lexer.source);
  // Settles the common case without a look at the nodes. Names that differ in blanks or comments
  // alone need the walk below.
  if (std::string_view(src + os.start, os.end - os.start) == std::string_view(src + cs.start, cs.end - cs.start))
    return true;
  NodeId a = opening, b = closing;
  for (;;) {
    NodeKind ka = node_kind(a);
    // Names of different form never match: `a.b` against `b` compares a member expression with an
    // identifier.
    if (ka != node_kind(b)) return false;
    switch (ka) {
      case NodeKind::JsxIdentifier:
        return node_strings_equal(ast.nodes, ast.strings, a, b);
      case NodeKind::JsxNamespacedName: {
        node::JsxNamespacedName na = node_get<node::JsxNamespacedName>(a);
        node::JsxNamespacedName nb = node_get<node::JsxNamespacedName>(b);
        return node_strings_equal(ast.nodes, ast.strings, na.namespace_, nb.namespace_) &&
               node_strings_equal(ast.nodes, ast.strings, na.name, nb.name);
      }
      case NodeKind::JsxMemberExpression: {
        node::JsxMemberExpression ma = node_get<node::JsxMemberExpression>(a);
        node::JsxMemberExpression mb = node_get<node::JsxMemberExpression>(b);
        // Compares from the right end inward: for `a.b.c` first `c`, then `b`, and finally `a` in
        // the identifier case. Each round steps to the object of the node, so the loop ends with
        // the chain.
        if (!node_strings_equal(ast.nodes, ast.strings, ma.property, mb.property)) return false;
        a = ma.object;
        b = mb.object;
        continue;
      }
      default:
        return false;
    }
  }
}

// ---- Children -----------------------------------------------------------------------

// Text, '{...}' and nested elements up to '</' or the end of input.
Parser::JsxChildren Parser::parse_jsx_children(uint32_t mark) {
  // Returned as it stands on failure; status becomes 1 just at the common end. The caller owns the
  // scratch mark and passes it in, so entries left by a failed parse are its concern.
  JsxChildren out;
  for (;;) {
    jsx_scan_child_token();
    NodeId child;
    switch (token.kind()) {
      case TokenKind::Lt: {
        // Needed for either outcome: it becomes the start of a nested element or the start of the
        // closing tag.
        uint32_t lt_start = token.start;
        if (!jsx_advance_tag()) return out;
        // Stops with `/` as the current token and leaves the rest of the closing tag to the
        // caller, which knows whether a name must follow.
        if (at(TokenKind::Slash)) {
          out.closing_start = lt_start;
          goto end;
        }
        // The Child position leaves the lexer right behind the nested element, where the next
        // round of the loop picks up.
        ParseResult r = at(TokenKind::Gt) ? parse_jsx_fragment(lt_start, JsxElementPosition::Child)
                                          : parse_jsx_element(lt_start, JsxElementPosition::Child);
        if (!r.is_ok()) return out;
        child = r.node;
        break;
      }
      case TokenKind::LBrace: {
        ParseResult r = parse_jsx_braced_child();
        if (!r.is_ok()) return out;
        child = r.node;
        break;
      }
      case TokenKind::Eof:
        // The end of input counts as success here. The caller finds no `/` and reports the
        // unclosed element or fragment.
        out.closing_start = token.start;
        goto end;
      default: {
        const Token text = token_fields();
        // The value is the raw source range, with blanks and line breaks included.
        child = push_node(Span{text.start, text.end}, node::JsxText{.value = StringRef{text.start, text.end}});
        break;
      }
    }
    element_scratch.push_back(child);
  }
end:
  // Moves the entries above the mark in source order; an element without children gets an empty
  // range.
  out.children = move_scratch_to_extra_data(element_scratch, mark);
  out.status = 1;
  return out;
}

// '{' ['...'] [Expression] '}' as a child; the '}' stays the current token.
ParseResult Parser::parse_jsx_braced_child() {
  // The `}` must not be advanced past, because the children loop continues with a raw scan right
  // behind it and text may start there.
  uint32_t start = token.start;
  uint32_t brace_end = token.end;
  if (!jsx_advance_ordinary()) return ParseResult::failed();
  if (at(TokenKind::RBrace)) {
    NodeId empty = push_node(Span{brace_end, token.start}, node::JsxEmptyExpression{});
    return ParseResult::ok(push_node(Span{start, token.end}, node::JsxExpressionContainer{.expression = empty}));
  }
  bool spread = at(TokenKind::DotDotDot);
  // After the dots an expression is required; the empty form is accepted just without them.
  if (spread && !jsx_advance_ordinary()) return ParseResult::failed();
  ParseResult e;
  {
    SavedValue<uint8_t> grammar(grammar_flags, uint8_t(grammar_flags | GrammarFlags::IN));
    e = parse_expression_chain(1, false);
  }
  if (!e.is_ok()) return e;
  // Both forms need the `}`, but they report its absence with different messages and build
  // different nodes.
  if (spread) {
    if (!at(TokenKind::RBrace))
      return fail_expected(ParserText::ExpectedJsxSpreadClose, ParserText::ExpectedJsxExpressionCloseHelp);
    return ParseResult::ok(push_node(Span{start, token.end}, node::JsxSpreadChild{.expression = e.node}));
  }
  if (!at(TokenKind::RBrace))
    return fail_expected(ParserText::ExpectedJsxExpressionClose, ParserText::ExpectedJsxExpressionCloseHelp);
  return ParseResult::ok(push_node(Span{start, token.end}, node::JsxExpressionContainer{.expression = e.node}));
}

}  // namespace ecma
