#!/usr/bin/env bash
# Runs a built program under a headless Wayland compositor (sway) and checks
# what a Wayland player gets: the program on Wayland itself, also with an X
# display offered beside it; the analysis beside the board, not over it, and
# the keyboard left where the digit keys play; "S&top" by Alt+T in fast
# computer-against-computer play; and an exit with status 0 after "Ja" to a
# close during that play.
#   wayland.sh PROGRAM
# Exit status 77 (skipped) where sway, wtype, grim or Qt's Wayland platform
# is missing. sway does not run as root: as root, the test runs as nobody.
set -euo pipefail

programm="$(realpath "$1")"
for werkzeug in sway swaymsg wtype jq; do
  if ! command -v "$werkzeug" >/dev/null; then
    echo "$werkzeug is not installed: skipped"
    exit 77
  fi
done
if ! compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null; then
  echo "Qt's Wayland platform (qt6-wayland) is not installed: skipped"
  exit 77
fi

if [ "$(id -u)" -eq 0 ]; then
  ordner="$(mktemp -d)"
  chmod 755 "$ordner"
  cp "$programm" "$(dirname "$programm")/buch-7x6.bin" "$0" "$ordner/"
  chown -R nobody "$ordner"
  status=0
  HOME="$ordner" setpriv --reuid=nobody --regid=nogroup --clear-groups \
    bash "$ordner/$(basename "$0")" "$ordner/$(basename "$programm")" || status=$?
  rm -rf "$ordner"
  exit "$status"
fi

ordner="$(mktemp -d)"
sway="" spiel=""
aufraeumen() {
  for p in $spiel $sway; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$ordner"
}
trap aufraeumen EXIT

fehler() {
  echo "FAIL: $*"
  [ -s "$ordner/fehler.txt" ] && sed 's/^/  program: /' "$ordner/fehler.txt"
  exit 1
}

export XDG_RUNTIME_DIR="$ordner/laufzeit"
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf 'output HEADLESS-1 resolution 1280x1024\nxwayland disable\n' >"$ordner/sway.conf"
WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$ordner/sway.conf" >"$ordner/sway.log" 2>&1 &
sway=$!
for _ in $(seq 100); do compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" >/dev/null && break; sleep 0.1; done
SWAYSOCK="$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" | head -n 1)" || fehler "sway did not start"
export SWAYSOCK
export WAYLAND_DISPLAY="$(cd "$XDG_RUNTIME_DIR" && ls wayland-* | grep -v lock | head -n 1)"
unset DISPLAY QT_QPA_PLATFORM

# The windows on the screen, one a line: name, x, y, width, height, and
# whether it has the keyboard.
fenster() {
  swaymsg -t get_tree | jq -r '.. | objects | select((.type == "con" or .type == "floating_con") and .name != null)
    | [.name, .rect.x, .rect.y, .rect.width, .rect.height, (if .focused then "fokus" else "-" end)] | @tsv'
}

# Waits up to 20 s for a window whose name matches; prints its line.
warte() {
  local zeile=""
  for _ in $(seq 200); do
    zeile="$(fenster | while IFS= read -r z; do [[ "${z%%$'\t'*}" =~ $1 ]] && { echo "$z"; break; }; done)"
    [ -n "$zeile" ] && { echo "$zeile"; return 0; }
    sleep 0.1
  done
  return 1
}

# Keys through a virtual keyboard; each call makes a new one, whose keymap
# the program needs a moment to take.
tasten() { wtype -s 300 "$@"; }

# Starts a copy beside a settings file with these lines; extra environment
# as arguments.
starten() {
  rm -rf "$ordner/spiel"
  mkdir "$ordner/spiel"
  cp "$programm" "$(dirname "$programm")/buch-7x6.bin" "$ordner/spiel/"
  printf '[Optionen]\n%s\n' "$1" >"$ordner/spiel/$(basename "$programm").Ini"
  shift
  env "$@" XDG_CONFIG_HOME="$ordner/config" "$ordner/spiel/$(basename "$programm")" 2>"$ordner/fehler.txt" &
  spiel=$!
  warte '^Zorvan \.\.\.' >/dev/null || fehler "the main window did not appear"
  sleep 0.5
}

beenden() {
  for _ in $(seq 200); do kill -0 "$spiel" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$spiel" 2>/dev/null && fehler "still running 20 s after $1"
  local status=0
  wait "$spiel" || status=$?
  spiel=""
  [ "$status" -eq 0 ] || fehler "exit status $status after $1"
  if grep -q 'Sanitizer' "$ordner/fehler.txt"; then fehler "sanitizer report"; fi
  return 0
}

# With an X display named beside it, as in a GNOME or Plasma session, the
# program still runs on Wayland: the display named here does not exist.
starten 'Autoantwort=0' DISPLAY=:99
read -r hx hy hb hh _ <<<"$(warte '^Zorvan \.\.\.' | cut -f2-)"
tasten a
sleep 1
while IFS=$'\t' read -r name x y b h f; do
  case "$name" in Zorvan*) continue ;; esac
  [ "$x" -lt $((hx + hb)) ] && [ "$hx" -lt $((x + b)) ] && [ "$y" -lt $((hy + hh)) ] && [ "$hy" -lt $((y + h)) ] &&
    fehler "the window '$name' covers the main window"
done < <(fenster)
fenster | grep -q $'^Zorvan \\.\\.\\. Rot ist am Zug\t.*\tfokus$' ||
  fehler "opening the analysis took the keyboard: $(fenster | tr '\t\n' ' ;')"
tasten 4
warte '^Zorvan \.\.\. Gelb ist am Zug' >/dev/null || fehler "the digit key did not play with the analysis open"
swaymsg kill >/dev/null
warte '^Bestätigen' >/dev/null || fehler "no question on closing"
tasten -k Return
beenden "Ja"

# Computer against computer at level 1: Alt+T stops it within a second;
# then a close during that play, answered "Ja", ends the program.
starten 'Stufe=1'
tasten -M alt s -m alt -s 400 c
warte '^Zorvan \.\.\. der Computer rechnet' >/dev/null || fehler "Computer-Computer did not start"
tasten -M alt t -m alt
sleep 1
fenster | grep -q '^Zorvan \.\.\. der Computer rechnet' && fehler "Alt+T did not stop Computer-Computer"
tasten -M alt s -m alt -s 400 c
warte '^Zorvan \.\.\. der Computer rechnet' >/dev/null || fehler "Computer-Computer did not start again"
swaymsg kill >/dev/null
warte '^Bestätigen' >/dev/null || fehler "no question on closing during the play"
tasten -k Return
beenden "Ja during Computer-Computer"
echo "ok: on Wayland under sway"
