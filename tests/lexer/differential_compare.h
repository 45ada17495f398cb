// The fast-path differential: one source scanned with the fast path on and
// with it disabled, and the first difference between the two runs (tokens
// with flags and spans, the stopping error, comments with anchors, HTML-like
// comment spans). Shared by the differential test and the lexer fuzzer.
// Sources are copied into exact-size heap blocks so that the sanitizer
// build catches any read past the end.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "allocator/arena.h"
#include "ecma_parser/lexer/lexer.h"
#include "tests/lexer/differential_driver.h"

namespace ecma::lexdiff {

struct Exact {
  std::unique_ptr<uint8_t[]> bytes;
  uint32_t len;
  explicit Exact(const std::string& s)
      : bytes(new uint8_t[s.size() ? s.size() : 1]), len(static_cast<uint32_t>(s.size())) {
    if (!s.empty()) std::memcpy(bytes.get(), s.data(), s.size());
  }
};

struct LexRun {
  std::vector<Token> tokens;
  std::vector<Comment> comments;
  std::vector<Span> legacy;
  LexError error = LEX_OK;
  uint32_t error_pos = 0;
  uint32_t final_pos = 0;
  bool regex_unterminated = false;
  uint64_t fast_tokens = 0;  // tokens the fast path produced (fast runs)
};

inline LexRun lex_all(const Exact& src, bool fast, bool html_comments_allowed) {
  Arena arena;
  Lexer lx;
  Token tok = init_lexer(lx, arena, src.bytes.get(), src.len, html_comments_allowed, true);
  set_fast_path_enabled(lx, fast);
  LexRun run;
  std::vector<bool> braces;
  lexdrive::DriveResult r = lexdrive::drive(
      lx, tok, braces, [&](const Token& t) { run.tokens.push_back(t); }, &run.fast_tokens);
  run.error = r.error;
  run.error_pos = r.error_pos;
  run.regex_unterminated = r.regex_unterminated;
  run.final_pos = lx.pos;
  run.comments.assign(lx.comments.begin(), lx.comments.end());
  run.legacy.assign(lx.legacy_comment_spans.begin(), lx.legacy_comment_spans.end());
  return run;
}

inline std::string describe(const Token& t) {
  std::ostringstream o;
  o << token_kind_name(t.kind()) << " flags=" << int(t.flags()) << " [" << t.start << "," << t.end
    << ")";
  return o.str();
}

// Empty when both runs agree; otherwise the first difference.
inline std::string compare(const LexRun& a, const LexRun& b) {
  std::ostringstream o;
  size_t n = std::min(a.tokens.size(), b.tokens.size());
  for (size_t i = 0; i < n; ++i) {
    const Token& x = a.tokens[i];
    const Token& y = b.tokens[i];
    if (x.word != y.word || x.start != y.start || x.end != y.end) {
      o << "token " << i << ": fast " << describe(x) << " vs full " << describe(y);
      return o.str();
    }
  }
  if (a.tokens.size() != b.tokens.size()) {
    o << "token count: fast " << a.tokens.size() << " vs full " << b.tokens.size();
    return o.str();
  }
  if (a.error != b.error || a.error_pos != b.error_pos || a.regex_unterminated != b.regex_unterminated) {
    o << "error: fast " << int(static_cast<uint8_t>(a.error)) << "@" << a.error_pos << " vs full "
      << int(static_cast<uint8_t>(b.error)) << "@" << b.error_pos;
    return o.str();
  }
  if (a.final_pos != b.final_pos) {
    o << "final pos: fast " << a.final_pos << " vs full " << b.final_pos;
    return o.str();
  }
  size_t m = std::min(a.comments.size(), b.comments.size());
  for (size_t i = 0; i < m; ++i) {
    const Comment& x = a.comments[i];
    const Comment& y = b.comments[i];
    if (x.start != y.start || x.end != y.end || x.anchor != y.anchor || x.kind != y.kind ||
        x.trailing != y.trailing) {
      o << "comment " << i << ": fast [" << x.start << "," << x.end << ") anchor " << x.anchor
        << " trailing " << x.trailing << " vs full [" << y.start << "," << y.end << ") anchor "
        << y.anchor << " trailing " << y.trailing;
      return o.str();
    }
  }
  if (a.comments.size() != b.comments.size()) {
    o << "comment count: fast " << a.comments.size() << " vs full " << b.comments.size();
    return o.str();
  }
  if (a.legacy.size() != b.legacy.size()) {
    o << "legacy comment count differs";
    return o.str();
  }
  for (size_t i = 0; i < a.legacy.size(); ++i) {
    if (a.legacy[i].start != b.legacy[i].start || a.legacy[i].end != b.legacy[i].end) {
      o << "legacy comment " << i << " differs";
      return o.str();
    }
  }
  return {};
}

inline std::string differ(const std::string& text, bool html_comments_allowed) {
  Exact src(text);
  return compare(lex_all(src, true, html_comments_allowed), lex_all(src, false, html_comments_allowed));
}
}  // namespace ecma::lexdiff
