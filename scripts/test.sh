#!/usr/bin/env bash
# Installs what is missing, builds Kelvara with its tests and runs the whole suite.
# KELVARA_SANITIZE=1 builds and runs it under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
build="$here/build"
extra=()
if [ "${KELVARA_SANITIZE:-0}" = "1" ]; then
  build="$here/build-sanitize"
  extra+=(-DKELVARA_SANITIZE=ON -DKELVARA_BUILD_BENCH=OFF)
fi
bash "$here/scripts/build.sh" "$build" "${extra[@]}"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600
