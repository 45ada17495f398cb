// The parser's public surface: what the parse driver of the module bridge
// (and the tests) use.
//
// A parse attempt is one `Parser` built by `new_parser` over the source bytes
// and a `ParserConfig` word. The driver primes the first token
// (`prime_parser`) and hands the parser to `parse_for_source_type`, which
// gives the attempt its goal (`set_parser_goal`), runs `parse_program` and,
// for an unambiguous source, reads the evidence of the module attempt and
// runs `reparse_as_script` when the evidence asks for it; the attempt it does
// not keep is dropped unfinished. `finish_parse` then moves the tree out. The
// pieces stay public so that tests can drive single steps; the records here
// are plain data so that the evidence and the diagnostics of an attempt can
// be read before it is chosen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "allocator/arena.h"
#include "allocator/heap.h"
#include "ecma_ast/ast.h"

namespace ecma {

// The configuration word of one attempt: byte 0 keeps parentheses, bit 8
// collects comments, byte 2 the SourceType, byte 3 the Lang.
struct ParserConfig {
  uint32_t word = 0;

  static constexpr ParserConfig make(bool preserve_parens, bool collect_comments, SourceType st, Lang lang) {
    return ParserConfig{uint32_t(preserve_parens ? 1 : 0) | (uint32_t(collect_comments ? 1 : 0) << 8) |
                        (uint32_t(st) << 16) | (uint32_t(lang) << 24)};
  }
  constexpr uint8_t preserve_parens() const { return uint8_t(word); }
  constexpr uint8_t collect_comments() const { return uint8_t(word >> 8); }
  constexpr SourceType source_type() const { return SourceType(uint8_t(word >> 16)); }
  constexpr Lang lang() const { return Lang(uint8_t(word >> 24)); }
};

// Syntax: a grammar error. Early: an early error that leaves the tree well
// formed (a speculation may keep it; it does not disqualify a module attempt).
enum class DiagnosticClass : uint64_t { Syntax = 0, Early = 1 };

struct ParserDiagnostic {
  DiagnosticClass cls = DiagnosticClass::Syntax;
  Diagnostic diagnostic;

  ParserDiagnostic(DiagnosticClass c, Diagnostic&& d) : cls(c), diagnostic(std::move(d)) {}
  // Copies clone the texts: the driver copies a primed parser for the module
  // attempt of an unambiguous source.
  ParserDiagnostic(const ParserDiagnostic& o) : cls(o.cls), diagnostic(clone_diagnostic(o.diagnostic)) {}
  ParserDiagnostic& operator=(const ParserDiagnostic& o) {
    if (this != &o) {
      cls = o.cls;
      diagnostic = clone_diagnostic(o.diagnostic);
    }
    return *this;
  }
  ParserDiagnostic(ParserDiagnostic&&) noexcept = default;
  ParserDiagnostic& operator=(ParserDiagnostic&&) noexcept = default;

  static Diagnostic clone_diagnostic(const Diagnostic& d);
};

// Result of every parse routine: status 1 with the node built, 0 after a
// diagnostic was pushed (callers stop and pass 0 up), 2 when a lexer error
// was met during a lookahead (passed up like 0).
struct ParseResult {
  uint32_t status;
  NodeId node;

