// Import and export declarations.
//
// Everything a statement that begins with 'import' or 'export' can be: side-
// effect, default, namespace and named imports with phase modifiers and
// attributes; export lists, 'export *', 'export default' in its declaration
// and expression shapes, exported declarations and decorated classes. Names
// inside braces share one reader (parse_specifier_name) for both directions.
// Specifier and attribute ids are collected on list_scratch and copied into
// extra_data in one piece when the list closes, so runs never interleave;
// every node is pushed children first. Where an import proves module syntax
// is decided by the program loop after the statement; an 'export' records it
// itself, at the keyword, because even a failing export counts.
//
// The TypeScript forms ('import type', 'import x =', 'export =', 'export as
// namespace', 'export type', 'export import', 'export default interface' and
// 'abstract class') are read at the end of this file.

#include "ecma_parser/parser/parser.h"

namespace ecma {

namespace {

constexpr uint32_t PHASE_SOURCE = 0;
constexpr uint32_t PHASE_DEFER = 1;
constexpr uint32_t PHASE_NONE = 255;

// The WTF-8 form of a lone surrogate: ED followed by A0..BF.
bool has_lone_surrogate(std::string_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (uint8_t(text[i]) == 0xED && (uint8_t(text[i + 1]) & 0xE0) == 0xA0) return true;
  }
  return false;
}

}  // namespace

// ---- Shared pieces ----------------------------------------------------------

// ModuleExportName: an identifier name (any keyword) or a string literal.
ParseResult Parser::parse_module_export_name() {
  if (at(TokenKind::StringLiteral)) {
    Token t = token_fields();
    ParseResult r = parse_string_literal();
    if (!r.is_ok()) return r;
    StringRef value = node_get<node::StringLiteral>(r.node).value;
    if (has_lone_surrogate(string_pool_resolve(ast.strings, value)))
      push_error(t.start, t.end, ParserText::ExportNameLoneSurrogate);
    return r;
  }
  if (token.is_identifier_name()) {
    Token t = token_fields();
    if (!advance_token_plain()) return ParseResult::failed();
    return ParseResult::ok(push_node(Span{t.start, t.end}, node::IdentifierName{identifier_string_ref(t)}));
  }
  return fail_expected(ParserText::ExpectedModuleExportName);
}

// Name ['as' Name], and in TypeScript ['type'] Name ['as' Name]: after a
// first name 'type', whether 'type' is a modifier or the name is decided by
// the words that follow ('type as as x' and its relatives).
Parser::SpecifierName Parser::parse_specifier_name() {
  SpecifierName out;
  auto name_like = [](const Token& t) { return t.is_identifier_name() || t.is(TokenKind::StringLiteral); };
  // Reads one name into `last` (its token into name_token); false on failure.
  auto read = [&](NodeId& into) {
    out.name_token = token_fields();
    ParseResult r = parse_module_export_name();
    if (!r.is_ok()) return false;
    into = r.node;
    return true;
  };
  auto done = [&](uint32_t outcome, NodeId first, NodeId last, uint8_t type_only) {
    out.outcome = outcome;
    out.first = first;
    out.last = last;
    out.type_only = type_only;
    out.local_token = outcome == 1 ? out.local_token : out.name_token;
    return out;
  };
  NodeId first = NO_NODE;
  out.local_token = token_fields();
  bool type_word = is_ts() && at(TokenKind::Type);
  if (!read(first)) return out;  // outcome 2
  if (type_word && name_like(token)) {
    NodeId second = NO_NODE;
    if (!at(TokenKind::As)) {
      // 'type' X ['as' Y]
      out.local_token = token_fields();
      if (!read(second)) return out;
      if (!at(TokenKind::As)) return done(0, NO_NODE, second, 1);
      if (!bump_token()) return out;
      NodeId third = NO_NODE;
      if (!read(third)) return out;
      return done(1, second, third, 1);
    }
    Token as_token = token_fields();
    if (!read(second)) return out;  // the first 'as'
    if (!name_like(token)) return done(0, NO_NODE, second, 1);
    NodeId third = NO_NODE;
    if (!at(TokenKind::As)) {
      if (!read(third)) return out;
      return done(1, first, third, 0);  // 'type' as Y: local 'type'
    }
    if (!read(third)) return out;  // the second 'as'
    if (!name_like(token)) return done(1, first, third, 0);
    NodeId fourth = NO_NODE;
    out.local_token = as_token;
    if (!read(fourth)) return out;
    return done(1, second, fourth, 1);
  }
  if (!at(TokenKind::As)) return done(0, NO_NODE, first, 0);
  if (!bump_token()) return out;
  NodeId second = NO_NODE;
  if (!read(second)) return out;
  return done(1, first, second, 0);
}

