#!/usr/bin/env bash
# Builds the release flavour and runs every test: the C++ units through CTest,
# then the JavaScript tests through the real module with node --test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release
bash scripts/fetch-corpus.sh
# The conformance suite is a pinned dev dependency (package-lock.json).
if [ ! -f node_modules/test262-parser-tests/package.json ]; then
  npm ci --no-audit --no-fund
fi
ctest --test-dir build/release --output-on-failure -j "$(nproc)"
shopt -s nullglob
js_tests=(tests/js/*.test.js)
if [ ${#js_tests[@]} -gt 0 ]; then
  node --test "${js_tests[@]}"
fi
