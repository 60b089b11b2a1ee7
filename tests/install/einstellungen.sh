#!/usr/bin/env bash
# The settings file of a real kolm32 under Xvfb: run from a build folder
# beside a file edited by hand, it keeps every other byte of the file; run
# from an installed prefix, it writes into XDG_CONFIG_HOME and nothing into
# bin/. Exit status 77 (skipped) without xvfb-run, xauth and xdotool.
set -euo pipefail

build="$(cd "$1" && pwd)"
for werkzeug in xvfb-run xauth xdotool; do
  if ! command -v "$werkzeug" >/dev/null; then
    echo "$werkzeug is not installed: skipped"
    exit 77
  fi
done
if [ -z "${ZORVAN_IM_XVFB:-}" ]; then
  ZORVAN_IM_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

ziel="$(mktemp -d)"
trap 'rm -rf "$ziel"' EXIT
export XDG_RUNTIME_DIR="$ziel/laufzeit"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Waits up to 20 s for a window of the process with that name.
fenster() {
  local versuch w
  for versuch in $(seq 100); do
    w="$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1 || true)"
    if [ -n "$w" ]; then
      echo "$w"
      return 0
    fi
    sleep 0.2
  done
  echo "no window \"$2\"" >&2
  return 1
}

# Gives a window the keyboard (there is no window manager to do it); a
# window just shown may take it back once, so until it holds.
fokus() {
  local versuch
  for versuch in $(seq 50); do
    xdotool windowfocus "$1" 2>/dev/null || true
    sleep 0.2
    if [ "$(xdotool getwindowfocus)" = "$1" ]; then
      # and the program has seen it
      sleep 0.5
      return 0
    fi
  done
  echo "window $1 does not take the focus" >&2
  return 1
}

# Starts a program, closes it with Alt+F4 and "Ja", and waits for its end.
spielen() {
  "$@" &
  local pid=$!
  local w
  w="$(fenster "$pid" "^Zorvan")"
  fokus "$w"
  xdotool key alt+F4
  w="$(fenster "$pid" "^Best")"  # "Bestätigen"
  fokus "$w"
  xdotool key Return
  wait "$pid"
}

# A file edited by hand beside a program in its build folder.
mkdir "$ziel/bau"
cp "$build/kolm32" "$ziel/bau/"
printf '\xef\xbb\xbf; von Hand\r\n[Fenster]\r\nLinks = 100\r\nnur eine Notiz\r\n\r\n[Optionen]\r\nStufe = 9\r\nTon=2\r\n; eigene Zeile\r\nFarbe=blau\r\n\r\n[Andere]\r\ny = 2\r\n=leerer Schluessel\r\n' >"$ziel/bau/kolm32.Ini"
printf '\xef\xbb\xbf; von Hand\r\n[Fenster]\r\nLinks = 100\r\nnur eine Notiz\r\n\r\n[Optionen]\r\nStufe = 9\r\nTon=1\r\n; eigene Zeile\r\nFarbe=blau\r\nSpalten=7\r\nZeilen=6\r\nObenVerliert=0\r\nAutoantwort=1\r\n\r\n[Andere]\r\ny = 2\r\n=leerer Schluessel\r\n' >"$ziel/erwartet.Ini"
spielen "$ziel/bau/kolm32"
if ! cmp "$ziel/bau/kolm32.Ini" "$ziel/erwartet.Ini"; then
  echo "the file edited by hand was not kept:"
  od -c "$ziel/bau/kolm32.Ini"
  exit 1
fi

# An installed program: its settings go to XDG_CONFIG_HOME, not into bin/.
cmake --install "$build" --prefix "$ziel/prefix" >/dev/null
XDG_CONFIG_HOME="$ziel/konfig" spielen "$ziel/prefix/bin/kolm32"
test -f "$ziel/konfig/zorvan/kolm32.Ini" || { echo "no file in XDG_CONFIG_HOME/zorvan/"; exit 1; }
inhalt="$(ls -A "$ziel/prefix/bin" | tr '\n' ' ')"
test "$inhalt" = "kolm kolm32 " || { echo "written into bin/: $inhalt"; exit 1; }
echo "the file edited by hand kept; the installed program wrote into XDG_CONFIG_HOME"
