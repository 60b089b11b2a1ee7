/*
 * Paints a small board picture and builds the fixed-size dialog that shows it above the credits
 * and notices. The constructor creates all widgets once at fixed pixel positions: the labels
 * inside the sunken panel, the button directly on the dialog. Each showing then only centres the
 * dialog and moves the focus. Parent widgets own everything created here, so nothing is deleted by
 * hand.
 */
#include "info.h"

#include <QLabel>
#include <QPainter>

#include "bitbtn.h"
#include "dialoge.h"
#include "panel.h"
#include "schrift.h"
#include "textplatz.h"

#ifndef ZORVAN_VERSION
// Must be a string literal, because it is joined to "Version " at compile time; the default gives
// "Version 0.1".
#define ZORVAN_VERSION "0.1"
#endif

namespace zorvan {

QPixmap Spielbild() {
    constexpr int Spalten = 7, Zeilen = 5, Zelle = 11;
    // One pixel more than the cells need, for the closing grid line: 7 * 11 + 1 = 78 and 5 * 11 +
    // 1 = 56.
    QPixmap bild(78, 56);
    bild.fill(QColor(0, 0, 128));
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    // Rows from the top; R red, B blue, . empty.
    const char* stellung[Zeilen] = {
        ".......", "...R...", "..BB...", ".RBRR..", "BRBBRB.",
    };
    // Each string must hold Spalten characters, since the inner loop indexes it unchecked. Any
    // character but '.' and 'R' is painted blue.
    for (int z = 0; z < Zeilen; ++z) {
        for (int s = 0; s < Spalten; ++s) {
            // The half pixel puts the 1-pixel pen on whole pixels, so antialiasing doesn't blur
            // the grid. Neighbouring cells share an edge: the first ends at 11.5, where the second
            // begins.
            const QRectF zelle(0.5 + s * Zelle, 0.5 + z * Zelle, Zelle, Zelle);
            p.setPen(QPen(QColor(0, 0, 96), 1));
            p.setBrush(Qt::white);
            p.drawRect(zelle);
            const char c = stellung[z][s];
            if (c == '.') continue;
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(c == 'R' ? QColor(220, 0, 0) : QColor(0, 64, 224));
            // The inset leaves a disc 8 wide in the 11-wide cell, so its outline stays clear of
            // the grid lines.
            p.drawEllipse(zelle.adjusted(1.5, 1.5, -1.5, -1.5));
        }
    }
    return bild;
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Info"));
    setFont(Formschrift());
    setFixedSize(285, 258);

    Panel1 = new TPanel(this, TPanel::Kante::Vertieft, TPanel::Kante::Erhaben);
    Panel1->setGeometry(10, 14, 263, 199);

    // Positions count from the panel's corner, not the dialog's, as Panel1 is the parent.
    auto label = [this](int x, int y, int w, int h, const QString& text, const QFont& schrift) {
        auto* l = new QLabel(text, Panel1);
        l->setGeometry(x, y, w, h);
        l->setFont(schrift);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    // Changes only the text colour in a copy of the label's palette; labels not passed here keep
    // the colour they inherit.
    auto schwarz = [](QLabel* l) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
    };

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setGeometry(10, 10, 78, 56);
    ProgramIcon->setPixmap(Spielbild());
    ProgramIcon->setScaledContents(true);

    const QFont fett = Formschrift(11, true);
    ProductName = label(117, 8, 124, 24, QStringLiteral("Zorvan"), Formschrift(19, true));
    Ausgabe = label(128, 35, 102, 13, QStringLiteral("Version " ZORVAN_VERSION), fett);
    Rechte1 = label(127, 50, 104, 13, QStringLiteral("© Zorvan-Team"), fett);
    Rechte2 = label(110, 65, 138, 13, QStringLiteral("Rechte vorbehalten"), fett);
    for (QLabel* l : {ProductName, Ausgabe, Rechte1}) schwarz(l);

    Dank = label(8, 82, 113, 33, QStringLiteral("Dank allen, die mitgespielt haben."), Formschrift());
    Dank->setWordWrap(true);
    Hinweis = label(8, 118, 247, 39,
                    QStringLiteral("Vier in einer Reihe gegen den Computer. Das Spiel braucht kein Netz "
                                   "und speichert nur seine Einstellungen."),
                    Formschrift());
    Hinweis->setWordWrap(true);
    schwarz(Hinweis);

    Kontakt1 = label(8, 162, 103, 16, QStringLiteral("Fragen zum Spiel?"), Formschrift());
    Kontakt2 = label(120, 162, 65, 16, QStringLiteral("Menü Hilfe,"), Formschrift());
    Kontakt3 = label(120, 178, 126, 16, QStringLiteral("Eintrag Inhalt"), Formschrift());

    OKButton = new TBitBtn(TBitBtn::Art::OK, QStringLiteral("OK"), this);
    OKButton->setGeometry(103, 222, 77, 27);
    OKButton->setFont(Formschrift(11, true));
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Laid out for "MS Sans Serif"; the desktop's sans can need more room.
    setFixedSize(Nachwachsen(this));
}

void TAboutBox::showEvent(QShowEvent* e) {
    // Centred on the screen each time it opens, the button ready for Enter.
    Zentrieren(this);
    QDialog::showEvent(e);
    OKButton->setFocus();
}

}  // namespace zorvan