// ('with' | 'assert' on the same line) '{' [Attribute {',' Attribute} [',']] '}'
// Failures push their diagnostic and give (0, 0): the caller's terminator
// rule then meets the token where the list stopped.
ListRange Parser::parse_import_attributes() {
  if (!at(TokenKind::With) && !(at(TokenKind::Assert) && !token.line_break_before())) return {};
  if (!bump_token()) return {};
  if (!at(TokenKind::LBrace)) {
    push_expected_but_found(token.start, token.end, ParserText::ExpectedAttributesOpen);
    return {};
  }
  if (!bump_token()) return {};
  ScratchMark mark(list_scratch);
  while (!at(TokenKind::RBrace)) {
    if (at(TokenKind::Eof)) {
      push_expected_but_found(token.start, token.end, ParserText::ExpectedAttributesClose);
      return {};
    }
    uint32_t key_start = token.start;
    NodeId key;
    if (at(TokenKind::StringLiteral)) {
      ParseResult r = parse_string_literal();
      if (!r.is_ok()) return {};
      key = r.node;
    } else if (token.is_identifier_name()) {
      Token t = token_fields();
      if (!advance_token_plain()) return {};
      key = push_node(Span{t.start, t.end}, node::IdentifierName{identifier_string_ref(t)});
    } else {
      push_expected_but_found(token.start, token.end, ParserText::ExpectedAttributeKey);
      return {};
    }
    if (!at(TokenKind::Colon)) {
      push_expected_but_found(token.start, token.end, ParserText::ExpectedAttributeColon);
      return {};
    }
    if (!bump_token()) return {};
    if (!at(TokenKind::StringLiteral)) {
      push_error(token.start, token.end, ParserText::AttributeValueNotString);
      return {};
    }
    ParseResult value = parse_string_literal();
    if (!value.is_ok()) return {};
    list_scratch.push_back(
        push_node(Span{key_start, node_span(value.node).end}, node::ImportAttribute{key, value.node}));
    if (at(TokenKind::Comma)) {
      if (!advance_token_plain()) return {};
      continue;
    }
    if (at(TokenKind::RBrace)) break;
    push_expected_but_found(token.start, token.end, ParserText::ExpectedAttributesClose);
    return {};
  }
  if (!bump_token()) return {};
  return move_list_scratch_to_extra_data(mark.mark());
}

// ---- Imports --------------------------------------------------------------------

// 'from' String [Attributes], at 'from': the module specifier, with the
// attribute run stored in `attributes`.
ParseResult Parser::parse_from_clause(ListRange& attributes) {
  if (!bump_token()) return ParseResult::failed();
  if (!at(TokenKind::StringLiteral))
    return fail_expected(ParserText::ExpectedModuleSpecifier, ParserText::ExpectedModuleSpecifierHelp);
  ParseResult source = parse_string_literal();
  if (!source.is_ok()) return source;
  attributes = parse_import_attributes();
  return source;
}

// 'import' ('(' | '.') starts an expression statement; anything else an
// import declaration.
ParseResult Parser::parse_import_statement() {
  uint32_t start = token.start;
  auto import_call_or_meta = [&] {
    ParseResult e = parse_expression();
    if (!e.is_ok()) return e;
    return finish_expression_statement(start, e.node);
  };
  // Nearly always a declaration: advance on the fast scan and step back for
  // `import(...)` and `import.meta`, instead of scanning the next token twice
  // (a lookahead, then the advance). An escaped 'import' takes the lookahead,
  // since the advance reports it.
  if (!token.has_escape()) {
    const LexerSnapshot before = lexer_snapshot(lexer, token_fields());
    if (try_bump_token_fast()) {
      if (!at(TokenKind::LParen) && !at(TokenKind::Dot)) return parse_import_declaration(start);
      lexer_restore(lexer, token, before);
      return import_call_or_meta();
    }
  }
  Token next = peek_token();
  if (next.token_word() == 0) return ParseResult::failed();
  if (next.is(TokenKind::LParen) || next.is(TokenKind::Dot)) return import_call_or_meta();
  // The peek already proved the scan succeeds; advancing repeats it for real.
  if (!bump_token()) return ParseResult::failed();
  return parse_import_declaration(start);
}

