// The move values for the analysis window, computed on a thread of their
// own with an engine of their own: the game's engine is never touched from
// there, and the window never waits for them. A job is a position and a
// level; starting another one or cancelling stops the search in work at
// its next message processing, through an atomic flag that the worker's
// own window reads. Results wait under the lock until the window's thread,
// woken by a queued call, collects them; those of a job no longer current
// never get there.
#pragma once

#include <QObject>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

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
    void Abbrechen();
    // A job is current (in work or done) and has not been cancelled.
    bool Aktiv() const { return aktiv_; }
    const Zugwertauftrag& Auftrag() const { return gezeigt_; }
    // Every column of the current job has been reported (Fertig is sent).
    bool Vollstaendig() const { return aktiv_ && vollstaendig_; }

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
    void Lauf();
    // On the window's thread: passes the results that came in on.
    void Abholen();

    struct Ergebnis {
        int spalte = 0;  // 0: every column is done
        int wert = 0;
    };

    // Shared with the worker, under mutex_ (stopp_ is also read without it).
    std::mutex mutex_;
    std::condition_variable wecker_;
    Zugwertauftrag auftrag_;
    std::uint64_t nummer_ = 0;  // of the latest job or cancel
    bool neu_ = false;          // auftrag_ waits for the worker
    bool ende_ = false;
    std::atomic<bool> stopp_{false};
    // Results of job nummer_ not collected yet: at most every column and
    // the end.
    std::array<Ergebnis, MaxSpalten + 1> eingang_{};
    int eingangAnzahl_ = 0;

    // The window's thread only.
    Zugwertauftrag gezeigt_;
    bool aktiv_ = false;
    bool vollstaendig_ = false;

    std::thread faden_;
};

}  // namespace zorvan
