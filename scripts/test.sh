#!/usr/bin/env bash
# Builds everything and runs every test (unit tests and scenario scripts).
#   scripts/test.sh [CTEST ARGS...]             the normal build, in build/
#   scripts/test.sh --sanitize [CTEST ARGS...]  AddressSanitizer + UndefinedBehaviorSanitizer with
#                                               leak checks, every test but the allocation-counting
#                                               ones, in build-sanitize/
#   scripts/test.sh --tsan [CTEST ARGS...]      ThreadSanitizer, the tests labelled "threads", in
#                                               build-tsan/
# JOBS=N limits the build's parallel jobs (default: every core). See docs/reliability.md.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=""
case "${1:-}" in
  --sanitize) mode=address; shift ;;
  --tsan) mode=thread; shift ;;
esac
if [ -z "$mode" ]; then
  scripts/build.sh
  cd build
  exec ctest --output-on-failure -j "$(nproc)" "$@"
fi

scripts/deps.sh
dir=build-sanitize
[ "$mode" = thread ] && dir=build-tsan
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRAINSIM_SANITIZE="$mode"
fi
jobs=${JOBS:-$(nproc)}
if [ "$mode" = thread ]; then
  # Only what the tests labelled "threads" need: most of them are test executables named
  # like their test; anything else (a test running the game) builds everything.
  mapfile -t wanted < <(cd "$dir" && ctest -N -L threads | sed -n 's/^ *Test *#[0-9]*: //p')
  if [ ${#wanted[@]} -gt 0 ]; then
    cmake --build "$dir" -j "$jobs" --target "${wanted[@]}" 2>/dev/null || cmake --build "$dir" -j "$jobs"
  fi
else
  cmake --build "$dir" -j "$jobs"
fi

# A sanitizer's report ends the program with status 86, which no test expects (scenario
# scripts expect 0, 1 or 2), so a report always fails its test.
supp="$PWD/scripts/sanitizers"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:exitcode=86:check_initialization_order=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=86"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0:exitcode=86"
export TSAN_OPTIONS="halt_on_error=1:exitcode=86:second_deadlock_stack=1:suppressions=$supp/tsan.supp"
cd "$dir"
if [ "$mode" = thread ]; then
  exec ctest --output-on-failure -j "$(nproc)" -L threads --no-tests=ignore "$@"
fi
exec ctest --output-on-failure -j "$(nproc)" "$@"
