// Sizing and writing the result buffer.
#include "js/result_buffer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <mutex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The span conversion's copy built for AVX2, picked at load time.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__SSE2__)
#define ECMA_WRITER_HAS_AVX2 1
#include <immintrin.h>
#else
#define ECMA_WRITER_HAS_AVX2 0
#endif

#include "allocator/fail.h"
#include "allocator/threads.h"
#include "js/offset_map.h"

namespace ecma::bridge {

namespace {

constexpr uint64_t round_up(uint64_t n, uint64_t m) { return (n + m - 1) / m * m; }

inline uint32_t checked_u32(uint64_t v, const char* message) {
  if (v > 0xFFFFFFFFull) [[unlikely]]
    fatal(message);
  return uint32_t(v);
}

// Copies `n` bytes with streaming stores after an aligning head: the
// destination is cold host memory that nobody reads before the call
// returns, and ordinary stores would read every line of it before writing
// it. The caller fences (sfence) before the bytes are handed on.
void stream_copy(uint8_t* d, const uint8_t* s, uint64_t n) {
#if defined(__SSE2__)
  const uint64_t head = std::min<uint64_t>((16 - (reinterpret_cast<uintptr_t>(d) & 15)) & 15, n);
  std::memcpy(d, s, head);
  s += head, d += head, n -= head;
  const uint64_t body = n & ~uint64_t(63);
  for (uint64_t k = 0; k < body; k += 64) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k + 32));
    const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k + 48));
    _mm_stream_si128(reinterpret_cast<__m128i*>(d + k), a);
    _mm_stream_si128(reinterpret_cast<__m128i*>(d + k + 16), b);
    _mm_stream_si128(reinterpret_cast<__m128i*>(d + k + 32), c);
    _mm_stream_si128(reinterpret_cast<__m128i*>(d + k + 48), e);
  }
  std::memcpy(d + body, s + body, n - body);
#else
  std::memcpy(d, s, n);
#endif
}

void store_fence() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

// The large column copies of a result above 1 MiB, in pieces that end at
// 2 MiB steps of the destination (one huge page each), taken in turn by the
// calling thread and, above 16 MiB, a few helper threads. A call that gets
// fresh host memory spends more time in the kernel zeroing the pages it
// first touches than in the copy itself (typescript.js: 28 MB, about 13% of
// a call against 4% for the copy); both scale with the threads that touch
// the pages. The caller never waits for a helper to start: it takes every
// piece that is left, and waits only for pieces already being copied.
class CopyQueue {
 public:
  static constexpr uint64_t kPieceBytes = uint64_t(2) << 20;

  void add(uint8_t* dst, const void* src, uint64_t n) {
    const uint8_t* s = static_cast<const uint8_t*>(src);
    while (n) {
      const uint64_t to_step = kPieceBytes - (reinterpret_cast<uintptr_t>(dst) & (kPieceBytes - 1));
      const uint64_t k = std::min(n, to_step);
      pieces_.push_back(Piece{dst, s, k});
      bytes_ += k;
      dst += k, s += k, n -= k;
    }
  }
  uint64_t bytes() const { return bytes_; }
  bool empty() const { return pieces_.empty(); }

  // Copies pieces until none is left; fenced, so that the pool's mutex (or
  // the caller's return) publishes the streamed bytes.
  void drain() {
    for (size_t i; (i = next_.fetch_add(1, std::memory_order_relaxed)) < pieces_.size();)
      stream_copy(pieces_[i].dst, pieces_[i].src, pieces_[i].n);
    store_fence();
  }

 private:
  struct Piece {
    uint8_t* dst;
    const uint8_t* src;
    uint64_t n;
  };
  HeapVec<Piece> pieces_;
  uint64_t bytes_ = 0;
  std::atomic<size_t> next_{0};
};

// Up to three helper threads, started with the first result that wants
// them and parked between results: creating and joining three threads costs
// 0.1-0.2 ms on this kind of VM, and a thread's exit touches code pages of
// the C library that the host's long-lived threads never do. A result is
// offered to the helpers as a job; a helper that wakes while the job is open
// joins it and copies pieces, and the caller, once it has taken every piece
// left, closes the job and waits only for the helpers that joined. The pool
// serves one call at a time (another thread's call meanwhile copies alone)
// and is never destroyed: its parked threads end with the process. After a
// fork the child has none of its threads, so it is not used there.
class CopyPool {
 public:
  static constexpr int kMaxHelpers = 3;

