// The Parser record and every parse routine, as one class.
//
// The grammar is written as member functions over one record that holds the
// lexer state, the current token, the tree under construction, the cover and
// speculation tables, the diagnostics, the scratch stacks and the context
// flag bytes. One class keeps the hot state in one place (no pointer chasing
// between a lexer object and a parser object) and lets the areas of the
// grammar live in separate files: each area declares its own methods and
// state in an .inc file included in the class body below.
//
// State discipline: a routine that changes a flag byte or uses a scratch
// stack saves it on entry and restores it on every exit through the RAII
// guards below; speculation goes through `Checkpoint` and
// `rewind_to_checkpoint` only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <tsl/robin_set.h>

#include "allocator/fail.h"
#include "allocator/heap.h"
#include "ecma_ast/ast.h"
#include "ecma_parser/lexer/lexer.h"
#include "ecma_parser/parser/messages.h"
#include "ecma_parser/parser/parser.h"
#include "ecma_parser/lexer/token.h"

namespace ecma {

// GoalFlags: what the attempt records about its goal.
struct GoalFlags {
  static constexpr uint8_t TRACK_TOP_LEVEL_AWAIT = 0x01;
  static constexpr uint8_t DEFER_COMMONJS_EVIDENCE = 0x02;
  static constexpr uint8_t NEW_TARGET_ALLOWED = 0x04;
  static constexpr uint8_t RECORD_AWAIT_IN_ARROW_PARAMS = 0x08;
};

// GrammarFlags: the grammar parameters.
struct GrammarFlags {
  static constexpr uint8_t IN = 0x01;
  static constexpr uint8_t YIELD = 0x02;
  static constexpr uint8_t AWAIT = 0x04;
  static constexpr uint8_t RETURN = 0x08;
};

struct ContextFlags {
  static constexpr uint8_t AMBIENT_CONTEXT = 0x01;
  static constexpr uint8_t DISALLOW_CONDITIONAL_TYPES = 0x02;
  static constexpr uint8_t ARROW_RETURN_TYPE_ALLOWED = 0x04;
  static constexpr uint8_t IN_NAMESPACE_OR_ENUM = 0x08;
  static constexpr uint8_t IN_FORMAL_PARAMETERS = 0x10;
};

enum class StatementContext : uint8_t {
  StatementList = 0,   // blocks, function bodies, script and CommonJS top level
  ModuleItemList = 1,  // module and unambiguous top level, TS module blocks
  SingleStatement = 2, // body of if, loops, with
  LabeledBody = 3,     // the statement after a label
};

// The role a name plays where the grammar expects one.
enum class IdentifierRole : uint8_t {
  IdentifierName = 0,     // names in TypeScript types
  Reference = 1,          // identifier references
  Binding = 2,            // declared names
  Label = 3,              // statement labels
  ReservedCheckOnly = 4,  // type queries, export-as-namespace, import-equals
  TypeBinding = 5,        // infer parameters, mapped-type keys, index signatures
};

// The five declaration keywords (byte 8 of VariableDeclaration).
enum class VariableKind : uint8_t { Var = 0, Let = 1, Const = 2, Using = 3, AwaitUsing = 4 };
inline constexpr uint8_t NO_VARIABLE_KIND = 255;
constexpr bool is_lexical_kind(VariableKind k) { return k != VariableKind::Var; }
constexpr bool is_disposable_kind(VariableKind k) { return uint8_t(k) >= uint8_t(VariableKind::Using); }

// What a declarator list is parsed for.
enum class DeclaratorContext : uint8_t { Plain = 0, Ambient = 1, ForHead = 2 };

// Request passed to parse_function by its caller.
struct FunctionFlags {
  bool is_async = false;
  bool is_expression = false;
  bool declare = false;
  bool is_default_export = false;
};
enum class FunctionParseResult : uint8_t { Function = 0, TsFunction = 1, Failed = 2 };
struct FunctionResult {
  FunctionParseResult result;
  NodeId node;
};

// An absent offset argument.
inline constexpr uint32_t NO_OFFSET = 0xFFFFFFFFu;

// Result of parse_directive_candidate.
enum class ListItemResult : uint8_t { Statement = 0, Directive = 1, Failed = 2 };

struct OptionalSpan {
  uint32_t present = 0;
  uint32_t start = 0;
  uint32_t end = 0;
};

// Everything a rewind restores (see rewind_to_checkpoint).
struct Checkpoint {
  Token token;
  SourceTypeEvidence evidence;
  uint32_t comments_len;
  uint32_t first_pending_comment;
  uint32_t nodes_len;
  uint32_t extra_data_len;
  uint32_t diagnostics_len;
  uint32_t undo_log_len;
  uint32_t pos;
  uint32_t prev_token_word;
  uint32_t prev_token_end;
  uint8_t scan_flags;
  OptionalSpan first_await;
  uint8_t grammar_flags;
  uint8_t context_flags;
  uint8_t goal_flags;
  uint8_t statement_context;
};

// A value read alone, at its own width: GCC merges the reads of two guards
// over adjacent flag bytes (BracketedFlags) into one 2-byte load, which this
// core does not forward from the 1-byte stores that last wrote those bytes
// (it waits for them to retire); the empty asm keeps the read apart.
template <class T>
[[gnu::always_inline]] inline T read_alone(const T& ref) {
  T v = ref;
  if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) asm("" : "+r"(v));
  return v;
}