ParseResult Parser::parse_import_declaration(uint32_t start) {
  // Side-effect import: no modifier is recognised in this form.
  if (at(TokenKind::StringLiteral)) {
    ParseResult source = parse_string_literal();
    if (!source.is_ok()) return source;
    ListRange attributes = parse_import_attributes();
    uint32_t end = parse_module_terminator();
    if (end == NO_OFFSET) return ParseResult::failed();
    ExtraDataIndex block = node::ImportDeclarationBlock{source.node, attributes, PHASE_NONE}.push(ast.extra_data);
    return ParseResult::ok(push_node(Span{start, end}, node::ImportDeclaration{ListRange{}, false, block}));
  }

  // At most one modifier, on the first token after 'import'.
  uint32_t phase = PHASE_NONE;
  uint8_t type_only = 0;
  if (at(TokenKind::Source)) {
    bool modifier = false;
    {
      LexerLookahead la = lookahead();
      Token next = scan_lookahead_token(la);
      if (next.token_word() == 0) return ParseResult::failed();
      if (next.is_identifier_name() && !next.is(TokenKind::From)) {
        modifier = true;
      } else if (next.is(TokenKind::From)) {
        // 'import source from from "m"' imports 'from' in the source phase;
        // a failed second scan means 'source' is the binding.
        Token second = scan_lookahead_token(la);
        modifier = second.is(TokenKind::From);
      }
    }
    if (modifier) {
      if (!bump_token()) return ParseResult::failed();
      phase = PHASE_SOURCE;
    }
  } else if (at(TokenKind::Defer)) {
    Token next = peek_token();
    if (next.token_word() == 0) return ParseResult::failed();
    if (next.is(TokenKind::Star)) {
      if (!bump_token()) return ParseResult::failed();
      phase = PHASE_DEFER;
    }
  } else if (at(TokenKind::Type) && is_ts()) {
    uint32_t m = ts_import_type_modifier();
    if (m == 2) return ParseResult::failed();
    if (m == 1) {
      if (!bump_token()) return ParseResult::failed();
      type_only = 1;
    }
  }

  if (is_ts() && token.is_identifier_name()) {
    ParseResult equals;
    uint32_t r = ts_import_equals(start, type_only, equals);
    if (r == 2) return ParseResult::failed();
    if (r == 1) return equals;
  }

  ListRange specifiers;
  {
    ScratchMark mark(list_scratch);
    if (at(TokenKind::LBrace)) {
      NamedImports named = parse_named_imports();
      if (!named.ok) return ParseResult::failed();
      specifiers = named.run;
    } else {
      if (at(TokenKind::Star)) {
        ParseResult ns = parse_namespace_import();
        if (!ns.is_ok()) return ns;
        list_scratch.push_back(ns.node);
      } else {
        ParseResult binding = parse_binding_identifier();
        if (!binding.is_ok()) return binding;
        list_scratch.push_back(
            push_node(node_span(binding.node), node::ImportDefaultSpecifier{binding.node}));
        if (at(TokenKind::Comma)) {
          if (!advance_token_plain()) return ParseResult::failed();
          if (at(TokenKind::Star)) {
            ParseResult ns = parse_namespace_import();
            if (!ns.is_ok()) return ns;
            list_scratch.push_back(ns.node);
          } else if (at(TokenKind::LBrace)) {
            // The named list's own run stays behind in extra_data; the
            // declaration gets a new run with the default specifier first.
            NamedImports named = parse_named_imports();
            if (!named.ok) return ParseResult::failed();
            for (NodeId id : list_view(ast.extra_data, named.run)) list_scratch.push_back(id);
          } else {
            return fail_expected(ParserText::ExpectedImportAfterDefault);
          }
        }
      }
      specifiers = move_list_scratch_to_extra_data(mark.mark());
    }
  }

  if (!at(TokenKind::From))
    return fail_expected(ParserText::ExpectedFromAfterImportClause, ParserText::ExpectedFromAfterImportClauseHelp);
  ListRange attributes;
  ParseResult source = parse_from_clause(attributes);
  if (!source.is_ok()) return source;
  uint32_t end = parse_module_terminator();
  if (end == NO_OFFSET) return ParseResult::failed();
  ExtraDataIndex block = node::ImportDeclarationBlock{source.node, attributes, phase}.push(ast.extra_data);
  return ParseResult::ok(
      push_node(Span{start, end}, node::ImportDeclaration{specifiers, type_only != 0, block}));
}

// '*' 'as' Binding
ParseResult Parser::parse_namespace_import() {
  if (!at(TokenKind::Star)) return fail_expected(ParserText::ExpectedNamespaceStar);
  uint32_t start = token.start;
  if (!advance_token_plain()) return ParseResult::failed();
  if (!at(TokenKind::As)) return fail_expected(ParserText::ExpectedNamespaceAs, ParserText::ExpectedNamespaceAsHelp);
  if (!bump_token()) return ParseResult::failed();
  ParseResult binding = parse_binding_identifier();
  if (!binding.is_ok()) return binding;
  return ParseResult::ok(
      push_node(Span{start, node_span(binding.node).end}, node::ImportNamespaceSpecifier{binding.node}));
}

