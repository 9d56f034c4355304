#!/usr/bin/env bash
# Renders a manual page as man shows it and has groff check its markup: the page must name the
# tool, show its usage, and draw no warning.
set -euo pipefail
page=$1
tool=$2
rendered=$(MANWIDTH=80 MAN_KEEP_FORMATTING=0 man -l -P cat "$page" 2>&1 | col -bx)
grep -q "^NAME" <<<"$rendered" || { echo "no NAME section in $page"; exit 1; }
grep -qE "^ +$tool +- " <<<"$rendered" || { echo "the NAME section does not name $tool"; exit 1; }
synopsis=$(grep -A1 "^SYNOPSIS" <<<"$rendered")
grep -qE "^ +$tool( |$)" <<<"$synopsis" || { echo "no synopsis in $page"; exit 1; }
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[ -z "$warnings" ] || { echo "groff warns about $page:"; echo "$warnings"; exit 1; }
echo "$rendered" | head -12
