#!/usr/bin/env bash
# Builds the Debian package, has lintian check it, installs it for real with apt-get, starts
# every program from its installed place, and removes it again, leaving no file behind.
# Needs root (or sudo): it changes the system's packages.
set -euo pipefail
build=$1
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/package/quenda_*.deb)
errors=$(lintian "$deb" 2>&1 | grep '^E:' || true)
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
gio mime application/x-quenda-pages 2>/dev/null | grep -q mx.quenda.Quenda.desktop ||
  { echo "page files do not open in Quenda"; status=1; }

DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq quenda >/dev/null
while read -r f; do
  if [ -f "$f" ]; then echo "left behind: $f"; status=1; fi
done <<<"$files"
exit $status
