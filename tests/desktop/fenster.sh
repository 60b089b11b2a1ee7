#!/usr/bin/env bash
# Runs a built program on a virtual display, under a window manager where
# one is installed (openbox, or ZORVAN_WM: openbox, xfwm4, metacity,
# kwin_x11), and checks what a desktop sees of it: the window class that the
# launcher names, the analysis window beside the main window, without the
# keyboard and without asking for attention, and beneath the question asked
# on closing, "S&top" by Alt+T in fast computer-against-computer play, and an
# exit with status 0 after "Ja" to a close during that play (also in the
# sanitizer build).
#   fenster.sh PROGRAM LAUNCHER.desktop
# Exit status 77 (skipped) where Xvfb, xdotool, xprop or wmctrl is missing.
set -euo pipefail

programm="$1"
starter="$2"
for werkzeug in Xvfb xdotool xprop wmctrl; do
  if ! command -v "$werkzeug" >/dev/null; then
    echo "$werkzeug is not installed: skipped"
    exit 77
  fi
done

ordner="$(mktemp -d)"
xvfb="" wm="" spiel=""
aufraeumen() {
  for p in $spiel $wm $xvfb; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$ordner"
}
trap aufraeumen EXIT

fehler() {
  echo "FAIL: $*"
  [ -s "$ordner/fehler.txt" ] && sed 's/^/  program: /' "$ordner/fehler.txt"
  exit 1
}

# Waits up to 20 s (or $2 tenths of a second) for a window whose name
# matches; prints its id.
fenster() {
  local id=""
  for _ in $(seq "${2:-200}"); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)" || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# x y w h of a window's client area.
geometrie() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}

ueberlappen() {
  read -r ax ay aw ah <<<"$1"
  read -r bx by bw bh <<<"$2"
  [ "$ax" -lt $((bx + bw)) ] && [ "$bx" -lt $((ax + aw)) ] && [ "$ay" -lt $((by + bh)) ] && [ "$by" -lt $((ay + ah)) ]
}

# A fixed-size window asks for no minimise or maximise button (Motif hints,
# which most window managers follow), and a window manager offers no
# maximising. Openbox keeps its minimise button on every dialog whatever the
# hints say; minimising one hides the program's whole window group together.
keine_knoepfe() {
  local werte
  werte="$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/^_MOTIF_WM_HINTS([^)]*) = //p' | tr -d ' ')"
  [ -n "$werte" ] || fehler "$2: no Motif hints"
  IFS=, read -r flags funktionen dekor _ <<<"$werte"
  (( (flags & 1) && (funktionen & 0x18) )) && fehler "$2: asks for minimise or maximise ($werte)"
  (( (flags & 2) && (dekor & 0x60) )) && fehler "$2: asks for minimise or maximise buttons ($werte)"
  if [ -n "$wm" ] && xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE; then
    fehler "$2: the window manager offers to maximise it"
  fi
  return 0
}

fokus() {
  if [ -n "$wm" ]; then xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; else
    xdotool windowfocus --sync "$1"; fi
}

# A display of its own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ordner/anzeige" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$ordner/anzeige" ] && break; sleep 0.1; done
[ -s "$ordner/anzeige" ] || fehler "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$ordner/anzeige")"

fenstermanager="${ZORVAN_WM:-openbox}"
if command -v "$fenstermanager" >/dev/null; then
  case "$fenstermanager" in
  openbox) openbox --sm-disable >/dev/null 2>&1 & ;;
  xfwm4) dbus-run-session xfwm4 --compositor=off >/dev/null 2>&1 & ;;
  kwin_x11) KWIN_COMPOSE=N kwin_x11 >/dev/null 2>&1 & ;;
  *) "$fenstermanager" >/dev/null 2>&1 & ;;
  esac
  wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
fi

# A copy beside its own settings file (level 1, no automatic answer) and
# the opening book.
cp "$programm" "$(dirname "$programm")/buch-7x6.bin" "$ordner/"
printf '[Optionen]\nStufe=1\nAutoantwort=0\n' >"$ordner/$(basename "$programm").Ini"
export XDG_CONFIG_HOME="$ordner/config" XDG_RUNTIME_DIR="$ordner/laufzeit"
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$ordner/$(basename "$programm")" 2>"$ordner/fehler.txt" &
spiel=$!

haupt="$(fenster '^Zorvan \.\.\.')" || fehler "the main window did not appear"

# The launcher groups with the window: its StartupWMClass is the class.
klasse="$(xprop -id "$haupt" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')"
erwartet="$(sed -n 's/^StartupWMClass=//p' "$starter")"
[ -n "$klasse" ] && [ "$klasse" = "$erwartet" ] || fehler "WM_CLASS class '$klasse', StartupWMClass '$erwartet'"

