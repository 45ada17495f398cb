// TypeScript declaration statements: the declaration-start test, the
// 'declare' / 'abstract' / 'const enum' prefixes and their dispatch, type
// aliases, 'global' blocks and import-equals declarations.
//
// The contextual words that begin a declaration ('type', 'namespace',
// 'declare', ...) are ordinary identifiers unless the tokens after them say
// otherwise, so the dispatcher asks is_ts_declaration_start first: a switch
// on the kind rejects every other statement without scanning, and the rest
// is decided by at most two tokens of lookahead on a lexer snapshot. The
// prefix parser only ORs AMBIENT_CONTEXT in for a 'declare' declaration
// (through a saved byte), so nested ambient contexts stay ambient and every
// way out restores the bit.
#include <cstring>
#include <string_view>

#include "ecma_parser/parser/parser.h"

namespace ecma {

namespace {

// Identifiers, contextual keywords and the strict-mode reserved words, but
// not the reserved words proper.
bool is_declaration_name(const Token& t) { return t.is_identifier_name() && !t.is_reserved(); }

// `declare var`, `declare function`, `declare const`, `declare class`,
// `declare let`: one of these words after blanks on the same line and then a
// space, read from the bytes (a declaration file's commonest statements).
bool binding_keyword_follows(const uint8_t* src, uint32_t len, uint32_t end) {
  // Only blanks are skipped, so a line break or a comment after `declare` ends in false. False
  // here means "not settled by the bytes": is_ts_declaration_start then decides with a real token
  // scan.
  uint32_t i = end;
  while (i < len && (src[i] == ' ' || src[i] == '\t')) ++i;
  // The strict `>` keeps the byte after the word inside the buffer. The subtraction is unsigned
  // and relies on i < len, which the check below establishes before the lambda is first called.
  // For `declare var x` with end = 7, i is 8, "var" covers bytes 8 to 10 and the space is read at
  // byte 11.
  auto word = [&](std::string_view w) {
    return len - i > w.size() && std::memcmp(src + i, w.data(), w.size()) == 0 && src[i + w.size()] == ' ';
  };
  // With i == end no blank follows the word, so whatever comes next is left to the token scan.
  if (i == end || i >= len) return false;
  switch (src[i]) {
    case 'v': return word("var");
    case 'f': return word("function");
    // This also accepts `declare const enum E`; parse_ts_declaration tells the enum from a
    // variable later.
    case 'c': return word("const") || word("class");
    case 'l': return word("let");
    default: return false;
  }
}

}  // namespace

// Returns 1 when the current token begins a TypeScript declaration, 0 when it does not, and 2 when
// a lookahead scan failed (a token whose word is 0). A caller has to tell 2 from 1, since both are
// nonzero. A bare `const enum` gets 0 here, because `const` is not among the words the first
// switch lets through.
uint32_t Parser::is_ts_declaration_start() {
  if (!is_ts()) return 0;
  switch (token.kind()) {
    case TokenKind::Declare:
    case TokenKind::Abstract:
    case TokenKind::Type:
    case TokenKind::Interface:
    case TokenKind::Enum:
    case TokenKind::Namespace:
    case TokenKind::Module:
    case TokenKind::Global:
      break;
    default:
      return 0;
  }
  if (at(TokenKind::Declare)) {
    if (binding_keyword_follows(source(), source_len(), token.end)) return 1;
  } else if (!at(TokenKind::Abstract)) {
    // `interface Foo`, `type Bar`, `global {`: a word on the same line that
    // starts with a capital, '_' or '$' is no reserved word, so the bytes
    // answer without a lookahead scan.
    const uint32_t b = plain_next_token_byte(token.end);
    const uint32_t first = b & 0xFF;
    // A lowercase first letter proves nothing, because the word could be a reserved one such as
    // `in`. So `type Foo` returns 1 here, while `type foo` and `type = 5` go on to the scan, which
    // accepts the first and rejects the second. For `global` the value must equal '{' exactly.
    if (at(TokenKind::Global) ? b == '{' : (b & PLAIN_WORD) && !(first >= 'a' && first <= 'z')) return 1;
  }
  LexerLookahead la = lookahead();
  Token word = token_fields();
  bool after_declare = false;
  if (word.is(TokenKind::Declare)) {
    // After `declare` the word under test becomes the following one, so `declare type Foo` is
    // judged by the same cases as `type Foo`. A line break directly after `declare` leaves it an
    // ordinary identifier.
    word = scan_lookahead_token(la);
    if (word.word == 0) return 2;
    if (word.line_break_before()) return 0;
    after_declare = true;
  }
  // The next token on the same line (`same_line`) or on any line.
  auto next = [&](bool same_line, auto&& test) -> uint32_t {
    // Each call scans one token further in the same lookahead, so calling `next` twice tests two
    // successive tokens.
    Token n = scan_lookahead_token(la);
    if (n.word == 0) return 2;
    if (same_line && n.line_break_before()) return 0;
    return test(n) ? 1 : 0;
  };
  switch (word.kind()) {
    case TokenKind::Abstract:
      // `abstract` counts only with `class` on the same line; otherwise it stays an identifier.
      return next(true, [](const Token& n) { return n.is(TokenKind::Class); });
    case TokenKind::Type:
    case TokenKind::Namespace:
    case TokenKind::Interface:
      return next(true, is_declaration_name);
    case TokenKind::Module:
      return next(true, [](const Token& n) { return is_declaration_name(n) || n.is(TokenKind::StringLiteral); });
    case TokenKind::Global:
      return next(false, [](const Token& n) { return n.is(TokenKind::LBrace); });
    case TokenKind::Enum:
      // `enum` is a reserved word and can never be an identifier expression, so a line break
      // before the name changes nothing.
      return next(false, is_declaration_name);
    case TokenKind::Function:
    case TokenKind::Var:
    case TokenKind::Const:
    case TokenKind::Class:
    case TokenKind::Let:
      // The first switch turns these kinds away as a statement's first token, so they arrive here
      // only behind `declare`, and no further token is needed.
      return after_declare ? 1 : 0;
    case TokenKind::Async:
    case TokenKind::Import: {
      if (!after_declare) return 0;
      bool is_async = word.is(TokenKind::Async);
      // Two tokens must match in turn: `function` and a name for `declare async function f`, or a
      // name and `=` for `declare import a = b.c`. A first result of 0 or 2 is handed back as it
      // is, so a failed scan is not mistaken for a mismatch.
      uint32_t first = next(true, [&](const Token& n) {
        return is_async ? n.is(TokenKind::Function) : is_declaration_name(n);
      });
      if (first != 1) return first;
      return next(true, [&](const Token& n) { return is_async ? is_declaration_name(n) : n.is(TokenKind::Eq); });
    }
    default:
      return 0;
  }
}

ParseResult Parser::parse_ts_declaration() {
  // Taken before any prefix is consumed, so the node's span includes `declare`, `abstract` or
  // `const`.
  uint32_t start = token.start;
  bool declare = false, abstract = false, is_const = false;
  if (at(TokenKind::Declare)) {
    if (!bump_token()) return ParseResult::failed();
    declare = true;
  }
  if (at(TokenKind::Abstract)) {
    if (!bump_token()) return ParseResult::failed();
    abstract = true;
  }
  if (at(TokenKind::Const)) {
    // `const` is consumed only when `enum` follows. Otherwise it stays the current token, and the
    // switch below treats it as a variable declaration.
    Token next = peek_token();
    if (next.word == 0) return ParseResult::failed();
    if (next.is(TokenKind::Enum)) {
      if (!bump_token()) return ParseResult::failed();
      is_const = true;
    }
  }
  SavedValue<uint8_t> ambient(context_flags,
                              uint8_t(context_flags | (declare ? ContextFlags::AMBIENT_CONTEXT : 0)));
  switch (token.kind()) {
    case TokenKind::Function:
    case TokenKind::Async: {
      FunctionFlags flags;
      flags.declare = declare;
      // `async` is consumed here so that parse_function starts at the `function` keyword in both
      // cases.
      if (at(TokenKind::Async)) {
        if (!bump_token()) return ParseResult::failed();
        flags.is_async = true;
      }
      FunctionResult f = parse_function(flags, start);
      if (f.result == FunctionParseResult::Failed) return ParseResult::failed();
      return ParseResult::ok(f.node);
    }
    case TokenKind::Var:
    case TokenKind::Let:
    case TokenKind::Const: {
      // The kind has to be read before the bump, which replaces the current token.
      VariableKind kind = at(TokenKind::Var) ? VariableKind::Var
                          : at(TokenKind::Let) ? VariableKind::Let
                                               : VariableKind::Const;
      if (!bump_token()) return ParseResult::failed();
      return parse_variable_declaration(kind, declare, start);
    }
    case TokenKind::Class: {
      ClassFlags flags;
      flags.declare = declare;
      flags.abstract = abstract;
      return parse_class(flags, start, ListRange{});
    }
    case TokenKind::Enum: return parse_ts_enum_declaration(start, is_const, declare);
    case TokenKind::Import:
      // `import` is consumed here because parse_import_equals_declaration starts at the name. The
      // 0 marks the import as not type-only.
      if (!bump_token()) return ParseResult::failed();
      return parse_import_equals_declaration(start, 0);
    case TokenKind::Namespace:
    // Both keywords share one parser. The keyword is still the current token, and the flag records
    // which of the two it was.
    case TokenKind::Module: return parse_ts_module_declaration(start, at(TokenKind::Module), declare);
    case TokenKind::Interface: return parse_ts_interface_declaration(start, declare);
    case TokenKind::Type: return parse_ts_type_alias_declaration(start, declare);
    case TokenKind::Global: return parse_ts_global_declaration(start, declare);
    default: return ParseResult::failed();  // the lookahead never lets this happen
  }
}

// Consumes the keyword, the name and optional type parameters. Callers must test `ok` before using
// the rest: when the type parameters fail, the name is filled in although ok is 0. A successful
// head without type parameters carries NO_NODE for them.
Parser::TsDeclarationHead Parser::parse_ts_declaration_head() {
  const TsDeclarationHead failed = TsDeclarationHead::make(0, NO_NODE, NO_NODE);
  if (!bump_token()) return failed;  // the keyword
  ParseResult name = parse_binding_identifier();
  if (!name.is_ok()) return failed;
  NodeId type_parameters = NO_NODE;
  // The lexer delivers `<<` as a single token, so it is checked for as well and goes to the type
  // parameter parser instead of passing for a head without parameters.
  if (at(TokenKind::Lt) || at(TokenKind::LtLt)) {
    ParseResult tp = parse_ts_declaration_type_parameters();
    if (!tp.is_ok()) return TsDeclarationHead::make(0, name.node, NO_NODE);
    type_parameters = tp.node;
  }
  return TsDeclarationHead::make(1, name.node, type_parameters);
}

Parser::MemberListResult Parser::parse_ts_braced_members(bool type_level) {
  // The mark is taken before any member is pushed, so entries below it belong to enclosing lists
  // still being collected.
  ScratchMark mark(list_scratch);
  return parse_ts_type_members(type_level, mark.mark());
}

// ['declare'] 'type' Name [TypeParameters] '=' Type terminator
ParseResult Parser::parse_ts_type_alias_declaration(uint32_t start, bool declare) {
  TsDeclarationHead head = parse_ts_declaration_head();
  if (!head.ok) return ParseResult::failed();
  if (!at(TokenKind::Eq)) return fail_expected(ParserText::ExpectedTypeAliasEquals, ParserText::ExpectedTypeAliasEqualsHelp);
  if (!advance_token_plain()) return ParseResult::failed();

  NodeId type = NO_NODE;
  // `intrinsic` is the keyword only when written without escapes and not followed by a dot; `type
  // A = intrinsic.B` names a type and takes the ordinary path below. `type` remaining NO_NODE is
  // what selects that path.
  if (at(TokenKind::Intrinsic) && !token.has_escape()) {
    Token next = peek_token();
    if (next.word == 0) return ParseResult::failed();
    if (!next.is(TokenKind::Dot)) {
      Token word = token_fields();
      if (!bump_token()) return ParseResult::failed();
      type = push_node(Span{word.start, word.end}, node::TsIntrinsicKeyword{});
      // `type A = intrinsic;` is complete here. In `type A = intrinsic | B` the type goes on along
      // the same line, so the recovery gets the word and its node, and its result replaces the
      // keyword as the alias's type.
      if (!at(TokenKind::Semicolon) && !at(TokenKind::Eof) && !at(TokenKind::RBrace) && !token.line_break_before()) {
        // The keyword node stays in the store unreferenced.
        ParseResult r = recover_ts_intrinsic_type(word, type);
        if (!r.is_ok()) return r;
        type = r.node;
      }
    }
  }
  if (type == NO_NODE) {
    ParseResult t = parse_ts_nested_type();
    if (!t.is_ok()) return t;
    type = t.node;
  }
  uint32_t end = parse_statement_terminator();
  if (end == NO_OFFSET) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{start, end}, node::TsTypeAliasDeclaration{.name = head.name,
                                                                                  .type_parameters = head.type_parameters,
                                                                                  .type = type,
                                                                                  .declare = declare}));
}

