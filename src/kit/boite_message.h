#pragma once
// La boîte de message du programme : un texte, une sorte (avertissement, erreur,
// information, confirmation, sans icône) et un ensemble de boutons, avec des légendes
// françaises, les boutons du programme et leurs petites icônes. Elle rend le code du
// bouton choisi, comme la boîte standard.
//
//   if (BoiteMessage("Supprimer ce joueur ?", TTypeMessage::Confirmation,
//                    BoutonsOuiNon) == ResultatOui) …
#include <QString>
#include <cstdint>
#include <functional>

class QDialog;

enum class TTypeMessage : int32_t {
    Avertissement = 0,
    Erreur = 1,
    Information = 2,
    Confirmation = 3,
    Aucun = 4
};

// Les boutons : un bit chacun, dans l'ordre de la rangée.
using TBoutonsMessage = uint32_t;
constexpr TBoutonsMessage BoutonOui = 1u << 0;
constexpr TBoutonsMessage BoutonNon = 1u << 1;
constexpr TBoutonsMessage BoutonOK = 1u << 2;
constexpr TBoutonsMessage BoutonAnnuler = 1u << 3;
constexpr TBoutonsMessage BoutonAbandonner = 1u << 4;
constexpr TBoutonsMessage BoutonReessayer = 1u << 5;
constexpr TBoutonsMessage BoutonIgnorer = 1u << 6;
constexpr TBoutonsMessage BoutonTous = 1u << 7;
constexpr TBoutonsMessage BoutonNonATous = 1u << 8;
constexpr TBoutonsMessage BoutonOuiATous = 1u << 9;
constexpr TBoutonsMessage BoutonAide = 1u << 10;
constexpr TBoutonsMessage BoutonFermer = 1u << 11;
constexpr TBoutonsMessage BoutonsOuiNon = BoutonOui | BoutonNon;
constexpr TBoutonsMessage BoutonsOuiNonAnnuler = BoutonOui | BoutonNon | BoutonAnnuler;
constexpr TBoutonsMessage BoutonsOKAnnuler = BoutonOK | BoutonAnnuler;

// Les codes rendus.
constexpr int32_t ResultatAucun = 0;
constexpr int32_t ResultatOK = 1;
constexpr int32_t ResultatAnnuler = 2;
constexpr int32_t ResultatAbandonner = 3;
constexpr int32_t ResultatReessayer = 4;
constexpr int32_t ResultatIgnorer = 5;
constexpr int32_t ResultatOui = 6;
constexpr int32_t ResultatNon = 7;
constexpr int32_t ResultatFermer = 8;
constexpr int32_t ResultatTous = 12;
constexpr int32_t ResultatNonATous = 13;
constexpr int32_t ResultatOuiATous = 14;

// Rend le code du bouton choisi. contexteAide est ignoré (il n'y a pas de bouton d'aide).
int32_t BoiteMessage(const QString& texte, TTypeMessage type, TBoutonsMessage boutons,
                     int32_t contexteAide = 0);

// Ce que la boîte décide avant de s'ouvrir, calculable sans fenêtre.
struct TDispositionMessage {
    TBoutonsMessage Boutons = 0;   // l'aide retirée, {OK} quand vide
    int32_t BoutonParDefaut = -1;  // bit du premier bouton
    int32_t BoutonAnnulation = -1; // bit du bouton d'Échap, ou −1
};
TDispositionMessage DispositionMessage(TBoutonsMessage boutons);
// Le code rendu quand la fenêtre est fermée par sa case de fermeture ou par Échap sans
// bouton d'annulation : résultat de la fenêtre corrigé (règle du bouton d'annulation).
int32_t ResultatFinal(const TDispositionMessage& disposition, int32_t resultatFenetre);
// Légende et code d'un bouton (par son bit).
QString LegendeBouton(int32_t bit);
int32_t CodeBouton(int32_t bit);

// Appelé avec la boîte juste avant qu'elle s'ouvre (les tests y répondent, la planche la
// dessine) ; quand il est défini, il rend le résultat de la fenêtre à la place de exec().
extern std::function<int32_t(QDialog&)> OnBoiteMessage;