fokus "$haupt"
xdotool key a
analyse="$(fenster '^Analyse$')" || fehler "the analysis window did not open"
sleep 0.5
ueberlappen "$(geometrie "$haupt")" "$(geometrie "$analyse")" &&
  fehler "the analysis window covers the main window: $(geometrie "$analyse") over $(geometrie "$haupt")"

# It leaves the keyboard with the main window, where the digit keys play.
if [ -n "$wm" ]; then
  # A busy window manager may name no active window for a moment (on a
  # machine under a load of 16, more than two seconds).
  aktiv=""
  for _ in $(seq 50); do
    aktiv="$(xdotool getactivewindow 2>/dev/null)" && [ -n "$aktiv" ] && break
    sleep 0.1
  done
  [ -n "$aktiv" ] && [ "$((aktiv))" -eq "$((haupt))" ] ||
    fehler "opening the analysis window took the keyboard from the main window ($fenstermanager): active '$aktiv', main $haupt, analysis $analyse"
fi

keine_knoepfe "$analyse" Analyse
for id in "$haupt" "$analyse"; do
  xprop -id "$id" _NET_WM_STATE | grep -q DEMANDS_ATTENTION && fehler "window $id asks for attention"
done
# The digit keys play while it is open.
xdotool key 4
for _ in $(seq 50); do xdotool getwindowname "$haupt" | grep -q 'Gelb ist am Zug' && break; sleep 0.1; done
xdotool getwindowname "$haupt" | grep -q 'Gelb ist am Zug' || fehler "the digit key did not play: $(xdotool getwindowname "$haupt")"

# The caption tells the move's result before the move has ended: input
# that arrives meanwhile is dropped, as every key given during a move is,
# so the key is given again until the dialog opens.
optionen=""
for _ in 1 2 3; do
  fokus "$haupt"
  xdotool key ctrl+o
  optionen="$(fenster '^Optionen$' 30)" && break
done
[ -n "$optionen" ] || fehler "Optionen did not open"
keine_knoepfe "$optionen" Optionen
fokus "$optionen"
xdotool key Escape
fokus "$haupt"
xdotool key alt+h f
info="$(fenster '^Info$')" || fehler "Info did not open"
keine_knoepfe "$info" Info
fokus "$info"
xdotool key Return
sleep 0.3

# Computer against computer at level 1: Alt+T stops it within a second.
rechnet() { xdotool getwindowname "$haupt" | grep -q 'der Computer rechnet'; }
computer_computer() {
  fokus "$haupt"
  xdotool key alt+s
  sleep 0.3
  xdotool key c
  for _ in $(seq 50); do rechnet && return 0; sleep 0.1; done
  fehler "Computer-Computer did not start"
}
computer_computer
xdotool key alt+t
sleep 1
rechnet && fehler "Alt+T did not stop Computer-Computer"

# A close request during that play asks first; the question opens above
# the analysis window.
# The window manager's close request (as its close box sends it; a window
# manager's own Alt+F4 may need a desktop session behind it). Without one,
# Alt+F4 is only the program's own shortcut, which the locked menu silences
# during the play: the play is stopped first.
computer_computer
if [ -n "$wm" ]; then
  wmctrl -i -c "$haupt"
else
  xdotool key alt+t
  sleep 1
  xdotool key alt+F4
fi
frage="$(fenster '^Bestätigen$')" || fehler "no question on closing"
sleep 0.5
ueberlappen "$(geometrie "$frage")" "$(geometrie "$analyse")" && fehler "the question box and the analysis window overlap"
if [ -n "$wm" ]; then
  xprop -id "$analyse" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE &&
    fehler "the analysis window stays on top of the question"
  # Bottom to top: the question above the analysis window.
  stapel="$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | cut -d'#' -f2)"
  oben=""
  for id in $stapel; do
    [ $((id)) -eq "$analyse" ] && oben=analyse
    [ $((id)) -eq "$frage" ] && oben=frage
  done
  [ "$oben" = frage ] || fehler "the question is stacked beneath the analysis window"
fi

keine_knoepfe "$frage" "the question"

fokus "$frage"
xdotool key Return
for _ in $(seq 200); do kill -0 "$spiel" 2>/dev/null || break; sleep 0.1; done
kill -0 "$spiel" 2>/dev/null && fehler "still running 20 s after Ja"
status=0
wait "$spiel" || status=$?
spiel=""
[ "$status" -eq 0 ] || fehler "exit status $status"
if grep -q 'Sanitizer' "$ordner/fehler.txt"; then fehler "sanitizer report"; fi
echo "ok: class $klasse${wm:+, under $fenstermanager}"
