#!/usr/bin/env bash
# What the Orca screen reader says while a player walks the game by keyboard: the real program under its
# own X display (with a window manager, so that the window is active as on a desktop), a private session
# bus with the accessibility registry, Orca with its speech logged, and speech-dispatcher speaking into
# ALSA's null device, so that no sound card is needed. Not part of `make test`: Orca, speech-dispatcher, a
# window manager and xdotool are a maintainer's tools, not the game's dependencies.
#
# Usage: orca_speech.sh KORVANE_BINARY KEY... > speech.txt
#   Each KEY is an xdotool key name (Return, Tab, Escape, 1…), `wait:SECONDS`, or `shot:FILE.png` (a
#   screenshot, with ImageMagick's import). What Orca spoke is
#   printed one utterance a line, with `>> KEY` before what each key caused.
# Needs: orca, speech-dispatcher (with espeak-ng), openbox, xdotool, Xvfb, dbus-daemon, at-spi2-core.
set -euo pipefail
binary="$(realpath "$1")"
shift
for tool in orca speech-dispatcher openbox xdotool Xvfb dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || { echo "orca_speech: $tool is missing" >&2; exit 77; }
done
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher="$candidate" && break
done
[ -n "$launcher" ] || { echo "orca_speech: at-spi-bus-launcher is missing" >&2; exit 77; }

tmp="$(mktemp -d)"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  # speech-dispatcher and its module start on their own, as Orca asks for them: they go with the folder.
  pkill -f "$tmp" 2>/dev/null || true
  sleep 0.5
  [ -n "${ORCA_SPEECH_KEEP:-}" ] && cp "$tmp/orca.log" "$ORCA_SPEECH_KEEP"
  rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -p "$tmp"/{home,data,config/speech-dispatcher,cache,runtime}
chmod 700 "$tmp/runtime"
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache"
export XDG_RUNTIME_DIR="$tmp/runtime" GSETTINGS_BACKEND=memory NO_AT_BRIDGE=0 SDL_AUDIODRIVER=dummy
export QT_QUICK_BACKEND=software QT_QPA_PLATFORM=xcb LANG=C.UTF-8
unset QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# Speech that goes nowhere, at once: a speech server that waits for a sound card stalls Orca.
printf 'pcm.!default { type null }\n' > "$HOME/.asoundrc"
{ grep -v '^AudioOutputMethod' /etc/speech-dispatcher/speechd.conf 2>/dev/null || true
  echo 'AudioOutputMethod "alsa"'; } > "$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"

Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp >"$tmp/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$tmp/display")"

cat > "$tmp/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:path=$tmp/bus</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>
CONF
dbus-daemon --config-file "$tmp/session.conf" --nofork --nopidfile >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -S "$tmp/bus" ] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/bus"
"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=($!)
sleep 1
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null
openbox >/dev/null 2>&1 &
pids+=($!)
orca --debug-file="$tmp/orca.log" >/dev/null 2>&1 &
orca_pid=$!
pids+=($orca_pid)
sleep 3
"$binary" --save=test_orca.toml >"$tmp/game.log" 2>&1 &
pids+=($!)
window=""
for _ in $(seq 100); do window="$(xdotool search --name '^Korvane$' 2>/dev/null | head -1 || true)"; [ -n "$window" ] && break; sleep 0.1; done
[ -n "$window" ] || { echo "orca_speech: the game's window did not appear" >&2; cat "$tmp/game.log" >&2; exit 1; }
sleep 2
xdotool windowactivate "$window" 2>/dev/null || true
sleep 2

mark() { echo "$(date +%s.%N) >> $1" >> "$tmp/marks"; }
: > "$tmp/marks"
for key in "$@"; do
  case "$key" in
    wait:*) sleep "${key#wait:}" ;;
    shot:*) import -window root "${key#shot:}" ;;
    *) mark "$key"; xdotool key "$key"; sleep 1.5 ;;
  esac
done
sleep 3
# Orca writes its log through a buffer: it is whole once Orca has quit.
# Its handler runs once its main loop wakes: a key press wakes it.
kill -INT "$orca_pid" 2>/dev/null || true
xdotool key shift 2>/dev/null || true
for _ in $(seq 50); do kill -0 "$orca_pid" 2>/dev/null || break; sleep 0.1; done

# Orca's log times each utterance; the marks say which key came before it.
python3 - "$tmp/orca.log" "$tmp/marks" <<'PY'
import re, sys, datetime
log, marks = sys.argv[1], sys.argv[2]
events = []
day = datetime.date.today()
for line in open(log, errors="replace"):
    m = re.match(r"(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*?)' ?\{", line)
    if m:
        t = datetime.datetime.combine(day, datetime.time()).timestamp() + int(m[1]) * 3600 + int(m[2]) * 60 + float(m[3])
        events.append((t, m[4]))
for line in open(marks):
    t, key = line.split(" >> ", 1)
    events.append((float(t), ">> " + key.strip()))
for _, text in sorted(events, key=lambda e: e[0]):
    print(text)
PY
