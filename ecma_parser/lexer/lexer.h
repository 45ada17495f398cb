// The lexer: its state and the scanning entry points.
//
// The lexer has no object of its own at run time: `Lexer` is a group of
// fields the Parser embeds, and every scanner writes the next token over a
// Token the caller owns (the parser's current token, or a copy when peeking).
// Each advance first tries next_token_fast, a table-driven scanner for the
// shapes most source text is made of; when it cannot finish a token it gives
// up without changing anything and next_token, which accepts every input,
// scans from the same place. Both produce the same tokens, flags, positions
// and comment records. Scanners delimit tokens and set flags only: values
// (numbers, cooked strings, decoded names) are computed when nodes are built,
// except that the fast path keeps the value of the last short decimal integer
// it scanned, which it has at hand from the digit loop.
// Errors are one-byte LexError codes with `pos` left where the problem is to
// be shown; they never allocate or build messages.
#pragma once

#include <cstdint>

#include "allocator/arena.h"
#include "allocator/vec/raw_vec.h"
#include "ecma_ast/basic.h"
#include "ecma_ast/comment.h"
#include "ecma_parser/lexer/lex_error.h"
#include "ecma_parser/lexer/token.h"

// The fast path's copy built for AVX2 and BMI2 exists with GCC on x86-64.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__SSE2__)
#define ECMA_FAST_HAS_AVX2 1
#else
#define ECMA_FAST_HAS_AVX2 0
#endif

