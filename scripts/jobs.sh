#!/usr/bin/env bash
# Prints how many compilers to run at once: one per processor, but no more than the free memory
# holds (a sanitizer build of a Qt test file takes well over a gigabyte).
set -euo pipefail
cpus=$(nproc)
avail_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
by_memory=$(( avail_kb / (1536 * 1024) ))
jobs=$cpus
if [ "$by_memory" -lt "$jobs" ]; then jobs=$by_memory; fi
if [ "$jobs" -lt 1 ]; then jobs=1; fi
echo "$jobs"
