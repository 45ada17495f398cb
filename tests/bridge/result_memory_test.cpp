// Result Buffers over recycled memory, against a stand-in host that keeps
// the finalizers of external Buffers until the test "releases" them: small
// results and refusing hosts take napi_create_buffer, a released block serves
// the next call, the outstanding bound holds, and a finalizer that runs after
// its thread ended frees the block. Each case runs on a fresh thread so that
// it starts with an empty pool.
#include "js/result_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace ecma::bridge {
namespace {

using napi::api;

struct External {
  void* data;
  napi_finalize finalize;
  void* hint;
};

struct Host {
  bool refuse_external = false;
  std::vector<External> externals;  // not yet released
  std::vector<void*> plain;         // napi_create_buffer allocations
  int external_calls = 0;
};

Host* host = nullptr;

napi_status fake_create_buffer(napi_env, size_t size, void** data, napi_value* out) {
  *data = std::malloc(size ? size : 1);
  host->plain.push_back(*data);
  *out = reinterpret_cast<napi_value>(*data);
  return napi_ok;
}

napi_status fake_create_external_buffer(napi_env, size_t, void* data, napi_finalize cb, void* hint,
                                        napi_value* out) {
  ++host->external_calls;
  if (host->refuse_external) return napi_no_external_buffers_allowed;
  host->externals.push_back({data, cb, hint});
  *out = reinterpret_cast<napi_value>(data);
  return napi_ok;
}

void release_all() {
  for (External& e : host->externals) e.finalize(nullptr, e.data, e.hint);
  host->externals.clear();
}

// Runs `body` on its own thread with a fresh stand-in host.
template <class Body>
void on_fresh_thread(Body body) {
  std::thread([&] {
    Host h;
    host = &h;
    const napi::Api saved = api;
    api.napi_create_buffer = fake_create_buffer;
    api.napi_create_external_buffer = fake_create_external_buffer;
    body(h);
    release_all();
    for (void* p : h.plain) std::free(p);
    api = saved;
    host = nullptr;
  }).join();
}

void* create(size_t size) {
  void* data = nullptr;
  napi_value value;
  EXPECT_EQ(create_result_buffer(nullptr, size, &data, &value), napi_ok);
  return data;
}

constexpr size_t kLarge = size_t(3) << 20;

TEST(ResultMemory, SmallResultsTakeTheHostsBuffer) {
  on_fresh_thread([](Host& h) {
    create(kMinRecycledResultBytes - 1);
    EXPECT_EQ(h.external_calls, 0);
    EXPECT_EQ(h.plain.size(), 1u);
  });
}

TEST(ResultMemory, ReleasedBlocksServeTheNextCall) {
  on_fresh_thread([](Host& h) {
    void* first = create(kLarge);
    ASSERT_EQ(h.externals.size(), 1u);
    void* second = create(kLarge);  // the first is still held by the host
    EXPECT_NE(second, first);
    EXPECT_EQ(result_pool_stats().outstanding_bytes, 2 * kLarge);
    release_all();
    EXPECT_EQ(result_pool_stats().outstanding_bytes, 0u);
    EXPECT_EQ(result_pool_stats().pooled_bytes, 2 * kLarge);
    void* third = create(kLarge - 100);
    EXPECT_TRUE(third == first || third == second);
    // A pooled block more than twice the size needed is left alone.
    create(kMinRecycledResultBytes);
    EXPECT_EQ(result_pool_stats().pooled_bytes, kLarge);
    EXPECT_TRUE(h.plain.empty());
  });
}

TEST(ResultMemory, OutstandingBytesAreBounded) {
  on_fresh_thread([](Host& h) {
    const size_t fits = kMaxOutstandingResultBytes / kLarge;
    for (size_t i = 0; i < fits; ++i) create(kLarge);
    EXPECT_EQ(h.externals.size(), fits);
    EXPECT_TRUE(h.plain.empty());
    create(kLarge);  // past the bound: the host's buffer
    EXPECT_EQ(h.plain.size(), 1u);
    EXPECT_LE(result_pool_stats().outstanding_bytes, kMaxOutstandingResultBytes);
    release_all();
    EXPECT_LE(result_pool_stats().pooled_bytes, kMaxPooledResultBytes);
    create(kLarge);
    EXPECT_EQ(h.plain.size(), 1u) << "pooled again once released";
  });
}

TEST(ResultMemory, RefusedExternalBuffersFallBackForGood) {
  on_fresh_thread([](Host& h) {
    h.refuse_external = true;
    EXPECT_NE(create(kLarge), nullptr);
    EXPECT_EQ(h.external_calls, 1);
    create(kLarge);
    EXPECT_EQ(h.external_calls, 1) << "not asked again";
    EXPECT_EQ(h.plain.size(), 2u);
    EXPECT_EQ(result_pool_stats().outstanding_bytes, 0u);
  });
}

TEST(ResultMemory, FinalizerAfterItsThreadEndedFreesTheBlock) {
  std::vector<External> kept;
  on_fresh_thread([&](Host& h) {
    create(kLarge);
    create(kLarge);
    h.externals.back().finalize(nullptr, h.externals.back().data, h.externals.back().hint);
    h.externals.pop_back();  // one block pooled, one still out
    kept.swap(h.externals);
  });
  // The thread and its pool handle are gone; the block (and then the pool)
  // is freed here. AddressSanitizer builds check that nothing leaks or is
  // touched after it was freed.
  for (External& e : kept) e.finalize(nullptr, e.data, e.hint);
}

}  // namespace
}  // namespace ecma::bridge
