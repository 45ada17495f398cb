#!/usr/bin/env bash
# Builds the release flavour and runs every test: the C++ units through CTest,
# then the JavaScript tests through the real module with node --test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release
bash scripts/fetch-corpus.sh
ctest --test-dir build/release --output-on-failure -j "$(nproc)"
shopt -s nullglob
js_tests=(tests/js/*.test.js)
if [ ${#js_tests[@]} -gt 0 ]; then
  node --test "${js_tests[@]}"
fi
