#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build-fuzz) and runs each for a short while:
# fuzz_database for 60 seconds, every other fuzz/fuzz_*.cpp target for up to 20 seconds, the
# whole under two minutes. Exits non-zero when a target crashes, leaks or trips a sanitizer; the
# input that did it is kept in build-fuzz/artifacts. Without clang or libFuzzer it says so and
# succeeds, so CI on a machine without them still runs.
#
# Seeds: the ones fuzz_seeds generates, and the corpus kept in fuzz/corpus/<target>/ (grown by
# scripts/fuzz-campaign.sh). The corpus each
# run grows is kept in build-fuzz/corpus/<target> for the next run.
#
# Environment: FUZZ_BUILD_DIR (default build-fuzz), FUZZ_JOBS (default: number of processors),
# FUZZ_TIME_SCALE (percent of the run times, default 100).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${FUZZ_BUILD_DIR:-build-fuzz}"
jobs="${FUZZ_JOBS:-$(nproc)}"
scale="${FUZZ_TIME_SCALE:-100}"
main_seconds=60
total_seconds=115
other_max_seconds=20

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ is not installed; the fuzz targets are skipped."
  exit 0
fi
probe_dir="$(mktemp -d)"
trap 'rm -rf "$probe_dir"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
  >"$probe_dir/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe_dir/probe.cpp" -o "$probe_dir/probe" \
  >/dev/null 2>&1; then
  echo "fuzz.sh: clang++ cannot link libFuzzer (libclang-rt-14-dev missing?); the fuzz targets are skipped."
  exit 0
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DDIVAVEVIV_BUILD_FUZZ=ON -DDIVAVEVIV_BUILD_TESTS=OFF -DDIVAVEVIV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_all

seeds="$build/seeds"
rm -rf "$seeds"
"$build/fuzz/fuzz_seeds" "$seeds"
mkdir -p "$build/artifacts"

others=()
for source in fuzz/fuzz_*.cpp; do
  target="$(basename "$source" .cpp)"
  [ "$target" = fuzz_database ] || others+=("$target")
done
other_seconds=$(((total_seconds - main_seconds) / (${#others[@]} > 0 ? ${#others[@]} : 1)))
[ "$other_seconds" -le "$other_max_seconds" ] || other_seconds=$other_max_seconds

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=0
run() {
  local target="$1" seconds="$2"
  seconds=$((seconds * scale / 100))
  [ "$seconds" -ge 1 ] || seconds=1
  local corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  # New inputs go to the first folder only; the seed folders are read, never written.
  local dirs=("$corpus")
  [ -d "$seeds/$target" ] && dirs+=("$seeds/$target")
  [ -d "fuzz/corpus/$target" ] && dirs+=("fuzz/corpus/$target")
  echo "== $target for ${seconds}s"
  if ! "$build/fuzz/$target" "${dirs[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 >"$build/$target.log" 2>&1; then
    echo "fuzz.sh: $target failed; the end of its log ($build/$target.log):"
    tail -n 60 "$build/$target.log"
    failed=1
  else
    grep -E "^Done [0-9]+ runs" "$build/$target.log" || true
  fi
}

run fuzz_database "$main_seconds"
for target in "${others[@]}"; do
  run "$target" "$other_seconds"
done
exit "$failed"
