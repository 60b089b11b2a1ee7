#!/usr/bin/env bash
# A real program ended from outside under Xvfb: SIGTERM and SIGHUP close it
# as "Ja" to "Spiel beenden?" does, without asking: the settings changed
# before are in its file and it exits with status 0, also when the signal
# comes while a stone falls and the computer answers, while the question or
# the options dialog is open, or twice.
#   ende.sh PROGRAM
# Exit status 77 (skipped) where Xvfb or xdotool is missing.
set -euo pipefail

programm="$1"
for werkzeug in Xvfb xdotool; do
  if ! command -v "$werkzeug" >/dev/null; then
    echo "$werkzeug is not installed: skipped"
    exit 77
  fi
done

ordner="$(mktemp -d)"
xvfb="" spiel=""
aufraeumen() {
  for p in $spiel $xvfb; do kill -9 "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$ordner"
}
trap aufraeumen EXIT

# To standard error, as it may be called inside $(...).
fehler() {
  {
    echo "FAIL ($fall): $*"
    [ -s "$ordner/fehler.txt" ] && sed 's/^/  program: /' "$ordner/fehler.txt"
    [ -f "$ordner/spiel/$name.Ini" ] && sed 's/^/  file: /' "$ordner/spiel/$name.Ini"
  } >&2
  exit 1
}

# -noreset: without a window manager each case's program is the server's
# last client, and a server resetting after it refused the next case's
# program now and then on a busy machine ("cannot open display").
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$ordner/anzeige" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$ordner/anzeige" ] && break; sleep 0.1; done
[ -s "$ordner/anzeige" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$ordner/anzeige")"
export XDG_RUNTIME_DIR="$ordner/laufzeit"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# A copy beside its own settings file.
name="$(basename "$programm")"
mkdir "$ordner/spiel"
cp "$programm" "$(dirname "$programm")/buch-7x6.bin" "$ordner/spiel/"

# Waits up to 20 s for a window of the game with that name; prints its id.
fenster() {
  local w
  for _ in $(seq 100); do
    w="$(xdotool search --all --onlyvisible --pid "$spiel" --name "$1" 2>/dev/null | head -1 || true)"
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.2
  done
  fehler "no window \"$1\""
}

# Gives a window the keyboard (there is no window manager to do it), until
# it holds.
fokus() {
  for _ in $(seq 50); do
    xdotool windowfocus "$1" 2>/dev/null || true
    sleep 0.2
    if [ "$(xdotool getwindowfocus)" = "$1" ]; then
      sleep 0.3
      return 0
    fi
  done
  fehler "window $1 does not take the focus"
}

# Starts the game with the level of the file given and Autoantwort off;
# prints the main window.
starten() {
  printf '[Optionen]\nStufe=%s\nAutoantwort=0\n' "$1" >"$ordner/spiel/$name.Ini"
  "$ordner/spiel/$name" 2>"$ordner/fehler.txt" &
  spiel=$!
  haupt="$(fenster '^Zorvan \.\.\.')"
  fokus "$haupt"
}

# The level through the options dialog: OK has the focus, the level is two
# tabs on. Without "Return" the dialog stays open with the change made.
stufe() {
  xdotool key ctrl+o
  optionen="$(fenster '^Optionen$')"
  fokus "$optionen"
  xdotool key Tab Tab ctrl+a
  xdotool type "$1"
  [ "${2:-}" = offen ] && return 0
  xdotool key Return
  fokus "$haupt"
}

# Sends the signals and waits for the end: status 0, the file holding what
# is expected, no sanitizer report.
beenden() {
  local erwartet="$1"
  shift
  for s in "$@"; do kill -"$s" "$spiel"; done
  for _ in $(seq 200); do kill -0 "$spiel" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$spiel" 2>/dev/null && fehler "still running 20 s after $*"
  local status=0
  wait "$spiel" || status=$?
  spiel=""
  [ "$status" -eq 0 ] || fehler "exit status $status after $*"
  for zeile in $erwartet; do
    grep -qx "$zeile" "$ordner/spiel/$name.Ini" || fehler "the file lacks $zeile"
  done
  if grep -q 'Sanitizer' "$ordner/fehler.txt"; then fehler "sanitizer report"; fi
  return 0
}

fall="TERM after changing the level and Autoantwort"
starten 3
stufe 6
xdotool key ctrl+a  # Autoantwort on
beenden "Stufe=6 Autoantwort=1" TERM

# The human stone falls (600 ms), then the computer's search and its stone.
for wartezeit in 0.3 0.9; do
  fall="HUP $wartezeit s into a move with the computer's answer"
  starten 5
  xdotool key ctrl+a 4
  sleep "$wartezeit"
  beenden "Stufe=5 Autoantwort=1" HUP
done

fall="TERM while Spiel beenden? is open"
starten 7
xdotool key alt+F4
fenster '^Bestätigen$' >/dev/null
beenden "Stufe=7 Autoantwort=0" TERM

fall="TERM while the options dialog is open with a change not confirmed"
starten 8
stufe 2 offen
beenden "Stufe=8" TERM

fall="TERM twice, then HUP"
starten 9
stufe 4
beenden "Stufe=4" TERM TERM HUP

echo "ok: $name ends politely on SIGTERM and SIGHUP"
