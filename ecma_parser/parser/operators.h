// Operator vocabulary of the expression grammar: the five operator enums whose
// bytes stand in node payloads, and the binding-power tables the expression
// chain climbs with.
//
// Each enum is generated from one X-macro list below that names the member,
// the token kind byte it is read from and its spelling, so the enum, the
// token-to-operator tables and the names cannot drift apart. Semantic analysis
// and the result-buffer reader depend on the numeric values, which are the
// list positions. The header needs nothing from the lexer: the token kind
// bytes are checked against the lexer's TokenKind where the parser includes
// both (expressions.cpp).
#pragma once

#include <array>
#include <cstdint>

namespace ecma {

// X(member, token kind byte, spelling)
#define ECMA_UNARY_OPERATORS(X) \
  X(Minus, 0x10, "-")           \
  X(Plus, 0x0F, "+")            \
  X(LogicalNot, 0x28, "!")      \
  X(BitwiseNot, 0x2C, "~")      \
  X(Typeof, 0x75, "typeof")     \
  X(Void, 0x7A, "void")         \
  X(Delete, 0x79, "delete")

#define ECMA_UPDATE_OPERATORS(X) \
  X(Increment, 0x1C, "++")       \
  X(Decrement, 0x1D, "--")

// X(member, token kind byte, spelling, binding power of the token)
#define ECMA_BINARY_OPERATORS(X)         \
  X(Equality, 0x1E, "==", 11)            \
  X(Inequality, 0x1F, "!=", 11)          \
  X(StrictEquality, 0x20, "===", 11)     \
  X(StrictInequality, 0x21, "!==", 11)   \
  X(LessThan, 0x22, "<", 12)             \
  X(LessEqualThan, 0x24, "<=", 12)       \
  X(GreaterThan, 0x23, ">", 12)          \
  X(GreaterEqualThan, 0x25, ">=", 12)    \
  X(Addition, 0x0F, "+", 14)             \
  X(Subtraction, 0x10, "-", 14)          \
  X(Multiplication, 0x11, "*", 15)       \
  X(Division, 0x12, "/", 15)             \
  X(Remainder, 0x13, "%", 15)            \
  X(Exponential, 0x14, "**", 16)         \
  X(BitwiseOr, 0x2A, "|", 8)             \
  X(BitwiseXor, 0x2B, "^", 9)            \
  X(BitwiseAnd, 0x29, "&", 10)           \
  X(ShiftLeft, 0x2D, "<<", 13)           \
  X(ShiftRight, 0x2E, ">>", 13)          \
  X(ShiftRightZeroFill, 0x2F, ">>>", 13) \
  X(In, 0x77, "in", 12)                  \
  X(Instanceof, 0x76, "instanceof", 12)

#define ECMA_LOGICAL_OPERATORS(X) \
  X(And, 0x26, "&&")              \
  X(Or, 0x27, "||")               \
  X(Coalesce, 0x36, "??")

#define ECMA_ASSIGNMENT_OPERATORS(X)  \
  X(Assign, 0x15, "=")                \
  X(AddAssign, 0x16, "+=")            \
  X(SubtractAssign, 0x17, "-=")       \
  X(MultiplyAssign, 0x18, "*=")       \
  X(DivideAssign, 0x19, "/=")         \
  X(RemainderAssign, 0x1A, "%=")      \
  X(ExponentialAssign, 0x1B, "**=")   \
  X(ShiftLeftAssign, 0x33, "<<=")     \
  X(ShiftRightAssign, 0x34, ">>=")    \
  X(ShiftRightZeroFillAssign, 0x35, ">>>=") \
  X(BitwiseOrAssign, 0x31, "|=")      \
  X(BitwiseXorAssign, 0x32, "^=")     \
  X(BitwiseAndAssign, 0x30, "&=")     \
  X(LogicalOrAssign, 0x39, "||=")     \
  X(LogicalAndAssign, 0x38, "&&=")    \
  X(CoalesceAssign, 0x37, "?\?=")

#define ECMA_OP_MEMBER(name, ...) name,
enum class UnaryOperator : uint8_t { ECMA_UNARY_OPERATORS(ECMA_OP_MEMBER) };
enum class UpdateOperator : uint8_t { ECMA_UPDATE_OPERATORS(ECMA_OP_MEMBER) };
enum class BinaryOperator : uint8_t { ECMA_BINARY_OPERATORS(ECMA_OP_MEMBER) };
enum class LogicalOperator : uint8_t { ECMA_LOGICAL_OPERATORS(ECMA_OP_MEMBER) };
enum class AssignmentOperator : uint8_t { ECMA_ASSIGNMENT_OPERATORS(ECMA_OP_MEMBER) };
#undef ECMA_OP_MEMBER

#define ECMA_OP_COUNT(...) +1
inline constexpr uint32_t UNARY_OPERATOR_COUNT = 0 ECMA_UNARY_OPERATORS(ECMA_OP_COUNT);
inline constexpr uint32_t UPDATE_OPERATOR_COUNT = 0 ECMA_UPDATE_OPERATORS(ECMA_OP_COUNT);
inline constexpr uint32_t BINARY_OPERATOR_COUNT = 0 ECMA_BINARY_OPERATORS(ECMA_OP_COUNT);
inline constexpr uint32_t LOGICAL_OPERATOR_COUNT = 0 ECMA_LOGICAL_OPERATORS(ECMA_OP_COUNT);
inline constexpr uint32_t ASSIGNMENT_OPERATOR_COUNT = 0 ECMA_ASSIGNMENT_OPERATORS(ECMA_OP_COUNT);
#undef ECMA_OP_COUNT

static_assert(UNARY_OPERATOR_COUNT == 7 && UPDATE_OPERATOR_COUNT == 2);
static_assert(BINARY_OPERATOR_COUNT == 22 && LOGICAL_OPERATOR_COUNT == 3);
static_assert(ASSIGNMENT_OPERATOR_COUNT == 16);

// Spellings, indexed by operator value (messages, tests, debugging output).
#define ECMA_OP_SPELLING(name, kind, text, ...) text,
inline constexpr const char* UNARY_OPERATOR_TEXT[] = {ECMA_UNARY_OPERATORS(ECMA_OP_SPELLING)};
inline constexpr const char* UPDATE_OPERATOR_TEXT[] = {ECMA_UPDATE_OPERATORS(ECMA_OP_SPELLING)};
inline constexpr const char* BINARY_OPERATOR_TEXT[] = {ECMA_BINARY_OPERATORS(ECMA_OP_SPELLING)};
inline constexpr const char* LOGICAL_OPERATOR_TEXT[] = {ECMA_LOGICAL_OPERATORS(ECMA_OP_SPELLING)};
inline constexpr const char* ASSIGNMENT_OPERATOR_TEXT[] = {
    ECMA_ASSIGNMENT_OPERATORS(ECMA_OP_SPELLING)};
#undef ECMA_OP_SPELLING

// Binding power of each binary operator's token, indexed by BinaryOperator;
// read by the type-erasure check after `as` / `satisfies`.
inline constexpr uint8_t BINARY_OPERATOR_POWER[BINARY_OPERATOR_COUNT] = {
#define ECMA_OP_POWER(name, kind, text, power) power,
    ECMA_BINARY_OPERATORS(ECMA_OP_POWER)
#undef ECMA_OP_POWER
};

// Minimum power of the right operand of a left-associative operator of
// power p: p + 1, saturating at 22.
inline constexpr std::array<uint8_t, 23> NEXT_BINDING_POWER = [] {
  std::array<uint8_t, 23> t{};
  for (uint32_t p = 0; p < 23; ++p) t[p] = static_cast<uint8_t>(p + 1 < 22 ? p + 1 : 22);
  return t;
}();

inline constexpr uint8_t next_binding_power(uint8_t p) { return NEXT_BINDING_POWER[p < 23 ? p : 22]; }

// Operator byte by token kind byte. 0xFF marks a token that is not an operator
// of that enum; the builders never see one (the dispatch tests the class bits
// first) and treat it as a broken invariant.
inline constexpr uint8_t NOT_AN_OPERATOR = 0xFF;

#define ECMA_OP_BY_KIND_TABLE(NAME, LIST)                                        \
  inline constexpr std::array<uint8_t, 256> NAME = [] {                           \
    std::array<uint8_t, 256> t{};                                                \
    for (auto& e : t) e = NOT_AN_OPERATOR;                                       \
    uint8_t value = 0;                                                           \
    const uint8_t kinds[] = {LIST(ECMA_OP_KIND)};                                \
    for (uint8_t k : kinds) t[k] = value++;                                      \
    return t;                                                                    \
  }();
#define ECMA_OP_KIND(name, kind, ...) kind,
ECMA_OP_BY_KIND_TABLE(UNARY_OPERATOR_BY_KIND, ECMA_UNARY_OPERATORS)
ECMA_OP_BY_KIND_TABLE(UPDATE_OPERATOR_BY_KIND, ECMA_UPDATE_OPERATORS)
ECMA_OP_BY_KIND_TABLE(BINARY_OPERATOR_BY_KIND, ECMA_BINARY_OPERATORS)
ECMA_OP_BY_KIND_TABLE(LOGICAL_OPERATOR_BY_KIND, ECMA_LOGICAL_OPERATORS)
ECMA_OP_BY_KIND_TABLE(ASSIGNMENT_OPERATOR_BY_KIND, ECMA_ASSIGNMENT_OPERATORS)
#undef ECMA_OP_KIND
#undef ECMA_OP_BY_KIND_TABLE

// The assignment operator by (token kind - 0x15), for the 37 kinds from '='
// (0x15) to '||=' (0x39); entries of the 21 kinds in between that are no
// assignment operators are 0 and never read.
inline constexpr uint8_t FIRST_ASSIGNMENT_TOKEN_KIND = 0x15;
inline constexpr std::array<uint8_t, 37> ASSIGNMENT_OPERATOR_BY_TOKEN = [] {
  std::array<uint8_t, 37> t{};
  for (uint32_t k = 0; k < 37; ++k) {
    uint8_t op = ASSIGNMENT_OPERATOR_BY_KIND[FIRST_ASSIGNMENT_TOKEN_KIND + k];
    t[k] = op == NOT_AN_OPERATOR ? 0 : op;
  }
  return t;
}();

static_assert(ASSIGNMENT_OPERATOR_BY_TOKEN[0x30 - 0x15] ==
              static_cast<uint8_t>(AssignmentOperator::BitwiseAndAssign));
static_assert(ASSIGNMENT_OPERATOR_BY_TOKEN[0x39 - 0x15] ==
              static_cast<uint8_t>(AssignmentOperator::LogicalOrAssign));
static_assert(BINARY_OPERATOR_POWER[static_cast<uint8_t>(BinaryOperator::Exponential)] == 16);

// Type-erasure precedence of a LogicalExpression: its operator byte XOR 7
// (7 for '&&', 6 for '||', 5 for '??').
inline constexpr uint8_t logical_erasure_precedence(uint8_t logical_operator) {
  return static_cast<uint8_t>(logical_operator ^ 7);
}
static_assert(logical_erasure_precedence(static_cast<uint8_t>(LogicalOperator::And)) == 7);
static_assert(logical_erasure_precedence(static_cast<uint8_t>(LogicalOperator::Coalesce)) == 5);

}  // namespace ecma
