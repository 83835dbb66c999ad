#!/usr/bin/env bash
# Checks that every C++ source is formatted as the project's .clang-format says (Debian 12's
# clang-format). Prints the files that differ and exits 1 if any; `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format.sh: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
differ=()
while IFS= read -r file; do
  if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    differ+=("$file")
  fi
done < <(git ls-files '*.cpp' '*.h')
if [ ${#differ[@]} -ne 0 ]; then
  printf 'not formatted: %s\n' "${differ[@]}"
  echo "format check failed: run clang-format -i on the files above" >&2
  exit 1
fi
echo "format check passed"
