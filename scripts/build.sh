#!/usr/bin/env bash
# Configures (once) and builds the project into build/. JOBS=N limits the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
"$PWD/scripts/deps.sh"
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
jobs=${JOBS:-$(nproc)}
cmake --build build -j "$jobs"
