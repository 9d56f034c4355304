#!/usr/bin/env bash
# Checks that metafiles recorded by our canvas open in a program we did not write: LibreOffice
# converts them to PNG, and the ink box and the colours at known points must match our own
# rendering. Hatches and raster operations are left out, as LibreOffice does not draw them.
# Usage: scripts/interop-emf.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
if ! command -v soffice >/dev/null; then
  echo "interop-emf: LibreOffice is missing (apt-get install libreoffice-draw-nogui)" >&2
  exit 1
fi
cmake --build "$build" --target quenda-emf emf-interop-pages quenda-register quenda-report \
  quenda-pages >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/theirs" "$work/ours"
"$build/bin/emf-interop-pages" write "$work"
# A profile of its own, so a running LibreOffice of the user neither interferes nor changes.
soffice --headless "-env:UserInstallation=file://$work/profile" --convert-to png \
  --outdir "$work/theirs" "$work"/*.emf >/dev/null 2>&1
status=0
for emf in "$work"/*.emf; do
  name="$(basename "$emf" .emf)"
  theirs="$work/theirs/$name.png"
  ours="$work/ours/$name.png"
  if [ ! -f "$theirs" ]; then
    echo "$name: LibreOffice did not convert it"
    status=1
    continue
  fi
  "$build/bin/quenda-emf" render "$emf" -o "$ours" 2>/dev/null
  if "$build/bin/emf-interop-pages" compare "$ours" "$theirs" "$work/$name.points"; then
    echo "$name: same"
  else
    echo "$name: differs"
    status=1
  fi
done

# A page of the Master Report as the report window's "Export this page..." writes it: the page's
# own EMF bytes, here taken from the demo loan's report. LibreOffice must open it.
export QUENDA_DB_PASSWORD="${QUENDA_DB_PASSWORD:-20261215}"
mkdir "$work/register" "$work/report"
QT_QPA_PLATFORM=offscreen "$build/bin/quenda-register" init "$work/register" --demo >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bin/quenda-report" "$work/register" --loan 1 \
  -o "$work/report/report.ppv" >/dev/null
"$build/bin/quenda-pages" extract "$work/report/report.ppv" 3 -o "$work/report/note-3.emf" >/dev/null
soffice --headless "-env:UserInstallation=file://$work/profile" --convert-to png \
  --outdir "$work/report" "$work/report/note-3.emf" >/dev/null 2>&1
if [ -s "$work/report/note-3.png" ]; then
  echo "report page: opened"
else
  echo "report page: LibreOffice did not open it"
  status=1
fi
exit $status
