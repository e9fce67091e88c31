// Les vingt visages du choix de visage (bande de 20 × 145 × 180), qui sont aussi
// ceux des joueurs virtuels fournis, dans l'ordre de leur table (Alex … Zoé).
// Portraits dessinés en aplats dégradés ; tout ce qui compte tient dans l'ovale
// inscrit dans la case, seul à rester visible une fois le visage composé.
#include <QPainterPath>

#include <cmath>

#include "generateur.h"

namespace {

// Each hairstyle picks one branch in CheveuxAvant. Only Long, Frange, Ondule, Carre, Afro, Chignon
// and Queue also draw a shape in CheveuxArriere; the other styles return there before touching the
// painter.
enum class TCoiffure { Court, Raie, Herisse, Boucle, Chauve, Long, Carre, Chignon, Queue, Frange, Afro, Ondule, Ras };
// Pleine and Blanche share one shape in Barbe. Blanche also forces a fixed pale colour instead of
// the hair colour.
enum class TBarbe { Aucune, Moustache, Courte, Pleine, Bouc, Blanche };
enum class TLunettes { Aucune, Rondes, Rectangles };
enum class TCol { Rond, Chemise, V, Roule };

// Visages fills these fields by position, in declaration order. Reordering fields silently
// reassigns every entry. Entries that stop before LargeurTete keep 1.0. Entries pass {} for
// Monture only together with TLunettes::Aucune, so Lunettes returns before reading that colour.
struct TVisage {
    QColor Fond;
    QColor Peau;
    QColor Cheveux;
    QColor Yeux;
    QColor Vetement;
    TCoiffure Coiffure;
    TBarbe Barbe = TBarbe::Aucune;
    TLunettes Lunettes = TLunettes::Aucune;
    QColor Monture = QColor(40, 30, 24);
    // Only the value 2 changes the drawing. It gives grey eyebrows, crow's feet, cheek folds and
    // forehead lines, and turns any beard grey. The values 0 and 1 draw the same.
    int Age = 1; // 0 jeune, 1 adulte, 2 âgé
    bool Femme = false;
    bool Sourire = false; // sourire ouvert, dents visibles
    bool TachesRousseur = false;
    // Oreilles draws an earring only when this colour's alpha is above zero, so the transparent
    // default means no earring.
    QColor BouclesOreilles = Qt::transparent;
    TCol Col = TCol::Rond;
    // Scales the head half-width (35 × l) and the points that must follow it: ear centres, glasses
    // temples and hair sides. For example, 1.04 gives a half-width of 36.4 px.
    double LargeurTete = 1.0;
};

// 145 / 2: the horizontal centre of a portrait cell. Every left/right pair is drawn as Cx +
// s·offset with s = −1 then 1.
const double Cx = 72.5;

// Four cubic segments go from the crown (y = 36) down the right side to the chin (y = 130) and
// back up the left. The outline is widest at y = 80 with half-width 35·l and narrows to 27·l at
// the jaw. With l = 1 it spans x 37.5 to 107.5.
QPainterPath Tete(double l) {
    QPainterPath t;
    double w = 35 * l, wm = 27 * l;
    t.moveTo(Cx, 36);
    t.cubicTo(Cx + w * 0.7, 36, Cx + w, 52, Cx + w, 80);
    t.cubicTo(Cx + w, 104, Cx + wm, 126, Cx, 130);
    t.cubicTo(Cx - wm, 126, Cx - w, 104, Cx - w, 80);
    t.cubicTo(Cx - w, 52, Cx - w * 0.7, 36, Cx, 36);
    return t;
}

// Diagonal linear gradient over r: Eclaircir(c, clair) at the top-left corner, Assombrir(c,
// sombre) at the bottom-right. The same base colour therefore reads as lit from the upper left on
// every shape.
QBrush Degrade(const QColor& c, const QRectF& r, double clair = 0.22, double sombre = 0.25) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, Eclaircir(c, clair));
    g.setColorAt(1, Assombrir(c, sombre));
    return QBrush(g);
}

// The radial gradient of radius 110 is centred above the face. The corners lie about 132 px from
// (72.5, 70), beyond the radius, so Qt's default pad spread paints them plain Fond.
void DessinerFond(QPainter& p, const TVisage& v) {
    QRadialGradient g(QPointF(Cx, 70), 110);
    g.setColorAt(0, Eclaircir(v.Fond, 0.35));
    g.setColorAt(1, v.Fond);
    p.fillRect(QRectF(0, 0, 145, 180), g);
}

