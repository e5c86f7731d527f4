#!/usr/bin/env bash
# Starts Chipmate in a ready workspace (workspace/) that uses the program's own files from data/.
set -euo pipefail
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$top/workspace"
cd "$top/workspace"
export CMFILES="$top/$build/data/"
exec "$top/$build/chipmate" "${@:2}"
