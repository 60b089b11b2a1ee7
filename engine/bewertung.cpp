// The static evaluation as a plain scan of the board: the reference that
// the bitboard evaluation must match value for value.
#include "bewertung.h"
#include "engine.h"

namespace zorvan {

Ganzzahl Engine::Stellungsbewertung() {
    const int S = Spalten;
    const int Z = Zeilen;
    const Zelle amZug = AmZug;
    std::int32_t Summe = 0;  // seen from Rot

    Drohungen DrohungenRot, DrohungenGelb;
    for (int c = 1; c <= S; ++c)
        for (int r = 1; r <= Z + 1; ++r) DrohungenRot[c][r] = DrohungenGelb[c][r] = false;

    auto term = [&](Zelle x, int v) { Summe += x == Rot ? v : -v; };
    auto gewinn = [&](Zelle x) {
        const Ganzzahl w = Gewinnwert(Halbzug);
        return static_cast<Ganzzahl>(x == amZug ? w : -w);
    };
    // Threat cell (c, r) of colour x that the side to move can play at
    // once: everything summed so far is replaced by the near-win value.
    auto jetzt = [&](Zelle x, int c, int r) {
        if (Hoehe[c] == r - 1 && x == amZug) Summe = amZug == Rot ? Drohwert : -Drohwert;
    };
    // Threat cell (c, r) above an empty cell: recorded for the parity term.
    auto spaeter = [&](Zelle x, int c, int r) {
        if (Brett[c][r - 1] == Leer) (x == Rot ? DrohungenRot : DrohungenGelb)[c][r] = true;
    };
    // The pair (c, r), (c + dc, r + dr): x is its colour when both hold the
    // same stone, Leer otherwise.
    auto paarFarbe = [&](int c, int r, int dc, int dr) {
        const Zelle a = Brett[c][r];
        return a != Leer && a == Brett[c + dc][r + dr] ? a : Leer;
    };

    // Phase 1: vertical threes at the top of a column with room above.
    for (int c = 1; c <= S; ++c) {
        if (Hoehe[c] < 3) continue;
        int folge = 0;
        for (int r = 1; r <= Hoehe[c] - 1; ++r) {
            const Zelle x = paarFarbe(c, r, 0, 1);
            if (x == Leer) {
                folge = 0;
                continue;
            }
            ++folge;
            if (folge == 2 && r <= Z - 2 && Brett[c][r + 2] == Leer && x == amZug)
                Summe = amZug == Rot ? Drohwert : -Drohwert;
            if (folge == 3) return gewinn(x);
        }
    }

    // Phase 2: rows from the bottom; column values and horizontal threats.
    for (int j = 1; j <= Z; ++j) {
        int folge = 0;
        for (int i = 1; i <= S - 1; ++i) {
            if (Brett[i][j] != Leer) term(Brett[i][j], Spaltenwert[i]);
            const Zelle x = paarFarbe(i, j, 1, 0);
            if (x == Leer) {
                folge = 0;
                continue;
            }
            ++folge;
            if (folge == 1) {
                if (i >= 3 && Brett[i - 2][j] == x) {
                    jetzt(x, i - 1, j);
                    if (j >= 2) spaeter(x, i - 1, j);
                }
                if (i <= S - 3 && Brett[i + 3][j] == x) {
                    jetzt(x, i + 2, j);
                    if (j >= 2) spaeter(x, i + 2, j);
                }
            } else if (folge == 2) {
                if (i >= 3) {
                    jetzt(x, i - 2, j);
                    if (j >= 2) spaeter(x, i - 2, j);
                }
                if (i <= S - 2) {
                    jetzt(x, i + 2, j);
                    if (j >= 2) spaeter(x, i + 2, j);
                }
            } else {
                return gewinn(x);
            }
        }
    }

    const int diagonalen = S + Z - 7;

    // Phase 3: diagonals falling to the right.
    for (int k = 0, c0 = 1, r0 = 4; k < diagonalen; ++k) {
        int folge = 0;
        for (int i = c0, j = r0; j >= 2 && i <= S - 1; ++i, --j) {
            const Zelle x = paarFarbe(i, j, 1, -1);
            if (x == Leer) {
                folge = 0;
                continue;
            }
            ++folge;
            if (folge == 1) {
                const bool rechts = i <= S - 3 && j >= 4 && Brett[i + 3][j - 3] == x;
                const bool links = i >= 3 && j <= Z - 2 && Brett[i - 2][j + 2] == x;
                if (rechts) jetzt(x, i + 2, j - 2);
                if (links) jetzt(x, i - 1, j + 1);
                term(x, gewicht::Paar);
                if (rechts) spaeter(x, i + 2, j - 2);
                if (links) spaeter(x, i - 1, j + 1);
            } else if (folge == 2) {
                term(x, gewicht::DreierPaar);
                if (i >= 3 && j <= Z - 2) jetzt(x, i - 2, j + 2);
                if (i <= S - 2 && j >= 3) jetzt(x, i + 2, j - 2);
                if (i >= 3 && j <= Z - 2) spaeter(x, i - 2, j + 2);
                if (i <= S - 2 && j >= 4) spaeter(x, i + 2, j - 2);
            } else {
                return gewinn(x);
            }
        }
        if (r0 < Z)
            ++r0;
        else
            ++c0;
    }

    // Phase 4: diagonals falling to the left.
    for (int k = 0, c0 = S, r0 = 4; k < diagonalen; ++k) {
        int folge = 0;
        for (int i = c0, j = r0; j >= 2 && i >= 2; --i, --j) {
            const Zelle x = paarFarbe(i, j, -1, -1);
            if (x == Leer) {
                folge = 0;
                continue;
            }
            ++folge;
            if (folge == 1) {
                const bool abwaerts = i >= 4 && j >= 4 && Brett[i - 3][j - 3] == x;
                const bool aufwaerts = i <= S - 2 && j <= Z - 2 && Brett[i + 2][j + 2] == x;
                if (abwaerts) jetzt(x, i - 2, j - 2);
                if (aufwaerts) jetzt(x, i + 1, j + 1);
                term(x, gewicht::Paar);
                if (abwaerts) spaeter(x, i - 2, j - 2);
                if (aufwaerts) spaeter(x, i + 1, j + 1);
            } else if (folge == 2) {
                term(x, gewicht::DreierPaar);
                if (i <= S - 2 && j <= Z - 2) jetzt(x, i + 2, j + 2);
                if (i >= 3 && j >= 3) jetzt(x, i - 2, j - 2);
                if (i <= S - 2 && j <= Z - 2) spaeter(x, i + 2, j + 2);
                if (i >= 3 && j >= 4) spaeter(x, i - 2, j - 2);
            } else {
                return gewinn(x);
            }
        }
        if (r0 < Z)
            ++r0;
        else
            --c0;
    }

    // Phase 5: threats that cannot be played yet.
    Summe += BewerteParitaet(DrohungenRot, DrohungenGelb);

    // Phase 6: clamp, then the side to move's point of view.
    return static_cast<Ganzzahl>(Begrenzt(Summe, amZug == Rot));
}

Ganzzahl Engine::BewerteParitaet(const Drohungen& rot, const Drohungen& gelb) const {
    const int Z = Zeilen;
    // The favoured side F and the favoured rows.
    const Bevorzugung b = ParitaetsBevorzugung(Spalten, Zeilen, ObenVerliert);
    const Zelle F = b.seite;
    const bool ungeradeBevorzugt = b.ungeradeZeilen;
    const Zelle O = Gegner(F);
    const Drohungen& mapF = F == Rot ? rot : gelb;
    const Drohungen& mapO = F == Rot ? gelb : rot;

    Ganzzahl ergebnis = 0;
    auto term = [&](Zelle x, int v) { ergebnis = static_cast<Ganzzahl>(ergebnis + (x == Rot ? v : -v)); };
    Ganzzahl Hauptdrohungen = 0, Gegendrohungen = 0, Nebendrohungen = 0;
    std::uint8_t Doppeldrohungen = 0;

    for (int c = 1; c <= Spalten; ++c) {
        for (int k = 2; k <= Z; ++k) {
            const bool bevorzugt = (k % 2 != 0) == ungeradeBevorzugt;
            bool gezaehlt = false;
            if (mapF[c][k] && bevorzugt) {
                ++Hauptdrohungen;
                term(F, gewicht::Drohung);
                if (mapF[c][k - 1] || mapF[c][k + 1]) term(F, gewicht::Nachbar);
                gezaehlt = true;
            }
            if (mapO[c][k] && bevorzugt) {
                ++Gegendrohungen;
                term(O, gewicht::Drohung);
                if (mapF[c][k]) ++Doppeldrohungen;
                if (mapO[c][k - 1] || mapO[c][k + 1]) term(O, gewicht::Nachbar);
                gezaehlt = true;
            }
            if (mapO[c][k] && !bevorzugt) {
                ++Nebendrohungen;
                term(O, gewicht::Neben);
                gezaehlt = true;
            }
            if (gezaehlt) break;
        }
    }

    term(F, ParitaetsAusgang(Hauptdrohungen, Gegendrohungen, Doppeldrohungen, Nebendrohungen));
    return ergebnis;
}

}  // namespace zorvan
