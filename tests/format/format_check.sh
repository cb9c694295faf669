#!/usr/bin/env bash
# Every C++ file of the project reads as .clang-format says: clang-format 14 (Debian's) would change nothing.
# Run `clang-format -i FILE` on a file it names.
set -euo pipefail
source=$1
cd "$source"
command -v clang-format >/dev/null || { echo "clang-format is not installed (scripts/packages.txt has it)"; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.hpp')
else
  mapfile -t files < <(find app net match online resources protocol server tools tests bench fuzz \
    -name '*.cpp' -o -name '*.hpp' | sort)
fi
[ "${#files[@]}" -gt 0 ] || { echo "no C++ files found under $source"; exit 1; }
clang-format --dry-run --Werror "${files[@]}"
echo "${#files[@]} files formatted as .clang-format says"
