#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UBSan (in build-asan) and runs them all. A memory
# error, a leak in the core's tests or undefined behaviour fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# Line tables only: readable reports without the cost of full debug information.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1" \
  -DDIVAVEVIV_ASAN=ON -DDIVAVEVIV_WERROR=ON -DDIVAVEVIV_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
