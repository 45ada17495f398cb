// The result buffer: exact size, section layout, padding, UTF-16 spans and
// the packed diagnostics, on trees built by hand.
#include "js/result_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "js/offset_map.h"

namespace ecma::bridge {
namespace {

uint32_t rd32(const HeapVec<uint8_t>& b, uint64_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

struct Fixture {
  Arena arena;
  Ast ast;
  DiagnosticList diagnostics;

  explicit Fixture(std::string_view source) {
    ast.arena = &arena;
    ast.nodes = NodeStore::make(arena);
    ast.extra_data = ExtraData::make(arena);
    ast.comments = ArenaVec<Comment>::make(arena);
    ast.strings = StringPool::make(arena, source);
  }
  void nodes(uint32_t n, Span span = {0, 0}) {
    for (uint32_t i = 0; i < n; ++i) {
      NodeData d;
      d.w[0] = 0x11110000u + i;
      d.w[3] = 0xABCD0000u + i;
      ast.nodes.push_raw(span, NodeKind(i % 176), d);
    }
    ast.root = n - 1;
  }
  HeapVec<uint8_t> write(uint32_t utf16_length) {
    // Not zero-filled: the writer owes every byte, padding included.
    HeapVec<uint8_t> out(size_t(buffer_size(ast, diagnostics)), 0xA5);
    write_result_buffer({out.data(), out.size()}, ast, diagnostics, utf16_length);
    return out;
  }
};

Diagnostic diag(uint32_t start, uint32_t end, std::string_view message) {
  Diagnostic d;
  d.message = DiagnosticText::static_text(message);
  d.start = start;
  d.end = end;
  return d;
}

TEST(ResultBuffer, SizeAndSectionOffsetsOfTheWorkedExample) {
  Fixture f("0123456789");
  f.nodes(3);
  f.ast.extra_data.push(7);
  f.ast.extra_data.push(8);
  string_pool_intern(f.ast.strings, "abcde");
  f.ast.comments.push(Comment{1, 3, 0, CommentKind::Block, 0});
  Diagnostic d = diag(2, 4, "0123456789");
  d.labels.push_back(Label{DiagnosticText::static_text("four"), 5, 6});
  f.diagnostics.push_back(std::move(d));
  ASSERT_EQ(buffer_size(f.ast, f.diagnostics), 196u);
  ResultLayout l = result_layout(f.ast);
  EXPECT_EQ(l.spans, 40u);
  EXPECT_EQ(l.kinds, 64u);
  EXPECT_EQ(l.data, 72u);
  EXPECT_EQ(l.extra_data, 120u);
  EXPECT_EQ(l.extra, 128u);
  EXPECT_EQ(l.comments, 136u);
  EXPECT_EQ(l.diagnostics, 152u);

  HeapVec<uint8_t> b = f.write(10);
  const uint32_t header[10] = {3, 2, 5, 10, 1, 0, 1, 2, 0, 10};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(rd32(b, 4 * i), header[i]) << "header word " << i;
  EXPECT_EQ(b[64], 0);
  EXPECT_EQ(b[65], 1);
  EXPECT_EQ(b[66], 2);
  for (int i = 67; i < 72; ++i) EXPECT_EQ(b[i], 0) << "kind padding " << i;
  EXPECT_EQ(rd32(b, 72), 0x11110000u);
  EXPECT_EQ(rd32(b, 72 + 16 * 2 + 12), 0xABCD0002u);
  EXPECT_EQ(rd32(b, 120), 7u);
  EXPECT_EQ(rd32(b, 124), 8u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[128]), 5), "abcde");
  for (int i = 133; i < 136; ++i) EXPECT_EQ(b[i], 0);
  EXPECT_EQ(rd32(b, 136), 1u);
  EXPECT_EQ(rd32(b, 140), 3u);
  EXPECT_EQ(rd32(b, 144), 1u);
  EXPECT_EQ(rd32(b, 148), 3u);
  // kind, start, end, message, has_help 0, label count, label.
  EXPECT_EQ(b[152], 0);
  EXPECT_EQ(rd32(b, 153), 2u);
  EXPECT_EQ(rd32(b, 157), 4u);
  EXPECT_EQ(rd32(b, 161), 10u);
  EXPECT_EQ(b[175], 0);
  EXPECT_EQ(rd32(b, 176), 1u);
  EXPECT_EQ(rd32(b, 180), 5u);
  EXPECT_EQ(rd32(b, 184), 6u);
  EXPECT_EQ(rd32(b, 188), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[192]), 4), "four");
}