// Cheveux derrière la tête et les épaules.
void CheveuxArriere(QPainter& p, const TVisage& v) {
    // The path is built per style. The painter's pen and brush are set only after a shape exists,
    // so styles with no back hair leave the painter unchanged.
    QPainterPath c;
    QRectF boite(10, 20, 125, 160);
    switch (v.Coiffure) {
    case TCoiffure::Long:
    case TCoiffure::Frange:
        // A dome over the head that falls on both sides to y = 162. Buste is painted afterwards,
        // so the shoulders cover the part of the hair below them.
        c.moveTo(Cx - 40, 70);
        c.cubicTo(Cx - 46, 6, Cx + 46, 6, Cx + 40, 70);
        c.cubicTo(Cx + 48, 110, Cx + 52, 140, Cx + 46, 162);
        c.lineTo(Cx - 46, 162);
        c.cubicTo(Cx - 52, 140, Cx - 48, 110, Cx - 40, 70);
        break;
    case TCoiffure::Ondule:
        c.moveTo(Cx - 40, 70);
        c.cubicTo(Cx - 48, 6, Cx + 48, 6, Cx + 40, 70);
        // The right side descends in four 18 px waves from y = 80 to 152. The control x alternates
        // between Cx+58 and Cx+46. The left loop walks the same waves back up, mirrored, ending at
        // (Cx−40, 80) before closing.
        for (int i = 0; i < 4; ++i) {
            double y = 80 + i * 18;
            c.quadTo(Cx + 52 + (i % 2 ? -6 : 6), y + 9, Cx + 44, y + 18);
        }
        c.lineTo(Cx - 44, 152);
        for (int i = 3; i >= 0; --i) {
            double y = 80 + i * 18;
            c.quadTo(Cx - 52 - (i % 2 ? -6 : 6), y + 9, Cx - 40 - (i == 0 ? 0 : 4), y);
        }
        c.closeSubpath();
        break;
    case TCoiffure::Carre:
        c.moveTo(Cx - 42, 72);
        c.cubicTo(Cx - 46, 6, Cx + 46, 6, Cx + 42, 72);
        c.lineTo(Cx + 44, 124);
        c.quadTo(Cx + 30, 130, Cx + 22, 122);
        c.lineTo(Cx - 22, 122);
        c.quadTo(Cx - 30, 130, Cx - 44, 124);
        c.closeSubpath();
        break;
    case TCoiffure::Afro: {
        // Afro volume is one ellipse spanning x 14.5–130.5 and y 14–118. The front cap in
        // CheveuxAvant supplies the hairline.
        c.addEllipse(QPointF(Cx, 66), 58, 52);
        break;
    }
    case TCoiffure::Chignon:
        // The bun is centred at y = 28, above the crown at y = 36, so it shows over the top of the
        // head.
        c.addEllipse(QPointF(Cx, 28), 17, 14);
        break;
    case TCoiffure::Queue:
        // The ponytail is drawn on the right side only. It runs from the temple at (Cx+30, 50)
        // down to y = 140.
        c.moveTo(Cx + 30, 50);
        c.cubicTo(Cx + 62, 60, Cx + 56, 110, Cx + 44, 140);
        c.cubicTo(Cx + 40, 120, Cx + 40, 90, Cx + 26, 64);
        c.closeSubpath();
        break;
    default:
        return;
    }
    p.setPen(QPen(Assombrir(v.Cheveux, 0.45), 1.2));
    p.setBrush(Degrade(v.Cheveux, boite, 0.15, 0.35));
    p.drawPath(c);
}

void Buste(QPainter& p, const TVisage& v) {
    // Cou.
    QRectF cou(Cx - 15, 110, 30, 45);
    p.setPen(Qt::NoPen);
    p.setBrush(Assombrir(v.Peau, 0.14));
    p.drawRoundedRect(cou, 8, 8);
    // Épaules et vêtement.
    QPainterPath epaules;
    // Both ends sit at y = 182, just below the 180 px cell, so the shoulders reach the bottom edge
    // without a sliver. The neckline dips between Cx±22 through control point y = 152.
    epaules.moveTo(0, 182);
    epaules.cubicTo(4, 158, 24, 146, Cx - 22, 143);
    epaules.quadTo(Cx, 152, Cx + 22, 143);
    epaules.cubicTo(145 - 24, 146, 145 - 4, 158, 145, 182);
    epaules.closeSubpath();
    p.setPen(QPen(Assombrir(v.Vetement, 0.45), 1.2));
    p.setBrush(Degrade(v.Vetement, QRectF(0, 140, 145, 40), 0.18, 0.3));
    p.drawPath(epaules);
    QColor ombre = Assombrir(v.Vetement, 0.35);
    switch (v.Col) {
    // Two quadrilateral collar flaps, mirror images about Cx, lighter than the garment.
    case TCol::Chemise: {
        QPainterPath gauche, droite;
        gauche.moveTo(Cx - 20, 142);
        gauche.lineTo(Cx - 3, 162);
        gauche.lineTo(Cx - 12, 168);
        gauche.lineTo(Cx - 26, 148);
        gauche.closeSubpath();
        droite.moveTo(Cx + 20, 142);
        droite.lineTo(Cx + 3, 162);
        droite.lineTo(Cx + 12, 168);
        droite.lineTo(Cx + 26, 148);
        droite.closeSubpath();
        p.setBrush(Eclaircir(v.Vetement, 0.55));
        p.setPen(QPen(ombre, 1));
        p.drawPath(gauche);
        p.drawPath(droite);
        break;
    }
    // An open two-segment path. Qt fills it as if it were closed, giving a skin-toned triangle,
    // but strokes only the two drawn sides.
    case TCol::V: {
        QPainterPath vee;
        vee.moveTo(Cx - 18, 143);
        vee.lineTo(Cx, 166);
        vee.lineTo(Cx + 18, 143);
        p.setBrush(Assombrir(v.Peau, 0.14));
        p.setPen(QPen(ombre, 1.4));
        p.drawPath(vee);
        break;
    }
    case TCol::Roule:
        p.setBrush(Degrade(v.Vetement, QRectF(Cx - 22, 136, 44, 16), 0.3, 0.2));
        p.setPen(QPen(ombre, 1));
        p.drawRoundedRect(QRectF(Cx - 21, 134, 42, 16), 7, 7);
        break;
    case TCol::Rond:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ombre, 2));
        // Qt arc angles are in 1/16 degree. A start of 200° and a span of 140° trace the lower
        // part of the ellipse, below the neck.
        p.drawArc(QRectF(Cx - 22, 130, 44, 24), 200 * 16, 140 * 16);
        break;
    }
}

