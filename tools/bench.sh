#!/usr/bin/env bash
# Builds the benchmarks in Release into build-bench/, runs each project figure beside its plain
# counterpart in one process, and prints the table: what, the project's figure, the counterpart's,
# the ratio and the goal. Non-zero when a goal is missed. Arguments go to every benchmark program
# (for example: --benchmark_repetitions=9).
# The ratios are fair on a quiet machine only: other work on its cores stretches both sides unevenly.
# TOLVEK_BENCH_BUILD_DIR names another build folder; one configured already keeps its build type.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TOLVEK_BENCH_BUILD_DIR:-$root/build-bench}
"$root/tools/install-deps.sh"
TOLVEK_BUILD_DIR="$build" TOLVEK_CMAKE_ARGS="-DCMAKE_BUILD_TYPE=Release ${TOLVEK_CMAKE_ARGS:-}" \
  "$root/tools/build.sh" --target bench_datatable bench_qtengine bench_link bench_bareframe Tolvek3D_KRV \
  Halcora_3D_SMD_KRV Halcora_2D TolvekSampleData >/dev/null

results=$(mktemp -d /tmp/tolvek-bench.XXXXXX)
trap 'rm -rf "$results"' EXIT
export XDG_RUNTIME_DIR="$results"  # named objects and shared memory of their own
# No session bus, and an address that starts none: without one, libdbus forks a process with many
# threads to start a bus, and the child can hang (as it did under apitrace) before it runs anything.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$results/no-session-bus"
export QT_QPA_PLATFORM=offscreen TOLVEK_MESSAGEBOX=auto

# Each program's medians of five repetitions, as "name cpu_ns" lines.
run() {
  local program=$1
  shift
  (cd "$build/run" && "$build/bench/$program" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv "$@" 2>/dev/null) |
    awk -F, '
      /^name,/ { for (i = 1; i <= NF; ++i) col[$i] = i; next }
      col["name"] && $col["name"] ~ /_median"?$/ {
        name = $col["name"]; gsub(/"/, "", name); sub(/_median$/, "", name); sub(/\/process_time$/, "", name)
        unit = $col["time_unit"]; scale = unit == "us" ? 1e3 : unit == "ms" ? 1e6 : unit == "s" ? 1e9 : 1
        printf "%s %.6g\n", name, $col["cpu_time"] * scale
      }'
}
run bench_datatable "$@" >"$results/figures"
run bench_qtengine "$@" >>"$results/figures"

# The integration link: twenty endpoints on 127.0.0.1 in one process, 20 s with the link's own
# traffic, 20 valve changes one after the other, then 20 s of 100 changes a tick.
"$build/bench/bench_link" 20 20 "$results/link" >/dev/null 2>&1 || true
cat "$results/link" >>"$results/figures" 2>/dev/null || true

# ---- The host and its floors: frame, start, main thread, memory ----
# The host on the sample installation, the bare window, and the host again under apitrace, one after
# the other on a display of their own with a window manager that gives the new window the keyboard
# focus (a program in the background sleeps between its frames). Each writes its frame statistics.
# The host's are read after 30 s; the bare window draws the host's draws and triangles for as long.
# Once the host shows its first frame the pointer is moved onto its window, as a trainee's hand is:
# from then on the window is told where the pointer is.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp +extension GLX -noreset 3>"$results/display" \
  >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$results"' EXIT
