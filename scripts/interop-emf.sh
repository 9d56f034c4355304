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
cmake --build "$build" --target quenda-emf emf-interop-pages >/dev/null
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
exit $status
