#include "loesungen.h"

#include <array>

#include "zugwerte.h"

namespace zorvan {

Loesungsauftrag Loesungsauftrag::Von(const Zugwertauftrag& z) {
    Loesungsauftrag a;
    a.Spalten = z.Spalten;
    a.Zeilen = z.Zeilen;
    a.ObenVerliert = z.ObenVerliert;
    a.Brett = z.Brett;
    a.AmZug = z.AmZug;
    return a;
}

loeser::Stellung Loesungsauftrag::AlsStellung() const {
    loeser::Stellung s;
    s.spalten = Spalten;
    s.zeilen = Zeilen;
    s.obenVerliert = ObenVerliert;
    for (int c = 1; c <= Spalten; ++c)
        for (int r = 1; r <= Zeilen && Brett[c][r] != Leer; ++r) {
            s.hoehe[c - 1] = static_cast<std::uint8_t>(r);
            if (Brett[c][r] == Rot) s.rot[c - 1] = static_cast<std::uint16_t>(s.rot[c - 1] | (1u << (r - 1)));
        }
    return s;
}

Loesungsrechner::Loesungsrechner(QObject* parent, std::size_t tabellenBytes, const loeser::Buch* buch)
    : QObject(parent),
      tabellenBytes_(tabellenBytes),
      buch_(buch),
      // Woken as the move values are (zugwerte.cpp).
      faden_([this] { emit Eingegangen(QPrivateSignal()); },
             [this](const Loesungsauftrag& a, const Faden::Melder& melden) { Rechnen(a, melden); }) {
    connect(this, &Loesungsrechner::Eingegangen, this, &Loesungsrechner::Abholen, Qt::QueuedConnection);
}

Loesungsrechner::~Loesungsrechner() = default;

void Loesungsrechner::Rechne(const Loesungsauftrag& auftrag) {
    if (faden_.Neu(auftrag)) vollstaendig_ = false;
}

void Loesungsrechner::Abholen() {
    Faden::Eingang meldungen;
    const std::size_t anzahl = faden_.Abholen(meldungen);
    for (std::size_t k = 0; k < anzahl && faden_.Aktiv(); ++k) {
        const Meldung& m = meldungen[k];
        if (m.spalte == 0) {
            vollstaendig_ = true;
            emit Fertig();
        } else if (m.begonnen) {
            emit Begonnen(m.spalte);
        } else {
            emit Ergebnis(m.spalte, m.punkte, m.halbzuege);
        }
    }
}

void Loesungsrechner::Rechnen(const Loesungsauftrag& a, const Faden::Melder& melden) {
    if (!loeser_) {
        // All cores but one, for the window and the game, as the move values
        // take them; the threads share the one table.
        loeser_ = std::make_unique<loeser::Loeser>(tabellenBytes_, Zugwertrechner::Standardhelfer());
        loeser_->Abbruch(&faden_.Stopp());
        loeser_->BuchNutzen(buch_);
    }
    // The table is kept from one position to the next: its entries are
    // bounds of whole positions, true in any game, and the next position is
    // usually two stones further down the same line.
    const loeser::Stellung s = a.AlsStellung();
    std::array<int, MaxSpalten + 1> art{};  // the weak result, 2: full
    for (int c = 1; c <= a.Spalten; ++c) {
        if (s.hoehe[c - 1] >= s.zeilen) {
            art[c] = 2;
            continue;
        }
        melden({c, true});
        const loeser::Loesung l = loeser_->Zugwert(s, c - 1, true);
        if (!l.exakt) return;  // stopped
        art[c] = l.punkte;
        // A draw is exact already.
        melden({c, false, l.punkte, l.punkte == 0 ? s.spalten * s.zeilen - s.Steine() : -1});
    }
    // The won columns first: with them the position's result and its best
    // columns are known, whatever the lost ones take.
    for (const int gesucht : {1, -1})
        for (int c = 1; c <= a.Spalten; ++c) {
            if (art[c] != gesucht) continue;
            melden({c, true});
            const loeser::Loesung l = loeser_->Zugwert(s, c - 1, false);
            if (!l.exakt) return;
            melden({c, false, l.punkte, l.halbzuege});
        }
    melden({});
}

}  // namespace zorvan
