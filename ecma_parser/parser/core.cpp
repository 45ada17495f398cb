// Parser core: construction, the driver's entry helpers, token advance and
// lookahead, diagnostics, the native stack guard, identifiers and their roles,
// and checkpoints.
//
// These are the operations every other parse routine is written with, so the
// common cases stay small and inline (parser_impl.h) and everything rare lives
// here out of line: the full-scanner fallback of an advance, message
// formatting, escaped-name decoding, rewinds.
#include <algorithm>
#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "allocator/stack_bounds.h"
#include "ecma_parser/parser/parser.h"
#include "ecma_parser/lexer/util.h"

namespace ecma {

// ---- Construction ------------------------------------------------------------

namespace {

// The lowest frame address the parse may recurse down to: a wide margin is
// left for the code that runs below the parser (scanners, allocator, the
// host), and the budget is at most 4 MiB.
uintptr_t compute_stack_limit() {
  return stack_limit_below(uintptr_t(__builtin_frame_address(0)), 256 * 1024, 4 * 1024 * 1024);
}

}  // namespace

namespace {

// The scratch stacks of plain records (every one starts empty and is only
// pushed, popped and cut back) that most parses grow, listed once for the
// cache below (each costs the destructor a test, so the rare ones are left
// out).
#define ECMA_CACHED_SCRATCH(X)                                                                       \
  X(statement_scratch) X(list_scratch) X(element_scratch) X(cook_buffer) X(export_name_tokens) \
  X(cover_candidates) X(undo_log) X(cover_scratch) X(cover_annotations)

// The emptied scratch stacks of the thread's last finished parser: a parse
// takes them over instead of growing fresh vectors by doubling (a dozen
// allocations, copies and frees per parse, a few percent of a small file's
// parse). Stacks above kCachedScratchBytes are freed as before.
struct ScratchCache {
#define ECMA_FIELD(name) decltype(Parser::name) name;
  ECMA_CACHED_SCRATCH(ECMA_FIELD)
#undef ECMA_FIELD
};

thread_local ScratchCache scratch_cache;

constexpr size_t kCachedScratchBytes = 256 * 1024;

template <class V>
void keep_scratch(V& stack, V& slot) {
  if (stack.capacity() <= slot.capacity() || stack.capacity() * sizeof(stack[0]) > kCachedScratchBytes) return;
  stack.clear();
  slot.swap(stack);
}

}  // namespace

Parser::~Parser() {
  ScratchCache& cache = scratch_cache;
#define ECMA_KEEP(name) keep_scratch(name, cache.name);
  ECMA_CACHED_SCRATCH(ECMA_KEEP)
#undef ECMA_KEEP
}

Parser new_parser(Arena& arena, const uint8_t* source, uint64_t len, ParserConfig config) {
  if (len > 0xFFFFFFFFull) fatal("assertion failed: source.len() <= u32::MAX as usize");
  Parser p;
  SourceType st = config.source_type();
  Lang lang = config.lang();
  p.token = init_lexer(p.lexer, arena, source, len, st != SourceType::Module, (config.collect_comments() & 1) != 0);

  p.ast.root = NO_NODE;
  p.ast.arena = &arena;
  p.ast.comments = ArenaVec<Comment>::make(arena);
  p.ast.nodes = NodeStore::make(arena);
  p.ast.extra_data = ExtraData::make(arena);
  p.ast.strings = StringPool::make(arena, std::string_view(reinterpret_cast<const char*>(source), size_t(len)));
  p.ast.source_type = st;
  p.ast.lang = lang;

  p.preserve_parens = config.preserve_parens();
  p.collect_comments = config.collect_comments();
  p.source_type = st;
  p.lang = lang;
  p.typescript = lang_is_typescript(lang);
  p.goal_flags = 0;
  p.grammar_flags = GrammarFlags::IN;
  p.context_flags = ContextFlags::ARROW_RETURN_TYPE_ALLOWED | (lang == Lang::Dts ? ContextFlags::AMBIENT_CONTEXT : 0);
  p.statement_context = StatementContext::StatementList;
  p.source_type_evidence = SourceTypeEvidence{
      st == SourceType::Unambiguous ? EvidenceState::Undecided : EvidenceState::NotTracked, 0, 0, 0};
  p.stack_limit = compute_stack_limit();
  // (A second parser alive on this thread, as in a script re-parse, finds
  // the cache empty and grows its own.)
  ScratchCache& cache = scratch_cache;
#define ECMA_TAKE(name) p.name.swap(cache.name);
  ECMA_CACHED_SCRATCH(ECMA_TAKE)
#undef ECMA_TAKE
  return p;
}

void set_parser_goal(Parser& p, ParseGoal goal) {
  switch (goal) {
    case ParseGoal::Module:
      p.source_type = SourceType::Module;
      p.grammar_flags = GrammarFlags::IN | GrammarFlags::AWAIT;
      p.goal_flags = 0;
      p.statement_context = StatementContext::ModuleItemList;
      break;
    case ParseGoal::Script:
      p.source_type = SourceType::Script;
      p.grammar_flags = GrammarFlags::IN;
      p.goal_flags = 0;
      p.statement_context = StatementContext::StatementList;
      break;
    case ParseGoal::CommonJs:
      p.source_type = SourceType::CommonJs;
      p.grammar_flags = GrammarFlags::IN | GrammarFlags::RETURN;
      p.goal_flags = GoalFlags::NEW_TARGET_ALLOWED;
      p.statement_context = StatementContext::StatementList;
      break;
    case ParseGoal::UnambiguousModule:
      p.source_type = SourceType::Module;
      p.grammar_flags = GrammarFlags::IN | GrammarFlags::AWAIT;
      p.goal_flags = p.lang == Lang::Dts ? GoalFlags::TRACK_TOP_LEVEL_AWAIT
                                         : GoalFlags::TRACK_TOP_LEVEL_AWAIT | GoalFlags::DEFER_COMMONJS_EVIDENCE;
      p.statement_context = StatementContext::ModuleItemList;
      break;
  }
  p.ast.source_type = p.source_type;
}

namespace {

// Byte classes for the token-density sample, pre-shifted to index
// TOKEN_START: 0 blank, 4 name or number character, 8 punctuation.
constexpr std::array<uint8_t, 256> DENSITY_CLASS = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    bool name = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                c == '$' || c >= 0x80;
    bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    t[size_t(c)] = blank ? 0 : name ? 4 : 8;
  }
  return t;
}();

