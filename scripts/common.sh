# Shared by the scripts: install what is missing, configure and build build/ (or a preset's tree).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"

rz_fail() { echo "$(basename "$0"): $*" >&2; exit 1; }

# Debian packages the build, the game and the tests need (one per line in packages.txt).
rz_packages() { grep -v '^\s*#' "$ROOT/scripts/packages.txt" | grep -v '^\s*$'; }

# Installs only what is missing, with one apt-get update first; nothing at all when everything is there.
rz_install_packages() {
  command -v dpkg-query >/dev/null && command -v apt-get >/dev/null ||
    rz_fail "needs a Debian system (dpkg and apt-get); install the packages of scripts/packages.txt by hand"
  local missing=()
  local pkg
  for pkg in $(rz_packages) "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || rz_fail "missing packages (${missing[*]}): run as root or install sudo"
    sudo="sudo"
  fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures once, then builds incrementally (a second run with nothing changed takes seconds); arguments
# are build targets (default: all).
rz_build() {
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    (cd "$ROOT" && cmake --preset default >/dev/null)
  fi
  local targets=()
  local target
  for target in "$@"; do targets+=(--target "$target"); done
  cmake --build "$BUILD" -j "$jobs" "${targets[@]}"
}

# What scripts/play builds: the client, the practice server and the generated assets (the CMake target
# "play"), none of the tests.
rz_play_targets() { echo play; }

# Configures a preset's tree once (build-asan, build-tsan, build-fuzz, ...), then builds it incrementally;
# further arguments are build targets (default: all).
rz_build_preset() {
  local preset=$1
  shift
  local dir="$ROOT/build-$preset"
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    (cd "$ROOT" && cmake --preset "$preset" >/dev/null)
  fi
  local targets=()
  local target
  for target in "$@"; do targets+=(--target "$target"); done
  cmake --build "$dir" -j "$jobs" "${targets[@]}"
}