// Saves one byte (or any small value) and writes it back on scope exit; the
// value is read alone (see read_alone).
template <class T>
class [[nodiscard]] SavedValue {
 public:
  explicit SavedValue(T& ref) : ref_(ref), saved_(read_alone(ref)) {}
  SavedValue(T& ref, T value) : ref_(ref), saved_(read_alone(ref)) { ref = value; }
  ~SavedValue() { ref_ = saved_; }
  SavedValue(const SavedValue&) = delete;
  SavedValue& operator=(const SavedValue&) = delete;
  T saved() const { return saved_; }

 private:
  T& ref_;
  T saved_;
};

// Opens a bracketed sub-expression: 'in' is an operator again and an arrow
// may take a return type, for the guard's extent. `grammar_also` adds
// grammar bits (function bodies add RETURN); `context_clear` drops context
// bits before ARROW_RETURN_TYPE_ALLOWED is set.
class [[nodiscard]] BracketedFlags {
 public:
  BracketedFlags(uint8_t& grammar, uint8_t& context, uint8_t grammar_also = 0, uint8_t context_clear = 0)
      : grammar_(grammar), context_(context) {
    // The new bytes come from the saved ones: a second read of the two flags
    // would be merged into one wide load again.
    grammar = grammar_inside(grammar_.saved(), grammar_also);
    context = context_inside(context_.saved(), context_clear);
  }
  // The flags inside the brackets, from the flags outside.
  static uint8_t grammar_inside(uint8_t outside, uint8_t also = 0) {
    return uint8_t(outside | GrammarFlags::IN | also);
  }
  static uint8_t context_inside(uint8_t outside, uint8_t clear = 0) {
    return uint8_t((outside & ~clear) | ContextFlags::ARROW_RETURN_TYPE_ALLOWED);
  }
  BracketedFlags(const BracketedFlags&) = delete;
  BracketedFlags& operator=(const BracketedFlags&) = delete;

 private:
  SavedValue<uint8_t> grammar_;
  SavedValue<uint8_t> context_;
};

// Notes a scratch stack's length and cuts the stack back to it on scope exit.
class [[nodiscard]] ScratchMark {
 public:
  explicit ScratchMark(HeapVec<uint32_t>& stack) : stack_(stack), mark_(uint32_t(stack.size())) {}
  // erase-at-end stays inline for the trivial element type, where resize is
  // an out-of-line call on every list routine's exit.
  ~ScratchMark() {
    if (stack_.size() > mark_) stack_.erase(stack_.begin() + mark_, stack_.end());
  }
  ScratchMark(const ScratchMark&) = delete;
  ScratchMark& operator=(const ScratchMark&) = delete;
  uint32_t mark() const { return mark_; }

 private:
  HeapVec<uint32_t>& stack_;
  uint32_t mark_;
};

