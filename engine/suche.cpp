// The computer opponent: negamax alpha-beta with principal-variation and
// killer ordering, and the iterative-deepening root driver.
#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdlib>

#include "engine.h"

namespace zorvan {

namespace {

// Ordering bonuses: the move of the previous principal variation at this
// ply, then the first and the second killer. Each is larger than any column
// value (0..3).
constexpr int BonusHVar = 20;
constexpr int BonusKiller1 = 15;
constexpr int BonusKiller2 = 10;

// Half the width of the aspiration window around the previous iteration's
// score.
constexpr int Aspiration = 5;

}  // namespace

void Engine::GeneriereZuege() {
    const int h = Halbzug;
    int k = ListenAnfang[h];
    for (int c = 1; c <= Spalten; ++c) {
        if (Hoehe[c] >= Zeilen) continue;
        int bonus = 0;
        if (c == Hauptvariante[0][h])
            bonus = BonusHVar;
        else if (c == Killer[h][0])
            bonus = BonusKiller1;
        else if (c == Killer[h][1])
            bonus = BonusKiller2;
        Zugliste[k] = {static_cast<std::uint8_t>(c), static_cast<Ganzzahl>(Spaltenwert[c] + bonus)};
        ++k;
    }
    ListenAnfang[h + 1] = static_cast<Ganzzahl>(k);
}

int Engine::NaechstbesterZug() {
    const int h = Halbzug;
    Ganzzahl best = Genommen;
    int wahl = -1;
    // Strictly greater: among equal scores the lowest index wins.
    for (int i = ListenAnfang[h]; i < ListenAnfang[h + 1]; ++i) {
        if (Zugliste[i].Wert > best) {
            best = Zugliste[i].Wert;
            wahl = i;
        }
    }
    if (wahl >= 0) Zugliste[wahl].Wert = Genommen;
    return wahl;
}

void Engine::KopiereHVar(int index) { KopiereHVarSpalte(Zugliste[index].Spalte); }

void Engine::KopiereHVarSpalte(int spalte) {
    const int h = Halbzug;
    Hauptvariante[h][h] = static_cast<Ganzzahl>(spalte);
    // The child's row ends with a 0 inside the table (the last position
    // stays 0).
    for (int j = 1; h + j < Halbzuege; ++j) {
        Hauptvariante[h][h + j] = Hauptvariante[h + 1][h + j];
        if (Hauptvariante[h][h + j] == 0) break;
    }
}

Ganzzahl Engine::AlphaBeta(Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth) {
    Abgleichen();
    SucheBeginnen(Halbzug, /*wurzel=*/false);
    const Ganzzahl v = Unterbaum(alpha, beta, depth);
    NachrichtenNachholen();
    assert(SpiegelStimmt());
    return v;
}

Ganzzahl Engine::AlphaBetaEinfach(Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth) {
    const int h = Halbzug;
    // A stone in the top row can only come from the move that led here: it
    // loses for its player unless it completed a line.
    if (ObenVerliert && ObenBelegt())
        return static_cast<Ganzzahl>(PruefeReihen(false) ? -Gewinnwert(h) : Gewinnwert(h));

    ++Knoten;
    Hauptvariante[h][h] = 0;
    const Ganzzahl e = Stellungsbewertung();
    NachrichtenJetzt();
    if (std::abs(e) >= Gewinnwert(h) || depth == 0 || h >= TiefsterHalbzug || Abbruch) return e;

    GeneriereZuege();
    int m = NaechstbesterZug();
    Ganzzahl best = m >= 0 ? -Unendlich : 0;  // no move left: a full board, a draw
    bool schnitt = false;
    while (m >= 0) {
        ZugAusfuehren(m);
        const Ganzzahl v = Kind<&Engine::AlphaBetaEinfach>(alpha, beta, depth - 1);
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
    if (schnitt) KillerMerken(Zugliste[m].Spalte, h);
    return best;
}

namespace {
double JetztInTagen() {
    using Tage = std::chrono::duration<double, std::ratio<86400>>;
    return std::chrono::duration_cast<Tage>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

// The root search: the root moves are generated once and shuffled, then
// searched by iterative deepening from depth 1 to Stufe. From depth 2 on
// the first root move (the previous iteration's best) is searched in an
// aspiration window of +-Aspiration around the previous score and searched
// again with the window opened on the failing side when its score falls
// outside; every other root move is first searched with a one-point window
// above the best score so far, and only one that passes is searched again
// with the upper bound open. A move that turns out better is moved to the
// front of the root list, so the list's order is the next iteration's
// search order and its front is the move played, also when "stop" ends the
// search early.
void Engine::ComputerZug() {
    // Whoever wrote the board last, the search starts from a true mirror.
    Abgleichen();
    Rechnet = true;
    BrettKopie = Brett;
    Abbruch = false;
    fenster_->Sperren();
    Halbzug = 0;
    const double start = JetztInTagen();
    fenster_->Sanduhr(true);
    SucheBeginnen(1, /*wurzel=*/true);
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
    auto wurzel = [&](int j, Ganzzahl a, Ganzzahl b) {
        ZugAusfuehren(j);
        const Ganzzahl v = Kind<&Engine::Unterbaum>(a, b, Iteration - 1);
        NachrichtenNachholen();
        ZugZuruecknehmen(j);
        return v;
    };
    // A new search window for the analysis record; the first one starts
    // the computer move.
    bool erstes = true;
    auto suchfenster = [&](Ganzzahl a, Ganzzahl b, char marke) {
        AnalyseAlpha = a;
        AnalyseBeta = b;
        AnalyseMarke = marke;
        Anzeigen(erstes ? Suchphase::Beginn : Suchphase::Laeuft);
        erstes = false;
    };

    Ganzzahl alpha = -Unendlich, beta = Unendlich;
    for (int i = 1;; ++i) {
        Iteration = static_cast<Ganzzahl>(i);
        if (i == 1) {
            alpha = -Unendlich;
            beta = Unendlich;
        } else {
            AnalyseWert = alpha;
            AnalyseTiefe = static_cast<Ganzzahl>(i);
            beta = static_cast<Ganzzahl>(alpha + Aspiration);
            alpha = static_cast<Ganzzahl>(alpha - Aspiration);
        }
        suchfenster(alpha, beta, '\0');

        bool gestoppt = false;
        for (int j = 0; j < n; ++j) {
            NachrichtenJetzt(1);
            if (Abbruch) {
                gestoppt = true;
                break;
            }
            Hauptvariante[0][0] = 0;
            Ganzzahl v = wurzel(j, alpha, beta);
            if (j == 0) {
                // A score equal to alpha is inside the window.
                if (v < alpha) {
                    alpha = -Unendlich;
                    beta = v;
                    suchfenster(alpha, beta, '?');
                    v = wurzel(0, -Unendlich, v);
                } else if (v >= beta) {
                    alpha = v;
                    beta = Unendlich;
                    suchfenster(alpha, beta, '!');
                    v = wurzel(0, v, Unendlich);
                }
                alpha = v;
                beta = static_cast<Ganzzahl>(v + 1);
                KopiereHVar(0);
            } else if (v > alpha) {
                const Ganzzahl alt = alpha;
                alpha = v;
                beta = Unendlich;
                const Ganzzahl w = wurzel(j, v, Unendlich);
                if (w > alt) {
                    alpha = w;
                    beta = static_cast<Ganzzahl>(w + 1);
                    KopiereHVar(j);
                    std::rotate(Zugliste.begin(), Zugliste.begin() + j, Zugliste.begin() + j + 1);
                }
            }
        }
        // A score beyond Drohwert is a line the search found: deeper
        // iterations cannot change it.
        if (gestoppt || i + 1 > Stufe || Entschieden(alpha)) break;
    }
    cache_.Beenden();
    assert(SpiegelStimmt());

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
    Anzeigen(Suchphase::Ende);
    fenster_->Entsperren();
    Rechnet = false;
}

int Engine::HVarZeigen(std::array<std::uint8_t, Halbzuege>& spalten) const {
    // Column heights of the position the computer move started from.
    std::array<int, MaxSpalten + 1> hoehe{};
    for (int c = 1; c <= Spalten; ++c)
        while (hoehe[c] < Zeilen && BrettKopie[c][hoehe[c] + 1] != Leer) ++hoehe[c];

    int n = 0;
    for (int k = 0; k < Halbzuege; ++k) {
        const int c = k == 0 ? Zugliste[0].Spalte : Hauptvariante[0][k];
        if (c < 1 || c > Spalten || hoehe[c] >= Zeilen) break;
        spalten[n++] = static_cast<std::uint8_t>(c);
        // A line or a full board ends the search's own principal
        // variation; only a stone in the top row under the top-row rule
        // leaves more behind it.
        if (++hoehe[c] == Zeilen && ObenVerliert) break;
    }
    return n;
}

Analysestand Engine::Analyse(Suchphase phase) const {
    Analysestand s;
    s.Phase = phase;
    s.AmZug = AmZug;
    s.Stufe = Stufe;
    s.Tiefe = Iteration;
    s.Alpha = AnalyseAlpha;
    s.Beta = AnalyseBeta;
    s.Marke = AnalyseMarke;
    s.Wert = AnalyseWert;
    s.Knoten = Knoten;
    s.Rechenzeit = Rechenzeit;
    s.HVarLaenge = static_cast<std::uint8_t>(HVarZeigen(s.Hauptvariante));
    s.PartieLaenge = PartieLaenge;
    return s;
}

}  // namespace zorvan