// 1 where a byte of class `cur` after one of class `prev` starts a token
// (index cur + prev / 4): any punctuation byte, a name character after a
// non-name one. A table keeps the sample loop free of branches.
constexpr std::array<uint8_t, 12> TOKEN_START = {0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0};

constexpr uint32_t kDensityWindow = 512;

// Token starts in three windows spread over the source, scaled to the whole
// length. Comments and strings count their words, so the figure is an upper
// estimate, which is what a capacity wants.
uint64_t sampled_token_estimate(const uint8_t* src, uint32_t len) {
  uint64_t tokens = 0;
  for (uint32_t w = 1; w <= 3; ++w) {
    const uint8_t* p = src + (uint64_t(len) * w / 4 - kDensityWindow / 2);
#if defined(__SSE2__)
    // The same count sixteen bytes a step (a third of the table loop's
    // instructions, which mattered for files of a few tens of KiB): masks of
    // the name and blank bytes, punctuation is the rest, and a name byte
    // starts a token where the byte before it is no name byte.
    static_assert(kDensityWindow % 16 == 0);
    uint32_t carry = 0;  // bit 0: the byte before the step is a name byte
    for (uint32_t i = 0; i < kDensityWindow; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      auto below = [](__m128i x, char n) { return _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(char(n - 1))), x); };
      const __m128i letter = below(_mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a')), 26);
      const __m128i digit = below(_mm_sub_epi8(v, _mm_set1_epi8('0')), 10);
      const __m128i other = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('_')), _mm_cmpeq_epi8(v, _mm_set1_epi8('$')));
      const uint32_t name = uint32_t(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letter, digit), other))) |
                            uint32_t(_mm_movemask_epi8(v));  // bytes from 0x80
      const __m128i blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))));
      const uint32_t punct = ~(name | uint32_t(_mm_movemask_epi8(blank))) & 0xFFFF;
      const uint32_t starts = punct | (name & ~((name << 1) | carry));
      tokens += uint32_t(__builtin_popcount(starts));
      carry = name >> 15;
    }
#else
    uint32_t prev = 0;
    for (uint32_t i = 0; i < kDensityWindow; ++i) {
      uint32_t c = DENSITY_CLASS[p[i]];
      tokens += TOKEN_START[c + prev / 4];
      prev = c;
    }
