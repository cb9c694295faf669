#!/usr/bin/env bash
# scripts/play builds only what playing needs: configures the source tree as a fresh clone would (no build),
# lists every target the play build step builds, and fails on any test, benchmark or fuzz target among them.
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

targets=$(bash -c "source '$source/scripts/common.sh'; rz_play_targets")
echo "play builds: $targets"
mkdir -p "$work/build/.cmake/api/v1/query"
touch "$work/build/.cmake/api/v1/query/codemodel-v2"
cmake -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
cmake -DREPLY_DIR="$work/build/.cmake/api/v1/reply" -DTARGETS="${targets// /;}" \
  -P "$source/tests/play/play_targets.cmake" 2>&1 | sed -n 's/^-- //p' | sort >"$work/built"
cat "$work/built"

status=0
for needed in rorezido rorezido-server assets fonts; do
  grep -q "^$needed	" "$work/built" || { echo "FAIL: the play build does not build $needed"; status=1; }
done
if grep -E '	(tests|bench|fuzz)(/|$)' "$work/built"; then
  echo "FAIL: the play build builds the targets above, which only the tests need"
  status=1
fi
if grep -Ei '^(gtest|gmock|benchmark)' "$work/built"; then
  echo "FAIL: the play build builds a test framework"
  status=1
fi
[ "$status" -eq 0 ] && echo "PASS"
exit "$status"
