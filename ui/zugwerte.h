// The move values for the analysis window, computed on a thread of their
// own (arbeitsfaden.h) with an engine of their own: the game's engine is
// never touched from there, and the window never waits for them. A job is a
// position and a level; starting another one or cancelling stops the search
// in work at its next message processing, where the worker's own window
// reads the thread's cancel flag.
#pragma once

#include <QObject>

#include <cstdint>
#include <memory>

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
    explicit Zugwertrechner(QObject* parent = nullptr);
    // Cancels the job in work and waits for the thread to end.
    ~Zugwertrechner() override;

    // Starts on this job; one in work is cancelled at once. A job equal to
    // the current one (running or done) is left alone.
    void Rechne(const Zugwertauftrag& auftrag);
    // Nothing more is computed or reported until the next Rechne.
    void Abbrechen() { faden_.Abbrechen(); }
    // A job is current (in work or done) and has not been cancelled.
    bool Aktiv() const { return faden_.Aktiv(); }
    const Zugwertauftrag& Auftrag() const { return faden_.Aktuell(); }
    // Every column of the current job has been reported (Fertig is sent).
    bool Vollstaendig() const { return faden_.Aktiv() && vollstaendig_; }

signals:
    // The value of one column of the current job, seen from its side to
    // move, as soon as it is known; columns in increasing order.
    void Zugwert(int spalte, int wert);
    // Every column of the current job is known.
    void Fertig();
    // From the worker: results wait in the inbox. Only this class can send
    // it, and only to Abholen, queued.
    void Eingegangen(QPrivateSignal);

private:
    // On the window's thread: passes the results that came in on.
    void Abholen();

    struct Ergebnis {
        int spalte = 0;  // 0: every column is done
        int wert = 0;
    };

    bool vollstaendig_ = false;  // the window's thread only

    // The worker's own, made there with its first job: one more engine's
    // memory, and nothing of it is ever read by another thread.
    struct Rechenfenster;
    std::unique_ptr<Rechenfenster> fenster_;
    std::unique_ptr<Engine> engine_;
    // At most every column and the end per job.
    using Faden = Arbeitsfaden<Zugwertauftrag, Ergebnis, MaxSpalten + 1>;
    // On the worker's thread.
    void Rechnen(const Zugwertauftrag& a, const Faden::Melder& melden);
    Faden faden_;
};

}  // namespace zorvan