class Parser {
 public:
  // The scratch stacks below come from, and go back to, a cache of the
  // thread's last parse (core.cpp), so a small file's parse does not regrow
  // them from nothing.
  Parser() = default;
  Parser(const Parser&) = default;
  Parser(Parser&&) = default;
  Parser& operator=(const Parser&) = default;
  Parser& operator=(Parser&&) = default;
  ~Parser();

  // ---- Lexer state (the scanners own its meaning) -------------------------
  // Set up by new_parser; advanced only through the advance and lookahead
  // operations below.
  Lexer lexer;
  // The current token; scanners write the next token over it in place.
  Token token;

  // ---- The tree under construction ---------------------------------------
  // root stays absent until finish_parse; everything else is pushed children
  // first by the parse routines.
  Ast ast;

  // ---- Evidence for an unambiguous source (program.cpp) -------------------
  // Moves only forward; checkpoints save and restore it whole.
  SourceTypeEvidence source_type_evidence;

  // ---- Diagnostics (push order; sorted by finish_parse) --------------------
  HeapVec<ParserDiagnostic> diagnostics;

  // ---- Scratch stacks, reused across the parse ----------------------------
  // Each list routine notes the length on entry (ScratchMark), pushes, copies
  // its run into extra_data and cuts back to its mark on every exit.
  HeapVec<uint32_t> statement_scratch;  // statement lists (blocks, program, bodies)
  HeapVec<uint32_t> decorator_scratch;  // decorator runs
  HeapVec<uint32_t> list_scratch;       // declarator lists, switch clauses, ...
  HeapVec<uint32_t> element_scratch;    // case clause bodies, elements
  HeapVec<uint8_t> cook_buffer;         // cooking of strings and templates
  HeapVec<uint32_t> export_name_tokens; // export parser

  // Span of the first 'await' identifier met while RECORD_AWAIT_IN_ARROW_PARAMS
  // is set; set by check_identifier_role, saved by checkpoints, cleared by the
  // async-arrow parser that reads it.
  OptionalSpan first_await_in_arrow_params;

  // The latest lexer error a lookahead met (scan_lookahead_token) since the
  // current top-level item began (parse_program clears it), with the number
  // of diagnostics at that moment. Lookaheads report nothing, so a statement
  // that fails with nothing pushed since then is explained by this error.
  // Neither lexer snapshots nor checkpoints restore it: it describes the
  // source, not the parse state.
  struct {
    LexError code = LEX_OK;
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t diagnostics_len = 0;
  } lookahead_error;

  // Managed by its user (speculation of type arguments and arrows).
  uint32_t speculation_depth = 0;
  // Start of a parenthesized type being read (type grammar).
  struct {
    uint32_t set = 0;
    uint32_t start = 0;
  } paren_type_start;

  // Lowest stack address the recursion may reach (set by new_parser); past it
  // the parse stops with "Nesting is too deep".
  uintptr_t stack_limit = 0;

  // ---- Flag bytes ---------------------------------------------------------
  // Every routine that changes one saves it first (SavedValue) and restores it
  // on every exit.
  uint8_t goal_flags = 0;       // GoalFlags: set by the driver, function bodies
  uint8_t grammar_flags = 0;    // GrammarFlags: IN cleared by for heads, set by brackets
  uint8_t context_flags = 0;    // ContextFlags
  Lang lang = Lang::Js;                       // fixed for the attempt
  SourceType source_type = SourceType::Module;  // the attempt's goal (driver); relabelled before finishing
  StatementContext statement_context = StatementContext::StatementList;  // saved around each sub-statement
  uint8_t preserve_parens = 0;   // from the config
  uint8_t collect_comments = 0;  // from the config
  // lang_is_typescript(lang), set with lang by new_parser: the dialect test
  // of every routine is then one byte load instead of a range check and a
  // mask bit.
  uint8_t typescript = 0;

  // ---- Small queries ------------------------------------------------------
  bool is_ts() const { return typescript != 0; }
  bool is_jsx() const { return lang_has_jsx(lang); }
  const uint8_t* source() const { return lexer.source; }
  uint32_t source_len() const { return lexer.len; }
  bool at(TokenKind k) const { return token.is(k); }
  bool in_single_statement_context() const {
    return statement_context == StatementContext::SingleStatement ||
           statement_context == StatementContext::LabeledBody;
  }