for _ in $(seq 1 100); do [[ -s "$results/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$results/display")" QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm $xvfb 2>/dev/null; rm -rf "$results"' EXIT
sleep 1
load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "load_before $(load)" >"$results/load"
stat() { awk -v key="$2" '$1 == key { print $2 }' "$1" 2>/dev/null; }
# Waits up to $2 s for the statistics file $1 to tell of a first frame.
first_frame() {
  for _ in $(seq 1 $(($2 * 10))); do [[ -n "$(stat "$1" frames)" ]] && return 0; sleep 0.1; done
  return 1
}
(cd "$build/run" && TOLVEK_FRAME_STATS="$results/host.stats" exec ./Tolvek3D_KRV) >/dev/null 2>&1 &
host=$!
started=$SECONDS
first_frame "$results/host.stats" 120 && xdotool mousemove 960 600 mousemove 961 600 >/dev/null 2>&1 || true
# 30 s after its start, and at least 15 s after its first frame on a slow or busy machine.
shown=$SECONDS
until ((SECONDS - started >= 30 && SECONDS - shown >= 15)); do sleep 1; done
# The statistics file is rewritten whole every second; the host does not end on SIGTERM (its
# signal is taken and not acted on), so it is stopped outright.
kill -KILL "$host" 2>/dev/null || true
wait "$host" 2>/dev/null || true
draws=$(stat "$results/host.stats" draws_per_frame)
triangles=$(stat "$results/host.stats" triangles_per_frame)
samples=$(stat "$results/host.stats" samples)
"$build/bench/bench_bareframe" "${draws:-36}" "${triangles:-563}" "${samples:-0}" 28 "$results/bare.stats" \
  >/dev/null 2>&1 || true
for key in first_frame_ms complete_ms complete_frame frame_ms cpu_ms_per_frame process_cpu_ms_per_frame \
  peak_rss_kb draws_per_frame triangles_per_frame samples; do
  echo "host_$key $(stat "$results/host.stats" $key)"
  echo "bare_$key $(stat "$results/bare.stats" $key)"
done | awk 'NF == 2' >>"$results/figures"

# The host's own GL calls replayed (apitrace): the host is recorded for 15 s under strace, which
# lists the files it opens. The trace is cut after a late, steady frame, and glretrace plays it once
# as it stands and once with that last frame looped; the difference per looped frame is the frame's
# floor, in wall time and in the CPU time of all its threads. The start's floor is the replay of the
# calls up to the host's first frame (start, window, every upload, the frame) plus reading every
# file the host opened while it loaded.
(cd "$build/run" && TOLVEK_FRAME_STATS="$results/traced.stats" exec strace -f -qq --seccomp-bpf -e trace=openat \
  -e signal=none -o "$results/opened" apitrace trace --api gl -o "$results/host.trace" ./Tolvek3D_KRV) \
  >/dev/null 2>&1 &
tracer=$!
first_frame "$results/traced.stats" 120 || true
sleep 15
# strace runs apitrace, which runs the host: the host is stopped outright, and the two end with it.
for recorder in $(pgrep -P $tracer); do kill -KILL $(pgrep -P "$recorder") 2>/dev/null || true; done
wait "$tracer" 2>/dev/null || true
replay() { # TRACE LOOPS: "wall_s cpu_s" of one glretrace run
  local TIMEFORMAT='%R %U %S'
  { time glretrace --benchmark --loop="$2" "$1" >/dev/null 2>&1; } 2>&1 | awk '{ print $1, $2 + $3 }'
}
frames=$(apitrace info "$results/host.trace" 2>/dev/null | awk -F'[:,]' '/"FramesCount"/ { print $2 + 0 }')
if [[ ${frames:-0} -ge 20 ]]; then
  last=$((frames - 3))
  loops=150
  apitrace trim --frames="0-$last" -o "$results/steady.trace" "$results/host.trace" >/dev/null 2>&1
  read -r wall0 cpu0 < <(replay "$results/steady.trace" 0)
  read -r wall1 cpu1 < <(replay "$results/steady.trace" $loops)
  awk -v w0="$wall0" -v c0="$cpu0" -v w1="$wall1" -v c1="$cpu1" -v n=$loops 'BEGIN {
    printf "replay_frame_ms %.4f\nreplay_process_cpu_ms_per_frame %.4f\n", (w1 - w0) * 1e3 / n, (c1 - c0) * 1e3 / n }' \
    >>"$results/figures"
  apitrace trim --frames=0 -o "$results/start.trace" "$results/host.trace" >/dev/null 2>&1
  read -r start _ < <(replay "$results/start.trace" 0)
  # The files opened in the installation, libraries and the module aside, read once by one process
  # (from the page cache, as the host reads them after the runs before).
  files=$(awk -F'"' '/openat\(/ && !/ENOENT|O_DIRECTORY/ { print $2 }' "$results/opened" |
    grep -v -E '\.(so(\.[0-9]+)*|smd)$' | sort -u | (cd "$build/run" && xargs -r -d '\n' realpath -e 2>/dev/null) |
    grep -F "$build/run/" | sort -u || true)
  reading=$( (
    TIMEFORMAT='%R'
    time (echo "$files" | xargs -r -d '\n' cat >/dev/null)
  ) 2>&1)
  awk -v s="$start" -v r="$reading" -v n="$(echo "$files" | grep -c .)" 'BEGIN {
    printf "replay_start_ms %.1f\nreading_ms %.1f\nfloor_start_ms %.1f\nread_files %d\n", s * 1e3, r * 1e3, (s + r) * 1e3, n }' \
    >>"$results/figures"
  echo "replay_frames $last" >>"$results/figures"
