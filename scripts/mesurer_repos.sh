#!/bin/sh
# Processeur du programme au repos, sous Xvfb, vu du noyau (/proc/PID/stat : temps utilisateur et
# système de tous ses fils) et non du programme :
# - le menu principal seul, le pointeur animé ;
# - le plateau d'un match contre l'ordinateur, une personne à jouer : le pointeur posé sur le
#   plateau sans bouger, rien qui tombe (le pion en attente clignote, le pointeur s'anime).
# Chaque mesure dure DUREE secondes (120 par défaut ; les tics du noyau valent 10 ms, une mesure
# courte ne dit rien sous 0,1 %). Les réveils par seconde comptent les changements de contexte
# volontaires de tous les fils.
# Usage : scripts/mesurer_repos.sh [programme]   (par défaut build-rel/Alvane/Alvane)
set -eu
PROGRAMME=$(realpath "${1:-build-rel/Alvane/Alvane}")
DUREE=${DUREE:-120}
export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb manque (paquet xvfb)" >&2; exit 1; }
command -v xdotool >/dev/null 2>&1 || { echo "xdotool manque (paquet xdotool)" >&2; exit 1; }

PROVISOIRE=$(mktemp -d)
XVFB=
PID=
nettoyer() {
    [ -n "$PID" ] && kill "$PID" 2>/dev/null
    [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null
    rm -rf "$PROVISOIRE"
}
trap nettoyer EXIT

ECRAN=:$(( 90 + $$ % 50 ))
Xvfb "$ECRAN" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
export DISPLAY=$ECRAN
sleep 1

cp "$PROGRAMME" "$PROVISOIRE/"
"$PROVISOIRE/$(basename "$PROGRAMME")" >/dev/null 2>&1 &
PID=$!
# Le menu, 1024 × 768, centré sur l'écran de 1280 × 1024 (sans gestionnaire de fenêtres).
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Alvane$' >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 2
X0=$(( (1280 - 1024) / 2 ))
Y0=$(( (1024 - 768) / 2 ))
# Le pointeur arrive sur le libellé avant le clic, comme une main : le libellé se sait survolé.
cliquer() {
    xdotool mousemove $((X0 + $1 - 20)) $((Y0 + $2 + 20))
    sleep 0.3
    xdotool mousemove $((X0 + $1)) $((Y0 + $2))
    sleep 0.3
    xdotool click 1
    sleep 1
}

tics() { awk '{print $14 + $15}' "/proc/$PID/stat"; }
# Changements de contexte volontaires de chaque fil, « fil nombre » par ligne.
reveils() {
    for f in /proc/"$PID"/task/*; do
        echo "${f##*/} $(awk '/^voluntary_ctxt_switches/ {print $2}' "$f/status")"
    done
}
mesurer() {
    t0=$(tics)
    reveils >"$PROVISOIRE/r0"
    sleep "$DUREE"
    t1=$(tics)
    reveils >"$PROVISOIRE/r1"
    hz=$(getconf CLK_TCK)
    # Seuls comptent les fils présents au début et à la fin (la sortie audio se ferme seule).
    r=$(awk 'NR == FNR { a[$1] = $2; next } ($1 in a) { s += $2 - a[$1] } END { print s + 0 }' \
        "$PROVISOIRE/r0" "$PROVISOIRE/r1")
    echo "$1 pendant $DUREE s : $(( (t1 - t0) * 1000 / hz )) ms de processeur, soit" \
        "$(awk "BEGIN{printf \"%.2f\", ($t1 - $t0) * 100 / $hz / $DUREE}") % d'un cœur ;" \
        "$(awk "BEGIN{printf \"%.1f\", $r / $DUREE}") réveils par seconde"
}

# Le pointeur sur le menu, immobile, loin des libellés.
xdotool mousemove $((X0 + 500)) $((Y0 + 100))
mesurer "Menu au repos"

# « Nouvelle partie », « Contre l'ordinateur », « Jouer » : la colonne des libellés du menu.
cliquer 790 363
cliquer 790 363
cliquer 790 611
# L'annonce, le premier coup de la machine si elle commence ; puis le pointeur posé sur le plateau.
sleep 8
xdotool mousemove $((X0 + 512)) $((Y0 + 400))
sleep 3
mesurer "Plateau au repos"
