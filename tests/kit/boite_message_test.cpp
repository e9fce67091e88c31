/*
 * Tests the message box two ways: the pure functions DispositionMessage, ResultatFinal,
 * LegendeBouton and CodeBouton are checked against tables, and the real dialog is driven through
 * the OnBoiteMessage hook. Repondre installs that hook so BoiteMessage hands its QDialog over,
 * queues a gesture on a zero-delay timer so it runs inside exec's modal loop, and clears the hook
 * once BoiteMessage returns. The optional regarder callback reads the dialog just before the
 * gesture, which is how focus, captions and fixed geometry are checked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "kit/boite_message.h"
#include "kit/bouton.h"

namespace {

// Ouvre la boîte, y fait « geste » une fois montrée, et rend le code final.
int32_t Repondre(const QString& texte, TBoutonsMessage boutons, std::function<void(QDialog&)> geste,
                 std::function<void(QDialog&)> regarder = nullptr) {
    // The hook returns d.exec(), so the code BoiteMessage reports is whatever the gesture made the
    // dialog end with. Capturing by reference holds because BoiteMessage returns before Repondre
    // does.
    OnBoiteMessage = [&](QDialog& d) {
        // A direct call here would act before exec shows the dialog and starts its loop. The zero
        // timer runs once the loop spins, and with &d as context it is dropped if the dialog is
        // gone first.
        QTimer::singleShot(0, &d, [&] {
            // regarder runs before geste so it sees the dialog as first shown, with its initial
            // focus and layout, before a key or close changes it.
            if (regarder) regarder(d);
            geste(d);
        });
        return d.exec();
    };
    const int32_t r = BoiteMessage(texte, TTypeMessage::Confirmation, boutons);
    // The hook holds references to this call's geste and regarder, so it must not outlive them
    // into later tests.
    OnBoiteMessage = nullptr;
    return r;
}

// A real key press reaches the focused widget, so the event goes there, falling back to the dialog
// when nothing has focus.
void Echap(QDialog& d) {
    QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Escape);
}
void Entree(QDialog& d) {
    QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key_Return);
}
void Fermer(QDialog& d) {
    d.close();
}

// findChildren keeps creation order, which the caption list comparisons below rely on.
QStringList Legendes(QDialog& d) {
    QStringList l;
    for (auto* b : d.findChildren<TSocleBouton*>())
        l << b->text();
    return l;
}

} // namespace

// ParDefaut and Annulation are bit indexes as in LegendesEtCodes: 0 Oui, 1 Non, 2 OK, 3 Annuler,
// 11 Fermer. Help alone or an empty mask becomes OK with index 2 for both, and
// Abandonner/Réessayer/Ignorer gets no cancel button (-1).
TEST(BoiteMessage, DefautEtAnnulation) {
    struct TCas {
        TBoutonsMessage Boutons;
        TBoutonsMessage Ranges;
        int32_t ParDefaut, Annulation;
    };
    const TCas cas[] = {
        {BoutonsOuiNon, BoutonsOuiNon, 0, 1},
        {BoutonsOuiNonAnnuler, BoutonsOuiNonAnnuler, 0, 3},
        {BoutonOK, BoutonOK, 2, 2},
        {BoutonAide, BoutonOK, 2, 2},
        {0, BoutonOK, 2, 2},
        {BoutonAbandonner | BoutonReessayer | BoutonIgnorer,
         BoutonAbandonner | BoutonReessayer | BoutonIgnorer, 4, -1},
        {BoutonReessayer | BoutonFermer, BoutonReessayer | BoutonFermer, 5, 11},
        {BoutonFermer, BoutonFermer, 11, 11},
    };
    // No SCOPED_TRACE here; each failure prints the mask instead.
    for (const TCas& c : cas) {
        const TDispositionMessage d = DispositionMessage(c.Boutons);
        EXPECT_EQ(c.Ranges, d.Boutons) << c.Boutons;
        EXPECT_EQ(c.ParDefaut, d.BoutonParDefaut) << c.Boutons;
        EXPECT_EQ(c.Annulation, d.BoutonAnnulation) << c.Boutons;
    }
    // La case de fermeture (2) devient « Non » ou le bouton seul ; pas « Fermer » parmi d'autres.
    EXPECT_EQ(ResultatNon, ResultatFinal(DispositionMessage(BoutonsOuiNon), ResultatAnnuler));
    EXPECT_EQ(ResultatFermer, ResultatFinal(DispositionMessage(BoutonFermer), ResultatAnnuler));
    EXPECT_EQ(ResultatAnnuler,
              ResultatFinal(DispositionMessage(BoutonReessayer | BoutonFermer), ResultatAnnuler));
    EXPECT_EQ(ResultatAnnuler, ResultatFinal(DispositionMessage(BoutonsOuiNonAnnuler), ResultatAnnuler));
}

// Both the title-bar close and Escape end on the cancel button's result: Non for Yes/No, OK when
// OK stands alone.
TEST(BoiteMessage, ClavierEtCaseDeFermeture) {
    EXPECT_EQ(ResultatNon, Repondre(QStringLiteral("Oui ou non ?"), BoutonsOuiNon, Fermer));
    EXPECT_EQ(ResultatNon, Repondre(QStringLiteral("Oui ou non ?"), BoutonsOuiNon, Echap));
    EXPECT_EQ(ResultatOK, Repondre(QStringLiteral("Bien."), BoutonOK, Echap));
    EXPECT_EQ(ResultatOK, Repondre(QStringLiteral("Bien."), BoutonOK, Fermer));
    QString focus;
    EXPECT_EQ(ResultatAnnuler,
              Repondre(QStringLiteral("Valider ?"), BoutonsOuiNonAnnuler, Echap, [&](QDialog& d) {
                  if (auto* b = dynamic_cast<TSocleBouton*>(d.focusWidget())) focus = b->text();
              }));
    // Initial focus is on the default button, index 0 (« &Oui »), not on Annuler.
    EXPECT_EQ(QStringLiteral("&Oui"), focus);
    EXPECT_EQ(ResultatOui, Repondre(QStringLiteral("Valider ?"), BoutonsOuiNonAnnuler, Entree));
    // Sans bouton d'annulation, Échap ne ferme pas : on clique alors « Ignorer ».
    EXPECT_EQ(ResultatIgnorer,
              Repondre(QStringLiteral("Erreur"), BoutonAbandonner | BoutonReessayer | BoutonIgnorer,
                       [](QDialog& d) {
                           Echap(d);
                           // Checking isVisible keeps the click from reaching a dialog Escape
                           // already ended; the button is found by its object name.
                           if (d.isVisible()) d.findChild<TSocleBouton*>(QStringLiteral("Bouton5"))->click();
                       }));
}

TEST(BoiteMessage, DispositionFixe) {
    QStringList legendes;
    QSize taille;
    QRect texte;
    QString contenu;
    std::vector<QRect> boutons;
    const auto regarder = [&](QDialog& d) {
        legendes = Legendes(d);
        taille = d.size();
        texte = d.findChild<QLabel*>(QStringLiteral("Texte"))->geometry();
        contenu = d.findChild<QLabel*>(QStringLiteral("Texte"))->text();
        boutons.clear();
        for (auto* b : d.findChildren<TSocleBouton*>())
            boutons.push_back(b->geometry());
    };
    // Seulement l'aide : un bouton « OK » ; un texte court : au moins 300 de large.
    Repondre(QStringLiteral("Court & net"), BoutonAide, Fermer, regarder);
    EXPECT_EQ(QStringList{QStringLiteral("OK")}, legendes);
    EXPECT_EQ(300, taille.width());
    // Height is label height plus a fixed 94, as the long text checks again below; a one-line
    // label here counts 32.
    EXPECT_EQ(32 + 94, taille.height());
    EXPECT_EQ(QStringLiteral("Court & net"), contenu); // l'esperluette telle quelle
    EXPECT_EQ(68, texte.left());
    ASSERT_EQ(1u, boutons.size());
    // One 110-wide button centred in 300: (300 - 110) / 2 = 95 from the left, 12 down.
    EXPECT_EQ(QRect((300 - 110) / 2, 12, 110, 30), boutons[0]);

    // Un long texte passe à la ligne à 420 pixels.
    const QString long_ = QString(QStringLiteral("mot ")).repeated(80);
    Repondre(long_, BoutonsOuiNonAnnuler, Fermer, regarder);
    EXPECT_EQ((QStringList{QStringLiteral("&Oui"), QStringLiteral("&Non"), QStringLiteral("Annuler")}),
              legendes);
    EXPECT_LE(texte.width(), 424);
    EXPECT_GT(texte.height(), 60);
    // Width is the largest of a 300 floor, the label's right edge (left 68 plus width, minus 4,
    // plus 24) and the button row plus 40; three buttons at a 120 step span 3 × 120 - 10 = 350, so
    // that term is 390.
    EXPECT_EQ(std::max({300, 68 + texte.width() - 4 + 24, 3 * 120 - 10 + 40}), taille.width());
    EXPECT_EQ(texte.height() + 94, taille.height());
    EXPECT_EQ(120, boutons[1].left() - boutons[0].left());
    // The 350-pixel row is centred in the dialog.
    EXPECT_EQ((taille.width() - 350) / 2, boutons[0].left());
}

// Each of the 12 bits has a caption and a result code; Aide (bit 10) gives 0 and Fermer (bit 11)
// gives 8.
TEST(BoiteMessage, LegendesEtCodes) {
    const char* legendes[] = {"&Oui",     "&Non",  "OK",          "Annuler",     "&Abandonner", "&Réessayer",
                              "&Ignorer", "&Tous", "N&on à tous", "O&ui à tous", "Aide",        "&Fermer"};
    const int32_t codes[] = {6, 7, 1, 2, 3, 4, 5, 12, 13, 14, 0, 8};
    for (int32_t bit = 0; bit < 12; ++bit) {
        EXPECT_EQ(QString::fromUtf8(legendes[bit]), LegendeBouton(bit));
        EXPECT_EQ(codes[bit], CodeBouton(bit));
    }
}