// ['declare'] 'global' ModuleBlock
ParseResult Parser::parse_ts_global_declaration(uint32_t start, bool declare) {
  // Copied before the bump, since the name node needs this token's span and text afterwards.
  Token word = token_fields();
  if (!bump_token()) return ParseResult::failed();
  NodeId name = push_node(Span{word.start, word.end}, node::IdentifierName{identifier_string_ref(word)});
  ParseResult block = parse_ts_module_block();
  if (!block.is_ok()) return block;
  // The declaration ends with its block; no statement terminator is read.
  return ParseResult::ok(push_node(Span{start, node_span(block.node).end},
                                   node::TsGlobalDeclaration{.name = name, .body = block.node, .declare = declare}));
}

// Reads one part of a dotted name: an IdentifierReference for the leftmost part, an IdentifierName
// for those after a dot. A plain identifier skips the role check. Other words go through it but
// still yield a node, so only a token that is no word at all fails.
ParseResult Parser::parse_ts_reduced_checked_name(bool reference) {
  const Token t = token_fields();
  if (t.token_word() != IDENTIFIER_WORD) {
    check_identifier_role(t, IdentifierRole::ReservedCheckOnly);
    if (!t.is_identifier_name()) return ParseResult::failed();
  }
  if (!advance_token_plain()) return ParseResult::failed();
  StringRef name = identifier_string_ref(t);
  return ParseResult::ok(reference ? push_node(Span{t.start, t.end}, node::IdentifierReference{name})
                                   : push_node(Span{t.start, t.end}, node::IdentifierName{name}));
}

