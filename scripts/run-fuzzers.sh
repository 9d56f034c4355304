#!/usr/bin/env bash
# Runs every fuzz target for a bounded time, each on its own corpus, seeded from fuzz/seeds/NAME
# (and from the shared third-party test files where a target names them in fuzz/seeds/NAME.dirs).
set -euo pipefail
build="$1"; seconds="$2"
root="$(cd "$(dirname "$0")/.." && pwd)"
for target in "$build"/bin/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$root/fuzz/seeds/$name" ] && seeds+=("$root/fuzz/seeds/$name")
  if [ -f "$root/fuzz/seeds/$name.dirs" ]; then
    while read -r dir; do
      [ -n "$dir" ] && [ -d "$root/$dir" ] && seeds+=("$root/$dir")
    done < "$root/fuzz/seeds/$name.dirs"
  fi
  echo "== $name for ${seconds}s"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "$corpus" "${seeds[@]}"
done