TEST(ResultBuffer, KindPaddingAndEmptyPool) {
  for (uint32_t n : {1u, 8u, 9u, 16u}) {
    Fixture f("");
    f.nodes(n);
    const uint64_t pad = (8 - n % 8) % 8;
    EXPECT_EQ(buffer_size(f.ast, f.diagnostics), 40 + 25 * n + pad) << n;
    HeapVec<uint8_t> b = f.write(0);
    EXPECT_EQ(rd32(b, 40 + 9 * n + pad), 0x11110000u) << "payloads start after the padding, n=" << n;
  }
}

// A tree of `n` nodes over a source of as many bytes (700,001 give a result
// above 16 MiB), with extra data, pooled text, comments and one diagnostic.
uint32_t large_comment_count(uint32_t n) { return std::min(3001u, n / 200); }

void fill_large(Fixture& f, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) {
    NodeData d;
    for (uint32_t k = 0; k < 4; ++k) d.w[k] = i * 4 + k;
    f.ast.nodes.push_raw(Span{i, i + 1}, NodeKind(i % 176), d);
  }
  f.ast.root = n - 1;
  for (uint32_t i = 0; i < 20001; ++i) f.ast.extra_data.push(0x5A000000u + i);
  std::string text(70001, 'a');
  for (size_t i = 0; i < text.size(); ++i) text[i] = char('a' + i % 26);
  string_pool_intern(f.ast.strings, text);
  for (uint32_t i = 0; i < large_comment_count(n); ++i) f.ast.comments.push(Comment{i * 200 + 3, i * 200 + 9, i * 200 + 9, CommentKind::Block, 0});
  f.diagnostics.push_back(diag(n - 2, n, "late"));
}

TEST(ResultBuffer, ColumnsOfAResultLargerThanTheCachesAreCopiedExactly) {
  // Above 1 MiB the large columns are written with streaming stores in
  // pieces, above 16 MiB taken by helper threads too, while the calling
  // thread converts the spans and writes comments and diagnostics: every
  // byte of each section, the odd tails and the padding must still be the
  // tree's. The second source starts with a two-byte character, so its spans
  // are converted beside the copies.
  for (const uint32_t n : {700001u, 60001u})
  for (const bool ascii : {true, false}) {
    SCOPED_TRACE(testing::Message() << n << " nodes, " << (ascii ? "ASCII source" : "source with a two-byte character"));
    std::string source(n, 'x');
    if (!ascii) source.replace(0, 2, "\xC3\xA9");
    const uint32_t utf16_length = ascii ? n : n - 1;
    Fixture f(source);
    fill_large(f, n);
    HeapVec<uint8_t> b = f.write(utf16_length);
    ASSERT_GE(b.size(), n > 100000 ? size_t(16) << 20 : size_t(1) << 20);
    const ResultLayout l = result_layout(f.ast);
    // Offset 1 lies inside the character and translates to its start.
    auto utf16 = [&](uint32_t o) { return ascii ? o : o < 2 ? 0 : o - 1; };
    if (ascii) {
      EXPECT_EQ(std::memcmp(b.data() + l.spans, f.ast.nodes.spans, 8ull * n), 0);
    } else {
      for (uint32_t i = 0; i < n; ++i) {
        ASSERT_EQ(rd32(b, l.spans + 8ull * i), utf16(i)) << i;
        ASSERT_EQ(rd32(b, l.spans + 8ull * i + 4), utf16(i + 1)) << i;
      }
    }
    EXPECT_EQ(std::memcmp(b.data() + l.kinds, f.ast.nodes.kinds, n), 0);
    for (uint64_t at = l.kinds + n; at < l.data; ++at) EXPECT_EQ(b[at], 0) << at;
    EXPECT_EQ(std::memcmp(b.data() + l.data, f.ast.nodes.data, 16ull * n), 0);
    EXPECT_EQ(std::memcmp(b.data() + l.extra_data, f.ast.extra_data.data, 4ull * f.ast.extra_data.len), 0);
    EXPECT_EQ(std::memcmp(b.data() + l.extra, f.ast.strings.extra.data, f.ast.strings.extra.len), 0);
    for (uint64_t at = l.extra + f.ast.strings.extra.len; at < l.comments; ++at) EXPECT_EQ(b[at], 0) << at;
    for (uint32_t i = 0; i < large_comment_count(n); ++i) {
      const uint64_t c = l.comments + 16ull * i;
      ASSERT_EQ(rd32(b, c), utf16(i * 200 + 3)) << i;
      ASSERT_EQ(rd32(b, c + 4), utf16(i * 200 + 9)) << i;
      ASSERT_EQ(rd32(b, c + 8), i * 200 + 3) << i;
    }
    EXPECT_EQ(rd32(b, l.diagnostics + 1), utf16(n - 2));
    EXPECT_EQ(b.size(), l.diagnostics + kDiagnosticFixedBytes + 4);
  }
}

