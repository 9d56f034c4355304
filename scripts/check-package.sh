#!/usr/bin/env bash
# Builds the Debian package, has lintian find no error or warning in it, installs it for real with
# apt-get, starts every program from its installed place, opens a page file from the desktop, and
# removes the package again, leaving no file behind.
# Needs root (or sudo): it changes the system's packages.
set -euo pipefail
build=$1
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/package/quenda_*.deb)
errors=$(lintian "$deb" 2>&1 | grep -E '^(E|W):' || true)
[ -z "$errors" ] || { echo "lintian: $errors"; exit 1; }

DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" >/dev/null
files=$(dpkg -L quenda)
status=0
data=$(mktemp -d)
for tool in quenda-register quenda-emf quenda-pages quenda-rtf quenda-report quenda-amortization; do
  /usr/bin/$tool --version | grep -q "^$tool (Quenda) " || { echo "$tool does not run"; status=1; }
done
# The windows start from their installed place and stay up (a register is made in the data
# folder the setting names, so nothing lands in the home folder).
# Chromium refuses its sandbox to root, as CI runs.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
for program in Quenda Quenda_Verify TarnisPreview; do
  QT_QPA_PLATFORM=offscreen QUENDA_DATA_DIR="$data" QUENDA_DB_PASSWORD=20261215 \
    /usr/bin/$program >/dev/null 2>&1 &
  pid=$!
  sleep 3
  if kill -0 $pid 2>/dev/null; then kill $pid; wait $pid 2>/dev/null || true
  else echo "$program ended at once"; status=1; fi
done
rm -rf "$data"
# A page file opened as a file manager opens it (through its desktop entry, on a real X display
# with a window manager) comes up in the report window.
# Xvfb picks a free display itself and writes its number once it takes connections.
display=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$display" >/dev/null 2>&1 &
xvfb=$!
trap 'pkill -f -- "$data/" || true; kill $xvfb 2>/dev/null || true; rm -f "$display"' EXIT
for _ in $(seq 300); do [ -s "$display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$display")
openbox >/dev/null 2>&1 &
data=$(mktemp -d)
export QUENDA_DATA_DIR="$data" QUENDA_DB_PASSWORD=20261215
/usr/bin/quenda-register init "$data" --demo >/dev/null
/usr/bin/quenda-report "$data" --loan 1 -o "$data/Pagarés.ppv" >/dev/null
gio open "$data/Pagarés.ppv"
shown=""
for _ in $(seq 150); do
  if xwininfo -name "Print Preview Master Report Dulvo" 2>/dev/null | grep -q IsViewable; then
    shown=yes
    break
  fi
  sleep 0.2
done
[ -n "$shown" ] || {
  echo "a page file opened from the desktop shows no report window (gio mime: $(gio mime application/x-quenda-pages 2>&1 | head -1))"
  status=1
}
pkill -f -- "$data/Pagarés.ppv" || true
rm -rf "$data"

DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq quenda >/dev/null
while read -r f; do
  if [ -f "$f" ]; then echo "left behind: $f"; status=1; fi
done <<<"$files"
exit $status
