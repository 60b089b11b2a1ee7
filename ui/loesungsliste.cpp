/*
 * Turns the solver's reports into the text of one line per column and one for the position. A job
 * opens with Beginnen; after that Begonnen and Ergebnis move a column from open through weak to
 * exact, and each result makes Auswerten judge the position anew. A timer redraws the column in
 * work so that its elapsed time advances. While the list is empty, beginnings and results are
 * dropped, so a late report cannot fill a cleared list.
 */
#include "loesungsliste.h"

#include <QLabel>
#include <QLocale>
#include <QTimer>

#include <algorithm>

#include "analyse.h"
#include "loesungen.h"

namespace zorvan {

// The draw is tested first, so its halbzuege never matters; a negative halbzuege then means that
// only the kind of result is known.
QString Loesungstext(int punkte, int halbzuege, bool kurz) {
    if (punkte == 0) return QStringLiteral("Remis");
    if (halbzuege < 0) return punkte > 0 ? QStringLiteral("Gewinn") : QStringLiteral("Verlust");
    // Counted as the computer's decided scores are, from the position: the
    // side to move plays the half-moves 1, 3, 5, ...
    const int wert = Gewinnwert(halbzuege);
    return Ergebnistext(punkte > 0 ? wert : -wert, kurz);
}

namespace {
// A sooner win, a later loss is better.
int Rang(int punkte, int halbzuege) { return punkte > 0 ? 1000 - halbzuege : punkte < 0 ? -1000 + halbzuege : 0; }
int Vorzeichen(int punkte) { return (punkte > 0) - (punkte < 0); }
}  // namespace

TLoesungsliste::TLoesungsliste(QWidget* parent)
    : TSpaltenliste(parent, QStringLiteral("Perfektes Spiel"), 1), ticker_(new QTimer(this)) {
    setObjectName(QStringLiteral("PerfektesSpiel"));
    StellungName = new QLabel(QStringLiteral("Stellung:"), this);
    // StellungName with StellungWert, and Hinweis, lie over each other in the same row. Beginnen,
    // ZuGross and Leeren therefore have to show one and hide the other.
    StellungName->setGeometry(0, Vorne(0), Beschriftungsbreite, zeile_);
    StellungWert = new QLabel(this);
    StellungWert->setGeometry(Beschriftungsbreite, Vorne(0), Inhaltsbreite - Beschriftungsbreite, zeile_);
    Hinweis = new QLabel(QStringLiteral("Das Brett ist zu groß zum Lösen."), this);
    Hinweis->setGeometry(0, Vorne(0), Inhaltsbreite, zeile_);
    ticker_->setInterval(250);
    connect(ticker_, &QTimer::timeout, this, &TLoesungsliste::Uhr);
    Leeren();
}

// Resets the progress but not punkte_ and halbzuege_: these are read only for a weak or exact
// column, and Ergebnis writes them before it sets that state.
void TLoesungsliste::Beginnen(const Loesungsauftrag& a) {
    leer_ = false;
    Anordnen(a.Spalten);
    Hinweis->hide();
    StellungName->show();
    StellungWert->show();
    StellungWert->setText(QStringLiteral("…"));
    Stand->setText(QStringLiteral("für %1, rechnet …").arg(Seitenname(a.AmZug)));
    seite_ = a.AmZug;
    // Cleared before the loop, or Zeigen would add the earlier job's time to a column.
    inArbeit_ = 0;
    ticker_->stop();
    for (int c = 1; c <= a.Spalten; ++c) {
        stand_[c] = a.Brett[c][a.Zeilen] != Leer ? Fortschritt::Voll : Fortschritt::Offen;
        Zeigen(c);
    }
}

// Only an exact entry depends on the narrow layout; the weak one passes -1 and so gets the bare
// word with "…" for the pending moves.
QString TLoesungsliste::Eintrag(int c) const {
    switch (stand_[c]) {
    case Fortschritt::Voll: return QStringLiteral("voll");
    case Fortschritt::Offen: return QStringLiteral("…");
    case Fortschritt::Schwach: return Loesungstext(punkte_[c], -1) + QStringLiteral(" …");
    case Fortschritt::Genau: break;
    }
    return Loesungstext(punkte_[c], halbzuege_[c], Schmal());
}

QString MitZeit(const QString& eintrag, qint64 ms, bool kurz) {
    static const QLocale deutsch(QLocale::German, QLocale::Germany);
    if (!kurz) return eintrag + QStringLiteral(" ") + deutsch.toString(ms / 1000.0, 'f', 1) + QStringLiteral(" s");
    // Whole units, rounded down: 59999 ms give "59 s", 725000 ms give 725 s and so "12 min".
    const qint64 s = ms / 1000;
    const QString zeit = s < 60     ? QStringLiteral("%1 s").arg(s)
                         : s < 3600 ? QStringLiteral("%1 min").arg(s / 60)
                                    : QStringLiteral("%1 h").arg(s / 3600);
    return eintrag + QStringLiteral(" ") + zeit;
}

void TLoesungsliste::Zeigen(int c) {
    // A best column got its final text through AlsBeste and is not overwritten here.
    if (Beste[c]) return;
    // The time only once it says something.
    const bool zeit = c == inArbeit_ && seit_.elapsed() >= 250;
    Werte[c]->setText(zeit ? MitZeit(Eintrag(c), seit_.elapsed(), Schmal()) : Eintrag(c));
}

void TLoesungsliste::Begonnen(int spalte) {
    if (spalte < 1 || spalte > spalten_ || leer_) return;
    const int vorher = inArbeit_;
    // Set before the previous column is redrawn, so that Zeigen no longer adds a time to it. The
    // clock starts anew at each beginning, so weak and exact solve are timed separately.
    inArbeit_ = spalte;
    seit_.start();
    if (vorher != 0 && vorher != spalte) Zeigen(vorher);
    if (!ticker_->isActive()) ticker_->start();
}

void TLoesungsliste::Ergebnis(int spalte, int punkte, int halbzuege) {
    if (spalte < 1 || spalte > spalten_ || leer_) return;
    punkte_[spalte] = punkte;
    halbzuege_[spalte] = halbzuege;
    // A draw is proved by the weak solve already.
    stand_[spalte] = halbzuege >= 0 ? Fortschritt::Genau : Fortschritt::Schwach;
    // A result for another column leaves the clock of the one in work running.
    if (spalte == inArbeit_) {
        inArbeit_ = 0;
        ticker_->stop();
    }
    Zeigen(spalte);
    Auswerten();
}

// The position's result is its best column's.
void TLoesungsliste::Auswerten() {
    // -2 lies below a loss (-1), so it still stands when no column has a result, as when all are
    // full.
    int art = -2;        // the best weak result so far
    bool offen = false;  // a column not even weakly solved
    for (int c = 1; c <= spalten_; ++c) {
        if (stand_[c] == Fortschritt::Offen) offen = true;
        if (stand_[c] == Fortschritt::Schwach || stand_[c] == Fortschritt::Genau)
            art = std::max(art, Vorzeichen(punkte_[c]));
    }
    // Won once a column is won; drawn or lost once no column can be better.
    if (art == -2 || (offen && art < 1)) return;
    // Exact once every column of that kind is, and none still open could
    // be a sooner win.
    bool genau = !offen;
    // Below every Rang, so the first exact column replaces it. Rang orders by kind, then by
    // length: wins in 5 and 7 half-moves give 995 and 993, losses in 4 and 10 give -996 and -990.
    int best = -2000, halbzuege = -1;
    for (int c = 1; c <= spalten_; ++c) {
        // A weak column of a worse kind does not matter: with a win proved, a column known only as
        // lost cannot be the best.
        if (stand_[c] == Fortschritt::Schwach && Vorzeichen(punkte_[c]) == art) genau = false;
        if (stand_[c] == Fortschritt::Genau && Rang(punkte_[c], halbzuege_[c]) > best) {
            best = Rang(punkte_[c], halbzuege_[c]);
            halbzuege = halbzuege_[c];
        }
    }
    if (!genau) {
        StellungWert->setText(Loesungstext(art, -1) + QStringLiteral(" …"));
        return;
    }
    StellungWert->setText(Loesungstext(art, halbzuege));
    // Needs a pass of its own, as best is final only now. Columns of equal rank are all marked.
    for (int c = 1; c <= spalten_; ++c)
        if (stand_[c] == Fortschritt::Genau && Rang(punkte_[c], halbzuege_[c]) == best && !Beste[c])
            AlsBeste(c, Eintrag(c));
}

// The signal names no side, hence seite_ kept from Beginnen.
void TLoesungsliste::Fertig() {
    inArbeit_ = 0;
    ticker_->stop();
    Stand->setText(QStringLiteral("für %1").arg(Seitenname(seite_)));
}

void TLoesungsliste::ZuGross() {
    Leeren();
    // Leeren has set this; taken back so that the next Leeren does not return early but hides the
    // notice and shows the position's row again.
    leer_ = false;
    for (int c = 1; c <= MaxSpalten; ++c) {
        Nummer[c]->hide();
        Werte[c]->hide();
    }
    StellungName->hide();
    StellungWert->hide();
    Hinweis->show();
}

void TLoesungsliste::Leeren() {
    // Called at every analysis update of a computer move: cheap when empty.
    if (leer_) return;
    leer_ = true;
    inArbeit_ = 0;
    ticker_->stop();
    Anordnen(spalten_ == 0 ? 7 : spalten_);
    stand_.fill(Fortschritt::Voll);
    Hinweis->hide();
    StellungName->show();
    StellungWert->show();
    StellungWert->clear();
    Stand->setText(QStringLiteral("–"));
}

void TLoesungsliste::Uhr() {
    // Without a column in work the timer switches itself off.
    if (inArbeit_ == 0) return ticker_->stop();
    Zeigen(inArbeit_);
}

}  // namespace zorvan
