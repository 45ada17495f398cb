#!/usr/bin/env bash
# Installs the Debian packages the build needs. As root it runs apt-get;
# otherwise it names what is missing and stops. The fuzz flavour
# (`install-deps.sh fuzz`) also needs clang and its runtime libraries, which
# hold libFuzzer and clang's sanitizer runtimes.
set -euo pipefail
packages=(cmake g++ make libmimalloc-dev robin-map-dev libtsl-ordered-map-dev libgtest-dev libgmock-dev libbenchmark-dev nodejs)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "installing: ${missing[*]}" >&2
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "missing Debian packages: ${missing[*]}" >&2
  echo "install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
