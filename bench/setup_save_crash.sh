#!/usr/bin/env bash
# Kill -9 during setup saves, many times: after each kill CM.SET must equal one of the two
# images the saver alternates between, and once the next save has begun it must be the only
# file in the directory.
# usage: bench/setup_save_crash.sh BUILD_DIR [TRIALS]   (the trial directory is on BUILD_DIR's disk)
set -euo pipefail
build=$(realpath "$1")
trials=${2:-250}
saver=$build/bench/setup_save_crash
work=$(mktemp -d "$build/crash-trial.XXXXXX")
refs=$(mktemp -d "$build/crash-refs.XXXXXX")
trap 'rm -rf "$work" "$refs"' EXIT
(cd "$work" && "$saver" --references "$refs")
torn=0 litter=0 instant=0
for ((i = 1; i <= trials; i++)); do
  (cd "$work" && exec "$saver" >/dev/null) &
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 40)))"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if ! cmp -s "$work/CM.SET" "$refs/setup0.ref" && ! cmp -s "$work/CM.SET" "$refs/setup1.ref"; then
    torn=$((torn + 1))
  fi
  # A kill between naming the finished copy and renaming it (a few microseconds) leaves that
  # copy; the next save removes it, since its writer's lock is gone.
  [ "$(ls -A "$work" | wc -l)" -eq 1 ] || instant=$((instant + 1))
  (cd "$work" && "$saver" --begin)
  if [ "$(ls -A "$work" | wc -l)" -ne 1 ] || [ ! -f "$work/CM.SET" ]; then
    litter=$((litter + 1)); ls -A "$work" | sed 's/^/  left: /'
    find "$work" -mindepth 1 ! -name CM.SET -delete
  fi
done
echo "trials $trials, torn $torn, copies present at the kill $instant, left after the next save $litter"
[ "$torn" -eq 0 ] && [ "$litter" -eq 0 ]