#endif
  }
  return tokens * len / (3 * kDensityWindow);
}

}  // namespace

void reserve_for_source(Parser& p) {
  uint64_t l = p.source_len();
  uint64_t k;
  if (l < 4000) k = std::max<uint64_t>(l / 4, 256);
  else if (l < 10000) k = uint32_t(uint32_t(l) * 43691u) >> 17;
  else if (l < 100000) k = l / 6;
  else k = l / 8;
  // Dense sources (short names and operators, as in generated or minified
  // code and long type-argument runs) build up to one node per source byte,
  // far more than the length formula allows; growing there abandons every
  // smaller block in the arena, touched in full. A sample of the token
  // density sizes the store for them at once (nodes stay below about one per
  // token, with 1/8 slack on top).
  if (l >= 32 * kDensityWindow) k = std::max(k, sampled_token_estimate(p.source(), uint32_t(l)) * 3 / 4);
  uint64_t required = uint64_t(p.ast.nodes.len) + k + k / 2;
  if (required > 0xFFFFFFFFull) throw_limit("capacity exceeds index type range");
  if (p.ast.nodes.cap < required) p.ast.nodes.reserve_nodes(required);
  uint32_t words = uint32_t(2 * k / 3);
  ExtraData& extra = p.ast.extra_data;
  if (extra.cap - extra.len < words) extra.grow_to(uint64_t(extra.len) + words);
  // Declaration files carry a doc comment for nearly every member (lib.dom:
  // one per 170 bytes), so their comment list would double many times, each
  // copy touching fresh arena memory; room for one per 128 bytes is reserved
  // up front (untouched room costs nothing).
  ArenaVec<Comment>& comments = p.lexer.comments;
  if (p.lexer.record_comments && l >= 0x10000 && comments.cap < l / 128) comments.grow_to(l / 128);
}

void prime_parser(Parser& p) {
  if (!p.bump_token()) p.token = Token::make(TokenKind::Eof, 0, 0);
}

// ---- Nodes ---------------------------------------------------------------------

void Parser::grow_node_store() {
  // The store filled up before the end: extrapolate the nodes per byte read
  // so far to the whole source (1/8 slack), so that a dense source grows
  // once instead of doubling through blocks that all stay touched in the
  // arena. At least x1.5, since speculation can read far ahead of the nodes
  // it keeps and make the density look low.
  const NodeStore& s = ast.nodes;
  uint64_t len = s.len;
  uint64_t read = std::max<uint32_t>(lexer.pos, 1);
  uint64_t estimate = len * source_len() / read;
  estimate += estimate / 8;
  uint64_t new_cap = std::max<uint64_t>({len + 1, len + len / 2, estimate});
  if (len + 1 > 0xFFFFFFFFull) throw_limit("capacity exceeds index type range");
  ast.nodes.grow_to_capacity(std::max<uint64_t>(new_cap, 4));
}

// ---- Advance and lookahead -------------------------------------------------------

bool Parser::next_token_or_report() {
  LexError e = next_token(lexer, token);
  if (e == LEX_OK) [[likely]]
    return true;
  push_lexer_error(e);
  return false;
}

bool Parser::try_bump_token_fast() {
  Token next = token_fields();
  // The scan reads `prev_token_end` (comments anchored at the end of input),
  // so it sees the advanced value; the fast scanner changes nothing when it
  // declines, and then neither does this. On success the escaped-keyword
  // check applies to the token being left.
  {
    SavedValue<uint32_t> end(lexer.prev_token_end, token.end);
    if (!next_token_fast(lexer, next)) return false;
  }
  if (token.is_escaped_keyword()) push_escaped_keyword_error(token.start, token.end);
  lexer.prev_token_end = token.end;
  token = token_by_fields(next);
  return true;
}

uint32_t Parser::eat_token(uint32_t word) {
  if (token.token_word() != word) return 0;
  return bump_token() ? 1 : 2;
}

Token Parser::peek_token() {
  LexerLookahead la = lookahead();
  return scan_lookahead_token(la);
}

Token Parser::scan_lookahead_token(LexerLookahead& la) {
  // Every lookahead scans this parser's lexer (the snapshot restores it when
  // `la` ends), so `pos` is where an error is to be shown.
  LexError e = lex_next(lexer, la.peek);
  if (e == LEX_OK) [[likely]]
    return token_by_fields(la.peek);
  uint32_t start = lexer.pos;
  lookahead_error.code = e;
  lookahead_error.start = start;
  lookahead_error.end = start + lex_error_span_width(lexer.source, lexer.len, start);
  lookahead_error.diagnostics_len = uint32_t(diagnostics.size());
  return Token{0, 0, 0};
}

