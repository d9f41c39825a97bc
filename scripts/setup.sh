#!/usr/bin/env bash
# Installs what VORNE needs to build, run and test, when it is missing: Debian packages with
# apt-get, the interface's npm packages from the committed lock files. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config git
  libwebkit2gtk-4.1-dev libgtk-3-dev libcpp-httplib-dev nlohmann-json3-dev libbrotli-dev
  zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev libcadical-dev
  xvfb xauth x11-utils imagemagick openbox wmctrl chromium fonts-dejavu-core poppler-utils
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installation des paquets Debian manquants : ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! command -v node > /dev/null || ! command -v npm > /dev/null; then
  echo "Node.js 20.19 ou plus récent (avec npm) est nécessaire pour construire l'interface." >&2
  exit 1
fi
if ! node -e 'const [a,b]=process.versions.node.split(".").map(Number); process.exit(a>20||(a===20&&b>=19)?0:1)'; then
  echo "Node.js $(node --version) est trop ancien : il faut la version 20.19 ou plus récente." >&2
  exit 1
fi

# npm ci only when the installed packages are older than the lock file (or absent).
for folder in ui tests/e2e; do
  if [ ! -f "$folder/node_modules/.package-lock.json" ] ||
     [ "$folder/package-lock.json" -nt "$folder/node_modules/.package-lock.json" ]; then
    echo "Installation des paquets npm de $folder"
    (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error)
  fi
done
