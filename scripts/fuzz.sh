#!/usr/bin/env bash
# Installs clang with libFuzzer, builds every target under fuzz/ into build-fuzz/ and gives each a
# short run from its seeds in fuzz/corpus/<name>/ (with its dictionary fuzz/<name>.dict, if there
# is one), several targets at a time. A crash, leak, timeout or sanitizer report fails the run;
# the input that caused it is kept in build-fuzz/findings/. KELVARA_FUZZ_SECONDS sets each
# target's run (default 30).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${KELVARA_FUZZ_SECONDS:-30}
bash "$here/scripts/install-deps.sh" --fuzz
build="$here/build-fuzz"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKELVARA_FUZZ=ON -DKELVARA_BUILD_TESTS=OFF -DKELVARA_BUILD_BENCH=OFF -DKELVARA_BUILD_TOOLS=OFF \
  >/dev/null
cmake --build "$build" -j"$(bash "$here/scripts/jobs.sh")" --target fuzz_all

mapfile -t targets < <(find "$build/fuzz" -maxdepth 1 -type f -executable -name 'fuzz_*' | sort)
if [ ${#targets[@]} -eq 0 ]; then
  echo "No fuzz targets were built" >&2
  exit 1
fi
findings="$build/findings"
rm -rf "$findings"
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_target() {
  local exe=$1 name=${1##*/fuzz_}
  local seeds=()
  [ -d "$here/fuzz/corpus/$name" ] && seeds=("$here/fuzz/corpus/$name")
  local dict=()
  [ -f "$here/fuzz/$name.dict" ] && dict=("-dict=$here/fuzz/$name.dict")
  # New inputs go to a scratch corpus; the committed seeds stay as they are.
  mkdir -p "$work/$name/corpus" "$work/$name/tmp"
  if TMPDIR="$work/$name/tmp" QT_QPA_PLATFORM=offscreen "$exe" -max_total_time="$seconds" \
      -timeout=25 -rss_limit_mb=4096 -artifact_prefix="$findings/$name-" "${dict[@]}" \
      "$work/$name/corpus" "${seeds[@]}" >"$work/$name/log" 2>&1; then
    echo "fuzz_$name: $(grep -o 'Done [0-9]* runs in [0-9]* second' "$work/$name/log" | tail -1 \
      | sed 's/^Done //;s/ second$/ s/'), no finding"
  else
    # The report without libFuzzer's progress lines.
    { echo "fuzz_$name FAILED:"; grep -v '^#[0-9]' "$work/$name/log" | tail -n 80; } >&2
    return 1
  fi
}

# At most one target per processor at a time.
jobs=$(nproc)
failed=0
running=0
for exe in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_target "$exe" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
if [ "$failed" -ne 0 ]; then
  echo "Fuzzing found a fault; the inputs are in $findings" >&2
  exit 1
fi
echo "Fuzzing: ${#targets[@]} targets, ${seconds} s each, no finding"
