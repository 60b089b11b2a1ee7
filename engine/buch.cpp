/*
 * Packs positions with exact results into sorted numbers of a few bytes each, stores them behind a
 * 32-byte header and finds them again by binary search. A position goes through BuchSchluessel and
 * Kanonisch to a key, which FeinNachSchluessel looks up among the entries. The entries lie either
 * in a mapped file (Oeffnen) or in the object's own vector (Setzen), and eintraege_ points at
 * whichever is current. Packen builds the bytes for both Setzen and BuchSchreiben, so a book in
 * memory and one on disk have the same layout.
 */
#include "buch.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "loeser.h"

namespace zorvan::loeser {

namespace {

constexpr char Magie[8] = {'Z', 'O', 'R', 'V', 'B', 'U', 'C', 'H'};
constexpr int Version = 1;
constexpr std::size_t Kopfbytes = 32;
constexpr int Punktebits = 7;  // fine scores -64..63, stored plus 64

int Schluesselbits(int spalten, int zeilen) { return spalten * (zeilen + 1); }
// Adding 7 before the division rounds up to whole bytes: 6x5 has 36 key bits and 7 score bits, so
// (43 + 7) / 8 = 6.
int Breite(int spalten, int zeilen) { return (Schluesselbits(spalten, zeilen) + Punktebits + 7) / 8; }

// Goes from the last byte down, so p[0] ends up lowest whatever the byte order of the machine.
// More than 8 bytes would push the upper ones out of the word.
std::uint64_t Lies(const unsigned char* p, int bytes) {
    std::uint64_t w = 0;
    for (int k = bytes - 1; k >= 0; --k) w = w << 8 | p[k];
    return w;
}

void Schreib(unsigned char* p, std::uint64_t w, int bytes) {
    for (int k = 0; k < bytes; ++k, w >>= 8) p[k] = static_cast<unsigned char>(w & 0xff);
}

std::string Fehler(const std::string& pfad, const std::string& text) { return "book " + pfad + ": " + text; }

}  // namespace

bool BuchPasst(int spalten, int zeilen) {
    // Key and score must share one word: 7x6 takes 49 + 7 = 56 bits, while 8x7 would take 64 + 7 =
    // 71. The last test keeps the scores within the 63 that the score bits can hold.
    return Passt(spalten, zeilen) && Schluesselbits(spalten, zeilen) + Punktebits <= 64 && spalten * zeilen + 1 <= 63;
}

std::uint64_t BuchSchluessel(const Stellung& s) {
    const bool rotAmZug = s.RotAmZug();
    const int H1 = s.zeilen + 1;
    std::uint64_t k = 0;
    for (int c = 0; c < s.spalten; ++c) {
        const std::uint64_t steine = (std::uint64_t{1} << s.hoehe[c]) - 1;
        const std::uint64_t rot = s.rot[c] & steine;
        const std::uint64_t eigene = rotAmZug ? rot : steine & ~rot;
        // The 1 above the top stone makes the height recoverable. Two stones with only the lower
        // one the mover's give 0b001 | 0b100 = 5; an empty column gives 1, not 0.
        k |= (eigene | (std::uint64_t{1} << s.hoehe[c])) << (c * H1);
    }
    return k;
}

std::uint64_t Kanonisch(std::uint64_t schluessel, int spalten, int zeilen) {
    const int H1 = zeilen + 1;
    const std::uint64_t spalte = (std::uint64_t{1} << H1) - 1;
    std::uint64_t m = 0;
    // Moves each column's group of H1 bits to the opposite column. The smaller of the two keys is
    // the same whichever of the mirror images came in.
    for (int c = 0; c < spalten; ++c) m |= ((schluessel >> (c * H1)) & spalte) << ((spalten - 1 - c) * H1);
    return std::min(schluessel, m);
}

Stellung AusSchluessel(std::uint64_t schluessel, int spalten, int zeilen, bool oben) {
    Stellung s;
    s.spalten = spalten;
    s.zeilen = zeilen;
    s.obenVerliert = oben;
    const int H1 = zeilen + 1;
    std::uint64_t eigene[MaxSpalten] = {};
    for (int c = 0; c < spalten; ++c) {
        const std::uint64_t bits = (schluessel >> (c * H1)) & ((std::uint64_t{1} << H1) - 1);
        // The highest set bit is the marker, so its position is the height: 5 = 0b101 has width 3,
        // height 2, and the bits below it leave 1 as the mover's stones. A group without a marker
        // is read as an empty column.
        const int h = bits ? std::bit_width(bits) - 1 : 0;
        s.hoehe[c] = static_cast<std::uint8_t>(h);
        eigene[c] = bits & ((std::uint64_t{1} << h) - 1);
    }
    // The key names the mover's stones but not the colour, so the side to move is asked of the
    // position once all heights are set. That is why the colours need a second loop.
    const bool rotAmZug = s.RotAmZug();
    for (int c = 0; c < spalten; ++c) {
        const std::uint64_t steine = (std::uint64_t{1} << s.hoehe[c]) - 1;
        s.rot[c] = static_cast<std::uint16_t>(rotAmZug ? eigene[c] : steine & ~eigene[c]);
    }
    return s;
}

std::uint64_t Pruefsumme(const unsigned char* daten, std::size_t bytes) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ bytes;
    std::size_t k = 0;
    for (; k + 8 <= bytes; k += 8) {
        std::uint64_t w;
        std::memcpy(&w, daten + k, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
    }
    // With 7-byte entries the length is seldom a multiple of 8: three entries are 21 bytes, two
    // full words and a rest of 5.
    if (k < bytes) {
        h = (h ^ Lies(daten + k, static_cast<int>(bytes - k))) * 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
    }
    return h;
}

Buch::~Buch() { Schliessen(); }

// Leaves an empty book, and may be called repeatedly. Board size and entry width keep their old
// values, which does no harm to lookups because Fuer tests anzahl_ first.
void Buch::Schliessen() {
    if (abbild_) munmap(abbild_, abbildBytes_);
    abbild_ = nullptr;
    abbildBytes_ = 0;
    speicher_.clear();
    eintraege_ = nullptr;
    anzahl_ = 0;
    tiefe_ = -1;
}

std::optional<std::string> Buch::Oeffnen(const std::string& pfad) {
    Schliessen();
    const int fd = open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fehler(pfad, std::strerror(errno));
    struct stat st = {};
    if (fstat(fd, &st) != 0) {
        // close may overwrite errno, so it is saved first.
        const int e = errno;
        close(fd);
        return Fehler(pfad, std::strerror(e));
    }
    const auto bytes = static_cast<std::size_t>(st.st_size);
    if (bytes < Kopfbytes) {
        close(fd);
        return Fehler(pfad, "too short for a book (" + std::to_string(bytes) + " bytes)");
    }
    // Populated at once: the checksum reads every page anyway, and one call
    // maps them faster than a fault per page.
    void* p = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    const int e = errno;
    // The mapping stays valid after the descriptor is closed.
    close(fd);
    if (p == MAP_FAILED) return Fehler(pfad, std::string("cannot map it: ") + std::strerror(e));
    const auto* d = static_cast<const unsigned char*>(p);
    // From here on each rejection must go through this, or the mapping would stay behind. The
    // members are set only after the last check.
    auto verwerfen = [&](const std::string& text) {
        munmap(p, bytes);
        return Fehler(pfad, text);
    };
    if (std::memcmp(d, Magie, sizeof Magie) != 0) return verwerfen("not a book (wrong magic)");
    const int version = static_cast<int>(Lies(d + 8, 2));
    if (version != Version)
        return verwerfen("format version " + std::to_string(version) + ", this program reads version " +
                         std::to_string(Version));
    const int W = d[10], H = d[11], oben = d[12], tiefe = d[13], breite = d[14];
    if (!BuchPasst(W, H) || oben > 1 || tiefe > W * H || breite != Breite(W, H))
        return verwerfen("damaged header (board " + std::to_string(W) + "x" + std::to_string(H) + ", " +
                         std::to_string(breite) + " bytes per entry)");
    const std::uint64_t anzahl = Lies(d + 16, 8);
    // The division comes first so that the product cannot overflow on a huge count. With 7-byte
    // entries and 54 bytes, 3 entries pass the first test (22 / 7 = 3) but fail the second, as 32
    // + 21 = 53.
    if (anzahl > (bytes - Kopfbytes) / static_cast<unsigned>(breite) || Kopfbytes + anzahl * breite != bytes)
        return verwerfen("size " + std::to_string(bytes) + " bytes does not fit its " + std::to_string(anzahl) +
                         " entries (truncated or damaged)");
    if (anzahl == 0) return verwerfen("no entries");
    if (Pruefsumme(d + Kopfbytes, bytes - Kopfbytes) != Lies(d + 24, 8)) return verwerfen("checksum mismatch (damaged)");
    abbild_ = p;
    abbildBytes_ = bytes;
    eintraege_ = d + Kopfbytes;
    anzahl_ = static_cast<std::size_t>(anzahl);
    breite_ = breite;
    spalten_ = W;
    zeilen_ = H;
    oben_ = oben == 1;
    tiefe_ = tiefe;
    return std::nullopt;
}

namespace {

// The entries' bytes, sorted.
std::vector<unsigned char> Packen(int breite, std::vector<std::pair<std::uint64_t, int>>& eintraege) {
    // Sorting by key, then score, is also the order of the packed numbers, since the score sits in
    // the low bits. The search depends on it.
    std::sort(eintraege.begin(), eintraege.end());
    std::vector<unsigned char> bytes(eintraege.size() * static_cast<std::size_t>(breite));
    // Key 5 with score -3 becomes 5 * 128 + 61 = 701. A score outside -64..63 would spill into the
    // key bits.
    for (std::size_t i = 0; i < eintraege.size(); ++i)
        Schreib(bytes.data() + i * breite,
                eintraege[i].first << Punktebits | static_cast<std::uint64_t>(eintraege[i].second + 64), breite);
    return bytes;
}

}  // namespace

void Buch::Setzen(int spalten, int zeilen, bool oben, int tiefe,
                  std::vector<std::pair<std::uint64_t, int>> eintraege) {
    Schliessen();
    breite_ = Breite(spalten, zeilen);
    speicher_ = Packen(breite_, eintraege);
    eintraege_ = speicher_.data();
    anzahl_ = eintraege.size();
    spalten_ = spalten;
    zeilen_ = zeilen;
    oben_ = oben;
    tiefe_ = tiefe;
}

std::uint64_t Buch::Wert(std::size_t i) const { return Lies(eintraege_ + i * breite_, breite_); }

std::pair<std::uint64_t, int> Buch::Eintrag(std::size_t i) const {
    const std::uint64_t w = Wert(i);
    return {w >> Punktebits, static_cast<int>(w & ((1u << Punktebits) - 1)) - 64};
}

// Searches the half-open range lo..hi, so an empty book gives Keins at once. Keins lies below -64
// and cannot be mistaken for a stored score. The key must already be canonical.
int Buch::FeinNachSchluessel(std::uint64_t kanonisch) const {
    std::size_t lo = 0, hi = anzahl_;
    while (lo < hi) {
        const std::size_t mitte = lo + (hi - lo) / 2;
        const std::uint64_t w = Wert(mitte);
        const std::uint64_t k = w >> Punktebits;
        if (k == kanonisch) return static_cast<int>(w & ((1u << Punktebits) - 1)) - 64;
        if (k < kanonisch)
            lo = mitte + 1;
        else
            hi = mitte;
    }
    return Keins;
}

std::optional<int> Buch::Fein(const Stellung& s) const {
    if (!Fuer(s.spalten, s.zeilen, s.obenVerliert) || s.Steine() > tiefe_) return std::nullopt;
    const int f = FeinNachSchluessel(Kanonisch(BuchSchluessel(s), s.spalten, s.zeilen));
    if (f == Keins) return std::nullopt;
    return f;
}

std::optional<int> Buch::Punkte(const Stellung& s) const {
    const auto f = Fein(s);
    if (!f) return std::nullopt;
    // Integer division drops the fraction toward zero: 5 gives 2, -5 gives -2.
    return *f / 2;
}

std::optional<std::string> BuchSchreiben(const std::string& pfad, int spalten, int zeilen, bool oben, int tiefe,
                                         std::vector<std::pair<std::uint64_t, int>> eintraege) {
    if (!BuchPasst(spalten, zeilen)) return Fehler(pfad, "no book fits this board");
    const int breite = Breite(spalten, zeilen);
    const std::vector<unsigned char> daten = Packen(breite, eintraege);
    unsigned char kopf[Kopfbytes] = {};
    std::memcpy(kopf, Magie, sizeof Magie);
    Schreib(kopf + 8, Version, 2);
    kopf[10] = static_cast<unsigned char>(spalten);
    kopf[11] = static_cast<unsigned char>(zeilen);
    kopf[12] = oben ? 1 : 0;
    kopf[13] = static_cast<unsigned char>(tiefe);
    kopf[14] = static_cast<unsigned char>(breite);
    Schreib(kopf + 16, eintraege.size(), 8);
    Schreib(kopf + 24, Pruefsumme(daten.data(), daten.size()), 8);

    const std::string neu = pfad + ".neu";
    std::FILE* f = std::fopen(neu.c_str(), "wb");
    if (!f) return Fehler(neu, std::strerror(errno));
    bool gut = std::fwrite(kopf, 1, sizeof kopf, f) == sizeof kopf &&
               std::fwrite(daten.data(), 1, daten.size(), f) == daten.size();
    // The data has to be on disk before the rename, so that the final name does not come to stand
    // for unfinished contents after a crash.
    gut = std::fflush(f) == 0 && gut && fsync(fileno(f)) == 0;
    const int e = errno;
    gut = std::fclose(f) == 0 && gut;
    if (!gut || std::rename(neu.c_str(), pfad.c_str()) != 0) {
        const std::string text = std::strerror(gut ? errno : e);
        std::remove(neu.c_str());
        return Fehler(pfad, "cannot write it: " + text);
    }
    return std::nullopt;
}

}  // namespace zorvan::loeser