// '{' [ImportSpecifier {',' ImportSpecifier} [',']] '}'
Parser::NamedImports Parser::parse_named_imports() {
  NamedImports out;
  if (!at(TokenKind::LBrace)) {
    fail_expected(ParserText::ExpectedNamedImportsOpen);
    return out;
  }
  if (!bump_token()) return out;
  ScratchMark mark(list_scratch);
  while (!at(TokenKind::RBrace)) {
    if (at(TokenKind::Eof)) {
      fail_expected(ParserText::ExpectedNamedImportsClose);
      return out;
    }
    uint32_t specifier_start = token.start;
    SpecifierName name = parse_specifier_name();
    if (name.outcome == 2) return out;
    Span last_span = node_span(name.last);
    if (node_kind(name.last) == NodeKind::StringLiteral) {
      if (name.outcome == 1)
        push_error(last_span.start, last_span.end, ParserText::ImportLocalNotIdentifier);
      else
        push_error(last_span.start, last_span.end, ParserText::StringImportNeedsAs, ParserText::StringImportNeedsAsHelp);
      return out;
    }
    if (name.name_token.token_word() != IDENTIFIER_WORD) check_identifier_role(name.name_token, IdentifierRole::Binding);
    // The local binding is a node of its own even without 'as'.
    NodeId local =
        push_node(last_span, node::BindingIdentifier{node_get<node::IdentifierName>(name.last).name});
    NodeId imported = name.outcome == 1 ? name.first : name.last;
    list_scratch.push_back(push_node(Span{specifier_start, last_span.end},
                                     node::ImportSpecifier{imported, local, name.type_only != 0}));
    if (at(TokenKind::Comma)) {
      if (!advance_token_plain()) return out;
      continue;
    }
    if (at(TokenKind::RBrace)) break;
    fail_expected(ParserText::ExpectedNamedImportsClose);
    return out;
  }
  if (!bump_token()) return out;
  // By words: ok and run.start are read back as one 8-byte load.
  const ListRange run = move_list_scratch_to_extra_data(mark.mark());
  return record_by_words<NamedImports>(1, run.start, run.end);
}

// ---- Exports --------------------------------------------------------------------

void Parser::push_expected_declaration_after_export() {
  push_expected_but_found(token.start, token.end, ParserText::ExpectedDeclarationAfterExport);
}

void Parser::move_span_start(NodeId node, uint32_t start) {
  Span s = node_span(node);
  ast.nodes.set_span(node, Span{start, s.end});
}

NodeId Parser::build_export_named_declaration(uint32_t start, uint32_t end, NodeId declaration) {
  ExtraDataIndex block = node::ExportNamedDeclarationBlock{}.push(ast.extra_data);
  return push_node(Span{start, end}, node::ExportNamedDeclaration{declaration, NO_NODE, false, block});
}

