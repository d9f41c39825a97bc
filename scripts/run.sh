#!/usr/bin/env bash
# Opens the VORNE window when a display is available; otherwise serves VORNE on 127.0.0.1 and
# prints the address to open in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/vorne "$@"
fi
echo "Aucun affichage graphique : VORNE est servi en local, ouvrez l'adresse ci-dessous."
exec build/vorne --serve "$@"
