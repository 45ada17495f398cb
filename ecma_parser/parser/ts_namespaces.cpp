// TypeScript namespace and module declarations ('namespace A.B { }',
// 'declare module "m" { }', 'declare module "m";', the 'with { ... }'
// attribute block) and the statement block they share with 'global { }'.
//
// A module block is a module item list of its own: 'export' inside it is no
// module syntax (IN_NAMESPACE_OR_ENUM), 'await' and 'return' lose their
// enclosing function's meaning, and top-level-await tracking stops. The four
// flag bytes are saved by guards, so every way out restores them; the
// ambient bit a 'declare' adds is restored right after the block.
#include "ecma_parser/parser/parser.h"

namespace ecma {

// ('namespace' | 'module') (Name {'.' IdentifierName} | String ['with' '{' Members '}'])
//   (ModuleBlock | terminator)
ParseResult Parser::parse_ts_module_declaration(uint32_t start, bool is_module, bool declare) {
  if (!bump_token()) return ParseResult::failed();  // the keyword
  NodeId name;
  bool string_name = is_module && at(TokenKind::StringLiteral);
  if (string_name) {
    ParseResult s = parse_string_literal();
    if (!s.is_ok()) return s;
    name = s.node;
  } else {
    uint32_t name_start = token.start;
    ParseResult id = parse_binding_identifier();
    if (!id.is_ok()) return id;
    name = id.node;
    if (at(TokenKind::Dot)) {
      ParseResult q = parse_ts_qualified_name(name, name_start);
      if (!q.is_ok()) return q;
      if (node_kind(q.node) != NodeKind::TsQualifiedName) fatal("a dotted module name is qualified");
      name = q.node;
    }
  }

  NodeId attributes = NO_NODE;
  if (string_name && at(TokenKind::With)) {
    if (!bump_token()) return ParseResult::failed();
    if (!at(TokenKind::LBrace)) return fail_expected(ParserText::ExpectedModuleAttributesOpen);
    uint32_t open_start = token.start;
    if (!advance_token_plain()) return ParseResult::failed();
    MemberListResult members = parse_ts_braced_members(true);
    if (!members.ok) return ParseResult::failed();
    attributes = push_node(Span{open_start, members.end}, node::TsTypeLiteral{members.members});
    check_ts_module_attributes(members.members);
  }

  NodeId body = NO_NODE;
  uint32_t end;
  if (at(TokenKind::LBrace)) {
    ParseResult block;
    {
      SavedValue<uint8_t> ambient(context_flags,
                                  uint8_t(context_flags | (declare ? ContextFlags::AMBIENT_CONTEXT : 0)));
      block = parse_ts_module_block();
    }
    if (!block.is_ok()) return block;
    body = block.node;
    end = node_span(body).end;
  } else if (string_name) {
    end = parse_statement_terminator();
    if (end == NO_OFFSET) return ParseResult::failed();
  } else {
    push_expected_but_found(token.start, token.end, ParserText::ExpectedModuleBodyOpen,
                            ParserText::ExpectedModuleBodyOpenHelp);
    end = lexer.prev_token_end;
  }
  return ParseResult::ok(push_node(Span{start, end}, node::TsModuleDeclaration{.name = name,
                                                                               .attributes = attributes,
                                                                               .body = body,
                                                                               .module_keyword = is_module,
                                                                               .declare = declare}));
}

// Each member must be a plain `key: "string"` property other than
// "resolution-mode"; the first member that is not stops the testing.
void Parser::check_ts_module_attributes(ListRange members) {
  for (NodeId member : list_view(ast.extra_data, members)) {
    NodeId reported = member;
    bool valid = false;
    if (node_kind(member) == NodeKind::TsPropertySignature) {
      node::TsPropertySignature p = node_get<node::TsPropertySignature>(member);
      if (!p.readonly && !p.optional && p.type_annotation != NO_NODE) {
        reported = p.key;
        NodeKind key_kind = node_kind(p.key);
        if (!p.computed && (key_kind == NodeKind::IdentifierName || key_kind == NodeKind::StringLiteral) &&
            !node_text_equals(ast, p.key, "resolution-mode").matches) {
          NodeId type = node_get<node::TsTypeAnnotation>(p.type_annotation).type;
          reported = type;
          valid = node_kind(type) == NodeKind::TsLiteralType &&
                  node_kind(node_get<node::TsLiteralType>(type).literal) == NodeKind::StringLiteral;
        }
      }
    }
    if (!valid) {
      Span s = node_span(reported);
      push_error(s.start, s.end, ParserText::InvalidModuleAttribute);
      return;
    }
  }
}

// '{' Directive* StatementListItem* '}'
ParseResult Parser::parse_ts_module_block() {
  if (!at(TokenKind::LBrace))
    return fail_expected(ParserText::ExpectedModuleBodyOpen, ParserText::ExpectedModuleBodyOpenHelp);
  uint32_t open_start = token.start;
  if (!bump_token()) return ParseResult::failed();
  PrologueList list;
  {
    SavedValue<StatementContext> statement(statement_context, StatementContext::ModuleItemList);
    SavedValue<uint8_t> goal(goal_flags, uint8_t(goal_flags & GoalFlags::NEW_TARGET_ALLOWED));
    SavedValue<uint8_t> grammar(grammar_flags, uint8_t(grammar_flags & ~(GrammarFlags::AWAIT | GrammarFlags::RETURN)));
    SavedValue<uint8_t> ctx(context_flags, uint8_t(context_flags | ContextFlags::IN_NAMESPACE_OR_ENUM));
    list = parse_prologue_statement_list();
  }
  if (!list.ok()) return ParseResult::failed();
  if (!at(TokenKind::RBrace))
    return fail_expected(ParserText::ExpectedModuleBodyClose, ParserText::ExpectedModuleBodyCloseHelp);
  if (!advance_token_plain()) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{open_start, lexer.prev_token_end},
                                   node::TsModuleBlock{.directives = list.directives(), .statements = list.statements()}));
}

}  // namespace ecma