ParseResult Parser::parse_export_declaration() {
  uint32_t start = token.start;
  // Module syntax is recorded at the keyword, even if the export then fails.
  if (statement_context == StatementContext::ModuleItemList &&
      !(context_flags & ContextFlags::IN_NAMESPACE_OR_ENUM))
    record_module_syntax();
  if (!bump_token()) return ParseResult::failed();

  uint32_t duplicate_start = NO_OFFSET;
  while (at(TokenKind::Export)) {
    push_error(token.start, token.end, ParserText::DuplicateExportModifier);
    if (duplicate_start == NO_OFFSET) duplicate_start = token.start;
    if (!bump_token()) return ParseResult::failed();
  }

  if (is_ts()) {
    ParseResult out;
    uint32_t r = ts_export_form(start, out);
    if (r == 2) return ParseResult::failed();
    if (r == 1) return out;
  }

  ParseResult result;
  switch (token.kind()) {
    case TokenKind::Star:
      return parse_export_all(start, 0);
    case TokenKind::LBrace:
      return parse_export_named_specifiers(start, 0);
    case TokenKind::Default:
      if (!bump_token()) return ParseResult::failed();
      result = parse_export_default(start);
      break;
    default: {
      if (is_ts()) {
        uint32_t ts = is_ts_declaration_start();
        if (ts == 2) return ParseResult::failed();
        if (ts == 1) {
          ParseResult declaration = parse_ts_declaration();
          if (!declaration.is_ok()) return declaration;
          result = parse_export_ts_declaration(start, declaration.node);
          break;
        }
      }
      switch (token.kind()) {
        case TokenKind::At:
          result = parse_export_with_decorators(start, 0, ListRange{});
          break;
        case TokenKind::Function: {
          FunctionResult f = parse_function(FunctionFlags{}, NO_OFFSET);
          if (f.result == FunctionParseResult::Failed) return ParseResult::failed();
          result = ParseResult::ok(build_export_named_declaration(start, node_span(f.node).end, f.node));
          break;
        }
        case TokenKind::Class: {
          ParseResult c = parse_class(ClassFlags{}, NO_OFFSET, ListRange{});
          if (!c.is_ok()) return c;
          result = ParseResult::ok(build_export_named_declaration(start, node_span(c.node).end, c.node));
          break;
        }
        case TokenKind::Var:
        case TokenKind::Let:
        case TokenKind::Const: {
          uint32_t keyword_start = token.start;
          // (A punctuator or a word not starting with 'e' after blanks is no
          // 'enum': no lookahead scan for `export const x`.)
          const uint32_t after = is_ts() && at(TokenKind::Const) ? plain_next_token_byte(token.end) : 0;
          if (is_ts() && at(TokenKind::Const) && (after == 0 || after == (PLAIN_WORD | 'e'))) {
            Token next = peek_token();
            if (next.token_word() == 0) return ParseResult::failed();
            if (next.is(TokenKind::Enum)) {
              if (!bump_token()) return ParseResult::failed();  // 'const'
              ParseResult e = parse_ts_enum_declaration(keyword_start, true, false);
              if (!e.is_ok()) return e;
              result = parse_export_ts_declaration(start, e.node);
              break;
            }
          }
          // After 'export' the word 'let' always starts a declaration.
          uint8_t kind = parse_variable_kind_keyword();
          if (kind == NO_VARIABLE_KIND) return ParseResult::failed();
          ParseResult v = parse_variable_declaration(VariableKind(kind), false, keyword_start);
          if (!v.is_ok()) return v;
          result = ParseResult::ok(build_export_named_declaration(start, node_span(v.node).end, v.node));
          break;
        }
        case TokenKind::Async: {
          // 'async' and 'function' on two lines are no async function
          // declaration (ASI would end the statement after 'async');
          // otherwise no same-line test: the function parser reports a
          // missing 'function'.
          uint32_t async_start = token.start;
          Token next = peek_token();
          if (next.token_word() == 0) return ParseResult::failed();
          if (next.is(TokenKind::Function) && next.line_break_before()) {
            push_expected_declaration_after_export();
            return ParseResult::failed();
          }
          if (!bump_token()) return ParseResult::failed();
          FunctionFlags flags;
          flags.is_async = true;
          FunctionResult f = parse_function(flags, async_start);
          if (f.result == FunctionParseResult::Failed) return ParseResult::failed();
          result = ParseResult::ok(build_export_named_declaration(start, node_span(f.node).end, f.node));
          break;
        }
        default:
          if (is_ts()) {
            ParseResult out;
            uint32_t r = ts_export_import(start, out);
            if (r == 2) return ParseResult::failed();
            if (r == 1) {
              result = out;
              break;
            }
          }
          push_expected_declaration_after_export();
          return ParseResult::failed();
      }
    }
  }
  if (!result.is_ok()) return result;

  // 'export export ...': the declaration is moved to start at the first
  // duplicate, so its span still covers one 'export' keyword.
  if (duplicate_start != NO_OFFSET) {
    NodeKind k = node_kind(result.node);
    if (k == NodeKind::ExportNamedDeclaration) {
      NodeId declaration = node_get<node::ExportNamedDeclaration>(result.node).declaration;
      if (declaration != NO_NODE) move_span_start(declaration, duplicate_start);
    } else if (k == NodeKind::ExportDefaultDeclaration) {
      NodeId declaration = node_get<node::ExportDefaultDeclaration>(result.node).declaration;
      if (!is_expression_node(ast.nodes, declaration)) move_span_start(declaration, duplicate_start);
    }
  }
  return result;
}