  static CopyPool* get() {
    static CopyPool* pool = new CopyPool;
    return ForkedFlag<CopyPool>::in_child() ? nullptr : pool;
  }

  // Opens a job for `helpers` of the threads; false when another call holds
  // the pool or no thread could be started.
  bool open(CopyQueue& queue, int helpers) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (job_ || busy_) return false;
    start_threads(helpers);
    if (started_ == 0) return false;
    busy_ = true;
    job_ = &queue;
    wanted_ = helpers;
    joined_ = 0;
    ++generation_;
    wake_.notify_all();
    return true;
  }

  // Ends the job: no helper joins it any more; waits for those that did.
  void close() {
    std::unique_lock<std::mutex> lock(mutex_);
    job_ = nullptr;
    done_.wait(lock, [&] { return active_ == 0; });
    busy_ = false;
  }

 private:
  // Under mutex_.
  void start_threads(int helpers) {
    if (started_ < helpers) started_ += start_detached_threads(helpers - started_, 64 * 1024, run, this);
  }

  static void* run(void* self) {
    CopyPool& pool = *static_cast<CopyPool*>(self);
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(pool.mutex_);
    for (;;) {
      pool.wake_.wait(lock, [&] { return pool.job_ && pool.generation_ != seen; });
      seen = pool.generation_;
      if (pool.joined_ == pool.wanted_) continue;
      ++pool.joined_;
      ++pool.active_;
      CopyQueue* queue = pool.job_;
      lock.unlock();
      queue->drain();  // fenced; the mutex then orders it before close()
      lock.lock();
      if (--pool.active_ == 0) pool.done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;  // a job was opened
  std::condition_variable done_;  // the last helper of a job left it
  // All under mutex_: the open job (set by open, cleared by close), whether
  // a call holds the pool (open to the end of close), the job's number, the
  // helpers it wants and those that joined it, those still copying, and the
  // threads started so far.
  CopyQueue* job_ = nullptr;
  bool busy_ = false;
  uint64_t generation_ = 0;
  int wanted_ = 0;
  int joined_ = 0;
  int active_ = 0;
  int started_ = 0;
};

// The helpers' share of one result: none below 16 MiB (helpers for results
// of 2-16 MiB left the best and median writer times unchanged), then one
// helper per 8 MiB of queued copies after the first, at most three, and
// never more than the other CPUs this thread may run on (a process pinned to
// one core gains nothing from them). Without the pool the caller copies
// everything itself.
class [[nodiscard]] CopyHelpers {
 public:
  CopyHelpers(CopyQueue& queue, uint64_t result_bytes) {
    if (result_bytes < kParallelCopyResultBytes) return;
    int want = int(std::min<uint64_t>(queue.bytes() / (uint64_t(8) << 20), CopyPool::kMaxHelpers));
    if (want == 0) return;
    want = helper_threads_for(want);
    if (want <= 0) return;
    CopyPool* pool = CopyPool::get();
    if (pool && pool->open(queue, want)) pool_ = pool;
  }
  ~CopyHelpers() {
    if (pool_) pool_->close();
  }
  CopyHelpers(const CopyHelpers&) = delete;
  CopyHelpers& operator=(const CopyHelpers&) = delete;

 private:
  CopyPool* pool_ = nullptr;
};

// Sequential writer over the buffer; each write checks the remaining room.
class Cursor {
 public:
  explicit Cursor(std::span<uint8_t> out) : base_(out.data()), len_(out.size()) {}

  uint8_t* take(uint64_t n) {
    if (n > len_ - pos_) [[unlikely]]
      fatal("index out of bounds");
    uint8_t* p = base_ + pos_;
    pos_ += n;
    return p;
  }
  void u8(uint8_t v) { *take(1) = v; }
  void u32(uint32_t v) {
    uint8_t* p = take(4);
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
  }
  void bytes(const void* src, uint64_t n) {
    uint8_t* p = take(n);
    if (n) std::memcpy(p, src, n);
  }
  // A column section of the tree. In a result larger than a core's own
  // cache (1 MiB of L2 here), whose destination lines are cold host memory
  // on nearly every call, the large columns are queued for streaming copies
  // (see CopyQueue): ordinary stores would first read every line from
  // memory (three.cjs, 5 MB: the writer's best time about a tenth lower
  // without those reads). Smaller results keep ordinary stores, which leave
  // them in the caches for a caller that reads them at once.
  void column(const void* src, uint64_t n) {
    uint8_t* p = take(n);
    if (n >= kStreamColumnBytes && len_ >= kStreamResultBytes) {
      queue_.add(p, src, n);
      return;
    }
    if (n) std::memcpy(p, src, n);
  }
  // Bytes that are only reserved here and written later by the caller.
  uint8_t* reserve(uint64_t n) { return take(n); }
  CopyQueue& queue() { return queue_; }
  // Padding is written here rather than by zero-filling the whole buffer
  // first: one pass over the result instead of two.
  void zeros(uint64_t n) {
    uint8_t* p = take(n);
    if (n) std::memset(p, 0, n);
  }
  void text(const DiagnosticText& t) {
    u32(checked_u32(t.size(), "byte sequence length exceeds u32"));
    bytes(t.data(), t.size());
  }
  uint64_t pos() const { return pos_; }

 private:
  static constexpr uint64_t kStreamResultBytes = uint64_t(1) << 20;
  static constexpr uint64_t kStreamColumnBytes = 64 * 1024;
  uint8_t* base_;
  uint64_t len_;
  uint64_t pos_ = 0;
  CopyQueue queue_;
};

static_assert(std::endian::native == std::endian::little, "sections are copied as little-endian words");

// Span k's two offsets through the block table, stored at its place in the
// converted column.
[[gnu::always_inline]] inline void convert_span(uint8_t* p, const Span* spans, uint32_t k, const OffsetBlocks& blocks,
                                                OffsetCache& cache) {
  const uint32_t pair[2] = {to_utf16_offset(blocks, cache, spans[k].start), to_utf16_offset(blocks, cache, spans[k].end)};
  std::memcpy(p + 8ull * k, pair, 8);
}

// Spans first..last - 1 of a step that left the cache's window, the last
// one's end through the cache alone: that moves the window to the step's
// last offset, where the next spans most likely are.
[[gnu::always_inline]] inline void convert_step_outside(uint8_t* p, const Span* spans, uint32_t first, uint32_t last,
                                                        const OffsetBlocks& blocks, OffsetCache& cache) {
  for (uint32_t k = first; k + 1 < last; ++k) convert_span(p, spans, k, blocks, cache);
  const uint32_t pair[2] = {to_utf16_offset(blocks, cache, spans[last - 1].start),
                            to_utf16_offset(cache, spans[last - 1].end)};
  std::memcpy(p + 8ull * (last - 1), pair, 8);
}

// The cache's window as lane values: an offset is inside when offset -
// start, unsigned, is below the width; the sign-bit bias makes that one
// signed compare.
struct SpanWindow {
  int32_t start;
  int32_t biased_width;
  int32_t delta;
};

inline SpanWindow span_window(const OffsetCache& cache) {
  const uint64_t end = cache.window_end < 0xFFFFFFFFull ? cache.window_end : 0xFFFFFFFFull;
  return {int32_t(cache.window_start), int32_t((uint32_t(end) - cache.window_start) ^ 0x80000000u),
          int32_t(cache.delta)};
}

#if ECMA_WRITER_HAS_AVX2
// Four spans a step (see the two-span loop in write_result_buffer); returns
// where it stopped.
[[gnu::target("avx2")]] uint32_t convert_spans_avx2(uint8_t* p, const Span* spans, uint32_t n,
                                                    const OffsetBlocks& blocks, OffsetCache& cache) {
  const __m256i bias = _mm256_set1_epi32(int32_t(0x80000000u));
  SpanWindow w = span_window(cache);
  __m256i lo = _mm256_set1_epi32(w.start), width = _mm256_set1_epi32(w.biased_width),
          delta = _mm256_set1_epi32(w.delta);
  uint32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(spans + i));
    const __m256i inside = _mm256_cmpgt_epi32(width, _mm256_xor_si256(_mm256_sub_epi32(v, lo), bias));
    if (_mm256_movemask_epi8(inside) == -1) [[likely]] {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 8ull * i), _mm256_sub_epi32(v, delta));
      continue;
    }
    convert_step_outside(p, spans, i, i + 4, blocks, cache);
    w = span_window(cache);
    lo = _mm256_set1_epi32(w.start), width = _mm256_set1_epi32(w.biased_width), delta = _mm256_set1_epi32(w.delta);
  }
  return i;
}

