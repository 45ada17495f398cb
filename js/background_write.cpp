// The parked writer thread. It is started with the first write that wants
// it and then waits between jobs (creating a thread per call would cost
// more than a small write saves); it serves one call at a time, so a call on
// another thread meanwhile writes its result itself. It takes no signals,
// and after a fork the child, which has none of its threads, does not use it.
#include "js/background_write.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

#include "allocator/threads.h"
#include "js/result_buffer.h"

namespace ecma::bridge {

namespace {

class WriterThread {
 public:
  // Never destroyed: the parked thread ends with the process.
  static WriterThread& instance() {
    static WriterThread* thread = new WriterThread;
    return *thread;
  }
  static WriterThread* get() { return ForkedFlag<WriterThread>::in_child() ? nullptr : &instance(); }

  bool open(std::span<uint8_t> out, const Ast& ast, std::span<const Diagnostic> diagnostics, uint32_t utf16_length) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (busy_ || !start_thread()) return false;
    busy_ = true;
    job_ = Job{out, &ast, diagnostics, utf16_length};
    pending_ = true;
    wake_.notify_one();
    return true;
  }

  // The write's failure (an allocation), if any, for the caller to rethrow.
  std::exception_ptr wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return !pending_; });
    busy_ = false;
    return std::exchange(failure_, nullptr);
  }

 private:
  struct Job {
    std::span<uint8_t> out;
    const Ast* ast = nullptr;
    std::span<const Diagnostic> diagnostics;
    uint32_t utf16_length = 0;
  };

  // Under mutex_. The writer's deepest stack is a few KiB (no recursion).
  bool start_thread() {
    if (!started_) started_ = start_detached_threads(1, 256 * 1024, run, this) == 1;
    return started_;
  }

  static void* run(void* self) {
    WriterThread& t = *static_cast<WriterThread*>(self);
    std::unique_lock<std::mutex> lock(t.mutex_);
    for (;;) {
      t.wake_.wait(lock, [&] { return t.pending_; });
      const Job job = t.job_;
      lock.unlock();
      // The streamed bytes are fenced by the writer; the mutex then orders
      // every byte before the caller's wait() returns.
      std::exception_ptr failure;
      try {
        write_result_buffer(job.out, *job.ast, job.diagnostics, job.utf16_length);
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      t.failure_ = failure;
      t.pending_ = false;
      t.done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;  // a job was handed over
  std::condition_variable done_;  // the job's write ended
  // All under mutex_: whether a call holds the thread (open to the end of
  // wait), the job, whether it is not yet written (the thread never waits
  // while it writes, so this alone tells it a job is new), how it failed,
  // and whether the thread exists.
  bool busy_ = false;
  Job job_;
  std::exception_ptr failure_;
  bool pending_ = false;
  bool started_ = false;
};

}  // namespace

bool BackgroundWrite::worthwhile() {
  return helper_threads_for(1) == 1 && WriterThread::get() != nullptr;
}

bool BackgroundWrite::start(std::span<uint8_t> out, const Ast& ast, std::span<const Diagnostic> diagnostics,
                            uint32_t utf16_length) {
  WriterThread* thread = WriterThread::get();
  started_ = thread && thread->open(out, ast, diagnostics, utf16_length);
  return started_;
}

void BackgroundWrite::wait() {
  if (!started_) return;
  started_ = false;
  if (std::exception_ptr failure = WriterThread::instance().wait()) std::rethrow_exception(failure);
}

BackgroundWrite::~BackgroundWrite() {
  if (!started_) return;
  started_ = false;
  (void)WriterThread::instance().wait();
}

}  // namespace ecma::bridge
