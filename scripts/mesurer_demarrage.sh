#!/bin/sh
# Mesure le démarrage du programme construit (par défaut build-rel/Alvane/Alvane), sous Xvfb :
# - le temps de l'exec jusqu'à la première image peinte du menu, vue par le serveur X (le guetteur
#   premiere-image, et non une trace du programme) : premier démarrage (dossier neuf, les joueurs
#   fournis à extraire) et démarrage suivant (même dossier) ;
# - la même mesure, dans la même passe et en alternance, sur /usr/games/four-in-a-row (paquet
#   Debian four-in-a-row, installé s'il manque ; un simple étalon) : premier démarrage avec un
#   HOME neuf, puis suivant avec le même ;
# - les médianes de ESSAIS essais (5 au moins), puis l'usage du processeur pendant 10 s de menu
#   au repos.
# Le guetteur est pris dans la construction du programme (tools/premiere_image), ou compilé ici.
set -eu
PROGRAMME=$(realpath "${1:-build-rel/Alvane/Alvane}")
ESSAIS=${ESSAIS:-5}
[ "$ESSAIS" -ge 5 ] || ESSAIS=5
ETALON=/usr/games/four-in-a-row
export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM

PROVISOIRE=$(mktemp -d)
XVFB=
nettoyer() {
    [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null
    rm -rf "$PROVISOIRE"
}
trap nettoyer EXIT

GUETTEUR=$(dirname "$PROGRAMME")/../tools/premiere_image/premiere-image
if [ ! -x "$GUETTEUR" ]; then
    GUETTEUR=$PROVISOIRE/premiere-image
    cc -O2 -o "$GUETTEUR" "$(dirname "$0")/../tools/premiere_image/premiere_image.c" -lX11
fi
if [ ! -x "$ETALON" ]; then
    echo "Installation de l'étalon four-in-a-row…"
    DEBIAN_FRONTEND=noninteractive apt-get install -y four-in-a-row >/dev/null 2>&1 ||
        { apt-get update >/dev/null 2>&1 && DEBIAN_FRONTEND=noninteractive apt-get install -y four-in-a-row >/dev/null 2>&1; } ||
        echo "  four-in-a-row n'a pas pu être installé : l'étalon est sauté."
fi
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb manque (paquet xvfb)" >&2; exit 1; }

# Racine noire (-br) : une fenêtre posée mais pas encore peinte ne montre qu'une couleur.
ECRAN=:$(( 90 + $$ % 50 ))
Xvfb "$ECRAN" -screen 0 1280x1024x24 -br -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
export DISPLAY=$ECRAN
if command -v xdpyinfo >/dev/null 2>&1; then
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
else
    sleep 1
fi

# Lance la commande sous le guetteur, attend la première image peinte, arrête le programme et
# attend sa fin (une seconde instance d'Alvane ne doit pas trouver la première encore là).
# DUREE reçoit les millisecondes (−1 sans image dans le délai).
mesurer() {
    sortie=$PROVISOIRE/sortie
    : >"$sortie"
    "$GUETTEUR" -- "$@" >"$sortie" 2>/dev/null &
    guetteur=$!
    while [ ! -s "$sortie" ]; do sleep 0.01; done
    read -r DUREE PID <"$sortie"
    kill -TERM "$PID" 2>/dev/null || true
    wait "$guetteur" 2>/dev/null || true
}

mediane() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "Exec jusqu'à la première image peinte (ms), $ESSAIS essais en alternance :"
A1= A2= E1= E2=
for i in $(seq "$ESSAIS"); do
    d=$PROVISOIRE/alvane$i
    mkdir "$d"
    cp "$PROGRAMME" "$d/"
    mesurer "$d/Alvane"
    a1=$DUREE
    e1=- e2=-
    if [ -x "$ETALON" ]; then
        h=$PROVISOIRE/home$i
        mkdir "$h"
        mesurer env HOME="$h" XDG_CONFIG_HOME="$h/.config" XDG_CACHE_HOME="$h/.cache" XDG_DATA_HOME="$h/.local/share" "$ETALON"
        e1=$DUREE
    fi
    mesurer "$d/Alvane"
    a2=$DUREE
    if [ -x "$ETALON" ]; then
        mesurer env HOME="$h" XDG_CONFIG_HOME="$h/.config" XDG_CACHE_HOME="$h/.cache" XDG_DATA_HOME="$h/.local/share" "$ETALON"
        e2=$DUREE
        E1="$E1 $e1" E2="$E2 $e2"
    fi
    A1="$A1 $a1" A2="$A2 $a2"
    echo "  essai $i : Alvane premier $a1, suivant $a2 ; four-in-a-row premier $e1, suivant $e2"
    rm -rf "$d"
done
echo "Médianes : Alvane premier démarrage $(echo "$A1" | mediane) ms, suivant $(echo "$A2" | mediane) ms"
[ -n "$E1" ] && echo "           four-in-a-row premier démarrage $(echo "$E1" | mediane) ms, suivant $(echo "$E2" | mediane) ms"

# Processeur du menu au repos : le programme tourne sous le guetteur, arrêté à la fin.
d=$PROVISOIRE/repos
mkdir "$d"
cp "$PROGRAMME" "$d/"
sortie=$PROVISOIRE/sortie
: >"$sortie"
"$GUETTEUR" -- "$d/Alvane" >"$sortie" 2>/dev/null &
guetteur=$!
while [ ! -s "$sortie" ]; do sleep 0.01; done
read -r _ PID <"$sortie"
sleep 2
tics() { awk '{print $14 + $15}' "/proc/$PID/stat"; }
t0=$(tics)
sleep 10
t1=$(tics)
hz=$(getconf CLK_TCK)
ms=$(( (t1 - t0) * 1000 / hz ))
echo "Menu au repos pendant 10 s : $ms ms de processeur, soit $(awk "BEGIN{printf \"%.2f\", $ms / 100}") %"
kill -TERM "$PID" 2>/dev/null || true
wait "$guetteur" 2>/dev/null || true