// After 'export default'.
ParseResult Parser::parse_export_default(uint32_t start) {
  ParseResult declaration;
  uint32_t end;
  switch (token.kind()) {
    case TokenKind::At: {
      ScratchMark mark(decorator_scratch);
      DecoratorList decorators = parse_decorator_list_at_statement(token.start, mark.mark());
      if (!decorators.ok) return ParseResult::failed();
      ClassFlags flags;
      flags.is_default_export = true;
      declaration = parse_class(flags, decorators.start, decorators.list);
      if (!declaration.is_ok()) return declaration;
      end = node_span(declaration.node).end;
      break;
    }
    case TokenKind::Function: {
      FunctionFlags flags;
      flags.is_default_export = true;
      FunctionResult f = parse_function(flags, NO_OFFSET);
      if (f.result == FunctionParseResult::Failed) return ParseResult::failed();
      declaration = ParseResult::ok(f.node);
      end = node_span(f.node).end;
      break;
    }
    case TokenKind::Class: {
      ClassFlags flags;
      flags.is_default_export = true;
      declaration = parse_class(flags, NO_OFFSET, ListRange{});
      if (!declaration.is_ok()) return declaration;
      end = node_span(declaration.node).end;
      break;
    }
    default: {
      if (at(TokenKind::Async)) {
        Token next = peek_token();
        if (next.token_word() == 0) return ParseResult::failed();
        if (next.is(TokenKind::Function) && !next.line_break_before()) {
          uint32_t async_start = token.start;
          if (!bump_token()) return ParseResult::failed();
          FunctionFlags flags;
          flags.is_async = true;
          flags.is_default_export = true;
          FunctionResult f = parse_function(flags, async_start);
          if (f.result == FunctionParseResult::Failed) return ParseResult::failed();
          declaration = ParseResult::ok(f.node);
          end = node_span(f.node).end;
          break;
        }
      } else if (is_ts()) {
        ParseResult out;
        uint32_t r = ts_export_default_form(out);
        if (r == 2) return ParseResult::failed();
        if (r == 1) {
          declaration = out;
          end = node_span(out.node).end;
          break;
        }
      }
      // No other declaration is recognised: 'export default type;' exports
      // the identifier 'type'.
      declaration = parse_assignment_expression();
      if (!declaration.is_ok()) return declaration;
      end = parse_module_terminator();
      if (end == NO_OFFSET) return ParseResult::failed();
      break;
    }
  }
  return ParseResult::ok(push_node(Span{start, end}, node::ExportDefaultDeclaration{declaration.node}));
}

// '*' ['as' ModuleExportName] 'from' String [Attributes] terminator
ParseResult Parser::parse_export_all(uint32_t start, uint8_t type_only) {
  if (!bump_token()) return ParseResult::failed();
  NodeId exported = NO_NODE;
  if (at(TokenKind::As)) {
    if (!bump_token()) return ParseResult::failed();
    ParseResult name = parse_module_export_name();
    if (!name.is_ok()) return name;
    exported = name.node;
  }
  if (!at(TokenKind::From))
    return fail_expected(ParserText::ExpectedFromAfterExportAll, ParserText::ExpectedFromAfterExportAllHelp);
  ListRange attributes;
  ParseResult source = parse_from_clause(attributes);
  if (!source.is_ok()) return source;
  uint32_t end = parse_module_terminator();
  if (end == NO_OFFSET) return ParseResult::failed();
  ExtraDataIndex block = node::ExportAllDeclarationBlock{attributes}.push(ast.extra_data);
  return ParseResult::ok(
      push_node(Span{start, end}, node::ExportAllDeclaration{exported, source.node, type_only != 0, block}));
}

// '{' [ExportSpecifier {',' ExportSpecifier} [',']] '}' ['from' String [Attributes]] terminator
ParseResult Parser::parse_export_named_specifiers(uint32_t start, uint8_t type_only) {
  if (!at(TokenKind::LBrace)) return fail_expected(ParserText::ExpectedExportSpecifiersOpen);
  if (!advance_token_plain()) return ParseResult::failed();
  export_name_tokens.clear();
  ListRange specifiers;
  {
    ScratchMark mark(list_scratch);
    while (!at(TokenKind::RBrace)) {
      if (at(TokenKind::Eof)) return fail_expected(ParserText::ExpectedExportSpecifiersClose);
      uint32_t specifier_start = token.start;
      SpecifierName name = parse_specifier_name();
      if (name.outcome == 2) return ParseResult::failed();
      // The token of the local name: tested for reserved words when no
      // 'from' follows the list.
      export_name_tokens.push_back(name.local_token.token_word());
      NodeId local = name.outcome == 1 ? name.first : name.last;
      list_scratch.push_back(push_node(Span{specifier_start, node_span(name.last).end},
                                       node::ExportSpecifier{local, name.last, name.type_only != 0}));
      if (at(TokenKind::Comma)) {
        if (!advance_token_plain()) return ParseResult::failed();
        continue;
      }
      if (at(TokenKind::RBrace)) break;
      return fail_expected(ParserText::ExpectedExportSpecifiersClose);
    }
    if (!bump_token()) return ParseResult::failed();
    specifiers = move_list_scratch_to_extra_data(mark.mark());
  }

  NodeId source = NO_NODE;
  ListRange attributes;
  if (at(TokenKind::From)) {
    ParseResult s = parse_from_clause(attributes);
    if (!s.is_ok()) return s;
    source = s.node;
  } else {
    // Without 'from' each local name must be a binding of this module.
    std::span<const NodeId> ids = list_view(ast.extra_data, specifiers);
    for (size_t i = 0; i < ids.size(); ++i) {
      NodeId local = node_get<node::ExportSpecifier>(ids[i]).local;
      Span s = node_span(local);
      uint8_t cls = uint8_t(export_name_tokens[i] >> 16);
      if (node_kind(local) == NodeKind::StringLiteral)
        push_error(s.start, s.end, ParserText::ExportStringWithoutFrom, ParserText::ExportStringWithoutFromHelp);
      else if (cls & (TokenClass::Reserved | TokenClass::StrictReserved))
        push_error(s.start, s.end, ParserText::ExportReservedWithoutFrom);
    }
  }
  uint32_t end = parse_module_terminator();
  if (end == NO_OFFSET) return ParseResult::failed();
  ExtraDataIndex block = node::ExportNamedDeclarationBlock{specifiers, attributes}.push(ast.extra_data);
  return ParseResult::ok(
      push_node(Span{start, end}, node::ExportNamedDeclaration{NO_NODE, source, type_only != 0, block}));
}

