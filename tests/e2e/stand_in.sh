# Sourced by the end-to-end scripts: a private work folder with its own XDG folders,
# the stand-in server on a free port with the given extra configuration lines, and a
# sample installation written for it. Sets work, server_pid and port; the caller's
# EXIT trap stops the server and removes the folder. "@work@" in a configuration line
# stands for the work folder (a state file kept there, say).
start_stand_in() { # server sampledata [config lines...]
  local server=$1 sampledata=$2; shift 2
  work=$(mktemp -d)
  mkdir -m 700 "$work/run"
  export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" RHM_HEADLESS=1
  { printf 'listen 127.0.0.1\nport 0\naccount player secret\n'; [ $# -eq 0 ] || printf '%s\n' "$@" | sed "s|@work@|$work|g"; } > "$work/server.conf"
  "$server" --config "$work/server.conf" > "$work/server.log" 2>&1 &
  server_pid=$!
  port=
  for _ in $(seq 50); do
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/server.log")
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "the stand-in server did not start"; cat "$work/server.log"; return 1; }
  "$sampledata" "$work/inst" --port "$port" > /dev/null
}
