#include "zugwerte.h"

#include <memory>

#include "engine.h"

namespace zorvan {

namespace {

// The worker's window: silent, and at every message processing it turns a
// cancel request into the stop request of its own engine, on the worker's
// thread.
class Rechenfenster : public StillesFenster {
public:
    explicit Rechenfenster(const std::atomic<bool>& stopp) : stopp_(stopp) {}
    Engine* engine = nullptr;
    int NachrichtenVerarbeiten(int) override {
        if (stopp_.load(std::memory_order_relaxed)) engine->Abbruch = true;
        // A few thousand nodes: well under a millisecond.
        return 2048;
    }

private:
    const std::atomic<bool>& stopp_;
};

}  // namespace

Zugwertauftrag Zugwertauftrag::Von(const Engine& e) {
    Zugwertauftrag a;
    a.Spalten = e.Spalten;
    a.Zeilen = e.Zeilen;
    a.Stufe = e.Stufe;
    a.ObenVerliert = e.ObenVerliert;
    a.Brett = e.Brett;
    a.AmZug = e.AmZug;
    return a;
}

Zugwertrechner::Zugwertrechner(QObject* parent) : QObject(parent), faden_([this] { Lauf(); }) {}

Zugwertrechner::~Zugwertrechner() {
    {
        std::lock_guard<std::mutex> sperre(mutex_);
        ende_ = true;
        stopp_ = true;
    }
    wecker_.notify_one();
    faden_.join();
    // Results still queued for this object are dropped with it.
}

void Zugwertrechner::Rechne(const Zugwertauftrag& auftrag) {
    if (aktiv_ && auftrag == gezeigt_) return;
    {
        std::lock_guard<std::mutex> sperre(mutex_);
        stopp_ = true;
        auftrag_ = auftrag;
        neu_ = true;
        ++nummer_;
        eingangAnzahl_ = 0;
    }
    wecker_.notify_one();
    gezeigt_ = auftrag;
    aktiv_ = true;
    vollstaendig_ = false;
}

void Zugwertrechner::Abbrechen() {
    if (!aktiv_) return;
    {
        std::lock_guard<std::mutex> sperre(mutex_);
        stopp_ = true;
        neu_ = false;
        ++nummer_;
        eingangAnzahl_ = 0;
    }
    aktiv_ = false;
}

void Zugwertrechner::Abholen() {
    std::array<Ergebnis, MaxSpalten + 1> ergebnisse;
    int anzahl;
    {
        std::lock_guard<std::mutex> sperre(mutex_);
        ergebnisse = eingang_;
        anzahl = eingangAnzahl_;
        eingangAnzahl_ = 0;
    }
    for (int k = 0; k < anzahl && aktiv_; ++k) {
        if (ergebnisse[k].spalte == 0) {
            vollstaendig_ = true;
            emit Fertig();
        } else {
            emit Zugwert(ergebnisse[k].spalte, ergebnisse[k].wert);
        }
    }
}

void Zugwertrechner::Lauf() {
    Rechenfenster fenster(stopp_);
    // The worker's engine, made here with the first job: one more engine's
    // memory, and nothing of it is ever read by another thread.
    std::unique_ptr<Engine> engine;

    // Each result into the inbox, unless its job is no longer the current
    // one, and a queued call wakes the window's thread to collect it.
    struct Melder : Zugwertziel {
        Zugwertrechner* rechner;
        std::uint64_t nummer;
        void Melden(int spalte, int wert) {
            {
                std::lock_guard<std::mutex> sperre(rechner->mutex_);
                if (nummer != rechner->nummer_) return;
                rechner->eingang_[rechner->eingangAnzahl_++] = {spalte, wert};
            }
            // A queued call by name: Qt makes, delivers and frees it, and it
            // carries nothing; the results stay under the lock.
            QMetaObject::invokeMethod(rechner, "Abholen", Qt::QueuedConnection);
        }
        void Zugwert(int spalte, Ganzzahl wert) override { Melden(spalte, wert); }
    };

    std::unique_lock<std::mutex> sperre(mutex_);
    for (;;) {
        wecker_.wait(sperre, [this] { return ende_ || neu_; });
        if (ende_) return;
        const Zugwertauftrag a = auftrag_;
        Melder melder;
        melder.rechner = this;
        melder.nummer = nummer_;
        neu_ = false;
        stopp_ = false;
        sperre.unlock();

        if (!engine) {
            engine = std::make_unique<Engine>(&fenster);
            fenster.engine = engine.get();
        }
        Engine& e = *engine;
        e.Stufe = a.Stufe;
        e.Aufstellen({.spalten = a.Spalten,
                      .zeilen = a.Zeilen,
                      .obenVerliert = a.ObenVerliert,
                      .brett = a.Brett,
                      .amZug = a.AmZug});
        if (e.Zugwerte(melder)) melder.Melden(0, 0);
        sperre.lock();
    }
}

}  // namespace zorvan