// An exported TypeScript declaration; type_only follows the declaration.
ParseResult Parser::parse_export_ts_declaration(uint32_t start, NodeId declaration) {
  Span s = node_span(declaration);
  if (statement_category(ast.nodes, declaration) != StatementCategory::Declaration) {
    push_error(s.start, s.end, ParserText::ExpectedTsDeclarationAfterExport);
    return ParseResult::failed();
  }
  uint8_t type_only = 0;
  switch (node_kind(declaration)) {
    case NodeKind::TsTypeAliasDeclaration:
    case NodeKind::TsInterfaceDeclaration:
      type_only = 1;
      break;
    case NodeKind::VariableDeclaration:
      type_only = node_get<node::VariableDeclaration>(declaration).declare;
      break;
    case NodeKind::TsEnumDeclaration:
      type_only = node_get<node::TsEnumDeclaration>(declaration).declare;
      break;
    case NodeKind::TsModuleDeclaration:
      type_only = node_get<node::TsModuleDeclaration>(declaration).declare;
      break;
    case NodeKind::TsGlobalDeclaration:
      type_only = node_get<node::TsGlobalDeclaration>(declaration).declare;
      break;
    case NodeKind::Class:
      type_only = node_get<node::Class>(declaration).declare;
      break;
    case NodeKind::TsFunction:
      type_only = node_get<node::TsFunction>(declaration).declare;
      break;
    default:
      break;
  }
  ExtraDataIndex block = node::ExportNamedDeclarationBlock{}.push(ast.extra_data);
  return ParseResult::ok(
      push_node(Span{start, s.end}, node::ExportNamedDeclaration{declaration, NO_NODE, type_only != 0, block}));
}

// Decorators written after 'export' (and after 'export default'), joined
// with those written before 'export' into one run.
ParseResult Parser::parse_export_with_decorators(uint32_t start, uint8_t is_default, ListRange before) {
  ListRange collected = before;
  bool have_collected = !before.empty();
  uint32_t class_start = NO_OFFSET;  // NO_OFFSET: the class's own first token
  // Once 'default' was met after decorators the class starts at its own
  // first token, whatever decorators follow.
  bool default_after_decorators = false;
  while (at(TokenKind::At)) {
    ScratchMark mark(decorator_scratch);
    uint32_t list_start = token.start;
    DecoratorList list = parse_decorator_list_at_statement(list_start, mark.mark());
    if (!list.ok) return ParseResult::failed();
    if (!before.empty())
      push_error(list_start, lexer.prev_token_end, ParserText::DecoratorsBeforeAndAfterExport);
    if (!have_collected) {
      collected = list.list;
      have_collected = true;
    } else {
      decorator_scratch.resize(mark.mark());
      for (NodeId id : list_view(ast.extra_data, collected)) decorator_scratch.push_back(id);
      for (NodeId id : list_view(ast.extra_data, list.list)) decorator_scratch.push_back(id);
      collected = move_scratch_to_extra_data(decorator_scratch, mark.mark());
    }
    if (!default_after_decorators) class_start = list_start;
    if (!is_default && at(TokenKind::Default)) {
      uint32_t default_end = token.end;
      if (!bump_token()) return ParseResult::failed();
      push_error(list_start, default_end, ParserText::DecoratorsBeforeDefault);
      is_default = 1;
      default_after_decorators = true;
      class_start = NO_OFFSET;
    }
  }
  ClassFlags flags;
  flags.is_default_export = is_default != 0;
  ParseResult c = parse_class(flags, class_start, collected);
  if (!c.is_ok()) return c;
  uint32_t end = node_span(c.node).end;
  if (is_default) return ParseResult::ok(push_node(Span{start, end}, node::ExportDefaultDeclaration{c.node}));
  return ParseResult::ok(build_export_named_declaration(start, end, c.node));
}

uint32_t Parser::peek_class_on_same_line() {
  Token next = peek_token();
  if (next.token_word() == 0) return 2;
  return next.token_word() == token_word_of(TokenKind::Class) && !next.line_break_before() ? 1 : 0;
}

