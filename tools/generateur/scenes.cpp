// Scènes de contrôle : le plateau de jeu et le menu remontés comme le programme
// les affiche, à partir des images écrites. Elles servent à juger l'ensemble
// (raccords des cases, bords des pions, lisibilité) ; elles ne sont pas des ressources.
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainterPath>

#include "generateur.h"

namespace {

// Builds the path dossier/images/nom.png and converts to ARGB32 so every later per-pixel read and
// key test sees one format; a missing file gives a null image, which callers test with isNull for
// the optional pictures.
QImage Lire(const QString& dossier, const QString& nom) {
    return QImage(dossier + "/images/" + nom + ".png").convertToFormat(QImage::Format_ARGB32);
}

// Copie à couleur transparente, comme le programme.
void PoserAvecCle(QPainter& p, const QImage& image, int x, int y, QRgb cle) {
    // Compares only the RGB bits, so a key pixel is cleared to fully transparent whatever its
    // alpha, and every other pixel keeps its own alpha when drawn over what lies beneath.
    QImage copie = image.convertToFormat(QImage::Format_ARGB32);
    for (int j = 0; j < copie.height(); ++j) {
        QRgb* ligne = reinterpret_cast<QRgb*>(copie.scanLine(j));
        for (int i = 0; i < copie.width(); ++i)
            if ((ligne[i] & 0xFFFFFF) == (cle & 0xFFFFFF)) ligne[i] = 0;
    }
    p.drawImage(x, y, copie);
}

// Starts the grid at minus fondX modulo the tile size, so a zone placed at (fondX, fondY) in the
// window shows the same tile pixels as the full-window tiling: for the surface at (172, 60), x
// starts at −172 and surface pixel 0 shows tile column 172.
void Carreler(QPainter& p, const QImage& tuile, const QRect& zone, int fondX = 0, int fondY = 0) {
    for (int y = -(fondY % tuile.height()); y < zone.height(); y += tuile.height())
        for (int x = -(fondX % tuile.width()); x < zone.width(); x += tuile.width())
            p.drawImage(zone.x() + x, zone.y() + y, tuile);
}

} // namespace