  // ---- Nodes (core.cpp) ---------------------------------------------------
  template <NodePayload T>
  [[gnu::always_inline]] NodeId push_node(Span span, const T& payload) {
    if (ast.nodes.len == ast.nodes.cap) [[unlikely]]
      grow_node_store();
    return ast.nodes.push_with_room(span, payload);
  }
  // A node of a payload-less kind chosen at run time (a table lookup where a
  // switch over typed pushes would be an indirect jump).
  [[gnu::always_inline]] NodeId push_empty_node(Span span, NodeKind kind) {
    if (ast.nodes.len == ast.nodes.cap) [[unlikely]]
      grow_node_store();
    return ast.nodes.push_raw_with_room(span, kind, NodeData{});
  }
  // Room for more nodes, sized from the density of the source read so far.
  [[gnu::noinline]] void grow_node_store();
  NodeKind node_kind(NodeId id) const { return ast.nodes.kind(id); }
  // Field by field, as pushes write it (see NodeStore::store_span).
  Span node_span(NodeId id) const { return ast.nodes.check(id), NodeStore::load_span(&ast.nodes.spans[id]); }
  // The start alone (node_span loads both fields).
  uint32_t node_start(NodeId id) const { return ast.nodes.check(id), ast.nodes.spans[id].start; }
  template <NodePayload T>
  T node_get(NodeId id) const {
    return ast.nodes.get<T>(id);
  }
  // Copies stack[mark, size) into extra_data as one run (the caller's
  // ScratchMark cuts the stack back). Inline: every list routine ends here,
  // and most runs are a few ids that push_list copies in place.
  [[gnu::always_inline]] ListRange move_scratch_to_extra_data(const HeapVec<uint32_t>& stack, uint32_t mark) {
    const size_t size = stack.size();
    if (mark > size) [[unlikely]]
      fatal("assertion failed: scratch mark beyond the stack");
    return push_list(ast.extra_data, std::span<const NodeId>(stack.data() + mark, size - mark));
  }
  ListRange move_list_scratch_to_extra_data(uint64_t mark) {
    return move_scratch_to_extra_data(list_scratch, mark > list_scratch.size() ? UINT32_MAX : uint32_t(mark));
  }

  // ---- Token advance and lookahead (core.cpp) -----------------------------
  // The advance: escaped-keyword check, fast scan (which sets prev_token_end
  // to the position, the current token's end), else full scan with report.
  // False after a lexer error was pushed.
  [[gnu::always_inline]] bool bump_token() {
    if (token.is_escaped_keyword()) [[unlikely]]
      push_escaped_keyword_error(token.start, token.end);
    if (next_token_fast(lexer, token)) [[likely]]
      return true;
    return next_token_or_report();
  }
  // As bump_token without the escaped-keyword check.
  [[gnu::always_inline]] bool advance_token_plain() {
    if (next_token_fast(lexer, token)) [[likely]]
      return true;
    return next_token_or_report();
  }
  // The current token, loaded field by field (see token_by_fields).
  [[gnu::always_inline]] Token token_fields() const { return token_by_fields(token); }
  // A lookahead from the current token (restored when it ends); its
  // snapshot takes the token from a field-wise read (see token_fields).
  [[gnu::always_inline]] LexerLookahead lookahead() { return LexerLookahead(lexer, token, token_fields()); }
  // Fast scan only: on success the advance is complete (true); else nothing
  // changed.
  bool try_bump_token_fast();
  // 1 eaten, 0 absent (nothing changed), 2 lexer failure.
  uint32_t eat_token(uint32_t word);
  // Full scan into `token`; a lexer error is pushed (false).
  [[gnu::noinline]] bool next_token_or_report();
  // The next token without moving; word 0 when its scan failed.
  Token peek_token();
  // The next token after the lookahead's last one; word 0 on a lexer error,
  // which is remembered in `lookahead_error` (nothing is pushed).
  Token scan_lookahead_token(LexerLookahead& la);