// ---- Diagnostics -------------------------------------------------------------------

Diagnostic ParserDiagnostic::clone_diagnostic(const Diagnostic& d) {
  Diagnostic c;
  if (!d.labels.empty()) c.labels = clone_labels(d.labels.data(), uint32_t(d.labels.size()));
  c.message = d.message.clone();
  c.help = d.help.clone();
  c.start = d.start;
  c.end = d.end;
  c.kind = d.kind;
  return c;
}

namespace {
DiagnosticExtras help_extras(ParserText help) {
  if (help == NO_HELP) return DiagnosticExtras::none();
  return DiagnosticExtras::with_help(parser_text(help));
}
}  // namespace

void Parser::push_diagnostic(DiagnosticClass cls, Diagnostic&& d) {
  diagnostics.push_back(ParserDiagnostic{cls, std::move(d)});
}

void Parser::push_error(uint32_t start, uint32_t end, ParserText message, ParserText help) {
  push_diagnostic(DiagnosticClass::Syntax,
                  make_diagnostic(start, end, DiagnosticText::static_text(parser_text(message)), help_extras(help)));
}

void Parser::push_early_error(uint32_t start, uint32_t end, ParserText message, ParserText help) {
  push_diagnostic(DiagnosticClass::Early,
                  make_diagnostic(start, end, DiagnosticText::static_text(parser_text(message)), help_extras(help)));
}

void Parser::push_error_formatted(uint32_t start, uint32_t end, ParserText templ, std::string_view a,
                                  std::string_view b, ParserText help) {
  DiagnosticText text = DiagnosticText::format(parser_text(templ), {a, b});
  push_diagnostic(DiagnosticClass::Syntax, make_diagnostic(start, end, std::move(text), help_extras(help)));
}

void Parser::push_expected_but_found(uint32_t start, uint32_t end, ParserText message, ParserText help) {
  DiagnosticText text =
      DiagnosticText::format(parser_text(ParserText::ExpectedButFound), {parser_text(message), token_display_text(token)});
  push_diagnostic(DiagnosticClass::Syntax, make_diagnostic(start, end, std::move(text), help_extras(help)));
}

void Parser::push_expected_but_found_opened(uint32_t start, uint32_t end, ParserText message, Span opened,
                                            ParserText help) {
  DiagnosticText text =
      DiagnosticText::format(parser_text(ParserText::ExpectedButFound), {parser_text(message), token_display_text(token)});
  DiagnosticExtras extras = help_extras(help);
  extras.labels.push_back(
      Label{DiagnosticText::static_text(parser_text(ParserText::OpenedHere)), opened.start, opened.end});
  push_diagnostic(DiagnosticClass::Syntax, make_diagnostic(start, end, std::move(text), std::move(extras)));
}

ParseResult Parser::fail_expected(ParserText message, ParserText help) {
  push_expected_but_found(token.start, token.end, message, help);
  return ParseResult::failed();
}

void Parser::push_lexer_error(LexError code) {
  uint32_t start = lexer.pos;
  uint32_t end = start + lex_error_span_width(lexer.source, lexer.len, start);
  // Remembered as a lookahead's error is: should a speculation's rewind
  // remove this report, a parse that then fails silently is still explained.
  lookahead_error = {code, start, end, uint32_t(diagnostics.size())};
  DiagnosticExtras extras = DiagnosticExtras::with_help(lex_error_help(code));
  push_diagnostic(DiagnosticClass::Syntax,
                  make_diagnostic(start, end, DiagnosticText::static_text(lex_error_message(code)), std::move(extras)));
}

void Parser::push_escaped_keyword_error(uint32_t start, uint32_t end) {
  push_error(start, end, ParserText::EscapedKeyword, ParserText::EscapedKeywordHelp);
}

bool Parser::only_early_diagnostics_since(uint32_t mark) const {
  if (mark > diagnostics.size()) fatal("assertion failed: diagnostics mark beyond the list");
  for (size_t i = mark; i < diagnostics.size(); ++i)
    if (diagnostics[i].cls != DiagnosticClass::Early) return false;
  return true;
}

