// What the analysis window's worker threads share: one thread that takes
// its jobs as copied positions, one at a time. A new job or a cancel stops
// the job in work through an atomic flag that the work reads where it
// processes messages. Results wait under the lock until the owner's thread,
// woken through the owner's `wecken` (a queued signal of its own), collects
// them; those of a job no longer current never get there.
//
// A member of its owner, declared after everything its work touches: it is
// destroyed first, and its destructor waits for the thread to end.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace zorvan {

template <class Auftrag, class Ergebnis, std::size_t Plaetze>
class Arbeitsfaden {
public:
    // Handed to the work with its job: passes each result on, unless the job
    // has been superseded or cancelled meanwhile.
    class Melder {
    public:
        void operator()(const Ergebnis& e) const { faden_.Melden(nummer_, e); }

    private:
        friend class Arbeitsfaden;
        Melder(Arbeitsfaden& faden, std::uint64_t nummer) : faden_(faden), nummer_(nummer) {}
        Arbeitsfaden& faden_;
        std::uint64_t nummer_;
    };
    using Arbeit = std::function<void(const Auftrag&, const Melder&)>;
    using Eingang = std::array<Ergebnis, Plaetze>;

    // `arbeit` runs on the thread; a job reports at most Plaetze results;
    // `wecken`, called on the thread after results came in, must only queue
    // the owner's collection.
    Arbeitsfaden(std::function<void()> wecken, Arbeit arbeit) : wecken_(std::move(wecken)), arbeit_(std::move(arbeit)) {
        // In the body, not among the initialisers: the thread reads the
        // other members, and here all of them are made, whatever their order.
        faden_ = std::thread([this] { Lauf(); });
    }

    // Cancels the job in work and waits for the thread to end. Results
    // still queued for the owner are dropped with it.
    ~Arbeitsfaden() {
        {
            std::lock_guard<std::mutex> sperre(mutex_);
            ende_ = true;
            stopp_ = true;
        }
        wecker_.notify_one();
        faden_.join();
    }
    Arbeitsfaden(const Arbeitsfaden&) = delete;
    Arbeitsfaden& operator=(const Arbeitsfaden&) = delete;

    // On the owner's thread: the job in work stops at once and this one
    // follows. A job equal to the current one (running or done) is left
    // alone: returns whether it was started.
    bool Neu(const Auftrag& auftrag) {
        if (aktiv_ && auftrag == gezeigt_) return false;
        {
            std::lock_guard<std::mutex> sperre(mutex_);
            stopp_ = true;
            auftrag_ = auftrag;
            neu_ = true;
            ++nummer_;
            anzahl_ = 0;
        }
        wecker_.notify_one();
        gezeigt_ = auftrag;
        aktiv_ = true;
        return true;
    }
    // On the owner's thread: nothing more of the job in work arrives.
    void Abbrechen() {
        if (!aktiv_) return;
        {
            std::lock_guard<std::mutex> sperre(mutex_);
            stopp_ = true;
            neu_ = false;
            ++nummer_;
            anzahl_ = 0;
        }
        aktiv_ = false;
    }
    // On the owner's thread: a job is current (in work or done) and has not
    // been cancelled.
    bool Aktiv() const { return aktiv_; }
    const Auftrag& Aktuell() const { return gezeigt_; }
    // On the owner's thread: the results that came in since the last call,
    // in their order; returns how many.
    std::size_t Abholen(Eingang& ergebnisse) {
        std::lock_guard<std::mutex> sperre(mutex_);
        ergebnisse = eingang_;
        const std::size_t n = anzahl_;
        anzahl_ = 0;
        return n;
    }
    // Set while the job in work is to stop; the work reads it.
    const std::atomic<bool>& Stopp() const { return stopp_; }

private:
    void Melden(std::uint64_t nummer, const Ergebnis& e) {
        {
            std::lock_guard<std::mutex> sperre(mutex_);
            if (nummer != nummer_ || anzahl_ == Plaetze) return;
            eingang_[anzahl_++] = e;
        }
        // It carries nothing; the results stay under the lock.
        wecken_();
    }

    void Lauf() {
        std::unique_lock<std::mutex> sperre(mutex_);
        for (;;) {
            wecker_.wait(sperre, [this] { return ende_ || neu_; });
            if (ende_) return;
            const Auftrag auftrag = auftrag_;
            const Melder melder(*this, nummer_);
            neu_ = false;
            stopp_ = false;
            sperre.unlock();
            arbeit_(auftrag, melder);
            sperre.lock();
        }
    }

    const std::function<void()> wecken_;
    const Arbeit arbeit_;

    // Shared with the thread, under mutex_ (stopp_ is also read without it).
    std::mutex mutex_;
    std::condition_variable wecker_;
    Auftrag auftrag_{};
    std::uint64_t nummer_ = 0;  // of the latest job or cancel
    bool neu_ = false;          // auftrag_ waits for the thread
    bool ende_ = false;
    std::atomic<bool> stopp_{false};
    Eingang eingang_{};
    std::size_t anzahl_ = 0;

    // The owner's thread only.
    Auftrag gezeigt_{};
    bool aktiv_ = false;

    std::thread faden_;
};

}  // namespace zorvan
