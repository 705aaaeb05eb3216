#!/usr/bin/env bash
# Runs a command with a private HOME, a D-Bus session, an unlocked keyring and a silent audio sink,
# then stops all of them and exits with the command's status.
set -uo pipefail
session_home=$(mktemp -d)
export HOME=$session_home XDG_RUNTIME_DIR=$session_home/run XDG_DATA_HOME=$session_home/share \
       XDG_CONFIG_HOME=$session_home/config
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"

# Only this session's daemons are stopped: they are the ones whose HOME is ours.
stop_own() {
  local pid
  for pid in $(pgrep -x "$1"); do
    { tr '\0' '\n' < "/proc/$pid/environ"; } 2>/dev/null | grep -qx "HOME=$session_home" && kill "$pid" 2>/dev/null
  done
}
cleanup() {
  pactl exit >/dev/null 2>&1
  stop_own gnome-keyring-d
  stop_own pulseaudio
  rm -rf "$session_home"
}
trap cleanup EXIT

pulseaudio -n --daemonize=yes --exit-idle-time=-1 --log-target=stderr --log-level=error \
  -L module-native-protocol-unix -L "module-null-sink sink_name=selvane_null" >/dev/null 2>&1 \
  || echo "warning: no PulseAudio sink; audio tests will say so" >&2

dbus-run-session -- bash -c '
  echo -n selvane | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$@"' selvane-session "$@"
