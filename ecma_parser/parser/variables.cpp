// Variable declarations after their keyword: the declaration statement, the
// declarator list and one declarator with its binding, definite mark, type
// annotation and initializer.
//
// The callers consume the keywords (the dispatcher, the 'let'/'using'/'await
// using' starts, exports, for heads), so one list routine serves them all and
// the declarator context passed down says which initializer rules apply. A
// single declarator goes to extra_data directly; longer lists wait on
// list_scratch above the caller's mark.
#include "ecma_parser/parser/parser.h"

namespace ecma {

namespace {

std::string_view disposable_keyword(VariableKind kind) {
  return kind == VariableKind::AwaitUsing ? std::string_view("await using") : std::string_view("using");
}

}  // namespace

NodeId Parser::binding_under_defaults(NodeId binding) const {
  while (node_kind(binding) == NodeKind::AssignmentPattern) binding = node_get<node::AssignmentPattern>(binding).left;
  return binding;
}

// One declarator; the first of a list is read inline (most lists hold one).
[[gnu::always_inline]] inline ParseResult Parser::declarator(VariableKind kind, DeclaratorContext ctx) {
  uint32_t start = token.start;
  ParseResult binding;
  Span binding_span;
  bool is_pattern = false;
  if (at_plain_name()) {
    binding_span = Span{token.start, token.end};
    binding = ParseResult::ok(plain_binding_name());
    if (binding.node == NO_NODE) return ParseResult::failed();
  } else if (token.is_identifier_name()) {
    // A name is its token's span and never a pattern: no store reads.
    binding_span = Span{token.start, token.end};
    binding = parse_binding_identifier();
    if (!binding.is_ok()) return ParseResult::failed();
  } else {
    binding = parse_binding_pattern();
    if (!binding.is_ok()) return ParseResult::failed();
    binding_span = node_span(binding.node);
    NodeKind core = node_kind(binding_under_defaults(binding.node));
    is_pattern = core == NodeKind::ArrayPattern || core == NodeKind::ObjectPattern;
    if (is_disposable_kind(kind) && is_pattern)
      push_error(binding_span.start, binding_span.end, ParserText::UsingWithPattern);
  }
  uint32_t end = binding_span.end;

  bool definite = false;
  if (is_ts() && at(TokenKind::Bang) && !token.line_break_before()) {
    uint32_t bang_end = token.end;
    if (!advance_token_plain()) return ParseResult::failed();
    definite = true;
    end = bang_end;
    if (ctx == DeclaratorContext::ForHead || is_pattern)
      push_error(bang_end - 1, bang_end, ParserText::DefiniteNotPermitted);
  }

  NodeId annotation = NO_NODE;
  if (is_ts() && at(TokenKind::Colon)) {
    ParseResult type = parse_ts_type_annotation();
    if (!type.is_ok()) return ParseResult::failed();
    annotation = type.node;
    end = node_span(annotation).end;
  }

  NodeId init = NO_NODE;
  if (at(TokenKind::Eq)) {
    if (!advance_token_plain()) return ParseResult::failed();
    ParseResult value = parse_assignment_expression();
    if (!value.is_ok()) return ParseResult::failed();
    init = value.node;
    end = node_span(init).end;
  } else if (ctx == DeclaratorContext::Plain) {
    if (is_pattern) {
      push_error(binding_span.start, binding_span.end, ParserText::DestructuringNeedsInitializer,
                 ParserText::DestructuringNeedsInitializerHelp);
    } else if (kind == VariableKind::Const) {
      push_error(binding_span.start, binding_span.end, ParserText::ConstNeedsInitializer,
                 ParserText::ConstNeedsInitializerHelp);
    } else if (is_disposable_kind(kind)) {
      push_error_formatted(binding_span.start, binding_span.end, ParserText::DisposableNeedsInitializer,
                           disposable_keyword(kind), {}, ParserText::DisposableNeedsInitializerHelp);
    }
  }
  return ParseResult::ok(
      push_node(Span{start, end}, node::VariableDeclarator{binding.node, annotation, init, definite}));
}

ParseResult Parser::parse_variable_declarator(VariableKind kind, DeclaratorContext ctx) { return declarator(kind, ctx); }

// Declarator {',' Declarator}. Inline in the declaration statement, which
// reads nearly every list: a frame of its own cost about twenty
// instructions per statement.
[[gnu::always_inline]] inline bool Parser::declarator_list(VariableKind kind, DeclaratorContext ctx, ListRange& out) {
  ParseResult first = declarator(kind, ctx);
  if (!first.is_ok()) return false;
  if (!at(TokenKind::Comma)) {
    out = push_list(ast.extra_data, std::span<const NodeId>(&first.node, 1));
    return true;
  }
  ScratchMark mark(list_scratch);
  list_scratch.push_back(first.node);
  while (at(TokenKind::Comma)) {
    if (!advance_token_plain()) return false;
    if (at(TokenKind::LBracket) || at(TokenKind::LBrace) || token.is_identifier_like()) {
      ParseResult next = parse_variable_declarator(kind, ctx);
      if (!next.is_ok()) return false;
      list_scratch.push_back(next.node);
    } else {
      push_expected_but_found(token.start, token.end, ParserText::ExpectedDeclaratorAfterComma);
      break;
    }
  }
  out = move_scratch_to_extra_data(list_scratch, mark.mark());
  return true;
}

bool Parser::parse_variable_declarator_list(VariableKind kind, DeclaratorContext ctx, ListRange& out) {
  return declarator_list(kind, ctx, out);
}

ParseResult Parser::parse_variable_declaration(VariableKind kind, bool declare, uint32_t start) {
  DeclaratorContext ctx =
      (declare || (context_flags & ContextFlags::AMBIENT_CONTEXT)) ? DeclaratorContext::Ambient : DeclaratorContext::Plain;
  ListRange declarators;
  if (!declarator_list(kind, ctx, declarators)) return ParseResult::failed();
  const ParseResult r = push_terminated_statement(start, node::VariableDeclaration{declarators, uint8_t(kind), declare});
  if (r.is_ok() && in_single_statement_context() && kind != VariableKind::Var) [[unlikely]]
    push_error(start, node_span(r.node).end, ParserText::LexicalInSingleStatement, ParserText::WrapInBlockHelp);
  return r;
}

uint8_t Parser::parse_variable_kind_keyword() {
  TokenKind k = token.kind();
  if (!bump_token()) return NO_VARIABLE_KIND;
  switch (k) {
    case TokenKind::Var: return uint8_t(VariableKind::Var);
    case TokenKind::Let: return uint8_t(VariableKind::Let);
    case TokenKind::Const: return uint8_t(VariableKind::Const);
    default: return NO_VARIABLE_KIND;
  }
}

}  // namespace ecma
