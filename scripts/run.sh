#!/usr/bin/env bash
# Installs what is missing, builds Kelvara and starts it from its program folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh" --run
bash "$here/scripts/build.sh" "$here/build"
cd "$here/build/program"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No desktop: run in a virtual X server.
  exec xvfb-run -a -s "-screen 0 1600x1200x24" ./kelvara
fi
exec ./kelvara
