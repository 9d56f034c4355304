#!/usr/bin/env bash
# Starts the system services the tests talk to (none yet need more than the files they make).
set -euo pipefail
exit 0
