// Tokens: the 16-byte record the lexer hands the parser, and the token kinds.
//
// Everything the parser asks of a token (which kind, how tightly it binds as
// an operator, may it stand as an identifier, is it reserved, did a line break
// precede it) is a bit test or a byte compare on one 64-bit word, so no table
// is consulted after scanning. The low 32 bits of the word are a pure function
// of the kind, taken whole from token.def; the high bits hold the flags of the
// occurrence. The kinds, their words and spellings are generated from
// token.def and checked against each other at compile time.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace ecma {

enum class TokenKind : uint8_t {
#define TOKEN(name, kind, spelling, word, power, marks, classes) name = kind,
#include "ecma_parser/lexer/token.def"
#undef TOKEN
};

inline constexpr uint32_t TOKEN_KIND_COUNT = 0
#define TOKEN(name, kind, spelling, word, power, marks, classes) +1
#include "ecma_parser/lexer/token.def"
#undef TOKEN
    ;
static_assert(TOKEN_KIND_COUNT == 159, "kinds run from 0x01 to 0x9F");

// Bits 8-15 of the token word.
struct OperatorInfo {
  static constexpr uint8_t PowerMask = 0x1F;  // binding_power; 0 = not infix/postfix
  static constexpr uint8_t Numeric = 0x20;    // the five numeric literal kinds
  static constexpr uint8_t Binary = 0x40;     // binary operators, `in`, `instanceof`
  static constexpr uint8_t Logical = 0x80;    // && || ??
};

// Bits 16-23 of the token word.
struct TokenClass {
  static constexpr uint8_t PrefixUnary = 0x01;
  static constexpr uint8_t AssignOp = 0x02;
  static constexpr uint8_t IdentifierName = 0x04;
  static constexpr uint8_t Reserved = 0x08;
  static constexpr uint8_t StrictReserved = 0x10;
  static constexpr uint8_t Keyword = 0x20;
  static constexpr uint8_t TrailingCommentTarget = 0x40;
  static constexpr uint8_t IdentifierLike = 0x80;
};

// Bits 32-34 of the token word; the lexer gathers them in `scan_flags`.
struct TokenFlags {
  static constexpr uint8_t LineBreakBefore = 0x01;
  static constexpr uint8_t InvalidEscape = 0x02;
  static constexpr uint8_t HasEscape = 0x04;
};

// `prev_token_word` before the first token: the bare kind byte of
// TemplateMiddle, which no real token word equals.
inline constexpr uint32_t NO_PREVIOUS_TOKEN = 10;

namespace token_bits {
// Short names the rows of token.def are written with.
inline constexpr uint8_t NUM = OperatorInfo::Numeric, BIN = OperatorInfo::Binary,
                         LOG = OperatorInfo::Logical;
inline constexpr uint8_t PU = TokenClass::PrefixUnary, AO = TokenClass::AssignOp,
                         IN = TokenClass::IdentifierName, RS = TokenClass::Reserved,
                         SR = TokenClass::StrictReserved, KW = TokenClass::Keyword,
                         TC = TokenClass::TrailingCommentTarget, IL = TokenClass::IdentifierLike;

struct KindInfo {
  uint32_t word;
  const char* spelling;
};

// Indexed by kind byte; entry 0 (never a kind) and entries past 0x9F are zero.
inline constexpr auto KIND_INFO = [] {
  struct Table {
    KindInfo v[256];
  } t{};
#define TOKEN(name, kind, spelling, word, power, marks, classes) \
  t.v[kind] = KindInfo{uint32_t(word), spelling};
#include "ecma_parser/lexer/token.def"
#undef TOKEN
  return t;
}();

constexpr bool rows_are_consistent() {
  uint32_t index = 1;
#define TOKEN(name, kind, spelling, word, power, marks, classes)                         \
  if (uint32_t(kind) != index++) return false;                                           \
  if ((power) > OperatorInfo::PowerMask || ((marks) & OperatorInfo::PowerMask)) return false; \
  if ((uint32_t(kind) | (uint32_t((power) | (marks)) << 8) | (uint32_t(classes) << 16)) != \
      uint32_t(word))                                                                    \
    return false;
#include "ecma_parser/lexer/token.def"
#undef TOKEN
  return true;
}
static_assert(rows_are_consistent(),
              "token.def: kinds must run 1, 2, ... and each word must equal kind | info << 8 | class << 16");

constexpr bool is_keyword_spelling(const char* s) {
  if (!s || !*s) return false;
  for (; *s; ++s)
    if (*s < 'a' || *s > 'z') return false;
  return true;
}
constexpr uint32_t keyword_count() {
  uint32_t n = 0;
  for (uint32_t k = 1; k <= 0x9F; ++k) n += is_keyword_spelling(KIND_INFO.v[k].spelling);
  return n;
}
static_assert(keyword_count() == 85, "token.def must hold exactly the 85 keywords");
}  // namespace token_bits

// The fixed token word of a kind.
constexpr uint32_t token_word_of(TokenKind kind) {
  return token_bits::KIND_INFO.v[static_cast<uint8_t>(kind)].word;
}

// Fixed spelling of the kind whose word (or kind byte) this is, for messages;
// nullptr for the kinds whose text is their source text (literals, names,
// templates, JSX text, end of input).
constexpr const char* token_text(uint32_t word) {
  return token_bits::KIND_INFO.v[word & 0xFF].spelling;
}