namespace ecma {

struct Lexer {
  const uint8_t* source;
  uint32_t len;  // source length; sources past 32 bits are refused at init
  // Offset of the next byte to scan.
  uint32_t pos;
  // Word of the token before the one being scanned (NO_PREVIOUS_TOKEN until
  // the first token exists); drives the trailing-comment rule.
  uint32_t prev_token_word;
  // End of the token the parser consumed last; the parser stores it before
  // every advance.
  uint32_t prev_token_end;
  // Index in `comments` of the first comment still waiting for its token.
  uint32_t first_pending_comment;
  // TokenFlags gathered for the token being scanned; 0 between tokens.
  uint8_t scan_flags;
  // 1 outside modules: '<!--' and '-->' open HTML-like comments.
  uint8_t html_comments_allowed;
  // 1 when comments are collected (comment mode All).
  uint8_t record_comments;
  // Bounds of the fast path: `len`, and the first position from which it
  // must test bounds (fewer than 32 bytes left); both 0 when it is switched
  // off (tests and benchmarks), so the switch costs no test of its own. Set
  // by init_lexer and set_fast_path_enabled.
  uint32_t fast_path_len;
  uint32_t fast_path_wide_end;
  // The last plain decimal integer of at most 18 digits that the fast path
  // scanned: its span (start | end << 32) and its value, accumulated with the
  // digits so that the parser need not read them again. The value is a pure
  // function of the bytes of the span, so lookaheads and rewinds leave the
  // pair alone. Set by init_lexer (no span) and the fast path.
  uint64_t decimal_span;
  double decimal_value;
  ArenaVec<Comment> comments;
  ArenaVec<Span> legacy_comment_spans;  // every HTML-like comment, recorded or not
  // The "#!" line: its text is [hashbang_start, hashbang_start + hashbang_len).
  uint32_t hashbang_present;
  uint32_t hashbang_start;
  uint32_t hashbang_len;
};

// Sets the lexer up over `source` and returns the placeholder token (end of
// input at the position where scanning begins: after a hashbang line, if
// any). A source longer than 32 bits stops the process. With comments
// collected and a source of 2 MiB or more, room for len / 256 comments is
// reserved in the arena up front.
Token init_lexer(Lexer& lx, Arena& arena, const uint8_t* source, uint64_t len,
                 bool html_comments_allowed, bool record_comments);

// The values of the one-digit numbers, by digit (every index in range:
// the index of any other literal's first byte is masked to four bits).
inline constexpr double DIGIT_VALUES[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0, 0};

// The value of `token` when it is a decimal literal whose value the fast
// path computed while scanning it (read it before the next scan replaces
// it), or a one-digit number (the fast path's one-byte road, which stores
// no value). The value is read through a pointer picked by a select: the
// length of a number is as random as the source, so a branch on it would
// mispredict.
inline bool known_decimal_value(const Lexer& lx, const Token& token, double& value) {
  if (!token.is(TokenKind::DecimalLiteral)) return false;
  const bool one_digit = token.end - token.start == 1;
  const bool scanned = lx.decimal_span == (uint64_t(token.start) | (uint64_t(token.end) << 32));
  const double* from = &DIGIT_VALUES[(lx.source[token.start] - '0') & 15];
  const double* scanned_value = &lx.decimal_value;
#if defined(__x86_64__)
  __asm__("test %[one], %[one]\n\tcmovz %[sv], %[from]" : [from] "+r"(from) : [one] "r"(uint32_t(one_digit)),
          [sv] "r"(scanned_value) : "cc");
#else
  from = one_digit ? from : scanned_value;
#endif
  if (!(one_digit | scanned)) return false;
  value = *from;
  return true;
}

// Test and benchmark switch: when off, next_token_fast always declines.
void set_fast_path_enabled(Lexer& lx, bool enabled);

// Test and benchmark switch for the whole process: the fast path's copy
// built for AVX2 and BMI2 (`wide`, the default where the processor has
// both) or the baseline one. False when the wide copy was asked for and
// cannot run here (the baseline copy is used then).
bool set_fast_path_vectors(bool wide);

// ---- Scanning the next token ----------------------------------------------

// Fast path. `token` is the token being replaced (its word is read as the
// previous token's). First `prev_token_end` is set to `pos`, which is where
// that token ends (every advance starts there), so callers need not load the
// token's end to store it. True: the next token is in `token`, `pos` is past
// it and comments met on the way are recorded and attached. False: nothing
// else has changed; run next_token from the same position.
//
// The scan (next_token_fast_word) stores the new token's start and end and
// returns its word (0 when it declines); the word is stored here, inline, so
// that a caller's next test of the token (the parser's dispatch on it) takes
// the word from the returned register instead of waiting for a load that
// must be forwarded from the scanner's store.
//
// The scan has two copies (see fast_path.cpp), the one built for AVX2 and
// BMI2 picked once at load time where the processor has both. Each advance
// tests the choice and calls the copy directly: timed against one indirect
// call through a pointer to the copy in use, the parse was about 1% faster.
uint64_t fast_scan_baseline(Lexer& lx, Token& token);
#if ECMA_FAST_HAS_AVX2
uint64_t fast_scan_wide(Lexer& lx, Token& token);
extern bool fast_path_wide;  // set by the load-time pick and set_fast_path_vectors
#endif
[[gnu::always_inline]] inline uint64_t next_token_fast_word(Lexer& lx, Token& token) {
#if ECMA_FAST_HAS_AVX2
  if (fast_path_wide) [[likely]]
    return fast_scan_wide(lx, token);
#endif
  return fast_scan_baseline(lx, token);
}
[[gnu::always_inline]] inline bool next_token_fast(Lexer& lx, Token& token) {
  uint64_t word = next_token_fast_word(lx, token);
  if (word == 0) return false;
  token.word = word;
  return true;
}

// Full scanner: every input. LEX_OK with the token written, or an error code
// with `token` unchanged and `pos` where the error is to be shown.
LexError next_token(Lexer& lx, Token& token);

// next_token_fast, else next_token: what every advance and lookahead runs.
// Sets `prev_token_end` to `pos` (a lookahead's snapshot restores it).
inline LexError lex_next(Lexer& lx, Token& token) {
  if (next_token_fast(lx, token)) return LEX_OK;
  return next_token(lx, token);
}

// ---- Snapshots -------------------------------------------------------------

// What a lookahead saves so that it can scan ahead and come back.
struct LexerSnapshot {
  Token token;
  uint32_t comments_len;
  uint32_t legacy_comment_spans_len;
  uint32_t pos;
  uint32_t first_pending_comment;
  uint32_t prev_token_word;
  uint32_t prev_token_end;
  uint8_t scan_flags;
};

inline LexerSnapshot lexer_snapshot(const Lexer& lx, const Token& token) {
  return LexerSnapshot{token,          lx.comments.len,     lx.legacy_comment_spans.len,
                       lx.pos,         lx.first_pending_comment, lx.prev_token_word,
                       lx.prev_token_end, lx.scan_flags};
}
// Writes every saved scalar and the token back and cuts each list to the
// smaller of its saved and its current length (lists never grow back).
// Anchors written meanwhile stay; the real scan writes them again.
void lexer_restore(Lexer& lx, Token& token, const LexerSnapshot& snapshot);

// Scoped lookahead: saves on construction, restores on destruction.
// Scan ahead into `peek` (a copy of the current token to begin with).
class [[nodiscard]] LexerLookahead {
 public:
  LexerLookahead(Lexer& lx, Token& current) : LexerLookahead(lx, current, current) {}
  // `value`: the current token as the caller read it, field by field. Copied
  // whole from memory soon after the scanner's field stores, the token would
  // wait for those stores to reach the cache; from registers it does not.
  LexerLookahead(Lexer& lx, Token& current, Token value)
      : lx_(lx), current_(current), saved_(lexer_snapshot(lx, value)), peek(value) {}
  ~LexerLookahead() { lexer_restore(lx_, current_, saved_); }
  LexerLookahead(const LexerLookahead&) = delete;
  LexerLookahead& operator=(const LexerLookahead&) = delete;