std::string_view Parser::token_display_text(const Token& t) const {
  if (t.is(TokenKind::Eof)) return parser_text(ParserText::EndOfFile);
  if (const char* s = token_text(t.token_word())) return s;
  uint32_t end = std::min(t.end, lexer.len);
  uint32_t start = std::min(t.start, end);
  return {reinterpret_cast<const char*>(lexer.source) + start, size_t(end - start)};
}

// ---- Stack guard ---------------------------------------------------------------------

bool Parser::report_nesting_too_deep() {
  // Every caller fails at once and the failure travels up to the program, so
  // the report is made once per exhausted descent.
  push_error(token.start, token.end, ParserText::NestingTooDeep);
  if (!nesting_overflow.set)
    nesting_overflow = {1, token.start, token.end, uint32_t(diagnostics.size() - 1)};
  return false;
}

// ---- Identifiers -------------------------------------------------------------------------

namespace {
ParserText role_word(IdentifierRole role) {
  switch (role) {
    case IdentifierRole::IdentifierName: return ParserText::RoleIdentifierName;
    case IdentifierRole::Reference:
    case IdentifierRole::ReservedCheckOnly: return ParserText::RoleIdentifier;
    case IdentifierRole::Binding:
    case IdentifierRole::TypeBinding: return ParserText::RoleBindingIdentifier;
    case IdentifierRole::Label: return ParserText::RoleLabel;
  }
  return ParserText::RoleIdentifier;
}
}  // namespace

void Parser::push_await_not_allowed_as(uint32_t start, uint32_t end, IdentifierRole role) {
  push_error_formatted(start, end, ParserText::AwaitNotAllowedAs, parser_text(role_word(role)));
}

void Parser::check_identifier_role(const Token& t, IdentifierRole role) {
  if (!t.is_identifier_name()) {
    DiagnosticText text = DiagnosticText::format(parser_text(ParserText::ExpectedButFound),
                                                 {parser_text(ParserText::ExpectedIdentifier), token_display_text(t)});
    push_diagnostic(DiagnosticClass::Syntax,
                    make_diagnostic(t.start, t.end, std::move(text),
                                    DiagnosticExtras::with_help(parser_text(ParserText::ExpectedIdentifierHelp))));
    if (role == IdentifierRole::IdentifierName) return;
  }
  if (role == IdentifierRole::IdentifierName) return;
  if (t.is_reserved())
    push_error_formatted(t.start, t.end, ParserText::ReservedAsRole, token_display_text(t), parser_text(role_word(role)));
  if (role == IdentifierRole::ReservedCheckOnly) return;
  bool ambient = context_flags & ContextFlags::AMBIENT_CONTEXT;
  bool in_namespace = context_flags & ContextFlags::IN_NAMESPACE_OR_ENUM;
  bool module = source_type == SourceType::Module;
  bool is_await = t.is(TokenKind::Await);
  if (role == IdentifierRole::TypeBinding) {
    if (is_await && module && !in_namespace && !ambient) push_await_not_allowed_as(t.start, t.end, role);
    return;
  }
  bool in_params = context_flags & ContextFlags::IN_FORMAL_PARAMETERS;
  if (t.is(TokenKind::Yield) && !in_params) {
    if (grammar_flags & GrammarFlags::YIELD)
      push_error_formatted(t.start, t.end, ParserText::YieldInGenerator, parser_text(role_word(role)));
    return;
  }
  if (!is_await) return;
  if (in_params) {
    if (module && !in_namespace && !ambient) push_await_not_allowed_as(t.start, t.end, role);
    return;
  }
  if (grammar_flags & GrammarFlags::AWAIT) {
    if (!ambient) push_await_not_allowed_as(t.start, t.end, role);
    return;
  }
  if (module && !in_namespace) {
    if (!ambient) push_await_not_allowed_as(t.start, t.end, role);
    return;
  }
  if ((goal_flags & GoalFlags::RECORD_AWAIT_IN_ARROW_PARAMS) && !first_await_in_arrow_params.present)
    first_await_in_arrow_params = OptionalSpan{1, t.start, t.end};
}

