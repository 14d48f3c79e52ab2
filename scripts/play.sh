#!/usr/bin/env bash
# Builds the game and starts it in a window. On a machine with no display it says so and
# plays the headless demo script instead (see docs/scenarios.md for the headless runner).
# --online first starts the development server (tools/devserver) on 127.0.0.1 and points the
# game's services at it (docs/services.md); it stops when the game ends.
set -euo pipefail
cd "$(dirname "$0")/.."
online=0
args=()
for a in "$@"; do
  if [ "$a" = "--online" ]; then online=1; else args+=("$a"); fi
done
scripts/build.sh
if [ "$online" -eq 1 ]; then
  portfile=$(mktemp -u /tmp/trainsim-devserver.XXXXXX)
  build/tools/devserver/devserver --daemon --port-file "$portfile" \
    --docs tools/devserver/docs --files tools/devserver/files
  trap 'build/tools/devserver/devserver --stop "$portfile" >/dev/null 2>&1 || true' EXIT
  export TRAINSIM_SERVER="http://127.0.0.1:$(head -1 "$portfile")"
  echo "Services online against $TRAINSIM_SERVER" >&2
fi
set +e
build/app/trainsim "${args[@]+"${args[@]}"}"
rc=$?
set -e
if [ "$rc" -eq 3 ]; then
  echo "No display here: the autopilot drives Level 1 headless instead (progress lines below)." >&2
  build/app/trainsim --headless --script app/demo.scn
  rc=$?
fi
exit "$rc"
