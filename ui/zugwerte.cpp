#include "zugwerte.h"

#include <memory>

#include "engine.h"

namespace zorvan {

// The worker's window: silent, and at every message processing it turns a
// cancel request into the stop request of its own engine, on the worker's
// thread.
class Zugwertrechner::Rechenfenster : public StillesFenster {
public:
    Rechenfenster(const std::atomic<bool>& stopp, Engine::Stoppknopf knopf) : stopp_(stopp), knopf_(knopf) {}
    int NachrichtenVerarbeiten(int) override {
        if (stopp_.load(std::memory_order_relaxed)) knopf_.Druecken();
        // A few thousand nodes: well under a millisecond.
        return 2048;
    }

private:
    const std::atomic<bool>& stopp_;
    Engine::Stoppknopf knopf_;
};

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

Zugwertrechner::Zugwertrechner(QObject* parent)
    : QObject(parent),
      // A queued private signal wakes the window's thread: connected by
      // member pointers, so the compiler checks the target. Rejected:
      // invokeMethod with the member pointer, whose call object our code
      // would make on the worker and Qt's queue hand over under a lock that
      // the thread sanitizer does not see.
      faden_([this] { emit Eingegangen(QPrivateSignal()); },
             [this](const Zugwertauftrag& a, const Faden::Melder& melden) { Rechnen(a, melden); }) {
    connect(this, &Zugwertrechner::Eingegangen, this, &Zugwertrechner::Abholen, Qt::QueuedConnection);
}

Zugwertrechner::~Zugwertrechner() = default;

void Zugwertrechner::Rechne(const Zugwertauftrag& auftrag) {
    if (faden_.Neu(auftrag)) vollstaendig_ = false;
}

void Zugwertrechner::Abholen() {
    Faden::Eingang ergebnisse;
    const std::size_t anzahl = faden_.Abholen(ergebnisse);
    for (std::size_t k = 0; k < anzahl && faden_.Aktiv(); ++k) {
        if (ergebnisse[k].spalte == 0) {
            vollstaendig_ = true;
            emit Fertig();
        } else {
            emit Zugwert(ergebnisse[k].spalte, ergebnisse[k].wert);
        }
    }
}

void Zugwertrechner::Rechnen(const Zugwertauftrag& a, const Faden::Melder& melden) {
    struct Ziel : Zugwertziel {
        const Faden::Melder& melden;
        explicit Ziel(const Faden::Melder& m) : melden(m) {}
        void Zugwert(int spalte, Ganzzahl wert) override { melden({spalte, wert}); }
    } ziel(melden);

    if (!engine_) {
        engine_ = std::make_unique<Engine>();
        fenster_ = std::make_unique<Rechenfenster>(faden_.Stopp(), Engine::Stoppknopf(*engine_));
        engine_->SetzeOberflaeche(fenster_.get());
    }
    Engine& e = *engine_;
    e.Stufe = a.Stufe;
    e.Aufstellen(
        {.spalten = a.Spalten, .zeilen = a.Zeilen, .obenVerliert = a.ObenVerliert, .brett = a.Brett, .amZug = a.AmZug});
    if (e.Zugwerte(ziel)) melden({0, 0});
}

}  // namespace zorvan
