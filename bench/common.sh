# What the benchmark scripts share; the measuring functions write under $work.

# Runs a command, its output discarded; prints "seconds peak_kib".
measure() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null
  cat "$work/time"
}

# The same with the output kept in $work/out.
measure_to_file() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" 2>/dev/null
  cat "$work/time"
}

# The median of the numbers given.
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Prints "ratio: A/B (target at most T)".
print_ratio() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { printf "ratio: %.3f (target at most %s)\n", a / b, t }'; }

# Builds the window benchmarks' TARGETS, optimised, in build/bench-ui.
build_bench_ui() {
  cmake -S . -B build/bench-ui -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTOWIX_BUILD_TESTS=OFF >/dev/null
  cmake --build build/bench-ui --target "$@" >/dev/null
}

# A virtual display (Xvfb) and a fresh Wine prefix in $work/prefix for the
# native window; the caller's cleanup kills "${pids[@]}" and the wineserver.
start_wine_display() {
  local number=97
  while [[ -e "/tmp/.X11-unix/X$number" || -e "/tmp/.X$number-lock" ]]; do number=$((number + 1)); done
  export DISPLAY=":$number" WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
}
