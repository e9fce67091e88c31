#!/bin/sh
# Le paquet Debian du jeu tel qu'on le distribue : ALVANE_PAQUET, sinon le plus récent de
# DOSSIER_PAQUETS. lintian n'y trouve ni erreur ni avertissement (ses remarques d'information
# et pédantes sont montrées), puis l'arbre installé (dpkg-deb -x dans DOSSIER_ESSAI) a une
# entrée du menu et une fiche AppStream valides, sans aucune remarque.
# Usage : verifier_paquet.sh DOSSIER_PAQUETS DOSSIER_ESSAI ; code 77 quand il n'y a pas de paquet.
set -eu
paquets=$1
essai=$2
paquet=${ALVANE_PAQUET:-$(ls -t "$paquets"/alvane_*.deb 2>/dev/null | head -n 1)}
if [ -z "$paquet" ] || [ ! -f "$paquet" ]; then
    echo "pas de paquet alvane_*.deb dans $paquets (cpack -G DEB dans build-paquet)"
    exit 77
fi
echo "paquet : $paquet ($(stat -c %s "$paquet") octets)"

# lintian prévient qu'il tourne en root : c'est le cas de ./test sur la machine de construction.
code=0
sortie=$(lintian --pedantic --info --display-experimental --fail-on error,warning "$paquet" 2>&1) || code=$?
printf '%s\n' "$sortie" | grep -v '^running with root privileges is not recommended!$' || true
if [ "$code" -ne 0 ]; then
    echo "lintian : erreur ou avertissement (code $code)"
    exit 1
fi

rm -rf "$essai"
mkdir -p "$essai"
dpkg-deb -x "$paquet" "$essai"
for entree in "$essai"/usr/share/applications/*.desktop; do
    desktop-file-validate "$entree"
done
for fiche in "$essai"/usr/share/metainfo/*.xml; do
    sortie=$(appstreamcli validate --no-net --pedantic --explain "$fiche")
    echo "$sortie"
    [ "$sortie" = "✔ Validation was successful." ]
done
# L'arbre entier : la fiche, son entrée du menu et son icône se trouvent l'une l'autre.
appstreamcli validate-tree --no-net --pedantic --explain "$essai"
rm -rf "$essai"