  // ---- Diagnostics (core.cpp) ---------------------------------------------
  void push_diagnostic(DiagnosticClass cls, Diagnostic&& d);
  // Static message (and help, NO_HELP for none).
  void push_error(uint32_t start, uint32_t end, ParserText message, ParserText help = NO_HELP);
  void push_early_error(uint32_t start, uint32_t end, ParserText message, ParserText help = NO_HELP);
  // Owned message formatted from a template with "{}" holes.
  void push_error_formatted(uint32_t start, uint32_t end, ParserText templ, std::string_view a,
                            std::string_view b = {}, ParserText help = NO_HELP);
  // "{message}, but found '{current token}'" at [start, end).
  void push_expected_but_found(uint32_t start, uint32_t end, ParserText message,
                               ParserText help = NO_HELP);
  // The same with the one label "Opened here" on `opened`.
  void push_expected_but_found_opened(uint32_t start, uint32_t end, ParserText message, Span opened,
                                      ParserText help = NO_HELP);
  // Expected-but-found at the current token, returning Failed.
  ParseResult fail_expected(ParserText message, ParserText help = NO_HELP);
  void push_lexer_error(LexError code);
  void push_escaped_keyword_error(uint32_t start, uint32_t end);
  bool only_early_diagnostics_since(uint32_t mark) const;
  std::string_view token_display_text(const Token& t) const;

  // ---- Native stack guard (core.cpp) ---------------------------------------
  // Called at every recursion point: false (after one fatal "Nesting is too
  // deep" at the current token) when the stack is nearly exhausted.
  [[gnu::always_inline]] bool enter_recursion() {
    if (stack_address() >= stack_limit) [[likely]]
      return true;
    return report_nesting_too_deep();
  }
  // The stack pointer itself: reading the frame address would force a frame
  // pointer on every guarded routine. Before the prologue (shrink-wrapped) it
  // reads a frame higher, well inside the guard's margin.
  [[gnu::always_inline]] static uintptr_t stack_address() {
#if defined(__x86_64__)
    uintptr_t sp;
    asm("movq %%rsp, %0" : "=r"(sp));
    return sp;
#elif defined(__aarch64__)
    uintptr_t sp;
    asm("mov %0, sp" : "=r"(sp));
    return sp;
#else
    return uintptr_t(__builtin_frame_address(0));
#endif
  }
  [[gnu::noinline, gnu::cold]] bool report_nesting_too_deep();

  // ---- Identifiers (core.cpp) ---------------------------------------------
  void check_identifier_role(const Token& t, IdentifierRole role);
  // A contextual word ('type', 'of', 'get', 'module', ...): a name in every
  // role, about which check_identifier_role has nothing to report, so the
  // name readers skip its call for one (a fair share of the names in compiler
  // sources). Reserved words, 'yield' and 'await' still take it.
  [[gnu::always_inline]] static bool is_unreserved_contextual_word(const Token& t) {
    return (t.token_class() & (TokenClass::IdentifierName | TokenClass::Reserved)) == TokenClass::IdentifierName &&
           !t.is(TokenKind::Yield) && !t.is(TokenKind::Await);
  }
  void push_await_not_allowed_as(uint32_t start, uint32_t end, IdentifierRole role);
  ParseResult parse_identifier_reference();
  // A name without escapes is its source range (without the '#' of a private
  // name); only escaped names are decoded and interned, off the hot path.
  StringRef identifier_string_ref(const Token& t) {
    uint32_t start = t.start + (t.is(TokenKind::PrivateName) ? 1 : 0);
    if (!t.has_escape()) [[likely]]
      return StringRef{start, t.end};
    return intern_escaped_identifier(start, t.end);
  }
  [[gnu::noinline]] StringRef intern_escaped_identifier(uint32_t start, uint32_t end);
  // A BindingIdentifier at an IdentifierName-class token (role check unless
  // it is a plain identifier, advance without the escaped-keyword report).
  ParseResult parse_binding_identifier();

