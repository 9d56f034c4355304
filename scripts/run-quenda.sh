#!/usr/bin/env bash
# Starts the register on the demo data; without a display it renders the window's two tabs
# to PNG files, writes the first demo loan's Master Report as a PDF file, renders the report
# window on that loan and the amortization program's demo schedule page to PNG files instead,
# so that `make run` shows something on any machine.
set -euo pipefail
bin="$1"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/Quenda"
fi
mkdir -p out
# Qt wants a private runtime folder; a machine without a desktop session has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d)"
  export XDG_RUNTIME_DIR
fi
QT_QPA_PLATFORM=offscreen "$bin/quenda-register" snapshot "$bin" out
QT_QPA_PLATFORM=offscreen "$bin/quenda-report" "$bin" --loan 1 -o out/master-report.pdf
QT_QPA_PLATFORM=offscreen "$bin/quenda-report" "$bin" --loan 1 --snapshot out/report-window.png
echo "No display found: rendered the register and the report window offscreen and wrote the first"
echo "demo loan's Master Report to out/master-report.pdf instead; open the files above."
# TarnisPreview's demo schedule, its page as the preview shows it at 100 %.
"$bin/quenda-amortization" --date 2023-05-07 --amount 10000 --rate 2 --period Mensual --term 12 \
  --png out/amortization-demo.png
echo "The amortization program's demo schedule page: out/amortization-demo.png"
