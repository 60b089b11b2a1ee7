// The computer opponent: negamax alpha-beta with principal-variation and
// killer ordering, and the iterative-deepening root driver.
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine.h"

namespace zorvan {

void Engine::GeneriereZuege() {
    const int h = Halbzug;
    int k = ListenAnfang[h];
    for (int c = 1; c <= Spalten; ++c) {
        if (Hoehe[c] >= Zeilen) continue;
        int bonus = 0;
        if (c == Hauptvariante[0][h])
            bonus = 20;
        else if (c == Killer[h][0])
            bonus = 15;
        else if (c == Killer[h][1])
            bonus = 10;
        Zugliste[k] = {static_cast<std::uint8_t>(c), static_cast<Ganzzahl>(Spaltenwert[c] + bonus)};
        ++k;
    }
    ListenAnfang[h + 1] = static_cast<Ganzzahl>(k);
}

int Engine::NaechstbesterZug() {
    const int h = Halbzug;
    Ganzzahl best = -32000;
    int wahl = -1;
    // Strictly greater: among equal scores the lowest index wins.
    for (int i = ListenAnfang[h]; i < ListenAnfang[h + 1]; ++i) {
        if (Zugliste[i].Wert > best) {
            best = Zugliste[i].Wert;
            wahl = i;
        }
    }
    if (wahl >= 0) Zugliste[wahl].Wert = -32000;
    return wahl;
}

void Engine::KopiereHVar(int index) { KopiereLinie(Zugliste[index].Spalte); }

void Engine::KopiereLinie(int spalte) {
    const int h = Halbzug;
    Hauptvariante[h][h] = static_cast<Ganzzahl>(spalte);
    // The child's row ends with a 0 inside the table (position 99 stays 0).
    for (int j = 1; h + j < 100; ++j) {
        Hauptvariante[h][h + j] = Hauptvariante[h + 1][h + j];
        if (Hauptvariante[h][h + j] == 0) break;
    }
}

Ganzzahl Engine::AlphaBeta(Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth) {
    if (Schnell) return AlphaBetaSchnell(alpha, beta, depth);

    const int h = Halbzug;
    // A stone in the top row can only come from the move that led here: it
    // loses for its player unless it completed a line.
    if (ObenVerliert && ObenBelegt()) return static_cast<Ganzzahl>(PruefeReihen(false) ? h - 32000 : 32000 - h);

    ++Knoten;
    Hauptvariante[h][h] = 0;
    const Ganzzahl e = Stellungsbewertung();
    fenster_->NachrichtenVerarbeiten();
    if (std::abs(e) >= 32000 - h || depth == 0 || h >= 99 || Abbruch) return e;

    GeneriereZuege();
    int m = NaechstbesterZug();
    Ganzzahl best = m >= 0 ? -32000 : 0;  // no move left: a full board, a draw
    bool schnitt = false;
    while (m >= 0) {
        ZugAusfuehren(m);
        const auto v = static_cast<Ganzzahl>(
            -AlphaBeta(static_cast<Ganzzahl>(-beta), static_cast<Ganzzahl>(-alpha), static_cast<Ganzzahl>(depth - 1)));
        ZugZuruecknehmen(m);
        if (v > best) {
            best = v;
            if (v >= beta) {
                KopiereHVar(m);
                schnitt = true;
                break;
            }
            if (v > alpha) {
                KopiereHVar(m);
                alpha = v;
            }
        }
        m = NaechstbesterZug();
    }
    if (schnitt) {
        Killer[h][1] = Killer[h][0];
        Killer[h][0] = Zugliste[m].Spalte;
    }
    return best;
}

// The same search as AlphaBeta, node for node. Three things make it faster:
// the bitboard evaluation, the top-row rule on the bitboards, and the move
// order taken straight from what the ordering scores imply instead of
// generating and scanning the list. The bonuses (20 line move, 15 first
// killer, 10 second killer) are larger than any column value (0..3), so the
// order is: line move, first killer, second killer, then the rest by column
// value, the lower column first. The ply's entries of Zugliste are not
// written; nothing reads them below the root.
Ganzzahl Engine::AlphaBetaSchnell(Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth) {
    const int h = Halbzug;
    if (ObenVerliert && bits_.ObenBelegt()) return static_cast<Ganzzahl>(bits_.HatVierer() ? h - 32000 : 32000 - h);

    ++Knoten;
    Hauptvariante[h][h] = 0;
    const Ganzzahl e = StellungsbewertungSchnell();
    fenster_->NachrichtenVerarbeiten();
    if (std::abs(e) >= 32000 - h || depth == 0 || h >= 99 || Abbruch) return e;

    const int linie = Hauptvariante[0][h];
    const int killer1 = Killer[h][0];
    const int killer2 = Killer[h][1];
    auto frei = [&](int c) { return c >= 1 && c <= Spalten && Hoehe[c] < Zeilen; };
    // Bonus columns first (each once), then the others by value; columns
    // are picked one at a time, so a cut-off skips the rest.
    int vorn[3];
    int vornAnzahl = 0;
    if (frei(linie)) vorn[vornAnzahl++] = linie;
    if (killer1 != linie && frei(killer1)) vorn[vornAnzahl++] = killer1;
    if (killer2 != linie && killer2 != killer1 && frei(killer2)) vorn[vornAnzahl++] = killer2;
    int vornPos = 0, wertPos = 0;
    auto naechste = [&]() {
        if (vornPos < vornAnzahl) return vorn[vornPos++];
        while (wertPos < Spalten) {
            const int c = wertfolge_[wertPos++];
            if (Hoehe[c] < Zeilen && c != linie && c != killer1 && c != killer2) return c;
        }
        return 0;
    };

    int c = naechste();
    Ganzzahl best = c ? -32000 : 0;  // no move left: a full board, a draw
    while (c) {
        Setze(c);
        const auto v = static_cast<Ganzzahl>(-AlphaBetaSchnell(
            static_cast<Ganzzahl>(-beta), static_cast<Ganzzahl>(-alpha), static_cast<Ganzzahl>(depth - 1)));
        Nimm(c);
        if (v > best) {
            best = v;
            if (v >= beta) {
                KopiereLinie(c);
                Killer[h][1] = Killer[h][0];
                Killer[h][0] = static_cast<Ganzzahl>(c);
                break;
            }
            if (v > alpha) {
                KopiereLinie(c);
                alpha = v;
            }
        }
        c = naechste();
    }
    return best;
}

namespace {
double JetztInTagen() {
    using Tage = std::chrono::duration<double, std::ratio<86400>>;
    return std::chrono::duration_cast<Tage>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

void Engine::ComputerZug() {
    Rechnet = true;
    BrettKopie = Brett;
    Abbruch = false;
    fenster_->Sperren();
    Halbzug = 0;
    const double start = JetztInTagen();
    fenster_->Sanduhr(true);
    Knoten = 0;
    GeneriereZuege();
    const int n = ListenAnfang[1];

    if (Mischen) {
        std::uniform_int_distribution<int> index(0, n - 1);
        for (int k = 0; k < 20; ++k) {
            const int a = index(zufall_);
            const int b = index(zufall_);
            std::swap(Zugliste[a], Zugliste[b]);
        }
    }

    // The root search of entry j in the window (a, b), as seen from the root.
    auto wurzel = [&](int j, int a, int b) {
        ZugAusfuehren(j);
        const auto v = static_cast<Ganzzahl>(
            -AlphaBeta(static_cast<Ganzzahl>(-b), static_cast<Ganzzahl>(-a), static_cast<Ganzzahl>(Iteration - 1)));
        ZugZuruecknehmen(j);
        return v;
    };
    auto fenster = [&](Ganzzahl a, Ganzzahl b, char marke) {
        AnalyseAlpha = a;
        AnalyseBeta = b;
        AnalyseMarke = marke;
        Anzeigen();
    };

    Ganzzahl alpha = -32000, beta = 32000;
    for (int i = 1;; ++i) {
        Iteration = static_cast<Ganzzahl>(i);
        if (i == 1) {
            alpha = -32000;
            beta = 32000;
        } else {
            AnalyseWert = alpha;
            AnalyseTiefe = static_cast<Ganzzahl>(i);
            beta = static_cast<Ganzzahl>(alpha + 5);
            alpha = static_cast<Ganzzahl>(alpha - 5);
        }
        fenster(alpha, beta, '\0');

        bool gestoppt = false;
        for (int j = 0; j < n; ++j) {
            fenster_->NachrichtenVerarbeiten();
            if (Abbruch) {
                gestoppt = true;
                break;
            }
            Hauptvariante[0][0] = 0;
            Ganzzahl v = wurzel(j, alpha, beta);
            if (j == 0) {
                // A score equal to alpha is inside the window.
                if (v < alpha) {
                    alpha = -32000;
                    beta = v;
                    fenster(alpha, beta, '?');
                    v = wurzel(0, -32000, v);
                } else if (v >= beta) {
                    alpha = v;
                    beta = 32000;
                    fenster(alpha, beta, '!');
                    v = wurzel(0, v, 32000);
                }
                alpha = v;
                beta = static_cast<Ganzzahl>(v + 1);
                KopiereHVar(0);
            } else if (v > alpha) {
                const Ganzzahl alt = alpha;
                alpha = v;
                beta = 32000;
                const Ganzzahl w = wurzel(j, v, 32000);
                if (w > alt) {
                    alpha = w;
                    beta = static_cast<Ganzzahl>(w + 1);
                    KopiereHVar(j);
                    std::rotate(Zugliste.begin(), Zugliste.begin() + j, Zugliste.begin() + j + 1);
                }
            }
        }
        if (gestoppt || i + 1 > Stufe || std::abs(alpha) > 30000) break;
    }

    Rechenzeit = JetztInTagen() - start;
    fenster_->Sanduhr(false);
    const int spalte = Zugliste[0].Spalte;
    ZugNotieren(spalte);
    ZugAusfuehren(0);
    fenster_->ClearMark(MarkSpalte, MarkZeile);
    MarkSpalte = static_cast<Ganzzahl>(spalte);
    MarkZeile = Hoehe[spalte];
    if (fenster_->TonAn()) fenster_->Piep();
    fenster_->SteinFallen(Gegner(AmZug), spalte);
    fenster_->MarkSquare(spalte, Hoehe[spalte]);
    AnalyseWert = alpha;
    PruefeSpielEnde();
    Anzeigen();
    fenster_->Entsperren();
    Rechnet = false;
}

}  // namespace zorvan