// True for the kinds whose spelling is a word: the keyword table's members.
constexpr bool is_keyword_kind(TokenKind kind) {
  return token_bits::is_keyword_spelling(token_bits::KIND_INFO.v[static_cast<uint8_t>(kind)].spelling);
}

// Enumerator name ("LBrace"), for tests and debugging output.
const char* token_kind_name(TokenKind kind);

inline constexpr uint32_t EOF_WORD = token_word_of(TokenKind::Eof);
inline constexpr uint32_t IDENTIFIER_WORD = token_word_of(TokenKind::Identifier);
static_assert(EOF_WORD == 0x9F && IDENTIFIER_WORD == 0xC4007D);
static_assert(token_word_of(TokenKind::TemplateMiddle) == 0x40000A &&
              (token_word_of(TokenKind::TemplateMiddle) & 0xFF) == NO_PREVIOUS_TOKEN);

// Contiguous kind ranges that code tests with one compare.
inline constexpr uint8_t FIRST_NUMERIC_KIND = static_cast<uint8_t>(TokenKind::DecimalLiteral);
inline constexpr uint8_t LAST_NUMERIC_KIND = static_cast<uint8_t>(TokenKind::BigIntLiteral);
inline constexpr uint8_t FIRST_TEMPLATE_KIND = static_cast<uint8_t>(TokenKind::NoSubstitutionTemplate);
inline constexpr uint8_t LAST_TEMPLATE_KIND = static_cast<uint8_t>(TokenKind::TemplateTail);
static_assert([] {
  for (uint32_t k = 1; k <= 0x9F; ++k) {
    bool numeric = (token_bits::KIND_INFO.v[k].word >> 8) & OperatorInfo::Numeric;
    if (numeric != (k >= FIRST_NUMERIC_KIND && k <= LAST_NUMERIC_KIND)) return false;
  }
  return true;
}());
static_assert(LAST_TEMPLATE_KIND - FIRST_TEMPLATE_KIND == 3);

// The token: word 0 = token word | flags << 32, word 1 = start | end << 32.
struct Token {
  uint64_t word;
  uint32_t start;
  uint32_t end;

  static constexpr Token make(uint32_t token_word, uint32_t start, uint32_t end, uint8_t flags = 0) {
    return Token{uint64_t(token_word) | (uint64_t(flags) << 32), start, end};
  }
  static constexpr Token make(TokenKind kind, uint32_t start, uint32_t end, uint8_t flags = 0) {
    return make(token_word_of(kind), start, end, flags);
  }

  constexpr TokenKind kind() const { return static_cast<TokenKind>(uint8_t(word)); }
  constexpr bool is(TokenKind k) const { return uint8_t(word) == static_cast<uint8_t>(k); }
  constexpr uint32_t token_word() const { return uint32_t(word); }

  constexpr uint8_t operator_info() const { return uint8_t(word >> 8); }
  constexpr uint8_t binding_power() const { return operator_info() & OperatorInfo::PowerMask; }
  constexpr bool is_numeric() const { return operator_info() & OperatorInfo::Numeric; }
  constexpr bool is_binary() const { return operator_info() & OperatorInfo::Binary; }
  constexpr bool is_logical() const { return operator_info() & OperatorInfo::Logical; }

  constexpr uint8_t token_class() const { return uint8_t(word >> 16); }
  constexpr bool has_class(uint8_t bits) const { return token_class() & bits; }
  constexpr bool is_prefix_unary() const { return has_class(TokenClass::PrefixUnary); }
  constexpr bool is_assign_op() const { return has_class(TokenClass::AssignOp); }
  constexpr bool is_identifier_name() const { return has_class(TokenClass::IdentifierName); }
  constexpr bool is_reserved() const { return has_class(TokenClass::Reserved); }
  constexpr bool is_strict_reserved() const { return has_class(TokenClass::StrictReserved); }
  constexpr bool is_keyword() const { return has_class(TokenClass::Keyword); }
  constexpr bool is_trailing_comment_target() const {
    return has_class(TokenClass::TrailingCommentTarget);
  }
  constexpr bool is_identifier_like() const { return has_class(TokenClass::IdentifierLike); }

  constexpr uint8_t flags() const { return uint8_t(word >> 32); }
  constexpr bool line_break_before() const { return flags() & TokenFlags::LineBreakBefore; }
  constexpr bool invalid_escape() const { return flags() & TokenFlags::InvalidEscape; }
  constexpr bool has_escape() const { return flags() & TokenFlags::HasEscape; }
  // A keyword spelled with a `\u` escape (the parser reports it when consumed).
  constexpr bool is_escaped_keyword() const { return is_keyword() && has_escape(); }

  // Source bytes of the token.
  std::string_view text(const uint8_t* source) const {
    return {reinterpret_cast<const char*>(source) + start, size_t(end - start)};
  }
};
static_assert(sizeof(Token) == 16 && alignof(Token) == 8);
static_assert(std::is_trivial_v<Token> && std::is_standard_layout_v<Token>);

// A token loaded field by field. The scanners store a token as its three
// fields; a wide load of the record soon after (a whole copy) cannot be
// forwarded from those stores and waits until they reach the cache, a stall
// on most advances it follows. Every read of a token just written (the
// current one, a lookahead's, a snapshot's) goes through here; the empty asm
// keeps the compiler from merging the three loads back into one.
[[gnu::always_inline]] inline Token token_by_fields(const Token& t) {
  uint64_t word = t.word;
  uint32_t start = t.start;
  uint32_t end = t.end;
  asm("" : "+r"(word), "+r"(start), "+r"(end));
  return Token{word, start, end};
}

}  // namespace ecma
