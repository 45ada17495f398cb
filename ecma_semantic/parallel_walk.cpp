// The crew of parked threads that walk handed-over functions, the hand-over
// itself, a job's walk, and the parallel road of the analysis.
//
// The crew is started by the first large analysis and then waits between
// calls (starting threads per call would cost what small trees save). It
// serves one analysis at a time; an analysis on another thread meanwhile
// walks serially. A job's walk hands over the large functions inside it in
// turn, so a wrapper that holds a whole bundle spreads over the crew; the
// main walk, once done, takes jobs too. Each job gets a builder of its own,
// made on the thread that walks it, so that nothing of an earlier job
// (tables keyed by scope or symbol ids) can reach it and its stack guard
// measures its own stack.
#include "ecma_semantic/parallel_walk.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "allocator/threads.h"
#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

namespace {

// Far more than the frames a job's walk and the serial walk differ in at a
// function (a few hundred bytes).
constexpr uintptr_t kJobStackMargin = 64 * 1024;

// Read once per analysis (without a lock: every call reads them, and the
// tests set them between analyses).
std::atomic<uint32_t> limit_min_tree{ParallelWalkLimits{}.min_tree};
std::atomic<uint32_t> limit_min_function{ParallelWalkLimits{}.min_function};
std::atomic<uint32_t> limit_max_levels{ParallelWalkLimits{}.max_levels};
std::atomic<bool> limit_bounded_copies{ParallelWalkLimits{}.bounded_copies};
std::atomic<uint64_t> handed_over_total{0};

}  // namespace

ParallelWalkLimits parallel_walk_limits() {
  return ParallelWalkLimits{limit_min_tree.load(std::memory_order_relaxed),
                            limit_min_function.load(std::memory_order_relaxed),
                            limit_max_levels.load(std::memory_order_relaxed),
                            limit_bounded_copies.load(std::memory_order_relaxed)};
}

void set_parallel_walk_limits(ParallelWalkLimits limits) {
  limit_min_tree.store(limits.min_tree, std::memory_order_relaxed);
  limit_min_function.store(limits.min_function, std::memory_order_relaxed);
  limit_max_levels.store(limits.max_levels, std::memory_order_relaxed);
  limit_bounded_copies.store(limits.bounded_copies, std::memory_order_relaxed);
}

uint64_t handed_over_functions() { return handed_over_total.load(std::memory_order_relaxed); }

// The state every walk of one parallel analysis shares.
struct SemanticBuilder::ParallelWalk {
  static constexpr int kMaxCrew = 3;
  const Ast* ast = nullptr;
  ParallelWalkLimits limits;
  FunctionCrew* crew = nullptr;
  // The jobs, kept per walking thread (the crew's threads, then the main
  // walk's) so that a hand-over takes no lock to make one; a deque, so that
  // addresses stay put as it grows.
  std::deque<FunctionJob, HeapAllocator<FunctionJob>> jobs[kMaxCrew + 1];
  HeapVec<ScopeId> chains[kMaxCrew + 1];  // hand_over's scratch, per thread
  static void walk(ParallelWalk& pw, FunctionJob& job, int thread) {
    try {
      SemanticBuilder b(*pw.ast, job.nodes);
      b.parallel = &pw;
      b.handed_over = &job.handed_over;
      b.job_thread = thread;
      b.job_level = job.level + 1;
      b.run_function_job(job);
    } catch (...) {
      job.redo = true;  // the serial walk meets (and throws) the same
    }
  }
};

