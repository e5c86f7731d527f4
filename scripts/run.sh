#!/usr/bin/env bash
# Starts Chipmate in a ready workspace (workspace/) that uses the program's own files from data/,
# with the programmer emulator answering on COM1 through a pseudo-terminal.
#   CM_EMULATOR_TYPE   programmer type the emulator plays (default 5)
#   CM_EMULATOR_ARGS   further emulator options, e.g. "--fail 3:33 --record cmds.txt"
#   CM_NO_EMULATOR=1   no emulator: COM1 is whatever CMCOM1 (or the default) names
set -euo pipefail
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$top/workspace"
cd "$top/workspace"
export CMFILES="$top/$build/data/"

if [ "${CM_NO_EMULATOR:-0}" = 1 ]; then
  exec "$top/$build/chipmate" "${@:2}"
fi

emulator="$top/$build/tools/emulator/cm-emulator"
ptyfile=$(mktemp)
emulator_pid=
cleanup() {
  if [ -n "$emulator_pid" ]; then kill "$emulator_pid" 2>/dev/null || true; fi
  rm -f "$ptyfile"
}
trap cleanup EXIT
# shellcheck disable=SC2086  # the extra options are meant to split into words
"$emulator" --type "${CM_EMULATOR_TYPE:-5}" --devices "$top/data/devices" ${CM_EMULATOR_ARGS:-} \
  >"$ptyfile" &
emulator_pid=$!

# The emulator's first line names its pseudo-terminal: "PTY /dev/pts/N".
pty=
for _ in $(seq 1 50); do
  read -r word path <"$ptyfile" 2>/dev/null || true
  if [ "${word:-}" = PTY ]; then pty=$path; break; fi
  kill -0 "$emulator_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$pty" ]; then
  echo "run: the programmer emulator did not start" >&2
  exit 1
fi
export CMCOM1="$pty"
# With a host option the next line names the host line, "HOST /dev/pts/M" (printed with the
# first): COM2.
host=$(sed -n 's/^HOST //p' "$ptyfile")
if [ -n "$host" ]; then export CMCOM2="$host"; fi
"$top/$build/chipmate" "${@:2}"
