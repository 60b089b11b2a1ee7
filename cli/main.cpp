// zorvan-cli: the engine without a window, for analysis, self-play and
// benchmarks. Its output lines are read by other tools; see --help.
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "befehle.h"
#include "befehlszeile.h"

namespace {

int Ausfuehren(int argc, char** argv) {
    using namespace zorvan::cli;
    Optionen o;
    if (auto fehler = LiesOptionen(argc, argv, o)) {
        Melde(*fehler);
        return 2;
    }
    if (o.hilfe) {
        std::fputs(Hilfetext(), stdout);
        return 0;
    }
    switch (o.befehl) {
    case Befehl::Eval: return Eval(o);
    case Befehl::Search: return Search(o);
    case Befehl::Selfplay: return Selfplay(o);
    case Befehl::Values: return Values(o);
    case Befehl::Bench: return Bench(o);
    case Befehl::Solve: return Solve(o);
    case Befehl::Book: return Book(o);
    case Befehl::Keiner: break;
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int status = 1;
    try {
        status = Ausfuehren(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("zorvan-cli: out of memory\n", stderr);
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zorvan-cli: internal error: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fputs("zorvan-cli: internal error\n", stderr);
        return 1;
    }
    // A lost line would otherwise pass as a result.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        zorvan::cli::Melde("cannot write to standard output");
        return 1;
    }
    return status;
}
