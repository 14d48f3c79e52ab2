#!/usr/bin/env bash
# Records the autopilot's drive of every level (with train 1) into app/tests/replays/, the
# regression replays that ctest plays back (replay.LevelN). Run it after changing a level
# or the game's physics on purpose, then look at what changed with git diff.
# Usage: tools/replays/record_all.sh [LEVEL...]     (default: every level of the build list)
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${TRAINSIM:-build/app/trainsim}
out=app/tests/replays
mkdir -p "$out"
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=($(seq 1 20))
for n in "${levels[@]}"; do
  "$game" --headless --autopilot --scene "Level$n" --record "$out/Level$n.replay" 2>&1 |
    grep '^replay:' || { echo "Level$n: no replay recorded" >&2; exit 1; }
done
