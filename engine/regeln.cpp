// Position, moves, the new-game reset, the game-over test and line detection.
#include <cassert>
#include <chrono>

#include "bewertung.h"
#include "engine.h"

namespace zorvan {

namespace {
// One silent window shared by every engine that has no window of its own, so fenster_ is never
// null and the calls through it need no test.
StillesFenster stillesFenster;

std::uint32_t UhrSeed() {
    return static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
}
}  // namespace

Engine::Engine(Fenster* fenster) : fenster_(fenster ? fenster : &stillesFenster), zufall_(UhrSeed()) {}

// Passing null detaches the current window by putting the silent one back.
void Engine::SetzeOberflaeche(Fenster* f) { fenster_ = f ? f : &stillesFenster; }

// Resets for the board size already in Spalten and Zeilen, so whoever changes the size must do it
// before this call.
void Engine::NeuesSpiel() {
    for (auto& spalte : Brett) spalte.fill(Leer);
    Hoehe.fill(0);
    Zugliste.fill(ZugEintrag{});
    ListenAnfang.fill(0);
    for (auto& k : Killer) k.fill(0);
    for (auto& zeile : Hauptvariante) zeile.fill(0);
    bits_.Groesse(Spalten, Zeilen);

    fenster_->NeuZeichnen();
    fenster_->Brettausgabe(Brett);

    Abbruch = false;
    AnalyseWert = 0;
    AnalyseAlpha = -Unendlich;
    AnalyseBeta = Unendlich;
    AnalyseMarke = '\0';

    PartiePosition = 0;
    PartieLaenge = 0;
    // Only this game's possible length is cleared; entries beyond it are
    // never read.
    for (int k = 1; k <= Spalten * Zeilen; ++k) Partie[k] = 0;

    SpielEnde = false;
    AmZug = Rot;
    Anzeigen();

    for (int c = 1; c <= MaxSpalten; ++c) Spaltenwert[c] = SpaltenwertVon(c, Spalten);
    // Columns beyond Spalten keep 0, so they have no place in a set of open columns.
    platz_.fill(0);
    int n = 0;
    // Ranks the columns by falling value, equal ones from left to right. If seven columns had the
    // values 0 1 2 3 2 1 0, wertfolge_ would begin 4 3 5 2 6 1 7, with platz_[4] = 1, platz_[3] =
    // 2 and platz_[1] = 32. Bit n of a set of places thus stands for column wertfolge_[n], and the
    // lowest set bit is the best column.
    for (int wert = 3; wert >= 0; --wert)
        for (int c = 1; c <= Spalten; ++c)
            if (Spaltenwert[c] == wert) {
                platz_[c] = std::uint32_t{1} << n;
                wertfolge_[n++] = static_cast<std::uint8_t>(c);
            }
}

void Engine::NeuesSpiel(int spalten, int zeilen, bool obenVerliert) {
    assert(spalten >= MinSpalten && spalten <= MaxSpalten && zeilen >= MinZeilen && zeilen <= MaxZeilen);
    Spalten = static_cast<std::uint8_t>(spalten);
    Zeilen = static_cast<std::uint8_t>(zeilen);
    ObenVerliert = obenVerliert;
    NeuesSpiel();
}

// Sets up the given cells as the starting position, then plays s.zuege on top. The result counts
// only the moves played, so a result below the length of s.zuege means that the rest was refused.
int Engine::Aufstellen(const Stellung& s) {
    NeuesSpiel(s.spalten, s.zeilen, s.obenVerliert);
    for (int c = 1; c <= Spalten; ++c) {
        int hoehe = 0;
        for (int r = 1; r <= Zeilen; ++r) {
            Brett[c][r] = s.brett[c][r];
            // The height is the topmost occupied row, not the number of stones: stones in rows 1
            // and 3 give 3.
            if (Brett[c][r] != Leer) hoehe = r;
        }
        Hoehe[c] = static_cast<std::uint8_t>(hoehe);
    }
    // Has to follow the reset, which gives Rot the move.
    AmZug = s.amZug;
    Abgleichen();
    // Must come before the moves: ZuegeSpielen stops at SpielEnde, so a position that is already
    // decided accepts none.
    PruefeSpielEnde(/*blinken=*/false);
    return ZuegeSpielen(s.zuege);
}

int Engine::ZuegeSpielen(std::string_view zuege, bool blinken) {
    int n = 0;
    for (const char z : zuege) {
        const int c = SpalteVonZeichen(z);
        // The range test stands first because c indexes Hoehe. The first character that is no
        // playable move ends the loop, and everything after it is ignored.
        if (c < 1 || c > Spalten || SpielEnde || Hoehe[c] >= Zeilen) break;
        MenschZug(c, blinken);
        ++n;
    }
    return n;
}

void Engine::ZugNotieren(int spalte) {
    ++PartieLaenge;
    PartiePosition = PartieLaenge;
    Partie[PartieLaenge] = static_cast<std::uint8_t>(spalte);
}

bool Engine::ObenBelegt() const {
    for (int c = 1; c <= Spalten; ++c)
        if (Brett[c][Zeilen] != Leer) return true;
    return false;
}

bool Engine::BrettVoll() const {
    for (int c = 1; c <= Spalten; ++c)
        if (Hoehe[c] < Zeilen) return false;
    return true;
}

void Engine::PruefeSpielEnde(bool blinken) {
    SpielEnde = BrettVoll();
    // Always scanned, so a line made on the last free cell still blinks.
    if (PruefeReihen(blinken)) SpielEnde = true;
    if (ObenVerliert && ObenBelegt()) SpielEnde = true;
}

// The order of the tests is the precedence: a line beats the top-row rule, and a full board counts
// as Voll only when neither applies.
Spielausgang Engine::Ausgang() const {
    Spielausgang a;
    if (ReihenSuchen(a.Reihe)) {
        a.Ende = Spielende::Reihe;
        a.Sieger = Brett[a.Reihe.Felder[0].Spalte][a.Reihe.Felder[0].Zeile];
    } else if (ObenVerliert && ObenBelegt()) {
        // The stone in the top row was the last move's: it lost for the
        // side that played it.
        a.Ende = Spielende::Oben;
        // MenschZug has already passed the turn on, so AmZug is the opponent of the side that
        // played the stone.
        a.Sieger = AmZug;
    } else if (BrettVoll()) {
        a.Ende = Spielende::Voll;
    }
    return a;
}

void Engine::MenschZug(int spalte, bool blinken) {
    assert(spalte >= 1 && spalte <= Spalten && Hoehe[spalte] < Zeilen);
    const int r = ++Hoehe[spalte];
    Brett[spalte][r] = AmZug;
    bits_.Setzen(spalte, r, AmZug);
    ZugNotieren(spalte);
    fenster_->SteinFallen(AmZug, spalte);
    PruefeSpielEnde(blinken);
    // Switched last, because the stone, the mirror and the window call above all need the mover's
    // colour.
    AmZug = Gegner(AmZug);
}

// Play can list at most 25 cells (the last stone: 4 vertical + 3 x 7);
// positions set up by hand can hold more, and those extra cells are simply
// not listed.
bool Engine::ReihenSuchen(Reihenfelder& felder) const {
    felder.Anzahl = 0;
    bool ergebnis = false;

    auto anhaengen = [&](int c, int r) {
        if (felder.Anzahl < felder.Felder.size())
            felder.Felder[felder.Anzahl++] = {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r)};
    };