class FunctionCrew {
 public:
  static constexpr int kMaxThreads = SemanticBuilder::ParallelWalk::kMaxCrew;
  // A job's walk nests as deep as the function does; the stack is only
  // reserved, and a walk that still runs out of it is redone serially.
  static constexpr size_t kStackBytes = size_t(16) << 20;
  using ParallelWalk = SemanticBuilder::ParallelWalk;
  static constexpr int kSpins = 2000;
  static void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }

  // Never destroyed: the parked threads end with the process.
  static FunctionCrew* get() {
    static FunctionCrew* crew = new FunctionCrew;
    return ForkedFlag<FunctionCrew>::in_child() ? nullptr : crew;
  }

  bool open(ParallelWalk& pw, int threads) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (busy_) return false;
    if (started_ < threads) started_ += start_detached_threads(threads - started_, kStackBytes, run, this);
    if (started_ == 0) return false;
    busy_ = true;
    closing_ = false;
    walk_ = &pw;
    queue_.clear();
    next_ = 0;
    running_ = 0;
    ++generation_;
    return true;
  }

  void post(FunctionJob* job) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(job);
    events_.fetch_add(1, std::memory_order_release);
    if (waiting_) work_.notify_one();
  }

  // The main walk is done: it takes jobs too until none is left or running,
  // then waits for the threads to leave the call.
  void finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    closing_ = true;
    events_.fetch_add(1, std::memory_order_release);
    work_.notify_all();
    take_jobs(lock, kMaxThreads);
    done_.wait(lock, [&] { return in_call_ == 0; });
    busy_ = false;
    walk_ = nullptr;
  }

 private:
  // Under the lock: walks jobs until the call is closed and none is left or
  // running (a running job may hand over more).
  void take_jobs(std::unique_lock<std::mutex>& lock, int thread) {
    for (;;) {
      if (next_ < queue_.size()) {
        FunctionJob* job = queue_[next_++];
        ++running_;
        lock.unlock();
        ParallelWalk::walk(*walk_, *job, thread);
        lock.lock();
        if (--running_ == 0 && closing_ && next_ == queue_.size()) {
          events_.fetch_add(1, std::memory_order_release);
          work_.notify_all();
        }
        continue;
      }
      if (closing_ && running_ == 0) return;
      // Jobs come in bursts: a short spin catches the next one without
      // the sleep and the wake-up (a system call on the posting walk).
      const uint64_t seen = events_.load(std::memory_order_relaxed);
      lock.unlock();
      for (int i = 0; i < kSpins && events_.load(std::memory_order_acquire) == seen; ++i) pause();
      lock.lock();
      if (next_ < queue_.size() || (closing_ && running_ == 0)) continue;
      ++waiting_;
      work_.wait(lock, [&] { return next_ < queue_.size() || (closing_ && running_ == 0); });
      --waiting_;
    }
  }

  static void* run(void* self) {
    FunctionCrew& c = *static_cast<FunctionCrew*>(self);
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(c.mutex_);
    const int index = c.indexed_++;
    for (;;) {
      // A thread joins each call once, while it is open.
      ++c.waiting_;
      c.work_.wait(lock, [&] { return c.busy_ && c.generation_ != seen; });
      --c.waiting_;
      seen = c.generation_;
      ++c.in_call_;
      c.take_jobs(lock, index);
      --c.in_call_;
      c.done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;  // a job was posted, a call opened, or the last job ended
  std::condition_variable done_;  // a thread left the call
  // All under mutex_: whether a call holds the crew, whether its main walk
  // is done, its shared state, the posted jobs and the next one to take,
  // the jobs being walked, the call's number, the threads in it, those
  // waiting, and the threads there are.
  bool busy_ = false;
  bool closing_ = false;
  ParallelWalk* walk_ = nullptr;
  HeapVec<FunctionJob*> queue_;
  size_t next_ = 0;
  int running_ = 0;
  uint64_t generation_ = 0;
  int in_call_ = 0;
  int waiting_ = 0;
  int started_ = 0;
  int indexed_ = 0;  // the threads that took an index (their job store)
  std::atomic<uint64_t> events_{0};  // bumped under mutex_ by what ends a wait; read by the spin
};

// The main walk's part in a parallel analysis: what its hand-overs need is
// set for the walk, and on exit (also when the walk throws: the jobs refer
// to the tree) the crew is waited for and the walk is serial again.
class [[nodiscard]] SemanticBuilder::MainWalk {
 public:
  MainWalk(SemanticBuilder& b, ParallelWalk& pw, HeapVec<FunctionJob*>& top) : b_(b) {
    b.parallel = &pw;
    b.handed_over = &top;
    b.job_thread = ParallelWalk::kMaxCrew;
  }
  ~MainWalk() {
    b_.parallel->crew->finish();
    b_.parallel = nullptr;
    b_.handed_over = nullptr;
    b_.job_thread = 0;
  }
  MainWalk(const MainWalk&) = delete;
  MainWalk& operator=(const MainWalk&) = delete;

 private:
  SemanticBuilder& b_;
};

bool SemanticBuilder::worth_handing_over(NodeId n, NodeId first) const {
  // Children are stored before their parents: the subtree ends at `n`.
  if (first == NO_NODE || first >= n || nesting_reported) return false;
  const uint32_t size = n - first;
  // The copy of the walk's state is paid for by the subtree, and a node is
  // in a bounded number of nested jobs, so the copies cost at most a
  // fraction of the walk, even for deeply nested functions. (Every scope on
  // the chain but the top-level ones was opened by a node on the node
  // stack, at most three by one.)
  const size_t copied = 4 * node_stack.size() + private_names.open.size();
  const ParallelWalkLimits& l = parallel->limits;
  return size >= l.min_function && (copied <= size / 4 || !l.bounded_copies) && job_level < l.max_levels;
}

bool SemanticBuilder::hand_over_function(NodeId n, const node::Function& f, const node::FunctionBlock& blk,
                                         bool own_binding) {
  // A declaration that binds its name in its own scope (a sloppy `if`
  // body) is an Annex B candidate, which the main walk's hoisting reads back
  // through the name's entry: it stays here.
  if (own_binding && !f.is_expression) return false;
  // The subtree starts at the name or the first parameter list.
  const NodeId first = f.id != NO_NODE ? f.id : blk.params != NO_NODE ? blk.params : blk.body;
  if (!worth_handing_over(n, first)) return false;
  if (f.id != NO_NODE && !own_binding) declare_binding_identifier(f.id);
  hand_over(n, n - first, f.id != NO_NODE && own_binding);
  return true;
}

bool SemanticBuilder::hand_over_arrow(NodeId n, const node::ArrowFunctionExpression& a,
                                      const node::ArrowFunctionExpressionBlock& blk) {
  const NodeId first = a.params != NO_NODE ? a.params : blk.body;
  if (!worth_handing_over(n, first)) return false;
  hand_over(n, n - first, false);
  return true;
}

void SemanticBuilder::hand_over(NodeId n, uint32_t nodes, bool declare_name) {
  FunctionJob& job = parallel->jobs[job_thread].emplace_back();
  job.function = n;
  job.nodes = nodes;
  job.level = job_level;
  job.declare_name = declare_name;
  job.node_stack.assign(node_stack.begin(), node_stack.end());
  // The scope chain, outermost first, with parents and var scopes as
  // positions in it (1-based). A scope's var scope is itself or its
  // parent's.
  HeapVec<ScopeId>& chain = parallel->chains[job_thread];
  chain.clear();
  for (ScopeId t = current_scope; t; t = scope_ref(t).parent) chain.push_back(t);
  const uint32_t depth = uint32_t(chain.size());
  job.scopes.resize(depth);
  job.binding_scope = 0;
  for (uint32_t p = 1; p <= depth; ++p) {
    const ScopeId id = chain[depth - p];
    const Scope& s = scope_ref(id);
    uint32_t var = p;
    if (s.var_scope != id) {
      if (p == 1 || scope_ref(chain[depth - p + 1]).var_scope != s.var_scope)
        fatal("assertion failed: a scope's var scope is itself or its parent's");
      var = job.scopes[p - 2].var_scope;
    }
    job.scopes[p - 1] = FunctionJob::ScopeCopy{s.node, p - 1, var, uint8_t(s.kind), s.strict, s.non_arrow_function,
                                               s.present};
    if (id == binding_context.scope) job.binding_scope = p;
  }
  if (binding_context.scope && !job.binding_scope)
    fatal("assertion failed: the binding scope of a handed-over function lies on its scope chain");
  job.binding_includes = binding_context.includes;
  job.binding_excludes = binding_context.excludes;
  job.binding_ambient = binding_context.ambient;
  job.binding_export_context = uint8_t(binding_context.export_context);
  job.current_context = context_word(current_reference_context);
  job.default_context = context_word(default_reference_context);
  job.in_module_declaration_name = in_module_declaration_name;
  job.ts_module_block_depth = ts_module_block_depth;
  job.private_names.assign(private_names.open.begin(), private_names.open.end());
  const uintptr_t sp = stack_pointer();
  job.stack_budget = sp > stack_limit ? sp - stack_limit : 0;
  job.splice_at = diagnostics.size();
  handed_over->push_back(&job);
  parallel->crew->post(&job);
}

void SemanticBuilder::run_function_job(FunctionJob& job) {
  // The job's walk may use the stack the serial walk would have had left
  // at the function, less a margin for the frames the two roads differ in:
  // where the serial walk's guard would fire this one fires first, and the
  // analysis is redone serially.
  const uintptr_t sp = stack_pointer();
  const uintptr_t budget = job.stack_budget > kJobStackMargin ? job.stack_budget - kJobStackMargin : 0;
  stack_limit = std::max(stack_limit, sp > budget ? sp - budget : sp);
  for (const FunctionJob::ScopeCopy& c : job.scopes)
    scopes.push(Scope{c.node, ScopeId{c.parent}, ScopeId{}, ScopeId{c.var_scope}, ScopeKind(c.kind), c.strict,
                      c.non_arrow_function, c.present, node_entity_slots.len, {}, nullptr});
  current_scope = ScopeId{scopes.len};
  for (NodeId x : job.node_stack) node_stack.push_back(x);
  binding_context = BindingContext{ScopeId{job.binding_scope}, job.binding_includes, job.binding_excludes,
                                   job.binding_ambient, ExportContext(job.binding_export_context)};
  auto context_of = [](uint16_t w) { return ReferenceContext{ReferenceKind(w & 0xFF), uint8_t(w >> 8)}; };
  store_context(current_reference_context, context_of(job.current_context));
  store_context(default_reference_context, context_of(job.default_context));
  in_module_declaration_name = job.in_module_declaration_name;
  ts_module_block_depth = job.ts_module_block_depth;
  for (std::string_view name : job.private_names) {
    ++private_names.counts.find_or_insert(arena, Name::of(name), 0);
    private_names.open.push_back(name);
  }
  if (kind(job.function) == NodeKind::ArrowFunctionExpression) {
    const node::ArrowFunctionExpression a = payload<node::ArrowFunctionExpression>(job.function);
    visit_arrow_parameters_and_body(a, node_block<node::ArrowFunctionExpressionBlock>(a.block));
  } else {
    const node::Function f = payload<node::Function>(job.function);
    if (job.declare_name) declare_binding_identifier(f.id);
    visit_function_parameters_and_body(f, node_block<node::FunctionBlock>(f.block));
  }
  job.redo = nesting_reported;
  job.diagnostics = std::move(diagnostics);
}

std::optional<DiagnosticList> SemanticBuilder::run_parallel(bool& redo) {
  const ParallelWalkLimits limits = parallel_walk_limits();
  if (ts_lang || node_count < limits.min_tree || walked) return std::nullopt;
  const int threads = helper_threads_for(FunctionCrew::kMaxThreads);
  if (threads <= 0) return std::nullopt;
  FunctionCrew* crew = FunctionCrew::get();
  if (!crew) return std::nullopt;
  ParallelWalk pw;
  pw.ast = &ast;
  pw.limits = limits;
  pw.crew = crew;
  if (!crew->open(pw, threads)) return std::nullopt;
  HeapVec<FunctionJob*> top;
  {
    MainWalk main_walk(*this, pw, top);
    run_walk();
  }
  redo = nesting_reported;
  size_t extra = 0;
  for (const auto& store : pw.jobs) {
    handed_over_total.fetch_add(store.size(), std::memory_order_relaxed);
    for (const FunctionJob& job : store) {
      redo |= job.redo;
      extra += job.diagnostics.size();
    }
  }
  if (redo) return std::nullopt;
  if (extra) {
    // Each walk's reports with those of the functions it handed over where
    // it would have made them, depth first (without native recursion).
    DiagnosticList merged;
    merged.reserve(diagnostics.size() + extra);
    struct Level {
      DiagnosticList* own;
      const HeapVec<FunctionJob*>* jobs;
      size_t next_diagnostic;
      size_t next_job;
    };
    HeapVec<Level> stack;
    stack.push_back(Level{&diagnostics, &top, 0, 0});
    while (!stack.empty()) {
      Level& l = stack.back();
      if (l.next_job < l.jobs->size()) {
        FunctionJob* job = (*l.jobs)[l.next_job++];
        for (; l.next_diagnostic < job->splice_at; ++l.next_diagnostic)
          merged.push_back(std::move((*l.own)[l.next_diagnostic]));
        stack.push_back(Level{&job->diagnostics, &job->handed_over, 0, 0});
        continue;
      }
      for (; l.next_diagnostic < l.own->size(); ++l.next_diagnostic)
        merged.push_back(std::move((*l.own)[l.next_diagnostic]));
      stack.pop_back();
    }
    diagnostics = std::move(merged);
  }
  hoist_block_functions();
  run_alias_pass();
  return std::move(diagnostics);
}

}  // namespace ecma::sem
