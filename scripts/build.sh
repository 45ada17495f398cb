#!/usr/bin/env bash
# Configures and builds one flavour: release (default, -O2, the module),
# asan (AddressSanitizer + UndefinedBehaviorSanitizer, tests only) or fuzz
# (the libFuzzer targets of tests/fuzz, built with clang under both
# sanitizers; scripts/fuzz.sh runs them).
set -euo pipefail
cd "$(dirname "$0")/.."
flavour="${1:-release}"
bash scripts/install-deps.sh "$flavour"
jobs="$(nproc)"
case "$flavour" in
  release) cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null ;;
  asan) cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DECMA_SANITIZE=ON -DECMA_MODULE=OFF -DECMA_BENCH=OFF >/dev/null ;;
  fuzz) cmake -S . -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
          -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECMA_SANITIZE=ON -DECMA_FUZZ=ON \
          -DECMA_MODULE=OFF -DECMA_TESTS=OFF -DECMA_BENCH=OFF >/dev/null ;;
  *) echo "unknown flavour: $flavour" >&2; exit 2 ;;
esac
cmake --build "build/$flavour" -j "$jobs"