uint32_t Parser::peek_import_on_same_line() {
  Token next = peek_token();
  if (next.token_word() == 0) return 2;
  return next.token_word() == token_word_of(TokenKind::Import) && !next.line_break_before() ? 1 : 0;
}

// ---- TypeScript forms of imports and exports ------------------------------------------

// 'import type ...': 'type' is a modifier when '*', '{' or a name other than
// 'from' follows, or 'from' and then 'from' or '='.
uint32_t Parser::ts_import_type_modifier() {
  LexerLookahead la = lookahead();
  Token next = scan_lookahead_token(la);
  if (next.word == 0) return 2;
  if (next.is(TokenKind::Star) || next.is(TokenKind::LBrace)) return 1;
  if (!next.is_identifier_name()) return 0;
  if (!next.is(TokenKind::From)) return 1;
  Token second = scan_lookahead_token(la);
  return second.is(TokenKind::From) || second.is(TokenKind::Eq) ? 1 : 0;
}

uint32_t Parser::ts_import_equals(uint32_t start, uint8_t type_only, ParseResult& out) {
  Token next = peek_token();
  if (next.word == 0) return 2;
  if (!next.is(TokenKind::Eq)) return 0;
  out = parse_import_equals_declaration(start, type_only);
  return out.is_ok() ? 1 : 2;
}

// 'export as namespace N', 'export type *', 'export type { ... }', 'export = e'.
uint32_t Parser::ts_export_form(uint32_t start, ParseResult& out) {
  switch (token.kind()) {
    case TokenKind::As: {
      if (!bump_token()) return 2;
      if (!at(TokenKind::Namespace)) {
        fail_expected(ParserText::ExpectedNamespaceAfterExportAs);
        return 2;
      }
      if (!bump_token()) return 2;
      ParseResult name = parse_ts_reduced_checked_name(false);
      if (!name.is_ok()) return 2;
      uint32_t end = parse_statement_terminator();
      if (end == NO_OFFSET) return 2;
      out = ParseResult::ok(push_node(Span{start, end}, node::TsNamespaceExportDeclaration{name.node}));
      return 1;
    }
    case TokenKind::Type: {
      Token next = peek_token();
      if (next.word == 0) return 2;
      if (!next.is(TokenKind::Star) && !next.is(TokenKind::LBrace)) return 0;
      if (!bump_token()) return 2;
      out = next.is(TokenKind::Star) ? parse_export_all(start, 1) : parse_export_named_specifiers(start, 1);
      return out.is_ok() ? 1 : 2;
    }
    case TokenKind::Eq: {
      if (!bump_token()) return 2;
      ParseResult e = parse_assignment_expression();
      if (!e.is_ok()) return 2;
      uint32_t end = parse_statement_terminator();
      if (end == NO_OFFSET) return 2;
      out = ParseResult::ok(push_node(Span{start, end}, node::TsExportAssignment{e.node}));
      return 1;
    }
    default:
      return 0;
  }
}

// 'export import x = ...', also after 'static', 'public' or 'private'.
uint32_t Parser::ts_export_import(uint32_t start, ParseResult& out) {
  uint32_t declaration_start = token.start;
  if (at(TokenKind::Static) || at(TokenKind::Public) || at(TokenKind::Private)) {
    uint32_t m = peek_import_on_same_line();
    if (m != 1) return m;
    if (!bump_token()) return 2;
  } else if (!at(TokenKind::Import)) {
    return 0;
  }
  if (!bump_token()) return 2;  // 'import'
  ParseResult d = parse_import_declaration(declaration_start);
  if (!d.is_ok()) return 2;
  if (node_kind(d.node) == NodeKind::TsImportEqualsDeclaration) {
    out = ParseResult::ok(build_export_named_declaration(start, node_span(d.node).end, d.node));
    return 1;
  }
  Span s = node_span(d.node);
  push_error(s.start, s.end, ParserText::ExpectedImportEqualsAfterExport);
  move_span_start(d.node, start);
  out = d;
  return 1;
}

// 'export default interface ...' and 'export default abstract class ...'.
uint32_t Parser::ts_export_default_form(ParseResult& out) {
  if (at(TokenKind::Interface)) {
    out = parse_ts_interface_declaration(token.start, false);
    return out.is_ok() ? 1 : 2;
  }
  if (!at(TokenKind::Abstract)) return 0;
  uint32_t m = peek_class_on_same_line();
  if (m != 1) return m;
  uint32_t abstract_start = token.start;
  if (!bump_token()) return 2;
  ClassFlags flags;
  flags.is_default_export = true;
  flags.abstract = true;
  out = parse_class(flags, abstract_start, ListRange{});
  return out.is_ok() ? 1 : 2;
}

}  // namespace ecma
