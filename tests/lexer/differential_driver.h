// A stand-in for the parser's side of lexing, shared by the differential
// test and the lexer benchmark: it continues a template after the '}' that
// closes a substitution and re-scans '/' as a regular expression where the
// previous token cannot end an expression (a guess, good enough for real
// files), so whole files lex to their end without a parser.
#pragma once

#include <vector>

#include "ecma_parser/lexer/lexer.h"

namespace ecma::lexdrive {

inline bool ends_expression(const Token& t) {
  if (t.is_identifier_like() || t.is_numeric()) return true;
  switch (t.kind()) {
    case TokenKind::Identifier:
    case TokenKind::RParen:
    case TokenKind::RBracket:
    case TokenKind::RBrace:
    case TokenKind::This:
    case TokenKind::Super:
    case TokenKind::True:
    case TokenKind::False:
    case TokenKind::Null:
    case TokenKind::StringLiteral:
    case TokenKind::RegExpLiteral:
    case TokenKind::NoSubstitutionTemplate:
    case TokenKind::TemplateTail:
    case TokenKind::PlusPlus:
    case TokenKind::MinusMinus:
      return true;
    default:
      return false;
  }
}

// Body and flags of a regular expression whose '/' token is `tok`; false
// when it is not closed on its line.
inline bool rescan_regex(Lexer& lx, Token& tok) {
  const uint8_t* s = lx.source;
  uint32_t i = tok.start + 1;
  bool in_class = false;
  for (;;) {
    if (i >= lx.len) return false;
    uint8_t c = s[i];
    if (c == '\n' || c == '\r') return false;
    if (c == '\\') {
      i += 2;
      continue;
    }
    if (c == '[') in_class = true;
    if (c == ']') in_class = false;
    if (c == '/' && !in_class) break;
    ++i;
  }
  lx.pos = i + 1;
  IdentifierRest rest = scan_identifier_rest(lx, false);
  if (rest.error != LEX_OK) return false;
  tok = Token::make(TokenKind::RegExpLiteral, tok.start, lx.pos, tok.flags());
  lx.prev_token_word = tok.token_word();
  return true;
}

struct DriveResult {
  LexError error = LEX_OK;  // the lexer error that stopped the scan
  uint32_t error_pos = 0;
  bool regex_unterminated = false;  // the driver's own re-scan failed
  bool reached_eof = false;
};

// Scans from the lexer's current state until end of input or the first
// error, calling on_token(const Token&) for every token. `braces` is scratch
// (kept by the caller so repeated runs allocate nothing). With `fast_hits`,
// counts the tokens the fast path produced.
template <class OnToken>
DriveResult drive(Lexer& lx, Token& tok, std::vector<bool>& braces, OnToken&& on_token,
                  uint64_t* fast_hits = nullptr) {
  DriveResult r;
  braces.clear();
  bool have_prev = false;
  Token prev{};
  for (;;) {
    // Like the parser: the end of the token consumed last is stored before
    // every advance, so trailing comments get real anchors.
    lx.prev_token_end = tok.end;
    LexError e;
    if (fast_hits) {
      bool fast = next_token_fast(lx, tok);
      *fast_hits += fast;
      e = fast ? LEX_OK : next_token(lx, tok);
    } else {
      e = lex_next(lx, tok);
    }
    if (e == LEX_OK && tok.is(TokenKind::RBrace) && !braces.empty()) {
      bool substitution = braces.back();
      braces.pop_back();
      if (substitution) e = continue_template(lx, tok);
    }
    if (e != LEX_OK) {
      r.error = e;
      r.error_pos = lx.pos;
      return r;
    }
    if ((tok.is(TokenKind::Slash) || tok.is(TokenKind::SlashEq)) &&
        (!have_prev || !ends_expression(prev))) {
      if (!rescan_regex(lx, tok)) {
        r.regex_unterminated = true;
        r.error_pos = tok.start;
        return r;
      }
    }
    if (tok.is(TokenKind::LBrace)) braces.push_back(false);
    if (tok.is(TokenKind::TemplateHead) || tok.is(TokenKind::TemplateMiddle)) braces.push_back(true);
    on_token(tok);
    // Field by field: a whole copy just after the scanner's field stores
    // would wait for them to reach the cache (see token_by_fields).
    prev = token_by_fields(tok);
    have_prev = true;
    if (tok.is(TokenKind::Eof)) {
      r.reached_eof = true;
      return r;
    }
  }
}

}  // namespace ecma::lexdrive
