#include "zugwerte.h"

#include <memory>

#include "engine.h"

namespace zorvan {

// The worker's window: silent, and at every message processing it turns a
// cancel request into the stop request of its own engine, on the worker's
// thread.
struct Zugwertrechner::Rechenfenster : StillesFenster {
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
      faden_(this, "Abholen", [this](const Zugwertauftrag& a, const Faden::Melder& melden) { Rechnen(a, melden); }) {}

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
        fenster_ = std::make_unique<Rechenfenster>(faden_.Stopp());
        engine_ = std::make_unique<Engine>(fenster_.get());
        fenster_->engine = engine_.get();
    }
    Engine& e = *engine_;
    e.Stufe = a.Stufe;
    e.Aufstellen(
        {.spalten = a.Spalten, .zeilen = a.Zeilen, .obenVerliert = a.ObenVerliert, .brett = a.Brett, .amZug = a.AmZug});
    if (e.Zugwerte(ziel)) melden({0, 0});
}

}  // namespace zorvan
