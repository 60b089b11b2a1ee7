#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks what a desktop needs of
# it: both programs, the launcher, the icon and the software-centre entry.
# Exit status 77 (skipped) where the checking tools are missing.
set -euo pipefail

build="$1"
for werkzeug in desktop-file-validate appstreamcli; do
  if ! command -v "$werkzeug" >/dev/null; then
    echo "$werkzeug is not installed: skipped"
    exit 77
  fi
done

ziel="$(mktemp -d)"
trap 'rm -rf "$ziel"' EXIT
cmake --install "$build" --prefix "$ziel" >/dev/null

id=io.github.zorvan.Zorvan
starter="$ziel/share/applications/$id.desktop"
info="$ziel/share/metainfo/$id.metainfo.xml"
for datei in "$ziel/bin/kolm" "$ziel/bin/kolm32" "$starter" "$info" \
             "$ziel/share/icons/hicolor/scalable/apps/$id.svg" "$ziel/share/zorvan/buch-7x6.bin"; do
  test -f "$datei" || { echo "not installed: ${datei#"$ziel"/}"; exit 1; }
done
test -x "$ziel/bin/kolm32"

# The launcher starts an installed program.
befehl="$(sed -n 's/^Exec=//p' "$starter")"
test -x "$ziel/bin/$befehl" || { echo "Exec=$befehl is not an installed program"; exit 1; }

# desktop-file-validate succeeds on mere warnings; none are wanted.
meldungen="$(desktop-file-validate "$starter")"
if [ -n "$meldungen" ]; then
  echo "$meldungen"
  exit 1
fi
appstreamcli validate --no-net "$info"