bool avx2_available() {
  __builtin_cpu_init();  // this may run among the static initialisers
  return __builtin_cpu_supports("avx2") != 0;
}

// Set at load time and by set_writer_vectors.
bool writer_avx2 = avx2_available();
#endif

}  // namespace

bool set_writer_vectors(bool wide) {
#if ECMA_WRITER_HAS_AVX2
  writer_avx2 = wide && avx2_available();
  return writer_avx2 == wide;
#else
  return !wide;
#endif
}

ResultLayout result_layout(const Ast& ast) {
  const uint64_t n = ast.nodes.len;
  ResultLayout l;
  l.spans = kHeaderBytes;
  l.kinds = l.spans + 8 * n;
  l.data = l.kinds + round_up(n, 8);
  l.extra_data = l.data + 16 * n;
  l.extra = l.extra_data + 4 * uint64_t(ast.extra_data.len);
  l.comments = l.extra + round_up(ast.strings.extra.len, 4);
  l.diagnostics = l.comments + kCommentBytes * uint64_t(ast.comments.len);
  l.end = l.diagnostics;
  return l;
}

uint64_t buffer_size(const Ast& ast, std::span<const Diagnostic> diagnostics) {
  uint64_t size = result_layout(ast).diagnostics;
  for (const Diagnostic& d : diagnostics) {
    size += kDiagnosticFixedBytes + d.message.size();
    if (d.help.has_text()) size += 4 + d.help.size();
    for (const Label& l : d.labels) size += kLabelFixedBytes + l.text.size();
  }
  return size;
}

