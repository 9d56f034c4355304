#!/usr/bin/env bash
# Regenerates expected/NAME.txt: LibreOffice's own plain-text conversion of every shared sample
# RTF file, the reference the reader's plain text is compared with. Needs soffice (the
# libreoffice-writer-nogui package); the results are committed, so the tests do not.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
samples="${1:-$here/../../../../shared/testdata/rtf}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A private profile, so a running office or the user's settings do not interfere.
soffice --headless "-env:UserInstallation=file://$work/profile" \
  --convert-to "txt:Text (encoded):UTF8" --outdir "$work/out" "$samples"/*.rtf >/dev/null
rm -f "$here"/expected/*.txt
for txt in "$work"/out/*.txt; do
  cp "$txt" "$here/expected/$(basename "$txt")"
done
ls "$here/expected" | wc -l
