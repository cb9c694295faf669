# Shared by scripts/play and scripts/test: install what is missing, configure and build build/.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"

# Debian packages the build, the game and the tests need (one per line in packages.txt).
rz_packages() { grep -v '^\s*#' "$ROOT/scripts/packages.txt" | grep -v '^\s*$'; }

rz_install_packages() {
  local missing=()
  local pkg
  for pkg in $(rz_packages) "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

rz_build() {
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake --preset default -S "$ROOT" >/dev/null
  fi
  cmake --build "$BUILD" -j "$jobs"
}