// Ear centres sit on the head's half-width (35·l) at y = 90. Visage is painted next, so the head
// outline hides the inner half of each ear.
void Oreilles(QPainter& p, const TVisage& v) {
    double l = v.LargeurTete;
    for (int s : {-1, 1}) {
        QPointF c(Cx + s * 35 * l, 90);
        p.setPen(QPen(Assombrir(v.Peau, 0.3), 1));
        p.setBrush(Assombrir(v.Peau, 0.06));
        p.drawEllipse(c, 6.5, 10.5);
        p.setPen(QPen(Assombrir(v.Peau, 0.3), 1.1));
        // The 180° fold faces outward. It runs 90°→270° (the left half) for the left ear and
        // −90°→90° (the right half) for the right ear.
        p.drawArc(QRectF(c.x() - 3.5, c.y() - 6, 7, 12), s < 0 ? 90 * 16 : -90 * 16, 180 * 16);
        if (v.BouclesOreilles.alpha() > 0) {
            // The gradient centre sits slightly left of and above the disc centre (0, 12.5),
            // giving an off-centre highlight on a stud placed at the lobe. 12.5 lies just past the
            // ear's 10.5 half-height.
            QRadialGradient g(c + QPointF(-1, 12), 3.5);
            g.setColorAt(0, Eclaircir(v.BouclesOreilles, 0.6));
            g.setColorAt(1, v.BouclesOreilles);
            p.setPen(QPen(Assombrir(v.BouclesOreilles, 0.4), 0.8));
            p.setBrush(g);
            p.drawEllipse(c + QPointF(0, 12.5), 2.8, 2.8);
        }
    }
}

void Visage(QPainter& p, const TVisage& v) {
    // Three gradient stops: light at (Cx−12, 66), the base skin colour at 60 % of radius 80, and
    // shade at the rim.
    QPainterPath tete = Tete(v.LargeurTete);
    QRadialGradient g(QPointF(Cx - 12, 66), 80);
    g.setColorAt(0, Eclaircir(v.Peau, 0.14));
    g.setColorAt(0.6, v.Peau);
    g.setColorAt(1, Assombrir(v.Peau, 0.22));
    p.setPen(QPen(Assombrir(v.Peau, 0.38), 1.1));
    p.setBrush(g);
    p.drawPath(tete);
    // Joues.
    QColor rose(230, 110, 100, v.Femme ? 70 : 42);
    for (int s : {-1, 1}) {
        QRadialGradient joue(QPointF(Cx + s * 21, 103), 11);
        QColor transparent = rose;
        transparent.setAlpha(0);
        joue.setColorAt(0, rose);
        joue.setColorAt(1, transparent);
        p.setPen(Qt::NoPen);
        p.setBrush(joue);
        p.drawEllipse(QPointF(Cx + s * 21, 103), 11, 8);
    }
    if (v.TachesRousseur) {
        // The freckle pattern is seeded by the hair colour, so faces with the same hair colour get
        // identical freckles. The two chatain entries share one pattern, and so do the two roux
        // entries.
        THasard h(static_cast<std::uint64_t>(v.Cheveux.rgb()));
        p.setBrush(QColor(170, 96, 50, 120));
        // Sixteen dots alternate between the cheeks, eight per side. The two Entre calls per dot
        // give the offset from Cx and the height.
        for (int i = 0; i < 16; ++i) {
            int s = i % 2 ? 1 : -1;
            p.drawEllipse(QPointF(Cx + s * h.Entre(9, 27), h.Entre(94, 104)), 0.9, 0.9);
        }
    }
}

