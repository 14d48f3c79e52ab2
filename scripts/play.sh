#!/usr/bin/env bash
# Builds the game and starts it in a window. On a machine with no display it says so and
# plays the headless demo script instead (see docs/scenarios.md for the headless runner).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
set +e
build/app/trainsim "$@"
rc=$?
set -e
if [ "$rc" -eq 3 ]; then
  echo "No display here: the autopilot drives Level 1 headless instead (progress lines below)." >&2
  exec build/app/trainsim --headless --script app/demo.scn
fi
exit "$rc"
