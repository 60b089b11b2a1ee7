#include "zugwertliste.h"

#include <QLabel>

#include <algorithm>

#include "analyse.h"
#include "schrift.h"
#include "textplatz.h"
#include "zugwerte.h"

namespace zorvan {

namespace {
QString Wertetext(int wert) {
    if (ZuegeBisEntscheidung(wert) != 0) return Ergebnistext(wert);
    return wert > 0 ? QStringLiteral("+%1").arg(wert) : QString::number(wert);
}
QString Seitenname(Zelle z) { return z == Rot ? QStringLiteral("Rot") : QStringLiteral("Gelb"); }
}  // namespace

TZugwertliste::TZugwertliste(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Zugwerte"));
    Titel = new QLabel(QStringLiteral("Zugwerte"), this);
    Titel->setFont(Formschrift(11, true));
    // The best values are shown in bold.
    zeile_ = std::max(Zeilenbedarf(font(), Zeilenhoehe), Zeilenbedarf(Titel->font(), Zeilenhoehe));
    Titel->setGeometry(0, 0, 64, zeile_);
    Stand = new QLabel(this);
    Stand->setGeometry(64, 0, 158, zeile_);
    for (int c = 1; c <= MaxSpalten; ++c) {
        Nummer[c] = new QLabel(this);
        Werte[c] = new QLabel(this);
    }
    Leeren();
}

void TZugwertliste::Anordnen(int spalten) {
    spalten_ = spalten;
    // Two columns of entries when one would not fit.
    const bool zwei = spalten > Eintraege;
    const int breite = zwei ? 111 : 222, beschriftung = zwei ? 22 : 64;
    for (int c = 1; c <= MaxSpalten; ++c) {
        const bool da = c <= spalten;
        Nummer[c]->setVisible(da);
        Werte[c]->setVisible(da);
        if (!da) continue;
        const int x = (c - 1) / Eintraege * breite, y = ((c - 1) % Eintraege + 1) * zeile_;
        Nummer[c]->setGeometry(x, y, beschriftung, zeile_);
        Nummer[c]->setText(zwei ? QStringLiteral("%1:").arg(c) : QStringLiteral("Spalte %1:").arg(c));
        Werte[c]->setGeometry(x + beschriftung, y, breite - beschriftung, zeile_);
    }
}

void TZugwertliste::Beginnen(const Zugwertauftrag& a) {
    leer_ = false;
    Anordnen(a.Spalten);
    Stand->setText(QStringLiteral("für %1, rechnet …").arg(Seitenname(a.AmZug)));
    Beste.fill(false);
    bekannt_.fill(false);
    for (int c = 1; c <= a.Spalten; ++c) {
        Werte[c]->setFont(font());
        Werte[c]->setText(a.Brett[c][a.Zeilen] != Leer ? QStringLiteral("voll") : QStringLiteral("…"));
    }
    seite_ = a.AmZug;
}

void TZugwertliste::Wert(int spalte, int wert) {
    if (spalte < 1 || spalte > spalten_) return;
    wert_[spalte] = wert;
    bekannt_[spalte] = true;
    Werte[spalte]->setText(Wertetext(wert));
}

void TZugwertliste::Fertig() {
    bool gesehen = false;
    int best = 0;
    for (int c = 1; c <= spalten_; ++c)
        if (bekannt_[c] && (!gesehen || wert_[c] > best)) {
            best = wert_[c];
            gesehen = true;
        }
    QFont fett = font();
    fett.setBold(true);
    for (int c = 1; c <= spalten_; ++c) {
        Beste[c] = bekannt_[c] && wert_[c] == best;
        if (!Beste[c]) continue;
        Werte[c]->setFont(fett);
        Werte[c]->setText(Wertetext(wert_[c]) + QStringLiteral("  ◀"));
    }
    Stand->setText(QStringLiteral("für %1").arg(Seitenname(seite_)));
}

void TZugwertliste::Leeren() {
    // Called at every analysis update of a computer move: cheap when empty.
    if (leer_) return;
    leer_ = true;
    if (spalten_ == 0) Anordnen(7);
    Stand->setText(QStringLiteral("–"));
    Beste.fill(false);
    bekannt_.fill(false);
    for (int c = 1; c <= spalten_; ++c) {
        Werte[c]->setFont(font());
        Werte[c]->setText(QString());
    }
}

}  // namespace zorvan