TEST(ResultBuffer, LargeResultsWrittenFromSeveralThreadsAtOnce) {
  // The helper threads serve one result at a time: calls that overlap copy
  // alone or take the helpers in turn, and a helper never joins a result
  // that is already done. Every buffer must equal the one written alone.
  const uint32_t n = 700001;
  Fixture f(std::string(n, 'x'));
  fill_large(f, n);
  const HeapVec<uint8_t> reference = f.write(n);
  constexpr int kThreads = 3;
  int mismatches[kThreads] = {};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      HeapVec<uint8_t> out(reference.size(), 0xA5);
      for (int round = 0; round < 4; ++round) {
        write_result_buffer({out.data(), out.size()}, f.ast, f.diagnostics, n);
        if (out != reference) ++mismatches[t];
        out.assign(out.size(), 0xA5);
      }
    });
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

TEST(ResultBuffer, HelpPresenceAndHeaderWord8) {
  Fixture f("x");
  f.nodes(1);
  f.ast.source_type = SourceType::CommonJs;
  f.ast.lang = Lang::Tsx;
  f.diagnostics.push_back(diag(0, 1, "m"));
  Diagnostic empty_help = diag(0, 1, "m");
  empty_help.help = DiagnosticText::static_text("");
  f.diagnostics.push_back(std::move(empty_help));
  // 18 + 1, then 18 + 1 + 4 for the empty help text.
  EXPECT_EQ(buffer_size(f.ast, f.diagnostics), 40 + 24 + 8 + 19 + 23);
  HeapVec<uint8_t> b = f.write(1);
  EXPECT_EQ(rd32(b, 32), 14u);
  const uint64_t d0 = 40 + 24 + 8;
  EXPECT_EQ(b[d0 + 14], 0);  // no help: has_help 0, label count follows
  EXPECT_EQ(rd32(b, d0 + 15), 0u);
  const uint64_t d1 = d0 + 19;
  EXPECT_EQ(b[d1 + 14], 1);  // empty help: has_help 1 and length 0
  EXPECT_EQ(rd32(b, d1 + 15), 0u);
  EXPECT_EQ(rd32(b, d1 + 19), 0u);
  EXPECT_EQ(b.size(), d1 + 23);
}

