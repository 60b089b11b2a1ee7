// The game and its computer opponent: one object holds the whole shared
// state of a game (board, heights, move stack, record, search tables,
// analysis record). Standard library only; nothing is allocated after
// construction.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <random>
#include <string_view>
#include <type_traits>

#include "bewertungscache.h"
#include "bitbrett.h"
#include "fenster.h"
#include "groessen.h"
#include "typen.h"

namespace zorvan {

// Ordering score of a cleared entry and of one already taken.
inline constexpr Ganzzahl Genommen = -Unendlich;

// What a front end learns of the move values (Engine::Zugwerte), one
// column at a time as each is known.
class Zugwertziel {
public:
    virtual void Zugwert(int spalte, Ganzzahl wert) = 0;
    // The column to compute after `vorige` (0 before the first); one
    // outside the board ends. By default every column in increasing order;
    // engines that share the columns of one position each take theirs here.
    virtual int NaechsteSpalte(int vorige) { return vorige + 1; }

protected:
    ~Zugwertziel() = default;
};

struct ZugEintrag {
    std::uint8_t Spalte = 0;   // 1..16; 0 in a cleared entry
    Ganzzahl Wert = Genommen;  // ordering score
};

// Threat map of one colour: columns 1..16, rows 1..17 (row 17 lies above
// the highest board row and always reads clear).
using Drohungen = std::array<std::array<bool, MaxZeilen + 2>, MaxSpalten + 1>;

// A cell of the board: column and row, both counted from 1.
struct Feld {
    std::uint8_t Spalte = 0;
    std::uint8_t Zeile = 0;
};

// The cells of the lines of four or more on the board, in the order the
// line test finds them; a cell of two lines is listed twice.
struct Reihenfelder {
    static constexpr int Platz = 25;
    std::array<Feld, Platz> Felder{};
    std::uint8_t Anzahl = 0;
};

enum class Spielende : std::uint8_t { Offen, Reihe, Oben, Voll };

// How the game ended, read from the board and the rule: a line of four
// (its colour won; in play the side that moved last), else under the
// top-row rule a stone in the top row (the side that played it lost), else
// a full board (a draw); Offen while none of them holds.
struct Spielausgang {
    Spielende Ende = Spielende::Offen;
    Zelle Sieger = Leer;  // Leer: nobody won
    Reihenfelder Reihe;   // Ende == Reihe: the cells of the line
};

// A setting that everyone reads and only the engine writes: the board
// size, which changes only with a new game (NeuesSpiel, Aufstellen), as the
// board, the mirror and the move order are made for it.
template <typename T>
class NurLesbar {
public:
    constexpr operator T() const { return wert_; }

private:
    friend class Engine;
    constexpr explicit NurLesbar(T wert) : wert_(wert) {}
    constexpr NurLesbar& operator=(T wert) {
        wert_ = wert;
        return *this;
    }
    T wert_;
};

// A position as a value, for Engine::Aufstellen: the board's size and rule,
// its stones, the side to move, and the moves played from there on, which
// make the game's record.
struct Stellung {
    int spalten = 7, zeilen = 6;  // MinSpalten..MaxSpalten x MinZeilen..MaxZeilen
    bool obenVerliert = false;
    BrettTyp brett = LeeresBrett;  // columns 1..spalten, rows 1..zeilen; the rest is not read
    Zelle amZug = Rot;
    std::string_view zuege = {};  // move characters (typen.h)
};

class Engine {
public:
    explicit Engine(Fenster* fenster = nullptr);

    // --- Settings (the size is set by NeuesSpiel and Aufstellen) ---
    NurLesbar<std::uint8_t> Spalten{7};
    NurLesbar<std::uint8_t> Zeilen{6};
    bool ObenVerliert = false;
    std::uint8_t Stufe = 8;

    // --- Position and record ---
    BrettTyp Brett{};
    std::array<std::uint8_t, MaxSpalten + 1> Hoehe{};  // [1..16]
    Zelle AmZug = Rot;
    Ganzzahl Halbzug = 0;
    std::array<ZugEintrag, 1001> Zugliste{};
    std::array<Ganzzahl, Halbzuege> ListenAnfang{};
    std::array<std::uint8_t, MaxSpalten + 1> Spaltenwert{};  // [1..16]
    std::array<std::uint8_t, 257> Partie{};                  // [1..256]
    Ganzzahl PartieLaenge = 0;
    Ganzzahl PartiePosition = 0;

