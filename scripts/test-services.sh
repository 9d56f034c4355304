#!/usr/bin/env bash
# Starts the services the tests talk to:
# - a private PostgreSQL server for the build in BUILD_DIR (default build), in
#   BUILD_DIR/test-postgres (scripts/test-postgres.sh); the tests that need it fail without it;
#   `test-services.sh --stop [BUILD_DIR]` stops it again;
# - the CUPS scheduler with a PDF queue and a queue that refuses jobs, so that printing is tested
#   through a real spooler. Where CUPS cannot run, the printing tests that need it say so and
#   skip.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = --stop ]; then
  exec bash "$here/test-postgres.sh" stop "${2:-build}/test-postgres"
fi
if ! bash "$here/test-postgres.sh" start "${1:-build}/test-postgres"; then
  echo "test-services: the test PostgreSQL server did not start; its tests will fail"
fi

queue=QuendaPDF
rejecting=QuendaRejects
if ! command -v cupsd >/dev/null || ! command -v lpadmin >/dev/null; then
  echo "test-services: CUPS is not installed; spooler tests will be skipped"
  exit 0
fi
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo cupsd 2>/dev/null || true
  for _ in $(seq 1 20); do
    lpstat -r 2>/dev/null | grep -q 'is running' && break
    sleep 0.5
  done
fi
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
  echo "test-services: the CUPS scheduler did not start; spooler tests will be skipped"
  exit 0
fi
# A queue that takes jobs, and one set to refuse them, as a printer taken out of service is.
ppd=$(ls /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -n 1)
for name in "$queue" "$rejecting"; do
  if ! lpstat -p "$name" >/dev/null 2>&1 && [ -n "$ppd" ]; then
    lpadmin -p "$name" -E -v cups-pdf:/ -P "$ppd" 2>/dev/null ||
      echo "test-services: could not add the $name queue; spooler tests will be skipped"
  fi
done
if lpstat -p "$rejecting" >/dev/null 2>&1; then
  cupsreject -r "out of service for the tests" "$rejecting" 2>/dev/null || true
fi
# The queue takes PostScript; Ghostscript's conversion turns text into glyph outlines that no
# longer say which characters they are, Cairo's keeps the text, so the jobs stay searchable.
if lpstat -p "$queue" >/dev/null 2>&1; then
  lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo 2>/dev/null || true
fi
exit 0
