// The move values for the analysis window, computed on worker threads of
// their own (arbeitsfaden.h), each with an engine of its own: the game's
// engine is never touched from there, and the window never waits for them.
// A job is a position and a level; its columns are handed out one at a time
// to whichever worker is free, since one column's value needs nothing of
// another's. Starting another job or cancelling stops the search of every
// worker at its next message processing, where the worker's own window
// reads its thread's cancel flag.
#pragma once

#include <QObject>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "arbeitsfaden.h"
#include "typen.h"

namespace zorvan {

class Engine;

// A position and what is needed to search it.
struct Zugwertauftrag {
    std::uint8_t Spalten = 7, Zeilen = 6, Stufe = 1;
    bool ObenVerliert = false;
    BrettTyp Brett{};
    Zelle AmZug = Rot;

    // Taken from the game's engine, on the window's thread.
    static Zugwertauftrag Von(const Engine& e);
    bool operator==(const Zugwertauftrag&) const = default;
};

class Zugwertrechner : public QObject {
    Q_OBJECT
public:
    // With Standardhelfer() workers.
    explicit Zugwertrechner(QObject* parent = nullptr);
    // With `helfer` workers (at least one, at most one per column of the
    // largest board); a job uses at most one per column with room. The
    // threads and their engines are made as the first job to need them
    // comes, and kept.
    explicit Zugwertrechner(int helfer, QObject* parent = nullptr);
    // Cancels the job in work and waits for the threads to end.
    ~Zugwertrechner() override;

    // The machine's cores less one, for the game's own thread; at least one.
    static int Standardhelfer();
    int Helfer() const { return hoechstens_; }

    // Starts on this job; one in work is cancelled at once. A job equal to
    // the current one (running or done) is left alone.
    void Rechne(const Zugwertauftrag& auftrag);
    // Nothing more is computed or reported until the next Rechne.
    void Abbrechen();
    // A job is current (in work or done) and has not been cancelled.
    bool Aktiv() const { return aktiv_; }
    const Zugwertauftrag& Auftrag() const { return auftrag_; }
    // Every column of the current job has been reported (Fertig is sent).
    bool Vollstaendig() const { return aktiv_ && vollstaendig_; }
    // Workers inside a job at this moment, also one that has been cancelled
    // and has not yet seen it.
    int Rechnend() const { return rechnend_.load(); }
    // Workers' runs that ended stopped, by a cancel or a newer job, rather
    // than out of columns.
    int Gestoppt() const { return gestoppt_.load(); }

signals:
    // The value of one column of the current job, seen from its side to
    // move, as soon as it is known: each column once, in the order they
    // are done.
    void Zugwert(int spalte, int wert);
    // Every column of the current job is known.
    void Fertig();
    // From a worker: results wait in its inbox. Only this class can send
    // it, and only to Abholen, queued.
    void Eingegangen(QPrivateSignal);

private:
    // What a worker gets: the job, its number, and its columns with room in
    // the order they are handed out.
    struct Teilauftrag {
        Zugwertauftrag auftrag;
        std::uint64_t nummer = 0;
        std::array<std::uint8_t, MaxSpalten> spalten{};
        int anzahl = 0;
        bool operator==(const Teilauftrag&) const = default;
    };
    struct Ergebnis {
        int spalte = 0;
        int wert = 0;
    };
    // At most every column per job.
    using Faden = Arbeitsfaden<Teilauftrag, Ergebnis, MaxSpalten>;
    struct Rechenfenster;
    struct Arbeiter;

    // On the window's thread: passes the results that came in on.
    void Abholen();
    // On a worker's thread: the columns it takes of the job, one by one.
    void Rechnen(Arbeiter& arbeiter, const Teilauftrag& a, const Faden::Melder& melden);
    // The next column of job a, 0 once none is left or the job is no longer
    // current.
    int Vergeben(const Teilauftrag& a);

    const int hoechstens_;
    // The window's thread only.
    Zugwertauftrag auftrag_{};
    std::uint64_t nummer_ = 0;
    bool aktiv_ = false;
    bool vollstaendig_ = false;
    std::array<bool, MaxSpalten + 1> bekannt_{};
    int offen_ = 0;  // columns of the job not yet reported

    // The hand-out, shared by the workers: the current job's number times
    // Vergabeschritt plus the index of its next column. A worker of an older
    // job finds another number and takes nothing.
    static constexpr std::uint64_t Vergabeschritt = 32;
    std::atomic<std::uint64_t> vergabe_{0};
    std::atomic<int> rechnend_{0};
    std::atomic<int> gestoppt_{0};

    // Declared last: destroyed first, each waiting for its thread.
    std::vector<std::unique_ptr<Arbeiter>> arbeiter_;
};

}  // namespace zorvan
