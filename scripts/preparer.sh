#!/bin/sh
# Installe les paquets Debian manquants, puis configure et construit.
# Usage : scripts/preparer.sh DOSSIER_CONSTRUCTION [options cmake...]
set -eu

PAQUETS="build-essential cmake ninja-build pkg-config git
 zlib1g-dev qt6-base-dev qt6-base-dev-tools libgl-dev libsdl2-dev libzip-dev libcurl4-openssl-dev libchm-dev
 libgtest-dev libgmock-dev libbenchmark-dev
 php-cli php-mbstring php-sqlite3 php-pgsql postgresql apache2 libapache2-mod-php xvfb xauth fp-utils fonts-texgyre
 libx11-dev libxtst-dev libxcursor-dev libxfixes-dev x11-utils weston xwayland qt6-wayland
 qt6-translations-l10n desktop-file-utils appstream dpkg-dev file lintian librsvg2-bin"

manquants=""
for p in $PAQUETS; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        manquants="$manquants $p"
    fi
done

if [ -n "$manquants" ]; then
    echo "Installation de :$manquants"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $manquants
fi

racine="$(cd "$(dirname "$0")/.." && pwd)"
construction="$1"
shift
cmake -S "$racine" -B "$racine/$construction" -G Ninja "$@"
cmake --build "$racine/$construction"
