#!/usr/bin/env bash
# Builds the game and starts it: in a window when a display is available, otherwise it says
# how to run the headless runner.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/app/trainsim "$@"