    // One pair (c, r) -> (c + dc, r + dr) of a line walk.
    auto paar = [&](int& folge, int c, int r, int dc, int dr) {
        const Zelle a = Brett[c][r];
        // folge counts equal neighbouring pairs, so 3 means four stones. With one colour in
        // columns 1 to 5 of a row, the pair at c = 3 lists columns 1 to 4 and the pair at c = 4
        // adds column 5.
        if (a != Leer && a == Brett[c + dc][r + dr]) {
            ++folge;
            if (folge == 3) {
                for (int k = -2; k <= 1; ++k) anhaengen(c + k * dc, r + k * dr);
                ergebnis = true;
            } else if (folge > 3) {
                anhaengen(c + dc, r + dr);
            }
        } else {
            folge = 0;
        }
    };

    for (int c = 1; c <= Spalten; ++c) {
        int folge = 0;
        for (int r = 1; r < Zeilen && Brett[c][r] != Leer; ++r) paar(folge, c, r, 0, 1);
    }
    for (int r = 1; r <= Zeilen; ++r) {
        int folge = 0;
        for (int c = 1; c <= Spalten - 1; ++c) paar(folge, c, r, 1, 0);
    }
    // Of the Spalten + Zeilen - 1 diagonals in one direction, three at each end are shorter than
    // four cells. On 7 x 6 that leaves 6, starting at (1,4), (1,5), (1,6), (2,6), (3,6) and (4,6).
    const int diagonalen = Spalten + Zeilen - 7;
    for (int k = 0, c0 = 1, r0 = 4; k < diagonalen; ++k) {
        int folge = 0;
        for (int c = c0, r = r0; r > 1 && c < Spalten; ++c, --r) paar(folge, c, r, 1, -1);
        if (r0 < Zeilen)
            ++r0;
        else
            ++c0;
    }
    // The mirror image, walking down and to the left from the right edge and then from the top
    // row.
    for (int k = 0, c0 = Spalten, r0 = 4; k < diagonalen; ++k) {
        int folge = 0;
        for (int c = c0, r = r0; r > 1 && c > 1; --c, --r) paar(folge, c, r, -1, -1);
        if (r0 < Zeilen)
            ++r0;
        else
            --c0;
    }

    return ergebnis;
}

bool Engine::PruefeReihen(bool blinken) {
    Reihenfelder felder;
    const bool ergebnis = ReihenSuchen(felder);
    if (blinken && felder.Anzahl > 0) {
        // Each cell gets its own colour back, so a board with lines of both
        // colours (set up by hand) is not recoloured by the blinking.
        std::array<Zelle, Reihenfelder::Platz> farbe{};
        // All colours are read before any cell is emptied, so a cell listed twice, where two lines
        // cross, still gets its stone back.
        for (int k = 0; k < felder.Anzahl; ++k) farbe[k] = Brett[felder.Felder[k].Spalte][felder.Felder[k].Zeile];
        auto faerben = [&](bool leer) {
            for (int k = 0; k < felder.Anzahl; ++k)
                Brett[felder.Felder[k].Spalte][felder.Felder[k].Zeile] = leer ? Leer : farbe[k];
        };
        for (int mal = 0; mal < 3; ++mal) {
            faerben(true);
            fenster_->Brettausgabe(Brett);
            fenster_->Warten(100);
            // Each round ends with the stones restored, so Brett leaves the loop as it entered it;
            // Hoehe and bits_ are not touched.
            faerben(false);
            fenster_->Brettausgabe(Brett);
            fenster_->Warten(100);
        }
    }
    return ergebnis;
}

}  // namespace zorvan
