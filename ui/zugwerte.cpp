#include "zugwerte.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "engine.h"

namespace zorvan {

// A worker's window: silent, and at every message processing it turns a
// cancel request into the stop request of its own engine, on the worker's
// thread.
struct Zugwertrechner::Rechenfenster : StillesFenster {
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

// One worker: its thread, and the engine and window made there with its
// first job, one more engine's memory each, never read by another thread.
struct Zugwertrechner::Arbeiter {
    explicit Arbeiter(Zugwertrechner& r)
        // A queued private signal wakes the window's thread: connected by
        // member pointers, so the compiler checks the target. Rejected:
        // invokeMethod with the member pointer, whose call object our code
        // would make on the worker and Qt's queue hand over under a lock
        // that the thread sanitizer does not see.
        : faden([&r] { emit r.Eingegangen(QPrivateSignal()); },
                [this, &r](const Teilauftrag& a, const Faden::Melder& melden) { r.Rechnen(*this, a, melden); }) {}

    std::unique_ptr<Engine> engine;
    std::unique_ptr<Rechenfenster> fenster;
    // Last: destroyed first, waiting for the thread, which uses the others.
    Faden faden;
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

int Zugwertrechner::Standardhelfer() {
    // hardware_concurrency may not know and say 0.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
}

Zugwertrechner::Zugwertrechner(QObject* parent) : Zugwertrechner(Standardhelfer(), parent) {}

Zugwertrechner::Zugwertrechner(int helfer, QObject* parent)
    : QObject(parent), hoechstens_(std::clamp(helfer, 1, MaxSpalten)) {
    connect(this, &Zugwertrechner::Eingegangen, this, &Zugwertrechner::Abholen, Qt::QueuedConnection);
}

Zugwertrechner::~Zugwertrechner() {
    // Every worker told first, so that they stop together, not one after
    // the other as they are destroyed.
    Abbrechen();
}

void Zugwertrechner::Rechne(const Zugwertauftrag& auftrag) {
    if (aktiv_ && auftrag == auftrag_) return;
    // In column order. Rejected: the costliest first, as a search at level
    // 8 foretells them (about 1.5 % of the nodes): on 9 x 8 it brought four
    // workers from 0.33 of one worker's time to 0.29 (a simulation from the
    // columns' own times), nine and more not at all, as the one costliest
    // column decides then, and the others would wait for it.
    Teilauftrag t{.auftrag = auftrag, .nummer = ++nummer_};
    for (int c = 1; c <= auftrag.Spalten; ++c)
        if (auftrag.Brett[c][auftrag.Zeilen] == Leer) t.spalten[t.anzahl++] = static_cast<std::uint8_t>(c);
    // Before any worker gets the job: those still on an older one take
    // no column of it.
    vergabe_.store(nummer_ * Vergabeschritt);
    auftrag_ = auftrag;
    aktiv_ = true;
    vollstaendig_ = false;
    bekannt_.fill(false);
    offen_ = t.anzahl;

    const std::size_t n = static_cast<std::size_t>(std::min(hoechstens_, t.anzahl));
    while (arbeiter_.size() < n) arbeiter_.push_back(std::make_unique<Arbeiter>(*this));
    for (std::size_t k = 0; k < arbeiter_.size(); ++k) {
        if (k < n)
            arbeiter_[k]->faden.Neu(t);
        else
            arbeiter_[k]->faden.Abbrechen();  // idle for this job, maybe still on the last one
    }
    // Without a column with room, Fertig follows as it would after results.
    if (t.anzahl == 0) emit Eingegangen(QPrivateSignal());
}

void Zugwertrechner::Abbrechen() {
    aktiv_ = false;
    for (auto& a : arbeiter_) a->faden.Abbrechen();
}

void Zugwertrechner::Abholen() {
    // A receiver may start another job or cancel from its slot: what was
    // collected for this one goes no further then.
    const std::uint64_t nummer = nummer_;
    auto aktuell = [&] { return aktiv_ && nummer_ == nummer; };
    Faden::Eingang ergebnisse;
    for (std::size_t a = 0; a < arbeiter_.size() && aktuell(); ++a) {
        const std::size_t anzahl = arbeiter_[a]->faden.Abholen(ergebnisse);
        for (std::size_t k = 0; k < anzahl && aktuell(); ++k) {
            const Ergebnis& e = ergebnisse[k];
            if (bekannt_[e.spalte]) continue;
            bekannt_[e.spalte] = true;
            --offen_;
            emit Zugwert(e.spalte, e.wert);
        }
    }
    if (aktuell() && offen_ == 0 && !vollstaendig_) {
        vollstaendig_ = true;
        emit Fertig();
    }
}

int Zugwertrechner::Vergeben(const Teilauftrag& a) {
    std::uint64_t stand = vergabe_.load();
    for (;;) {
        const std::uint64_t anfang = a.nummer * Vergabeschritt;
        if (stand < anfang || stand - anfang >= static_cast<std::uint64_t>(a.anzahl)) return 0;
        if (vergabe_.compare_exchange_weak(stand, stand + 1)) return a.spalten[stand - anfang];
    }
}

void Zugwertrechner::Rechnen(Arbeiter& arbeiter, const Teilauftrag& a, const Faden::Melder& melden) {
    struct Ziel : Zugwertziel {
        Zugwertrechner& rechner;
        const Teilauftrag& auftrag;
        const Faden::Melder& melden;
        Ziel(Zugwertrechner& r, const Teilauftrag& a, const Faden::Melder& m) : rechner(r), auftrag(a), melden(m) {}
        int NaechsteSpalte(int) override { return rechner.Vergeben(auftrag); }
        void Zugwert(int spalte, Ganzzahl wert) override { melden({spalte, wert}); }
    } ziel(*this, a, melden);

    ++rechnend_;
    if (!arbeiter.engine) {
        arbeiter.engine = std::make_unique<Engine>();
        arbeiter.fenster =
            std::make_unique<Rechenfenster>(arbeiter.faden.Stopp(), Engine::Stoppknopf(*arbeiter.engine));
        arbeiter.engine->SetzeOberflaeche(arbeiter.fenster.get());
    }
    Engine& e = *arbeiter.engine;
    const Zugwertauftrag& p = a.auftrag;
    e.Stufe = p.Stufe;
    e.Aufstellen(
        {.spalten = p.Spalten, .zeilen = p.Zeilen, .obenVerliert = p.ObenVerliert, .brett = p.Brett, .amZug = p.AmZug});
    if (!e.Zugwerte(ziel)) ++gestoppt_;
    --rechnend_;
}

}  // namespace zorvan