TEST(ResultBuffer, SpansCommentsAndDiagnosticsInUtf16) {
  // "é/*€*/x": bytes 0-1 é, 2-3 "/*", 4-6 €, 7-8 "*/", 9 x.
  const std::string src = "\xC3\xA9/*\xE2\x82\xAC*/x";
  Fixture f(src);
  f.ast.nodes.push_raw({9, 10}, NodeKind::IdentifierReference, NodeData{});
  f.ast.nodes.push_raw({0, 10}, NodeKind::Program, NodeData{});
  f.ast.root = 1;
  f.ast.comments.push(Comment{2, 9, 9, CommentKind::Block, 0});
  Diagnostic d = diag(9, 10, "bad");
  d.labels.push_back(Label{DiagnosticText::static_text("here"), 4, 7});
  f.diagnostics.push_back(std::move(d));
  HeapVec<uint8_t> b = f.write(7);
  EXPECT_EQ(rd32(b, 36), 0u);  // first_non_ascii
  EXPECT_EQ(rd32(b, 40), 6u);
  EXPECT_EQ(rd32(b, 44), 7u);
  EXPECT_EQ(rd32(b, 48), 0u);
  EXPECT_EQ(rd32(b, 52), 7u);
  const uint64_t c = result_layout(f.ast).comments;
  EXPECT_EQ(rd32(b, c), 1u);
  EXPECT_EQ(rd32(b, c + 4), 6u);
  EXPECT_EQ(rd32(b, c + 8), 2u);  // byte offsets stay
  EXPECT_EQ(rd32(b, c + 12), 9u);
  const uint64_t dg = c + 16;
  EXPECT_EQ(rd32(b, dg + 1), 6u);
  EXPECT_EQ(rd32(b, dg + 5), 7u);
  const uint64_t label = dg + 1 + 8 + 4 + 3 + 1 + 4;
  EXPECT_EQ(rd32(b, label), 3u);
  EXPECT_EQ(rd32(b, label + 4), 4u);

  // utf16Length equal to the byte length: no map, offsets pass through,
  // first_non_ascii is the source length (even though the caller was wrong).
  HeapVec<uint8_t> raw = f.write(uint32_t(src.size()));
  EXPECT_EQ(rd32(raw, 36), uint32_t(src.size()));
  EXPECT_EQ(rd32(raw, 40), 9u);
  // A wrong utf16Length that still differs gets the correct map.
  HeapVec<uint8_t> wrong = f.write(1234);
  EXPECT_EQ(rd32(wrong, 40), 6u);
}

TEST(ResultBuffer, NodeSpansAroundTheAsciiPrefixMatchTheMap) {
  // ASCII up to byte 300, then characters in several 256-byte blocks: spans
  // wholly before, straddling, after, at and one past the end of the source,
  // in an order that goes back and forth, with an odd node count. The writer
  // shifts pairs of spans that lie inside one window between two characters
  // at once: pairs inside the first, a middle and the last window, pairs that
  // leave them forward and backward, and a pair reaching past the end.
  // The AVX2 copy takes four spans a step (runs of them inside the middle
  // and the last window at the end), the last one goes by the scalar loop.
  std::string src(300, 'a');
  src += "\xE2\x82\xAC";
  src += std::string(500, 'b');
  src += "\xF0\x9F\x98\x80\xC3\xA9";
  src += std::string(40, 'c');
  const uint32_t len = uint32_t(src.size());
  const Span spans[] = {{0, 10},    {5, 299},  {299, 300}, {300, 301}, {0, len},    {301, 304},
                        {10, 20},   {304, 900}, {805, 809}, {809, 811}, {len, len}, {len + 1, len + 7},
                        {100, 200}, {0, 0},    {811, len},  {320, 330}, {310, 790},  {400, 500},
                        {303, 304}, {812, 820}, {830, len},  {0, 5},     {6, 7},      {812, 813},
                        {len, len}, {len - 1, len + 1}, {350, 360}, {370, 380}, {12, 13}, {0, len},
                        {310, 320}, {320, 330}, {330, 340}, {340, 350}, {350, 360}, {360, 370},
                        {812, 815}, {815, 818}, {818, 820}, {820, 825}, {825, 830}};
  Fixture f(src);
  for (const Span& sp : spans) f.ast.nodes.push_raw(sp, NodeKind::IdentifierReference, NodeData{});
  f.ast.root = 0;
  OffsetMapBuild m = build_offset_map({reinterpret_cast<const uint8_t*>(src.data()), src.size()});
  // Both copies of the conversion: four spans a step (AVX2) and two.
  for (const bool wide : {false, true}) {
    if (!set_writer_vectors(wide)) continue;
    HeapVec<uint8_t> b = f.write(len - 6);
    for (size_t i = 0; i < std::size(spans); ++i) {
      OffsetCache fresh(m.map, len);
      EXPECT_EQ(rd32(b, 40 + 8 * i), to_utf16_offset(fresh, spans[i].start)) << "start of node " << i << " wide " << wide;
      EXPECT_EQ(rd32(b, 44 + 8 * i), to_utf16_offset(fresh, spans[i].end)) << "end of node " << i << " wide " << wide;
    }
  }
  set_writer_vectors(true);
}

}  // namespace
}  // namespace ecma::bridge
