#!/usr/bin/env bash
# Runs a program with a deliberate fault and passes when the sanitizer
# reported it (its report on standard error) and the run failed.
#   meldet.sh PROGRAM REPORT
programm="$1"
bericht="$2"
ausgabe="$("$programm" 2>&1)"
status=$?
if [ "$status" -eq 0 ]; then
  echo "FAIL: $programm exited with status 0"
  exit 1
fi
if ! grep -q "$bericht" <<<"$ausgabe"; then
  echo "FAIL: no \"$bericht\" (status $status):"
  echo "$ausgabe"
  exit 1
fi
echo "ok: \"$bericht\", status $status"
