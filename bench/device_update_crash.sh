#!/usr/bin/env bash
# Kill -9 during device list updates: at fixed points (while the list has not begun, mid-list,
# after the last record was written but before the rename, after the rename) and at random
# moments of fast updates. After each kill OMNIX.DEV must be the old file or devbuild's new
# one, byte for byte, no other name may be visible in the directory, and the next start loads
# the file.
# usage: bench/device_update_crash.sh BUILD_DIR [RANDOM_TRIALS]   (the trial directory is on
# BUILD_DIR's disk)
set -euo pipefail
build=$(realpath "$1")
trials=${2:-40}
source_dir=$(cd "$(dirname "$0")/.." && pwd)/data/devices
updater=$build/bench/device_update_crash
emulator=$build/tools/emulator/cm-emulator
work=$(mktemp -d "$build/update-crash.XXXXXX")
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/dir" "$work/refs" "$work/sources"
printf 'version: OLD 1.0\nmanufacturer: OLDMAKER\n  OLD1 100028\n' >"$work/refs/old.txt"
"$build/tools/devbuild/devbuild" "$work/refs/old.txt" "$work/refs/old.DEV"
cp "$source_dir/OMNIX.txt" "$work/sources/OMNIX.txt"
"$build/tools/devbuild/devbuild" "$work/sources/OMNIX.txt" "$work/refs/new.DEV"
# Lines of the list: a manufacturer line per section and a line per device.
lines=$(grep -Evc '^\s*(#|$|version:)' "$work/sources/OMNIX.txt")

torn=0 visible=0 unloadable=0 old=0 new=0 missed=0
# One update against an emulator with the given options, killed once `marker` shows on the
# updater's output (after `delay` seconds more), or after `delay` seconds when marker is "-".
trial() {
  local marker=$1 delay=$2
  shift 2
  cp "$work/refs/old.DEV" "$work/dir/OMNIX.DEV"
  "$emulator" --type 5 --devices "$work/sources" "$@" >"$work/emu.out" &
  local emu=$!
  for _ in $(seq 100); do grep -q '^PTY ' "$work/emu.out" 2>/dev/null && break; sleep 0.05; done
  local pty
  pty=$(sed -n 's/^PTY //p' "$work/emu.out")
  (cd "$work/dir" && exec "$updater" "$pty" >"$work/updater.out" 2>&1) &
  local pid=$!
  if [ "$marker" != "-" ]; then
    for _ in $(seq 400); do grep -qx "$marker" "$work/updater.out" 2>/dev/null && break; sleep 0.025; done
    grep -qx "$marker" "$work/updater.out" || { missed=$((missed + 1)); echo "  MISSED: $marker"; }
  fi
  sleep "$delay"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  kill "$emu" 2>/dev/null || true
  wait "$emu" 2>/dev/null || true
  if cmp -s "$work/dir/OMNIX.DEV" "$work/refs/old.DEV"; then
    old=$((old + 1)); echo "  old file"
  elif cmp -s "$work/dir/OMNIX.DEV" "$work/refs/new.DEV"; then
    new=$((new + 1)); echo "  new file"
  else
    torn=$((torn + 1)); echo "  TORN: $(stat -c %s "$work/dir/OMNIX.DEV" 2>/dev/null || echo missing) bytes"
  fi
  if [ "$(ls "$work/dir")" != "OMNIX.DEV" ]; then
    visible=$((visible + 1)); ls "$work/dir" | sed 's/^/  visible: /'
  fi
  (cd "$work/dir" && "$updater" --load >/dev/null) || unloadable=$((unloadable + 1))
  find "$work/dir" -mindepth 1 -name '.*' -delete  # hidden copies a kill left (next save's job)
}

echo "before the first list record"; trial "count 0" 0.3 --list-silent-after 0
echo "mid-list"; trial "count 50" 0.1 --list-silent-after 120
echo "after the last record, before the rename"; trial "count $((lines - 28))" 0.3 --list-silent-after "$lines"
echo "after the rename"; trial complete 0.1
for ((i = 1; i <= trials; i++)); do
  echo "random kill $i"; trial - "0.$(printf '%03d' $((RANDOM % 900 + 100)))" --list-pause-ms 2
done
echo "trials $((trials + 4)), old $old, new $new, torn $torn, visible names $visible," \
  "not loadable $unloadable, points missed $missed"
[ "$torn" -eq 0 ] && [ "$visible" -eq 0 ] && [ "$unloadable" -eq 0 ] && [ "$missed" -eq 0 ]
