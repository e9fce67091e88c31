#pragma once
// L'aide du programme : les pages du fichier d'aide compilé "Alvane.chm", lues par
// chmlib et montrées dans une fenêtre à nous (sommaire, index, liens, images et
// feuille de style tirés du fichier lui-même). Une seule fenêtre, ramenée devant à
// chaque appel.
//
//   AfficherAide(SujetAide(ecran));  // F1
//   FermerAide();                    // à la fin du programme
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextBrowser>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

struct chmFile;
class QAction;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// Un fichier CHM ouvert en lecture ; fermé à la destruction.
class TFichierChm {
public:
    explicit TFichierChm(const QString& chemin);
    ~TFichierChm();
    TFichierChm(const TFichierChm&) = delete;
    TFichierChm& operator=(const TFichierChm&) = delete;

    bool Ouvert() const { return FChm != nullptr; }
    QString Chemin() const { return FChemin; }
    // Contenu d'un objet du fichier ("/index.htm") ; rien quand il n'y est pas.
    std::optional<QByteArray> Lire(const QString& objet) const;
    bool Existe(const QString& objet) const;
    // Chemins de tous les fichiers du contenu ("/index.htm", "/images/…"), hors fichiers internes.
    QStringList Objets() const;

private:
    chmFile* FChm = nullptr;
    QString FChemin;
};

// Le navigateur de la fenêtre d'aide : toute adresse "chm:/…" est lue dans le fichier ;
// les autres adresses ne sont jamais lues (une page d'aide ne va pas chercher de fichier local).
class TNavigateurAide : public QTextBrowser {
public:
    explicit TNavigateurAide(QWidget* parent = nullptr);
    void DefinirFichier(std::shared_ptr<TFichierChm> fichier) { FFichier = std::move(fichier); }
    QVariant loadResource(int type, const QUrl& adresse) override;

private:
    std::shared_ptr<TFichierChm> FFichier;
};

// Adresse d'un sujet du fichier d'aide : "ordinateur.htm" → "chm:/ordinateur.htm".
QUrl AdresseAide(const QString& sujet);

class TFenetreAide : public QWidget {
public:
    explicit TFenetreAide(std::shared_ptr<TFichierChm> fichier, QWidget* parent = nullptr);

    // Montre le sujet ; la page d'accueil quand le fichier ne le porte pas.
    void AfficherSujet(const QString& sujet);
    const TFichierChm& Fichier() const { return *FFichier; }
    TNavigateurAide* Navigateur() const { return FNavigateur; }
    QTreeWidget* Sommaire() const { return FSommaire; }
    QListWidget* Index() const { return FIndex; }
    QLineEdit* RechercheIndex() const { return FRecherche; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void RemplirSommaire();
    void RemplirIndex();
    void FiltrerIndex(const QString& texte);
    void OuvrirLien(const QUrl& adresse);
    void PageChangee(const QUrl& adresse);
    void OuvrirEntree(const QString& local);

    std::shared_ptr<TFichierChm> FFichier;
    TNavigateurAide* FNavigateur = nullptr;
    QTabWidget* FOnglets = nullptr;
    QTreeWidget* FSommaire = nullptr;
    QListWidget* FIndex = nullptr;
    QLineEdit* FRecherche = nullptr;
};

// Montre la page `sujet` ("ordinateur.htm"…) du fichier d'aide du dossier du programme,
// ou de sa copie de secours ; ne fait rien quand aucun des deux n'existe ou ne se lit.
void AfficherAide(const std::string& sujet);
// Ferme la fenêtre d'aide et le fichier qu'elle lit ; sans effet quand elle n'est pas ouverte.
void FermerAide();
// La fenêtre d'aide ouverte, ou nulle.
TFenetreAide* FenetreAide();
