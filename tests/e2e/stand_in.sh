# Sourced by the end-to-end scripts: a private work folder with its own XDG folders,
# the stand-in server on a free port with the given extra configuration lines, and a
# sample installation written for it. Sets work, server_pid and port; the caller's
# EXIT trap stops the server and removes the folder. "@work@" in a configuration line
# stands for the work folder (a state file kept there, say).

# How long a script waits for what it needs (a trace line, a file, an exit): what a
# quiet 2-core machine takes at most, with room for that machine at three times its
# cores' load. Only a failing script waits it out.
wait_bound=180

# Runs the command every tenth of a second until it succeeds, for at most the given
# seconds of real time (a machine busy with other tests may take a while to start
# a client); false when it never did. The command runs anew each time: a value it
# compares is asked for inside it (is, isnt), not once in the caller's arguments.
wait_until() { # seconds command [args...]
  local end=$((SECONDS + $1)); shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# is EXPECTED COMMAND...: the command prints EXPECTED; isnt: it does not.
is() { [ "$("${@:2}")" = "$1" ]; }
isnt() { [ "$("${@:2}")" != "$1" ]; }

# use_build_folder: with RHM_E2E_BUILD set to a build folder (build/asan, say), the
# caller's qvld, server and sampledata are that folder's programs.
use_build_folder() {
  [ -n "${RHM_E2E_BUILD:-}" ] || return 0
  qvld="$RHM_E2E_BUILD/RHMClientK/qvld"
  server="$RHM_E2E_BUILD/tools/gameserver/rhm-gameserver"
  sampledata="$RHM_E2E_BUILD/tools/sampledata/rhm-sampledata"
}
# Every script names its programs before it reads this file: RHM_E2E_BUILD reaches all.
use_build_folder

# The sample player's account line comes first (the first line of an account counts);
# a script sets player_account to give the player more (gold, say).
start_stand_in() { # server sampledata [config lines...]
  local server=$1 sampledata=$2; shift 2
  work=$(mktemp -d)
  mkdir -m 700 "$work/run"
  # The clients' traces are what the scripts read: where an avatar stopped, which box shows.
  export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" RHM_HEADLESS=1 RHM_TRACE=1
  { printf 'listen 127.0.0.1\nport 0\n%s\n' "${player_account:-account player secret}"; [ $# -eq 0 ] || printf '%s\n' "$@" | sed "s|@work@|$work|g"; } > "$work/server.conf"
  "$server" --config "$work/server.conf" > "$work/server.log" 2>&1 &
  server_pid=$!
  port=
  wait_until "$wait_bound" grep -q '^listening on 127\.0\.0\.1:[0-9]*$' "$work/server.log"
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/server.log")
  [ -n "$port" ] || { echo "the stand-in server did not start"; cat "$work/server.log"; return 1; }
  "$sampledata" "$work/inst" --port "$port" > /dev/null
}

# start_stand_in_with_state server sampledata [config lines...]: start_stand_in with the
# server keeping its state in $work/state.db, which state_query reads with the sqlite3
# shell; returns 77 (the scripts' skip) when that shell is not installed.
start_stand_in_with_state() {
  command -v sqlite3 > /dev/null || return 77
  local server=$1 sampledata=$2
  shift 2
  start_stand_in "$server" "$sampledata" "state @work@/state.db" "$@"
}
state_query() { sqlite3 "$work/state.db" "$1"; }

# start_sample_stand_in server sampledata [config lines...]: start_stand_in with the
# given lines followed by the sample installation's own server lines (its comments
# left out), read from a sample written aside for them.
start_sample_stand_in() {
  local server=$1 sampledata=$2 aside
  shift 2
  aside=$(mktemp -d)
  "$sampledata" "$aside/inst" --server-config "$aside/lines" > /dev/null || { rm -rf "$aside"; return 1; }
  local sample
  mapfile -t sample < <(grep -v '^#' "$aside/lines")
  rm -rf "$aside"
  start_stand_in "$server" "$sampledata" "$@" "${sample[@]}"
}

# start_sample_script server sampledata [config lines...]: the start of a script that
# drives one client against the sample's stand-in: the server started (work, server_pid),
# the client's pid and the folder ended on exit, headless video and sound, and the
# script's failure flag with bad MESSAGE and say LINES (the client's input script).
start_sample_script() {
  work= server_pid= client_pid=
  trap 'kill "$client_pid" "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
  start_sample_stand_in "$@" || return 1
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  fail=0
  bad() { echo "FAIL: $*"; fail=1; }
  say() { printf '%s\n' "$@" >> "$work/a.in"; }
}

# hear_through_wave_writer: the client's sound device is OpenAL Soft's wave writer,
# 16-bit stereo at 22050 Hz (the sample's sounds are 11025 Hz, and a quarter of a second
# is 22050 values to add up), writing $audio ($work/audio.wav) in real time; SDL's video
# and sound headless. With it: loud ARGS (audio_loudness.py on $audio), plus T D, and,
# once the script has read the file's layout into sound_at and bytes_a_second, now (the
# seconds of sound written so far, from the file's size: the writer's header's size
# fields stay open), written SECONDS and until_heard SECONDS (waits for that much).
hear_through_wave_writer() {
  export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  audio="$work/audio.wav"
  printf '[general]\nfrequency = 22050\nchannels = stereo\nsample-type = int16\n[wave]\nfile = %s\n' "$audio" \
    > "$work/alsoft.conf"
  export ALSOFT_DRIVERS=wave ALSOFT_CONF="$work/alsoft.conf"
  loud() { python3 "$here/audio_loudness.py" "$audio" "$@"; }
  plus() { awk -v t="$1" -v d="$2" 'BEGIN { print t + d }'; }
  now() { awk -v size="$(stat -c %s "$audio")" -v at="$sound_at" -v rate="$bytes_a_second" 'BEGIN { print (size - at) / rate }'; }
  written() { awk -v want="$1" -v got="$(now)" 'BEGIN { exit !(got >= want) }'; }
  until_heard() { wait_until "$wait_bound" written "$1"; }
}

# wait_for FILE PATTERN: waits for the pattern to appear in the file (bytes; the file
# need not exist yet).
wait_for() { wait_until "$wait_bound" grep -aq -- "$2" "$1" 2>/dev/null; }

# start_framed_client: the user "a" (password pw) enters Town Square by the start warp,
# read from the installation in $work/inst, with the input script $work/a.in, its
# output in $work/a.out, the frames its script asks for kept as $work/a.ppm.N and the
# game's time of day at seven in the morning. Sets client_pid.
start_framed_client() {
  : > "$work/a.in"
  (cd "$work/inst" && RHM_INPUT_SCRIPT="$work/a.in" RHM_QUIT_AFTER_MS=900000 RHM_FRAME_FILE="$work/a.ppm" \
    RHM_GAME_TIME=07:00 exec "$qvld" -nu -i a -psw pw -auto -pt 0 -pc 1010100001) > "$work/a.out" 2>&1 &
  client_pid=$!
}

# entered_world OUT: waits for the client to show its chat bar; false when its first
# move into the world failed or its game ended first.
entered_world() {
  wait_for "$1" "the chat bar is shown\|first move into the world failed\|game ended" &&
    ! grep -aq "first move into the world failed\|game ended" "$1"
}

# keep_frame NAME: asks client a (input script $work/a.in) for its next frame and keeps
# it as NAME.ppm in the work folder; `frames` counts the frames a has kept so far.
frames=0
keep_frame() {
  frames=$((frames + 1))
  printf '%s\n' "frame" >> "$work/a.in"
  wait_until "$wait_bound" test -s "$work/a.ppm.$frames" || return 1
  cp "$work/a.ppm.$frames" "$work/$1.ppm"
}

# drag IN "X Y" "X Y": a press, two moves (the first starts the drag) and the release,
# written to the client's input script IN.
drag() {
  local in=$1
  set -- $2 $3
  printf '%s\n' "mousedown $1 $2" "move $(($1 + 6)) $(($2 + 4))" "move $3 $4" "mouseup $3 $4" >> "$in"
}

# A new user's main window opens the beginner tip over its middle; closing it opens the
# level-up tip. close_tips OUT IN puts both away as the user does, by clicks (written
# to the client's input script IN) where the client's output OUT says their close
# controls are.
close_tips() { # client output, client input script
  local what xy
  for what in "the beginner tip's corner close" "the level-up tip's close"; do
    wait_until "$wait_bound" grep -q -a -- "$what at [0-9]*,[0-9]*" "$1" 2>/dev/null
    xy=$(grep -a -- "$what at" "$1" 2>/dev/null | tail -1 | sed -n "s/.*$what at \([0-9]*\),\([0-9]*\).*/\1 \2/p")
    [ -n "$xy" ] || { echo "no $what in $1"; return 1; }
    printf 'click %s\n' "$xy" >> "$2"
  done
}

# open_storage OUT IN NAME: double-clicks the storage furniture the client reports as
# "the NAME at X,Y" until the client shows its storage box, three tries at most, and
# prints the point it clicked last. The studio's turning fan (the wind-wing furniture)
# can sweep across the reported point between the report and the clicks: a double
# click that found the fan opens nothing, and the next one goes where the client now
# says the furniture shows.
open_storage() {
  local xy try
  for try in 1 2 3; do
    xy=$(grep -a -- "the $3 at [0-9]*,[0-9]*" "$1" | tail -1 | sed -n "s/.*the $3 at \([0-9]*\),\([0-9]*\).*/\1 \2/p")
    [ -n "$xy" ] || return 1
    printf 'click %s\nclick %s\n' "$xy" "$xy" >> "$2"
    wait_until 15 grep -aq "the storage box shows" "$1" && break
  done
  echo "$xy"
}

# lines_at_least FILE PATTERN N: the file holds at least N lines with the pattern.
lines_at_least() {
  local n
  n=$(grep -ac -- "$2" "$1" 2>/dev/null)
  [ "${n:-0}" -ge "$3" ]
}

# stopped_at OUT N: waits for the client's Nth "the avatar stands at" line
# (the first is where it entered, each later one where it stopped after walking to a
# clicked spot) and prints its place, "X Y Z".
stopped_at() {
  wait_until "$wait_bound" lines_at_least "$1" "the avatar stands at" "$2" || return 1
  grep -a -- "the avatar stands at" "$1" | sed -n "$2s/.*the avatar stands at \([-0-9]* [-0-9]* [-0-9]*\)\$/\1/p"
}

# sees_standing OUT NAME "X Y Z": waits for the client's view of NAME's
# avatar to come to rest there: the owner's last announcement (which may come some
# time after it stopped) has reached the client and its copy has caught up.
sees_standing() { wait_until "$wait_bound" grep -aq -- "$2's avatar stands at $3\$" "$1"; }

# shown_at_rest OUT NAME: where the client writing OUT last showed NAME's avatar on its
# screen ("X Y", its head), after its latest report of NAME coming to rest; nothing
# before that report.
shown_at_rest() {
  local rest
  rest=$(grep -an -- "$2's avatar stands at" "$1" | tail -1 | cut -d: -f1)
  [ -n "$rest" ] || return 0
  tail -n +"$rest" "$1" | grep -a -- "$2's avatar shows at" | tail -1 | sed -n 's/.* at \([0-9]*\),\([0-9]*\).*/\1 \2/p'
}
shown_somewhere() { [ -n "$(shown_at_rest "$1" "$2")" ]; } # OUT NAME

# leave_game OUT IN: the user's Escape, then Return once the client says the exit
# question is shown.
leave_game() {
  printf 'key Escape\n' >> "$2"
  wait_until "$wait_bound" grep -aq -- "the exit question is shown" "$1" || return 1
  printf 'key Return\n' >> "$2"
}

# quit_clients NAME...: each named client answers its exit box as the user does (Escape,
# then Return, written to its input script $work/NAME.in); then waits for each to end
# (its pid in NAME_pid, cleared once it has). Sets exit_codes to "NAME CODE ..." and is
# false when any ended with a code other than 0.
quit_clients() {
  local n code ok=0
  for n in "$@"; do
    leave_game "$work/$n.out" "$work/$n.in" || { echo "FAIL $n did not ask whether to leave"; eval "kill \"\$${n}_pid\""; ok=1; }
  done
  exit_codes=
  for n in "$@"; do
    eval "wait \"\$${n}_pid\""; code=$?
    eval "${n}_pid="
    exit_codes="${exit_codes:+$exit_codes }$n $code"
    [ "$code" -eq 0 ] || ok=1
  done
  return $ok
}

# start_named_client NAME MS [VAR=value...] [-- ARGS...]: client NAME, one of several on
# this machine, with its own runtime, config and data folders under $work/NAME, the input
# script $work/NAME.in (emptied), its output in $work/NAME.out and its own end after MS
# milliseconds, with the given extra environment. ARGS are the client's arguments; without
# them the user NAME (password pw) enters Town Square by the start warp. Sets NAME_pid.
# end_run PIDS...: the script's end: the clients and the server are asked to stop and
# waited for (30 s at most, then killed), and only then is $work removed, so a client
# that writes while it shuts down never leaves a folder behind.
end_run() {
  local p end=$((SECONDS + 30))
  kill "$@" 2>/dev/null
  for p in "$@"; do
    [ -n "$p" ] || continue
    while kill -0 "$p" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do sleep 0.1; done
  done
  kill -KILL "$@" 2>/dev/null
  rm -rf "$work"
}

start_named_client() {
  local n=$1 ms=$2; shift 2
  local vars=() args=(-nu -i "$n" -psw pw -auto -pt 0 -pc 1010100001)
  while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
  if [ $# -gt 0 ]; then shift; args=("$@"); fi
  mkdir -p -m 700 "$work/$n" "$work/$n/run"
  : > "$work/$n.in"
  (cd "$work/inst" && exec env XDG_RUNTIME_DIR="$work/$n/run" XDG_CONFIG_HOME="$work/$n/config" \
    XDG_DATA_HOME="$work/$n/data" RHM_INPUT_SCRIPT="$work/$n.in" RHM_QUIT_AFTER_MS="$ms" \
    "${vars[@]}" "$qvld" "${args[@]}") > "$work/$n.out" 2>&1 &
  eval "${n}_pid=$!"
}

# start_player_client ARGS...: the sample user "player" (password secret) starts on
# the command line with ARGS (its start warp), with the input script $work/a.in, its
# output in $work/a.out, the frames its script asks for kept as $work/a.ppm.N and the
# game's time of day at seven in the morning. Sets client_pid.
start_player_client() {
  : > "$work/a.in"
  (cd "$work/inst" && RHM_INPUT_SCRIPT="$work/a.in" RHM_QUIT_AFTER_MS=900000 RHM_FRAME_FILE="$work/a.ppm" \
    RHM_GAME_TIME=07:00 exec "$qvld" -nu -i player -psw secret "$@") > "$work/a.out" 2>&1 &
  client_pid=$!
}
# seen PATTERN: waits for client a to say it.
seen() { wait_until "$wait_bound" grep -aq -- "$1" "$work/a.out"; }
# at WHAT: the place of client a's latest "WHAT at X,Y" report.
at() { grep -a -- "$1 at [0-9]*,[0-9]*" "$work/a.out" | tail -1 | sed -n "s/.*$1 at \([0-9]*\),\([0-9]*\).*/\1 \2/p"; }
# lines N PATTERN: waits for client a to have said it N times.
lines() { wait_until "$wait_bound" lines_at_least "$work/a.out" "$2" "$1"; }
# count PATTERN: how many times client a has said it.
count() { grep -ac -- "$1" "$work/a.out"; }
# keep NAME: keep_png, and a failure of the script's own (bad) when no frame comes.
keep() { keep_png "$1" || bad "no frame for $1"; }
# The latest line of client a's travel box, whether it shows page PAGE, and the place
# of something on it.
travel() { grep -a "the travel box shows\|no travel box is shown" "$work/a.out" | tail -1; }
on_page() { travel | grep -q "the travel box shows page $1 "; }
travel_at() { travel | sed -n "s/.*$1 at \([0-9]*\),\([0-9]*\).*/\1 \2/p"; }
# keep_png NAME: client a's next frame, three passes on, kept as NAME.png in the work
# folder.
keep_png() {
  frames=$((frames + 1))
  printf '%s\n' "wait 3" "frame" >> "$work/a.in"
  wait_until "$wait_bound" test -s "$work/a.ppm.$frames" || return 1
  python3 "$(dirname "${BASH_SOURCE[0]}")/ppm_to_png.py" "$work/a.ppm.$frames" "$work/$1.png"
}
# leave_by_close_button: client a's bar close button asks whether to leave (after a
# warp the chat bar has the keyboard, which a first Escape would put away); Return
# answers yes. Waits for the client to end: false when it did not ask or ended with
# another code than 0.
leave_by_close_button() {
  local code
  printf 'click 788 13\n' >> "$work/a.in"
  if wait_until "$wait_bound" grep -aq -- "the exit question is shown" "$work/a.out"; then
    printf 'key Return\n' >> "$work/a.in"
  else
    kill "$client_pid"
  fi
  wait "$client_pid"; code=$?; client_pid=
  [ $code -eq 0 ]
}
