#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it as a user would, starts the installed game
# under Xvfb with a fresh HOME, and removes the package again.
set -euo pipefail
build=$1

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing a package needs root"
  exit 77
fi

cd "$build"
rm -f rorezido_*_amd64.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
deb=$(ls "$build"/rorezido_*_amd64.deb)
echo "package: $deb"

echo "lintian:"
lintian --no-tag-display-limit "$deb" | tee lintian.log || true
if grep -q '^E:' lintian.log; then
  echo "FAIL: lintian reports errors"
  exit 1
fi

was_installed=0
dpkg-query -W -f='${Status}' rorezido 2>/dev/null | grep -q 'install ok installed' && was_installed=1
work=$(mktemp -d)
cleanup() {
  [ -n "${client:-}" ] && kill -KILL "$client" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  [ "$was_installed" -eq 0 ] && dpkg -r rorezido >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
for path in /usr/bin/rorezido /usr/bin/rorezido-practice /usr/lib/rorezido/rorezido /usr/lib/rorezido/rorezido-server \
            /usr/share/applications/rorezido.desktop /usr/share/icons/hicolor/256x256/apps/rorezido.png \
            /usr/share/rorezido/assets/texture/_na.png; do
  [ -e "$path" ] || { echo "FAIL: $path not installed"; exit 1; }
done
grep -q '^Exec=rorezido-practice$' /usr/share/applications/rorezido.desktop

# A display of our own: Xvfb picks a free number and writes it to the descriptor we give it. -noreset: a server
# that resets as its last client leaves refuses whoever connects during the reset, and the client's own display
# check is such a last client just before the window opens.
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(head -n1 "$work/display")"

mkdir -p "$work/home"
HOME="$work/home" DISPLAY="$display" XDG_DATA_HOME="" ALSOFT_DRIVERS=null /usr/bin/rorezido >"$work/client.log" 2>&1 &
client=$!
userdir="$work/home/.local/share/rorezido"
for _ in $(seq 300); do
  grep -q 'Local user' "$work/client.log" 2>/dev/null && break
  kill -0 "$client" 2>/dev/null || break
  sleep 0.1
done
cat "$work/client.log"
grep -q 'Local user' "$work/client.log" || { echo "FAIL: the installed client did not start"; exit 1; }
[ -f "$userdir/gfxcfg.ini" ] || { echo "FAIL: no gfxcfg.ini in $userdir"; exit 1; }
[ ! -e /usr/share/rorezido/gfxcfg.ini ] || { echo "FAIL: gfxcfg.ini written under /usr/share"; exit 1; }
[ -L "$userdir/assets" ] || { echo "FAIL: no assets link in $userdir"; exit 1; }
# The session's log in the per-user folder, the version first.
session_log=$(ls "$userdir"/logs/rorezido-*.log 2>/dev/null | head -n1)
[ -n "$session_log" ] || { echo "FAIL: no session log in $userdir/logs"; exit 1; }
head -n1 "$session_log" | grep -q '^rorezido 0\.1\.0' || { echo "FAIL: $session_log does not start with the version"; exit 1; }
grep -qx 'Local user' "$session_log" || { echo "FAIL: $session_log lacks the console's lines"; exit 1; }
version=$(env -u DISPLAY HOME="$work/home" XDG_DATA_HOME="" /usr/bin/rorezido --version)
[[ "$version" =~ ^rorezido\ 0\.1\.0 ]] || { echo "FAIL: --version printed '$version'"; exit 1; }

kill -TERM "$client"
status=0
for _ in $(seq 100); do kill -0 "$client" 2>/dev/null || break; sleep 0.1; done
wait "$client" || status=$?
client=""
[ "$status" -eq 0 ] || { echo "FAIL: client exited with $status after SIGTERM"; exit 1; }
echo "PASS"
