#!/usr/bin/env bash
# Times cm-convert beside srec_cat on the same inputs: one random 16 MiB image written by
# srec_cat as Intel hex (format 99) and as S3 records (format 95). srec_cat reads each file
# back into a binary image; cm-convert reads it into the high-speed load stream. Best of
# RUNS runs each; then, with valgrind present, cm-convert's instructions per input byte.
#
#   bench/convert_bench.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-3}
convert=$build/cm-convert
[ -x "$convert" ] || { echo "no $convert: build first" >&2; exit 1; }
command -v srec_cat >/dev/null || { echo "srec_cat missing: run scripts/deps.sh" >&2; exit 1; }
work=$(mktemp -d /tmp/convert-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

size=$((16 * 1024 * 1024))
head -c $size /dev/urandom >"$work/image.bin"
srec_cat "$work/image.bin" -binary -o "$work/image.hex" -intel -address-length=4
srec_cat "$work/image.bin" -binary -execution-start-address=0 -o "$work/image.s37" \
  -motorola -address-length=4

# Best wall time of $runs runs of a command, in seconds.
best() {
  local best_time=
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    best_time=$(awk -v a="$start" -v b="$end" -v c="$best_time" \
      'BEGIN { t = b - a; if (c == "" || t < c) print t; else print c }')
  done
  echo "$best_time"
}

expected=$((size + 9 * ((size + 1023) / 1024) + 9))
printf 'image %d bytes; stream expected %d bytes\n' $size $expected
printf '%-6s %11s %10s %10s %9s %9s\n' input bytes srec_cat cm-convert ratio "MB/s"
for pair in "hex:99:-intel" "s37:95:-motorola"; do
  IFS=: read -r ext code srec_format <<<"$pair"
  input=$work/image.$ext
  bytes=$(stat -c %s "$input")
  t_srec=$(best srec_cat "$input" $srec_format -o "$work/back.bin" -binary)
  t_conv=$(best "$convert" --format "$code" "$input" --out "$work/stream.bin")
  cmp -s "$work/back.bin" "$work/image.bin" || { echo "srec_cat did not give the image back" >&2; exit 1; }
  got=$(stat -c %s "$work/stream.bin")
  [ "$got" -eq "$expected" ] || { echo "stream of $ext is $got bytes, not $expected" >&2; exit 1; }
  awk -v e="$ext" -v n="$bytes" -v s="$t_srec" -v c="$t_conv" \
    'BEGIN { printf "%-6s %11d %9.3fs %9.3fs %8.1fx %9.0f\n", e, n, s, c, s / c, n / c / 1e6 }'
done

if command -v valgrind >/dev/null; then
  for pair in "hex:99" "s37:95"; do
    IFS=: read -r ext code <<<"$pair"
    input=$work/image.$ext
    bytes=$(stat -c %s "$input")
    ir=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$convert" --format "$code" \
      "$input" --out "$work/stream.bin" 2>&1 | awk '/Collected/ { print $NF }')
    awk -v e="$ext" -v n="$bytes" -v i="$ir" \
      'BEGIN { printf "%-6s instructions %d, %.2f per input byte\n", e, i, i / n }'
  done
fi
