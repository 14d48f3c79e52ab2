#!/usr/bin/env bash
# Rewrites every golden picture (render, scenery sets, front-end screens) from the current build
# after an intended change to the look: look at the new pictures (git diff shows which changed)
# before committing them. Usage: scripts/refresh-goldens.sh [BUILD_DIR]   (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
cmake --build "$build" -j "${JOBS:-6}"
# A private /tmp where possible: the picture tests write fixed scratch folders there.
run='cd "$0" && TRAINSIM_UPDATE_GOLDEN=1 ctest -j 4 -R "engine_render_tests|screenshot\.|frontend_screen_tests" --output-on-failure'
if unshare -m true 2>/dev/null; then
  unshare -m bash -c 'mount -t tmpfs tmpfs /tmp && '"$run" "$build"
else
  bash -c "$run" "$build"
fi
git -C "$top" status --short -- '*golden*'
