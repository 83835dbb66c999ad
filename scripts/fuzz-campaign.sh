#!/usr/bin/env bash
# A long fuzz campaign: runs each fuzz target (all, or those named) for SECONDS (default 1200)
# under ASan and UBSan, one after the other, starting from the corpus kept in fuzz/corpus/<target>
# and the generated seeds. Afterwards the grown corpus is merged back into fuzz/corpus/<target>,
# keeping only inputs up to 4 KiB that add coverage, so the repository holds a small corpus that
# CI's short runs start from. Crashing inputs land in build-fuzz/artifacts; make each a
# regression test before committing the corpus.
#
#   scripts/fuzz-campaign.sh [SECONDS] [TARGET...]
#
# Prints, per target, the executions, the coverage reached and whether it found anything.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-1200}"
shift || true
build="${FUZZ_BUILD_DIR:-build-fuzz}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DDIVAVEVIV_BUILD_FUZZ=ON -DDIVAVEVIV_BUILD_TESTS=OFF -DDIVAVEVIV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_all >/dev/null
rm -rf "$build/seeds"
"$build/fuzz/fuzz_seeds" "$build/seeds"
mkdir -p "$build/artifacts"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

for target in "${targets[@]}"; do
  kept="fuzz/corpus/$target"
  work="$build/campaign/$target"
  mkdir -p "$kept" "$work"
  dirs=("$work" "$kept")
  [ -d "$build/seeds/$target" ] && dirs+=("$build/seeds/$target")
  log="$build/campaign/$target.log"
  status=clean
  if ! "$build/fuzz/$target" "${dirs[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 >"$log" 2>&1; then
    status="FOUND SOMETHING (see $log and $build/artifacts)"
  fi
  runs=$(grep -oE '^stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1 | grep -oE '[0-9]+' || echo "?")
  # Keep what adds coverage, small inputs only.
  merged="$build/campaign/$target.merged"
  rm -rf "$merged"
  mkdir -p "$merged"
  "$build/fuzz/$target" -merge=1 -max_len=4096 "$merged" "$kept" "$work" >/dev/null 2>&1 || true
  rm -rf "$kept"
  mkdir -p "$kept"
  find "$merged" -type f -size -4097c -exec cp {} "$kept/" \;
  echo "$target: ${seconds}s, $runs runs, coverage $cov, corpus kept $(ls "$kept" | wc -l) files; $status"
done