// Name '=' ('require' '(' String ')' | Identifier {'.' IdentifierName}) terminator
ParseResult Parser::parse_import_equals_declaration(uint32_t start, uint8_t type_only) {
  // The current token must already be the name; `start` lies further back, at the beginning of the
  // statement.
  ParseResult name = parse_binding_identifier();
  if (!name.is_ok()) return name;
  if (!at(TokenKind::Eq))
    return fail_expected(ParserText::ExpectedImportEqualsEquals, ParserText::ExpectedImportEqualsEqualsHelp);
  if (!advance_token_plain()) return ParseResult::failed();

  NodeId reference = NO_NODE;
  if (at(TokenKind::Require)) {
    // `require` is special only before `(`. In `import a = require.b` it is an ordinary first
    // name, so nothing is consumed until the peek has decided.
    Token next = peek_token();
    if (next.word == 0) return ParseResult::failed();
    if (next.is(TokenKind::LParen)) {
      uint32_t require_start = token.start;
      if (!bump_token()) return ParseResult::failed();
      if (!at(TokenKind::LParen)) return fail_expected(ParserText::ExpectedRequireOpen, ParserText::ExpectedRequireOpenHelp);
      if (!advance_token_plain()) return ParseResult::failed();
      ParseResult s = parse_string_literal();
      if (!s.is_ok()) return s;
      if (!at(TokenKind::RParen)) return fail_expected(ParserText::ExpectedRequireClose);
      if (!advance_token_plain()) return ParseResult::failed();
      // The `)` has just been consumed, so prev_token_end is its end and the span covers
      // `require("x")` as a whole.
      reference = push_node(Span{require_start, lexer.prev_token_end}, node::TsExternalModuleReference{s.node});
    }
  }
  if (reference == NO_NODE) {
    uint32_t first_start = token.start;
    ParseResult first = parse_ts_reduced_checked_name(true);
    if (!first.is_ok()) return first;
    reference = first.node;
    while (at(TokenKind::Dot)) {
      if (!advance_token_plain()) return ParseResult::failed();
      ParseResult part = parse_ts_reduced_checked_name(false);
      if (!part.is_ok()) return part;
      // The name nests to the left, and every level starts at the first part: `a.b.c` becomes a.b
      // first, and that node is then the left side of the one ending in c.
      reference = push_node(Span{first_start, lexer.prev_token_end},
                            node::TsQualifiedName{.left = reference, .right = part.node});
    }
  }
  uint32_t end = parse_statement_terminator();
  if (end == NO_OFFSET) return ParseResult::failed();
  return ParseResult::ok(push_node(
      Span{start, end},
      node::TsImportEqualsDeclaration{.id = name.node, .module_reference = reference, .type_only = type_only != 0}));
}

}  // namespace ecma
