// How much of the opening the section "Perfektes Spiel" answers at once: for
// the public 7 x 6 sets and random openings of 0 to 12 moves, the time until
// every column's exact result is known, solved as the window solves it (all
// columns weakly, then the won and the lost ones exactly) on its number of
// threads and its table, cleared before each position, with the opening
// book (the shipped one unless told otherwise). Prints per set how many
// positions took at most 0.5 s, the median and the slowest.
//   zorvan_abdeckung_bench [--book FILE | --no-book] [--threads N] [--table-mb M] [--random N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "buch.h"
#include "loeser.h"

namespace {

using zorvan::loeser::Beendet;
using zorvan::loeser::Buch;
using zorvan::loeser::Loeser;
using zorvan::loeser::Stellung;
using Uhr = std::chrono::steady_clock;

std::vector<Stellung> Lies(const std::string& datei) {
    std::vector<Stellung> stellungen;
    std::ifstream ein(datei);
    std::string zeile;
    while (std::getline(ein, zeile)) {
        Stellung s;
        s.ZuegeSpielen(zeile.substr(0, zeile.find(' ')).c_str());
        stellungen.push_back(s);
    }
    return stellungen;
}

// Openings of 0 to 12 moves played at random, the game not over; as many of
// each length.
std::vector<Stellung> Zufall(int anzahl, unsigned seed) {
    std::mt19937 zufall(seed);
    std::vector<Stellung> stellungen;
    while (static_cast<int>(stellungen.size()) < anzahl) {
        const int zuege = static_cast<int>(stellungen.size()) % 13;
        Stellung s;
        bool offen = true;
        for (int k = 0; k < zuege && offen; ++k) {
            int c;
            do c = static_cast<int>(zufall() % 7);
            while (s.hoehe[c] >= 6);
            s.Spielen(c);
            offen = !Beendet(s);
        }
        if (offen) stellungen.push_back(s);
    }
    return stellungen;
}

// Seconds until every column is known exactly, in the window's order.
double Spalten(Loeser& loeser, const Stellung& s) {
    const auto start = Uhr::now();
    int art[16] = {};
    for (int c = 0; c < s.spalten; ++c)
        if (s.hoehe[c] < s.zeilen) art[c] = loeser.Zugwert(s, c, true).punkte;
    for (const int gesucht : {1, -1})
        for (int c = 0; c < s.spalten; ++c)
            if (s.hoehe[c] < s.zeilen && art[c] == gesucht) loeser.Zugwert(s, c);
    return std::chrono::duration<double>(Uhr::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::string buchpfad = ZORVAN_BUCH;
    int faeden = std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
    std::size_t megabytes = 256;
    int zufaellige = 390;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--no-book") {
            buchpfad.clear();
            continue;
        }
        if (i + 1 == argc) break;
        ++i;
        if (a == "--book") buchpfad = argv[i];
        else if (a == "--threads") faeden = std::max(1, std::atoi(argv[i]));
        else if (a == "--table-mb") megabytes = static_cast<std::size_t>(std::max(1, std::atoi(argv[i])));
        else if (a == "--random") zufaellige = std::max(1, std::atoi(argv[i]));
    }
    Buch buch;
    Loeser loeser(megabytes << 20, faeden);
    if (!buchpfad.empty()) {
        if (auto fehler = buch.Oeffnen(buchpfad)) {
            std::fprintf(stderr, "%s\n", fehler->c_str());
            return 2;
        }
        loeser.BuchNutzen(&buch);
    }
    std::printf("threads=%d table_mb=%zu book_depth=%d\n", faeden, megabytes, buch.Leer() ? -1 : buch.Tiefe());
    const std::string ordner = std::string(ZORVAN_DATA_DIR) + "/solver/7x6/";
    std::vector<std::pair<std::string, std::vector<Stellung>>> saetze;
    for (const char* name : {"Test_L3_R1", "Test_L2_R1", "Test_L2_R2", "Test_L1_R1", "Test_L1_R2", "Test_L1_R3"})
        saetze.emplace_back(name, Lies(ordner + name));
    saetze.emplace_back("random_0_to_12", Zufall(zufaellige, 1));
    int alle = 0, alleSchnell = 0;
    for (const auto& [name, stellungen] : saetze) {
        std::vector<double> zeiten;
        for (const Stellung& s : stellungen) {
            loeser.TabelleLeeren();
            zeiten.push_back(Spalten(loeser, s));
        }
        std::sort(zeiten.begin(), zeiten.end());
        const int schnell = static_cast<int>(std::count_if(zeiten.begin(), zeiten.end(), [](double t) { return t <= 0.5; }));
        const int n = static_cast<int>(zeiten.size());
        alle += n;
        alleSchnell += schnell;
        std::printf("%-16s n=%d within_0.5s=%d (%.1f %%) median_ms=%.1f worst_ms=%.1f\n", name.c_str(), n, schnell,
                    100.0 * schnell / n, zeiten[n / 2] * 1e3, zeiten.back() * 1e3);
        std::fflush(stdout);
    }
    std::printf("all n=%d within_0.5s=%d (%.1f %%)\n", alle, alleSchnell, 100.0 * alleSchnell / alle);
}
