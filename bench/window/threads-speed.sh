#!/usr/bin/env bash
# A press of N points by press_headless with one thread and with THREADS,
# alternately, so that both see the same machine: the median wall-clock time
# of each press, their ratio, and the share of the one-thread press's time
# that stays on the press's own thread with helpers (its processor time with
# THREADS over the press's time with one), from which a model of more cores
# follows: with a share s of the work on one thread, overlapping the
# helpers', P processors take about max(s, 1/P) of one thread's time.
#
#   bash bench/window/threads-speed.sh PRESS_HEADLESS [N [RUNS [THREADS]]]
#       (N: 10000000, RUNS: 5, THREADS: 2)
#
# Asserts nothing; the machine's load is printed beside the figures, since
# other work on it takes the helpers' processors.
set -euo pipefail

press=${1:?usage: threads-speed.sh PRESS_HEADLESS [N [RUNS [THREADS]]]}
n=${2:-10000000}
runs=${3:-5}
threads=${4:-2}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

one() { # threads -> "wall thread-cpu" of one press
  PVORBEL_THREADS=$1 "$press" "$n" 0.5 "$out/press.png" 2>/dev/null |
    awk '$1 == "press-seconds" { print $3, $4 }'
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((run = 1; run <= runs; ++run)); do
  read -r w1 c1 <<<"$(one 1)"
  read -r wk ck <<<"$(one "$threads")"
  echo "run $run: 1 thread $w1 s; $threads threads $wk s (press thread $ck s)"
  echo "$w1 $c1 $wk $ck" >>"$out/runs"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
w1=$(cut -d' ' -f1 "$out/runs" | median)
c1=$(cut -d' ' -f2 "$out/runs" | median)
wk=$(cut -d' ' -f3 "$out/runs" | median)
ck=$(cut -d' ' -f4 "$out/runs" | median)
awk -v n="$n" -v k="$threads" -v w1="$w1" -v c1="$c1" -v wk="$wk" -v ck="$ck" 'BEGIN {
  s = ck / c1
  printf "N = %d: 1 thread %.3f s, %d threads %.3f s (medians), speed-up %.2f\n", n, w1, k, wk, w1 / wk
  printf "on one thread with helpers: %.3f s of the press thread'"'"'s %.3f s alone, a share of %.2f\n", ck, c1, s
  for (p = 2; p <= 16; p *= 2) {
    t = s > 1 / p ? s : 1 / p
    printf "model, %2d processors: %.2f of one thread'"'"'s time, speed-up %.1f\n", p, t, 1 / t
  }
}'
