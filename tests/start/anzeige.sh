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
for programm in "$@"; do
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=":$nummer" "$programm" >"$ordner/out" 2>"$ordner/err"
    status=$?
    zeilen=$(wc -l <"$ordner/err")
    if [ "$status" -ne 1 ] || [ "$zeilen" -ne 1 ] || [ -s "$ordner/out" ] || ! grep -q "display :$nummer" "$ordner/err"; then
        echo "$programm on DISPLAY=:$nummer: exit status $status, $zeilen lines on standard error:" >&2
        cat "$ordner/err" "$ordner/out" >&2
        fehler=1
    fi
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u DISPLAY "$programm" >"$ordner/out" 2>"$ordner/err"
    status=$?
    zeilen=$(wc -l <"$ordner/err")
    if [ "$status" -ne 1 ] || [ "$zeilen" -ne 1 ] || [ -s "$ordner/out" ] || ! grep -q "no display" "$ordner/err"; then
        echo "$programm without DISPLAY: exit status $status, $zeilen lines on standard error:" >&2
        cat "$ordner/err" "$ordner/out" >&2
        fehler=1
    fi
done
exit "$fehler"