  // ---- Checkpoints (core.cpp) ---------------------------------------------
  Checkpoint checkpoint() const;
  void rewind_to_checkpoint(const Checkpoint& cp);

  // ---- Program and evidence (program.cpp) ---------------------------------
  ProgramParts parse_program_items();
  // After a failed top-level item: makes sure the stop is explained (the
  // remembered lookahead error, else "Invalid statement").
  [[gnu::noinline, gnu::cold]] void explain_silent_failure(uint32_t diagnostics_mark);
  void record_module_syntax();
  void report_outside_function(uint32_t which, uint32_t start, uint32_t end);
  bool await_operand_is_ambiguous() const;
  // Result state 0/1: the caller pushes that recorded error at the span.
  SourceTypeEvidence note_top_level_await(bool ambiguous);
  static bool is_module_statement(NodeId node, const Ast& ast);
  void push_recorded_evidence_error(EvidenceState state, uint32_t start, uint32_t end);

  // ---- Statements (statements.cpp) ----------------------------------------
  ParseResult parse_statement();
  // parse_statement's switch, for the statement-list loops.
  ParseResult dispatch_statement();
  // Statement list items with an open directive prologue until '}' or end
  // of input (not consumed); the directives and statements are two runs
  // back to back in extra_data. Failed after a failed item.
  // The two runs come back as two 8-byte words in two registers: as a record
  // of four 4-byte fields (or in memory) the caller reads them back with one
  // 16-byte load, which waits for the two 8-byte stores to retire. A failure
  // is a statement run no push makes (start above end).
  struct PrologueList {
    uint64_t directives_word = 0;
    uint64_t statements_word = 1;
    static PrologueList of(ListRange directives, ListRange statements) {
      return {uint64_t(directives.start) | uint64_t(directives.end) << 32,
              uint64_t(statements.start) | uint64_t(statements.end) << 32};
    }
    static ListRange range(uint64_t word) { return ListRange{uint32_t(word), uint32_t(word >> 32)}; }
    ListRange directives() const { return range(directives_word); }
    ListRange statements() const { return range(statements_word); }
    bool ok() const { return uint32_t(statements_word) <= uint32_t(statements_word >> 32); }
  };
  PrologueList parse_prologue_statement_list();
  // Reads a leading string literal as a candidate directive and pushes the
  // Directive or ExpressionStatement on statement_scratch.
  struct ListItem {
    ListItemResult result;
    NodeId node;
  };
  ListItem parse_directive_candidate();
  ParseResult finish_directive(NodeId literal, uint32_t start, uint32_t end);
  // ';' first: it ends most statements. Inline, with the rest out of line,
  // so that the expression statement's road saves no registers.
  [[gnu::always_inline]] ParseResult finish_expression_statement(uint32_t start, NodeId expression) {
    if (at(TokenKind::Semicolon)) [[likely]]
      return advance_after_pushed(push_node(Span{start, token.end}, node::ExpressionStatement{expression}), false);
    return finish_expression_statement_without_semicolon(start, expression);
  }
  [[gnu::noinline]] ParseResult finish_expression_statement_without_semicolon(uint32_t start, NodeId expression);
  // The terminator rule: end of input, ';' (consumed), '}' or a line break;
  // else the fatal missing-semicolon error. Returns the statement end or
  // NO_OFFSET after failing.
  uint32_t parse_statement_terminator();
  // A statement that ends at its terminator, pushed with its payload. At a
  // ';' (where most end) the node is pushed before the advance, ending at the
  // ';' (every advance starts at the token's end), so only its id is live
  // across the scan and a failed advance takes it back.
  template <NodePayload T>
  [[gnu::always_inline]] ParseResult push_terminated_statement(uint32_t start, const T& payload) {
    if (at(TokenKind::Semicolon)) [[likely]]
      return advance_after_pushed(push_node(Span{start, token.end}, payload), false);
    const uint32_t end = parse_statement_terminator();
    if (end == NO_OFFSET) return ParseResult::failed();
    return ParseResult::ok(push_node(Span{start, end}, payload));
  }
  // An Expression (comma level) with 'in' as the current IN flag says.
  ParseResult parse_expression() { return parse_expression_chain(1, false); }
  ParseResult parse_sub_statement(StatementContext ctx);
  ParseResult sub_statement(StatementContext ctx);
  // The statement forms parse_statement dispatches to stay out of line (see
  // there); ECMA_STATEMENT marks them.
#define ECMA_STATEMENT [[gnu::noinline]] ParseResult
  ECMA_STATEMENT parse_block_statement();
  ECMA_STATEMENT parse_empty_statement();
  ParseResult parse_parenthesized_expression(ParserText missing_open, ParserText missing_close);
  ECMA_STATEMENT parse_if_statement();
  ECMA_STATEMENT parse_while_statement();
  ECMA_STATEMENT parse_do_while_statement();
  ECMA_STATEMENT parse_break_or_continue(bool is_break);
  ParseResult parse_label_identifier();
  ECMA_STATEMENT parse_return_statement();
  ECMA_STATEMENT parse_throw_statement();
  ECMA_STATEMENT parse_with_statement();
  ECMA_STATEMENT parse_debugger_statement();
  ECMA_STATEMENT parse_async_statement();
  ECMA_STATEMENT parse_await_statement();
  ECMA_STATEMENT parse_using_statement();
  ECMA_STATEMENT parse_let_statement();
  ECMA_STATEMENT parse_const_statement();
  ECMA_STATEMENT parse_var_statement();
  uint32_t peek_using_identifier();
  void check_await_using_context(uint32_t start, uint32_t end);
  ECMA_STATEMENT parse_switch_statement();
  ECMA_STATEMENT parse_try_statement();
  ECMA_STATEMENT parse_expression_or_labeled_statement();
  [[gnu::noinline]] ParseResult parse_labeled_statement_rest(NodeId expression);

