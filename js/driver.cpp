// The parse driver.
//
// One call owns one bump arena: both attempts of an unambiguous source
// allocate from it, so dropping the losing attempt costs nothing but its
// unreachable nodes. Everything the call allocates is released by RAII when
// the call returns or when a limit error unwinds it.
#include "js/driver.h"

#include <utility>

#include "allocator/arena.h"
#include "allocator/fail.h"
#include "ecma_parser/parser/parser.h"
#include "ecma_semantic/semantic.h"
#include "js/background_write.h"
#include "js/options.h"
#include "js/result_buffer.h"
#include "js/result_memory.h"

namespace ecma::bridge {

using napi::Error;
using napi::Result;

namespace {

constexpr uint32_t kInvalidArg = napi_invalid_arg;

// Parses `source` as the options say and hands the finished parse (tree and
// the parser's diagnostics) to `consume`, whose result is returned; the
// consumer runs the semantic analysis when the options ask for it.
template <class Consume>
auto run_parse(std::span<const uint8_t> source, const BridgeOptions& options, Consume&& consume) {
  Arena arena(first_arena_chunk_bytes(source.size()));
  const SourceType requested = options.source_type_or_default();
  const ParserConfig config = ParserConfig::make(options.preserve_parens_or_default(), options.collect_comments(),
                                                 requested, options.lang_or_default());
  Parser primary = new_parser(arena, source.data(), source.size(), config);
  reserve_for_source(primary);
  prime_parser(primary);

  ChosenAttempt chosen = parse_for_source_type(primary);
  ParseOutput out = finish_parse(std::move(chosen.parser), chosen.program);
  return consume(out);
}

// The semantic diagnostics go after the parser's, unsorted.
void append_diagnostics(DiagnosticList& to, DiagnosticList&& from) {
  to.reserve(to.size() + from.size());
  for (Diagnostic& d : from) to.push_back(std::move(d));
}

std::span<const Diagnostic> diagnostic_span(const DiagnosticList& list) { return {list.data(), list.size()}; }

// Results from this size on are written on the parked writer thread while
// the analysis runs: handing a write over costs the caller a wake-up (tens
// of microseconds here), about what writing 1 MiB costs.
constexpr uint64_t kBackgroundWriteBytes = uint64_t(2) << 20;

// Checks shared by both roads, before anything is allocated.
template <class T>
bool precheck(std::span<const uint8_t> source, uint32_t options_word, BridgeOptions& options,
              std::optional<Result<T>>& failure) {
  std::optional<BridgeOptions> decoded = decode_options(options_word);
  if (!decoded) {
    failure.emplace(Error("invalid bridge value for `options`", kInvalidArg));
    return false;
  }
  if (source.size() > 0xFFFFFFFFull) {
    failure.emplace(Error("AST source length exceeds u32", kInvalidArg));
    return false;
  }
  options = *decoded;
  return true;
}

// A host Buffer of `size` bytes, held by a reference until it is handed back.
Result<napi::BufferRef> new_result_buffer(napi_env env, uint64_t size) {
  using napi::api;
  void* data = nullptr;
  napi_value value;
  napi_status status = create_result_buffer(env, size_t(size), &data, &value);
  if (status != napi_ok) return Error("", status);
  napi::BufferRef buffer;
  buffer.env = env;
  status = api.napi_create_reference(env, value, 1, &buffer.ref);
  if (status != napi_ok) return Error("Failed to create reference from Buffer", status);
  size_t len = 0;
  status = api.napi_get_buffer_info(env, value, &data, &len);
  if (status != napi_ok) return Error("Failed to get Buffer pointer and length", status);
  if (len < size) fatal("assertion failed: bytes.len() >= buffer_size");
  buffer.data = static_cast<uint8_t*>(data);
  buffer.len = len;
  buffer.cap = len;
  buffer.env_handle = napi::EnvHandle(env);
  return buffer;
}

}  // namespace

Result<napi::BufferRef> parse_to_buffer(napi_env env, std::span<const uint8_t> source, uint32_t utf16_length,
                                        uint32_t options_word) {
  BridgeOptions options;
  std::optional<Result<napi::BufferRef>> failure;
  if (!precheck(source, options_word, options, failure)) return std::move(*failure);
  return run_parse(source, options, [&](ParseOutput& out) -> Result<napi::BufferRef> {
    const Ast& ast = out.ast;
    if (options.run_semantic()) {
      // The Buffer for no semantic diagnostics is written beside the
      // analysis; only a result that gets some is written again.
      const uint64_t size = buffer_size(ast, diagnostic_span(out.diagnostics));
      if (size >= kBackgroundWriteBytes && BackgroundWrite::worthwhile()) {
        Result<napi::BufferRef> first = new_result_buffer(env, size);
        if (!first.ok()) return std::move(first.error());
        napi::BufferRef& buffer = first.value();
        BackgroundWrite write;
        const bool background =
            write.start({buffer.data, buffer.len}, ast, diagnostic_span(out.diagnostics), utf16_length);
        DiagnosticList semantic = run_semantic_analysis(ast);
        write.wait();
        if (semantic.empty()) {
          if (!background)
            write_result_buffer({buffer.data, buffer.len}, ast, diagnostic_span(out.diagnostics), utf16_length);
          return std::move(buffer);
        }
        append_diagnostics(out.diagnostics, std::move(semantic));
      } else {
        append_diagnostics(out.diagnostics, run_semantic_analysis(ast));
      }
    }
    const std::span<const Diagnostic> diagnostics = diagnostic_span(out.diagnostics);
    Result<napi::BufferRef> result = new_result_buffer(env, buffer_size(ast, diagnostics));
    if (!result.ok()) return result;
    napi::BufferRef& buffer = result.value();
    write_result_buffer({buffer.data, buffer.len}, ast, diagnostics, utf16_length);
    return result;
  });
}

Result<HeapVec<uint8_t>> parse_to_bytes(std::span<const uint8_t> source, uint32_t utf16_length,
                                        uint32_t options_word, const ParseInspector& inspect) {
  BridgeOptions options;
  std::optional<Result<HeapVec<uint8_t>>> failure;
  if (!precheck(source, options_word, options, failure)) return std::move(*failure);
  return run_parse(source, options, [&](ParseOutput& out) -> Result<HeapVec<uint8_t>> {
    if (options.run_semantic()) append_diagnostics(out.diagnostics, run_semantic_analysis(out.ast));
    const std::span<const Diagnostic> diagnostics = diagnostic_span(out.diagnostics);
    HeapVec<uint8_t> bytes(size_t(buffer_size(out.ast, diagnostics)), 0);
    const uint64_t written = write_result_buffer({bytes.data(), bytes.size()}, out.ast, diagnostics, utf16_length);
    if (inspect) inspect(out.ast, diagnostics, {bytes.data(), bytes.size()}, written);
    return bytes;
  });
}

}  // namespace ecma::bridge