StringRef Parser::intern_escaped_identifier(uint32_t start, uint32_t end) {
  const uint8_t* src = lexer.source + start;
  uint32_t n = end - start;
  uint8_t small[256];
  if (auto len = decode_identifier_escapes(src, n, small, sizeof small))
    return string_pool_intern(ast.strings, std::string_view(reinterpret_cast<const char*>(small), *len));
  // Decoding never lengthens a name, so the source length is always enough;
  // the cooking buffer is reused rather than allocating per name.
  cook_buffer.resize(n ? n : 1);
  auto len = decode_identifier_escapes(src, n, cook_buffer.data(), uint32_t(cook_buffer.size()));
  if (!len) fatal("the lexer validated this escaped identifier");
  return string_pool_intern(ast.strings, std::string_view(reinterpret_cast<const char*>(cook_buffer.data()), *len));
}

ParseResult Parser::parse_identifier_reference() {
  const Token t = token_fields();
  if (t.token_word() != IDENTIFIER_WORD && !is_unreserved_contextual_word(t)) {
    check_identifier_role(t, IdentifierRole::Reference);
    if (!t.is_identifier_name()) return ParseResult::failed();
  }
  if (!advance_token_plain()) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{t.start, t.end}, node::IdentifierReference{identifier_string_ref(t)}));
}

ParseResult Parser::parse_binding_identifier() {
  const Token t = token_fields();
  if (t.token_word() != IDENTIFIER_WORD && !is_unreserved_contextual_word(t)) {
    check_identifier_role(t, IdentifierRole::Binding);
    if (!t.is_identifier_name()) return ParseResult::failed();
  }
  if (!advance_token_plain()) return ParseResult::failed();
  return ParseResult::ok(push_node(Span{t.start, t.end}, node::BindingIdentifier{identifier_string_ref(t)}));
}

// ---- Checkpoints --------------------------------------------------------------------------

Checkpoint Parser::checkpoint() const {
  Checkpoint cp;
  cp.token = token_fields();
  cp.evidence = source_type_evidence;
  cp.comments_len = lexer.comments.len;
  cp.first_pending_comment = lexer.first_pending_comment;
  cp.nodes_len = ast.nodes.len;
  cp.extra_data_len = ast.extra_data.len;
  cp.diagnostics_len = uint32_t(diagnostics.size());
  cp.undo_log_len = undo_log_length();
  cp.pos = lexer.pos;
  cp.prev_token_word = lexer.prev_token_word;
  cp.prev_token_end = lexer.prev_token_end;
  cp.scan_flags = lexer.scan_flags;
  cp.first_await = first_await_in_arrow_params;
  cp.grammar_flags = grammar_flags;
  cp.context_flags = context_flags;
  cp.goal_flags = goal_flags;
  cp.statement_context = uint8_t(statement_context);
  return cp;
}

void Parser::rewind_to_checkpoint(const Checkpoint& cp) {
  lexer.prev_token_word = cp.prev_token_word;
  lexer.prev_token_end = cp.prev_token_end;
  lexer.pos = cp.pos;
  lexer.scan_flags = cp.scan_flags;
  lexer.comments.len = std::min(cp.comments_len, lexer.comments.len);
  ArenaVec<Span>& legacy = lexer.legacy_comment_spans;
  if (legacy.len != 0 && legacy[legacy.len - 1].start >= lexer.pos) {
    const Span* first = std::lower_bound(legacy.begin(), legacy.end(), lexer.pos,
                                         [](const Span& s, uint32_t pos) { return s.start < pos; });
    legacy.len = uint32_t(first - legacy.begin());
  }
  lexer.first_pending_comment = cp.first_pending_comment;
  token = token_by_fields(cp.token);
  if (cp.nodes_len > ast.nodes.len) fatal("assertion failed: nodes_len <= self.nodes.len()");
  if (cp.extra_data_len > ast.extra_data.len) fatal("assertion failed: extra_data_len <= self.extra_data.len()");
  ast.nodes.truncate(cp.nodes_len);
  ast.extra_data.truncate(cp.extra_data_len);
  if (diagnostics.size() >= cp.diagnostics_len) diagnostics.erase(diagnostics.begin() + cp.diagnostics_len, diagnostics.end());
  // A remembered lookahead error stays (it describes the source), but what
  // counts as pushed after it is measured from what is left.
  lookahead_error.diagnostics_len = std::min(lookahead_error.diagnostics_len, cp.diagnostics_len);
  grammar_flags = cp.grammar_flags;
  context_flags = cp.context_flags;
  statement_context = StatementContext(cp.statement_context);
  source_type_evidence = cp.evidence;
  replay_undo_log(cp.undo_log_len);
  goal_flags = cp.goal_flags;
  first_await_in_arrow_params = cp.first_await;
}

}  // namespace ecma