    // --- Flags ---
    bool SpielEnde = false;
    bool Rechnet = false;
    bool Abbruch = false;

    // What a window that runs on the search's thread may do to the engine
    // from NachrichtenVerarbeiten, when a request comes from elsewhere: ask
    // for the stop (Abbruch), and nothing else.
    class Stoppknopf {
    public:
        explicit Stoppknopf(Engine& e) : abbruch_(&e.Abbruch) {}
        void Druecken() const { *abbruch_ = true; }

    private:
        bool* abbruch_;
    };

    // --- Search tables ---
    std::array<std::array<Ganzzahl, Halbzuege>, Halbzuege> Hauptvariante{};  // [ply][pos]
    std::array<std::array<Ganzzahl, 2>, Halbzuege> Killer{};                 // [ply][0..1]
    std::int32_t Knoten = 0;

    // --- Root driver and analysis record ---
    BrettTyp BrettKopie{};
    Ganzzahl MarkSpalte = 0;
    Ganzzahl MarkZeile = 0;
    Ganzzahl AnalyseTiefe = 0;
    Ganzzahl AnalyseWert = 0;
    Ganzzahl AnalyseAlpha = 0;
    Ganzzahl AnalyseBeta = 0;
    char AnalyseMarke = '\0';  // '\0' (empty), '?' or '!'
    double Rechenzeit = 0.0;   // days

    // Beyond the analysis record, for the headless front end: the depth of
    // the iteration the driver is in (also 1, which AnalyseTiefe skips).
    Ganzzahl Iteration = 0;

    // Root shuffle: on in the program; off gives the root moves in
    // increasing column order (reproducible analysis).
    bool Mischen = true;
    void Seed(std::uint32_t s) { zufall_.seed(s); }

    // Which search runs: the fast one (bitboard evaluation, move order
    // without list scans; the default) or the plain one it is checked
    // against. Both give the same scores, principal variations and node
    // counts.
    bool Schnell = true;

    Fenster& Oberflaeche() { return *fenster_; }
    void SetzeOberflaeche(Fenster* f);

    // --- Position and moves ---
    void NeuesSpiel();
    // A new game on a board of this size (MinSpalten..MaxSpalten x
    // MinZeilen..MaxZeilen) under this rule.
    void NeuesSpiel(int spalten, int zeilen, bool obenVerliert);
    // Sets up a position: a new game of its size and rule, its stones (the
    // height of a column is its highest stone; stones above an empty cell
    // are for tests of the line detection only), the side to move, the
    // mirror and SpielEnde for it; then its moves are played as ZuegeSpielen
    // plays them, without blinking. Returns how many of them it played.
    int Aufstellen(const Stellung& stellung);
    // Plays a move string (one move character per move, see typen.h) as a
    // person plays, from the position on the board; it stops before the
    // first move that cannot be played: not a column, off the board, a full
    // column, or any move once the game is over. Returns how many it played.
    int ZuegeSpielen(std::string_view zuege, bool blinken = false);
    void ZugAusfuehren(int index) { Setze(Zugliste[index].Spalte); }
    void ZugZuruecknehmen(int index) { Nimm(Zugliste[index].Spalte); }
    void ZugNotieren(int spalte);
    // Sets SpielEnde: a full board, a line of four or, under the top-row
    // rule, a stone in the top row. Blinking is off only for front ends that
    // replay positions.
    void PruefeSpielEnde(bool blinken = true);
    // The line test: whether the board holds a line of four or more, and
    // with blinken its cells blink on the window.
    bool PruefeReihen(bool blinken);
    // The same test, only reading the board: the cells of every line.
    bool ReihenSuchen(Reihenfelder& felder) const;
    bool BrettVoll() const;  // no column 1..Spalten has room
    // Who won and how; the game-over test sets SpielEnde from the same
    // conditions.
    Spielausgang Ausgang() const;

    // A stone for AmZug into column spalte as a person plays it: Brett and
    // Hoehe, the record, the drop animation and the game-over test, then the
    // side to move flips. The column must have room; the front ends also
    // refuse a move after the end of the game, which MenschZug would play.
    void MenschZug(int spalte, bool blinken = true);

