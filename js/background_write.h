// The result writer on a parked thread, beside the semantic analysis.
//
// With semantic analysis on, a large result used to be written only after
// the analysis ended, although the writer needs nothing the analysis makes
// but its diagnostics, and those nearly always number zero. The caller now
// sizes and creates the Buffer for the parser's diagnostics alone, hands the
// write to one parked thread and runs the analysis meanwhile; if the
// analysis reports anything, the caller writes a second Buffer of the full
// size itself. The bytes are the same either way: both roads run
// write_result_buffer over one tree and one diagnostic list.
#pragma once

#include <cstdint>
#include <span>

#include "ecma_ast/ast.h"

namespace ecma::bridge {

// One write in the background, waited for at the latest by the destructor
// (the tree and the Buffer must outlive it, also when the analysis throws).
class [[nodiscard]] BackgroundWrite {
 public:
  BackgroundWrite() = default;
  BackgroundWrite(const BackgroundWrite&) = delete;
  BackgroundWrite& operator=(const BackgroundWrite&) = delete;
  ~BackgroundWrite();

  // False where the calling thread may run on one CPU only (the write would
  // only take turns with the analysis) or the process forked: the caller
  // then analyses first and writes once, into a Buffer of the exact size.
  static bool worthwhile();

  // Hands the write to the thread; false when the thread is busy with
  // another call's write or cannot be started: the caller then writes
  // itself.
  bool start(std::span<uint8_t> out, const Ast& ast, std::span<const Diagnostic> diagnostics,
             uint32_t utf16_length);

  // Waits for the write started here (if any) to end, rethrowing what the
  // write threw.
  void wait();

 private:
  bool started_ = false;
};

}  // namespace ecma::bridge
