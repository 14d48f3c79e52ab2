#!/usr/bin/env bash
# Builds the fuzz targets and runs them all, at most 6 fuzzing processes at once.
#
#   scripts/fuzz.sh            every target to one million inputs
#   scripts/fuzz.sh SECONDS    the same, but no target runs longer than SECONDS seconds
#
# The targets (libFuzzer, with AddressSanitizer and UndefinedBehaviorSanitizer) build with clang
# in their own folder, build-fuzz/; see docs/reliability.md. Each target's corpus lives in
# build-fuzz/corpus/NAME, seeded from the content files of its kind and kept between runs;
# inputs that crash land in build-fuzz/crashes/NAME/; logs in build-fuzz/logs/NAME/. Each
# target runs FUZZ_WORKERS processes (default 3) on one corpus, two targets at a time. The summary
# (inputs run, time, crashes per target) is printed and written to build-fuzz/summary.md.
# Exit status 1 when any target found a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-}
if [ -n "$seconds" ] && ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi

scripts/deps.sh --fuzz
B=$root/build-fuzz
if [ ! -f "$B/build.ninja" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # -fno-sanitize=function: clang 14 cannot compile that check in coroutines ("Cannot
  # represent a difference across sections"), which the services use.
  flags="-O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=all"
  CC=clang CXX=clang++ cmake -S . -B "$B" -G Ninja -DCMAKE_BUILD_TYPE=Fuzz -DTRAINSIM_FUZZ=ON \
    "${launcher[@]}" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
fi
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
cmake "$B" >/dev/null # pick up source files and rooms added since the last run
cmake --build "$B" -j "$jobs" --target fuzz_all
# Processes per target (FUZZ_WORKERS, default 3) and targets at once: at most 6 processes.
workers=${FUZZ_WORKERS:-3}
[ "$workers" -gt "$jobs" ] && workers=$jobs
lanes=$((jobs / workers))

mkdir -p "$B/logs" "$B/corpus" "$B/crashes" "$B/tmp"
targets=$(cat "$B/fuzz-targets.txt")

run_one() {
  local name=$1 B=$2 seconds=$3 workers=$4
  local corpus=$B/corpus/$name crashes=$B/crashes/$name logs=$B/logs/$name
  rm -rf "$logs"
  mkdir -p "$corpus" "$crashes" "$logs"
  # Seeds: the content files of this kind (copied once; the corpus then grows by itself).
  while IFS= read -r f; do
    [ -n "$f" ] && [ -f "$f" ] && cp -n "$f" "$corpus/seed-$(basename "$f")"
  done < "$B/fuzz-seeds/$name.txt"
  # `workers` processes share the corpus; together they run at least 1000000 inputs.
  local limit=(-runs=$(((1000000 + workers - 1) / workers)))
  [ -n "$seconds" ] && limit+=(-max_total_time="$seconds")
  local start=$SECONDS
  (cd "$logs" && TMPDIR=$B/tmp "$B/fuzz_bin/fuzz_$name" "${limit[@]}" -timeout=30 \
     -rss_limit_mb=3072 -print_final_stats=1 -artifact_prefix="$crashes/" \
     -jobs="$workers" -workers="$workers" "$corpus" >"$logs/driver.log" 2>&1) || true
  local runs
  runs=$(cat "$logs"/fuzz-*.log 2>/dev/null | sed -n 's/^stat::number_of_executed_units: *//p' |
         awk '{s += $1} END {print s + 0}')
  local found
  found=$(find "$crashes" -type f | wc -l)
  echo "$name $runs $((SECONDS - start)) $found" >"$B/logs/$name.result"
}
export -f run_one

# The executables sit wherever CMake put them; link them into one folder.
mkdir -p "$B/fuzz_bin"
for t in $targets; do
  exe=$(find "$B" -type f -name "fuzz_$t" -perm -u+x -not -path "$B/fuzz_bin/*" | head -1)
  ln -sf "$exe" "$B/fuzz_bin/fuzz_$t"
done

rm -f "$B"/logs/*.result
echo "Running $(echo "$targets" | wc -w) fuzz targets, $lanes at once with $workers processes each, each to 1000000 inputs${seconds:+ or $seconds s}..."
printf '%s\n' $targets | xargs -P "$lanes" -I{} bash -c 'run_one "$@"' _ {} "$B" "$seconds" "$workers"
rm -rf "$B/tmp"/trainsim-fuzz-*

{
  echo "| Target | Inputs run | Seconds | Crash inputs kept |"
  echo "|---|---:|---:|---:|"
  for t in $targets; do
    read -r name runs secs found <"$B/logs/$t.result"
    echo "| $name | $runs | $secs | $found |"
  done
} | tee "$B/summary.md"
if grep -q '| [1-9][0-9]* |$' "$B/summary.md"; then
  echo "Crashes found: see build-fuzz/crashes/ and build-fuzz/logs/." >&2
  exit 1
fi