    // --- Evaluation ---
    Ganzzahl Stellungsbewertung();  // plain scan of Brett
    // The same value from the bitboard mirror. It reads only the mirror:
    // after writing Brett directly, call Abgleichen first (searches do that
    // themselves).
    Ganzzahl StellungsbewertungSchnell();
    Ganzzahl BewerteParitaet(const Drohungen& rot, const Drohungen& gelb) const;

    // The bitboard mirror of Brett and Hoehe: Abgleichen rebuilds it from
    // them, SpiegelStimmt tells whether it agrees with them. Every search
    // (ComputerZug, AlphaBeta) rebuilds it when it starts, so a board
    // written directly (a position set up by hand) is searched correctly.
    void Abgleichen();
    bool SpiegelStimmt() const;

    // --- Search ---
    void GeneriereZuege();
    int NaechstbesterZug();
    void KopiereHVar(int index);
    Ganzzahl AlphaBeta(Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth);
    void ComputerZug();

    // The move values: for every column with room that ziel.NaechsteSpalte
    // names (by default all, in increasing order; a full one is passed over,
    // one outside the board ends), its value at level Stufe for the side to
    // move, which is what the root driver's search finds below that move:
    // -AlphaBeta(-Unendlich, Unendlich, Stufe - 1) at ply 1. Each value is
    // told to ziel as soon as it is known, with Knoten holding the nodes of
    // that column alone. A stop request (Abbruch, cleared at the start) ends
    // it: the column in work is not told, and the result is false. The
    // position is left as it was; the search tables, Knoten and Halbzug are
    // not.
    bool Zugwerte(Zugwertziel& ziel);

    // The root principal variation as a front end shows it: the best root
    // move so far (Zugliste[0]) and the moves the search expects behind it,
    // up to the move that ends the game. Row 0 of Hauptvariante can run on
    // past that move (a node ended by the top-row rule leaves an older principal
    // variation in its row), and it ends sooner when the search saw the end sooner,
    // so the result may be shorter than the depth. Returns the number of
    // columns written. Valid while and after a computer move (it counts
    // from BrettKopie, the position the move started from).
    int HVarZeigen(std::array<std::uint8_t, Halbzuege>& spalten) const;

    // The analysis record, the side to move, the level, the nodes and the
    // principal variation as one update for a display (the window gets one
    // with every change); phase says where it stands in a computer move.
    Analysestand Analyse(Suchphase phase = Suchphase::Keine) const;

    bool ObenBelegt() const;  // a stone in row Zeilen of some column

    const BitBrett& Bits() const { return bits_; }
    // The fast evaluation takes at most these processor instructions.
    void BefehleBeschraenken(BitBrett::Befehle hoechstens) { bits_.Beschraenken(hoechstens); }

private:
    friend struct SchnelleSuche;  // the fast search (schnellsuche.h)

    // Make and unmake by column: the stone of AmZug onto column c, which
    // has room, and the top stone of column c, the last move's, off again
    // (K the size class, see groessen.h). The fast search leaves Brett
    // alone (MitBrett false), and Setze and Nimm pair up, so Brett is as it
    // was when the search returns. Below its first node it reads only the
    // mirror, Hoehe and the side to move: the plain scan of Brett decides
    // only a board with lines of both colours, and only the first node can
    // have one.
    template <Groessenklasse K = JedeGroesse, bool MitBrett = true>
    void Setze(int c) {
        assert(c >= 1 && c <= Spalten && Hoehe[c] < Zeilen);
        ++Halbzug;
        const int r = ++Hoehe[c];
        if constexpr (MitBrett) Brett[c][r] = AmZug;
        bits_.Setzen<K>(c, r, AmZug);
        AmZug = Gegner(AmZug);
    }
    template <Groessenklasse K = JedeGroesse, bool MitBrett = true>
    void Nimm(int c) {
        const Zelle farbe = Gegner(AmZug);  // the last move's
        assert(c >= 1 && c <= Spalten && Hoehe[c] > 0 && (!MitBrett || Brett[c][Hoehe[c]] == farbe));
        --Halbzug;
        const int r = Hoehe[c]--;
        bits_.Entfernen<K>(c, r, farbe);
        if constexpr (MitBrett) Brett[c][r] = Leer;
        AmZug = farbe;
    }
    void KopiereHVarSpalte(int spalte);