  // ---- Variable declarations (variables.cpp) ------------------------------
  ParseResult parse_variable_declaration(VariableKind kind, bool declare, uint32_t start);
  bool parse_variable_declarator_list(VariableKind kind, DeclaratorContext ctx, ListRange& out);
  bool declarator_list(VariableKind kind, DeclaratorContext ctx, ListRange& out);
  ParseResult parse_variable_declarator(VariableKind kind, DeclaratorContext ctx);
  ParseResult declarator(VariableKind kind, DeclaratorContext ctx);
  uint8_t parse_variable_kind_keyword();
  // The binding under any AssignmentPattern wrappers (left sides).
  NodeId binding_under_defaults(NodeId binding) const;

  // ---- for statements (for_statement.cpp) ---------------------------------
  ECMA_STATEMENT parse_for_statement();
  ParseResult parse_for_head(uint32_t for_start, bool is_await);
  ParseResult parse_for_declaration_head(uint32_t for_start, bool is_await, VariableKind kind,
                                         uint32_t decl_start);
  ParseResult parse_for_in_of_after_expression(uint32_t for_start, bool is_await);
  ParseResult parse_for_statement_rest(uint32_t for_start, bool has_init, NodeId init, bool is_await);
  ParseResult parse_for_of_rest(uint32_t for_start, NodeId left, bool is_await);
  ParseResult parse_for_in_rest(uint32_t for_start, NodeId left, bool is_await);
  Token peek_second_token(LexerLookahead& la);

  // ---- The other areas ----------------------------------------------------
#include "ecma_parser/parser/expr_decls.inc"
#include "ecma_parser/parser/cover_decls.inc"
#include "ecma_parser/parser/module_decls.inc"
#include "ecma_parser/parser/type_decls.inc"
#include "ecma_parser/parser/ts_decl_decls.inc"
#undef ECMA_STATEMENT
};

// A script attempt built by reparse_as_script, with its program parts.
struct ScriptAttempt {
  Parser parser;
  ProgramParts program;
};

// The attempt parse_for_source_type kept, with its program parts; `parser`
// is the caller's own parser object.
struct ChosenAttempt {
  Parser& parser;
  ProgramParts program;
  KeptAttempt kept;
};

// The parser's result: diagnostics sorted by start, and the tree.
struct ParseOutput {
  HeapVec<Diagnostic> diagnostics;
  Ast ast;
};

}  // namespace ecma
