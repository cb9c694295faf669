#!/usr/bin/env bash
# Runs one fuzz target for the suite: run_target.sh SECONDS TARGET WORK_DIR SEED_DIR... (work first: libFuzzer
# keeps the new inputs there). The client's handlers load avatars into textures, which needs an X display:
# its target gets one of its own.
set -euo pipefail
seconds=$1 target=$2 work=$3
shift 3
mkdir -p "$work"
launcher=()
if [[ "$(basename "$target")" == client_dispatch_fuzz ]]; then
  launcher=(xvfb-run -a -s "-screen 0 320x240x24")
  # Its textures open a GL context, whose start-up keeps a block inside Mesa: full unwinding lets the leak
  # check see it is Mesa's and the suppressions of the other sanitizer runs set it aside.
  source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$source_dir/tests/support/lsan.supp"
fi
exec "${launcher[@]}" "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  "$work" "$@"
