#!/usr/bin/env bash
# Installs the build into a temporary root, as a package would lay it out, and checks the tree:
# every program and tool in bin and running from there, the desktop entries, icons at every
# size, the page files' type known to shared-mime-info, the metainfo and the manual pages.
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
usr="$root/usr"
missing=0
expect() {
  for f in "$@"; do
    [ -e "$usr/$f" ] || { echo "missing: /usr/$f"; missing=1; }
  done
}
for program in Quenda Quenda_Verify TarnisPreview; do
  expect "bin/$program" "share/man/man1/$program.1.gz"
done
for tool in quenda-register quenda-emf quenda-pages quenda-rtf quenda-report quenda-amortization; do
  expect "bin/$tool" "share/man/man1/$tool.1.gz"
  # Installed, a tool runs from its place and answers as it does in the build.
  QT_QPA_PLATFORM=offscreen "$usr/bin/$tool" --version | grep -q "^$tool (Quenda) " ||
    { echo "$tool does not run from /usr/bin"; missing=1; }
done
for app in mx.quenda.Quenda mx.quenda.QuendaVerify mx.quenda.TarnisPreview; do
  expect "share/applications/$app.desktop" "share/icons/hicolor/scalable/apps/$app.svg"
  for size in 16 24 32 48 64 128 256; do
    expect "share/icons/hicolor/${size}x${size}/apps/$app.png"
  done
  desktop-file-validate "$usr/share/applications/$app.desktop"
done
expect share/mime/packages/mx.quenda.pages.xml share/metainfo/mx.quenda.Quenda.metainfo.xml
# A page file is known by its name once the type is installed.
update-mime-database "$usr/share/mime"
grep -q '^application/x-quenda-pages:\*\.ppv$' "$usr/share/mime/globs" ||
  { echo "*.ppv is not application/x-quenda-pages"; missing=1; }
# Nothing outside /usr, and no file of the build's own (tests, benchmarks) in the tree.
[ "$(ls "$root")" = usr ] || { echo "files outside /usr: $(ls "$root")"; missing=1; }
if find "$usr/bin" -name '*_test*' -o -name 'bench_*' | grep -q .; then
  echo "test or benchmark programs installed"; missing=1
fi
exit $missing
