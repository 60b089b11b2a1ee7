/*
 * Beginnen lays out a job's columns, Wert fills them in one at a time, and Fertig marks the best;
 * Leeren blanks the list again. They share bekannt_: only columns given a value since its last
 * reset compete for best.
 */
#include "zugwertliste.h"

#include <QLabel>

#include "analyse.h"
#include "zugwerte.h"

namespace zorvan {

namespace {
QString Wertetext(int wert, bool kurz) {
    if (ZuegeBisEntscheidung(wert) != 0) return Ergebnistext(wert, kurz);
    // QString::number gives positive values no sign, so 12 gets its plus here; -3 and 0 stay bare.
    return wert > 0 ? QStringLiteral("+%1").arg(wert) : QString::number(wert);
}
}  // namespace

TZugwertliste::TZugwertliste(QWidget* parent) : TSpaltenliste(parent, QStringLiteral("Zugwerte"), 0) {
    setObjectName(QStringLiteral("Zugwerte"));
    // leer_ is still false here, so this first call does the whole layout.
    Leeren();
}

void TZugwertliste::Beginnen(const Zugwertauftrag& a) {
    leer_ = false;
    Anordnen(a.Spalten);
    Stand->setText(QStringLiteral("für %1, rechnet …").arg(Seitenname(a.AmZug)));
    bekannt_.fill(false);
    for (int c = 1; c <= a.Spalten; ++c)
        Werte[c]->setText(a.Brett[c][a.Zeilen] != Leer ? QStringLiteral("voll") : QStringLiteral("…"));
    seite_ = a.AmZug;
}

void TZugwertliste::Wert(int spalte, int wert) {
    if (spalte < 1 || spalte > spalten_) return;
    wert_[spalte] = wert;
    bekannt_[spalte] = true;
    Werte[spalte]->setText(Wertetext(wert, Schmal()));
}

void TZugwertliste::Fertig() {
    // Lets the first known value in even below 0: from -5 and -3, best becomes -3.
    bool gesehen = false;
    int best = 0;
    for (int c = 1; c <= spalten_; ++c)
        if (bekannt_[c] && (!gesehen || wert_[c] > best)) {
            best = wert_[c];
            gesehen = true;
        }
    // Ties are all marked.
    for (int c = 1; c <= spalten_; ++c)
        if (bekannt_[c] && wert_[c] == best) AlsBeste(c, Wertetext(wert_[c], Schmal()));
    Stand->setText(QStringLiteral("für %1").arg(Seitenname(seite_)));
}

void TZugwertliste::Leeren() {
    // Called at every analysis update of a computer move: cheap when empty.
    if (leer_) return;
    leer_ = true;
    Anordnen(spalten_ == 0 ? 7 : spalten_);
    Stand->setText(QStringLiteral("–"));
    bekannt_.fill(false);
}

}  // namespace zorvan
