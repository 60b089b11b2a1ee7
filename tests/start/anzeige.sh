#!/usr/bin/env bash
# The programs started on a display that does not answer, and with no
# display at all: one line on standard error that says so, nothing on
# standard output, exit status 1 (not an abort with a core dump).
# Usage: anzeige.sh PROGRAM...
set -u

# A display number with neither a socket nor a lock file.
nummer=59999
while [ -e "/tmp/.X11-unix/X$nummer" ] || [ -e "/tmp/.X$nummer-lock" ]; do nummer=$((nummer - 1)); done
ulimit -c 0

ordner="$(mktemp -d)"
trap 'rm -rf "$ordner"' EXIT
fehler=0

# Runs PROGRAM under the given environment changes and expects exit status 1,
# one line on standard error that holds TEXT, and nothing on standard output.
# Usage: pruefe WHAT TEXT PROGRAM ENV-ARGUMENTS...
pruefe() {
    local was="$1" text="$2" programm="$3"
    shift 3
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$@" "$programm" >"$ordner/out" 2>"$ordner/err"
    local status=$? zeilen
    zeilen=$(wc -l <"$ordner/err")
    if [ "$status" -ne 1 ] || [ "$zeilen" -ne 1 ] || [ -s "$ordner/out" ] || ! grep -q "$text" "$ordner/err"; then
        echo "$programm $was: exit status $status, $zeilen lines on standard error:" >&2
        cat "$ordner/err" "$ordner/out" >&2
        fehler=1
    fi
}

for programm in "$@"; do
    pruefe "on DISPLAY=:$nummer" "display :$nummer" "$programm" DISPLAY=":$nummer"
    pruefe "without DISPLAY" "no display" "$programm" -u DISPLAY
done
exit "$fehler"