// The eye centres (Cx±14.5, 87) are repeated exactly in Lunettes, so the lenses stay centred on
// the eyes.
void Yeux(QPainter& p, const TVisage& v) {
    QColor trait = Assombrir(v.Peau, 0.62);
    for (int s : {-1, 1}) {
        QPointF c(Cx + s * 14.5, 87);
        // Blanc de l'œil en amande.
        QPainterPath amande;
        amande.moveTo(c + QPointF(-7.5, 0.5));
        amande.quadTo(c + QPointF(0, -6.5), c + QPointF(7.5, 0.5));
        amande.quadTo(c + QPointF(0, 5), c + QPointF(-7.5, 0.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 248, 244));
        p.drawPath(amande);
        // The clip keeps the iris and pupil inside the almond. restore lifts the clip before the
        // catchlight, which is drawn unclipped.
        p.save();
        p.setClipPath(amande);
        QRadialGradient iris(c + QPointF(0, -0.5), 4);
        iris.setColorAt(0, Eclaircir(v.Yeux, 0.3));
        iris.setColorAt(1, Assombrir(v.Yeux, 0.25));
        p.setBrush(iris);
        p.drawEllipse(c + QPointF(0, -0.5), 3.9, 3.9);
        p.setBrush(QColor(20, 14, 10));
        p.drawEllipse(c + QPointF(0, -0.5), 1.8, 1.8);
        p.restore();
        // The catchlight has the same up-right offset in both eyes, so the light seems to come
        // from one direction.
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawEllipse(c + QPointF(1.3, -1.9), 1.1, 1.1);
        // Paupière supérieure ; cils marqués pour les femmes.
        QPainterPath paupiere;
        paupiere.moveTo(c + QPointF(-8, 0.8));
        paupiere.quadTo(c + QPointF(0, -7.2), c + QPointF(8, 0.6));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(trait, v.Femme ? 2.0 : 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(paupiere);
        if (v.Femme) {
            // s·8 is the outer corner for both eyes because s is −1 on the left. The lash flick
            // therefore always points outward.
            QPointF bout = c + QPointF(s * 8, 0.6);
            p.drawLine(bout, bout + QPointF(s * 2.5, -2.5));
        }
        // Sourcils.
        QPainterPath sourcil;
        sourcil.moveTo(c + QPointF(-8.5 * s * -1 * -1 - (s < 0 ? 0 : 0), -9));
        sourcil = QPainterPath();
        // The brow runs from the inner end (−s·7.5) to the outer end (s·9, y −9.5), arching up
        // through y −13.5.
        sourcil.moveTo(c + QPointF(-s * 7.5, -8.5));
        sourcil.quadTo(c + QPointF(s * 0.5, -13.5), c + QPointF(s * 9, -9.5));
        // Age 2 uses a fixed grey whatever the hair colour, matching the grey given to beards in
        // Barbe.
        QColor couleurSourcil = v.Age == 2 ? QColor(200, 196, 190) : Assombrir(v.Cheveux, 0.2);
        p.setPen(QPen(couleurSourcil, v.Femme ? 1.8 : 2.8, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(sourcil);
        // Two short lines at the outer corner plus an under-eye arc using the same 200°/140° lower
        // span as the collar.
        if (v.Age == 2) {
            // Pattes d'oie.
            p.setPen(QPen(Assombrir(v.Peau, 0.3), 0.8));
            QPointF coin = c + QPointF(s * 10, 1);
            p.drawLine(coin, coin + QPointF(s * 4, -2));
            p.drawLine(coin + QPointF(0, 2), coin + QPointF(s * 4, 3));
            p.drawArc(QRectF(c.x() - 6, c.y() + 2, 12, 6), 200 * 16, 140 * 16);
        }
    }
}

// The nose is a single stroke from the bridge (Cx−2, 90) down to the left nostril and across to
// the right one. A faint white ellipse on the right adds a highlight.
void NezBouche(QPainter& p, const TVisage& v) {
    QColor trait = Assombrir(v.Peau, 0.4);
    QPainterPath nez;
    nez.moveTo(Cx - 2, 90);
    nez.quadTo(Cx - 5, 101, Cx - 5.5, 104);
    nez.quadTo(Cx, 108, Cx + 5.5, 104);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(trait, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(nez);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 50));
    p.drawEllipse(QPointF(Cx + 1.5, 100), 1.8, 3.5);
    // Women get a fixed red. Otherwise the lips are a darker shade of the skin.
    QColor levres = v.Femme ? QColor(196, 70, 80) : Assombrir(v.Peau, 0.35);
    // The open smile is filled dark first. The teeth strip is then drawn clipped to the mouth. The
    // outline is stroked again afterwards, because the teeth would otherwise cover its upper edge.
    if (v.Sourire) {
        QPainterPath bouche;
        bouche.moveTo(Cx - 11, 113);
        bouche.quadTo(Cx, 116, Cx + 11, 113);
        bouche.quadTo(Cx, 126, Cx - 11, 113);
        p.setPen(QPen(Assombrir(levres, 0.2), 1.3));
        p.setBrush(QColor(120, 30, 30));
        p.drawPath(bouche);
        p.save();
        p.setClipPath(bouche);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(252, 250, 244));
        // At Cx the top lip curve is at y 114.5 and the bottom curve at 119.5. The strip down to
        // 117.2 leaves teeth from 114.5 to 117.2 and dark mouth below.
        p.drawRect(QRectF(Cx - 11, 112, 22, 5.2));
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Assombrir(levres, 0.2), 1.3));
        p.drawPath(bouche);
    } else {
        QPainterPath bouche;
        bouche.moveTo(Cx - 10, 113);
        // The curve's midpoint is y 116.75. For women, the highlight line at 117.2 sits just under
        // it, along the lower lip.
        bouche.quadTo(Cx, 120.5, Cx + 10, 113);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(levres, v.Femme ? 2.6 : 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(bouche);
        if (v.Femme) {
            p.setPen(QPen(Eclaircir(levres, 0.3), 1.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(Cx - 3, 117.2), QPointF(Cx + 3, 117.2));
        }
    }
    // Age 2 adds folds from the nose wings down to y 118, and two forehead arcs at y 58 and 63
    // (upper span 30°–150°).
    if (v.Age == 2) {
        p.setPen(QPen(Assombrir(v.Peau, 0.28), 1.0));
        p.setBrush(Qt::NoBrush);
        for (int s : {-1, 1}) {
            QPainterPath pli;
            pli.moveTo(Cx + s * 9, 102);
            pli.quadTo(Cx + s * 15, 110, Cx + s * 13, 118);
            p.drawPath(pli);
        }
        for (int k = 0; k < 2; ++k) p.drawArc(QRectF(Cx - 16, 58 + k * 5, 32, 8), 30 * 16, 120 * 16);
    }
}

void Barbe(QPainter& p, const TVisage& v) {
    // Blanche forces near-white, then any beard at Age 2 is overridden to grey. An aged face with
    // Blanche therefore gets grey (200, 196, 190).
    QColor c = v.Barbe == TBarbe::Blanche ? QColor(236, 232, 226) : v.Cheveux;
    if (v.Age == 2 && v.Barbe != TBarbe::Aucune) c = QColor(200, 196, 190);
    QPen bord(Assombrir(c, 0.35), 1);
    // Sets its own pen and brush, so it can run after any other beard shape has changed the
    // painter. Every beard except Aucune calls it.
    auto moustache = [&]() {
        QPainterPath m;
        m.moveTo(Cx - 14, 113);
        m.quadTo(Cx - 8, 104, Cx, 108);
        m.quadTo(Cx + 8, 104, Cx + 14, 113);
        m.quadTo(Cx, 110, Cx - 14, 113);
        p.setPen(bord);
        p.setBrush(c);
        p.drawPath(m);
    };
    switch (v.Barbe) {
    case TBarbe::Aucune:
        return;
    case TBarbe::Moustache:
        moustache();
        return;
    // A crescent along the jaw: the outer edge goes down to the chin at y = 131 and the inner edge
    // up to 121. It is filled with the beard colour at alpha 110 to read as stubble, with no
    // outline.
    case TBarbe::Courte: {
        QColor ombre = c;
        ombre.setAlpha(110);
        QPainterPath b;
        b.moveTo(Cx - 33, 92);
        b.cubicTo(Cx - 32, 118, Cx - 16, 131, Cx, 131);
        b.cubicTo(Cx + 16, 131, Cx + 32, 118, Cx + 33, 92);
        b.cubicTo(Cx + 24, 106, Cx + 14, 121, Cx, 121);
        b.cubicTo(Cx - 14, 121, Cx - 24, 106, Cx - 33, 92);
        p.setPen(Qt::NoPen);
        p.setBrush(ombre);
        p.drawPath(b);
        moustache();
        return;
    }
    // A full beard from the cheeks (y = 88) to y = 141, with a notch that rises around the mouth
    // between Cx±10.
    case TBarbe::Pleine:
    case TBarbe::Blanche: {
        QPainterPath b;
        b.moveTo(Cx - 34, 88);
        b.cubicTo(Cx - 36, 124, Cx - 18, 140, Cx, 141);
        b.cubicTo(Cx + 18, 140, Cx + 36, 124, Cx + 34, 88);
        b.cubicTo(Cx + 28, 104, Cx + 18, 106, Cx + 10, 108);
        b.quadTo(Cx, 124, Cx - 10, 108);
        b.cubicTo(Cx - 18, 106, Cx - 28, 104, Cx - 34, 88);
        p.setPen(bord);
        p.setBrush(Degrade(c, QRectF(Cx - 34, 88, 68, 53), 0.15, 0.25));
        p.drawPath(b);
        moustache();
        // Bouche visible au milieu de la barbe.
        p.setPen(QPen(QColor(120, 50, 40), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(Cx - 6, 111, 12, 6), 200 * 16, 140 * 16);
        return;
    }
    // A chin tuft from y = 119 to 134, plus the shared moustache.
    case TBarbe::Bouc: {
        QPainterPath b;
        b.moveTo(Cx - 9, 119);
        b.quadTo(Cx, 123, Cx + 9, 119);
        b.quadTo(Cx + 8, 132, Cx, 134);
        b.quadTo(Cx - 8, 132, Cx - 9, 119);
        p.setPen(bord);
        p.setBrush(c);
        p.drawPath(b);
        moustache();
        return;
    }
    }
}

// Cheveux devant : la ligne du front et le dessus de la tête.
void CheveuxAvant(QPainter& p, const TVisage& v) {
    QColor c = v.Cheveux;
    QPen bord(Assombrir(c, 0.45), 1.1);
    QBrush remplissage = Degrade(c, QRectF(30, 20, 85, 70), 0.2, 0.3);
    double l = v.LargeurTete;
    // The cap runs from the side points (±36·l, a little outside the 35·l head) over the crown to
    // the hairline at `front`. Both controls share y = sommet, which puts the curve's midpoint at
    // 0.25·cote + 0.75·sommet. Solving that for hauteurSommet gives, with cote 80 and top 27,
    // sommet = 9.33. The hairline dips 1.5 px below `front` at Cx.
    auto calotte = [&](double front, double cote, double hauteurSommet = 27) {
        // Dessus de tête posé sur le crâne, lisière du front à `front`.
        QPainterPath h;
        h.moveTo(Cx - 36 * l, cote);
        double sommet = (hauteurSommet - 0.25 * cote) / 0.75;
        h.cubicTo(Cx - 40 * l, sommet, Cx + 40 * l, sommet, Cx + 36 * l, cote);
        h.quadTo(Cx + 30 * l, front - 6, Cx + 16, front);
        h.quadTo(Cx, front + 3, Cx - 16, front);
        h.quadTo(Cx - 30 * l, front - 6, Cx - 36 * l, cote);
        h.closeSubpath();
        return h;
    };
    QPainterPath h;
    switch (v.Coiffure) {
    case TCoiffure::Court:
        h = calotte(52, 80);
        break;
    case TCoiffure::Ras:
        // Cheveux coupés ras : une ombre serrée sur le crâne, sans volume.
        h = calotte(50, 78, 33);
        p.setPen(QPen(Assombrir(c, 0.3), 0.8));
        p.setBrush(Degrade(Eclaircir(c, 0.12), QRectF(36, 30, 72, 50), 0.12, 0.2));
        p.drawPath(h);
        return;
    // An asymmetric hairline, high on the right at (Cx+18, 52) and sweeping down to the left at
    // (Cx−30, 64), marks a side parting.
    case TCoiffure::Raie: {
        h.moveTo(Cx - 36 * l, 82);
        h.cubicTo(Cx - 40 * l, 8, Cx + 40 * l, 8, Cx + 36 * l, 82);
        h.quadTo(Cx + 32, 58, Cx + 18, 52);
        h.cubicTo(Cx, 46, Cx - 14, 62, Cx - 30, 64);
        h.quadTo(Cx - 34, 70, Cx - 36 * l, 82);
        h.closeSubpath();
        break;
    }
    case TCoiffure::Herisse: {
        h.moveTo(Cx - 36 * l, 78);
        h.cubicTo(Cx - 40 * l, 44, Cx - 30, 40, Cx - 28, 36);
        const double pointes[][2] = {{-30, 20}, {-18, 30}, {-12, 14}, {-2, 27}, {6, 11}, {12, 26}, {22, 15}, {24, 30}, {36, 26}};
        // Nine spike tips, each moved 2 px lower. The return edge zigzags between y 50 and 56 for
        // a jagged fringe.
        for (auto& q : pointes) h.lineTo(Cx + q[0], q[1] + 2);
        h.cubicTo(Cx + 40 * l, 44, Cx + 40 * l, 60, Cx + 36 * l, 78);
        h.quadTo(Cx + 28, 54, Cx + 14, 55);
        h.lineTo(Cx + 6, 50);
        h.lineTo(Cx - 2, 56);
        h.lineTo(Cx - 10, 50);
        h.lineTo(Cx - 18, 56);
        h.quadTo(Cx - 30, 56, Cx - 36 * l, 78);
        h.closeSubpath();
        break;
    }
    case TCoiffure::Boucle: {
        p.setPen(bord);
        p.setBrush(remplissage);
        THasard hasard(7);
        // 26 curl discs, with angles from π to 2π inclusive. They follow the upper half of an
        // ellipse centred at y = 70, from the left temple over the top (y = 30) to the right
        // temple. The fixed seed 7 gives identical curls on every call.
        for (int i = 0; i < 26; ++i) {
            double a = M_PI + M_PI * i / 25.0;
            double rx = 38 * l, ry = 40;
            QPointF q(Cx + std::cos(a) * rx, 70 + std::sin(a) * ry);
            p.drawEllipse(q, 8 + hasard.Entre(0, 2), 8 + hasard.Entre(0, 2));
        }
        // The cap is filled without an outline so the curls behind blend into it. Seven outlined
        // discs then mark the hairline. The branch returns before the shared strands.
        h = calotte(55, 74);
        p.setPen(Qt::NoPen);
        p.drawPath(h);
        p.setPen(bord);
        for (int i = 0; i < 7; ++i) p.drawEllipse(QPointF(Cx - 24 + i * 8, 52 + (i % 2) * 3), 6, 6);
        return;
    }
    // Only side tufts above the ears (y 56–96) and a skull highlight are drawn. The early return
    // skips the shared cap and strands.
    case TCoiffure::Chauve: {
        p.setPen(bord);
        p.setBrush(remplissage);
        for (int s : {-1, 1}) {
            QPainterPath touffe;
            touffe.moveTo(Cx + s * 37 * l, 96);
            touffe.cubicTo(Cx + s * 40 * l, 80, Cx + s * 38 * l, 64, Cx + s * 30, 56);
            touffe.quadTo(Cx + s * 33, 74, Cx + s * 31, 94);
            touffe.closeSubpath();
            p.drawPath(touffe);
        }
        // Reflet du crâne.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawEllipse(QPointF(Cx - 10, 46), 12, 6);
        return;
    }
    case TCoiffure::Long:
    case TCoiffure::Ondule: {
        // Raie au milieu, mèches qui tombent de chaque côté du visage.
        h.moveTo(Cx - 38 * l, 112);
        h.cubicTo(Cx - 44 * l, -4, Cx + 44 * l, -4, Cx + 38 * l, 112);
        h.cubicTo(Cx + 32, 90, Cx + 32, 60, Cx + 2, 46);
        h.lineTo(Cx - 2, 46);
        h.cubicTo(Cx - 32, 60, Cx - 32, 90, Cx - 38 * l, 112);
        h.closeSubpath();
        break;
    }
    case TCoiffure::Frange: {
        // Same mantle as Long, but the inner edge is a straight fringe across the forehead at y =
        // 66, from Cx−30 to Cx+30.
        h.moveTo(Cx - 38 * l, 112);
        h.cubicTo(Cx - 44 * l, -4, Cx + 44 * l, -4, Cx + 38 * l, 112);
        h.cubicTo(Cx + 34, 90, Cx + 32, 70, Cx + 30, 66);
        h.lineTo(Cx - 30, 66);
        h.cubicTo(Cx - 32, 70, Cx - 34, 90, Cx - 38 * l, 112);
        h.closeSubpath();
        break;
    }
    case TCoiffure::Carre: {
        h.moveTo(Cx - 40 * l, 120);
        h.cubicTo(Cx - 46 * l, -7, Cx + 46 * l, -7, Cx + 40 * l, 120);
        h.quadTo(Cx + 34, 90, Cx + 32, 66);
        h.quadTo(Cx + 10, 60, Cx - 6, 62);
        h.quadTo(Cx - 26, 56, Cx - 32, 66);
        h.quadTo(Cx - 34, 90, Cx - 40 * l, 120);
        h.closeSubpath();
        break;
    }
    case TCoiffure::Chignon:
    case TCoiffure::Queue:
        // Cheveux tirés en arrière.
        h = calotte(50, 82);
        break;
    case TCoiffure::Afro:
        h = calotte(52, 80);
        break;
    }
    // Reached by Court, Raie, Herisse, Long, Ondule, Frange, Carre, Chignon, Queue and Afro. Ras,
    // Boucle and Chauve return earlier.
    p.setPen(bord);
    p.setBrush(remplissage);
    p.drawPath(h);
    // Quelques mèches pour le volume.
    QColor meche = Eclaircir(c, 0.3);
    meche.setAlpha(90);
    p.setPen(QPen(meche, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Five translucent strands with x offsets −18 to 18. Each fans outward (i·9 at the top, i·15
    // at the bottom) from y = 34 to 50.
    for (int i = -2; i <= 2; ++i) {
        QPainterPath m;
        m.moveTo(Cx + i * 9, 34);
        m.quadTo(Cx + i * 13, 40, Cx + i * 15, 50);
        p.drawPath(m);
    }
}

void Lunettes(QPainter& p, const TVisage& v) {
    // Returns before setting any pen, so faces without glasses leave the painter as Yeux and the
    // hair left it.
    if (v.Lunettes == TLunettes::Aucune) return;
    QPen monture(v.Monture, 2.0);
    p.setPen(monture);
    QColor verre(220, 235, 255, 50);
    p.setBrush(verre);
    for (int s : {-1, 1}) {
        QPointF c(Cx + s * 14.5, 87);
        if (v.Lunettes == TLunettes::Rondes)
            p.drawEllipse(c, 10, 10);
        else
            p.drawRoundedRect(QRectF(c.x() - 11, c.y() - 7.5, 22, 15), 3.5, 3.5);
        // Each temple runs from the lens's outer side (Cx±25) to 34·l, just inside the head
        // outline's 35·l half-width.
        p.drawLine(QPointF(Cx + s * 25, 85), QPointF(Cx + s * 34 * v.LargeurTete, 84));
        // Reflet sur le verre.
        p.save();
        p.setPen(QPen(QColor(255, 255, 255, 140), 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-5, -3), c + QPointF(-2, -6));
        p.restore();
    }
    p.setBrush(Qt::NoBrush);
    // The bridge is the upper span (20°–160°) of a small ellipse over the nose, between the
    // lenses.
    p.drawArc(QRectF(Cx - 5, 83, 10, 6), 20 * 16, 140 * 16);
}

// Layers are painted back to front, and the order matters. The bust covers the back hair. The head
// covers the inner ears and the top of the neck. The beard covers the mouth. The front hair and
// then the glasses go on top.
QImage Portrait(const TVisage& v) {
    QImage image = ImageALEchelle(145, 180, QImage::Format_ARGB32_Premultiplied);
    image.fill(v.Fond);
    QPainter p(&image);
    Antialiase(p);
    DessinerFond(p, v);
    CheveuxArriere(p, v);
    Buste(p, v);
    Oreilles(p, v);
    Visage(p, v);
    Yeux(p, v);
    NezBouche(p, v);
    Barbe(p, v);
    CheveuxAvant(p, v);
    Lunettes(p, v);
    p.end();
    return image;
}

// The position in this list fixes each face's cell: entry i is drawn at x = 145·i in the strip.
std::vector<TVisage> Visages() {
    const QColor clair(246, 214, 186), rose(238, 196, 170), mat(214, 168, 126), olive(200, 156, 112),
        brun(150, 98, 62), fonce(104, 66, 42);
    const QColor chatain(110, 70, 36), noir(34, 26, 22), blond(226, 186, 100), roux(190, 86, 36),
        auburn(140, 50, 30), gris(170, 166, 160), blanc(230, 228, 222), brunFonce(66, 40, 24);
    const QColor bleu(60, 110, 180), vert(70, 130, 80), marron(100, 62, 30), noisette(130, 96, 40), grisBleu(100, 120, 140);
    std::vector<TVisage> v;
    auto ajouter = [&](TVisage x) { v.push_back(x); };
    // Alex : jeune, cheveux en épis, taches de rousseur.
    ajouter({QColor(150, 196, 236), clair, chatain, vert, QColor(60, 140, 80), TCoiffure::Herisse, TBarbe::Aucune,
             TLunettes::Aucune, {}, 0, false, true, true, Qt::transparent, TCol::Rond});
    // Anne : longs cheveux auburn ondulés, lunettes rondes.
    ajouter({QColor(170, 214, 160), rose, auburn, noisette, QColor(120, 60, 110), TCoiffure::Ondule, TBarbe::Aucune,
             TLunettes::Rondes, QColor(120, 40, 30), 1, true, false, false, QColor(220, 190, 80), TCol::V});
    // Bernard : la cinquantaine, dégarni, moustache.
    ajouter({QColor(226, 208, 170), rose, gris, bleu, QColor(50, 80, 140), TCoiffure::Chauve, TBarbe::Moustache,
             TLunettes::Aucune, {}, 1, false, true, false, Qt::transparent, TCol::Chemise, 1.04});
    // Charles : raie sur le côté, lunettes rectangulaires.
    ajouter({QColor(176, 190, 214), clair, brunFonce, grisBleu, QColor(70, 70, 80), TCoiffure::Raie, TBarbe::Aucune,
             TLunettes::Rectangles, QColor(30, 30, 34), 1, false, false, false, Qt::transparent, TCol::Chemise});
    // Claire : carré blond, yeux bleus.
    ajouter({QColor(240, 184, 196), clair, blond, bleu, QColor(60, 120, 170), TCoiffure::Carre, TBarbe::Aucune,
             TLunettes::Aucune, {}, 1, true, true, false, QColor(200, 220, 240), TCol::Rond});
    // David : cheveux bouclés, barbe courte.
    ajouter({QColor(240, 214, 120), mat, brunFonce, marron, QColor(170, 70, 50), TCoiffure::Boucle, TBarbe::Courte,
             TLunettes::Aucune, {}, 1, false, true, false, Qt::transparent, TCol::V});
    // Emma : queue de cheval, taches de rousseur.
    ajouter({QColor(196, 180, 230), clair, chatain, vert, QColor(220, 120, 60), TCoiffure::Queue, TBarbe::Aucune,
             TLunettes::Aucune, {}, 0, true, true, true, Qt::transparent, TCol::Rond});
    // Henri : cheveux blancs, lunettes, âgé.
    ajouter({QColor(160, 210, 206), rose, blanc, grisBleu, QColor(110, 90, 70), TCoiffure::Court, TBarbe::Aucune,
             TLunettes::Rondes, QColor(150, 120, 60), 2, false, true, false, Qt::transparent, TCol::Roule});
    // Julie : rousse à frange.
    ajouter({QColor(172, 226, 196), clair, roux, vert, QColor(40, 110, 120), TCoiffure::Frange, TBarbe::Aucune,
             TLunettes::Aucune, {}, 0, true, true, true, QColor(100, 200, 160), TCol::Rond});
    // Karim : cheveux courts noirs, barbe pleine.
    ajouter({QColor(244, 196, 140), brun, noir, marron, QColor(40, 60, 100), TCoiffure::Court, TBarbe::Pleine,
             TLunettes::Aucune, {}, 1, false, false, false, Qt::transparent, TCol::Chemise});
    // Laura : longs cheveux noirs, boucles d'oreilles.
    ajouter({QColor(246, 200, 170), olive, noir, marron, QColor(170, 40, 60), TCoiffure::Long, TBarbe::Aucune,
             TLunettes::Aucune, {}, 1, true, true, false, QColor(230, 190, 70), TCol::V});
    // Marc : blond, col roulé.
    ajouter({QColor(150, 206, 240), clair, blond, bleu, QColor(50, 50, 60), TCoiffure::Raie, TBarbe::Aucune,
             TLunettes::Aucune, {}, 1, false, true, false, Qt::transparent, TCol::Roule});
    // Nadia : coiffure afro, grands anneaux dorés.
    ajouter({QColor(250, 226, 150), fonce, noir, marron, QColor(230, 150, 30), TCoiffure::Afro, TBarbe::Aucune,
             TLunettes::Aucune, {}, 1, true, true, false, QColor(240, 200, 60), TCol::Rond});
    // Paul : roux, lunettes rondes, taches de rousseur.
    ajouter({QColor(196, 226, 150), rose, roux, bleu, QColor(150, 110, 60), TCoiffure::Court, TBarbe::Aucune,
             TLunettes::Rondes, QColor(40, 40, 40), 1, false, false, true, Qt::transparent, TCol::Chemise});
    // Rose : âgée, chignon gris, lunettes, perles.
    ajouter({QColor(236, 190, 206), rose, gris, bleu, QColor(140, 80, 120), TCoiffure::Chignon, TBarbe::Aucune,
             TLunettes::Rectangles, QColor(150, 60, 90), 2, true, true, false, QColor(246, 240, 230), TCol::Rond});
    // Simon : cheveux ras, bouc.
    ajouter({QColor(200, 180, 226), fonce, noir, marron, QColor(200, 60, 40), TCoiffure::Ras, TBarbe::Bouc,
             TLunettes::Aucune, {}, 1, false, true, false, Qt::transparent, TCol::V});
    // Suzanne : carré châtain, lunettes rectangulaires.
    ajouter({QColor(170, 220, 226), clair, QColor(120, 76, 44), noisette, QColor(30, 90, 110), TCoiffure::Carre,
             TBarbe::Aucune, TLunettes::Rectangles, QColor(170, 40, 40), 1, true, false, false, QColor(230, 190, 70),
             TCol::Roule});
    // Tom : ado, blond en épis.
    ajouter({QColor(248, 196, 150), rose, QColor(214, 170, 90), bleu, QColor(210, 50, 40), TCoiffure::Herisse,
             TBarbe::Aucune, TLunettes::Aucune, {}, 0, false, true, false, Qt::transparent, TCol::Rond});
    // Victor : âgé, chauve, barbe blanche.
    ajouter({QColor(206, 206, 214), rose, blanc, grisBleu, QColor(80, 60, 50), TCoiffure::Chauve, TBarbe::Blanche,
             TLunettes::Aucune, {}, 2, false, false, false, Qt::transparent, TCol::Chemise, 1.04});
    // Zoé : chignon haut, cheveux bruns foncés.
    ajouter({QColor(246, 176, 160), mat, brunFonce, marron, QColor(60, 150, 140), TCoiffure::Chignon, TBarbe::Aucune,
             TLunettes::Aucune, {}, 0, true, true, false, QColor(220, 80, 120), TCol::Rond, 0.96});
    return v;
}

} // namespace

void GenererVisages(TSortie& sortie) {
    std::vector<TVisage> liste = Visages();
    // The strip is 145 px per face. With the 20 entries of Visages it is 2900 × 180. Each portrait
    // fills its whole cell, starting with Fond.
    QImage bande = ImageALEchelle(145 * static_cast<int>(liste.size()), 180, QImage::Format_RGB32);
    QPainter p(&bande);
    for (size_t i = 0; i < liste.size(); ++i) p.drawImage(145 * static_cast<int>(i), 0, Portrait(liste[i]));
    p.end();
    sortie.Image("VISAGES", bande);
}
