// Le clavier lu pour une fenêtre : les touches tapées ailleurs n'y comptent pas, et une touche
// dépensée à autre chose ne compte plus avant d'être appuyée de nouveau.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "kit/entrees.h"

namespace {

constexpr TDXInputStates Droite = EtatsDe(TDXInputState::isRight);
constexpr TDXInputStates Bas = EtatsDe(TDXInputState::isDown);

void Envoyer(QWidget& cible, QEvent::Type type, int touche) {
    QKeyEvent e(type, touche, Qt::NoModifier);
    QCoreApplication::sendEvent(&cible, &e);
}

class ClavierDuPlateau : public ::testing::Test {
protected:
    void SetUp() override {
        TEtatTouches::Instance().Oublier();
        entrees.Joystick.Interroger = [](uint32_t) { return std::optional<TPositionManette>(); };
        entrees.ApplicationActive = [] { return true; };
        entrees.Fenetre = &plateau;
    }
    void TearDown() override { TEtatTouches::Instance().Oublier(); }

    TDXInputStates Lire() {
        entrees.Update();
        return entrees.Keyboard.States;
    }

    QWidget plateau;
    QWidget aide;
    TDXInput entrees;
};

} // namespace

// Ce qui se tape dans une autre fenêtre du programme (l'aide ouverte par-dessus le plateau) ne
// compte pas, ni tenu ni appui bref ; ce qui se tape dans un contrôle du plateau compte.
TEST_F(ClavierDuPlateau, SeulesLesTouchesTapeesDansLaFenetreComptent) {
    QLineEdit* champ = new QLineEdit(&plateau);
    Envoyer(aide, QEvent::KeyPress, Qt::Key_Right);
    EXPECT_EQ(Lire(), 0);
    Envoyer(aide, QEvent::KeyRelease, Qt::Key_Right);
    Envoyer(aide, QEvent::KeyPress, Qt::Key_Return);
    Envoyer(aide, QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(Lire(), 0);
    Envoyer(*champ, QEvent::KeyPress, Qt::Key_Right);
    EXPECT_EQ(Lire(), Droite);
    Envoyer(*champ, QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_EQ(Lire(), 0);
    // Sans fenêtre donnée, toute l'application compte.
    entrees.Fenetre = nullptr;
    Envoyer(aide, QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(Lire(), Bas);
    Envoyer(aide, QEvent::KeyRelease, Qt::Key_Return);
}

// Une touche consommée (celle qui a lancé la manche suivante) ne compte plus, encore enfoncée
// ni comme appui bref ; relâchée puis appuyée de nouveau, elle compte.
TEST_F(ClavierDuPlateau, UneToucheConsommeeNeCompteQuApresUnNouvelAppui) {
    for (const int touche : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Right}) {
        SCOPED_TRACE(touche);
        QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
        QCoreApplication::sendEvent(&plateau, &appui);
        TEtatTouches::Instance().Consommer(appui);
        EXPECT_EQ(Lire(), 0);
        EXPECT_EQ(Lire(), 0);
        Envoyer(plateau, QEvent::KeyRelease, touche);
        EXPECT_EQ(Lire(), 0);
        Envoyer(plateau, QEvent::KeyPress, touche);
        EXPECT_NE(Lire(), 0);
        Envoyer(plateau, QEvent::KeyRelease, touche);
        EXPECT_EQ(Lire(), 0);
    }
}