// The scene holds the game window at top left, the menu at top right after a 1024 shift, and a
// 2048 × 768 band of small windows from y 768, ending at 1536 within the 1700 height.
void GenererScenes(const QString& dossier, const QString& cible) {
    QImage fond = Lire(dossier, "FOND");
    QImage scene(2048, 1700, QImage::Format_RGB32);
    scene.fill(Qt::black);
    QPainter p(&scene);
    Antialiase(p);

    // Le plateau de jeu.
    Carreler(p, fond, QRect(0, 0, 1024, 768));
    // The surface stands at (172, 60) in the window, so its frame pieces sit at y 85 and its holes
    // at y 85 + 8.
    QImage surface(680, 685, QImage::Format_RGB32);
    {
        QPainter s(&surface);
        Carreler(s, fond, surface.rect(), 172, 60);
        // Each digit is a column from 1 to 7, with moves alternating yellow then red; hauteurs has
        // 8 slots so column 7 is a valid index, and r counts rows from the bottom, starting at 1.
        const char* jeu = "4455667341";
        int hauteurs[8] = {};
        for (int i = 0; jeu[i]; ++i) {
            int c = jeu[i] - '0';
            int r = ++hauteurs[c];
            QString nom = (i % 2 == 0) ? "JEUJAUNE" : "JEUROUGE";
            // Yellow pions on the bottom row in columns 4 to 7 take the winning looks:
            // "4455667341" puts JEUJAUNE2 in columns 4 and 6 and JEUJAUNE1 in 5 and 7; the yellow
            // move 4 later lands on row 3 and stays normal.
            if (i % 2 == 0 && (c >= 4 && c <= 7) && r == 1) nom = (c % 2) ? "JEUJAUNE1" : "JEUJAUNE2";
            // The pion centre lands on the hole centre: column c gives 91c − 61 + 38 = 91c − 23,
            // and r = 1 gives 691 − 98 + 38 = 631, the centre of the sixth, bottom row of holes (5
            // × 98 + 93 + 48).
            PoserAvecCle(s, Lire(dossier, nom), 91 * c - 61, 691 - 98 * r, 0xFFFFFFFF);
        }
        // These two sit off the stacking formula; y 5 is above the frame, which starts at y 85.
        PoserAvecCle(s, Lire(dossier, "JEUROUGE"), 91 * 2 - 61, 5, 0xFFFFFFFF);
        PoserAvecCle(s, Lire(dossier, "JEUJAUNE"), 91 * 3 - 61, 300, 0xFFFFFFFF);
        // The frame pieces and the façade are drawn after the pions so the façade covers them and
        // only its transparent holes let them show.
        s.drawImage(0, 85, Lire(dossier, "JEUGAUCHE"));
        s.drawImage(24, 85, Lire(dossier, "JEUHAUT"));
        s.drawImage(656, 85, Lire(dossier, "JEUDROITE"));
        s.drawImage(24, 674, Lire(dossier, "JEUBAS"));
        // Seven columns by six rows of cases, offset by (21, 8) inside the frame at y 85, which
        // gives the y origin 93.
        QImage motif = Lire(dossier, "JEUMOTIF");
        for (int i = 1; i <= 7; ++i)
            for (int j = 1; j <= 6; ++j) PoserAvecCle(s, motif, (i - 1) * 91 + 21, (j - 1) * 98 + 93, 0xFFFFFFFF);
    }
    p.drawImage(172, 60, surface);
    {
        // Détail agrandi trois fois : coin du plateau et pions.
        QImage detail = surface.copy(0, 0, 300, 300).scaled(900, 900, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        // The file names depend on cible ending in .png; otherwise replace leaves it unchanged and
        // each save writes to cible itself.
        QString nom = cible;
        nom.replace(".png", "-detail.png");
        detail.save(nom);
        // Four pions scaled to 456 px in 480-px slots, drawn without removing the white key so
        // their antialiased border shows against it.
        QImage pions(6 * 80 * 4, 6 * 80, QImage::Format_RGB32);
        pions.fill(QColor(44, 27, 18));
        QPainter pp(&pions);
        int k = 0;
        for (const char* n : {"JEUJAUNE", "JEUROUGE", "JEUJAUNE1", "JEUJAUNE2"}) {
            pp.drawImage(QRect(k * 480, 0, 456, 456), Lire(dossier, n));
            ++k;
        }
        pp.end();
        nom.replace("-detail.png", "-pions.png");
        pions.save(nom);
    }
    // Pion centres 48 + 38 = 86 and 900 + 38 = 938 are the centres of the two 172-wide name slots
    // that start at x 0 and 852.
    PoserAvecCle(p, Lire(dossier, "JEUJAUNE"), 48, 65, 0xFFFFFFFF);
    PoserAvecCle(p, Lire(dossier, "JEUROUGE"), 900, 65, 0xFFFFFFFF);
    // Les noms comme le jeu les montre : 16 du dessin (21 pixels de la police portée),
    // cernés de noir (le halo du jeu, en plus simple).
    QFont police(FamillePolice(), 21);
    police.setPixelSize(21);
    police.setBold(true);
    auto nom = [&](int x, const QString& texte, const QColor& couleur) {
        const QFontMetricsF mesures(police);
        QPainterPath chemin;
        // Centres the text in a 172-wide slot starting at x, with its top at y 25 because the
        // baseline is set one ascent below.
        chemin.addText(x + (172 - mesures.horizontalAdvance(texte)) / 2, 25 + mesures.ascent(), police, texte);
        // The 6-px black stroke is drawn first and the fill on top, leaving a 3-px halo outside
        // the letters.
        p.setPen(QPen(QColor(0, 0, 0), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(chemin);
        p.setPen(Qt::NoPen);
        p.setBrush(couleur);
        p.drawPath(chemin);
    };
    nom(0, "Anne", CouleurJaune);
    nom(852, "Vous", CouleurRouge);
    QImage parchemin = Lire(dossier, "JEUPARCHEMIN");
    // The parchment is optional and keyed on pure green; 0xFF00FF00 compares equal to any pixel
    // with RGB 0, 255, 0.
    if (!parchemin.isNull()) PoserAvecCle(p, parchemin, 1024 - 340, 768 - 540, 0xFF00FF00);

    // Le menu principal.
    p.translate(1024, 0);
    Carreler(p, fond, QRect(0, 0, 1024, 768));
    QImage tableau = Lire(dossier, "TABLEAU");
    QPainter t(&tableau);
    THasard hasard(3);
    int hauteurs[8] = {};
    // A full column (six pions) moves to the next column, wrapping 7 to 1 through c % 7 + 1; with
    // 17 pions and 42 holes a free column is always found.
    for (int n = 0; n < 17; ++n) {
        int c = 1 + static_cast<int>(hasard.Reel() * 7);
        while (hauteurs[c] >= 6) c = c % 7 + 1;
        int r = ++hauteurs[c];
        PoserAvecCle(t, Lire(dossier, n % 2 ? "ROUGE" : "JAUNE"), 68 * c - 42, 458 - 74 * r, CleVerte);
    }
    t.end();
    // The key is read from the bottom-left pixel after the pions are drawn; no pion reaches it,
    // since column 1 starts at x 26.
    PoserAvecCle(p, tableau, 30, 768 - 30 - tableau.height(), tableau.pixel(0, tableau.height() - 1));
    QFont titre(FamillePolice());
    titre.setPixelSize(44);
    titre.setBold(true);
    p.setFont(titre);
    p.setPen(QColor(0, 255, 64));
    p.drawText(QRect(0, 30, 1024, 70), Qt::AlignHCenter, "Alvane");
    QFont menu(FamillePolice());
    menu.setPixelSize(29);
    menu.setBold(true);
    p.setFont(menu);
    int y = 340;
    for (const char* texte : {"Nouvelle partie", "Chargement d'une partie", "Joueurs virtuels"}) {
        // Each entry is drawn first in black, shifted by (2, 2), as a shadow, then in light
        // yellow; entries are 100 px apart from y 340.
        p.setPen(QColor(0, 0, 0));
        p.drawText(QRect(592, y + 2, 400, 40), Qt::AlignHCenter, QString::fromUtf8(texte));
        p.setPen(QColor(255, 255, 170));
        p.drawText(QRect(590, y, 400, 40), Qt::AlignHCenter, QString::fromUtf8(texte));
        y += 100;
    }
    p.setPen(QColor(255, 128, 128));
    p.drawText(QRect(590, 690, 400, 40), Qt::AlignHCenter, "Quitter");
    QImage son = Lire(dossier, "SON_ACTIF");
    if (!son.isNull()) p.drawImage(978, 722, son);

    // Les petites fenêtres posées sur le menu.
    p.resetTransform();
    p.translate(0, 768);
    Carreler(p, fond, QRect(0, 0, 2048, 768));
    QImage petit = Lire(dossier, "PETITPARCHEMIN");
    PoserAvecCle(p, petit, 40, 40, 0xFFFFFFFF);
    QImage attente = Lire(dossier, "PATIENTER");
    if (!attente.isNull()) {
        // PATIENTER is cut into 100 × 100 frames: the first goes over the small parchment, then
        // nine go side by side at y 300, keyed on magenta.
        PoserAvecCle(p, attente.copy(0, 0, 100, 100), 40 + 130, 40 + 80, 0xFFFF00FF);
        for (int i = 0; i < 9; ++i) PoserAvecCle(p, attente.copy(100 * i, 0, 100, 100), 40 + 110 * i, 300, 0xFFFF00FF);
    }
    QFont petiteTitre(FamillePolice());
    petiteTitre.setPixelSize(16);
    petiteTitre.setBold(true);
    p.setFont(petiteTitre);
    p.setPen(QColor(0, 255, 0));
    p.drawText(QRect(40 + 45, 40 + 40, 273, 40), Qt::AlignHCenter | Qt::TextWordWrap, "Chargement en cours...");
    QFont lib(FamillePolice());
    lib.setPixelSize(16);
    lib.setBold(true);
    p.setFont(lib);
    p.setPen(QColor(255, 255, 170));
    p.drawText(QPoint(40 + 230, 40 + 130), "Annuler");
    // Le navigateur des parties : le grand parchemin tourné d'un quart de tour.
    QImage tourne = parchemin.transformed(QTransform().rotate(-90));
    int bx = 460, by = 420;
    PoserAvecCle(p, tourne, bx, by, 0xFF00FF00);
    p.drawImage(bx + 80, by + 95, Lire(dossier, "LISTEFOND"));
    QImage apercu = Lire(dossier, "APERCU");
    QPainter ap(&apercu);
    const char* jeu = "4453";
    int hauteursApercu[8] = {};
    for (int i = 0; jeu[i]; ++i) {
        int c = jeu[i] - '0';
        // Same stacking as the game, on the preview's own grid: 25-px pions at 27c − 15, 181 −
        // 29r.
        int r = ++hauteursApercu[c];
        PoserAvecCle(ap, Lire(dossier, i % 2 ? "PETITROUGE" : "PETITJAUNE"), c * 27 - 15, 181 - r * 29, CleVerte);
    }
    ap.end();
    p.drawImage(bx + 250, by + 95, apercu);
    p.drawImage(bx + 462, by + 165, Lire(dossier, "CORBEILLE"));
    p.drawImage(bx + 462, by + 215, Lire(dossier, "CORBEILLE_SURVOL"));
    QFont titreNav(FamillePolice());
    titreNav.setPixelSize(19);
    titreNav.setBold(true);
    titreNav.setUnderline(true);
    p.setFont(titreNav);
    p.setPen(QColor(0, 255, 255));
    p.drawText(QRect(bx, by + 40, tourne.width(), 30), Qt::AlignHCenter, "Chargement d'une partie");
    QFont liste(FamillePolice());
    liste.setPixelSize(13);
    liste.setBold(true);
    p.setFont(liste);
    for (int i = 0; i < 8; ++i) {
        p.setPen(i == 1 ? QColor(255, 255, 0) : QColor(216, 175, 2));
        p.drawText(QPoint(bx + 84, by + 95 + 14 + 17 * i), QString("%1. %2").arg(i + 1).arg(i < 3 ? "Partie" : "Sans Nom"));
    }
    PoserAvecCle(p, Lire(dossier, "LIVRET"), 1100, 40, 0xFF85FFEC);
    QImage visages = Lire(dossier, "VISAGES");
    if (!visages.isNull()) p.drawImage(QRect(1040, 420, 1000, 62), visages);
    // Les icônes, agrandies trois fois.
    int x = 1040;
    y = 500;
    // Lays icons out left to right at triple size with 8 px between them, and wraps to a row 140
    // px lower when the next one would pass x 2040; a missing icon is skipped without moving x.
    auto poserAgrandie = [&](const QString& nom) {
        QImage icone = Lire(dossier, nom);
        if (icone.isNull()) return;
        if (x + icone.width() * 3 > 2040) {
            x = 1040;
            y += 140;
        }
        p.drawImage(QRect(x, y, icone.width() * 3, icone.height() * 3), icone);
        x += icone.width() * 3 + 8;
    };
    for (const char* nom : {"BOUTON_OK", "BOUTON_ANNULER", "BOUTON_OUVRIR", "BOUTON_QUITTER", "BOUTON_NOUVEAU",
                            "BOUTON_SUPPRIMER", "BOUTON_FLECHEGAUCHE", "BOUTON_FLECHEDROITE", "BOUTON_REVENIR",
                            "FLECHE1", "FLECHE2", "FLECHE3", "SON_ACTIF", "SON_ACTIF_SURVOL", "SON_COUPE",
                            "SON_COUPE_SURVOL", "SOURIS", "SOURIS_SURVOL", "CLAVIER", "CLAVIER_SURVOL", "MANETTE",
                            "MANETTE_SURVOL", "PIONJAUNE", "PIONROUGE", "PIONGRIS", "FLECHEGAUCHE",
                            "FLECHEGAUCHE_SURVOL", "FLECHEGAUCHE_ENFONCEE", "FLECHEDROITE", "FLECHEDROITE_SURVOL",
                            "FLECHEDROITE_ENFONCEE", "CORBEILLE", "CORBEILLE_SURVOL"})
        poserAgrandie(nom);
    p.end();
    scene.save(cible);

    // Les visages composés comme les fenêtres des joueurs le font (ovale, rouge autour).
    if (!visages.isNull()) {
        QImage grille(5 * 155 * 2, 4 * 190 * 2, QImage::Format_RGB32);
        grille.fill(QColor(60, 40, 28));
        QPainter g(&grille);
        Antialiase(g);
        // The face count comes from the strip width divided by 145; five faces per row, each
        // doubled to 290 × 360 in a 310 × 380 cell.
        for (int i = 0; i < visages.width() / 145; ++i) {
            QImage face(145, 180, QImage::Format_RGB32);
            // The background colour is taken from pixel (1, 1) of the face; after the face is
            // drawn, everything outside the oval is painted brown and the oval gets a 1-px black
            // rim.
            face.fill(visages.pixel(145 * i + 1, 1));
            QPainter f(&face);
            Antialiase(f);
            f.drawImage(0, 0, visages.copy(145 * i, 0, 145, 180));
            QPainterPath ovale;
            ovale.addEllipse(QRectF(1, 1, 143, 178));
            QPainterPath tout;
            tout.addRect(QRectF(0, 0, 145, 180));
            f.setPen(Qt::NoPen);
            f.setBrush(QColor(60, 40, 28));
            f.drawPath(tout.subtracted(ovale));
            f.setPen(QPen(Qt::black, 1));
            f.setBrush(Qt::NoBrush);
            f.drawEllipse(QRectF(1, 1, 143, 178));
            f.end();
            g.drawImage(QRect((i % 5) * 310 + 10, (i / 5) * 380 + 10, 290, 360), face);
        }
        g.end();
        QString nom = cible;
        nom.replace(".png", "-visages.png");
        grille.save(nom);
    }

    // Les sons en formes d'onde ; les boucles sont tracées deux fois de suite pour voir le raccord.
    QStringList sons = QDir(dossier + "/sons").entryList({"*.wav"}, QDir::Files, QDir::Name);
    QImage ondes(1600, 90 * sons.size(), QImage::Format_RGB32);
    ondes.fill(QColor(30, 30, 34));
    QPainter o(&ondes);
    for (int k = 0; k < sons.size(); ++k) {
        QFile f(dossier + "/sons/" + sons[k]);
        if (!f.open(QIODevice::ReadOnly)) continue;
        // Skips the 44-byte header and reads the rest as little-endian signed 16-bit samples; the
        // duration below counts them at 22050 per second, so 22050 samples read as 1000 ms.
        QByteArray octets = f.readAll().mid(44);
        std::vector<int> e(octets.size() / 2);
        for (size_t i = 0; i < e.size(); ++i)
            e[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(octets[2 * i]) | (static_cast<std::uint8_t>(octets[2 * i + 1]) << 8));
        // Sounds whose names start with JEUDESCENTE are drawn twice in a row, and the duration is
        // halved back to a single pass; the red line at mid-width marks the join.
        bool boucle = sons[k].startsWith("JEUDESCENTE");
        if (boucle) {
            std::vector<int> double_(e);
            double_.insert(double_.end(), e.begin(), e.end());
            e = double_;
        }
        int y0 = 90 * k + 45;
        o.setPen(QColor(200, 200, 200));
        o.drawText(8, y0 - 30, QString("%1  %2 ms").arg(sons[k]).arg(e.size() * 1000 / 22050 / (boucle ? 2 : 1)));
        o.setPen(QColor(255, 214, 90));
        int largeur = 1400;
        for (int x = 0; x < largeur; ++x) {
            // Each of the 1400 columns covers at least one sample; min and max start at 0, so
            // every bar crosses the centre line, and full scale maps to ±40 px with positive
            // values going up.
            size_t a = e.size() * x / largeur, b = std::max(a + 1, e.size() * (x + 1) / largeur);
            int mn = 0, mx = 0;
            for (size_t i = a; i < b && i < e.size(); ++i) {
                mn = std::min(mn, e[i]);
                mx = std::max(mx, e[i]);
            }
            o.drawLine(180 + x, y0 - mx * 40 / 32768, 180 + x, y0 - mn * 40 / 32768);
        }
        if (boucle) {
            o.setPen(QColor(255, 60, 60));
            o.drawLine(180 + largeur / 2, y0 - 44, 180 + largeur / 2, y0 + 44);
        }
    }
    o.end();
    QString nomOndes = cible;
    nomOndes.replace(".png", "-sons.png");
    ondes.save(nomOndes);
}
