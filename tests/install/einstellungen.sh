#!/usr/bin/env bash
# The settings file of a real kolm32 under Xvfb: run from a build folder
# beside a file edited by hand, it keeps every other byte of the file, in
# UTF-8 as in UTF-16; a close killed before its rename leaves a new file
# that the next close removes; run from an installed prefix, it writes into
# XDG_CONFIG_HOME and nothing into bin/. Exit status 77 (skipped) without
# xvfb-run, xauth, xdotool and strace.
set -euo pipefail

build="$(cd "$1" && pwd)"
for werkzeug in xvfb-run xauth xdotool strace; do
  if ! command -v "$werkzeug" >/dev/null; then
    echo "$werkzeug is not installed: skipped"
    exit 77
  fi
done
# -noreset: each case's program is the server's last client, and a server
# resetting after it refused the next one now and then on a busy machine.
if [ -z "${ZORVAN_IM_XVFB:-}" ]; then
  ZORVAN_IM_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" "$@"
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

# Closes the program of that pid with Alt+F4 and "Ja".
schliessen() {
  local w
  w="$(fenster "$1" "^Zorvan")"
  fokus "$w"
  xdotool key alt+F4
  w="$(fenster "$1" "^Best")"  # "Bestätigen"
  fokus "$w"
  xdotool key Return
}

# Starts a program, closes it and waits for its end.
spielen() {
  "$@" &
  local pid=$!
  schliessen "$pid"
  wait "$pid"
}

# A file edited by hand beside a program in its build folder.
mkdir "$ziel/bau"
cp "$build/kolm32" "$ziel/bau/"
printf '\xef\xbb\xbf; von Hand\r\n[Fenster]\r\nLinks = 100\r\nnur eine Notiz\r\n\r\n[Optionen]\r\nStufe = 9\r\nTon=2\r\n; eigene Zeile\r\nFarbe=blau\r\n\r\n[Andere]\r\ny = 2\r\n=leerer Schluessel\r\n' >"$ziel/vorher.Ini"
cp "$ziel/vorher.Ini" "$ziel/bau/kolm32.Ini"
printf '\xef\xbb\xbf; von Hand\r\n[Fenster]\r\nLinks = 100\r\nnur eine Notiz\r\n\r\n[Optionen]\r\nStufe = 9\r\nTon=1\r\n; eigene Zeile\r\nFarbe=blau\r\nSpalten=7\r\nZeilen=6\r\nObenVerliert=0\r\nAutoantwort=1\r\n\r\n[Andere]\r\ny = 2\r\n=leerer Schluessel\r\n' >"$ziel/erwartet.Ini"
spielen "$ziel/bau/kolm32"
if ! cmp "$ziel/bau/kolm32.Ini" "$ziel/erwartet.Ini"; then
  echo "the file edited by hand was not kept:"
  od -c "$ziel/bau/kolm32.Ini"
  exit 1
fi

# The same file saved as "Unicode" by a Windows editor: UTF-16
# little-endian with its mark (U+FEFF, the UTF-8 mark converted), here with
# characters beyond ASCII and the BMP. It is written in its own encoding,
# every other character kept; the window tests check both byte orders.
for datei in vorher erwartet; do
  sed '1s/; von Hand/; von Hand f\xc3\xbcr Zorvan \xf0\x9f\x8e\xb2/' "$ziel/$datei.Ini" |
    iconv -f UTF-8 -t UTF-16LE >"$ziel/$datei.utf16"
done
cp "$ziel/vorher.utf16" "$ziel/bau/kolm32.Ini"
spielen "$ziel/bau/kolm32"
if ! cmp "$ziel/bau/kolm32.Ini" "$ziel/erwartet.utf16"; then
  echo "the file in UTF-16 was not kept:"
  od -c "$ziel/bau/kolm32.Ini" | head -20
  exit 1
fi

# A close killed between writing its new file and renaming it, while strace
# holds back the fsync, leaves that file beside the old one; the next close
# removes it, and keeps what another live process writes and what only
# looks like such a file.
for versuch in $(seq 5); do
  printf '[Optionen]\nStufe=9\n' >"$ziel/bau/kolm32.Ini"
  strace -f -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=300000 "$ziel/bau/kolm32" &
  tracer=$!
  # strace's child that runs the program (it starts short-lived test
  # children of its own first)
  programm=""
  for warten in $(seq 100); do
    for kind in $(cat /proc/"$tracer"/task/*/children 2>/dev/null || true); do
      if [ "$(readlink /proc/"$kind"/exe 2>/dev/null || true)" = "$ziel/bau/kolm32" ]; then programm="$kind"; fi
    done
    [ -n "$programm" ] && break
    sleep 0.05
  done
  [ -n "$programm" ] || { echo "no program under strace"; exit 1; }
  schliessen "$programm"
  neu=""
  for warten in $(seq 1000); do
    neu="$(ls "$ziel/bau" | grep -E "^kolm32\.Ini\.$programm-[0-9]+-[0-9]+\.neu\$" || true)"
    [ -n "$neu" ] && break
    kill -0 "$programm" 2>/dev/null || break
    sleep 0.01
  done
  kill -9 "$programm" 2>/dev/null || true
  wait "$tracer" || true
  if [ -n "$neu" ] && [ -f "$ziel/bau/$neu" ]; then break; fi
  neu=""
done
[ -n "$neu" ] || { echo "no close was caught before its rename"; exit 1; }
cmp -s "$ziel/bau/kolm32.Ini" <(printf '[Optionen]\nStufe=9\n') || { echo "the old file was not kept"; exit 1; }
lebend="kolm32.Ini.$$-0-1.neu"
aehnlich=("kolm32.Ini.$programm-0-1.neu.alt" "kolm32.Ini.0$programm-0-1.neu" "kolm.Ini.$programm-0-1.neu")
for datei in "$lebend" "${aehnlich[@]}"; do echo x >"$ziel/bau/$datei"; done
mkdir "$ziel/bau/kolm32.Ini.$programm-9-9.neu"
spielen "$ziel/bau/kolm32"
[ ! -e "$ziel/bau/$neu" ] || { echo "the killed close's $neu was left"; exit 1; }
for datei in "$lebend" "${aehnlich[@]}" "kolm32.Ini.$programm-9-9.neu"; do
  [ -e "$ziel/bau/$datei" ] || { echo "$datei was removed"; exit 1; }
done
grep -q '^Spalten=7$' "$ziel/bau/kolm32.Ini" || { echo "the next close did not write"; exit 1; }

# An installed program: its settings go to XDG_CONFIG_HOME, not into bin/.
cmake --install "$build" --prefix "$ziel/prefix" >/dev/null
XDG_CONFIG_HOME="$ziel/konfig" spielen "$ziel/prefix/bin/kolm32"
test -f "$ziel/konfig/zorvan/kolm32.Ini" || { echo "no file in XDG_CONFIG_HOME/zorvan/"; exit 1; }
inhalt="$(ls -A "$ziel/prefix/bin" | tr '\n' ' ')"
test "$inhalt" = "kolm kolm32 " || { echo "written into bin/: $inhalt"; exit 1; }
echo "the file edited by hand kept, in UTF-8 and UTF-16; a killed close's new file removed; the installed program wrote into XDG_CONFIG_HOME"
