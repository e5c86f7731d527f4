#!/usr/bin/env bash
# Kill -9 during task database changes, many times: after each kill cm.tsk must hold exactly
# the Tasks of a whole number of changes (the old or the new file, never a mixture), and the
# changes must go on from there.
# usage: bench/task_db_crash.sh BUILD_DIR [TRIALS]   (the trial directory is on BUILD_DIR's disk)
set -euo pipefail
build=$(realpath "$1")
trials=${2:-300}
changer=$build/bench/task_db_crash
work=$(mktemp -d "$build/task-crash.XXXXXX")
trap 'rm -rf "$work"' EXIT
torn=0 first=-1 last=-1 litter=0
for ((i = 1; i <= trials; i++)); do
  (cd "$work" && exec "$changer") &
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 60)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if state=$(cd "$work" && "$changer" --check); then
    [ "$first" -ge 0 ] || first=$state
    last=$state
  else
    torn=$((torn + 1))
    cp "$work/cm.tsk" "$build/task-crash-torn.$i.tsk" 2>/dev/null || true
  fi
  # A kill between naming the finished copy and the rename can leave that copy behind.
  if [ "$(ls -A "$work" | wc -l)" -gt 1 ]; then litter=$((litter + 1)); ls -A "$work" | grep -v "^cm.tsk$" | sed "s/^/  present: /"; fi
done
echo "trials $trials, torn $torn, changes done $last, copies present at a kill $litter"
[ "$torn" -eq 0 ]