    // The start of every search from an entry point (ComputerZug, Zugwerte,
    // AlphaBeta): messages are counted from here, and nodes up to ply
    // beideFarbenBis test both colours for a line. From the root (wurzel)
    // the node count starts at 0 and the cache serves this root.
    void SucheBeginnen(Ganzzahl beideFarbenBis, bool wurzel) {
        if (wurzel) Knoten = 0;
        gemeldet_ = Knoten;
        nachrichtenAbstand_ = 1;
        beideFarbenBis_ = beideFarbenBis;
        if (wurzel) cache_.Beginnen(bits_, Hoehe);
    }

    // The plain and the fast search below the root, and the one of them
    // that Schnell chooses; none of them rebuilds the mirror. The fast one
    // picks the variant of SchnelleSuche for the mirror's size and the rule.
    Ganzzahl AlphaBetaEinfach(Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth);
    Ganzzahl AlphaBetaSchnell(Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth);
    Ganzzahl Unterbaum(Ganzzahl alpha, Ganzzahl beta, Ganzzahl depth) {
        assert(alpha < beta);
        return Schnell ? AlphaBetaSchnell(alpha, beta, depth) : AlphaBetaEinfach(alpha, beta, depth);
    }
    // The value of the child one ply down, seen from this node: the negamax
    // step of every search, written once. Suche is a search member taking
    // (alpha, beta) and then the rest: the child's depth, and what else it
    // takes; or a function of the fast search taking the engine first.
    template <auto Suche, typename... Rest>
    Ganzzahl Kind(Ganzzahl alpha, Ganzzahl beta, Rest... rest) {
        const auto a = static_cast<Ganzzahl>(-beta), b = static_cast<Ganzzahl>(-alpha);
        if constexpr (std::is_member_function_pointer_v<decltype(Suche)>)
            return static_cast<Ganzzahl>(-(this->*Suche)(a, b, rest...));
        else
            return static_cast<Ganzzahl>(-Suche(*this, a, b, rest...));
    }
    // A move that cut off at ply h becomes its first killer, the first one
    // its second.
    void KillerMerken(int spalte, int h) {
        Killer[h][1] = Killer[h][0];
        Killer[h][0] = static_cast<Ganzzahl>(spalte);
    }
    // The evaluation inside the fast search: StellungsbewertungSchnell
    // without its check of the mirror.
    Ganzzahl BitBewertung();
    void Anzeigen(Suchphase phase = Suchphase::Keine) { fenster_->AnalyseAnzeigen(Analyse(phase)); }
    // Message processing. NachrichtenJetzt calls the window for the nodes
    // counted since the last call and for eigene more (the root driver's
    // own call, which counts no node); the plain search calls it at every
    // node. The fast search calls NachrichtenMelden instead, which calls
    // only once as many nodes have passed as the window asked for at the
    // last call. It never calls at a leaf: a leaf never tests for a stop
    // request, so telling of it with the next node (which tests right
    // after) or at the end of the root move changes nothing the search
    // does.
    void NachrichtenJetzt(int eigene = 0) {
        nachrichtenAbstand_ = fenster_->NachrichtenVerarbeiten(eigene + Knoten - gemeldet_);
        gemeldet_ = Knoten;
    }
    void NachrichtenMelden() {
        if (Knoten - gemeldet_ >= nachrichtenAbstand_) NachrichtenJetzt();
    }
    void NachrichtenNachholen() {
        if (Knoten != gemeldet_) NachrichtenJetzt();
    }

    Fenster* fenster_;
    std::int32_t gemeldet_ = 0;            // Knoten at the last message processing
    std::int32_t nachrichtenAbstand_ = 1;  // nodes the window lets pass before the next call
    // Nodes up to this ply test both colours for a line, as their parent
    // was not searched: the root driver's children (ply 1), or the node
    // AlphaBeta was called for.
    Ganzzahl beideFarbenBis_ = 0;
    BitBrett bits_;
    Bewertungscache cache_;  // the fast search's leaf scores of this computer move
    // Columns 1..Spalten by falling Spaltenwert, the lower column first
    // among equals: the order move generation gives columns without bonus.
    std::array<std::uint8_t, MaxSpalten> wertfolge_{};
    // The place of each column 1..Spalten in wertfolge_ as a bit of a set
    // of places; no bit for 0 and the columns beyond the board.
    std::array<std::uint32_t, MaxSpalten + 1> platz_{};
    std::mt19937 zufall_;
};

}  // namespace zorvan