  static constexpr uint32_t FAILED = 0, OK = 1, LOOKAHEAD_FAILED = 2;
  static constexpr ParseResult ok(NodeId n) { return {OK, n}; }
  static constexpr ParseResult failed() { return {FAILED, NO_NODE}; }
  static constexpr ParseResult lookahead_failed() { return {LOOKAHEAD_FAILED, NO_NODE}; }
  constexpr bool is_ok() const { return status == OK; }
};

// A 12-byte result record of three 4-byte fields, its first two written as
// one 8-byte store. Routines returning such a record share one epilogue that
// reads those 8 bytes back as one load (into RAX), which this core does not
// forward from two 4-byte stores: it waits for them to retire.
template <class R>
[[gnu::always_inline]] inline R record_by_words(uint32_t first, uint32_t second, uint32_t third) {
  static_assert(sizeof(R) == 12 && std::is_trivially_copyable_v<R>);
  R r;
  const uint64_t head = uint64_t(first) | uint64_t(second) << 32;
  std::memcpy(static_cast<void*>(&r), &head, sizeof head);
  std::memcpy(reinterpret_cast<char*>(&r) + 8, &third, sizeof third);
  return r;
}

// What one attempt saw that decides an unambiguous source type.
enum class EvidenceState : uint32_t {
  ReturnSeen = 0,        // a top-level 'return' was recorded (span kept)
  NewTargetSeen = 1,     // a top-level 'new.target' was recorded (span kept)
  NotTracked = 2,        // the source type is fixed
  Undecided = 3,         // nothing decisive yet
  ModuleSyntaxSeen = 4,  // module syntax: it is a module
};

struct SourceTypeEvidence {
  static constexpr uint8_t AMBIGUOUS_TOP_LEVEL_AWAIT = 0x01;
  EvidenceState state = EvidenceState::NotTracked;
  uint32_t start = 0;
  uint32_t end = 0;
  uint8_t flags = 0;
};

// Result of `parse_program`: the directive and statement runs in extra_data
// (meaningful only when ok).
struct ProgramParts {
  uint32_t ok = 0;
  uint32_t directives_start = 0;
  uint32_t directives_end = 0;
  uint32_t statements_start = 0;
  uint32_t statements_end = 0;
};

// Goal bytes of an attempt (the driver's contract with the parser).
enum class ParseGoal : uint8_t {
  Module,             // grammar IN+AWAIT, ModuleItemList
  Script,             // grammar IN, StatementList
  CommonJs,           // grammar IN+RETURN, new.target allowed, StatementList
  UnambiguousModule,  // module attempt of an unambiguous source: tracks evidence
};

class Parser;
struct ParseOutput;

// Builds a parser over `source` (not copied; it must outlive the parse). A
// source longer than 32 bits stops the process.
Parser new_parser(Arena& arena, const uint8_t* source, uint64_t len, ParserConfig config);

// Stores the goal bytes of an attempt (the table of the driver's contract).
void set_parser_goal(Parser& p, ParseGoal goal);

// The node estimate the driver pre-sizes the store with, from the source
// length; reserves it and 2/3 of it in extra_data.
void reserve_for_source(Parser& p);

// The first arena chunk for a parse of `len` bytes: eight bytes per source
// byte, within 64 KiB and 64 MiB, so that ordinary inputs need one or two
// chunks (the store and extra_data are pre-sized from the length).
constexpr size_t first_arena_chunk_bytes(uint64_t len) {
  const uint64_t want = len * 8;
  return size_t(want < 64 * 1024 ? 64 * 1024 : want > (uint64_t(64) << 20) ? uint64_t(64) << 20 : want);
}

// The driver's first advance: a failed first scan leaves its diagnostic and
// an end-of-input token at 0, 0.
void prime_parser(Parser& p);

ProgramParts parse_program(Parser& p);

// Sets the source type the attempt is labelled with (parser and tree).
void relabel_attempt(Parser& p, SourceType st);

struct ScriptAttempt;
// A fresh script attempt over the module attempt's source and arena,
// pre-sized, primed and parsed.
ScriptAttempt reparse_as_script(const Parser& module_attempt);

// Which attempt a parse kept.
enum class KeptAttempt : uint8_t {
  Fixed,          // the source type was given: one attempt under its goal
  ModuleAttempt,  // the module attempt of an unambiguous source (maybe relabelled)
  ScriptReparse,  // the script re-parse of an unambiguous source
};

struct ChosenAttempt;
// Parses a parser from `new_parser`, pre-sized and primed, under the goal of
// its configured source type. An unambiguous source is parsed as a module;
// that attempt stands when it saw module syntax, is relabelled Script or
// CommonJs when it is neither ambiguous about a top-level 'await' nor has a
// grammar error, and otherwise a script re-parse replaces it when that parse
// succeeds cleanly without module syntax. Returns the attempt to finish,
// which is always `primed` itself (a kept script re-parse is moved into it):
// moving the parser out into the result cost every call more than the whole
// parse of a tiny source. A temporary would leave the result dangling, so
// only a parser the caller keeps alive is taken.
ChosenAttempt parse_for_source_type(Parser& primed);
void parse_for_source_type(Parser&& primed) = delete;  // no complete type needed for a deleted overload

// Consumes the parser: diagnostics sorted by start, Hashbang and Program
// appended, parentheses removed unless kept, comments moved out.
ParseOutput finish_parse(Parser&& p, const ProgramParts& program);

}  // namespace ecma

// The Parser class itself, and the records that hold one.
#include "ecma_parser/parser/parser_impl.h"
