/*
 * Lists the positions of an opening book, solves them on several threads and writes the book, or
 * solves a sample of a finished one again. BuchBauen takes its positions from Eroeffnungen in
 * layers by stones and works from the deepest up, because a layer's searches read the scores
 * already found. The score map, the journal and the progress record are shared under one mutex.
 * BuchPruefen gives its solvers no book, so its scores do not rest on the entries under test.
 */
#include "buchbau.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <numeric>
#include <random>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <unistd.h>

#include "buch.h"

namespace zorvan::loeser {

namespace {

void Gehen(const Stellung& s, int tiefe, std::vector<std::vector<Stellung>>& schichten,
           std::unordered_set<std::uint64_t>& gesehen) {
    // The key is marked before the test for the end, so a position reached by another order of
    // moves, or as a mirror image, is cut here with its whole subtree; finished positions are
    // marked but not listed.
    if (!gesehen.insert(Kanonisch(BuchSchluessel(s), s.spalten, s.zeilen)).second || Beendet(s)) return;
    const int n = s.Steine();
    schichten[n].push_back(s);
    if (n == tiefe) return;
    for (int c = 0; c < s.spalten; ++c) {
        Stellung k = s;
        if (k.Spielen(c)) Gehen(k, tiefe, schichten, gesehen);
    }
}

std::string Hex(std::uint64_t k) {
    char text[24];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(k));
    return text;
}

// The best of the side to move's columns, each by Zugwert; nothing when a
// solve was stopped.
std::optional<int> UeberSpalten(Loeser& loeser, const Stellung& s) {
    const int n = s.Steine(), N = s.spalten * s.zeilen;
    int best = -1000;
    for (int c = 0; c < s.spalten; ++c) {
        if (s.hoehe[c] >= s.zeilen) continue;
        const Loesung l = loeser.Zugwert(s, c);
        if (!l.exakt) return std::nullopt;
        best = std::max(best, FeinAus(l, n, N));
    }
    return best;
}

// The journal: a header naming the book, then 9 bytes per position solved,
// its canonical key (8 bytes, little-endian) and its fine score.
constexpr char JournalMagie[8] = {'Z', 'O', 'R', 'V', 'T', 'E', 'I', 'L'};
constexpr std::size_t JournalKopf = 12, JournalSatz = 9;

// Reads what a journal holds and opens it to go on; a record cut short by
// a stop is dropped.
std::optional<std::string> JournalOeffnen(const Buchauftrag& a, std::unordered_map<std::uint64_t, int>& bekannt,
                                          std::FILE*& datei) {
    const std::string pfad = Journal(a.ziel);
    unsigned char kopf[JournalKopf];
    std::memcpy(kopf, JournalMagie, sizeof JournalMagie);
    kopf[8] = static_cast<unsigned char>(a.spalten);
    kopf[9] = static_cast<unsigned char>(a.zeilen);
    kopf[10] = a.oben ? 1 : 0;
    kopf[11] = static_cast<unsigned char>(a.tiefe);
    std::size_t gueltig = 0;
    if (std::FILE* alt = std::fopen(pfad.c_str(), "rb")) {
        unsigned char k[JournalKopf];
        const bool passt = std::fread(k, 1, sizeof k, alt) == sizeof k && std::memcmp(k, kopf, sizeof k) == 0;
        if (!passt) {
            std::fclose(alt);
            return "journal " + pfad + " is not one of this book (size, rule or depth); remove it";
        }
        unsigned char satz[JournalSatz];
        while (std::fread(satz, 1, sizeof satz, alt) == sizeof satz) {
            std::uint64_t key = 0;
            for (int b = 7; b >= 0; --b) key = key << 8 | satz[b];
            // The byte goes back through a signed type, or negative scores would be read as
            // positive: 226 becomes -30.
            bekannt[key] = static_cast<std::int8_t>(satz[8]);
        }
        std::fclose(alt);
        // The map's size stands for the number of whole records, as bekannt comes in empty and
        // BuchBauen writes a key only once. With 3 records and 4 stray bytes the file has 43 bytes
        // and gueltig is 12 + 3 * 9 = 39.
        gueltig = JournalKopf + bekannt.size() * JournalSatz;
    }
    if (gueltig == 0) {
        datei = std::fopen(pfad.c_str(), "wb");
        if (!datei || std::fwrite(kopf, 1, sizeof kopf, datei) != sizeof kopf || std::fflush(datei) != 0)
            return "cannot write journal " + pfad + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // The cut has to come before appending: bytes left of a partial record would shift the later
    // ones out of their 9-byte frame.
    if (truncate(pfad.c_str(), static_cast<off_t>(gueltig)) != 0 || !(datei = std::fopen(pfad.c_str(), "ab")))
        return "cannot write journal " + pfad + ": " + std::strerror(errno);
    return std::nullopt;
}

}  // namespace

std::vector<std::vector<Stellung>> Eroeffnungen(int spalten, int zeilen, bool oben, int tiefe) {
    std::vector<std::vector<Stellung>> schichten(static_cast<std::size_t>(tiefe) + 1);
    std::unordered_set<std::uint64_t> gesehen;
    Stellung leer;
    leer.spalten = spalten;
    leer.zeilen = zeilen;
    leer.obenVerliert = oben;
    Gehen(leer, tiefe, schichten, gesehen);
    return schichten;
}

int FeinAus(const Loesung& l, int steine, int zellen) {
    if (l.punkte == 0) return 0;
    // Sooner wins score higher, later losses less badly. On 42 cells with 10 stones, a win in 3
    // half-moves gives 42 + 2 - 10 - 3 = 31 and a loss in 4 gives -30. The 2 keeps betrag positive
    // even when steine + l.halbzuege equals zellen, so such a result stays apart from the draw's
    // 0.
    const int betrag = zellen + 2 - steine - l.halbzuege;
    return l.punkte > 0 ? betrag : -betrag;
}

std::string Journal(const std::string& ziel) { return ziel + ".teil"; }

std::optional<std::string> BuchBauen(const Buchauftrag& a, Buchstand& stand) {
    stand = {};
    if (!BuchPasst(a.spalten, a.zeilen))
        return "no book fits the " + std::to_string(a.spalten) + "x" + std::to_string(a.zeilen) + " board";
    if (a.tiefe < 0 || a.tiefe >= a.spalten * a.zeilen)
        return "depth " + std::to_string(a.tiefe) + " does not fit the board";
    const auto schichten = Eroeffnungen(a.spalten, a.zeilen, a.oben, a.tiefe);
    for (const auto& s : schichten) stand.gesamt += s.size();

    std::unordered_map<std::uint64_t, int> bekannt;
    std::FILE* journal = nullptr;
    if (auto fehler = JournalOeffnen(a, bekannt, journal)) return fehler;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> schliessen(journal, std::fclose);
    stand.fertig = stand.zuvor = bekannt.size();

    const int threads = std::max(1, a.threads);
    std::vector<std::unique_ptr<Loeser>> stark, schwach;
    for (int t = 0; t < threads; ++t) {
        stark.push_back(std::make_unique<Loeser>(a.tabellenBytes));
        schwach.push_back(std::make_unique<Loeser>(a.tabellenBytes));
        stark.back()->Abbruch(a.abbruch);
        schwach.back()->Abbruch(a.abbruch);
    }
    auto gestoppt = [&] { return a.abbruch && a.abbruch->load(std::memory_order_relaxed); };
    std::mutex sperre;
    std::optional<std::string> fehler;
    const int N = a.spalten * a.zeilen;

    // fehler can be read without the lock here because the layer's threads have been joined.
    for (int d = a.tiefe; d >= 0 && !gestoppt() && !fehler; --d) {
        std::vector<const Stellung*> auftraege;
        for (const Stellung& s : schichten[static_cast<std::size_t>(d)])
            if (!bekannt.count(Kanonisch(BuchSchluessel(s), a.spalten, a.zeilen))) auftraege.push_back(&s);
        if (auftraege.empty()) continue;
        // What is solved so far, deeper positions among it: read by every
        // thread, changed by none during the layer.
        Buch unten;
        unten.Setzen(a.spalten, a.zeilen, a.oben, a.tiefe, {bekannt.begin(), bekannt.end()});
        std::atomic<std::size_t> naechster{0};
        auto arbeiten = [&](int t) {
            Loeser& eins = *stark[static_cast<std::size_t>(t)];
            Loeser& zwei = *schwach[static_cast<std::size_t>(t)];
            // unten lasts for one layer only, so both solvers must be pointed at the new one
            // before they solve anything.
            eins.BuchNutzen(&unten);
            zwei.BuchNutzen(&unten);
            // Runs of neighbours in the walk's order, which differ in their
            // last moves: their searches meet the same positions, in this
            // thread's table.
            constexpr std::size_t Lauf = 8;
            for (std::size_t i = 0, bis = 0;; ++i) {
                if (i == bis) {
                    // With 20 jobs the runs are 0-7, 8-15 and 16-19; the next claim gets 24 while
                    // bis is capped at 20, so the thread ends.
                    i = naechster.fetch_add(Lauf);
                    bis = std::min(i + Lauf, auftraege.size());
                    if (i >= bis) return;
                }
                const Stellung& s = *auftraege[i];
                const Loesung l = eins.Loese(s);
                // A stopped search has no score to keep: the thread leaves without a record, and
                // the position is solved anew in the next run.
                if (!l.exakt) return;
                const int fein = FeinAus(l, d, N);
                std::optional<int> zweiter;
                bool einig = false;
                if (d == a.tiefe) {
                    const Loesung w = zwei.Loese(s, true);
                    if (!w.exakt) return;
                    // Only the sign is compared, so fein is reduced to 1, 0 or -1: a strong 31
                    // agrees with a weak 1.
                    einig = w.punkte == (fein > 0) - (fein < 0);
                    zweiter = w.punkte;
                } else {
                    zweiter = UeberSpalten(zwei, s);
                    if (!zweiter) return;
                    einig = *zweiter == fein;
                }
                const std::uint64_t key = Kanonisch(BuchSchluessel(s), a.spalten, a.zeilen);
                std::lock_guard<std::mutex> g(sperre);
                if (!einig) {
                    // Must come before fehler is set: the flag belongs to the error that is
                    // returned, and only the first is kept.
                    if (!fehler) stand.widerspruch = true;
                    if (!fehler)
                        fehler = "the two solves of position " + Hex(key) + " disagree: " + std::to_string(fein) +
                                 " and " + std::to_string(*zweiter);
                    return;
                }
                if (fehler) return;
                unsigned char satz[JournalSatz];
                for (int b = 0; b < 8; ++b) satz[b] = static_cast<unsigned char>(key >> (8 * b));
                satz[8] = static_cast<unsigned char>(static_cast<std::int8_t>(fein));
                // Flushed before the position counts as solved, so what melden reports has already
                // left this process's buffer.
                if (std::fwrite(satz, 1, sizeof satz, journal) != sizeof satz || std::fflush(journal) != 0) {
                    fehler = "cannot write journal " + Journal(a.ziel) + ": " + std::strerror(errno);
                    return;
                }
                bekannt[key] = fein;
                ++stand.fertig;
                if (a.melden) a.melden(stand);
            }
        };
        std::vector<std::thread> pool;
        // The caller works as thread 0, and all are joined before unten and auftraege, which they
        // use by reference, go out of scope.
        for (int t = 1; t < threads; ++t) pool.emplace_back(arbeiten, t);
        arbeiten(0);
        for (auto& th : pool) th.join();
    }
    if (fehler) return fehler;
    if (stand.fertig < stand.gesamt) return std::nullopt;

    // The journal is removed only after the book is written. If writing fails, the next run finds
    // every score in it, has no jobs in any layer and comes straight back here.
    if (auto f = BuchSchreiben(a.ziel, a.spalten, a.zeilen, a.oben, a.tiefe, {bekannt.begin(), bekannt.end()}))
        return f;
    schliessen.reset();
    std::remove(Journal(a.ziel).c_str());
    stand.vollstaendig = true;
    return std::nullopt;
}

std::optional<std::string> BuchPruefen(const Buch& buch, const Pruefauftrag& a, std::size_t& geprueft) {
    geprueft = 0;
    std::vector<std::size_t> wahl(buch.Anzahl());
    std::iota(wahl.begin(), wahl.end(), std::size_t{0});
    std::mt19937_64 zufall(a.seed);
    // Shuffling all the indices and then cutting the list gives distinct entries, and the same
    // seed repeats the choice with the same standard library. A stichprobe of 100 from 40 entries
    // checks all 40.
    std::shuffle(wahl.begin(), wahl.end(), zufall);
    wahl.resize(std::min(wahl.size(), a.stichprobe));

    std::mutex sperre;
    std::optional<std::string> fehler;
    std::atomic<std::size_t> naechster{0};
    auto arbeiten = [&] {
        Loeser loeser(a.tabellenBytes);
        loeser.Abbruch(a.abbruch);
        for (std::size_t i; (i = naechster.fetch_add(1)) < wahl.size();) {
            const auto [key, fein] = buch.Eintrag(wahl[i]);
            const Stellung s = AusSchluessel(key, buch.Spalten(), buch.Zeilen(), buch.ObenVerliert());
            std::optional<std::string> falsch;
            std::optional<int> wert;
            // The key is turned into a position and back before any search, so an entry that is
            // not canonical, too deep or already over is reported unsolved. A stopped search
            // leaves wert empty and ends the thread without a finding.
            if (Kanonisch(BuchSchluessel(s), s.spalten, s.zeilen) != key || s.Steine() > buch.Tiefe() || Beendet(s))
                falsch = "entry " + Hex(key) + " is no position of the book";
            else if (!(wert = UeberSpalten(loeser, s)))
                return;
            else if (*wert != fein)
                falsch = "entry " + Hex(key) + " has score " + std::to_string(fein) + ", its columns give " +
                         std::to_string(*wert);
            std::lock_guard<std::mutex> g(sperre);
            // With several threads the error kept is the first to take the lock, not the first in
            // the sample. The others stop after the entry in hand, and a wrong entry is not
            // counted in geprueft.
            if (falsch && !fehler) fehler = falsch;
            if (fehler) return;
            ++geprueft;
            if (a.melden) a.melden(geprueft, wahl.size());
        }
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::max(1, a.threads); ++t) pool.emplace_back(arbeiten);
    arbeiten();
    for (auto& th : pool) th.join();
    return fehler;
}

}  // namespace zorvan::loeser