uint64_t write_result_buffer(std::span<uint8_t> out, const Ast& ast, std::span<const Diagnostic> diagnostics,
                             uint32_t utf16_length) {
  const uint64_t source_len64 = ast.strings.source_len;
  const uint32_t source_len = checked_u32(source_len64, "AST source length exceeds u32");
  const uint32_t diagnostic_count = checked_u32(diagnostics.size(), "diagnostic count exceeds u32");

  OffsetMapBuild offsets{OffsetMap(), source_len};
  if (utf16_length != source_len)
    offsets = build_offset_map({reinterpret_cast<const uint8_t*>(ast.strings.source), size_t(source_len64)});
  const uint32_t first_non_ascii = checked_u32(offsets.first_non_ascii, "AST source length exceeds u32");
  const bool convert = !offsets.map.empty();
  OffsetCache cache(offsets.map, source_len);
  const OffsetBlocks blocks = convert ? build_offset_blocks(offsets.map, source_len) : OffsetBlocks();
  auto utf16 = [&](uint32_t o) { return convert ? to_utf16_offset(blocks, cache, o) : o; };

  const NodeId root = ast.root_id();
  const uint32_t n = ast.nodes.len;
  Cursor w(out);

  w.u32(n);
  w.u32(ast.extra_data.len);
  w.u32(ast.strings.extra.len);
  w.u32(source_len);
  w.u32(ast.comments.len);
  w.u32(0);
  w.u32(diagnostic_count);
  w.u32(root);
  w.u32(uint32_t(ast.source_type) | (uint32_t(ast.lang) << 2));
  w.u32(first_non_ascii);

  const Span* spans = ast.nodes.spans;
  uint8_t* converted_spans = nullptr;
  if (!convert)
    w.column(spans, 8ull * n);
  else
    converted_spans = w.reserve(8ull * n);
  w.column(ast.nodes.kinds, n);
  w.zeros(round_up(n, 8) - n);
  w.column(ast.nodes.data, 16ull * n);
  w.column(ast.extra_data.data, 4ull * ast.extra_data.len);
  w.column(ast.strings.extra.data, ast.strings.extra.len);
  w.zeros(round_up(ast.strings.extra.len, 4) - ast.strings.extra.len);

  // The queued column copies run on the helpers from here on, beside the
  // span conversion, the comments and the diagnostics, which write other
  // bytes of the result.
  const CopyHelpers helpers(w.queue(), out.size());

  if (convert) {
    uint8_t* p = converted_spans;
    uint32_t i = 0;
#if ECMA_WRITER_HAS_AVX2
    if (writer_avx2) i = convert_spans_avx2(p, spans, n, blocks, cache);
#endif
#if defined(__SSE2__)
    // All offsets between two multi-byte characters share one delta, and
    // consecutive nodes nearly always lie in the same such window (99.8% of
    // the span pairs of d3.js, 97% of angular-core.mjs, which has a
    // character every 600 bytes): two spans at a time are tested against
    // the cache's window with one compare and shifted by its delta. A step
    // that leaves the window is translated through the block table, and the
    // window moves to the step's last offset.
    const __m128i bias = _mm_set1_epi32(int32_t(0x80000000u));
    SpanWindow win = span_window(cache);
    __m128i lo = _mm_set1_epi32(win.start), width = _mm_set1_epi32(win.biased_width), delta = _mm_set1_epi32(win.delta);
    for (; i + 2 <= n; i += 2) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(spans + i));
      const __m128i inside = _mm_cmplt_epi32(_mm_xor_si128(_mm_sub_epi32(v, lo), bias), width);
      if (_mm_movemask_epi8(inside) == 0xFFFF) [[likely]] {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 8ull * i), _mm_sub_epi32(v, delta));
        continue;
      }
      convert_step_outside(p, spans, i, i + 2, blocks, cache);
      win = span_window(cache);
      lo = _mm_set1_epi32(win.start), width = _mm_set1_epi32(win.biased_width), delta = _mm_set1_epi32(win.delta);
    }
