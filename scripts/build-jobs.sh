#!/usr/bin/env bash
# Prints how many compile or link jobs this machine can run at once: its cores, but no more than
# its free memory holds. A compile of one of the game's heavier files or a link of a test
# executable takes up to about 2 GB, and build machines often report more cores than memory for them.
set -euo pipefail

cores=$(nproc)
if [ -r /sys/fs/cgroup/cpu.max ]; then
  read -r quota period < /sys/fs/cgroup/cpu.max
  if [ "$quota" != max ]; then
    quota_cores=$(((quota + period - 1) / period))
    [ "$quota_cores" -lt "$cores" ] && cores=$quota_cores
  fi
fi

memory_kib=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
if [ -r /sys/fs/cgroup/memory.max ]; then
  limit=$(cat /sys/fs/cgroup/memory.max)
  if [ "$limit" != max ]; then
    used=$(cat /sys/fs/cgroup/memory.current 2>/dev/null || echo 0)
    cgroup_kib=$(((limit - used) / 1024))
    [ "$cgroup_kib" -lt "$memory_kib" ] && memory_kib=$cgroup_kib
  fi
fi

per_job_kib=$((2 * 1024 * 1024))
jobs=$((memory_kib / per_job_kib))
[ "$jobs" -gt "$cores" ] && jobs=$cores
[ "$jobs" -lt 1 ] && jobs=1
echo "$jobs"
