#!/usr/bin/env bash
# Configures and builds one flavour: release (default, -O2, the module) or
# asan (AddressSanitizer + UndefinedBehaviorSanitizer, tests only).
set -euo pipefail
cd "$(dirname "$0")/.."
flavour="${1:-release}"
bash scripts/install-deps.sh
jobs="$(nproc)"
case "$flavour" in
  release) cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null ;;
  asan) cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DECMA_SANITIZE=ON -DECMA_MODULE=OFF -DECMA_BENCH=OFF >/dev/null ;;
  *) echo "unknown flavour: $flavour" >&2; exit 2 ;;
esac
cmake --build "build/$flavour" -j "$jobs"