fi
echo "load_after $(load)" >>"$results/load"

awk -v date="$(date -u '+%Y-%m-%d %H:%M UTC')" -v load="$(awk '{ sub(/^[^ ]+ /, ""); printf "%s%s", sep, $0; sep = "; " }' "$results/load")" -v machine="$(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')" '
  { ns[$1] = $2 }
  function row(what, mine, plain, unit, goal, limit,   ratio, met) {
    if (!(mine in ns) || !(plain in ns)) { printf "| %s | not measured | | | %s |\n", what, goal; failed = 1; return }
    ratio = ns[mine] / ns[plain]
    met = ratio <= limit ? "met" : "missed"
    if (met == "missed") failed = 1
    printf "| %s | %.1f %s | %.1f %s | %.2f | %s (%s) |\n", what, ns[mine] / unit[1], unit[2], ns[plain] / unit[1], unit[2], ratio, goal, met
  }
  # A row with no goal: the figure beside its counterpart, for information.
  function info(what, mine, plain, unit) {
    if (!(mine in ns) || !(plain in ns)) { printf "| %s | not measured | | | no goal |\n", what; return }
    printf "| %s | %.1f %s | %.1f %s | %.2f | no goal |\n", what, ns[mine] / unit[1], unit[2], ns[plain] / unit[1], unit[2], ns[mine] / ns[plain]
  }
  # A row of the integration link: a figure against its limit (none: for information).
  function link(what, key, scale, fmt, against, goal, limit,   v, met) {
    if (!(key in ns) || ns[key] < 0) { printf "| %s | not measured | | | %s |\n", what, goal == "" ? "no goal" : goal; if (goal != "") failed = 1; return }
    v = ns[key] * scale
    if (goal == "") { printf "| %s | " fmt " | %s | | no goal |\n", what, v, against; return }
    met = v <= limit ? "met" : "missed"; if (met == "missed") failed = 1
    printf "| %s | " fmt " | %s | | %s (%s) |\n", what, v, against, goal, met
  }
  function pair(what, mine, plain, unit, floor, goal, limit,   ratio, met) {
    if (!(mine in ns) || !(plain in ns) || ns[mine] <= 0 || ns[plain] <= 0) { printf "| %s | not measured | | | %s %s |\n", what, goal, floor; failed = 1; return }
    ratio = ns[mine] / ns[plain]
    met = ratio <= limit ? "met" : "missed"
    if (met == "missed") failed = 1
    if (unit == "kB") printf "| %s | %.0f MB | %s %.0f MB | %.2f | %s %s (%s) |\n", what, ns[mine] / 1024, floor, ns[plain] / 1024, ratio, goal, floor, met
    else printf "| %s | %.2f %s | %s %.2f %s | %.2f | %s %s (%s) |\n", what, ns[mine], unit, floor, ns[plain], unit, ratio, goal, floor, met
  }
  END {
    split("1 ns", nsu, " "); split("1000 us", usu, " ")
    print "| what | project | plain counterpart | ratio | goal |"
    print "|---|---|---|---|---|"
    row("`GP` (read)", "BM_GP", "BM_MapFind", nsu, "<= 2 x map find", 2)
    row("`GS` (read)", "BM_GS", "BM_MapFind", nsu, "<= 2 x map find", 2)
    row("`SP`, unchanged value", "BM_SPUnchanged", "BM_MapFind", nsu, "<= 2 x map find", 2)
    row("`SS`, unchanged value", "BM_SSUnchanged", "BM_MapFind", nsu, "<= 2 x map find", 2)
    row("`SP`, changed value, widgets refreshed", "BM_SPChanged", "BM_SPChangedFloor", nsu, "<= 1.15 x floor", 1.15)
    info("`SP`, changed value, against a map store", "BM_SPChanged", "BM_MapStore", nsu)
    # The tick against its period: 0.25 % of 200 ms is 0.5 ms of CPU.
    if ("BM_PlantTick" in ns) {
      tick = ns["BM_PlantTick"]; share = tick / 2e8 * 100
      met = share <= 0.25 ? "met" : "missed"; if (met == "missed") failed = 1
      printf "| 2D tick, window hidden (CPU) | %.3f ms | period 200 ms | %.3f %% | <= 0.25 %%, 0.5 ms (%s) |\n", tick / 1e6, share, met
    } else { print "| 2D tick, window hidden (CPU) | not measured | | | <= 0.25 %, 0.5 ms |"; failed = 1 }
    # The link: 19 stations and the instructor on 127.0.0.1, each change followed to every other endpoint.
    link("link, 20 endpoints: a valve change applied at all 19 others (median)", "link_single_all_applied_median_s", 10, "%.1f periods", "sender period 0.1 s", "<= 2 periods", 2)
    link("link, 20 endpoints: the same, slowest change", "link_single_all_applied_max_s", 10, "%.1f periods", "sender period 0.1 s", "<= 2 periods", 2)
    link("link, 20 endpoints: changes not applied everywhere within 15 s", "link_single_not_applied_everywhere", 1, "%.0f", "of " ns["link_single_changes"], "", "")
    link("link, 20 endpoints: CPU per endpoint, own traffic", "link_idle_cpu_percent_per_endpoint", 1, "%.3f %%", "one core", "<= 1 %", 1)
    link("link, 20 endpoints: CPU per endpoint, one change at a time", "link_single_cpu_percent_per_endpoint", 1, "%.3f %%", "one core", "<= 1 %", 1)
    link("link, 20 endpoints: datagrams sent per second, own traffic", "link_idle_datagrams_per_s", 1, "%.0f /s", "all endpoints", "", "")
    link("link, 20 endpoints: bytes sent per second, own traffic", "link_idle_bytes_per_s", 1, "%.0f B/s", "all endpoints", "", "")
    link("link, 100 changes a tick: the last valve of a tick applied at all 19 others (median)", "link_burst_all_applied_median_s", 10, "%.1f periods", "sender period 0.1 s", "<= 2 periods", 2)
    link("link, 100 changes a tick: followed valves not applied everywhere within 9.5 s", "link_burst_not_applied_everywhere", 1, "%.0f", "of " ns["link_burst_changes"], "", "")
    link("link, 100 changes a tick: CPU per endpoint", "link_burst_cpu_percent_per_endpoint", 1, "%.3f %%", "one core", "", "")
    link("link, 100 changes a tick: datagrams sent per second", "link_burst_datagrams_per_s", 1, "%.0f /s", "all endpoints", "", "")
    link("link, 100 changes a tick: bytes sent per second", "link_burst_bytes_per_s", 1, "%.0f B/s", "all endpoints", "", "")
    # The host against its floors (one run each; see the section that runs the host).
    pair("host frame, wall time", "host_frame_ms", "replay_frame_ms", "ms", "its GL calls replayed", "<= 1.1 x", 1.1)
    pair("host frame, CPU of all threads", "host_process_cpu_ms_per_frame", "replay_process_cpu_ms_per_frame", "ms", "its GL calls replayed", "<= 1.1 x", 1.1)
    pair("host main-thread CPU per frame", "host_cpu_ms_per_frame", "bare_cpu_ms_per_frame", "ms", "bare window", "<= 1.2 x", 1.2)
    pair("first 3D frame after start", "host_first_frame_ms", "floor_start_ms", "ms", "replayed start + reading", "<= 1.3 x", 1.3)
    pair("complete start view (every texture uploaded)", "host_complete_ms", "floor_start_ms", "ms", "replayed start + reading", "<= 1.6 x", 1.6)
    pair("host peak resident memory after 30 s", "host_peak_rss_kb", "bare_peak_rss_kb", "kB", "bare window", "<= 1.25 x", 1.25)
    if ("floor_start_ms" in ns)
      printf "\nThe floor of the start: the GL calls of the host up to its first frame replayed, %.0f ms, and reading the %d files it opened, %.0f ms; the first frame of the bare window took %.0f ms.\n", ns["replay_start_ms"], ns["read_files"], ns["reading_ms"], ns["bare_first_frame_ms"]
    if ("replay_frames" in ns)
      printf "The frame replayed (looped) is frame %d of the host; the host completed its start view at its frame %d.\n", ns["replay_frames"], ns["host_complete_frame"]
    if ("host_draws_per_frame" in ns)
      printf "\nThe host drew %d draws and %d triangles a frame (%d samples per pixel) on the sample installation; the bare window the same.\n", ns["host_draws_per_frame"], ns["host_triangles_per_frame"], ns["host_samples"]
    printf "\n%s, %s; state table and tick: medians of five runs of CPU time; host, bare window and replay: one run each.\n", date, machine
    printf "Load averages (1, 5, 15 min) before and after the host runs: %s\n", load
    exit failed
  }' "$results/figures"