  // The next token after the last one scanned here; false on a lexer error
  // (nothing is reported).
  bool scan() { return lex_next(lx_, peek) == LEX_OK; }

 private:
  Lexer& lx_;
  Token& current_;
  LexerSnapshot saved_;

 public:
  Token peek;
};

// ---- Comments and trivia ---------------------------------------------------

// Skips whitespace, line terminators and comments from `pos` to the next
// token's first byte, setting LineBreakBefore in `scan_flags` and recording
// comments. Errors: UnterminatedComment, InvalidUtf8.
LexError skip_trivia(Lexer& lx);

// Gives every pending, non-trailing comment its anchor now that the next
// token is known (the end-of-input form at Eof) and empties the pending list.
// Every scanner that completes a token calls it; so do the parser's re-scans.
void attach_pending_comments(Lexer& lx, const Token& token);

// ---- Sub-scanners (each starts at `pos`) ----------------------------------

// Result of a sub-scanner: LEX_OK with the token word (flags in the high
// half) and span, or the error code with `pos` where it is shown.
struct ScanOutcome {
  uint64_t word;
  uint32_t start;
  uint32_t end;
  LexError error;

  bool failed() const { return error != LEX_OK; }
  Token token() const { return Token{word, start, end}; }
};

// Identifier, private name ('#name') or, in JSX mode, JSX name.
ScanOutcome scan_identifier(Lexer& lx, bool jsx_mode);

struct IdentifierRest {
  LexError error;   // LEX_OK on success
  bool saw_escape;  // a `\u` escape was met
};
// The identifier-continue loop from `pos`; leaves `pos` after the last
// identifier character. Also reads the flags of a regular-expression literal.
IdentifierRest scan_identifier_rest(Lexer& lx, bool jsx_mode);

// '.', '...' or a number that starts with '.'.
ScanOutcome scan_dot(Lexer& lx);
// A numeric literal at a digit (or at a '.' followed by a digit).
ScanOutcome scan_number(Lexer& lx);
// A string literal at its quote.
ScanOutcome scan_string(Lexer& lx);
// One escape sequence at a backslash; sets HasEscape. In template mode the
// octal forms are errors (the template scanner turns errors into a flag).
LexError scan_escape_sequence(Lexer& lx, bool template_mode);
// A legacy octal escape at its first digit (at most 0o377).
LexError scan_legacy_octal_escape(Lexer& lx);

// Template characters from `pos` to the closing backquote or the next '${';
// the token runs from `start` (the opening backquote, or the '}' that closed a
// substitution) to just past the delimiter and gets `word_at_backquote` or
// `word_at_dollar_brace`. Escape errors set InvalidEscape instead of failing;
// the only error is UnterminatedTemplate.
ScanOutcome scan_template_span(Lexer& lx, uint32_t start, uint32_t word_at_backquote,
                               uint32_t word_at_dollar_brace);

// The continuation of a template after the '}' that closed a substitution
// (`token` is that '}'): TemplateMiddle up to the next '${' or TemplateTail
// up to the closing backquote, written into `token` with the pending
// comments attached and `prev_token_word` set. On UnterminatedTemplate the
// token is unchanged (the parser reports it at the '}' token).
LexError continue_template(Lexer& lx, Token& token);

// ---- JSX tags --------------------------------------------------------------

// The next token inside a JSX tag: names may contain '-' and are never
// keywords, strings have no escapes and may span lines, '>' stands alone.
LexError next_jsx_tag_token(Lexer& lx, Token& token);
// The full tag-mode scanner. It neither attaches comments nor stores
// `prev_token_word` for the new token (callers do both).
LexError scan_jsx_tag_token(Lexer& lx, Token& token);
// An attribute string at its quote (no escapes).
ScanOutcome scan_jsx_string(Lexer& lx);

}  // namespace ecma
