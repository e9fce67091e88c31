#!/bin/sh
# Mesure le démarrage du programme construit (par défaut build-rel/Alvane/Alvane) :
# - le temps du lancement du processus jusqu'au menu montré (les réglages sont écrits quand le
#   menu se montre, juste avant sa première image), premier démarrage puis démarrages suivants ;
# - l'usage du processeur pendant 10 s de menu au repos.
# Chaque essai tourne dans un dossier neuf, sous Xvfb quand il existe, sinon sans écran.
set -eu
PROGRAMME=$(realpath "${1:-build-rel/Alvane/Alvane}")
ESSAIS=${ESSAIS:-5}
export SDL_AUDIODRIVER=dummy
if command -v Xvfb >/dev/null 2>&1; then
    ECRAN=:$(( 90 + $$ % 50 ))
    Xvfb "$ECRAN" -screen 0 1280x1024x24 >/dev/null 2>&1 &
    XVFB=$!
    trap 'kill $XVFB 2>/dev/null' EXIT
    sleep 1
    export DISPLAY=$ECRAN
    unset QT_QPA_PLATFORM
else
    export QT_QPA_PLATFORM=offscreen
fi

maintenant_ms() { date +%s%3N; }

# Lance le programme dans le dossier et attend le menu ; DUREE reçoit les millisecondes.
demarrer() {
    dossier=$1
    debut=$(maintenant_ms)
    "$dossier/Alvane" >/dev/null 2>&1 &
    PID=$!
    while [ ! -f "$dossier/Alvane.ini" ]; do sleep 0.002; done
    DUREE=$(( $(maintenant_ms) - debut ))
}

arreter() { kill -TERM "$PID"; wait "$PID" 2>/dev/null || true; }

echo "Démarrage jusqu'au menu montré (ms), $ESSAIS essais :"
for i in $(seq "$ESSAIS"); do
    d=$(mktemp -d)
    cp "$PROGRAMME" "$d/"
    demarrer "$d"
    premier=$DUREE
    arreter
    rm -f "$d/Alvane.ini"
    demarrer "$d"
    suivant=$DUREE
    arreter
    echo "  premier démarrage (extraction des 20 joueurs) : $premier ; suivant : $suivant"
    rm -rf "$d"
done

d=$(mktemp -d)
cp "$PROGRAMME" "$d/"
demarrer "$d"
sleep 2
tics() { awk '{print $14 + $15}' "/proc/$PID/stat"; }
t0=$(tics)
sleep 10
t1=$(tics)
hz=$(getconf CLK_TCK)
ms=$(( (t1 - t0) * 1000 / hz ))
echo "Menu au repos pendant 10 s : $ms ms de processeur, soit $(awk "BEGIN{printf \"%.2f\", $ms / 100}") %"
arreter
rm -rf "$d"