#endif
    for (; i < n; ++i) convert_span(p, spans, i, blocks, cache);
  }

  // Comments come in source order, so with a map their offsets lie in the
  // cache's window or a short step past it; the block table helps less here
  // than for spans, as comments hold many of the multi-byte characters and
  // their blocks are often mixed (angular-core.mjs: 26-39 -> 20-30 us per
  // call against a bounds-checked store per word). Without a map a record is
  // the comment's two offsets twice: one shuffle of its first eight bytes,
  // one store.
  uint8_t* cp = w.reserve(uint64_t(kCommentBytes) * ast.comments.len);
  const Comment* comments = ast.comments.data;
  const uint32_t comment_count = ast.comments.len;
  if (convert) {
    for (uint32_t k = 0; k < comment_count; ++k) {
      const Comment& c = comments[k];
      const uint32_t record[4] = {to_utf16_offset(cache, c.start), to_utf16_offset(cache, c.end), c.start, c.end};
      std::memcpy(cp + uint64_t(kCommentBytes) * k, record, kCommentBytes);
    }
  } else {
    uint32_t k = 0;
#if defined(__SSE2__)
    static_assert(sizeof(Comment) == kCommentBytes && offsetof(Comment, start) == 0 && offsetof(Comment, end) == 4);
    for (; k < comment_count; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(comments + k));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cp + uint64_t(kCommentBytes) * k), _mm_shuffle_epi32(v, 0x44));
    }
#endif
    for (; k < comment_count; ++k) {
      const uint32_t record[4] = {comments[k].start, comments[k].end, comments[k].start, comments[k].end};
      std::memcpy(cp + uint64_t(kCommentBytes) * k, record, kCommentBytes);
    }
  }

  for (const Diagnostic& d : diagnostics) {
    w.u8(d.kind);
    w.u32(utf16(d.start));
    w.u32(utf16(d.end));
    w.text(d.message);
    if (d.help.has_text()) {
      w.u8(1);
      w.text(d.help);
    } else {
      w.u8(0);
    }
    w.u32(checked_u32(d.labels.size(), "diagnostic label count exceeds u32"));
    for (const Label& l : d.labels) {
      w.u32(utf16(l.start));
      w.u32(utf16(l.end));
      w.text(l.text);
    }
  }
  // Below 1 MiB nothing is queued, and the call takes no atomic step.
  if (!w.queue().empty()) w.queue().drain();
  return w.pos();
}

}  // namespace ecma::bridge
