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
#include "js/options.h"
#include "js/result_buffer.h"
#include "js/result_memory.h"

namespace ecma::bridge {

using napi::Error;
using napi::Result;

namespace {

constexpr uint32_t kInvalidArg = napi_invalid_arg;

// First arena chunk sized from the source so that ordinary inputs need one
// or two chunks (the store and extra_data are pre-sized from the length).
size_t first_chunk_bytes(uint64_t len) {
  uint64_t want = len * 8;
  if (want < 64 * 1024) want = 64 * 1024;
  if (want > (uint64_t(64) << 20)) want = uint64_t(64) << 20;
  return size_t(want);
}

// Parses `source` as the options say and hands the finished tree and the
// combined diagnostics to `consume`, whose result is returned.
template <class Consume>
auto run_parse(std::span<const uint8_t> source, const BridgeOptions& options, Consume&& consume) {
  Arena arena(first_chunk_bytes(source.size()));
  const SourceType requested = options.source_type_or_default();
  const ParserConfig config = ParserConfig::make(options.preserve_parens_or_default(), options.collect_comments(),
                                                 requested, options.lang_or_default());
  Parser primary = new_parser(arena, source.data(), source.size(), config);
  reserve_for_source(primary);
  prime_parser(primary);

  ChosenAttempt chosen = parse_for_source_type(primary);
  ParseOutput out = finish_parse(std::move(chosen.parser), chosen.program);
  if (options.run_semantic()) {
    DiagnosticList semantic = run_semantic_analysis(out.ast);
    out.diagnostics.reserve(out.diagnostics.size() + semantic.size());
    for (Diagnostic& d : semantic) out.diagnostics.push_back(std::move(d));
  }
  return consume(out.ast, std::span<const Diagnostic>(out.diagnostics.data(), out.diagnostics.size()));
}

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

}  // namespace

Result<napi::BufferRef> parse_to_buffer(napi_env env, std::span<const uint8_t> source, uint32_t utf16_length,
                                        uint32_t options_word) {
  using napi::api;
  BridgeOptions options;
  std::optional<Result<napi::BufferRef>> failure;
  if (!precheck(source, options_word, options, failure)) return std::move(*failure);
  return run_parse(source, options,
                   [&](const Ast& ast, std::span<const Diagnostic> diagnostics) -> Result<napi::BufferRef> {
                     const uint64_t size = buffer_size(ast, diagnostics);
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
                     write_result_buffer({buffer.data, len}, ast, diagnostics, utf16_length);
                     return buffer;
                   });
}

Result<HeapVec<uint8_t>> parse_to_bytes(std::span<const uint8_t> source, uint32_t utf16_length,
                                        uint32_t options_word, const ParseInspector& inspect) {
  BridgeOptions options;
  std::optional<Result<HeapVec<uint8_t>>> failure;
  if (!precheck(source, options_word, options, failure)) return std::move(*failure);
  return run_parse(source, options,
                   [&](const Ast& ast, std::span<const Diagnostic> diagnostics) -> Result<HeapVec<uint8_t>> {
                     HeapVec<uint8_t> bytes(size_t(buffer_size(ast, diagnostics)), 0);
                     const uint64_t written =
                         write_result_buffer({bytes.data(), bytes.size()}, ast, diagnostics, utf16_length);
                     if (inspect) inspect(ast, diagnostics, {bytes.data(), bytes.size()}, written);
                     return bytes;
                   });
}

}  // namespace ecma::bridge
