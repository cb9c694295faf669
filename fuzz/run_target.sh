#!/usr/bin/env bash
# Runs one fuzz target for the suite: run_target.sh SECONDS TARGET WORK_DIR SEED_DIR... (work first: libFuzzer
# keeps the new inputs there). The client's handlers load avatars into textures, which needs an X display:
# its target gets one of its own.
set -euo pipefail
seconds=$1 target=$2 work=$3
shift 3
mkdir -p "$work"
launcher=()
[[ "$(basename "$target")" == client_dispatch_fuzz ]] && launcher=(xvfb-run -a -s "-screen 0 320x240x24")
exec "${launcher[@]}" "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  "$work" "$@"
