#!/usr/bin/env bash
# Installs what is missing, builds Kelvara and starts it from its program folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh" --run
bash "$here/scripts/build.sh" "$here/build"
cd "$here/build/program"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No desktop: run in a virtual X server, which shows nothing, so say so first. The line is
  # written inside the server's session, where DISPLAY names the display xvfb-run settled on
  # (it moves on to the next number when one is taken).
  exec xvfb-run -a -s "-screen 0 1600x1200x24" sh -c \
    'echo "No desktop found: Kelvara runs in the virtual display $DISPLAY, which shows nothing on this screen. Ctrl+C ends it."; exec ./kelvara'
fi
exec ./kelvara
