#!/usr/bin/env bash
# A whole press (bench/window/press_headless: start, one press of N points into
# a 1280 x 900 image, PNG written, exit) timed beside the same job done with
# numpy + matplotlib (job.py, in its scatter and its plot mode), process
# against process, for each N; prints the medians and the ratios.
#
#   bash bench/compare/compare-python.sh [-b BUILD_DIR] [-r REPEATS] [-m MODES] [N ...]
#
#   BUILD_DIR  a build with the benchmarks (default: build)
#   REPEATS    runs of each process, the median is shown (default: 3)
#   MODES      job.py modes, comma-separated (default: scatter,plot)
#   N          sample sizes (default: 100000 1000000 10000000)
#
# Needs /usr/bin/time (Debian package time) and a Python 3 with numpy and
# matplotlib (Debian packages python3-numpy and python3-matplotlib); PYTHON
# names the interpreter (default /usr/bin/python3, Debian's own). Seconds are
# wall-clock, memory is the peak resident set; other work on the machine
# shows in both, so say what else ran.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build
repeats=3
modes=scatter,plot
while getopts b:r:m: opt; do
  case $opt in
    b) build=$OPTARG ;;
    r) repeats=$OPTARG ;;
    m) modes=$OPTARG ;;
    *) sed -n '2,21p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
sizes=("$@")
((${#sizes[@]})) || sizes=(100000 1000000 10000000)

python=${PYTHON:-/usr/bin/python3}
press=$build/bench/window/press_headless
R=0.5

[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }
[ -x "$press" ] || { echo "no $press: build the benchmarks first" >&2; exit 1; }
"$python" -c 'import numpy, matplotlib' 2>/dev/null ||
  { echo "$python lacks numpy or matplotlib (python3-numpy python3-matplotlib)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work

# run NAME COMMAND...: runs it $repeats times; prints "median-seconds peak-KB".
run() {
  local name=$1
  shift
  local i
  : >"$work/$name.times"
  for ((i = 0; i < repeats; i++)); do
    if ! /usr/bin/time -f '%e %M' -o "$work/one" "$@" >/dev/null 2>"$work/err"; then
      echo "failed: $* ($(tail -1 "$work/err"))" >&2
      exit 1
    fi
    tail -1 "$work/one" >>"$work/$name.times"
  done
  sort -n "$work/$name.times" | awk '{ t[NR] = $1; m[NR] = $2 } END {
    h = int((NR + 1) / 2); mm = 0; for (i = 1; i <= NR; i++) if (m[i] > mm) mm = m[i];
    printf "%s %s\n", t[h], mm }'
}

IFS=, read -r -a mode_list <<<"$modes"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores; $repeats runs each, medians"
printf '%-10s %-22s %10s %12s %12s\n' N process seconds peak-MB 'x press'
for n in "${sizes[@]}"; do
  read -r pt pm < <(run press "$press" "$n" "$R" "$work/press.png")
  printf '%-10s %-22s %10.2f %12.1f %12s\n' "$n" press_headless "$pt" "$(awk -v k="$pm" 'BEGIN { print k / 1024 }')" 1
  for mode in "${mode_list[@]}"; do
    read -r jt jm < <(run "$mode" "$python" "$here/job.py" "$n" "$R" "$work/$mode.png" "$mode")
    printf '%-10s %-22s %10.2f %12.1f %12.1f\n' "$n" "job.py $mode" "$jt" \
      "$(awk -v k="$jm" 'BEGIN { print k / 1024 }')" "$(awk -v a="$jt" -v b="$pt" 'BEGIN { print (b > 0 ? a / b : 0) }')"
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
