// The section "Perfektes Spiel" of the analysis window computes on a thread
// of its own (arbeitsfaden.h), with an exact solver and table of its own
// (the solver searches on all cores but one, its threads over that table):
// the game's engine is never touched from there, and the window never waits
// for it. A job is a position; first every column's result is proved as
// win, draw or loss (a weak solve, cheap), then the columns won or lost
// exactly, with the moves to the end. A job runs until it is solved or
// replaced: there is no time limit.
#pragma once

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "arbeitsfaden.h"
#include "loeser.h"
#include "typen.h"

namespace zorvan {

struct Zugwertauftrag;

// A position for the solver: the move values' job without the level.
struct Loesungsauftrag {
    std::uint8_t Spalten = 7, Zeilen = 6;
    bool ObenVerliert = false;
    BrettTyp Brett{};
    Zelle AmZug = Rot;

    static Loesungsauftrag Von(const Zugwertauftrag& a);
    loeser::Stellung AlsStellung() const;
    // The solver takes boards of this size.
    bool Passt() const { return loeser::Passt(Spalten, Zeilen); }
    bool operator==(const Loesungsauftrag&) const = default;
};

class Loesungsrechner : public QObject {
    Q_OBJECT
public:
    // The table: 256 MiB, allocated on the thread with its first job (with
    // the solver's threads), so a program whose analysis window never opens
    // does not hold it. Under ThreadSanitizer 16 MiB: its shadow of 256 MiB,
    // written once when the table is cleared, is well over a gigabyte in
    // every window test.
#if defined(__SANITIZE_THREAD__)
    static constexpr std::size_t Tabellengroesse = std::size_t{16} << 20;
#else
    static constexpr std::size_t Tabellengroesse = std::size_t{256} << 20;
#endif
    // The book (nullptr: none) is looked up by the solver in every position
    // of its board and rule; it must outlive this object.
    explicit Loesungsrechner(QObject* parent = nullptr, std::size_t tabellenBytes = Tabellengroesse,
                             const loeser::Buch* buch = nullptr);
    // Cancels the job in work and waits for the thread to end.
    ~Loesungsrechner() override;

    // Starts on this job (it fits, Passt, and the game is not over); one
    // in work is cancelled at once. A job equal to the current one (running
    // or done) is left alone.
    void Rechne(const Loesungsauftrag& auftrag);
    // Nothing more is computed or reported until the next Rechne.
    void Abbrechen() { faden_.Abbrechen(); }
    // A job is current (in work or done) and has not been cancelled.
    bool Aktiv() const { return faden_.Aktiv(); }
    const Loesungsauftrag& Auftrag() const { return faden_.Aktuell(); }
    // Every column of the current job is solved exactly (Fertig is sent).
    bool Vollstaendig() const { return faden_.Aktiv() && vollstaendig_; }

signals:
    // The solver has begun on this column (1-based), weakly or exactly.
    void Begonnen(int spalte);
    // A column's result for the side to move: punkte as the solver counts
    // them (1, 0, -1 when weak), halbzuege to the end, -1 when weak (a
    // draw is exact at once).
    void Ergebnis(int spalte, int punkte, int halbzuege);
    // Every column is solved exactly.
    void Fertig();
    // From the worker: results wait in the inbox. Only this class can send
    // it, and only to Abholen, queued.
    void Eingegangen(QPrivateSignal);

private:
    void Abholen();

    struct Meldung {
        int spalte = 0;  // 0: every column is done
        bool begonnen = false;
        int punkte = 0, halbzuege = -1;
    };

    bool vollstaendig_ = false;  // the window's thread only

    const std::size_t tabellenBytes_;
    const loeser::Buch* const buch_;  // read only, by the solver
    // The thread's own.
    std::unique_ptr<loeser::Loeser> loeser_;

    // Per column its two beginnings and two results, and the end.
    using Faden = Arbeitsfaden<Loesungsauftrag, Meldung, 4 * MaxSpalten + 1>;
    void Rechnen(const Loesungsauftrag& a, const Faden::Melder& melden);
    Faden faden_;
};

}  // namespace zorvan
