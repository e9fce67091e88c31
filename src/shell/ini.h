#pragma once
// Fichier INI du jeu : sections et clés comparées sans égard à la casse,
// Windows-1252 et CR LF sur le disque, UTF-8 en mémoire. Les valeurs s'écrivent
// à leur place ; une clé nouvelle va à la fin de sa section, une section nouvelle
// à la fin du fichier ; les lignes inconnues restent telles quelles.
//
//   TFichierIni ini(DossierProgramme() + "Alvane.ini");
//   std::string v = ini.LireChaine("Paramètres", "Port", "");
//   ini.EcrireChaine("Paramètres", "Port", "4882");
//   ini.Enregistrer();
#include <cstddef>
#include <string>
#include <vector>

class TFichierIni {
public:
    // Un fichier plus grand ne peut pas être un des nôtres : il se lit comme vide.
    static constexpr size_t TailleMaximale = 4 * 1024 * 1024;
    // De même pour un fichier de plus de fins de ligne (CR ou LF) que ceci : les nôtres ont
    // quelques dizaines de lignes.
    static constexpr size_t LignesMaximales = 65536;

    TFichierIni() = default;
    // Lit le fichier ; absent, illisible ou trop grand, il se lit comme vide.
    explicit TFichierIni(std::string chemin);

    // Remplace le contenu par un texte (UTF-8 ou Windows-1252, toute fin de ligne) ; au-delà
    // de LignesMaximales lignes, par rien.
    void Charger(std::string_view octets);

    bool SectionExiste(const std::string& section) const;
    bool CleExiste(const std::string& section, const std::string& cle) const;
    // Valeur sans les blancs autour ni une paire de guillemets qui l'entoure.
    std::string LireChaine(const std::string& section, const std::string& cle, const std::string& defaut) const;
    // Entier décimal ; la valeur par défaut quand la clé manque ou n'est pas un entier.
    int32_t LireEntier(const std::string& section, const std::string& cle, int32_t defaut) const;
    std::vector<std::string> Cles(const std::string& section) const;

    void EcrireChaine(const std::string& section, const std::string& cle, const std::string& valeur);
    void EcrireEntier(const std::string& section, const std::string& cle, int32_t valeur);
    void SupprimerCle(const std::string& section, const std::string& cle);
    void SupprimerSection(const std::string& section);

    // Texte du fichier tel qu'il s'écrit : Windows-1252, CR LF.
    std::string Octets() const;
    // Écrit le fichier lu ; faux en cas d'échec (le fichier d'avant reste entier).
    bool Enregistrer() const;
    bool Enregistrer(const std::string& chemin) const;

    const std::string& Chemin() const { return FChemin; }
    // Mémoire tenue par les lignes lues, en octets (tests de la mémoire).
    size_t OctetsOccupes() const;

private:
    struct TLigne {
        std::string Texte; // ligne entière quand ce n'est ni une section ni une clé
        std::string Section; // nom, pour une ligne de section seulement
        std::string Cle;
        std::string Valeur;
        enum class TType { Autre, Section, Cle } Type = TType::Autre;
    };
    // Indice de la ligne d'en-tête de la section, ou −1.
    long Section(const std::string& section) const;
    // Indice de la ligne de la clé, ou −1.
    long Cle(const std::string& section, const std::string& cle) const;
    // Indice qui suit la dernière ligne de la section commençant en debut.
    size_t FinSection(size_t debut) const;

    std::string FChemin;
    std::vector<TLigne> FLignes;
};
